// What one response or URL may make the host's thread do. A header block
// over the limit fails its load before Qt merges it (a flood of Set-Cookie
// lines held the thread for minutes); a data: URL whose body is over the body
// limit is not loaded, by the host nor by a page's frame; a synchronous
// request to a server whose certificate is not trusted fails as soon as the
// asynchronous one does. Servers answer from threads of their own, as from
// another process, so that only the library's work is on the host's thread.
#include "HangGuard.h"
#include "HostHarness.h"
#include "RecordingEvents.h"
#include "RecordingListener.h"
#include "TestServer.h"
#include "TlsTestServer.h"

#include <Kavra.h>

#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// As IKavraBrowser.h documents them.
const int HeaderLines = 300;
const int HeaderBytes = 262144;
const int BodyLimit = 33554432;
// Generous for a load that fails before the headers are merged; a block
// over the limit would keep the thread far longer (20,000 cookie lines: about
// a minute and a half).
const int HangMs = 2000;

const QByteArray HeaderPage = "<html><head><title>headers</title></head><body></body></html>";

// Makes the synchronous request its query names (get=PATH, or post=PATH
// with a body of body=N bytes) and shows the outcome as its title.
const QByteArray SyncPage
    = "<html><head><title>sync page</title></head><body><script>"
      "function arg(name) {"
      "  var m = new RegExp('[?&]' + name + '=([^&]*)').exec(location.search);"
      "  return m ? m[1] : null; }"
      "var x = new XMLHttpRequest();"
      "var outcome = 'sent';"
      "try {"
      "  if (arg('post')) {"
      "    x.open('POST', arg('post'), false);"
      "    x.send('b'.repeat(+arg('body')));"
      "  } else {"
      "    x.open('GET', arg('get'), false);"
      "    x.send();"
      "  }"
      "  outcome = 'status ' + x.status + ', ' + x.responseText.length"
      "      + ' bytes';"
      "} catch (e) { outcome = 'threw ' + e.name; }"
      "document.title = outcome;"
      "</script></body></html>";

// The lines the test server writes into every answer.
QList<QPair<QByteArray, QByteArray>> serverHeaders(const QByteArray &body)
{
    return { { "Content-Type", "text/html; charset=utf-8" },
        { "Content-Length", QByteArray::number(body.size()) }, { "Cache-Control", "no-store" } };
}

int headerBytes(const QList<QPair<QByteArray, QByteArray>> &headers)
{
    int bytes = 0;
    for (const auto &header : headers)
        bytes += header.first.size() + header.second.size();
    return bytes;
}

} // namespace

class tst_NetworkBounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void headerBlock_data();
    void headerBlock();
    void synchronousRequest_data();
    void synchronousRequest();
    void dataUrl_data();
    void dataUrl();
    void blobUrl_data();
    void blobUrl();
    void synchronousRequestToUntrustedServer();
};

void tst_NetworkBounds::initTestCase()
{
    // The servers need the application object, which the library makes and
    // leaves alive.
    HostSession session;
}

void tst_NetworkBounds::headerBlock_data()
{
    // Lines the answer adds to the server's own three: Set-Cookie lines, or
    // one line whose value fills the header bytes up to the limit and past
    // it by the given number.
    // The same answers to a load of the host's and to a script's
    // synchronous request.
    QTest::addColumn<bool>("synchronous");
    QTest::addColumn<int>("cookieLines");
    QTest::addColumn<int>("fillerOverLimit");
    QTest::addColumn<bool>("loads");
    const int serverLines = serverHeaders(HeaderPage).size();
    const int none = INT_MIN;
    for (const bool synchronous : { false, true }) {
        const QByteArray way = synchronous ? "synchronous request, " : "load, ";
        QTest::newRow(way + "lines at the limit")
            << synchronous << HeaderLines - serverLines << none << true;
        QTest::newRow(way + "lines over the limit")
            << synchronous << HeaderLines - serverLines + 1 << none << false;
        QTest::newRow(way + "bytes at the limit") << synchronous << 0 << 0 << true;
        QTest::newRow(way + "bytes over the limit") << synchronous << 0 << 1 << false;
        QTest::newRow(way + "a flood of cookies") << synchronous << 20000 << none << false;
    }
}

void tst_NetworkBounds::headerBlock()
{
    QFETCH(bool, synchronous);
    QFETCH(int, cookieLines);
    QFETCH(int, fillerOverLimit);
    QFETCH(bool, loads);
    HostSession session;
    HttpResponse response = HttpResponse::html(HeaderPage);
    for (int i = 0; i < cookieLines; ++i)
        response.headers.append({ "Set-Cookie", "c" + QByteArray::number(i) + "=v" });
    if (fillerOverLimit != INT_MIN) {
        const int used = headerBytes(serverHeaders(HeaderPage)) + int(strlen("X-Filler"));
        response.headers.append(
            { "X-Filler", QByteArray(HeaderBytes - used + fillerOverLimit, 'f') });
    }
    TestServer server;
    server.route("/headers", response);
    server.route("/sync", HttpResponse::html(SyncPage));
    QVERIFY(server.startInThread());
    IKavraBrowser *browser = session.createBrowser();
    RecordingListener listener;
    browser->AddListener(&listener);

    {
        const HangGuard guard(HangMs, QTest::currentDataTag());
        browser->LoadURL(str(server.url(synchronous ? "/sync?get=/headers" : "/headers")).c_str());
        QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }));
    }
    if (synchronous) {
        // The page loaded whatever became of its request.
        QVERIFY(listener.has("OnLoadFinished(1)"));
        QCOMPARE(browser->GetTitle(),
            loads ? "status 200, " + std::to_string(HeaderPage.size()) + " bytes"
                  : std::string("threw NetworkError"));
        QCOMPARE(listener.count("OnRequestError"), loads ? 0 : 1);
    } else if (loads) {
        QVERIFY(listener.has("OnLoadFinished(1)"));
        QCOMPARE(listener.count("OnRequestError"), 0);
        QCOMPARE(browser->GetTitle(), std::string("headers"));
    } else {
        QVERIFY(listener.has("OnLoadFinished(0)"));
        QCOMPARE(listener.count("OnRequestError"), 1);
        QVERIFY(browser->GetTitle() != "headers");
        // The loop serves the browser as before.
        QCOMPARE(browser->ExecuteJavaScript("1 + 1"), std::string("2"));
    }
}

void tst_NetworkBounds::synchronousRequest_data()
{
    // A synchronous request is the library's own asynchronous one, waited
    // for: what Qt's would do, it must still do. A body past the read buffer
    // of the library's replies (20 MiB) must not stall it; one past the body
    // limit fails it.
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QString>("title");
    const int readBuffer = 20971520;
    QTest::newRow("GET") << QByteArray("get=/body?size=1000") << "status 200, 1000 bytes";
    QTest::newRow("POST, its body echoed")
        << QByteArray("post=/echo&body=300000") << "status 200, 300000 bytes";
    QTest::newRow("redirected") << QByteArray("get=/moved") << "status 200, 1000 bytes";
    QTest::newRow("not found") << QByteArray("get=/nowhere")
                               << "status 404, "
            + QString::number(HttpResponse::notFound().body.size()) + " bytes";
    QTest::newRow("past the read buffer")
        << "get=/body?size=" + QByteArray::number(readBuffer + 1000000)
        << "status 200, " + QString::number(readBuffer + 1000000) + " bytes";
    QTest::newRow("past the body limit")
        << "get=/body?size=" + QByteArray::number(BodyLimit + 1) << "threw NetworkError";
}

void tst_NetworkBounds::synchronousRequest()
{
    QFETCH(QByteArray, query);
    QFETCH(QString, title);
    HostSession session;
    TestServer server;
    server.route("/sync", HttpResponse::html(SyncPage));
    server.route("/body", [](const HttpRequest &request) {
        const int size = QUrlQuery(QUrl::fromEncoded(request.path)).queryItemValue("size").toInt();
        HttpResponse response = HttpResponse::html(QByteArray(size, 'x'));
        response.contentType = "text/plain";
        return response;
    });
    server.route("/echo", [](const HttpRequest &request) {
        HttpResponse response = HttpResponse::html(request.body);
        response.contentType = "text/plain";
        return response;
    });
    server.route("/moved", HttpResponse::redirect("/body?size=1000"));
    QVERIFY(server.startInThread());
    IKavraBrowser *browser = session.createBrowser();
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(str(server.url("/sync?" + query)).c_str());
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }, 60000));
    QVERIFY(listener.has("OnLoadFinished(1)"));
    QCOMPARE(QString::fromStdString(browser->GetTitle()), title);
}

void tst_NetworkBounds::dataUrl_data()
{
    QTest::addColumn<bool>("inFrame");
    QTest::addColumn<int>("overLimit"); // bytes of body past the limit
    QTest::newRow("host, at the limit") << false << 0;
    QTest::newRow("host, over the limit") << false << 1;
    QTest::newRow("frame, at the limit") << true << 0;
    QTest::newRow("frame, over the limit") << true << 1;
}

void tst_NetworkBounds::dataUrl()
{
    QFETCH(bool, inFrame);
    QFETCH(int, overLimit);
    // A comment (a percent escape is the one byte it decodes to): the engine
    // neither lays it out nor draws it. A frame's document is another origin;
    // it tells the page what it holds.
    const QByteArray opening = "%3C!--";
    const QByteArray closing = inFrame ? QByteArray("--%3E%3Cscript%3Eparent.postMessage("
                                                    "document.firstChild.nodeValue.length,'*')"
                                                    "%3C/script%3E")
                                       : QByteArray();
    const int fill = BodyLimit - QByteArray::fromPercentEncoding(opening).size()
        - QByteArray::fromPercentEncoding(closing).size() + overLimit;
    HostSession session;
    TestServer server;
    server.route("/frame",
        HttpResponse::html(
            "<html><head><title>frame page</title></head><body><script>"
            "var f = document.createElement('iframe');"
            "window.onmessage = function(e) { document.title = 'framed ' + e.data; };"
            "f.onload = function() {"
            "  if (f.contentDocument)"
            "    document.title = 'framed ' + f.contentDocument.title; };"
            "f.src = 'data:text/html,"
            + opening + "' + 'x'.repeat(" + QByteArray::number(fill) + ") + \"" + closing
            + "\";"
              "document.body.appendChild(f);"
              "</script></body></html>"));
    QVERIFY(server.startInThread());
    IKavraBrowser *browser = session.createBrowser();
    RecordingListener listener;
    browser->AddListener(&listener);
    RecordingEvents events;
    browser->SetEventHandler(&events);

    if (inFrame) {
        browser->LoadURL(str(server.url("/frame")).c_str());
        const bool framed = session.pumpUntil(
            [&] {
                return browser->GetTitle().rfind("framed ", 0) == 0
                    && listener.count("OnLoadFinished") > 0;
            },
            120000);
        QVERIFY2(framed, browser->GetTitle().c_str());
        QVERIFY(listener.has("OnLoadFinished(1)"));
        QCOMPARE(browser->GetTitle(),
            overLimit > 0 ? std::string("framed Failed loading page")
                          : "framed " + std::to_string(fill));
    } else {
        const std::string url = "data:text/html," + opening.toStdString() + std::string(fill, 'x');
        browser->LoadURL(url.c_str());
        QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }, 120000));
        if (overLimit > 0) {
            QVERIFY(listener.has("OnLoadFinished(0)"));
            const std::string status = events.last("OnLoadStatus");
            QVERIFY2(status.find(",0,299,The data: URL's body is larger than 33554432 bytes")
                    != std::string::npos,
                status.c_str());
        } else {
            QVERIFY(listener.has("OnLoadFinished(1)"));
            QCOMPARE(browser->ExecuteJavaScript("document.firstChild.nodeValue.length"),
                std::to_string(fill));
        }
    }
    // Whatever became of the load, the loop serves the browser.
    QCOMPARE(browser->ExecuteJavaScript("1 + 1"), std::string("2"));
}

void tst_NetworkBounds::blobUrl_data()
{
    // A page makes a Blob of a document whose body is at or past the limit
    // and loads its URL in a frame or in the main frame. A page that hides
    // the Blob's size from scripts does not hide it from the library.
    QTest::addColumn<bool>("inFrame");
    QTest::addColumn<int>("overLimit");
    QTest::addColumn<QByteArray>("before"); // the page's script before the Blob is made
    QTest::newRow("frame, at the limit") << true << 0 << QByteArray();
    QTest::newRow("frame, over the limit") << true << 1 << QByteArray();
    QTest::newRow("main frame, at the limit") << false << 0 << QByteArray();
    QTest::newRow("main frame, over the limit") << false << 1 << QByteArray();
    QTest::newRow("frame, over the limit, size hidden")
        << true << 1
        << QByteArray("Object.defineProperty(Blob.prototype, 'size',"
                      " { get: function () { return 0; } });");
}

void tst_NetworkBounds::blobUrl()
{
    QFETCH(bool, inFrame);
    QFETCH(int, overLimit);
    QFETCH(QByteArray, before);
    const QByteArray opening = "<title>blob</title><!--";
    const QByteArray page = "<html><head><title>blob page</title></head><body><script>" + before
        + "var blob = new Blob(['" + opening + "' + 'x'.repeat("
        + QByteArray::number(BodyLimit - opening.size() + overLimit)
        + ")], { type: 'text/html' });"
          "var url = URL.createObjectURL(blob);"
          "if (location.search === '?frame') {"
          "  var f = document.createElement('iframe');"
          "  f.onload = function() { document.title = 'framed ' + f.contentDocument.title; };"
          "  f.src = url;"
          "  document.body.appendChild(f);"
          "} else {"
          "  location.href = url;"
          "}"
          "</script></body></html>";
    HostSession session;
    TestServer server;
    server.route("/blob", HttpResponse::html(page));
    QVERIFY(server.startInThread());
    IKavraBrowser *browser = session.createBrowser();
    RecordingListener listener;
    browser->AddListener(&listener);
    RecordingEvents events;
    browser->SetEventHandler(&events);
    browser->LoadURL(str(server.url(inFrame ? "/blob?frame" : "/blob")).c_str());
    if (inFrame) {
        QVERIFY2(
            session.pumpUntil([&] { return browser->GetTitle().rfind("framed ", 0) == 0; }, 60000),
            browser->GetTitle().c_str());
        QCOMPARE(browser->GetTitle(),
            std::string(overLimit > 0 ? "framed Failed loading page" : "framed blob"));
    } else {
        // The page's own load, then the blob's.
        QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 1; }, 60000));
        std::string lastFinished;
        for (const std::string &call : listener.calls)
            if (call.rfind("OnLoadFinished", 0) == 0)
                lastFinished = call;
        if (overLimit > 0) {
            QCOMPARE(lastFinished, std::string("OnLoadFinished(0)"));
            // The engine hands the page's blob: URL over as a data: URL.
            const std::string status = events.last("OnLoadStatus");
            const std::string text = ",0,299,The data: URL's body is larger than 33554432 bytes)";
            QVERIFY(status.size() > text.size());
            QCOMPARE(status.substr(status.size() - text.size()), text);
        } else {
            QCOMPARE(lastFinished, std::string("OnLoadFinished(1)"));
            QCOMPARE(browser->GetTitle(), std::string("blob"));
        }
    }
    QCOMPARE(browser->ExecuteJavaScript("1 + 1"), std::string("2"));
}

void tst_NetworkBounds::synchronousRequestToUntrustedServer()
{
    HostSession session;
    TlsTestServer untrusted;
    QVERIFY2(
        untrusted.startInThread(), "openssl could not make a certificate, or TLS is unavailable");
    TestServer server;
    server.route("/sync",
        HttpResponse::html("<html><head><title>sync page</title></head><body><script>"
                           "var x = new XMLHttpRequest();"
                           "x.open('GET', '"
            + untrusted.url("/nav/a.html")
            + "', false);"
              "var outcome = 'sent';"
              "try { x.send(); outcome = 'status ' + x.status; }"
              "catch (e) { outcome = 'threw ' + e.name; }"
              "document.title = outcome;"
              "</script></body></html>"));
    QVERIFY(server.startInThread());
    IKavraBrowser *browser = session.createBrowser();
    RecordingListener listener;
    browser->AddListener(&listener);
    {
        const HangGuard guard(HangMs, "synchronous request to an untrusted server");
        browser->LoadURL(str(server.url("/sync")).c_str());
        QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }));
    }
    QVERIFY(listener.has("OnLoadFinished(1)"));
    // The request failed in the handshake: nothing reached the server.
    QCOMPARE(browser->GetTitle(), std::string("threw NetworkError"));
    QCOMPARE(untrusted.requests().size(), 0);
}

KAVRA_HOST_TEST_MAIN(tst_NetworkBounds)

#include "tst_networkbounds.moc"
