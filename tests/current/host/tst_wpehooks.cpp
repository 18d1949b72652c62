// What a page on the WPE engine tells the host through the listeners: script
// dialogs and their bound, new windows, navigations the page asks for, failed
// loads and certificate errors; and each browser's own proxy and disk cache,
// which on this engine are the network settings of the browser's web context.
// The pages start their dialogs themselves: the host's scripts do not run on
// this engine yet.
#include "HostHarness.h"
#include "RecordingEvents.h"
#include "RecordingListener.h"
#include "TestServer.h"
#include "TlsTestServer.h"

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

void chooseWpe(BrowserManager &manager)
{
    manager.SetEngine("wpe");
}

// The engine's cache entries, beside which it keeps files of its own.
int cacheRecordsUnder(const QString &path)
{
    int records = 0;
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (it.next().contains(QLatin1String("/Records/")))
            ++records;
    }
    return records;
}

QByteArray page(const QByteArray &title, const QByteArray &script)
{
    return "<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + title
        + "</title></head><body><script>" + script + "</script></body></html>";
}

// The dialog runs once the page has loaded; its result becomes the title.
QByteArray dialogPage(const QByteArray &call)
{
    return page("waiting",
        "onload = function () { setTimeout(function () { var r = " + call
            + "; document.title = 'result:' + String(r); }, 0); };");
}

// runSteps over PumpEvents: a step may then check a quiet period itself,
// in a pass of its own (a nested pass would not run the engine's sources
// under Qt's own event dispatcher).
bool pumpSteps(HostSession &session, const std::vector<std::function<bool()>> &steps)
{
    for (const std::function<bool()> &step : steps) {
        if (!session.pumpUntil(step))
            return false;
    }
    return true;
}

std::string titleCall(const std::string &title)
{
    return "OnTitleChanged(" + title + ")";
}

} // namespace

class TestWpeHooks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogs_data();
    void dialogs();
    void dialogFloodIsCut();
    void consoleMessages();
    void hostActsFromInsideADialog_data();
    void hostActsFromInsideADialog();
    void beforeUnload_data();
    void beforeUnload();
    void newWindows_data();
    void newWindows();
    void oneWindowPerPress();
    void navigationRequests_data();
    void navigationRequests();
    void failedLoadsReportTheirError_data();
    void failedLoadsReportTheirError();
    void certificateErrorIsReportedAndNothingShown();
    void subresourceCertificateError();
    void passwordRequestShowsTheServersAnswer();
    void proxyPerBrowser();
    void proxyWithoutHost();
    void cacheDirectoryPerBrowser();

private:
    TestServer *m_server = nullptr;
};

void TestWpeHooks::initTestCase()
{
#ifndef KAVRA_WPE_MODULE
    QSKIP("the WPE engine module was not built: pkg-config found no wpe-webkit-1.1 or "
          "wpebackend-fdo-1.0 (scripts/install-deps.sh test installs them)");
#endif
}

void TestWpeHooks::dialogs_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<bool>("confirmAnswer");
    QTest::addColumn<bool>("promptAccepts");
    QTest::addColumn<QString>("promptAnswer");
    QTest::addColumn<QString>("heard");
    QTest::addColumn<QString>("result");

    QTest::newRow("alert") << QByteArray("alert('hello')") << false << false << QString()
                           << "OnJavaScriptAlert(hello)"
                           << "result:undefined";
    QTest::newRow("alert non-ASCII")
        << QByteArray("alert('Grüße – 日本')") << false << false << QString()
        << QString::fromUtf8("OnJavaScriptAlert(Grüße – 日本)") << "result:undefined";
    QTest::newRow("confirm true") << QByteArray("confirm('sure?')") << true << false << QString()
                                  << "OnJavaScriptConfirm(sure?)"
                                  << "result:true";
    QTest::newRow("confirm false") << QByteArray("confirm('sure?')") << false << false << QString()
                                   << "OnJavaScriptConfirm(sure?)"
                                   << "result:false";
    QTest::newRow("prompt accepted")
        << QByteArray("prompt('name?', 'anna')") << false << true << "berta"
        << "OnJavaScriptPrompt(name?,anna,0)"
        << "result:berta";
    QTest::newRow("prompt accepted empty")
        << QByteArray("prompt('name?', 'anna') === '' ? 'empty' : 'not'") << false << true << ""
        << "OnJavaScriptPrompt(name?,anna,0)"
        << "result:empty";
    QTest::newRow("prompt cancelled")
        << QByteArray("prompt('name?', 'anna')") << false << false << "ignored"
        << "OnJavaScriptPrompt(name?,anna,0)"
        << "result:null";
    QTest::newRow("prompt non-ASCII")
        << QByteArray("prompt('Ä?', 'ö')") << false << true << QString::fromUtf8("ß – 日本")
        << QString::fromUtf8("OnJavaScriptPrompt(Ä?,ö,0)") << QString::fromUtf8("result:ß – 日本");
}

// Each dialog reaches the listener inside the page's call, and the
// listener's answer is what the page's script gets.
void TestWpeHooks::dialogs()
{
    QFETCH(QByteArray, call);
    QFETCH(bool, confirmAnswer);
    QFETCH(bool, promptAccepts);
    QFETCH(QString, promptAnswer);
    QFETCH(QString, heard);
    QFETCH(QString, result);
    TestServer server;
    RecordingListener listener;
    listener.confirmAnswer = confirmAnswer;
    listener.promptAccepts = promptAccepts;
    listener.promptAnswer = promptAnswer.toStdString();
    HostSession session(chooseWpe);
    QVERIFY(server.start());
    server.route("/dialog", HttpResponse::html(dialogPage(call)));
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    browser->AddListener(&listener);
    browser->LoadURL(str(server.url("/dialog")).c_str());
    const std::string expected = titleCall(result.toStdString());
    const bool done = session.runUntil([&] { return listener.has(expected); });
    QVERIFY2(done, listener.calls.empty() ? "no call" : listener.calls.back().c_str());
    QVERIFY2(listener.has(heard.toStdString()), qPrintable(heard));
    QCOMPARE(listener.count("OnJavaScriptAlert") + listener.count("OnJavaScriptConfirm")
            + listener.count("OnJavaScriptPrompt"),
        1);
}

// The page's console calls and its uncaught errors reach the listener with
// their line and URL, inside the page's call as on the built-in engine: the
// title the script sets next comes after them. The engine's own notes (a
// missing image) do not.
void TestWpeHooks::consoleMessages()
{
    TestServer server;
    RecordingListener listener;
    HostSession session(chooseWpe);
    QVERIFY(server.start());
    server.route("/console",
        HttpResponse::html("<!DOCTYPE html><html><head><title>console</title></head><body>\n"
                           "<img src='/missing.png'>\n"
                           "<script>\n"
                           "console.log('caf\xc3\xa9 \xe2\x82\xac');\n"
                           "setTimeout(function () { document.title = 'logged'; }, 0);\n"
                           "undefinedFunction();\n"
                           "</script></body></html>"));
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    browser->AddListener(&listener);
    const std::string url = str(server.url("/console"));
    browser->LoadURL(url.c_str());
    const bool done = session.runUntil([&] { return listener.has(titleCall("logged")); });
    QVERIFY2(done, listener.calls.empty() ? "no call" : listener.calls.back().c_str());
    QVERIFY(listener.has("OnJavaScriptConsoleMessage(caf\xc3\xa9 \xe2\x82\xac,4," + url + ")"));
    QCOMPARE(listener.count("OnJavaScriptConsoleMessage"), 2);
    const auto error
        = std::find_if(listener.calls.begin(), listener.calls.end(), [](const std::string &call) {
              return call.find("OnJavaScriptConsoleMessage(") == 0
                  && call.find("undefinedFunction") != std::string::npos;
          });
    QVERIFY(error != listener.calls.end());
    QVERIFY2(error->find(",6," + url + ")") != std::string::npos, error->c_str());
}

// Ten dialogs in a row get through, then none until a new document; the
// events handler hears of it once. The page's loop ends by itself, as this
// engine has no script time limit yet.
void TestWpeHooks::dialogFloodIsCut()
{
    TestServer server;
    RecordingListener listener;
    RecordingEvents events;
    HostSession session(chooseWpe);
    QVERIFY(server.start());
    server.route("/flood",
        HttpResponse::html(page("flood",
            "onload = function () { setTimeout(function () { for (var i = 0; i < 25; ++i) "
            "alert('again ' + i); document.title = 'flood over'; }, 0); };")));
    server.route("/next", HttpResponse::html(dialogPage("alert('next')")));
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    browser->SetEventHandler(&events);
    browser->AddListener(&listener);
    browser->LoadURL(str(server.url("/flood")).c_str());
    int floodAlerts = 0;
    const bool done = session.runSteps({
        [&] { return listener.has(titleCall("flood over")); },
        [&] {
            floodAlerts = listener.count("OnJavaScriptAlert");
            browser->LoadURL(str(server.url("/next")).c_str());
            return true;
        },
        [&] { return listener.has(titleCall("result:undefined")); },
    });
    QVERIFY2(done, listener.calls.empty() ? "no call" : listener.calls.back().c_str());
    QCOMPARE(floodAlerts, 10);
    QVERIFY(listener.has("OnJavaScriptAlert(again 9)"));
    QVERIFY(!listener.has("OnJavaScriptAlert(again 10)"));
    QVERIFY(listener.has("OnJavaScriptAlert(next)"));
    QCOMPARE(events.count("OnDialogsSuppressed"), 1);
}

void TestWpeHooks::hostActsFromInsideADialog_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Stop") << "stop";
    QTest::newRow("LoadURL") << "load";
    QTest::newRow("Close") << "close";
    QTest::newRow("DestroyBrowser") << "destroy";
}

// The host acts on the page from inside its second dialog: the page's
// further dialogs reach nobody, and a page loaded from there opens dialogs
// again. A browser closed or destroyed there takes its page with it.
void TestWpeHooks::hostActsFromInsideADialog()
{
    QFETCH(QString, action);
    TestServer server;
    RecordingListener listener;
    HostSession session(chooseWpe);
    QVERIFY(server.start());
    server.route("/dialogs",
        HttpResponse::html(page("dialogs",
            "onload = function () { setTimeout(function () { for (var i = 0; i < 5; ++i) "
            "alert('again ' + i); document.title = 'dialogs over'; }, 0); };")));
    server.route("/next", HttpResponse::html(dialogPage("alert('next')")));
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    browser->AddListener(&listener);
    const std::string next = str(server.url("/next"));
    listener.onCall = [&](const std::string &name) {
        if (name != "OnJavaScriptAlert" || listener.count(name) != 2)
            return;
        if (action == "stop") {
            browser->Stop();
        } else if (action == "load") {
            browser->LoadURL(next.c_str());
        } else if (action == "close") {
            browser->Close();
        } else {
            session.destroyBrowser(browser);
        }
    };
    browser->LoadURL(str(server.url("/dialogs")).c_str());
    bool quiet = false;
    const bool done = pumpSteps(session,
        {
            [&] { return listener.count("OnJavaScriptAlert") >= 2; },
            [&] {
                if (action == "load")
                    return listener.has("OnJavaScriptAlert(next)");
                quiet = session.quietFor(
                    500, [&] { return listener.count("OnJavaScriptAlert") > 2; });
                return true;
            },
        });
    QVERIFY2(done, listener.calls.back().c_str());
    std::vector<std::string> alerts;
    for (const std::string &call : listener.calls) {
        if (call.rfind("OnJavaScriptAlert", 0) == 0)
            alerts.push_back(call);
    }
    if (action == "load") {
        QCOMPARE(alerts,
            (std::vector<std::string> { "OnJavaScriptAlert(again 0)", "OnJavaScriptAlert(again 1)",
                "OnJavaScriptAlert(next)" }));
    } else {
        QVERIFY(quiet);
        QCOMPARE(int(alerts.size()), 2);
    }
}

void TestWpeHooks::beforeUnload_data()
{
    QTest::addColumn<bool>("confirmAnswer");
    QTest::newRow("confirmed: leaves") << true;
    QTest::newRow("refused: stays") << false;
}

// A page that asks before it is left asks the listeners, as a confirm with
// the page's text; the answer decides whether the page is left.
void TestWpeHooks::beforeUnload()
{
    QFETCH(bool, confirmAnswer);
    TestServer server;
    RecordingListener listener;
    listener.confirmAnswer = confirmAnswer;
    HostSession session(chooseWpe);
    QVERIFY(server.start());
    server.route("/stay",
        HttpResponse::html("<!DOCTYPE html><html><head><title>stay</title></head><body>"
                           "<a id='l' href='/left'>leave</a><script>"
                           "onload = function () { document.getElementById('l').focus(); };"
                           "onbeforeunload = function (e) { e.returnValue = 'stay?'; };"
                           "</script></body></html>"));
    server.route("/left", HttpResponse::html(page("left", "")));
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    browser->AddListener(&listener);
    browser->LoadURL(str(server.url("/stay")).c_str());
    bool stayed = false;
    const bool done = pumpSteps(session,
        {
            [&] { return listener.has("OnLoadFinished(1)"); },
            [&] {
                // Enter follows the focused link: the user leaves the page.
                browser->KeyDown(13, 0);
                browser->KeyUp(13, 0);
                return true;
            },
            [&] { return listener.count("OnJavaScriptConfirm") > 0; },
            [&] {
                if (confirmAnswer)
                    return listener.has(titleCall("left"));
                stayed = session.quietFor(300, [&] { return listener.has(titleCall("left")); });
                return true;
            },
        });
    QVERIFY2(done, listener.calls.back().c_str());
    QCOMPARE(listener.count("OnJavaScriptConfirm"), 1);
    QVERIFY(listener.has("OnJavaScriptConfirm(stay?)"));
    if (!confirmAnswer) {
        QVERIFY(stayed);
        QVERIFY(server.requestsFor("/left").isEmpty());
    }
}

void TestWpeHooks::newWindows_data()
{
    QTest::addColumn<QByteArray>("onKey");
    QTest::addColumn<QByteArray>("path"); // empty: no URL
    QTest::addColumn<QString>("scriptSees");
    QTest::addColumn<bool>("linkActivated");

    QTest::newRow("window.open relative") << QByteArray("window.w = window.open('/popup?a=1');")
                                          << QByteArray("/popup?a=1") << "null" << false;
    QTest::newRow("window.open absolute, named")
        << QByteArray("window.w = window.open(location.origin + '/popup', 'side');")
        << QByteArray("/popup") << "null" << false;
    QTest::newRow("window.open without URL")
        << QByteArray("window.w = window.open();") << QByteArray() << "null" << false;
    QTest::newRow("javascript: URL")
        << QByteArray("window.w = window.open('javascript:opener.document.title=1');")
        << QByteArray() << "null" << false;
    // Enter on the focused link follows it into a new window.
    QTest::newRow("link with target _blank")
        << QByteArray() << QByteArray("/popup") << "undefined" << true;
}

// A window the page opens in answer to a key press reaches every listener
// with its URL, and nothing of that URL is fetched or run.
void TestWpeHooks::newWindows()
{
    QFETCH(QByteArray, onKey);
    QFETCH(QByteArray, path);
    QFETCH(QString, scriptSees);
    QFETCH(bool, linkActivated);
    TestServer server;
    RecordingListener first;
    RecordingListener second;
    HostSession session(chooseWpe);
    QVERIFY(server.start());
    const QByteArray script = linkActivated
        ? QByteArray("onload = function () { document.getElementById('l').focus(); };")
        : "document.addEventListener('keydown', function () { " + onKey
            + " document.title = 'sees ' + String(window.w); });";
    server.route("/opener",
        HttpResponse::html("<!DOCTYPE html><html><head><title>opener</title></head><body>"
                           "<a id='l' href='/popup' target='_blank'>popup</a><script>"
            + script + "</script></body></html>"));
    server.route(
        "/popup", HttpResponse::html("<script>opener.document.title = 'popup ran'</script>"));
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    browser->AddListener(&first);
    browser->AddListener(&second);
    const std::string url = path.isEmpty() ? std::string() : str(server.url(path));
    const std::string expected = "OnNewWindowRequested(0," + url + ")";
    browser->LoadURL(str(server.url("/opener")).c_str());
    bool quiet = false;
    const bool done = pumpSteps(session,
        {
            [&] { return first.has("OnLoadFinished(1)"); },
            [&] {
                browser->KeyDown(13, 0);
                browser->KeyUp(13, 0);
                return true;
            },
            [&] { return second.count("OnNewWindowRequested") > 0; },
            [&] {
                // Nothing more comes of it: no second request, no popup.
                quiet = session.quietFor(300, [&] {
                    return second.count("OnNewWindowRequested") > 1
                        || second.has(titleCall("popup ran"));
                });
                return true;
            },
        });
    QVERIFY2(done, second.calls.back().c_str());
    QVERIFY(quiet);
    for (const RecordingListener *listener : { &first, &second }) {
        QCOMPARE(listener->count("OnNewWindowRequested"), 1);
        QVERIFY2(listener->has(expected), expected.c_str());
        QCOMPARE(listener->count("OnNavigationRequested"), linkActivated ? 1 : 0);
        if (!linkActivated)
            QVERIFY(listener->has(titleCall("sees " + scriptSees.toStdString())));
    }
    QVERIFY(server.requestsFor("/popup").isEmpty());
}

// One key press opens at most one window, however many the script it runs
// asks for; the next press opens the next; a page that asks without one
// opens none.
void TestWpeHooks::oneWindowPerPress()
{
    TestServer server;
    RecordingListener listener;
    HostSession session(chooseWpe);
    QVERIFY(server.start());
    server.route("/opener",
        HttpResponse::html(page("opener",
            "var presses = 0; window.open('/unasked');"
            "document.addEventListener('keydown', function () { ++presses;"
            " for (var i = 0; i < 5; ++i) window.open('/popup?' + presses + '-' + i);"
            " document.title = 'pressed ' + presses; });")));
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    browser->AddListener(&listener);
    browser->LoadURL(str(server.url("/opener")).c_str());
    const auto press = [&] {
        browser->KeyDown('x', 0);
        browser->KeyUp('x', 0);
        return true;
    };
    bool quiet = false;
    const bool done = pumpSteps(session,
        {
            [&] { return listener.has("OnLoadFinished(1)"); },
            press,
            [&] { return listener.has(titleCall("pressed 1")); },
            press,
            [&] { return listener.has(titleCall("pressed 2")); },
            [&] {
                quiet = session.quietFor(
                    300, [&] { return listener.count("OnNewWindowRequested") > 2; });
                return true;
            },
        });
    QVERIFY2(done, listener.calls.back().c_str());
    QVERIFY(quiet);
    QCOMPARE(listener.count("OnNewWindowRequested"), 2);
    QVERIFY(listener.has("OnNewWindowRequested(0," + str(server.url("/popup?1-0")) + ")"));
    QVERIFY(listener.has("OnNewWindowRequested(0," + str(server.url("/popup?2-0")) + ")"));
}

void TestWpeHooks::navigationRequests_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("expected");
    QTest::newRow("LoadURL") << "load" << 0;
    QTest::newRow("script sets location") << "script" << 0;
    QTest::newRow("link followed") << "link" << 1;
    QTest::newRow("reload") << "reload" << 1;
    QTest::newRow("back") << "back" << 1;
}

// The navigations the page itself asks for reach the listeners, before the
// load starts; the host's own loads and a script's do not.
void TestWpeHooks::navigationRequests()
{
    QFETCH(QString, action);
    QFETCH(int, expected);
    TestServer server;
    RecordingListener listener;
    HostSession session(chooseWpe);
    QVERIFY(server.start());
    server.route("/a",
        HttpResponse::html("<!DOCTYPE html><html><head><title>a</title></head><body>"
                           "<a id='l' href='/b'>b</a><script>"
                           "onload = function () { document.getElementById('l').focus(); };"
                           "document.addEventListener('keydown', function (e) {"
                           " if (e.key == 's') location.href = '/b'; });"
                           "</script></body></html>"));
    server.route("/b", HttpResponse::html(page("b", "")));
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    browser->AddListener(&listener);
    const std::string a = str(server.url("/a"));
    const std::string b = str(server.url("/b"));
    browser->LoadURL(action == "back" ? b.c_str() : a.c_str());
    const bool done = session.runSteps({
        [&] { return listener.has("OnLoadFinished(1)"); },
        [&] {
            // Back needs a page to go back to.
            if (action == "back")
                browser->LoadURL(a.c_str());
            return true;
        },
        [&] { return listener.count("OnLoadFinished") == (action == "back" ? 2 : 1); },
        [&] {
            listener.clear();
            if (action == "load")
                browser->LoadURL(b.c_str());
            else if (action == "script")
                browser->KeyDown('s', 0);
            else if (action == "link")
                browser->KeyDown(13, 0);
            else if (action == "reload")
                browser->Reload();
            else if (action == "back")
                browser->Back();
            return true;
        },
        [&] { return listener.count("OnLoadFinished") > 0; },
    });
    QVERIFY2(done, listener.calls.empty() ? "no call" : listener.calls.back().c_str());
    QCOMPARE(listener.count("OnNavigationRequested"), expected);
    if (expected) {
        const std::vector<std::string> names = listener.names();
        const auto asked = std::find(names.begin(), names.end(), "OnNavigationRequested");
        const auto started = std::find(names.begin(), names.end(), "OnLoadStarted");
        QVERIFY(asked < started);
    }
}

void TestWpeHooks::failedLoadsReportTheirError_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<int>("networkError");
    QTest::newRow("refused connection")
        << "http://127.0.0.1:" + QByteArray::number(TestServer::closedPort()) + "/page.html" << 1;
    QTest::newRow("missing file") << QByteArray("file:///nonexistent/kavra/page.html") << 203;
}

// A main frame's load that fails before any document ends the load as
// failed, with the error's Qt network code in the load status.
void TestWpeHooks::failedLoadsReportTheirError()
{
    QFETCH(QByteArray, url);
    QFETCH(int, networkError);
    RecordingListener listener;
    RecordingEvents events;
    HostSession session(chooseWpe);
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    browser->SetEventHandler(&events);
    browser->AddListener(&listener);
    browser->LoadURL(url.constData());
    const bool done = session.runUntil([&] { return events.count("OnLoadStatus") > 0; });
    QVERIFY2(done, listener.calls.empty() ? "no call" : listener.calls.back().c_str());
    QVERIFY(listener.has("OnLoadFinished(0)"));
    const std::string status = events.last("OnLoadStatus");
    const std::string prefix
        = "OnLoadStatus(" + url.toStdString() + ",0," + std::to_string(networkError) + ",";
    QVERIFY2(status.rfind(prefix, 0) == 0, status.c_str());
    // The error's text follows.
    QVERIFY2(status.size() > prefix.size() + 1, status.c_str());
}

// A certificate the engine does not trust: every listener hears of it once,
// the load fails, and nothing of the server's page is shown.
void TestWpeHooks::certificateErrorIsReportedAndNothingShown()
{
    TlsTestServer server;
    RecordingListener first;
    RecordingListener second;
    RecordingEvents events;
    HostSession session(chooseWpe);
    server.route("/secret", HttpResponse::html(page("secret", "")));
    if (!server.startInThread())
        QSKIP("openssl could not make the test server's certificate");
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    browser->SetEventHandler(&events);
    browser->AddListener(&first);
    browser->AddListener(&second);
    const QByteArray url = server.url("/secret");
    browser->LoadURL(url.constData());
    std::string title;
    bool quiet = false;
    const bool done = pumpSteps(session,
        {
            [&] { return events.count("OnLoadStatus") > 0 && first.count("OnLoadFinished") > 0; },
            [&] {
                quiet = session.quietFor(200, [&] { return first.count("OnRequestError") > 1; });
                title = browser->GetTitle();
                return true;
            },
        });
    QVERIFY2(done, first.calls.empty() ? "no call" : first.calls.back().c_str());
    QVERIFY(quiet);
    for (const RecordingListener *listener : { &first, &second }) {
        QCOMPARE(listener->count("OnRequestError"), 1);
        QVERIFY(listener->has("OnLoadFinished(0)"));
        QVERIFY(!listener->has(titleCall("secret")));
    }
    QVERIFY(title != "secret");
    QVERIFY2(events.last("OnLoadStatus").rfind("OnLoadStatus(" + str(url) + ",0,6,", 0) == 0,
        events.last("OnLoadStatus").c_str());
    QVERIFY(server.requestsFor("/secret").isEmpty());
}

// An image of the page from a server whose certificate is not trusted: the
// listener hears of it; the page itself loads.
void TestWpeHooks::subresourceCertificateError()
{
    TestServer server;
    TlsTestServer tls;
    RecordingListener listener;
    HostSession session(chooseWpe);
    QVERIFY(server.start());
    if (!tls.start())
        QSKIP("openssl could not make the test server's certificate");
    server.route("/page",
        HttpResponse::html("<!DOCTYPE html><html><head><title>page</title></head><body>"
                           "<img src='"
            + tls.url("/image.png")
            + "' onerror=\"document.title = 'image failed'\"></body></html>"));
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    browser->AddListener(&listener);
    browser->LoadURL(str(server.url("/page")).c_str());
    // The image's error comes before the page's load has finished.
    const bool done = session.runUntil([&] {
        return listener.has(titleCall("image failed")) && listener.has("OnLoadFinished(1)");
    });
    QVERIFY2(done, listener.calls.empty() ? "no call" : listener.calls.back().c_str());
    QCOMPARE(listener.count("OnRequestError"), 1);
    QVERIFY(tls.requestsFor("/image.png").isEmpty());
}

// A page behind HTTP authentication: nobody is asked for a password, and
// the server's refusal is the page, as the built-in engine shows it.
void TestWpeHooks::passwordRequestShowsTheServersAnswer()
{
    TestServer server;
    RecordingListener listener;
    HostSession session(chooseWpe);
    QVERIFY(server.start());
    HttpResponse refusal = HttpResponse::html(page("denied", ""));
    refusal.status = 401;
    refusal.headers.append(
        qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"kavra\"")));
    server.route("/private", refusal);
    IKavraBrowser *browser = session.createBrowser(200, 100);
    QVERIFY(browser);
    browser->AddListener(&listener);
    browser->LoadURL(str(server.url("/private")).c_str());
    QVERIFY(session.runUntil(
        [&] { return listener.has(titleCall("denied")) && listener.count("OnLoadFinished") > 0; }));
    QVERIFY(listener.has("OnLoadFinished(1)"));
    QCOMPARE(server.requestsFor("/private").size(), 1);
}

// Two browsers, each through a proxy of its own, and a third without one:
// each proxy sees its own browser's request only, and the direct browser
// reaches the server itself.
void TestWpeHooks::proxyPerBrowser()
{
    TestServer proxyA, proxyB, server;
    HostSession session(chooseWpe);
    QVERIFY(proxyA.start());
    QVERIFY(proxyB.start());
    QVERIFY(server.start());
    const QByteArray target = server.url("/page");
    proxyA.route(target, HttpResponse::html(page("via a", "")));
    proxyB.route(target, HttpResponse::html(page("via b", "")));
    server.route("/page", HttpResponse::html(page("direct", "")));
    IKavraBrowser *a = session.createBrowser(200, 100);
    IKavraBrowser *b = session.createBrowser(200, 100);
    IKavraBrowser *direct = session.createBrowser(200, 100);
    QVERIFY(a && b && direct);
    RecordingListener la, lb, ld;
    a->AddListener(&la);
    b->AddListener(&lb);
    direct->AddListener(&ld);
    // The port's low sixteen bits, as in the built-in engine.
    a->SetProxy("127.0.0.1", proxyA.port() + 65536, 1, nullptr, nullptr);
    b->SetProxy("127.0.0.1", proxyB.port(), 1, "user", "secret");
    // Any other type is the system's settings: no proxy here.
    direct->SetProxy("127.0.0.1", 1, 7, nullptr, nullptr);
    a->LoadURL(target.constData());
    b->LoadURL(target.constData());
    direct->LoadURL(target.constData());
    const bool done = session.runUntil([&] {
        return la.count("OnTitleChanged") && lb.count("OnTitleChanged")
            && ld.count("OnTitleChanged");
    });
    QVERIFY(done);
    QVERIFY(la.has(titleCall("via a")));
    QVERIFY(lb.has(titleCall("via b")));
    QVERIFY(ld.has(titleCall("direct")));
    QCOMPARE(proxyA.requests().size(), 1);
    QCOMPARE(proxyB.requests().size(), 1);
    QCOMPARE(proxyA.requests().first().path, target);
    QCOMPARE(server.requestsFor("/page").size(), 1);
}

// A host that names no proxy host gets no proxy that answers: the load
// fails, and nothing reaches the server past it.
void TestWpeHooks::proxyWithoutHost()
{
    TestServer server;
    RecordingListener listener;
    HostSession session(chooseWpe);
    QVERIFY(server.start());
    server.route("/page", HttpResponse::html(page("direct", "")));
    IKavraBrowser *browser = session.createBrowser(200, 100);
    QVERIFY(browser);
    browser->AddListener(&listener);
    browser->SetProxy(nullptr, 0, 1, nullptr, nullptr);
    browser->LoadURL(str(server.url("/page")).c_str());
    QVERIFY(session.runUntil([&] { return listener.count("OnLoadFinished") > 0; }));
    QVERIFY(listener.has("OnLoadFinished(0)"));
    QVERIFY(server.requestsFor("/page").isEmpty());
}

// Each browser's disk cache is in the directory it named, its own: the
// second browser does not get the first's copy, and ClearCache empties the
// first's directory only.
void TestWpeHooks::cacheDirectoryPerBrowser()
{
    TestServer server;
    QTemporaryDir dirA, dirB;
    HostSession session(chooseWpe);
    QVERIFY(server.start());
    int served = 0;
    server.route("/cached", [&served](const HttpRequest &) {
        ++served;
        HttpResponse response = HttpResponse::html("<title>served " + QByteArray::number(served)
            + "</title><body>" + QByteArray(4096, 'x') + "</body>");
        response.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
        return response;
    });
    IKavraBrowser *a = session.createBrowser(200, 100);
    IKavraBrowser *b = session.createBrowser(200, 100);
    QVERIFY(a && b);
    RecordingListener la, lb;
    a->AddListener(&la);
    b->AddListener(&lb);
    a->SetCacheDirectory(dirA.path().toUtf8().constData(), 10);
    b->SetCacheDirectory(dirB.path().toUtf8().constData(), 10);
    const std::string url = str(server.url("/cached"));
    a->LoadURL(url.c_str());
    int servedAfterB = 0, recordsA = 0, recordsB = 0;
    const bool done = session.runSteps({
        [&] { return la.count("OnLoadFinished") == 1; },
        [&] {
            b->LoadURL(url.c_str());
            return true;
        },
        [&] { return lb.count("OnLoadFinished") == 1; },
        [&] {
            servedAfterB = served;
            // The network process writes its entries a moment later.
            recordsA = cacheRecordsUnder(dirA.path());
            recordsB = cacheRecordsUnder(dirB.path());
            return recordsA > 0 && recordsB > 0;
        },
        [&] {
            a->ClearCache();
            return true;
        },
        [&] { return cacheRecordsUnder(dirA.path()) == 0; },
    });
    QVERIFY2(done,
        qPrintable(QStringLiteral("records %1 and %2, now %3")
                       .arg(recordsA)
                       .arg(recordsB)
                       .arg(cacheRecordsUnder(dirA.path()))));
    QCOMPARE(servedAfterB, 2);
    QVERIFY(lb.has(titleCall("served 2")));
    // The network process may still be adding to the second's entries.
    QVERIFY(cacheRecordsUnder(dirB.path()) >= recordsB);
}

int main(int argc, char **argv)
{
    TestWpeHooks test;
    return runHostTest(argc, argv, &test);
}

#include "tst_wpehooks.moc"
