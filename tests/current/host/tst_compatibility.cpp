// The compatibility layer as a page built for today's browsers meets it: each
// part at work in a page's own scripts, the engine without the layer, keys
// the host sends read by their names, and fetch's requests treated as every
// other request of the page.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "TestServer.h"
#include "TlsTestServer.h"

#include <QtTest>

#include <algorithm>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// A page whose head runs script before anything else of the document.
HttpResponse pageWith(const QByteArray &script, const QByteArray &body = QByteArray())
{
    return HttpResponse::html("<!DOCTYPE html><html><head><script>" + script
        + "</script></head><body style=\"margin:0\">" + body + "</body></html>");
}

HttpResponse json(const QByteArray &body)
{
    HttpResponse response = HttpResponse::html(body);
    response.contentType = "application/json";
    response.headers.append(qMakePair(QByteArray("Access-Control-Allow-Origin"), QByteArray("*")));
    return response;
}

// Waits for the page's script to write its result as the title.
bool titleBecomes(HostSession &session, IKavraBrowser *browser, const QByteArray &expected)
{
    return session.pumpUntil([&] { return browser->GetTitle() == expected.toStdString(); });
}

} // namespace

class tst_Compatibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pageScriptsFindTheLayer_data();
    void pageScriptsFindTheLayer();
    void switchedOffPerBrowser_data();
    void switchedOffPerBrowser();
    void keysHaveNames_data();
    void keysHaveNames();
    void fetchIsARequestOfThePage();
    void fetchFailsOnACertificateError();
    void frameworksMoveTheFocus_data();
    void frameworksMoveTheFocus();

private:
    TestServer m_server;
    TlsTestServer m_tlsServer;
};

void tst_Compatibility::initTestCase()
{
    // The servers need the application object the library creates, and
    // which outlives the session.
    HostSession session;
    QVERIFY(m_server.start());
    QVERIFY2(m_tlsServer.start(), "openssl could not make a certificate, or TLS is unavailable");
    m_server.route("/compat/data.json", json("{\"answer\": 42}"));
    m_server.route("/compat/blank.html", HttpResponse::html("<html><body></body></html>"));
    m_tlsServer.route("/compat/data.json", json("{\"answer\": 42}"));
}

void tst_Compatibility::pageScriptsFindTheLayer_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("Object.values, entries, fromEntries")
        << QByteArray("document.title = Object.values({a: 1, b: 2}).join() + '|'"
                      " + JSON.stringify(Object.entries({a: 1})) + '|'"
                      " + Object.fromEntries([['x', 3]]).x;")
        << QByteArray() << QByteArray("1,2|[[\"a\",1]]|3");
    QTest::newRow("globalThis") << QByteArray("document.title = String(globalThis === window);")
                                << QByteArray() << QByteArray("true");
    QTest::newRow("Array flat, flatMap")
        << QByteArray("document.title = [1, [2, [3]]].flat(Infinity).join() + '|'"
                      " + [1, 2].flatMap(function (x) { return [x, x * 10]; }).join();")
        << QByteArray() << QByteArray("1,2,3|1,10,2,20");
    QTest::newRow("String padStart, padEnd")
        << QByteArray("document.title = '5'.padStart(3, '0') + '|' + 'ab'.padEnd(4, '-');")
        << QByteArray() << QByteArray("005|ab--");
    QTest::newRow("Promise finally")
        << QByteArray("Promise.reject(new Error('x')).finally(function () { window.ran = 1; })"
                      ".catch(function (e) { document.title = 'finally ' + window.ran + ' '"
                      " + e.message; });")
        << QByteArray() << QByteArray("finally 1 x");
    QTest::newRow("Promise allSettled")
        << QByteArray("Promise.allSettled([Promise.resolve(1), Promise.reject(2)])"
                      ".then(function (r) { document.title = r.map(function (s) {"
                      " return s.status + ':' + (s.value || s.reason); }).join(); });")
        << QByteArray() << QByteArray("fulfilled:1,rejected:2");
    // Only the rejection nobody handles is reported; the handled one is not,
    // and the report comes after both had their chance.
    QTest::newRow("unhandledrejection")
        << QByteArray("var seen = [];"
                      "window.addEventListener('unhandledrejection', function (e) {"
                      " seen.push(e.reason.message);"
                      " setTimeout(function () { document.title = 'unhandled ' + seen; }, 50);"
                      "});"
                      "Promise.reject(new Error('handled')).catch(function () {});"
                      "Promise.reject(new Error('lost'));")
        << QByteArray() << QByteArray("unhandled lost");
    QTest::newRow("URLSearchParams")
        << QByteArray("var p = new URLSearchParams('a=1&b=x%20y'); p.append('c', '&');"
                      "document.title = p.get('b') + '|' + p;")
        << QByteArray() << QByteArray("x y|a=1&b=x+y&c=%26");
    QTest::newRow("TextEncoder, TextDecoder")
        << QByteArray("var bytes = new TextEncoder().encode('\\u00e9\\u20ac');"
                      "document.title = Array.prototype.join.call(bytes) + '|'"
                      " + (new TextDecoder().decode(bytes) === '\\u00e9\\u20ac');")
        << QByteArray() << QByteArray("195,169,226,130,172|true");
    QTest::newRow("fetch") << QByteArray(
        "fetch('/compat/data.json').then(function (r) { return r.json(); })"
        ".then(function (j) { document.title = 'fetched ' + j.answer; });")
                           << QByteArray() << QByteArray("fetched 42");
    // Each target is reported when first measured, then when it crosses in
    // or out as the page scrolls.
    QTest::newRow("IntersectionObserver")
        << QByteArray("var seen = [];"
                      "window.onload = function () {"
                      " var io = new IntersectionObserver(function (entries) {"
                      "  entries.forEach(function (e) { seen.push(e.target.id + ':'"
                      "   + e.isIntersecting); });"
                      "  if (seen.length === 2) { seen.sort(); window.scrollTo(0, 3000); }"
                      "  else if (seen.length === 4) document.title = seen.join();"
                      " });"
                      " io.observe(document.getElementById('near'));"
                      " io.observe(document.getElementById('far'));"
                      "};")
        << QByteArray("<div id=\"near\" style=\"height:50px\"></div>"
                      "<div style=\"height:3000px\"></div>"
                      "<div id=\"far\" style=\"height:50px\"></div>")
        << QByteArray("far:false,near:true,near:false,far:true");
    QTest::newRow("media play() promise") << QByteArray(
        "window.onload = function () {"
        " var video = document.getElementById('v');"
        " video.play().then(function () { document.title = 'played'; },"
        "  function (e) { document.title = 'rejected ' + e.name; });"
        "};") << QByteArray("<video id=\"v\" src=\"/compat/missing.webm\"></video>")
                                          << QByteArray("rejected NotSupportedError");
    QTest::newRow("NodeList iterable, forEach")
        << QByteArray("window.onload = function () {"
                      " var n = 0, m = 0;"
                      " for (var p of document.querySelectorAll('p')) ++n;"
                      " document.querySelectorAll('p').forEach(function () { ++m; });"
                      " document.title = n + '|' + m;"
                      "};")
        << QByteArray("<p></p><p></p><p></p>") << QByteArray("3|3");
    // The layer stands in for what it gives until a script reaches it: a
    // feature test finds it without running it, and a page's own
    // replacement, set before or after, is what the page then sees.
    QTest::newRow("page's own replacement")
        << QByteArray("var found = 'fetch' in window && 'values' in Object;"
                      "window.fetch = function mine() {};"
                      "document.title = found + '|' + fetch.name + '|' + typeof Object.values;")
        << QByteArray() << QByteArray("true|mine|function");
    // A frame's documents get the layer as the main frame's do.
    QTest::newRow("subframe") << QByteArray(
        "window.onload = function () {"
        " var frame = document.createElement('iframe');"
        " frame.onload = function () {"
        "  document.title = 'frame ' + typeof frame.contentWindow.Object.values;"
        " };"
        " frame.src = '/compat/blank.html';"
        " document.body.appendChild(frame);"
        "};") << QByteArray() << QByteArray("frame function");
}

void tst_Compatibility::pageScriptsFindTheLayer()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expected);

    m_server.route("/compat/page.html", pageWith(script, body));
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, str(m_server.url("/compat/page.html"))));
    QVERIFY2(titleBecomes(session, browser, expected), browser->GetTitle().c_str());
}

void tst_Compatibility::switchedOffPerBrowser_data()
{
    QTest::addColumn<QByteArray>("probe");
    QTest::addColumn<QByteArray>("withLayer");

    QTest::newRow("Object.values") << QByteArray("typeof Object.values") << QByteArray("function");
    QTest::newRow("globalThis") << QByteArray("typeof globalThis") << QByteArray("object");
    QTest::newRow("Array flat") << QByteArray("typeof [].flat") << QByteArray("function");
    QTest::newRow("String padStart") << QByteArray("typeof ''.padStart") << QByteArray("function");
    QTest::newRow("Promise finally")
        << QByteArray("typeof Promise.prototype.finally") << QByteArray("function");
    QTest::newRow("NodeList iterable")
        << QByteArray("typeof NodeList.prototype[Symbol.iterator]") << QByteArray("function");

    QTest::newRow("URLSearchParams")
        << QByteArray("typeof URLSearchParams") << QByteArray("function");
    QTest::newRow("TextEncoder") << QByteArray("typeof TextEncoder") << QByteArray("function");
    QTest::newRow("fetch") << QByteArray("typeof fetch") << QByteArray("function");
    QTest::newRow("IntersectionObserver")
        << QByteArray("typeof IntersectionObserver") << QByteArray("function");
    QTest::newRow("KeyboardEvent key")
        << QByteArray("typeof Object.getOwnPropertyDescriptor(KeyboardEvent.prototype, 'key')")
        << QByteArray("object");
    QTest::newRow("media play() promise")
        << QByteArray("typeof document.createElement('video').play()") << QByteArray("object");
}

void tst_Compatibility::switchedOffPerBrowser()
{
    QFETCH(QByteArray, probe);
    QFETCH(QByteArray, withLayer);

    m_server.route("/compat/page.html", pageWith("document.title = " + probe + ";"));
    HostSession session;
    IKavraBrowser *without = session.createBrowser();
    IKavraBrowser *with = session.createBrowser();
    without->SetCompatibilityLayer(false);
    QVERIFY(loadAndWait(session, without, str(m_server.url("/compat/page.html"))));
    QVERIFY(loadAndWait(session, with, str(m_server.url("/compat/page.html"))));
    QCOMPARE(QByteArray::fromStdString(without->GetTitle()), QByteArray("undefined"));
    QCOMPARE(QByteArray::fromStdString(with->GetTitle()), withLayer);

    // Switched back on, the next document has it again.
    without->SetCompatibilityLayer(true);
    without->Reload();
    QVERIFY2(titleBecomes(session, without, withLayer), without->GetTitle().c_str());
}

void tst_Compatibility::keysHaveNames_data()
{
    QTest::addColumn<int>("hostCode");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QByteArray>("keyAndCode");

    QTest::newRow("up") << 273 << 0 << QByteArray("ArrowUp/ArrowUp");
    QTest::newRow("down") << 274 << 0 << QByteArray("ArrowDown/ArrowDown");
    QTest::newRow("right") << 275 << 0 << QByteArray("ArrowRight/ArrowRight");
    QTest::newRow("left") << 276 << 0 << QByteArray("ArrowLeft/ArrowLeft");
    QTest::newRow("return") << 13 << 0 << QByteArray("Enter/Enter");
    QTest::newRow("keypad enter") << 271 << 0 << QByteArray("Enter/Enter");
    QTest::newRow("escape") << 27 << 0 << QByteArray("Escape/Escape");
    QTest::newRow("backspace") << 8 << 0 << QByteArray("Backspace/Backspace");
    QTest::newRow("digit") << int('5') << 0 << QByteArray("5/Digit5");
    QTest::newRow("keypad digit") << 261 << 0 << QByteArray("5/Numpad5");
    QTest::newRow("letter") << int('a') << 0 << QByteArray("a/KeyA");
    QTest::newRow("shifted letter") << int('a') << 0x10 << QByteArray("A/KeyA");
}

void tst_Compatibility::keysHaveNames()
{
    QFETCH(int, hostCode);
    QFETCH(int, modifiers);
    QFETCH(QByteArray, keyAndCode);

    // Both halves of the press, each with its names.
    m_server.route("/compat/keys.html",
        pageWith("var seen = [];"
                 "function note(e) { seen.push(e.type + ' ' + e.key + '/' + e.code);"
                 " if (e.type === 'keyup') document.title = seen.join(); }"
                 "document.addEventListener('keydown', note);"
                 "document.addEventListener('keyup', note);"));
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, str(m_server.url("/compat/keys.html"))));
    browser->Focus();
    browser->KeyDown(hostCode, modifiers);
    browser->KeyUp(hostCode, modifiers);
    const QByteArray expected = "keydown " + keyAndCode + ",keyup " + keyAndCode;
    QVERIFY2(titleBecomes(session, browser, expected), browser->GetTitle().c_str());
}

void tst_Compatibility::fetchIsARequestOfThePage()
{
    RecordingListener listener;
    m_server.route("/compat/page.html",
        pageWith("fetch('/compat/data.json?from=fetch').then(function (r) {"
                 " document.title = 'status ' + r.status; });"));
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&listener);
    m_server.clearRequests();
    QVERIFY(loadAndWait(session, browser, str(m_server.url("/compat/page.html"))));
    QVERIFY2(titleBecomes(session, browser, "status 200"), browser->GetTitle().c_str());
    const std::string url = str(m_server.url("/compat/data.json?from=fetch"));
    QCOMPARE(std::count(listener.requestedUrls.begin(), listener.requestedUrls.end(), url), 1L);
    QCOMPARE(m_server.requestsFor("/compat/data.json").size(), 1);
}

void tst_Compatibility::fetchFailsOnACertificateError()
{
    // The same cross-origin fetch once to a plain server, which answers, then
    // to the TLS server, whose certificate nobody trusts: only the first
    // gets through, and the page hears of the second as a failed fetch.
    TestServer plain;
    QVERIFY(plain.start());
    plain.route("/compat/data.json", json("{\"answer\": 42}"));
    m_server.route("/compat/page.html",
        pageWith("function get(url) { return fetch(url).then(function (r) { return r.json(); })"
                 " .then(function (j) { return 'answer ' + j.answer; },"
                 "  function (e) { return e.name; }); }"
                 "get('"
            + plain.url("/compat/data.json")
            + "').then(function (first) {"
              " get('"
            + m_tlsServer.url("/compat/data.json")
            + "').then(function (second) {"
              "  document.title = first + ', ' + second; }); });"));
    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&listener);
    m_tlsServer.clearRequests();
    QVERIFY(loadAndWait(session, browser, str(m_server.url("/compat/page.html"))));
    QVERIFY2(titleBecomes(session, browser, "answer 42, TypeError"), browser->GetTitle().c_str());
    QCOMPARE(m_tlsServer.requests().size(), 0);
    QVERIFY(listener.has("OnRequestError()"));
}

void tst_Compatibility::frameworksMoveTheFocus_data()
{
    // The app, built for an ES2015 target as it would ship.
    QTest::addColumn<QString>("app");

    QTest::newRow("norigin spatial navigation with React") << "norigin-react.js";
    QTest::newRow("Enact Spotlight") << "enact-spotlight.js";
    QTest::newRow("js-spatial-navigation") << "js-spatial-navigation.js";
}

void tst_Compatibility::frameworksMoveTheFocus()
{
    QFETCH(QString, app);

#ifdef KAVRA_FRAMEWORKS_MISSING
    QSKIP("the frameworks were not built: " KAVRA_FRAMEWORKS_MISSING);
#else
    QFile bundle(QStringLiteral(KAVRA_FRAMEWORK_APPS "/") + app);
    QVERIFY2(bundle.open(QIODevice::ReadOnly), qPrintable(bundle.fileName()));
    HttpResponse script = HttpResponse::html(bundle.readAll());
    script.contentType = "application/javascript";
    m_server.route("/compat/app.js", script);
    // Four items in two rows: a b / c d.
    m_server.route("/compat/app.html",
        HttpResponse::html("<!DOCTYPE html><html><head><style>"
                           ".item { display: inline-block; width: 100px; height: 60px;"
                           " margin: 10px; background: #ccc; }"
                           "</style></head><body><div id=\"root\"></div>"
                           "<script src=\"app.js\"></script></body></html>"));
    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&listener);
    QVERIFY(loadAndWait(session, browser, str(m_server.url("/compat/app.html"))));
    browser->Focus();
    QVERIFY2(titleBecomes(session, browser, "focus a"), browser->GetTitle().c_str());

    const struct
    {
        int hostCode;
        const char *focus;
    } moves[] = { { 275, "focus b" }, { 274, "focus d" }, { 276, "focus c" }, { 273, "focus a" } };
    for (const auto &move : moves) {
        browser->KeyDown(move.hostCode, 0);
        browser->KeyUp(move.hostCode, 0);
        QVERIFY2(titleBecomes(session, browser, move.focus),
            qPrintable(QStringLiteral("after host key %1: %2")
                           .arg(move.hostCode)
                           .arg(QString::fromStdString(browser->GetTitle()))));
    }
    // The page's scripts raised nothing on the way (js-spatial-navigation
    // logs each key code).
    for (const std::string &call : listener.calls) {
        if (call.find("OnJavaScriptConsoleMessage") == 0)
            QVERIFY2(call.find("Error") == std::string::npos, call.c_str());
    }
#endif
}

KAVRA_HOST_TEST_MAIN(tst_Compatibility)
#include "tst_compatibility.moc"
