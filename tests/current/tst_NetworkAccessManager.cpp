// The shaping of each reply and the diagnostic lines, driven against the
// loopback test server.
#include "current/network/NetworkAccessManager.h"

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
    void bodyLimit_data();
    void bodyLimit();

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

void TestNetworkAccessManager::bodyLimit_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("cut");
    const qint64 limit = NetworkAccessManager::BodyLimit;
    QTest::newRow("document at the limit") << QByteArray("text/html") << limit << false;
    QTest::newRow("document past it") << QByteArray("text/html") << limit + 1 << true;
    QTest::newRow("script past it") << QByteArray("application/javascript") << limit + 1 << true;
    QTest::newRow("video past it") << QByteArray("video/mp4") << limit + 1 << false;
    QTest::newRow("audio past it") << QByteArray("Audio/MPEG") << limit + 1 << false;
}

void TestNetworkAccessManager::bodyLimit()
{
    QFETCH(QByteArray, contentType);
    QFETCH(qint64, size);
    QFETCH(bool, cut);
    HttpResponse response = HttpResponse::html(QByteArray(int(size), 'x'));
    response.contentType = contentType;
    m_server.route("/body", response);
    NetworkAccessManager manager;
    QNetworkReply *reply
        = manager.get(QNetworkRequest(QUrl(QString::fromLatin1(m_server.url("/body")))));
    qint64 read = 0;
    connect(reply, &QNetworkReply::readyRead, this, [&] { read += reply->readAll().size(); });
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(20000));
    read += reply->readAll().size();
    QCOMPARE(reply->error(), cut ? QNetworkReply::OperationCanceledError : QNetworkReply::NoError);
    QVERIFY(read <= size);
    QCOMPARE(read == size, !cut);
}

KAVRA_UNIT_TEST_MAIN(TestNetworkAccessManager)

#include "tst_NetworkAccessManager.moc"
