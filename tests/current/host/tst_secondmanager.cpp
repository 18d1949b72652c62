// Two managers alive in one process, one thread: every browser of either
// manager paints while one of them runs the loop, whether it was created
// before the loop or from inside it.
#include "HostHarness.h"
#include "RecordingListener.h"

#include <Kavra.h>

#include <QElapsedTimer>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

struct Painting
{
    RecordingListener listener;
    IKavraBrowser *browser = nullptr;

    void start(BrowserManager &manager)
    {
        browser = manager.CreateBrowser();
        browser->Init(320, 240, nullptr, nullptr, false, 0);
        browser->AddListener(&listener);
        browser->LoadURL(dataUrl("solid.html").c_str());
    }
    bool painted() const
    {
        return browser && listener.count("OnDirty") > 0 && pixelIs(browser, 160, 120, SolidBgra);
    }
};

struct Loop
{
    BrowserManager *managers[2];
    Painting *paintings[2];
    QElapsedTimer clock;
    bool painted[2] = { false, false };
};

void tick(ITimer *, void *data)
{
    Loop *loop = static_cast<Loop *>(data);
    if (!loop->managers[0])
        return;
    for (int i = 0; i < 2; ++i) {
        if (!loop->paintings[i]->browser)
            loop->paintings[i]->start(*loop->managers[i]);
        loop->painted[i] = loop->painted[i] || loop->paintings[i]->painted();
    }
    if (!(loop->painted[0] && loop->painted[1]) && loop->clock.elapsed() < 10000)
        return;
    for (int i = 0; i < 2; ++i) {
        loop->managers[i]->DestroyBrowser(loop->paintings[i]->browser, true);
        loop->managers[i]->Shutdown(false);
    }
    loop->managers[0] = nullptr;
}

} // namespace

class tst_SecondManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyBrowserOfBothManagersPaints_data();
    void everyBrowserOfBothManagersPaints();
};

void tst_SecondManager::everyBrowserOfBothManagersPaints_data()
{
    QTest::addColumn<int>("loopManager");
    QTest::addColumn<bool>("createInLoop");
    QTest::newRow("first manager's loop, browsers made before") << 0 << false;
    QTest::newRow("first manager's loop, browsers made inside") << 0 << true;
    QTest::newRow("second manager's loop, browsers made before") << 1 << false;
    QTest::newRow("second manager's loop, browsers made inside") << 1 << true;
}

void tst_SecondManager::everyBrowserOfBothManagersPaints()
{
    QFETCH(int, loopManager);
    QFETCH(bool, createInLoop);

    Painting first, second;
    BrowserManager one, two;
    one.Initialize(hostArgc(), hostArgv());
    two.Initialize(hostArgc(), hostArgv());
    Loop loop { { &one, &two }, { &first, &second }, QElapsedTimer() };
    if (!createInLoop) {
        first.start(one);
        second.start(two);
    }
    BrowserManager &running = loopManager == 0 ? one : two;
    ITimer *timer = running.CreateTimer(tick, 5, false, &loop);
    loop.clock.start();
    timer->Start();
    running.RunEventLoop();
    timer->Stop();
    running.DisposeTimer(timer);
    for (int i = 0; i < 3; ++i)
        running.PumpEvents();

    QVERIFY2(loop.painted[0], "the first manager's browser never painted");
    QVERIFY2(loop.painted[1], "the second manager's browser never painted");
}

KAVRA_HOST_TEST_MAIN(tst_SecondManager)
#include "tst_secondmanager.moc"
