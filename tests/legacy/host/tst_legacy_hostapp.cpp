// The legacy manager in a host that brings its own application object.
#include "HostHarness.h"
#include "RecordingListener.h"

#include <Kavra.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStyle>
#include <QTimer>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

class tst_LegacyHostApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initializeKeepsTheHostsApplication();
    void browsersPaintByPumping();
    void shutdownQuitsTheHostsApplication();
};

void tst_LegacyHostApp::initializeKeepsTheHostsApplication()
{
    QCoreApplication *app = QCoreApplication::instance();
    HostSession session;
    QCOMPARE(QCoreApplication::instance(), app);
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("MediaCentre"));
    QCOMPARE(QString::fromLatin1(QApplication::style()->metaObject()->className()),
        QStringLiteral("KavraStyle"));
    QCOMPARE(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0);
}

void tst_LegacyHostApp::browsersPaintByPumping()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(64, 64, false);
    QVERIFY(browser);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("solid.html").c_str());
    // The solid fixture's background, rgb(10, 120, 200), as BGRA bytes.
    const unsigned char solid[4] = { 200, 120, 10, 255 };
    QVERIFY(session.pumpUntil(
        [&] { return listener.count("OnLoadFinished") > 0 && pixelIs(browser, 63, 63, solid); }));
}

void tst_LegacyHostApp::shutdownQuitsTheHostsApplication()
{
    HostSession session;
    QElapsedTimer sinceShutdown;
    // The host runs its own loop; a callback of its own shuts the library down.
    QTimer::singleShot(10, [&] {
        session.manager().Shutdown();
        sinceShutdown.start();
    });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(sinceShutdown.isValid());
    QVERIFY2(
        sinceShutdown.elapsed() >= 95, QByteArray::number(sinceShutdown.elapsed()).constData());
    // And the manager goes on.
    QVERIFY(session.createBrowser(32, 32, false));
}

int main(int argc, char **argv)
{
    tst_LegacyHostApp test;
    return runHostTestInOwnApplication(argc, argv, &test, QStringLiteral("MediaCentre"));
}

#include "tst_legacy_hostapp.moc"
