// The legacy manager on the path where the library creates the application
// object: no render host, no diagnostic lines, an event loop that is the
// application's own and a Shutdown that quits it and leaves the manager
// usable.
#include "HostHarness.h"
#include "QuietPeriod.h"
#include "RecordingListener.h"
#include "StderrCapture.h"

#include <Kavra.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyle>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

class tst_LegacyManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initializeCreatesTheApplication();
    void createAndDestroyPrintNothing();
    void destroyNullDoesNothing();
    void destroyRefusesWhatItDidNotMake();
    void runEventLoopEndsAfterShutdown();
    void usableAfterShutdown();
    void pageTimersRunAfterTheLoopEnded();
    void destroyFromInsideOwnCallbackWaits();
    void browsersLeftAliveGoWithTheManager();
    void lastHandleGoneInsideACallback();
};

void tst_LegacyManager::initializeCreatesTheApplication()
{
    QVERIFY(!QCoreApplication::instance());
    const int defaultPixmapLimit = QPixmapCache::cacheLimit();
    HostSession session;
    QVERIFY(qobject_cast<QApplication *>(QCoreApplication::instance()));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("KavraBrowser"));
    QStyle *style = QApplication::style();
    QCOMPARE(QString::fromLatin1(style->metaObject()->className()), QStringLiteral("KavraStyle"));
    // Plastique, with no room for scroll bars.
    QCOMPARE(style->pixelMetric(QStyle::PM_ScrollBarExtent), 0);
    const QProxyStyle *proxy = qobject_cast<QProxyStyle *>(style);
    QVERIFY(proxy);
    QCOMPARE(proxy->baseStyle()->objectName().toLower(), QStringLiteral("plastique"));
    QCOMPARE(QPixmapCache::cacheLimit(), defaultPixmapLimit);
    // No render host: the library made no window.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_LegacyManager::createAndDestroyPrintNothing()
{
    HostSession session;
    StderrCapture capture;
    IKavraBrowser *browser = session.manager().CreateBrowser();
    QVERIFY(browser);
    browser->Init(64, 64, nullptr, false);
    session.manager().DestroyBrowser(browser);
    QCOMPARE(capture.text(), QByteArray());
}

void tst_LegacyManager::destroyNullDoesNothing()
{
    HostSession session;
    StderrCapture capture;
    session.manager().DestroyBrowser(nullptr);
    QCOMPARE(capture.text(), QByteArray());
}

// A pointer destroyed already, an inspector, another manager's browser:
// each is refused with a warning and left alone, and nothing is freed twice.
void tst_LegacyManager::destroyRefusesWhatItDidNotMake()
{
    const QByteArray refusal = "KAVRA::BrowserManager::DestroyBrowser: not a browser of this"
                               " manager, or one destroyed already; nothing done";
    HostSession session;
    HostSession other;
    IKavraBrowser *browser = session.manager().CreateBrowser();
    session.manager().DestroyBrowser(browser);
    QTest::ignoreMessage(QtWarningMsg, refusal.constData());
    session.manager().DestroyBrowser(browser);

    IKavraBrowser *inspected = session.createBrowser(64, 64, false);
    IKavraBrowser *inspector = inspected->CreateInspector(false);
    QTest::ignoreMessage(QtWarningMsg, refusal.constData());
    session.manager().DestroyBrowser(inspector);
    inspector->Resize(10, 10);
    delete inspector;

    IKavraBrowser *foreign = other.createBrowser(64, 64, false);
    QTest::ignoreMessage(QtWarningMsg, refusal.constData());
    session.manager().DestroyBrowser(foreign);
    QVERIFY(loadAndWait(other, foreign, dataUrl("solid.html")));

    // Given back from inside its own callback: again before it went, and
    // again after.
    RecordingListener listener;
    IKavraBrowser *calling = session.createBrowser(64, 64, false);
    bool givenBack = false;
    listener.onCall = [&](const std::string &name) {
        if (name != "OnLoadFinished" || givenBack)
            return;
        givenBack = true;
        session.destroyBrowser(calling);
        QTest::ignoreMessage(QtWarningMsg, refusal.constData());
        session.manager().DestroyBrowser(calling);
    };
    calling->AddListener(&listener);
    calling->LoadURL(dataUrl("solid.html").c_str());
    QVERIFY(session.pumpUntil([&] { return givenBack; }));
    session.pumpUntil([] { return false; }, 50);
    QTest::ignoreMessage(QtWarningMsg, refusal.constData());
    session.manager().DestroyBrowser(calling);
}

void tst_LegacyManager::runEventLoopEndsAfterShutdown()
{
    HostSession session;
    struct State
    {
        BrowserManager *manager;
        QElapsedTimer sinceShutdown;
    } state { &session.manager(), QElapsedTimer() };
    ITimer *timer = session.manager().CreateTimer(
        [](ITimer *, void *data) {
            State *s = static_cast<State *>(data);
            s->manager->Shutdown();
            s->sinceShutdown.start();
        },
        10, true, &state);
    timer->Start();
    session.manager().RunEventLoop();
    QVERIFY(state.sinceShutdown.isValid());
    // The quit comes 100 ms after the call (a coarse timer may fire 5% early).
    QVERIFY2(state.sinceShutdown.elapsed() >= 95,
        QByteArray::number(state.sinceShutdown.elapsed()).constData());
    session.manager().DisposeTimer(timer);
}

void tst_LegacyManager::usableAfterShutdown()
{
    HostSession session;
    QVERIFY(session.runUntil([] { return true; }));
    IKavraBrowser *browser = session.createBrowser(320, 240, false);
    QVERIFY(browser);
    QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
    // And the loop runs again.
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->Reload();
    QVERIFY(session.runUntil([&] { return listener.count("OnLoadFinished") > 0; }));
}

void tst_LegacyManager::pageTimersRunAfterTheLoopEnded()
{
    // A page that loaded while RunEventLoop ran, then the loop ends.
    {
        HostSession session;
        IKavraBrowser *browser = session.createBrowser(64, 64, false);
        QVERIFY(browser);
        QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
        QVERIFY(session.runUntil([] { return true; }));
    }
    // Pages made afterwards, by the same manager's next session or pumped
    // by the host, still run their timers.
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(64, 64, false);
    QVERIFY(browser);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL("data:text/html,<script>setTimeout(function () { document.title = 'later' },"
                     " 10)</script>");
    QVERIFY(
        session.pumpUntil([&] { return browser->ExecuteJavaScript("document.title") == "later"; }));
    QVERIFY(session.runUntil([&] { return listener.count("OnLoadFinished") > 0; }));
}

void tst_LegacyManager::destroyFromInsideOwnCallbackWaits()
{
    HostSession session;
    IKavraBrowser *browser = session.manager().CreateBrowser();
    browser->Init(320, 240, nullptr, true);
    RecordingListener listener;
    bool destroyed = false;
    listener.onCall = [&](const std::string &name) {
        if (name != "OnLoadFinished" || destroyed)
            return;
        session.manager().DestroyBrowser(browser);
        destroyed = true;
        // Still usable until the callback has returned to the library.
        browser->GetURL();
        browser->ExecuteJavaScript("1");
    };
    browser->AddListener(&listener);
    // The page keeps talking to the host until its browser is gone.
    browser->LoadURL("data:text/html,<script>setInterval(function () { window.kavra.exec('tick') },"
                     " 5)</script>");
    QVERIFY(session.pumpUntil([&] { return destroyed; }));
    for (int i = 0; i < 5; ++i)
        session.manager().PumpEvents();
    const int ticks = listener.count("OnScriptCommand");
    QVERIFY(session.quietFor(50, [&] { return listener.count("OnScriptCommand") != ticks; }));
}

void tst_LegacyManager::browsersLeftAliveGoWithTheManager()
{
    RecordingListener listener;
    {
        BrowserManager manager;
        manager.Initialize(hostArgc(), hostArgv());
        IKavraBrowser *browser = manager.CreateBrowser();
        browser->Init(64, 64, nullptr, true);
        browser->AddListener(&listener);
        browser->LoadURL(dataUrl("solid.html").c_str());
        manager.Shutdown();
    }
    // Nothing of the browser is left to call the listener.
    listener.clear();
    QVERIFY(quietFor(20, [&] { return !listener.calls.empty(); }));
}

// The host lets go of its last manager handle from inside a callback of one
// of its browsers: the browsers tell nothing more at once, and the manager's
// state goes with them once that code has returned.
void tst_LegacyManager::lastHandleGoneInsideACallback()
{
    RecordingListener listener;
    // Pumps the process's events once the other manager is gone.
    HostSession pumping;
    BrowserManager *manager = new BrowserManager;
    manager->Initialize(hostArgc(), hostArgv());
    IKavraBrowser *browser = manager->CreateBrowser();
    browser->Init(320, 240, nullptr, true);
    size_t callsAtRelease = 0;
    listener.onCall = [&](const std::string &name) {
        if (name != "OnLoadFinished" || !manager)
            return;
        delete manager;
        manager = nullptr;
        callsAtRelease = listener.calls.size();
    };
    browser->AddListener(&listener);
    // The page keeps talking to the host until its browser is gone.
    browser->LoadURL("data:text/html,<script>setInterval(function () { window.kavra.exec('tick') },"
                     " 5)</script>");
    QVERIFY(pumping.pumpUntil([&] { return !manager; }));
    pumping.pumpUntil([] { return false; }, 100);
    QCOMPARE(listener.calls.size(), callsAtRelease);
}

KAVRA_HOST_TEST_MAIN(tst_LegacyManager)
#include "tst_legacy_manager.moc"
