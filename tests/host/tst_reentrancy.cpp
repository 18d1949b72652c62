// Hosts call back into the library from inside every listener callback: each
// row makes one call from inside the first delivery of one event, lets the
// browser settle under RunEventLoop, and then checks that the library still
// works and that a browser the call ended tells its listener nothing more.
// Calls that would delete the view, page or browser whose code is still on
// the stack must wait until that code has returned.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "RenderHost.h"
#include "TestServer.h"

#include <Kavra.h>

#include <QElapsedTimer>
#include <QGraphicsWebView>
#include <QPointer>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

enum class Action {
    Close,
    Stop,
    LoadOther,
    Reload,
    DestroyDeferred,
    DestroyNow,
    ShutdownNow,
    ShutdownDeferred,
    RemoveSelf,
    ExecuteScript,
    NestedPump,
};

struct NamedAction
{
    const char *name;
    Action action;
};

const NamedAction Actions[] = {
    { "Close", Action::Close },
    { "Stop", Action::Stop },
    { "LoadURL", Action::LoadOther },
    { "Reload", Action::Reload },
    { "DestroyBrowser deferred", Action::DestroyDeferred },
    { "DestroyBrowser immediate", Action::DestroyNow },
    { "Shutdown immediate", Action::ShutdownNow },
    { "Shutdown deferred", Action::ShutdownDeferred },
    { "RemoveListener self", Action::RemoveSelf },
    { "ExecuteJavaScript", Action::ExecuteScript },
    { "PumpEvents", Action::NestedPump },
};

// Everything events.html makes the browser report, on its own or from the
// pointer input below.
const char *const Events[] = {
    "OnLoadStarted",
    "OnLoadProgress",
    "OnCreatingRequest",
    "OnURLChanged",
    "OnTitleChanged",
    "OnJavaScriptConsoleMessage",
    "OnJavaScriptAlert",
    "OnJavaScriptConfirm",
    "OnJavaScriptPrompt",
    "OnScriptCommand",
    "OnPluginCreated",
    "OnLoadFinished",
    "OnDirty",
    "OnLinkHovered",
    "OnNewWindowRequested",
    "OnHTMLControlClicked",
    "OnNavigationRequested",
};

bool endsManager(Action action)
{
    return action == Action::ShutdownNow || action == Action::ShutdownDeferred;
}

bool endsBrowser(Action action)
{
    return endsManager(action) || action == Action::Close || action == Action::DestroyDeferred
        || action == Action::DestroyNow;
}

// Time after the call for loads, deferred work and late notifications to
// happen, and the least number of passes in it.
const int SettleMs = 300;
const int SettlePasses = 5;
// Without the event by then, the page did not make it.
const int GiveUpMs = 15000;

std::string joined(const std::vector<std::string> &calls, size_t from)
{
    std::string text;
    for (size_t i = from; i < calls.size(); ++i)
        text += calls[i] + " ";
    return text;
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
    QTest::addColumn<QString>("event");
    QTest::addColumn<int>("actionValue");
    for (const char *event : Events) {
        for (const NamedAction &action : Actions)
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(event, action.name)))
                << QString::fromLatin1(event) << int(action.action);
    }
}

void tst_Reentrancy::hostCallInsideCallback()
{
    QFETCH(QString, event);
    QFETCH(int, actionValue);
    const Action action = Action(actionValue);
    const std::string eventName = event.toStdString();

    // Declared before the session: they outlive every browser.
    RecordingListener listener;
    PaintCheck check;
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

    bool acted = false;
    size_t callsAtAction = 0;
    bool viewAliveAfterDeferredDestroy = false;
    std::string scriptAnswer;
    listener.onCall = [&](const std::string &name) {
        if (acted || name != eventName)
            return;
        // A paint once the plugin exists: its OnPluginDirty follows in the
        // same walk.
        if (name == "OnDirty" && listener.count("OnPluginCreated") == 0)
            return;
        acted = true;
        callsAtAction = listener.calls.size();
        switch (action) {
        case Action::Close:
            browser->Close();
            break;
        case Action::Stop:
            browser->Stop();
            break;
        case Action::LoadOther:
            browser->LoadURL(other.c_str());
            break;
        case Action::Reload:
            browser->Reload();
            break;
        case Action::DestroyDeferred:
            session.manager().DestroyBrowser(browser, false);
            viewAliveAfterDeferredDestroy = !view.isNull();
            break;
        case Action::DestroyNow:
            session.manager().DestroyBrowser(browser, true);
            break;
        case Action::ShutdownNow:
            session.manager().Shutdown(true);
            break;
        case Action::ShutdownDeferred:
            session.manager().Shutdown(false);
            break;
        case Action::RemoveSelf:
            browser->RemoveListener(&listener);
            break;
        case Action::ExecuteScript:
            scriptAnswer = browser->ExecuteJavaScript("1 + 1");
            break;
        case Action::NestedPump:
            for (int i = 0; i < 3; ++i)
                session.manager().PumpEvents();
            break;
        }
    };
    browser->AddListener(&listener);
    browser->LoadURL(server.url("/reentry/events.html").constData());

    // Host input for the events that need it, one step per pass, until the
    // event has come.
    int inputStep = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 actedAtMs = -1;
    int settled = 0;
    bool viewGoneWhenSettled = false;
    std::string urlAfterClose = "not asked";
    const bool checked = session.runUntil(
        [&] {
            if (!acted) {
                if (clock.elapsed() > GiveUpMs)
                    return true;
                if (listener.count("OnLoadFinished") == 0)
                    return false;
                switch (inputStep++) {
                case 0:
                    browser->MouseMove(50, 50, 0); // over the link
                    break;
                case 1:
                    browser->MouseClick(400, 50, 0); // the button opens a window
                    break;
                case 2:
                    browser->MouseClick(50, 50, 0); // the link
                    break;
                default:
                    break;
                }
                return false;
            }
            if (actedAtMs < 0)
                actedAtMs = clock.elapsed();
            if (++settled < SettlePasses || clock.elapsed() - actedAtMs < SettleMs)
                return false;
            if (!check.browser) {
                viewGoneWhenSettled = view.isNull();
                const bool usable = !endsBrowser(action);
                if (action == Action::Close)
                    urlAfterClose = browser->GetURL();
                check.start(usable ? browser : session.createBrowser(640, 480));
            }
            return check.painted();
        },
        30000);

    QVERIFY2(acted, ("the page never caused " + eventName).c_str());
    if (endsBrowser(action) || action == Action::RemoveSelf)
        QVERIFY2(listener.calls.size() == callsAtAction,
            ("called after that call: " + joined(listener.calls, callsAtAction)).c_str());
    if (action == Action::DestroyDeferred)
        QVERIFY2(viewAliveAfterDeferredDestroy, "a deferred destroy deleted the browser at once");
    if (action == Action::ExecuteScript)
        QCOMPARE(scriptAnswer, std::string("2"));

    if (endsManager(action)) {
        // The manager went from inside the callback; the next one must work.
        QVERIFY(view.isNull());
        PaintCheck fresh;
        HostSession next;
        fresh.start(next.createBrowser(640, 480));
        QVERIFY2(next.runUntil([&] { return fresh.painted(); }),
            "a manager made after the shutdown does not paint");
        return;
    }
    if (action == Action::Close)
        QCOMPARE(urlAfterClose, std::string());
    if (action == Action::Close || action == Action::DestroyDeferred
        || action == Action::DestroyNow)
        QVERIFY2(viewGoneWhenSettled, "the view outlived the call by many passes");
    QVERIFY2(checked, "no browser of the manager loads and paints any more");
}

KAVRA_HOST_TEST_MAIN(tst_Reentrancy)
#include "tst_reentrancy.moc"
