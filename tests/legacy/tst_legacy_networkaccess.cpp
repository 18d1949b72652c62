// The older contract's network access: each request announced before its
// reply exists, and the reply left as Qt made it.
#include "legacy/network/NetworkAccessManager.h"

#include "UnitTestMain.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

class tst_LegacyNetworkAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void announcedBeforeTheReply();
};

void tst_LegacyNetworkAccess::announcedBeforeTheReply()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/page").arg(closed.serverPort()));
    closed.close();

    NetworkAccessManager manager;
    QList<QUrl> announced;
    int repliesThen = -1;
    connect(&manager, &NetworkAccessManager::creatingRequest, [&](const QUrl &requested) {
        announced << requested;
        repliesThen = manager.findChildren<QNetworkReply *>().size();
    });
    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    QCOMPARE(announced, QList<QUrl> { url });
    QCOMPARE(repliesThen, 0);
    // No read-buffer limit: the page reads as fast as Qt receives.
    QCOMPARE(reply->readBufferSize(), qint64(0));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(reply->error(), QNetworkReply::ConnectionRefusedError);
    delete reply;
}

KAVRA_UNIT_TEST_MAIN(tst_LegacyNetworkAccess)
#include "tst_legacy_networkaccess.moc"
