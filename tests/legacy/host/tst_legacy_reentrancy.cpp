// Hosts of the older contract call back into the library from inside every
// listener callback: each row makes one call from inside the first delivery
// of one event, pumps until the browser has settled, and then checks that
// the library still works and that a browser the call ended tells its
// listener nothing more. What would delete the page or the browser whose
// code is still on the stack waits until that code has returned, and calls
// that restart the engine wait until the engine's own work has returned.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "Reentry.h"
#include "TestServer.h"

#include <Kavra.h>

#include <QPointer>
#include <QWebPage>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const std::vector<HostCall> Calls
    = { HostCall::Close, HostCall::LoadOther, HostCall::Reload, HostCall::Destroy,
          HostCall::Shutdown, HostCall::RemoveSelf, HostCall::ExecuteScript, HostCall::NestedPump };

// What else legacy-events.html makes the browser report: the embed, which
// the engine makes while it lays the page out, the first of the videos,
// announced right before the load's end, its paints, and what the row's
// clicks cause.
const std::vector<const char *> OwnEvents = { "OnPluginCreated", "OnPluginCreated video",
    "OnLoadFinished", "OnDirty", "OnNewWindowRequested", "OnHTMLControlClicked" };

const char VideoEvent[] = "OnPluginCreated video";

// Whether the call just recorded is the first delivery the row acts in.
bool isRowsEvent(const RecordingListener &listener, const std::string &name, const QString &event)
{
    if (event == QLatin1String(VideoEvent)) {
        if (name != "OnPluginCreated")
            return false;
        KavraPluginWidget plugin = listener.createdPlugins.back();
        return plugin.GetTagName() == std::string("VIDEO");
    }
    // A paint once a plugin exists: its OnPluginDirty follows in the same
    // walk.
    if (name == "OnDirty" && listener.count("OnPluginCreated") == 0)
        return false;
    return event.toStdString() == name;
}

// The Qt object a legacy browser is: a pointer to it tells when the library
// deleted the browser; the page is its child.
QObject *qtObjectOf(IKavraBrowser *browser)
{
    return dynamic_cast<QObject *>(browser);
}

} // namespace

class tst_LegacyReentrancy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostCallInsideCallback_data();
    void hostCallInsideCallback();
    void destroyInsideAlertThenPump_data();
    void destroyInsideAlertThenPump();
};

void tst_LegacyReentrancy::hostCallInsideCallback_data()
{
    addReentryRows(OwnEvents, Calls);
}

void tst_LegacyReentrancy::hostCallInsideCallback()
{
    QFETCH(QString, event);
    QFETCH(int, call);
    const HostCall hostCall = HostCall(call);
    const bool endsBrowser = hostCall == HostCall::Close || hostCall == HostCall::Destroy;

    // Declared before the session: they outlive every browser.
    RecordingListener listener;
    ReentryRow row;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480);
    QVERIFY(browser);
    const QPointer<QObject> object = qtObjectOf(browser);
    QVERIFY(object);
    const QPointer<QWebPage> page = object->findChild<QWebPage *>();
    QVERIFY(page);
    // Served, so that requests go through the network stack with its
    // cookie jar.
    TestServer server;
    QVERIFY(server.start());
    const std::string other = server.url("/reentry/other.html").toStdString();

    // Whether what the call ends (the page for Close, the browser for
    // DestroyBrowser) is gone: right after the call, and once it settled.
    const auto gone
        = [&] { return hostCall == HostCall::Destroy ? object.isNull() : page.isNull(); };
    bool aliveAfterTheCall = false;
    row.callInside(
        listener, [&](const std::string &name) { return isRowsEvent(listener, name, event); },
        [&] {
            if (hostCall == HostCall::Destroy)
                session.destroyBrowser(browser);
            else if (hostCall == HostCall::Shutdown)
                session.manager().Shutdown();
            else if (!row.makeCommonCall(hostCall, session, browser, other))
                QFAIL("not a call of this contract");
            aliveAfterTheCall = !gone();
        });
    row.load(browser, server.url("/reentry/legacy-events.html"));

    bool goneWhenSettled = false;
    std::string urlWhenSettled = "not asked";
    const bool checked = session.pumpUntil(
        [&] {
            return row.step([&] {
                goneWhenSettled = gone();
                if (hostCall != HostCall::Destroy)
                    urlWhenSettled = browser->GetURL();
                return endsBrowser ? session.createBrowser(640, 480) : browser;
            });
        },
        30000);

    row.verify(event, hostCall, endsBrowser || hostCall == HostCall::RemoveSelf);
    if (endsBrowser) {
        QVERIFY2(aliveAfterTheCall, "deleted under its own callback");
        QVERIFY2(goneWhenSettled, "outlived the call by many passes");
    }
    if (hostCall == HostCall::Close)
        QCOMPARE(urlWhenSettled, std::string());
    if (hostCall == HostCall::LoadOther)
        QCOMPARE(urlWhenSettled, other);
    QVERIFY2(checked, "no browser of the manager loads and paints any more");
}

void tst_LegacyReentrancy::destroyInsideAlertThenPump_data()
{
    addNestedPumpRows();
}

void tst_LegacyReentrancy::destroyInsideAlertThenPump()
{
    QFETCH(QString, driver);
    QFETCH(int, nestedPasses);

    // Declared before the session: it outlives the browser.
    RecordingListener listener;
    HostSession session;
    BrowserManager &manager = session.manager();
    // Not the session's: the test gives it back itself.
    IKavraBrowser *browser = manager.CreateBrowser();
    QVERIFY(browser);
    browser->Init(320, 240, nullptr, false);
    const QPointer<QObject> object = qtObjectOf(browser);
    QVERIFY(object);
    checkDestroyInsideAlert(
        session, browser, listener, driver, nestedPasses, [&] { manager.DestroyBrowser(browser); },
        [&] { return object.isNull(); });
}

KAVRA_HOST_TEST_MAIN(tst_LegacyReentrancy)
#include "tst_legacy_reentrancy.moc"
