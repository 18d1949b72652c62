// The manager on the path where the library creates the application object.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "RenderHost.h"
#include "StderrCapture.h"
#include "TestServer.h"

#include <Kavra.h>

#include <QApplication>
#include <QDir>
#include <QGraphicsView>
#include <QStandardPaths>
#include <QStyle>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

class tst_Manager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initializeCreatesTheApplication();
    void createAndDestroyDiagnostics();
    void destroyNullAndShutdownTwice();
    void deferredDestroyFromInsideOwnCallback();
    void browsersShareTheCookieJar();
    void shutdownTearsDownWithBrowsersStillAlive();
    void runEventLoopReturnsAfterShutdownFromTimer();
    void deferredShutdownTearsDownOnALaterPass();
};

void tst_Manager::initializeCreatesTheApplication()
{
    QVERIFY(!QCoreApplication::instance());
    HostSession session;
    QApplication *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    QVERIFY(app);
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("KavraBrowser"));
    // No display here: the library chose the headless platform itself.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QCOMPARE(QString::fromLatin1(QApplication::style()->metaObject()->className()),
        QStringLiteral("KavraStyle"));
    QCOMPARE(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent), 10);

    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::DataLocation);
    QVERIFY(dataDir.endsWith(QLatin1String("/KavraBrowser")));
    QVERIFY(QDir(dataDir).exists());

    // One render host: a hidden, frameless 1280 x 720 view.
    const QList<QGraphicsView *> views = renderHostViews();
    QCOMPARE(views.size(), 1);
    QCOMPARE(views.first()->size(), QSize(1280, 720));
    QVERIFY(views.first()->testAttribute(Qt::WA_DontShowOnScreen));
    QVERIFY(!views.first()->isVisible());
    QVERIFY(views.first()->windowFlags() & Qt::FramelessWindowHint);
}

void tst_Manager::createAndDestroyDiagnostics()
{
    HostSession session;
    StderrCapture capture;
    IKavraBrowser *browser = session.manager().CreateBrowser();
    QVERIFY(browser);
    const QByteArray created = capture.text();
    QVERIFY(created.contains(
        "\n.\\src\\BrowserManagerQt::KAVRA::BrowserManager::CreateBrowser(138)\tcalled\n\n"));
    QVERIFY(created.contains("\n.\\src\\BrowserManagerQt::KAVRA::BrowserManager::CreateBrowser(154)"
                             "\tcreating KavraBrowser\n\n"));

    session.manager().DestroyBrowser(browser, true);
    char pointerText[32];
    qsnprintf(pointerText, sizeof pointerText, "%p", static_cast<void *>(browser));
    const QByteArray pointer(pointerText);
    const QByteArray destroyed = capture.text().mid(created.size());
    const QByteArray expected = "----destroying browser " + pointer + " (immediate 1)\n"
        + "----browser quitting\n----destroying webview\n" + "----destroying browser " + pointer
        + " 4\n";
    QCOMPARE(destroyed, expected);
}

void tst_Manager::destroyNullAndShutdownTwice()
{
    StderrCapture capture;
    {
        BrowserManager manager;
        manager.Initialize(hostArgc(), hostArgv());
        manager.DestroyBrowser(nullptr, false);
        manager.Shutdown(true);
        manager.Shutdown(true);
    }
    const QByteArray text = capture.text();
    QVERIFY(text.contains("----destroying browser (nil) (immediate 0)\n")
        || text.contains("----destroying browser 0x0 (immediate 0)\n"));
    QVERIFY(!text.contains(" 4\n"));
    // The render host goes once, with its lines in order; the second
    // shutdown only says so.
    const QByteArray teardown
        = "browser manager shutdown (immediate 1)\n----browser manager quitting\n"
          "---destroying scene\n---destroying gfx view\n---quitting app\n"
          "browser manager shutdown (immediate 1)\n";
    QVERIFY2(text.contains(teardown), text.constData());
}

void tst_Manager::deferredDestroyFromInsideOwnCallback()
{
    HostSession session;
    IKavraBrowser *browser = session.manager().CreateBrowser();
    browser->Init(320, 240, nullptr, nullptr, false, 0);
    RecordingListener listener;
    bool returned = false;
    bool deletedInside = true;
    StderrCapture capture;
    listener.onCall = [&](const std::string &name) {
        if (name == "OnLoadFinished") {
            session.manager().DestroyBrowser(browser, false);
            // Still alive and usable until the callback has returned.
            deletedInside = capture.text().contains("----browser quitting\n");
            browser->GetURL();
            returned = true;
        }
    };
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("solid.html").c_str());
    QVERIFY(session.pumpUntil([&] { return returned; }));
    QVERIFY(!deletedInside);
    QVERIFY(session.pumpUntil([&] { return capture.text().contains("----browser quitting\n"); }));
    const QByteArray text = capture.text();
    QVERIFY(text.indexOf(" 4\n") < text.indexOf("----browser quitting\n"));
}

void tst_Manager::browsersShareTheCookieJar()
{
    TestServer server;
    QVERIFY(server.start());
    server.route(
        "/set", HttpResponse::html("<script>document.cookie='shared=yes; path=/'</script>"));
    server.route("/read", HttpResponse::html("<html></html>"));
    HostSession session;
    IKavraBrowser *first = session.createBrowser(320, 240, false);
    IKavraBrowser *second = session.createBrowser(320, 240, false);
    QVERIFY(first != second);
    QVERIFY(loadAndWait(session, first, server.url("/set").toStdString()));
    QVERIFY(loadAndWait(session, second, server.url("/read").toStdString()));
    QCOMPARE(second->ExecuteJavaScript("document.cookie"), std::string("shared=yes"));
    QVERIFY(server.requestsFor("/read").first().headers.value("cookie").contains("shared=yes"));
}

void tst_Manager::shutdownTearsDownWithBrowsersStillAlive()
{
    StderrCapture capture;
    BrowserManager manager;
    manager.Initialize(hostArgc(), hostArgv());
    IKavraBrowser *browser = manager.CreateBrowser();
    browser->Init(320, 240, nullptr, nullptr, false, 0);
    manager.Shutdown(true);
    const QByteArray text = capture.text();
    const int quitting = text.indexOf("----browser quitting\n");
    QVERIFY(quitting >= 0);
    QVERIFY(quitting < text.indexOf("---destroying scene\n"));
}

void tst_Manager::runEventLoopReturnsAfterShutdownFromTimer()
{
    BrowserManager manager;
    manager.Initialize(hostArgc(), hostArgv());
    struct State
    {
        BrowserManager *manager;
        int firings = 0;
    } state { &manager };
    ITimer *timer = manager.CreateTimer(
        [](ITimer *, void *data) {
            State *s = static_cast<State *>(data);
            if (++s->firings == 3)
                s->manager->Shutdown(false);
        },
        1, false, &state);
    timer->Start();
    manager.RunEventLoop();
    QCOMPARE(state.firings, 3);
    manager.DisposeTimer(timer);
    manager.PumpEvents();
}

void tst_Manager::deferredShutdownTearsDownOnALaterPass()
{
    StderrCapture capture;
    BrowserManager manager;
    manager.Initialize(hostArgc(), hostArgv());
    manager.Shutdown(false);
    QVERIFY(capture.text().endsWith("browser manager shutdown (immediate 0)\n"));
    QVERIFY(!capture.text().contains("----browser manager quitting\n"));
    manager.PumpEvents();
    QVERIFY(capture.text().endsWith("----browser manager quitting\n---destroying scene\n"
                                    "---destroying gfx view\n---quitting app\n"));
}

KAVRA_HOST_TEST_MAIN(tst_Manager)
#include "tst_manager.moc"
