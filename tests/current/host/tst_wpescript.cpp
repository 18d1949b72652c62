// Script on the WPE engine, as a host meets it: ExecuteJavaScript and
// GetMetaContent answer what the built-in engine answers, window.kavra calls
// the host synchronously (the host evaluating again from inside), every
// request of the page reaches OnCreatingRequest before it is sent, and the
// wait for a web process neither runs the host's timers nor outlasts the
// script time limit. tst_wpescript_builtin runs the same cases on the
// built-in engine, whose answers they expect.
#include "HostHarness.h"
#include "RecordingEvents.h"
#include "RecordingListener.h"
#include "TestServer.h"
#include "TimeLimitedSession.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <sys/resource.h>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// The engine takes the limit of the first session of this process.
const int LimitMs = 1000;
// What an ended evaluation may take beyond the limit: the web process
// ending, and a sanitizer build's slowness.
const int MarginMs = 3000;

// The engine under test: WPE, or, to show that the answers expected here are
// the built-in engine's, that engine (tst_wpescript_builtin).
class WpeSession : public HostSession
{
public:
    WpeSession()
        : HostSession([](BrowserManager &manager) {
            manager.SetEngine(
                qEnvironmentVariable("KAVRA_SCRIPT_TEST_ENGINE", QStringLiteral("wpe"))
                    .toLatin1()
                    .constData());
            manager.SetScriptTimeLimit(LimitMs);
        })
    { }
};

const QByteArray Page
    = "<html><head><title>script \xc3\xa9</title>"
      "<meta name=\"description\" content=\"D\xc3\xa9j\xc3\xa0 vu\">"
      "<meta http-equiv=\"refresh\" content=\"3600\">"
      "<meta name=\"empty\">"
      "<meta name=\"twice\" content=\"first\"><meta name=\"twice\" content=\"second\">"
      "<meta http-equiv=\"both\" content=\"by http-equiv\">"
      "<meta name=\"both\" content=\"by name\">"
      "</head><body><meta name=\"in-body\" content=\"body\">"
      "<script>var answer = 42;"
      // The page's own scripts cannot change what the host reads.
      " Element.prototype.querySelector = function() { return null; };"
      "</script></body></html>";

// A listener that evaluates again from inside the page's call, and the
// page's call once more from inside that.
class NestingListener : public RecordingListener
{
public:
    IKavraBrowser *browser = nullptr;

    std::string OnScriptCommand(const char *script) override
    {
        RecordingListener::OnScriptCommand(script);
        if (std::string(script) == "outer")
            return browser->ExecuteJavaScript(
                "window.depth += 1; kavra.exec2('inner') + ' ' + window.depth");
        return "inner answered at " + browser->ExecuteJavaScript("window.depth");
    }
};

// The process's processor time so far, in milliseconds.
qint64 cpuMs()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// A Qt event loop of the host's own, none of the library's passes in it.
void runHostLoop(int milliseconds, const std::function<bool()> &done = nullptr)
{
    QEventLoop loop;
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    end.start(milliseconds);
    QTimer check;
    if (done) {
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        check.start(20);
    }
    loop.exec();
}

} // namespace

class tst_WpeScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void evaluation_data();
    void evaluation();
    void metaContent_data();
    void metaContent();
    void pageCallsHostWhileLoading();
    void nestedEvaluation();
    void requestsAnnounced();
    void runawayEvaluationEnded();
    void hostTimeIsNotScriptTime();
    void hostTimersWaitOutsideEvaluation();
    void dialogDuringEvaluation();
    void hostLoopAloneDrivesPage();
    void closedInsideThePagesCall();

private:
    void loadPage(WpeSession &session, IKavraBrowser *browser);
    TestServer m_server;
};

void tst_WpeScript::initTestCase()
{
#ifndef KAVRA_WPE_MODULE
    QSKIP("the WPE engine module was not built: pkg-config found no wpe-webkit-1.1 or "
          "wpebackend-fdo-1.0 (scripts/install-deps.sh test installs them)");
#endif
    // The server needs the application object, which the library makes and
    // leaves alive.
    WpeSession session;
    QVERIFY(m_server.start());
    m_server.route("/page", HttpResponse::html(Page));
}

void tst_WpeScript::loadPage(WpeSession &session, IKavraBrowser *browser)
{
    QVERIFY(browser);
    QVERIFY(loadAndWait(session, browser, m_server.url("/page").toStdString()));
}

// The contract's wrapper (eval('...').toString()) and its one level of
// escaping, as the built-in engine answers through it.
void tst_WpeScript::evaluation_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("integer") << QByteArray("6*7") << QByteArray("42");
    QTest::newRow("fraction") << QByteArray("0.1+0.2") << QByteArray("0.30000000000000004");
    QTest::newRow("large number") << QByteArray("1e21") << QByteArray("1e+21");
    QTest::newRow("negative zero") << QByteArray("-0") << QByteArray("0");
    QTest::newRow("not a number") << QByteArray("0/0") << QByteArray("NaN");
    QTest::newRow("boolean") << QByteArray("1 < 2") << QByteArray("true");
    QTest::newRow("page variable") << QByteArray("answer") << QByteArray("42");
    QTest::newRow("string") << QByteArray("\"text\"") << QByteArray("text");
    QTest::newRow("empty string") << QByteArray("\"\"") << QByteArray();
    QTest::newRow("array") << QByteArray("[1, [2, 3]]") << QByteArray("1,2,3");
    QTest::newRow("object") << QByteArray("({})") << QByteArray("[object Object]");
    QTest::newRow("undefined") << QByteArray("undefined") << QByteArray();
    QTest::newRow("null") << QByteArray("null") << QByteArray();
    QTest::newRow("thrown") << QByteArray("throw new Error('no')") << QByteArray();
    QTest::newRow("reference error") << QByteArray("noSuchName") << QByteArray();
    QTest::newRow("syntax error") << QByteArray("1 +") << QByteArray();
    QTest::newRow("apostrophes") << QByteArray("'it' + \"'s\"") << QByteArray("it's");
    // A tab may stand in a literal, a line break may not.
    QTest::newRow("escaped tab") << QByteArray("'a\\tb'") << QByteArray("a\tb");
    QTest::newRow("escaped line break") << QByteArray("'a\\nb'") << QByteArray();
    QTest::newRow("doubled backslash") << QByteArray("'a\\\\nb'") << QByteArray("a\nb");
    QTest::newRow("zero character") << QByteArray("'a\\\\u0000b'.length") << QByteArray("3");
    // Scripts are Latin-1: each byte of UTF-8 text is a character; answers are
    // UTF-8.
    QTest::newRow("latin-1 script") << QByteArray("'caf\xe9'") << QByteArray("caf\xc3\xa9");
    QTest::newRow("utf-8 bytes are characters")
        << QByteArray("'\xc3\xa9'.length") << QByteArray("2");
    QTest::newRow("non-ascii answer")
        << QByteArray("document.title") << QByteArray("script \xc3\xa9");
    QTest::newRow("beyond the basic plane")
        << QByteArray("String.fromCodePoint(0x1F600)") << QByteArray("\xf0\x9f\x98\x80");
}

void tst_WpeScript::evaluation()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, expected);
    WpeSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    loadPage(session, browser);
    QCOMPARE(QByteArray::fromStdString(browser->ExecuteJavaScript(script.constData())), expected);
}

void tst_WpeScript::metaContent_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("by name") << QByteArray("description") << QByteArray("D\xc3\xa9j\xc3\xa0 vu");
    QTest::newRow("by http-equiv") << QByteArray("refresh") << QByteArray("3600");
    QTest::newRow("name before http-equiv") << QByteArray("both") << QByteArray("by name");
    QTest::newRow("first of two") << QByteArray("twice") << QByteArray("first");
    QTest::newRow("no content") << QByteArray("empty") << QByteArray();
    QTest::newRow("outside the head") << QByteArray("in-body") << QByteArray();
    QTest::newRow("none") << QByteArray("keywords") << QByteArray();
    QTest::newRow("quote in the name") << QByteArray("a\"b") << QByteArray();
}

void tst_WpeScript::metaContent()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, expected);
    WpeSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    loadPage(session, browser);
    QCOMPARE(QByteArray::fromStdString(browser->GetMetaContent(name.constData())), expected);
}

// The page's own script, not the host's, waits on the listener: the
// answer is in the page before its next statement.
void tst_WpeScript::pageCallsHostWhileLoading()
{
    m_server.route("/calls",
        HttpResponse::html("<html><body><script>document.title = 'got ' + kavra.exec2('loading');"
                           " kavra.exec('again ' + document.title);</script></body></html>"));
    WpeSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    RecordingListener listener;
    listener.scriptAnswer = "answer \xc3\xa9";
    // The only listener: exec2 answers with the last one's answer.
    browser->AddListener(&listener);
    browser->LoadURL(m_server.url("/calls").constData());
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }));
    QVERIFY(listener.has("OnScriptCommand(loading)"));
    // exec2's answer is read as Latin-1, as the built-in engine reads it.
    std::string calls;
    for (const std::string &call : listener.calls)
        calls += call + ' ';
    QVERIFY2(listener.has("OnScriptCommand(again got answer \xc3\x83\xc2\xa9)"), calls.c_str());
}

// The host evaluates from inside the page's call, and the page calls the
// host again from inside that evaluation: each answer reaches its own level.
void tst_WpeScript::nestedEvaluation()
{
    WpeSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    loadPage(session, browser);
    NestingListener listener;
    listener.browser = browser;
    browser->AddListener(&listener);
    QCOMPARE(QString::fromStdString(browser->ExecuteJavaScript(
                 "window.depth = 1; kavra.exec2('outer') + ' / ' + window.depth")),
        QStringLiteral("inner answered at 2 2 / 2"));
    std::string calls;
    for (const std::string &call : listener.calls)
        calls += call + ' ';
    QCOMPARE(QString::fromStdString(calls),
        QStringLiteral("OnScriptCommand(outer) OnScriptCommand(inner) "));
}

// Each request of the page, its subresources', a frame's and a redirect's
// target among them, reaches the listener before the server has it.
void tst_WpeScript::requestsAnnounced()
{
    TestServer server;
    QVERIFY(server.start());
    server.route("/main",
        HttpResponse::html(
            "<html><head><link rel=\"stylesheet\" href=\"/style.css\">"
            "<script src=\"/script.js\"></script></head><body>"
            "<img src=\"/moved.png\"><iframe src=\"/frame\"></iframe></body></html>"));
    HttpResponse css = HttpResponse::html("body { margin: 0 }");
    css.contentType = "text/css";
    server.route("/style.css", css);
    HttpResponse script = HttpResponse::html("var loaded = true;");
    script.contentType = "application/javascript";
    server.route("/script.js", script);
    server.route("/moved.png", HttpResponse::redirect(server.url("/image.png")));
    server.route("/frame", HttpResponse::html("<html><body>frame</body></html>"));

    WpeSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    RecordingListener listener;
    std::vector<std::string> lateAnnouncements;
    listener.onCall = [&](const std::string &name) {
        if (name != "OnCreatingRequest")
            return;
        const std::string call = listener.calls.back();
        const QByteArray url = QByteArray::fromStdString(call.substr(18, call.size() - 19));
        if (!server.requestsFor(QUrl(QString::fromUtf8(url)).path().toUtf8()).isEmpty())
            lateAnnouncements.push_back(call);
    };
    browser->AddListener(&listener);
    QVERIFY(loadAndWait(session, browser, server.url("/main").toStdString()));
    QVERIFY(session.pumpUntil([&] { return !server.requestsFor("/image.png").isEmpty(); }));
    for (const char *path :
        { "/main", "/style.css", "/script.js", "/moved.png", "/image.png", "/frame" }) {
        QVERIFY2(listener.has("OnCreatingRequest(" + server.url(path).toStdString() + ")"), path);
    }
    QVERIFY2(lateAnnouncements.empty(),
        lateAnnouncements.empty() ? "" : lateAnnouncements.front().c_str());
}

// A script that never ends gives the host its thread back at the limit; the
// events handler hears of it, and the browser loads and evaluates again.
void tst_WpeScript::runawayEvaluationEnded()
{
    WpeSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    RecordingEvents events;
    browser->SetEventHandler(&events);
    loadPage(session, browser);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(browser->ExecuteJavaScript("while (true) {}"), std::string());
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= LimitMs && took < LimitMs + MarginMs, qPrintable(QString::number(took)));
    // Told at the next pass, as the built-in engine tells it.
    QCOMPARE(events.count("OnScriptInterrupted"), 0);
    QVERIFY(session.pumpUntil([&] { return events.count("OnScriptInterrupted") > 0; }));
    QCOMPARE(events.count("OnScriptInterrupted"), 1);
    loadPage(session, browser);
    QCOMPARE(browser->ExecuteJavaScript("answer"), std::string("42"));
}

// The listener taking longer than the limit inside the page's call is the
// host's time: the script goes on.
void tst_WpeScript::hostTimeIsNotScriptTime()
{
    WpeSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    RecordingEvents events;
    browser->SetEventHandler(&events);
    loadPage(session, browser);
    RecordingListener listener;
    listener.scriptAnswer = "slow";
    listener.onCall = [](const std::string &name) {
        if (name == "OnScriptCommand")
            QThread::msleep(LimitMs + 300);
    };
    browser->AddListener(&listener);
    QCOMPARE(
        browser->ExecuteJavaScript("kavra.exec2('wait') + ' ' + answer"), std::string("slow 42"));
    QCOMPARE(events.count("OnScriptInterrupted"), 0);
}

// Inside ExecuteJavaScript the library waits for the web process alone: the
// host's timers, Qt's posted events and what another page reports meanwhile
// (its load, from a web process of its own) wait for the next event pass.
void tst_WpeScript::hostTimersWaitOutsideEvaluation()
{
    WpeSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    loadPage(session, browser);
    IKavraBrowser *other = session.createBrowser(320, 240);
    QVERIFY(loadAndWait(session, other, dataUrl("nav/a.html")));
    RecordingListener otherListener;
    other->AddListener(&otherListener);
    int ticks = 0;
    ITimer *timer = session.manager().CreateTimer(
        [](ITimer *, void *count) { ++*static_cast<int *>(count); }, 5, false, &ticks);
    timer->Start();
    bool posted = false;
    QTimer::singleShot(0, [&] { posted = true; });
    other->LoadURL(dataUrl("nav/b.html").c_str());
    // What the load itself said at once (its new URL) is not inside.
    const size_t otherBefore = otherListener.calls.size();
    const std::string answer = browser->ExecuteJavaScript(
        "var start = Date.now(); while (Date.now() - start < 500) { } 'waited'");
    const int ticksInside = ticks;
    const bool postedInside = posted;
    const size_t otherInside = otherListener.calls.size() - otherBefore;
    QVERIFY(session.pumpUntil(
        [&] { return ticks > 0 && posted && otherListener.count("OnLoadFinished") > 0; }));
    timer->Stop();
    session.manager().DisposeTimer(timer);
    QCOMPARE(answer, std::string("waited"));
    QCOMPARE(ticksInside, 0);
    QVERIFY(!postedInside);
    QVERIFY2(otherInside == 0, otherListener.calls[otherBefore].c_str());
}

// A dialog the script raises is WebKit's own message to the host, which the
// wait still serves: the script goes on past it.
void tst_WpeScript::dialogDuringEvaluation()
{
    WpeSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    RecordingEvents events;
    browser->SetEventHandler(&events);
    loadPage(session, browser);
    QCOMPARE(browser->ExecuteJavaScript("alert('hello'); confirm('sure?'); 'after'"),
        std::string("after"));
    QCOMPARE(events.count("OnScriptInterrupted"), 0);
}

// A host that runs its own Qt loop, never the library's, still gets the
// page: the loop wakes for the engine's sources. With nothing pending it
// sleeps.
void tst_WpeScript::hostLoopAloneDrivesPage()
{
    WpeSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(m_server.url("/page").constData());
    runHostLoop(10000, [&] { return listener.count("OnLoadFinished") > 0; });
    QVERIFY(listener.has("OnLoadFinished(1)"));
    QCOMPARE(browser->ExecuteJavaScript("answer"), std::string("42"));
    // Settled: what the page's first paint and its load left is done.
    runHostLoop(500);
    const qint64 before = cpuMs();
    runHostLoop(1500);
    const qint64 spent = cpuMs() - before;
    QVERIFY2(spent < 150, qPrintable(QStringLiteral("%1 ms of processor time").arg(spent)));
}

// A host that closes the browser from inside the page's call gets the
// call's answer and the browser closed: nothing more is evaluated.
void tst_WpeScript::closedInsideThePagesCall()
{
    WpeSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    loadPage(session, browser);
    RecordingListener listener;
    listener.scriptAnswer = "closing";
    listener.onCall = [&](const std::string &name) {
        if (name == "OnScriptCommand")
            browser->Close();
    };
    browser->AddListener(&listener);
    // The call in progress ends as on the built-in engine: with the answer.
    QCOMPARE(browser->ExecuteJavaScript("kavra.exec2('close')"), std::string("closing"));
    QCOMPARE(listener.count("OnScriptCommand"), 1);
    QCOMPARE(browser->ExecuteJavaScript("answer"), std::string());
    int passes = 0;
    QVERIFY(session.pumpUntil([&] { return ++passes > 20; }));
    QCOMPARE(browser->ExecuteJavaScript("answer"), std::string());
}

KAVRA_HOST_TEST_MAIN(tst_WpeScript)
#include "tst_wpescript.moc"
