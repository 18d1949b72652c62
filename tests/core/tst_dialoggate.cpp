#include "core/page/DialogGate.h"

#include "UnitTestMain.h"

using namespace KAVRA;

Q_DECLARE_METATYPE(QList<qint64>)

namespace {

// Dialogs that each take 10 ms to answer, opening at the given times.
QList<DialogGate::Decision> run(DialogGate &gate, const QList<qint64> &openings)
{
    QList<DialogGate::Decision> decisions;
    for (const qint64 at : openings) {
        const DialogGate::Decision decision = gate.opening(at);
        decisions.append(decision);
        if (decision == DialogGate::Open)
            gate.answered(at + 10);
    }
    return decisions;
}

QList<qint64> evenly(int count, qint64 gap)
{
    QList<qint64> times;
    for (int i = 0; i < count; ++i)
        times.append(i * (gap + 10));
    return times;
}

} // namespace

class tst_DialogGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bursts_data();
    void bursts();
    void closedUntilANewDocument();
    void nestedDialogsCountAsQuick();
};

void tst_DialogGate::bursts_data()
{
    QTest::addColumn<QList<qint64>>("openings");
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("closingAt"); // -1: the gate stays open

    const int burst = DialogGate::BurstCount;
    const qint64 quick = DialogGate::QuickMs;
    QTest::newRow("a loop") << evenly(burst + 5, 0) << burst << burst;
    QTest::newRow("exactly a burst") << evenly(burst, 0) << burst << -1;
    QTest::newRow("answered just in time") << evenly(burst + 1, quick) << burst << burst;
    QTest::newRow("a user's pace") << evenly(burst * 3, quick + 1) << burst * 3 << -1;
    // A pause longer than the window starts a new burst.
    QList<qint64> paused = evenly(burst, 0);
    for (const qint64 at : evenly(burst, 0))
        paused.append(paused.last() + quick + 100 + at);
    QTest::newRow("two bursts apart") << paused << burst * 2 << -1;
}

void tst_DialogGate::bursts()
{
    QFETCH(QList<qint64>, openings);
    QFETCH(int, opened);
    QFETCH(int, closingAt);
    DialogGate gate;
    const QList<DialogGate::Decision> decisions = run(gate, openings);
    QCOMPARE(int(decisions.count(DialogGate::Open)), opened);
    QCOMPARE(int(decisions.indexOf(DialogGate::Closing)), closingAt);
    QCOMPARE(int(decisions.count(DialogGate::Closing)), closingAt < 0 ? 0 : 1);
    QCOMPARE(gate.isClosed(), closingAt >= 0);
    QVERIFY(!gate.answering());
}

void tst_DialogGate::closedUntilANewDocument()
{
    DialogGate gate;
    QCOMPARE(gate.opening(0), DialogGate::Open);
    QVERIFY(gate.answering());
    gate.close();
    gate.answered(10);
    // Long after: still closed, and it closed without a burst.
    QCOMPARE(gate.opening(DialogGate::QuickMs * 10), DialogGate::Suppressed);
    gate.reopen();
    QCOMPARE(run(gate, evenly(DialogGate::BurstCount, 0)).count(DialogGate::Open),
        DialogGate::BurstCount);
}

void tst_DialogGate::nestedDialogsCountAsQuick()
{
    // A dialog opening while another of the page is still being answered
    // (a host that pumps inside one) is part of the burst however long the
    // first one takes.
    DialogGate gate;
    QCOMPARE(gate.opening(0), DialogGate::Open);
    int opened = 1;
    for (int i = 1; i <= DialogGate::BurstCount; ++i) {
        if (gate.opening(i * DialogGate::QuickMs * 2) == DialogGate::Open)
            ++opened;
    }
    QCOMPARE(opened, DialogGate::BurstCount);
    QVERIFY(gate.isClosed());
}

KAVRA_UNIT_TEST_MAIN(tst_DialogGate)
#include "tst_dialoggate.moc"
