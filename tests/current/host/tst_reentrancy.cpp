// Hosts call back into the library from inside every listener callback: each
// row makes one call from inside the first delivery of one event, lets the
// browser settle under RunEventLoop, and then checks that the library still
// works and that a browser the call ended tells its listener and its events
// handler nothing more.
// Calls that would delete the view, page or browser whose code is still on
// the stack must wait until that code has returned.
#include "RecordingEvents.h"
#include "RecordingListener.h"
#include "Reentry.h"
#include "ReentryBrowser.h"

#include <Kavra.h>

#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const std::vector<HostCall> Calls = { HostCall::Close, HostCall::Stop, HostCall::LoadOther,
    HostCall::Reload, HostCall::DestroyDeferred, HostCall::DestroyNow, HostCall::ShutdownNow,
    HostCall::ShutdownDeferred, HostCall::RemoveSelf, HostCall::ExecuteScript,
    HostCall::NestedPump };

// What else events.html makes the browser report: its plugin, its paints,
// and what the pointer input (a move over the titled link, the row's clicks)
// causes.
const std::vector<const char *> OwnEvents = { "OnPluginCreated", "OnLoadFinished", "OnDirty",
    "OnLinkHovered", "OnNewWindowRequested", "OnHTMLControlClicked", "OnNavigationRequested" };

} // namespace

class tst_Reentrancy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostCallInsideCallback_data();
    void hostCallInsideCallback();
};

void tst_Reentrancy::hostCallInsideCallback_data()
{
    addReentryRows(OwnEvents, Calls);
}

void tst_Reentrancy::hostCallInsideCallback()
{
    QFETCH(QString, event);
    QFETCH(int, call);
    const HostCall hostCall = HostCall(call);
    const std::string eventName = event.toStdString();

    // Declared before the session: they outlive every browser.
    RecordingListener listener;
    RecordingEvents events;
    ReentryRow row;
    HostSession session;
    ReentryBrowser target(session);
    QVERIFY(target.made());
    IKavraBrowser *browser = target.browser;

    row.callInside(
        listener,
        [&](const std::string &name) {
            // A paint once the plugin exists: its OnPluginDirty follows in
            // the same walk.
            return name == eventName
                && (name != "OnDirty" || listener.count("OnPluginCreated") > 0);
        },
        [&] {
            if (!target.makeCall(row, hostCall))
                QFAIL("not a call of this contract");
        });
    // A browser the call ended tells its events handler nothing more either.
    browser->SetEventHandler(&events);
    row.watch(events.calls);
    row.load(browser, target.url("/reentry/events.html"));
    // Over the link first.
    row.input.insert(row.input.begin(), [&] { browser->MouseMove(50, 50, 0); });

    const bool checked = session.runUntil(
        [&] { return row.step([&] { return target.settled(hostCall); }); }, 30000);

    const bool endsBrowser = ReentryBrowser::endsBrowser(hostCall);
    // Given back for later, the browser lets the walk in progress finish:
    // the listener may still hear the OnPluginDirty of its OnDirty, and
    // nothing else after it. Whether that paint met the plugin depends on how
    // the engine coalesced its repaints (a loaded machine paints in other
    // pieces); that the walk goes on is tst_misuse's and tst_listenerlist's
    // to show, deterministically.
    const bool walkGoesOn = hostCall == HostCall::DestroyDeferred && eventName == "OnDirty";
    row.verify(event, hostCall, !walkGoesOn && (endsBrowser || hostCall == HostCall::RemoveSelf));
    if (walkGoesOn) {
        const std::string after = row.heardAfterCall(listener.calls);
        QVERIFY2(after.empty() || after == "OnPluginDirty() ",
            ("the listener heard after that call: " + after).c_str());
    }
    const std::string heard = row.heardAfterCall(events.calls);
    QVERIFY2(
        !endsBrowser || heard.empty(), ("the handler heard after that call: " + heard).c_str());
    target.verifySettled(hostCall, checked);
}

KAVRA_HOST_TEST_MAIN(tst_Reentrancy)
#include "tst_reentrancy.moc"
