#include "core/render/FpsCounter.h"

#include "UnitTestMain.h"

using namespace KAVRA;

class tst_FpsCounter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportsAfterMoreThanTheInterval();
    void zeroIntervalNeverReports();
};

void tst_FpsCounter::reportsAfterMoreThanTheInterval()
{
    FpsCounter counter("fps", 5, 1000);
    // Up to five whole seconds after the start: counting, no report.
    for (qint64 now = 1000; now <= 1005; ++now)
        QCOMPARE(counter.tick(now), QByteArray());
    QCOMPARE(counter.frameCount(), 6);
    // Six seconds: the six ticks so far over six seconds, and the count
    // starts again with this tick.
    QCOMPARE(counter.tick(1006), QByteArray("-----> fps() FPS: 1.00\n"));
    QCOMPARE(counter.frameCount(), 1);
    QCOMPARE(counter.tick(1011), QByteArray());
    QCOMPARE(counter.tick(1020), QByteArray("-----> fps() FPS: 0.14\n"));
}

void tst_FpsCounter::zeroIntervalNeverReports()
{
    FpsCounter counter("test-timer", 0, 0);
    QCOMPARE(counter.tick(100), QByteArray());
    QCOMPARE(counter.tick(1000), QByteArray());
    QCOMPARE(counter.frameCount(), 2);
}

KAVRA_UNIT_TEST_MAIN(tst_FpsCounter)
#include "tst_fpscounter.moc"
