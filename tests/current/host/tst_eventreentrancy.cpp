// Hosts call back into the library from inside every event of the optional
// events interface, as they do from inside listener callbacks: each row makes
// one call from inside the first delivery of one event, lets the browser
// settle under RunEventLoop, and checks that the library still works, that a
// browser the call ended tells its listener and its handler nothing more,
// and that a handler the call removed or replaced is not called again.
#include "RecordingEvents.h"
#include "RecordingListener.h"
#include "Reentry.h"
#include "ReentryBrowser.h"
#include "TimeLimitedSession.h"

#include <Kavra.h>

#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// For the script that never ends; the first session fixes it for the
// process, and every row's session asks for the same.
const int LimitMs = 1000;

const std::vector<HostCall> Calls = { HostCall::Close, HostCall::DestroyDeferred,
    HostCall::DestroyNow, HostCall::ShutdownNow, HostCall::ShutdownDeferred, HostCall::LoadOther,
    HostCall::RemoveHandler, HostCall::ReplaceHandler, HostCall::AnswerPopup,
    HostCall::ExecuteScript, HostCall::NestedPump };

// The event each row acts in, the first word naming it: a list is hidden
// when the page removes its element, and when the page navigates away.
const std::vector<const char *> Events = { "OnLoadPainted", "OnLoadStatus", "OnSelectPopupShown",
    "OnSelectPopupHidden", "OnSelectPopupHidden navigated", "OnCursorChanged", "OnToolTipChanged",
    "OnScriptInterrupted", "OnDialogsSuppressed", "OnFullScreenChanged" };

// The host input that makes page-events.html cause the event once it has
// loaded: a click on a list, on the list the page then removes or on the
// one it then leaves, the pointer over the link or the titled box, a click
// on the spinning, the flooding or the full-screen button. The load's own
// events need none.
struct Input
{
    const char *event;
    bool click;
    int x;
    int y;
};
const Input Inputs[]
    = { { "OnSelectPopupShown", true, 100, 115 }, { "OnSelectPopupHidden", true, 100, 165 },
          { "OnSelectPopupHidden navigated", true, 100, 315 }, { "OnCursorChanged", false, 50, 25 },
          { "OnToolTipChanged", false, 250, 25 }, { "OnScriptInterrupted", true, 100, 215 },
          { "OnDialogsSuppressed", true, 100, 265 }, { "OnFullScreenChanged", true, 100, 365 } };

std::vector<std::function<void()>> inputFor(const QString &event, IKavraBrowser *browser)
{
    for (const Input &input : Inputs) {
        if (event == QLatin1String(input.event))
            return { [browser, input] {
                if (input.click)
                    browser->MouseClick(input.x, input.y, 0);
                else
                    browser->MouseMove(input.x, input.y, 0);
            } };
    }
    return {};
}

// Whether the handler heard the load of solid.html that the settled row
// checks the browser with.
bool heardTheCheck(const RecordingEvents &events)
{
    return events.last("OnLoadStatus").find("/solid.html,") != std::string::npos;
}

} // namespace

class tst_EventReentrancy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostCallInsideEvent_data();
    void hostCallInsideEvent();
};

void tst_EventReentrancy::hostCallInsideEvent_data()
{
    addEventCallRows(Events, Calls);
}

void tst_EventReentrancy::hostCallInsideEvent()
{
    QFETCH(QString, event);
    QFETCH(int, call);
    const HostCall hostCall = HostCall(call);
    const std::string eventName = event.section(QLatin1Char(' '), 0, 0).toStdString();

    // Declared before the session: they outlive every browser.
    RecordingListener listener;
    RecordingEvents events;
    RecordingEvents replacement;
    ReentryRow row;
    TimeLimitedSession session(LimitMs);
    ReentryBrowser target(session);
    QVERIFY(target.made());
    IKavraBrowser *browser = target.browser;

    row.callInside(
        listener, events, [&](const std::string &name) { return name == eventName; },
        [&] {
            if (target.makeCall(row, hostCall))
                return;
            switch (hostCall) {
            case HostCall::RemoveHandler:
                browser->SetEventHandler(nullptr);
                break;
            case HostCall::ReplaceHandler:
                browser->SetEventHandler(&replacement);
                break;
            case HostCall::AnswerPopup:
                // The current list inside OnSelectPopupShown, a stale one
                // inside OnSelectPopupHidden, one never shown elsewhere.
                browser->AnswerSelectPopup(
                    events.popups.empty() ? 1 : events.popups.back().popupId, 2);
                break;
            default:
                QFAIL("not a call of this contract");
            }
        });
    browser->SetEventHandler(&events);
    row.load(browser, target.url("/reentry/page-events.html"));
    row.input = inputFor(event, browser);

    const bool checked = session.runUntil(
        [&] { return row.step([&] { return target.settled(hostCall); }); }, 30000);

    const bool endsBrowser = ReentryBrowser::endsBrowser(hostCall);
    row.verify(event, hostCall, endsBrowser);
    if (endsBrowser || hostCall == HostCall::RemoveHandler
        || hostCall == HostCall::ReplaceHandler) {
        const std::string heard = row.heardAfterCall(events.calls);
        QVERIFY2(heard.empty(), ("the handler heard after that call: " + heard).c_str());
    }
    if (!endsBrowser && checked) {
        // The handler the browser has now hears its loads.
        if (hostCall == HostCall::ReplaceHandler)
            QVERIFY2(heardTheCheck(replacement), "the new handler heard nothing");
        else if (hostCall != HostCall::RemoveHandler)
            QVERIFY2(heardTheCheck(events), "the handler heard nothing more");
    }
    target.verifySettled(hostCall, checked);
}

KAVRA_HOST_TEST_MAIN(tst_EventReentrancy)
#include "tst_eventreentrancy.moc"
