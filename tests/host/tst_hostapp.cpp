// The manager in a host that brings its own application object.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "RenderHost.h"

#include <Kavra.h>

#include <QApplication>
#include <QStyle>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

class tst_HostApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initializeKeepsTheHostsApplication();
    void createBrowserBuildsTheRenderHostOnFirstNeed();
};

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
