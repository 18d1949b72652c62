// Pages whose scripts never end: the host gets its thread back within the
// script time limit, the page can be navigated away, and the browser's
// events handler hears which browser's script was ended.
#include "HangGuard.h"
#include "HostHarness.h"
#include "RecordingEvents.h"
#include "RecordingListener.h"
#include "TestServer.h"
#include "TimeLimitedSession.h"

#include <Kavra.h>

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// The engine takes the limit of the first session of this process.
const int LimitMs = 1000;
// What the thread may take beyond the limit before it is back: the engine
// unwinding the script, and a sanitizer build's slowness.
const int MarginMs = 2500;
// Far beyond both: the guard fails a test whose host thread never returns.
const int HangMs = 30000;

const QByteArray SpinPage
    = "<html><head><title>spin</title></head><body><script>while (true) {}</script></body></html>";
const QByteArray SpinLaterPage = "<html><head><title>spin later</title></head><body><script>"
                                 "setTimeout(function () { while (true) {} }, 10);"
                                 "</script></body></html>";
const QByteArray NextPage = "<html><head><title>next</title></head><body>"
                            "<script>document.title = 'next ran';</script></body></html>";

// A host timer every 10 ms and the longest time it had to wait.
class Ticker
{
public:
    explicit Ticker(BrowserManager &manager)
        : m_manager(manager)
    {
        m_clock.start();
        m_timer = manager.CreateTimer(&Ticker::tick, 10, false, this);
        m_timer->Start();
    }
    ~Ticker()
    {
        m_timer->Stop();
        m_manager.DisposeTimer(m_timer);
    }

    qint64 longestGap() const { return m_longestGap; }
    void reset()
    {
        m_last = m_clock.elapsed();
        m_longestGap = 0;
    }

private:
    static void tick(ITimer *, void *data)
    {
        Ticker *self = static_cast<Ticker *>(data);
        const qint64 now = self->m_clock.elapsed();
        self->m_longestGap = qMax(self->m_longestGap, now - self->m_last);
        self->m_last = now;
    }

    BrowserManager &m_manager;
    ITimer *m_timer = nullptr;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestGap = 0;
};

} // namespace

class tst_RunawayScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void runawayPageGivesTheThreadBack_data();
    void runawayPageGivesTheThreadBack();
    void runEventLoopReturns();
    void everyEndedTimerScriptIsReported_data();
    void everyEndedTimerScriptIsReported();
    void hostScriptIsEnded();
    void onlyTheSpinningBrowserHears();
    void dialogTimeIsNotTheScripts();

private:
    TestServer *m_server = nullptr;
};

void tst_RunawayScript::initTestCase()
{
    // The first session fixes the process's limit; the server needs the
    // application object it makes.
    TimeLimitedSession session(LimitMs);
    m_server = new TestServer(this);
    QVERIFY(m_server->start());
    m_server->route("/spin", HttpResponse::html(SpinPage));
    m_server->route("/spin-later", HttpResponse::html(SpinLaterPage));
    m_server->route("/next", HttpResponse::html(NextPage));
}

void tst_RunawayScript::runawayPageGivesTheThreadBack_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("inline script") << QByteArray("/spin");
    QTest::newRow("script from a timer") << QByteArray("/spin-later");
}

void tst_RunawayScript::runawayPageGivesTheThreadBack()
{
    QFETCH(QByteArray, path);
    const HangGuard guard(HangMs, QTest::currentDataTag());
    TimeLimitedSession session(LimitMs);
    IKavraBrowser *browser = session.createBrowser();
    RecordingEvents events;
    browser->SetEventHandler(&events);
    Ticker ticker(session.manager());

    // Twice in a row: the limit holds for every script, not only the first.
    for (int round = 1; round <= 2; ++round) {
        ticker.reset();
        QVERIFY(loadAndWait(session, browser, str(m_server->url(path)), HangMs));
        QVERIFY(session.pumpUntil(
            [&] { return events.count("OnScriptInterrupted") == round; }, HangMs));
        // The script did take the thread, up to the limit and no longer.
        QVERIFY2(ticker.longestGap() >= LimitMs * 9 / 10,
            qPrintable(QString::number(ticker.longestGap())));
        QVERIFY2(ticker.longestGap() <= LimitMs + MarginMs,
            qPrintable(QString::number(ticker.longestGap())));
        QCOMPARE(events.lastBrowser, browser);

        // The page is usable, and another one loads and runs its script.
        QCOMPARE(browser->ExecuteJavaScript("1 + 1"), std::string("2"));
        QVERIFY(loadAndWait(session, browser, str(m_server->url("/next"))));
        QCOMPARE(browser->GetTitle(), std::string("next ran"));
    }
    QCOMPARE(events.count("OnScriptInterrupted"), 2);
}

void tst_RunawayScript::runEventLoopReturns()
{
    const HangGuard guard(HangMs, "RunEventLoop");
    TimeLimitedSession session(LimitMs);
    IKavraBrowser *browser = session.createBrowser();
    RecordingListener listener;
    browser->AddListener(&listener);
    Ticker ticker(session.manager());
    ticker.reset();
    bool loadingNext = false;
    QVERIFY(session.runSteps({ [&] {
                                  browser->LoadURL(str(m_server->url("/spin")).c_str());
                                  return true;
                              },
                                 [&] { return listener.has("OnLoadFinished(1)"); },
                                 [&] {
                                     listener.clear();
                                     loadingNext = true;
                                     browser->LoadURL(str(m_server->url("/next")).c_str());
                                     return true;
                                 },
                                 [&] { return listener.has("OnTitleChanged(next ran)"); } },
        HangMs));
    QVERIFY(loadingNext);
    QVERIFY2(ticker.longestGap() <= LimitMs + MarginMs,
        qPrintable(QString::number(ticker.longestGap())));
}

void tst_RunawayScript::everyEndedTimerScriptIsReported_data()
{
    QTest::addColumn<bool>("runEventLoop");
    QTest::newRow("PumpEvents") << false;
    QTest::newRow("RunEventLoop") << true;
}

void tst_RunawayScript::everyEndedTimerScriptIsReported()
{
    // One browser, a script from a timer that never ends: it is reported
    // every time, whichever pass of the host's loop happened to run it.
    QFETCH(bool, runEventLoop);
    const int runs = 20;
    const int waitMs = LimitMs + MarginMs + 3000;
    const HangGuard guard(runs * waitMs + HangMs, QTest::currentDataTag());
    if (!runEventLoop) {
        TimeLimitedSession session(LimitMs);
        IKavraBrowser *browser = session.createBrowser();
        RecordingEvents events;
        browser->SetEventHandler(&events);
        for (int run = 1; run <= runs; ++run) {
            browser->LoadURL(str(m_server->url("/spin-later")).c_str());
            // Long past the limit: a report that has not come by then never
            // comes, as the next load leaves the page.
            session.pumpUntil([&] { return events.count("OnScriptInterrupted") == run; }, waitMs);
            QCOMPARE(events.count("OnScriptInterrupted"), run);
        }
    } else {
        for (int run = 1; run <= runs; ++run) {
            TimeLimitedSession session(LimitMs);
            IKavraBrowser *browser = session.createBrowser();
            RecordingEvents events;
            browser->SetEventHandler(&events);
            browser->LoadURL(str(m_server->url("/spin-later")).c_str());
            session.runUntil([&] { return events.count("OnScriptInterrupted") > 0; }, waitMs);
            QVERIFY2(events.count("OnScriptInterrupted") == 1,
                qPrintable(QStringLiteral("run %1: %2 reports")
                               .arg(run)
                               .arg(events.count("OnScriptInterrupted"))));
        }
    }
}

void tst_RunawayScript::hostScriptIsEnded()
{
    const HangGuard guard(HangMs, "ExecuteJavaScript");
    TimeLimitedSession session(LimitMs);
    IKavraBrowser *browser = session.createBrowser();
    RecordingEvents events;
    browser->SetEventHandler(&events);
    QVERIFY(loadAndWait(session, browser, str(m_server->url("/next"))));

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(browser->ExecuteJavaScript("while (true) {}"), std::string());
    QVERIFY2(clock.elapsed() <= LimitMs + MarginMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(session.pumpUntil([&] { return events.count("OnScriptInterrupted") == 1; }));
    QCOMPARE(events.lastBrowser, browser);
    QCOMPARE(browser->ExecuteJavaScript("document.title"), std::string("next ran"));
}

void tst_RunawayScript::onlyTheSpinningBrowserHears()
{
    const HangGuard guard(HangMs, "two browsers");
    TimeLimitedSession session(LimitMs);
    IKavraBrowser *quiet = session.createBrowser();
    IKavraBrowser *spinning = session.createBrowser();
    RecordingEvents quietEvents;
    RecordingEvents spinningEvents;
    quiet->SetEventHandler(&quietEvents);
    spinning->SetEventHandler(&spinningEvents);
    QVERIFY(loadAndWait(session, quiet, str(m_server->url("/next"))));
    QVERIFY(loadAndWait(session, spinning, str(m_server->url("/spin")), HangMs));
    QVERIFY(session.pumpUntil([&] { return spinningEvents.count("OnScriptInterrupted") == 1; }));
    // A few more passes: nothing else is reported, to either.
    session.pumpUntil([] { return false; }, 200);
    QCOMPARE(spinningEvents.count("OnScriptInterrupted"), 1);
    QCOMPARE(quietEvents.count("OnScriptInterrupted"), 0);
    QCOMPARE(quiet->GetTitle(), std::string("next ran"));
}

void tst_RunawayScript::dialogTimeIsNotTheScripts()
{
    // A host asking its user takes longer than the limit to answer; what the
    // script does after the answer still runs.
    TimeLimitedSession session(LimitMs);
    IKavraBrowser *browser = session.createBrowser();
    RecordingEvents events;
    browser->SetEventHandler(&events);
    RecordingListener listener;
    listener.confirmAnswer = true;
    listener.onCall = [](const std::string &name) {
        if (name == "OnJavaScriptConfirm")
            QThread::msleep(LimitMs + 500);
    };
    browser->AddListener(&listener);
    m_server->route("/confirm",
        HttpResponse::html("<html><head><title>asking</title></head><body><script>"
                           "if (confirm('go')) {"
                           "  var n = 0;"
                           "  for (var i = 0; i < 1000; ++i) n += i;"
                           "  document.title = 'answered ' + n;"
                           "}</script></body></html>"));
    QVERIFY(loadAndWait(session, browser, str(m_server->url("/confirm"))));
    QCOMPARE(listener.count("OnJavaScriptConfirm"), 1);
    QCOMPARE(browser->GetTitle(), std::string("answered 499500"));
    QCOMPARE(events.count("OnScriptInterrupted"), 0);
}

KAVRA_HOST_TEST_MAIN(tst_RunawayScript)
#include "tst_runawayscript.moc"
