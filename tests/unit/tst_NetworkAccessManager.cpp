// The shaping of each reply and the diagnostic lines, driven against the
// loopback test server.
#include "network/NetworkAccessManager.h"

#include "StderrCapture.h"
#include "TestServer.h"
#include "UnitTestMain.h"

#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace KAVRA;
using namespace KAVRA::Test;

class TestNetworkAccessManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void replyShapedBeforeAnnounced();
    void diagnosticSlots();

private:
    TestServer m_server;
};

void TestNetworkAccessManager::initTestCase()
{
    QVERIFY(m_server.start());
    m_server.route("/five", HttpResponse::html("12345"));
}

void TestNetworkAccessManager::replyShapedBeforeAnnounced()
{
    NetworkAccessManager manager;
    const QUrl url(QString::fromLatin1(m_server.url("/five?a=%2F")));
    int repliesWhenAnnounced = -1;
    connect(&manager, &NetworkAccessManager::creatingRequest, this,
        [&] { repliesWhenAnnounced = manager.findChildren<QNetworkReply *>().size(); });
    QSignalSpy announced(&manager, &NetworkAccessManager::creatingRequest);

    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    QCOMPARE(announced.size(), 1);
    QCOMPARE(announced.at(0).at(0).toUrl(), url);
    QCOMPARE(repliesWhenAnnounced, 1);
    QCOMPARE(reply->readBufferSize(), qint64(20971520));

    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait());
    QCOMPARE(reply->readAll(), QByteArray("12345"));
}

void TestNetworkAccessManager::diagnosticSlots()
{
    // Nothing connects them in the library; a developer who wants the lines
    // connects a reply by hand, as here.
    NetworkAccessManager manager;
    QUrl url(QString::fromLatin1(m_server.url("/five")));
    url.setUserInfo(QStringLiteral("user:s3cret"));
    StderrCapture capture;
    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    QVERIFY(connect(reply, SIGNAL(downloadProgress(qint64, qint64)), &manager,
        SLOT(onReplyProgress(qint64, qint64))));
    QVERIFY(connect(reply, SIGNAL(finished()), &manager, SLOT(onReplyDone())));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait());

    const QString text = QString::fromLatin1(capture.text());
    const QString printed
        = QRegularExpression::escape(m_server.url("/five").replace("http://", "http://user@"));
    QVERIFY2(QRegularExpression(QStringLiteral("^load progress %1 \\(bytes loaded/total\\) 5/5 "
                                               "\\(at \\d\\d:\\d\\d:\\d\\d\\)$")
                                    .arg(printed),
                 QRegularExpression::MultilineOption)
                 .match(text)
                 .hasMatch(),
        qPrintable(text));
    QVERIFY2(QRegularExpression(
                 QStringLiteral("^finished loading %1 \\(at \\d\\d:\\d\\d:\\d\\d\\)$").arg(printed),
                 QRegularExpression::MultilineOption)
                 .match(text)
                 .hasMatch(),
        qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("s3cret")), qPrintable(text));
}

KAVRA_UNIT_TEST_MAIN(TestNetworkAccessManager)

#include "tst_NetworkAccessManager.moc"
