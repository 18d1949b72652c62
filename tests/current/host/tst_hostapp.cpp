// The manager in a host that brings its own application object.
#include "HangGuard.h"
#include "HostHarness.h"
#include "RecordingListener.h"
#include "RenderHost.h"
#include "TimeLimitedSession.h"

#include <Kavra.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStyle>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

class tst_HostApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First: the process's first Initialize fixes the script time limit.
    void scriptTimeLimitHoldsInTheHostsApplication();
    void initializeKeepsTheHostsApplication();
    void createBrowserBuildsTheRenderHostOnFirstNeed();
};

void tst_HostApp::scriptTimeLimitHoldsInTheHostsApplication()
{
    // The application object is the host's, so Initialize has to find out
    // whether the host's own pages started the engine before the limit
    // could be given to it; they did not here, and the limit holds.
    const int limitMs = 300;
    const HangGuard guard(30000, "ExecuteJavaScript");
    TimeLimitedSession session(limitMs);
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(browser);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(browser->ExecuteJavaScript("while (true) {}"), std::string());
    QVERIFY2(clock.elapsed() <= limitMs + 2500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(browser->ExecuteJavaScript("6 * 7"), std::string("42"));
}

void tst_HostApp::initializeKeepsTheHostsApplication()
{
    QCoreApplication *app = QCoreApplication::instance();
    BrowserManager manager;
    manager.Initialize(hostArgc(), hostArgv());
    QCOMPARE(QCoreApplication::instance(), app);
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("MediaCentre"));
    QCOMPARE(renderHostViews().size(), 0);
    QCOMPARE(QString::fromLatin1(QApplication::style()->metaObject()->className()),
        QStringLiteral("KavraStyle"));
    manager.Shutdown(true);
}

void tst_HostApp::createBrowserBuildsTheRenderHostOnFirstNeed()
{
    HostSession session;
    IKavraBrowser *first = session.createBrowser(320, 240);
    QVERIFY(first);
    QCOMPARE(renderHostViews().size(), 1);
    IKavraBrowser *second = session.createBrowser(320, 240);
    QVERIFY(second);
    QCOMPARE(renderHostViews().size(), 1);
    // And it paints once the loop runs.
    RecordingListener listener;
    first->AddListener(&listener);
    first->LoadURL(dataUrl("solid.html").c_str());
    QVERIFY(session.runUntil(
        [&] { return listener.count("OnDirty") > 0 && listener.count("OnLoadFinished") > 0; }));
}

int main(int argc, char **argv)
{
    tst_HostApp test;
    return runHostTestInOwnApplication(argc, argv, &test, QStringLiteral("MediaCentre"));
}

#include "tst_hostapp.moc"
