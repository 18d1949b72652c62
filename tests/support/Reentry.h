// What the tests of host calls made from inside callbacks share, for
// either contract. The tables: their rows (every event the test page makes
// the browser report to a listener or to an events handler, times every call
// the host makes from inside the first delivery of that event), what each
// recorder heard after the call, the calls both contracts make alike, the host
// input and settling around the call, and the check that the library still
// loads and paints; each contract adds its own events and calls. And the
// host that pumps inside a callback after giving its browser back.
#ifndef KAVRA_TEST_REENTRY_H
#define KAVRA_TEST_REENTRY_H

#include "HostHarness.h"
#include "RecordingListener.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace KAVRA {
namespace Test {

// The calls a row makes from inside a callback, for either contract; each
// test lists those its contract has (Destroy and Shutdown are the older
// contract's, without an argument).
enum class HostCall {
    Close,
    Stop,
    LoadOther,
    Reload,
    Destroy,
    DestroyDeferred,
    DestroyNow,
    Shutdown,
    ShutdownNow,
    ShutdownDeferred,
    RemoveSelf,
    RemoveHandler,
    ReplaceHandler,
    AnswerPopup,
    ExecuteScript,
    NestedPump,
};

// As the rows name the call.
inline const char *nameOf(HostCall call)
{
    switch (call) {
    case HostCall::Close:
        return "Close";
    case HostCall::Stop:
        return "Stop";
    case HostCall::LoadOther:
        return "LoadURL";
    case HostCall::Reload:
        return "Reload";
    case HostCall::Destroy:
        return "DestroyBrowser";
    case HostCall::DestroyDeferred:
        return "DestroyBrowser deferred";
    case HostCall::DestroyNow:
        return "DestroyBrowser immediate";
    case HostCall::Shutdown:
        return "Shutdown";
    case HostCall::ShutdownNow:
        return "Shutdown immediate";
    case HostCall::ShutdownDeferred:
        return "Shutdown deferred";
    case HostCall::RemoveSelf:
        return "RemoveListener self";
    case HostCall::RemoveHandler:
        return "SetEventHandler(nullptr)";
    case HostCall::ReplaceHandler:
        return "SetEventHandler(another)";
    case HostCall::AnswerPopup:
        return "AnswerSelectPopup";
    case HostCall::ExecuteScript:
        return "ExecuteJavaScript";
    case HostCall::NestedPump:
        return "PumpEvents";
    }
    return "";
}

// What the events pages of either contract make the browser report while
// they load: requests, the load's steps, console output and dialogs from the
// page's script, and its command through the bridge.
inline std::vector<const char *> loadEvents()
{
    return { "OnLoadStarted", "OnLoadProgress", "OnCreatingRequest", "OnURLChanged",
        "OnTitleChanged", "OnJavaScriptConsoleMessage", "OnJavaScriptAlert", "OnJavaScriptConfirm",
        "OnJavaScriptPrompt", "OnScriptCommand" };
}

// The columns "event" and "call", one row "event/call" for each pair.
inline void addEventCallRows(
    const std::vector<const char *> &events, const std::vector<HostCall> &calls)
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("call");
    for (const char *event : events) {
        for (HostCall call : calls)
            QTest::newRow(qPrintable(
                QStringLiteral("%1/%2").arg(QLatin1String(event), QLatin1String(nameOf(call)))))
                << QString::fromLatin1(event) << int(call);
    }
}

// The same for the events of loadEvents, then the contract's own.
inline void addReentryRows(
    const std::vector<const char *> &ownEvents, const std::vector<HostCall> &calls)
{
    std::vector<const char *> events = loadEvents();
    events.insert(events.end(), ownEvents.begin(), ownEvents.end());
    addEventCallRows(events, calls);
}

// A browser loads solid.html and paints it (the events page is white).
struct PaintCheck
{
    RecordingListener listener;
    IKavraBrowser *browser = nullptr;

    void start(IKavraBrowser *target)
    {
        browser = target;
        browser->AddListener(&listener);
        browser->LoadURL(dataUrl("solid.html").c_str());
    }
    bool painted() const
    {
        return browser && listener.has("OnLoadFinished(1)") && listener.count("OnDirty") > 0
            && pixelIs(browser, 320, 240, SolidBgra);
    }
};

// One row: the call, made from inside the first delivery the row picks, and
// the passes after it, until the library has shown that it still loads and
// paints. Declared before the session: it outlives every browser.
class ReentryRow
{
public:
    // From now on the listener's first call for which isEvent holds (given
    // the call's name) makes the call.
    void callInside(RecordingListener &listener, std::function<bool(const std::string &)> isEvent,
        std::function<void()> call)
    {
        callInside(listener, listener, std::move(isEvent), std::move(call));
    }

    // The same for the first call of trigger, which records as the listener
    // does (a contract's events handler); the listener still loads the page.
    template <typename Recorder>
    void callInside(RecordingListener &listener, Recorder &trigger,
        std::function<bool(const std::string &)> isEvent, std::function<void()> call)
    {
        m_listener = &listener;
        watch(listener.calls);
        if (&trigger.calls != &listener.calls)
            watch(trigger.calls);
        trigger.onCall = [this, isEvent, call](const std::string &name) {
            if (m_called || !isEvent(name))
                return;
            m_called = true;
            for (Watched &watched : m_watched)
                watched.sizeAtCall = watched.journal->size();
            call();
        };
    }

    // Keeps count of another recorder's calls (a journal such as
    // RecordingListener::calls), for heardAfterCall.
    void watch(const std::vector<std::string> &journal)
    {
        m_watched.push_back(Watched { &journal, 0 });
    }

    // What a recorder of callInside or watch heard after the call, each
    // call followed by a space.
    std::string heardAfterCall(const std::vector<std::string> &journal) const
    {
        std::string heard;
        for (const Watched &watched : m_watched) {
            if (watched.journal != &journal)
                continue;
            for (std::size_t i = watched.sizeAtCall; m_called && i < journal.size(); ++i)
                heard += journal[i] + " ";
            break;
        }
        return heard;
    }

    // Makes the calls both contracts have alike: false for any other, which
    // the test makes itself. otherUrl is the page LoadOther loads.
    bool makeCommonCall(
        HostCall call, HostSession &session, IKavraBrowser *browser, const std::string &otherUrl)
    {
        switch (call) {
        case HostCall::Close:
            browser->Close();
            return true;
        case HostCall::LoadOther:
            browser->LoadURL(otherUrl.c_str());
            return true;
        case HostCall::Reload:
            browser->Reload();
            return true;
        case HostCall::RemoveSelf:
            browser->RemoveListener(m_listener);
            return true;
        case HostCall::ExecuteScript:
            m_scriptAnswer = browser->ExecuteJavaScript("1 + 1");
            return true;
        case HostCall::NestedPump:
            for (int i = 0; i < 3; ++i)
                session.manager().PumpEvents();
            return true;
        default:
            return false;
        }
    }

    // Host input for the events the page does not cause by itself: one step
    // per pass once the page has loaded, until the call has been made. At
    // first the clicks both events pages take (events.css lays them out):
    // the button that opens a window, then the link.
    std::vector<std::function<void()>> input;

    // The browser loads the row's page, the listener of callInside hearing
    // it.
    void load(IKavraBrowser *browser, const QByteArray &url)
    {
        input = {
            [browser] { browser->MouseClick(400, 50, 0); },
            [browser] { browser->MouseClick(50, 50, 0); },
        };
        browser->AddListener(m_listener);
        browser->LoadURL(url.constData());
    }

    // What to pump (or run the loop) on: true once the browser that settled()
    // names has loaded and painted solid.html, or when the event never came.
    // settled() is asked once, when the call has had its time to take
    // effect (passes and milliseconds for loads, deferred work and late
    // notifications).
    bool step(const std::function<IKavraBrowser *()> &settled)
    {
        if (!m_clock.isValid())
            m_clock.start();
        if (!m_called) {
            if (m_clock.elapsed() > GiveUpMs)
                return true;
            if (m_listener->count("OnLoadFinished") > 0 && m_nextInput < input.size())
                input[m_nextInput++]();
            return false;
        }
        if (!m_settledClock.isValid())
            m_settledClock.start();
        if (++m_passesAfter < SettlePasses || m_settledClock.elapsed() < SettleMs)
            return false;
        if (!m_check.browser)
            m_check.start(settled());
        return m_check.painted();
    }

    // What every row checks, for a call that ends the browser or its
    // listener (silent) or not: the event came, a silent call was the
    // listener's last, a script evaluated from inside gave its value.
    void verify(const QString &event, HostCall call, bool silent) const
    {
        QVERIFY2(m_called, qPrintable(QStringLiteral("the page never caused ") + event));
        if (silent) {
            const std::string after = heardAfterCall(m_listener->calls);
            QVERIFY2(after.empty(), ("called after that call: " + after).c_str());
        }
        if (call == HostCall::ExecuteScript)
            QCOMPARE(m_scriptAnswer, std::string("2"));
    }

private:
    struct Watched
    {
        const std::vector<std::string> *journal;
        std::size_t sizeAtCall;
    };

    // Without the event by then, the page did not make it.
    static const int GiveUpMs = 15000;
    static const int SettlePasses = 5;
    static const int SettleMs = 300;

    RecordingListener *m_listener = nullptr;
    std::vector<Watched> m_watched;
    bool m_called = false;
    std::string m_scriptAnswer;
    std::size_t m_nextInput = 0;
    int m_passesAfter = 0;
    QElapsedTimer m_clock;
    QElapsedTimer m_settledClock;
    PaintCheck m_check;
};

// What delivers the alert in the rows of checkDestroyInsideAlert: a pass
// of PumpEvents while the page loads, a host call outside any pass, or
// RunEventLoop; and how many passes the host pumps inside the alert.
inline void addNestedPumpRows()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<int>("nestedPasses");
    QTest::newRow("PumpEvents, one nested pass") << "pump" << 1;
    QTest::newRow("PumpEvents, many nested passes") << "pump" << 20;
    QTest::newRow("ExecuteJavaScript") << "script" << 20;
    QTest::newRow("RunEventLoop") << "loop" << 20;
}

// A host gives the browser back from inside OnJavaScriptAlert (giveBack,
// the contract's deferred DestroyBrowser) and then pumps there, as one
// showing its own modal dialog for the alert does. The browser must outlive
// its own callback and go (gone) on a pass after the one that delivered the
// callback, its listener (which outlives the browser) hearing nothing more.
inline void checkDestroyInsideAlert(HostSession &session, IKavraBrowser *browser,
    RecordingListener &listener, const QString &driver, int nestedPasses,
    const std::function<void()> &giveBack, const std::function<bool()> &gone)
{
    browser->AddListener(&listener);
    BrowserManager &manager = session.manager();
    int pass = 0;
    int passOfCallback = -1;
    bool aliveAtCallbackEnd = false;
    std::size_t callsAtRequest = 0;
    listener.onCall = [&](const std::string &name) {
        if (name != "OnJavaScriptAlert" || passOfCallback >= 0)
            return;
        passOfCallback = pass;
        callsAtRequest = listener.calls.size();
        giveBack();
        // The host's own dialog runs its loop on the library's events.
        for (int i = 0; i < nestedPasses; ++i) {
            manager.PumpEvents();
            QThread::msleep(1);
        }
        aliveAtCallbackEnd = !gone();
    };

    bool aliveAfterItsPass = false;
    bool completed = false;
    if (driver == QLatin1String("loop")) {
        browser->LoadURL(dataUrl("reentry/alert.html").c_str());
        completed = session.runUntil([&] { return passOfCallback >= 0 && gone(); });
        aliveAfterItsPass = true; // a loop has no passes the host could count
    } else {
        if (driver == QLatin1String("script")) {
            QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
            browser->ExecuteJavaScript("alert('from the host')");
            aliveAfterItsPass = !gone();
        } else {
            browser->LoadURL(dataUrl("reentry/alert.html").c_str());
        }
        for (pass = 1; pass < 5000 && !(passOfCallback >= 0 && gone()); ++pass) {
            manager.PumpEvents();
            if (passOfCallback == pass)
                aliveAfterItsPass = !gone();
            QThread::msleep(1);
        }
        completed = gone();
    }

    QVERIFY2(passOfCallback >= 0, "no alert came");
    QVERIFY2(aliveAtCallbackEnd, "the browser was deleted under its own callback");
    QVERIFY2(aliveAfterItsPass, "the browser was deleted in the pass that delivered the callback");
    QVERIFY2(completed, "the deferred destroy never completed");
    QCOMPARE(listener.calls.size(), callsAtRequest);
}

} // namespace Test
} // namespace KAVRA

#endif
