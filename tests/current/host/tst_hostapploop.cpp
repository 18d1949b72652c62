// A host that brings its own application object and creates its browsers
// from inside RunEventLoop, and one that asks for a browser too early.
#include "HostHarness.h"
#include "RecordingListener.h"

#include <Kavra.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

class tst_HostAppLoop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createBrowserBeforeInitializeIsRefused();
    void browserCreatedInsideTheLoopPaints();
};

void tst_HostAppLoop::createBrowserBeforeInitializeIsRefused()
{
    BrowserManager manager;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("CreateBrowser")));
    QVERIFY(!manager.CreateBrowser());
    manager.Initialize(hostArgc(), hostArgv());
    IKavraBrowser *browser = manager.CreateBrowser();
    QVERIFY(browser);
    manager.DestroyBrowser(browser, true);
    manager.Shutdown(true);
}

void tst_HostAppLoop::browserCreatedInsideTheLoopPaints()
{
    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = nullptr;
    // The first browser of the manager, and so its render host, comes from a
    // timer callback of the running loop.
    const bool painted = session.runUntil([&] {
        if (!browser) {
            browser = session.createBrowser(320, 240);
            browser->AddListener(&listener);
            browser->LoadURL(dataUrl("solid.html").c_str());
            return false;
        }
        return listener.count("OnDirty") > 0 && pixelIs(browser, 160, 120, SolidBgra);
    });
    QVERIFY2(painted, "a browser made inside the loop never painted");
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("MediaCentre"));
    hostArgc() = argc;
    hostArgv() = argv;
    tst_HostAppLoop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostapploop.moc"
