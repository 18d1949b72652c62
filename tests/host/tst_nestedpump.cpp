// A host that pumps events from inside a callback, as one showing its own
// modal dialog for a script alert does, after giving the browser back with
// the deferred DestroyBrowser: the browser must outlive its own callback and
// go on a pass after the one that delivered the callback.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "RenderHost.h"

#include <Kavra.h>

#include <QGraphicsWebView>
#include <QPointer>
#include <QThread>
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
    // What delivers the alert: a pass of PumpEvents while the page loads, a
    // host call outside any pass, or RunEventLoop.
    QTest::addColumn<QString>("driver");
    QTest::addColumn<int>("nestedPasses");
    QTest::newRow("PumpEvents, one nested pass") << "pump" << 1;
    QTest::newRow("PumpEvents, many nested passes") << "pump" << 20;
    QTest::newRow("ExecuteJavaScript") << "script" << 20;
    QTest::newRow("RunEventLoop") << "loop" << 20;
}

void tst_NestedPump::deferredDestroyWaitsForTheCallback()
{
    QFETCH(QString, driver);
    QFETCH(int, nestedPasses);

    RecordingListener listener;
    HostSession session;
    BrowserManager &manager = session.manager();
    IKavraBrowser *browser = nullptr;
    // Not the session's: the test gives it back itself.
    const QPointer<QGraphicsWebView> view
        = webViewCreatedBy([&] { browser = manager.CreateBrowser(); });
    QVERIFY(view);
    browser->Init(320, 240, nullptr, nullptr, false, 0);
    browser->AddListener(&listener);

    int pass = 0;
    int passOfCallback = -1;
    bool aliveAtCallbackEnd = false;
    size_t callsAtRequest = 0;
    listener.onCall = [&](const std::string &name) {
        if (name != "OnJavaScriptAlert" || passOfCallback >= 0)
            return;
        passOfCallback = pass;
        callsAtRequest = listener.calls.size();
        manager.DestroyBrowser(browser, false);
        // The host's own dialog runs its loop on the library's events.
        for (int i = 0; i < nestedPasses; ++i) {
            manager.PumpEvents();
            QThread::msleep(1);
        }
        aliveAtCallbackEnd = !view.isNull();
    };

    bool aliveAfterItsPass = false;
    bool completed = false;
    if (driver == QLatin1String("loop")) {
        browser->LoadURL(dataUrl("reentry/alert.html").c_str());
        completed = session.runUntil([&] { return passOfCallback >= 0 && view.isNull(); });
        aliveAfterItsPass = true; // a loop has no passes the host could count
    } else {
        if (driver == QLatin1String("script")) {
            QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
            browser->ExecuteJavaScript("alert('from the host')");
            aliveAfterItsPass = !view.isNull();
        } else {
            browser->LoadURL(dataUrl("reentry/alert.html").c_str());
        }
        for (pass = 1; pass < 5000 && !(passOfCallback >= 0 && view.isNull()); ++pass) {
            manager.PumpEvents();
            if (passOfCallback == pass)
                aliveAfterItsPass = !view.isNull();
            QThread::msleep(1);
        }
        completed = view.isNull();
    }

    QVERIFY2(passOfCallback >= 0, "no alert came");
    QVERIFY2(aliveAtCallbackEnd, "the browser was deleted under its own callback");
    QVERIFY2(aliveAfterItsPass, "the browser was deleted in the pass that delivered the callback");
    QVERIFY2(completed, "the deferred destroy never completed");
    QCOMPARE(listener.calls.size(), callsAtRequest);
}

KAVRA_HOST_TEST_MAIN(tst_NestedPump)
#include "tst_nestedpump.moc"
