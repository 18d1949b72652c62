// Pages that flood the cookie store: the store keeps what a browser keeps,
// the requests that follow stay sendable, and the host gets its thread back.
#include "HostHarness.h"
#include "TestServer.h"
#include "TimeLimitedSession.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// What the library keeps for one domain and in all, and the longest name
// plus value it stores.
const int CookiesPerDomain = 180;
const int CookieBytes = 4096;
// A request carries at most one domain's cookies, each "name=value" joined
// by "; ".
const int CookieHeaderBound = CookiesPerDomain * (CookieBytes + 3);
// Not a benchmark: an unbounded store takes minutes here.
const int GenerousMs = 20000;

QByteArray cookieHeaderOf(const TestServer &server, const QByteArray &path)
{
    const QList<HttpRequest> requests = server.requestsFor(path);
    return requests.isEmpty() ? QByteArray() : requests.last().headers.value("cookie");
}

bool hasCookie(const QByteArray &header, const QByteArray &cookie)
{
    return ("; " + header + ";").contains("; " + cookie + ";");
}

} // namespace

class tst_CookieFlood : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scriptWritingCookiesInALoop();
    void responseSettingHundredsOfCookies();
};

void tst_CookieFlood::scriptWritingCookiesInALoop()
{
    // The loop must run to its end for its last write to be checked, and in
    // the sanitizer build on a busy machine it outlasts the default script
    // time limit. The limit holds for the process from the first engine
    // start, which this session makes.
    TimeLimitedSession session(GenerousMs);
    TestServer server;
    QVERIFY(server.start());
    server.route("/flood",
        HttpResponse::html("<html><body><script>"
                           "for (var i = 0; i < 100000; ++i)"
                           "  document.cookie = 'c' + i + '=' + i + '; path=/';"
                           "</script></body></html>"));
    server.route("/check", HttpResponse::html("<html></html>"));
    IKavraBrowser *browser = session.createBrowser();
    browser->ClearCookies();

    QElapsedTimer clock;
    clock.start();
    QVERIFY(loadAndWait(session, browser, server.url("/flood").toStdString(), GenerousMs));
    QVERIFY2(clock.elapsed() < GenerousMs, qPrintable(QString::number(clock.elapsed())));

    const auto cookies = browser->GetCookies();
    QCOMPARE(int(cookies.size()), CookiesPerDomain);
    QVERIFY(loadAndWait(session, browser, server.url("/check").toStdString()));
    const QByteArray header = cookieHeaderOf(server, "/check");
    QCOMPARE(header.count(';') + 1, CookiesPerDomain);
    QVERIFY(header.size() < CookieHeaderBound);
    // The most recent writes are the ones kept.
    QVERIFY(hasCookie(header, "c99999=99999"));
    QVERIFY(!hasCookie(header, "c0=0"));
}

void tst_CookieFlood::responseSettingHundredsOfCookies()
{
    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    // Qt itself merges repeated header lines at a cost that grows with the
    // square of their number, and the library refuses a header block of more
    // than 300 lines before Qt gets to it (tst_networkbounds): the flood here
    // is the largest the cookie store is handed, still past its limits.
    HttpResponse flood = HttpResponse::html("<html></html>");
    for (int i = 0; i < 290; ++i)
        flood.headers.append(
            qMakePair(QByteArray("Set-Cookie"), "c" + QByteArray::number(i) + "=v; Path=/"));
    server.route("/flood", flood);
    HttpResponse big = HttpResponse::html("<html></html>");
    big.headers.append(qMakePair(QByteArray("Set-Cookie"), "big=" + QByteArray(200 * 1024, 'x')));
    big.headers.append(qMakePair(
        QByteArray("Set-Cookie"), "edge=" + QByteArray(CookieBytes - 4, 'x') + "; Path=/"));
    server.route("/big", big);
    server.route("/check", HttpResponse::html("<html></html>"));
    IKavraBrowser *browser = session.createBrowser();
    browser->ClearCookies();

    QElapsedTimer clock;
    clock.start();
    QVERIFY(loadAndWait(session, browser, server.url("/flood").toStdString(), GenerousMs));
    QVERIFY2(clock.elapsed() < GenerousMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(int(browser->GetCookies().size()) <= CookiesPerDomain);

    QVERIFY(loadAndWait(session, browser, server.url("/big").toStdString()));
    QVERIFY(loadAndWait(session, browser, server.url("/check").toStdString()));
    const QByteArray header = cookieHeaderOf(server, "/check");
    QVERIFY(header.count(';') + 1 <= CookiesPerDomain);
    QVERIFY(header.size() < CookieHeaderBound);
    QVERIFY(!header.contains("big="));
    QVERIFY(header.contains("edge=" + QByteArray(CookieBytes - 4, 'x')));
}

KAVRA_HOST_TEST_MAIN(tst_CookieFlood)
#include "tst_cookieflood.moc"
