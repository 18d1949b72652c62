// Hosts call back into the library from inside every listener callback: each
// row makes one call from inside the first delivery of one event, lets the
// browser settle under RunEventLoop, and then checks that the library still
// works and that a browser the call ended tells its listener nothing more.
// Calls that would delete the view, page or browser whose code is still on
// the stack must wait until that code has returned.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "Reentry.h"
#include "RenderHost.h"
#include "TestServer.h"

#include <Kavra.h>

#include <QGraphicsWebView>
#include <QPointer>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const std::vector<HostCall> Calls = { HostCall::Close, HostCall::Stop, HostCall::LoadOther,
    HostCall::Reload, HostCall::DestroyDeferred, HostCall::DestroyNow, HostCall::ShutdownNow,
    HostCall::ShutdownDeferred, HostCall::RemoveSelf, HostCall::ExecuteScript,
    HostCall::NestedPump };

// What else events.html makes the browser report: its plugin, its paints,
// and what the pointer input (a move over the link, the row's clicks)
// causes.
const std::vector<const char *> OwnEvents = { "OnPluginCreated", "OnLoadFinished", "OnDirty",
    "OnLinkHovered", "OnNewWindowRequested", "OnHTMLControlClicked", "OnNavigationRequested" };

bool endsManager(HostCall call)
{
    return call == HostCall::ShutdownNow || call == HostCall::ShutdownDeferred;
}

bool endsBrowser(HostCall call)
{
    return endsManager(call) || call == HostCall::Close || call == HostCall::DestroyDeferred
        || call == HostCall::DestroyNow;
}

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
    ReentryRow row;
    HostSession session;
    IKavraBrowser *browser = nullptr;
    const QPointer<QGraphicsWebView> view
        = webViewCreatedBy([&] { browser = session.createBrowser(640, 480); });
    QVERIFY(browser);
    QVERIFY(view);
    // Served, so that requests go through the network stack with its
    // cookie jar.
    TestServer server;
    QVERIFY(server.start());
    const std::string other = server.url("/reentry/other.html").toStdString();

    bool viewAliveAfterDeferredDestroy = false;
    row.callInside(
        listener,
        [&](const std::string &name) {
            // A paint once the plugin exists: its OnPluginDirty follows in
            // the same walk.
            return name == eventName
                && (name != "OnDirty" || listener.count("OnPluginCreated") > 0);
        },
        [&] {
            if (row.makeCommonCall(hostCall, session, browser, other))
                return;
            switch (hostCall) {
            case HostCall::Stop:
                browser->Stop();
                break;
            case HostCall::DestroyDeferred:
                session.manager().DestroyBrowser(browser, false);
                viewAliveAfterDeferredDestroy = !view.isNull();
                break;
            case HostCall::DestroyNow:
                session.manager().DestroyBrowser(browser, true);
                break;
            case HostCall::ShutdownNow:
                session.manager().Shutdown(true);
                break;
            case HostCall::ShutdownDeferred:
                session.manager().Shutdown(false);
                break;
            default:
                QFAIL("not a call of this contract");
            }
        });
    row.load(browser, server.url("/reentry/events.html"));
    // Over the link first.
    row.input.insert(row.input.begin(), [&] { browser->MouseMove(50, 50, 0); });

    bool viewGoneWhenSettled = false;
    std::string urlAfterClose = "not asked";
    const bool checked = session.runUntil(
        [&] {
            return row.step([&] {
                viewGoneWhenSettled = view.isNull();
                if (hostCall == HostCall::Close)
                    urlAfterClose = browser->GetURL();
                return endsBrowser(hostCall) ? session.createBrowser(640, 480) : browser;
            });
        },
        30000);

    row.verify(event, hostCall, endsBrowser(hostCall) || hostCall == HostCall::RemoveSelf);
    if (hostCall == HostCall::DestroyDeferred)
        QVERIFY2(viewAliveAfterDeferredDestroy, "a deferred destroy deleted the browser at once");

    if (endsManager(hostCall)) {
        // The manager went from inside the callback; the next one must work.
        QVERIFY(view.isNull());
        PaintCheck fresh;
        HostSession next;
        fresh.start(next.createBrowser(640, 480));
        QVERIFY2(next.runUntil([&] { return fresh.painted(); }),
            "a manager made after the shutdown does not paint");
        return;
    }
    if (hostCall == HostCall::Close)
        QCOMPARE(urlAfterClose, std::string());
    if (hostCall == HostCall::Close || hostCall == HostCall::DestroyDeferred
        || hostCall == HostCall::DestroyNow)
        QVERIFY2(viewGoneWhenSettled, "the view outlived the call by many passes");
    QVERIFY2(checked, "no browser of the manager loads and paints any more");
}

KAVRA_HOST_TEST_MAIN(tst_Reentrancy)
#include "tst_reentrancy.moc"
