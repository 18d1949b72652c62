// A host that pumps events from inside a callback, as one showing its own
// modal dialog for a script alert does, after giving the browser back with
// the deferred DestroyBrowser: the browser must outlive its own callback and
// go on a pass after the one that delivered the callback.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "Reentry.h"
#include "RenderHost.h"

#include <Kavra.h>

#include <QGraphicsWebView>
#include <QPointer>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

class tst_NestedPump : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deferredDestroyWaitsForTheCallback_data();
    void deferredDestroyWaitsForTheCallback();
};

void tst_NestedPump::deferredDestroyWaitsForTheCallback_data()
{
    addNestedPumpRows();
}

void tst_NestedPump::deferredDestroyWaitsForTheCallback()
{
    QFETCH(QString, driver);
    QFETCH(int, nestedPasses);

    // Declared before the session: it outlives the browser.
    RecordingListener listener;
    HostSession session;
    BrowserManager &manager = session.manager();
    IKavraBrowser *browser = nullptr;
    // Not the session's: the test gives it back itself.
    const QPointer<QGraphicsWebView> view
        = webViewCreatedBy([&] { browser = manager.CreateBrowser(); });
    QVERIFY(view);
    browser->Init(320, 240, nullptr, nullptr, false, 0);
    checkDestroyInsideAlert(
        session, browser, listener, driver, nestedPasses,
        [&] { manager.DestroyBrowser(browser, false); }, [&] { return view.isNull(); });
}

KAVRA_HOST_TEST_MAIN(tst_NestedPump)
#include "tst_nestedpump.moc"
