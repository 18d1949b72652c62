#include "core/render/RepaintCollector.h"

#include "UnitTestMain.h"

#include <QSignalSpy>
#include <QtTest>

using namespace KAVRA;

class tst_RepaintCollector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boundingUnion_data();
    void boundingUnion();
    void clearIsSilentAndStartsAfresh();
};

void tst_RepaintCollector::boundingUnion_data()
{
    QTest::addColumn<QList<QRect>>("requests");
    QTest::addColumn<QRect>("collected");
    QTest::addColumn<int>("changes");
    QTest::newRow("three-requests-collapse")
        << QList<QRect> { QRect(0, 0, 10, 10), QRect(100, 100, 10, 10), QRect(50, 0, 10, 10) }
        << QRect(0, 0, 110, 110) << 2;
    QTest::newRow("null-argument") << QList<QRect> { QRect() } << QRect() << 0;
    QTest::newRow("null-after-a-rectangle")
        << QList<QRect> { QRect(5, 5, 10, 10), QRect() } << QRect(5, 5, 10, 10) << 1;
    QTest::newRow("empty-is-ignored")
        << QList<QRect> { QRect(0, 0, 10, 10), QRect(640, 0, 0, 480), QRect(5, 100, 10, -3) }
        << QRect(0, 0, 10, 10) << 1;
    QTest::newRow("same-rectangle-twice")
        << QList<QRect> { QRect(5, 5, 10, 10), QRect(5, 5, 10, 10) } << QRect(5, 5, 10, 10) << 1;
    QTest::newRow("grows-one-edge-only")
        << QList<QRect> { QRect(0, 0, 10, 10), QRect(0, 0, 10, 11) } << QRect(0, 0, 10, 11) << 2;
    QTest::newRow("negative-coordinates")
        << QList<QRect> { QRect(-20, -20, 10, 10), QRect(0, 0, 5, 5) } << QRect(-20, -20, 25, 25)
        << 2;
}

void tst_RepaintCollector::boundingUnion()
{
    QFETCH(QList<QRect>, requests);
    QFETCH(QRect, collected);
    QFETCH(int, changes);
    RepaintCollector collector;
    QSignalSpy changed(&collector, &RepaintCollector::changed);
    for (const QRect &request : requests)
        collector.addRect(request);
    QCOMPARE(collector.rect(), collected);
    QCOMPARE(changed.count(), changes);
}

void tst_RepaintCollector::clearIsSilentAndStartsAfresh()
{
    RepaintCollector collector;
    collector.addRect(QRect(0, 0, 100, 100));
    QSignalSpy changed(&collector, &RepaintCollector::changed);
    collector.clear();
    QVERIFY(collector.rect().isNull());
    QCOMPARE(changed.count(), 0);
    // A rectangle inside the one cleared away is new again.
    collector.addRect(QRect(10, 10, 5, 5));
    QCOMPARE(collector.rect(), QRect(10, 10, 5, 5));
    QCOMPARE(changed.count(), 1);
}

KAVRA_UNIT_TEST_MAIN(tst_RepaintCollector)
#include "tst_repaintcollector.moc"
