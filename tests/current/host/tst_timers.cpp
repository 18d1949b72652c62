// Host timers, driven as a host drives them: callbacks on the library's loop.
#include "HostHarness.h"

#include <Kavra.h>

#include <QElapsedTimer>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

struct Counter
{
    BrowserManager *manager = nullptr;
    int firings = 0;
    bool disposeOnFirstFiring = false;
};

void count(ITimer *timer, void *data)
{
    Counter *counter = static_cast<Counter *>(data);
    ++counter->firings;
    if (counter->disposeOnFirstFiring && counter->firings == 1) {
        timer->Stop();
        counter->manager->DisposeTimer(timer);
    }
}

} // namespace

class tst_Timers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void repeatingTimerRunsFromStartToStop();
    void singleShotFiresOncePerStart();
    void intervalChangeWaitsForNextStart();
    void zeroIntervalSingleShotFiresOnce();
    void disposeFromInsideOwnCallback();
    void disposeNullDoesNothing();
    void firesAtItsRateInsideRunEventLoop();
};

void tst_Timers::repeatingTimerRunsFromStartToStop()
{
    HostSession session;
    Counter counter;
    ITimer *timer = session.manager().CreateTimer(count, 30, false, &counter);
    QVERIFY(!timer->IsSingleShot());
    QVERIFY(session.quietFor(120, [&] { return counter.firings > 0; }));
    timer->Start();
    QVERIFY(session.pumpUntil([&] { return counter.firings >= 3; }, 5000));
    timer->Stop();
    const int stoppedAt = counter.firings;
    QVERIFY(session.quietFor(120, [&] { return counter.firings != stoppedAt; }));
    session.manager().DisposeTimer(timer);
    QVERIFY(session.quietFor(20, [&] { return counter.firings != stoppedAt; }));
}

void tst_Timers::singleShotFiresOncePerStart()
{
    HostSession session;
    Counter counter;
    ITimer *timer = session.manager().CreateTimer(count, 10, true, &counter);
    QVERIFY(timer->IsSingleShot());
    timer->Start();
    QVERIFY(session.pumpUntil([&] { return counter.firings >= 1; }, 5000));
    QVERIFY(session.quietFor(150, [&] { return counter.firings > 1; }));
    timer->Start();
    QVERIFY(session.pumpUntil([&] { return counter.firings >= 2; }, 5000));
    QVERIFY(session.quietFor(150, [&] { return counter.firings > 2; }));
    QVERIFY(timer->IsSingleShot());
    session.manager().DisposeTimer(timer);
    QVERIFY(session.quietFor(20, [&] { return counter.firings > 2; }));
}

void tst_Timers::intervalChangeWaitsForNextStart()
{
    HostSession session;
    Counter counter;
    ITimer *timer = session.manager().CreateTimer(count, 2000, false, &counter);
    timer->Start();
    timer->SetInterval(10);
    QVERIFY(session.quietFor(200, [&] { return counter.firings > 0; }));
    timer->Start();
    QVERIFY(session.pumpUntil([&] { return counter.firings >= 5; }, 5000));
    // Disposed while running: it fires no more.
    session.manager().DisposeTimer(timer);
    session.manager().PumpEvents();
    const int disposedAt = counter.firings;
    QVERIFY(session.quietFor(50, [&] { return counter.firings != disposedAt; }));
}

void tst_Timers::zeroIntervalSingleShotFiresOnce()
{
    HostSession session;
    Counter counter;
    ITimer *timer = session.manager().CreateTimer(count, 0, true, &counter);
    timer->Start();
    QVERIFY(session.pumpUntil([&] { return counter.firings >= 1; }, 5000));
    QVERIFY(session.quietFor(50, [&] { return counter.firings > 1; }));
    session.manager().DisposeTimer(timer);
    QVERIFY(session.quietFor(20, [&] { return counter.firings > 1; }));
}

void tst_Timers::disposeFromInsideOwnCallback()
{
    HostSession session;
    Counter counter;
    counter.manager = &session.manager();
    counter.disposeOnFirstFiring = true;
    ITimer *timer = session.manager().CreateTimer(count, 5, false, &counter);
    timer->Start();
    // Stopped and disposed inside the callback: it never fires again, and
    // its destruction on a later pass is safe (the sanitizer build checks).
    QVERIFY(session.pumpUntil([&] { return counter.firings >= 1; }, 5000));
    QVERIFY(session.quietFor(150, [&] { return counter.firings > 1; }));
}

void tst_Timers::disposeNullDoesNothing()
{
    HostSession session;
    session.manager().DisposeTimer(nullptr);
    session.manager().PumpEvents();
}

void tst_Timers::firesAtItsRateInsideRunEventLoop()
{
    // The loop waits for the next due timer, not a blind 50 ms: a 10 ms timer
    // fires about 100 times a second (a blind sleep allowed at most 20).
    HostSession session;
    Counter counter;
    ITimer *timer = session.manager().CreateTimer(count, 10, false, &counter);
    QElapsedTimer clock;
    timer->Start();
    clock.start();
    QVERIFY(session.runUntil([&] { return clock.elapsed() >= 1000; }, 5000));
    const qint64 elapsed = clock.elapsed();
    timer->Stop();
    session.manager().DisposeTimer(timer);
    session.manager().PumpEvents();
    QVERIFY2(counter.firings * 1000 >= 60 * elapsed,
        qPrintable(QStringLiteral("%1 firings in %2 ms").arg(counter.firings).arg(elapsed)));
}

KAVRA_HOST_TEST_MAIN(tst_Timers)
#include "tst_timers.moc"
