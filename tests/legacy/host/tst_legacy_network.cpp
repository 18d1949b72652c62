// The older contract's cookie and cache operations, checked against what a
// loopback server receives. A second loopback server stands in as an HTTP
// proxy, so that pages of any host name are served here and no name is
// looked up.
#include "HangGuard.h"
#include "HostHarness.h"
#include "RecordingListener.h"
#include "TestServer.h"

#include <Kavra.h>

#include <QTemporaryDir>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

class tst_LegacyNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cookieDomainIsTheUrlAsWritten_data();
    void cookieDomainIsTheUrlAsWritten();
    void cookieAndCacheOperations();
    void headerFlood_data();
    void headerFlood();
};

void tst_LegacyNetwork::initTestCase()
{
    // The test servers need the application object, which the library makes
    // and leaves alive.
    HostSession session;
}

void tst_LegacyNetwork::cookieDomainIsTheUrlAsWritten_data()
{
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<QByteArray>("domain");
    QTest::addColumn<bool>("sent"); // to http://example.com/
    // No scheme: a URL without a host, and the jar drops the cookie.
    QTest::newRow("bare host") << false << QByteArray("example.com") << false;
    QTest::newRow("leading dot") << false << QByteArray(".example.com") << false;
    // A full URL stores it for that host, path "/", as the current library's
    // SetCookie does for the bare host.
    QTest::newRow("URL of the host") << false << QByteArray("http://example.com/") << true;
    QTest::newRow("URL in capitals") << false << QByteArray("HTTP://EXAMPLE.COM/") << true;
    QTest::newRow("URL without a path") << false << QByteArray("http://example.com") << true;
    QTest::newRow("URL of a page deeper down")
        << false << QByteArray("http://example.com/deeper/page.html") << false;
    QTest::newRow("URL of another host") << false << QByteArray("http://www.example.com/") << false;
    QTest::newRow("empty") << false << QByteArray("") << false;
    QTest::newRow("null") << true << QByteArray() << false;
}

void tst_LegacyNetwork::cookieDomainIsTheUrlAsWritten()
{
    QFETCH(bool, isNull);
    QFETCH(QByteArray, domain);
    QFETCH(bool, sent);
    TestServer proxy;
    QVERIFY(proxy.start());
    proxy.route("http://example.com/", HttpResponse::html("<title>example</title>"));
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(64, 64, false);
    browser->SetProxy("127.0.0.1", proxy.port(), 1, nullptr, nullptr);
    QVERIFY(!browser->SetCookie(isNull ? nullptr : domain.constData(), "id", "1", -1));
    QVERIFY(loadAndWait(session, browser, "http://example.com/"));
    const QList<HttpRequest> requests = proxy.requestsFor("http://example.com/");
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().headers.value("cookie"), sent ? QByteArray("id=1") : QByteArray());
    QCOMPARE(browser->GetCookie("id"), std::string(sent ? "1" : ""));
}

// Positions 9 to 14, each through the older interface.
void tst_LegacyNetwork::cookieAndCacheOperations()
{
    TestServer server;
    QVERIFY(server.start());
    int served = 0;
    server.route("/cached", [&served](const HttpRequest &) {
        ++served;
        HttpResponse response = HttpResponse::html("<title>cached</title>");
        response.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
        return response;
    });
    QTemporaryDir cacheDirectory;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(64, 64, false);
    IKavraBrowser *second = session.createBrowser(64, 64, false);
    const std::string url = server.url("/cached").toStdString();

    // The second browser's first visit comes from the cache both named.
    browser->SetCacheDirectory(cacheDirectory.path().toUtf8().constData(), 10);
    second->SetCacheDirectory(cacheDirectory.path().toUtf8().constData(), 10);
    QVERIFY(loadAndWait(session, browser, url));
    QVERIFY(loadAndWait(session, second, url));
    QCOMPARE(served, 1);
    browser->ClearCache();
    QVERIFY(loadAndWait(session, second, "about:blank"));
    QVERIFY(loadAndWait(session, second, url));
    QCOMPARE(served, 2);

    QVERIFY(!browser->SetCookie(server.url("/").constData(), "kept", "1", 3600));
    QVERIFY(!browser->SetCookie(server.url("/").constData(), "gone", "2", -1));
    QCOMPARE(browser->GetCookie("kept"), std::string("1"));
    QVERIFY(browser->DeleteCookie("gone"));
    QCOMPARE(browser->GetCookie("gone"), std::string());
    QVERIFY(!browser->DeleteCookie("gone"));
    // The jar is the manager's, shared by both browsers.
    second->ClearCache();
    QVERIFY(loadAndWait(session, second, "about:blank"));
    QVERIFY(loadAndWait(session, second, url));
    QCOMPARE(server.requestsFor("/cached").last().headers.value("cookie"), QByteArray("kept=1"));
    browser->ClearCookies();
    QCOMPARE(browser->GetCookie("kept"), std::string());
    second->ClearCache();
    QVERIFY(loadAndWait(session, second, "about:blank"));
    QVERIFY(loadAndWait(session, second, url));
    QCOMPARE(server.requestsFor("/cached").last().headers.value("cookie"), QByteArray());
}

void tst_LegacyNetwork::headerFlood_data()
{
    // A response of 20,000 Set-Cookie lines held the host's thread for about
    // a minute and a half inside Qt: a load of it fails at once, and a
    // script's synchronous request of it throws.
    QTest::addColumn<bool>("synchronous");
    QTest::newRow("load") << false;
    QTest::newRow("synchronous request") << true;
}

void tst_LegacyNetwork::headerFlood()
{
    QFETCH(bool, synchronous);
    HostSession session;
    TestServer server;
    HttpResponse flood = HttpResponse::html("<html><head><title>flood</title></head></html>");
    for (int i = 0; i < 20000; ++i)
        flood.headers.append({ "Set-Cookie", "c" + QByteArray::number(i) + "=v" });
    server.route("/flood", flood);
    server.route("/sync",
        HttpResponse::html("<html><head><title>sync</title></head><body><script>"
                           "var x = new XMLHttpRequest();"
                           "x.open('GET', '/flood', false);"
                           "try { x.send(); document.title = 'status ' + x.status; }"
                           "catch (e) { document.title = 'threw ' + e.name; }"
                           "</script></body></html>"));
    QVERIFY(server.startInThread());
    IKavraBrowser *browser = session.createBrowser(64, 64, false);
    bool loaded = false;
    {
        const HangGuard guard(2000, QTest::currentDataTag());
        loaded = loadAndWait(
            session, browser, server.url(synchronous ? "/sync" : "/flood").toStdString());
    }
    QCOMPARE(loaded, synchronous);
    const std::string title = browser->ExecuteJavaScript("document.title");
    if (synchronous)
        QCOMPARE(title, std::string("threw NetworkError"));
    else
        QVERIFY2(title != "flood", title.c_str());
    QCOMPARE(browser->GetCookie("c0"), std::string());
}

KAVRA_HOST_TEST_MAIN(tst_LegacyNetwork)
#include "tst_legacy_network.moc"
