#include "Lifecycle.h"

#include "UnitTestMain.h"

#include <QAbstractEventDispatcher>
#include <QTimer>

#include <memory>

using namespace KAVRA;

namespace {

// One event pass, as the manager's PumpEvents makes it.
void pass()
{
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
}

} // namespace

class tst_Lifecycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void engineCallWaitsWhileTheOwnerIsBusy();
    void deletionNowOnlyOutsideEveryCallback_data();
    void deletionNowOnlyOutsideEveryCallback();
    void deferredDeletionRunsOnALaterPassOnly();
    void noDeletionInAPassPumpedFromACallback();
    void parkedWorkGoesWithItsOwner();
};

void tst_Lifecycle::engineCallWaitsWhileTheOwnerIsBusy()
{
    Lifecycle owner, other;
    int calls = 0;
    owner.whenIdle([&] { ++calls; });
    QCOMPARE(calls, 1);
    {
        const Lifecycle::Scope busy(&owner);
        owner.whenIdle([&] { ++calls; });
        // Another object's engine is free to go.
        other.whenIdle([&] { calls += 10; });
        QCOMPARE(calls, 11);
        pass();
        pass();
        QCOMPARE(calls, 11);
    }
    pass();
    QCOMPARE(calls, 12);
}

void tst_Lifecycle::deletionNowOnlyOutsideEveryCallback_data()
{
    // Where the deletion is asked for: 0 outside callbacks, 1 inside one of
    // the object's own, 2 inside another object's, 3 inside one of none.
    QTest::addColumn<int>("inside");
    QTest::addColumn<bool>("immediate");
    QTest::addColumn<bool>("runsAtOnce");
    QTest::newRow("immediate, outside callbacks") << 0 << true << true;
    QTest::newRow("immediate, inside its own") << 1 << true << false;
    QTest::newRow("immediate, inside another's") << 2 << true << false;
    QTest::newRow("immediate, inside one of no object") << 3 << true << false;
    QTest::newRow("deferred, outside callbacks") << 0 << false << false;
}

void tst_Lifecycle::deletionNowOnlyOutsideEveryCallback()
{
    QFETCH(int, inside);
    QFETCH(bool, immediate);
    QFETCH(bool, runsAtOnce);
    Lifecycle owner, other;
    Lifecycle *const scopeOf[] = { nullptr, &owner, &other, nullptr };
    std::unique_ptr<Lifecycle::Scope> callback;
    if (inside > 0)
        callback.reset(new Lifecycle::Scope(scopeOf[inside]));
    bool ran = false;
    owner.dispose([&] { ran = true; }, immediate);
    QCOMPARE(ran, runsAtOnce);
    callback.reset();
    pass();
    QVERIFY(ran);
}

void tst_Lifecycle::deferredDeletionRunsOnALaterPassOnly()
{
    Lifecycle owner;
    int passNumber = 0;
    int parkedIn = -1;
    int ranIn = -1;
    // Asked for from inside an event of a pass, as from a callback.
    QTimer::singleShot(0, [&] {
        const Lifecycle::Scope busy(&owner);
        owner.dispose([&] { ranIn = passNumber; }, false);
        parkedIn = passNumber;
    });
    for (passNumber = 1; passNumber < 100 && ranIn < 0; ++passNumber)
        pass();
    QVERIFY(parkedIn > 0);
    QVERIFY(ranIn > parkedIn);
}

void tst_Lifecycle::noDeletionInAPassPumpedFromACallback()
{
    Lifecycle owner;
    bool ran = false;
    bool ranInside = false;
    {
        const Lifecycle::Scope busy(&owner);
        owner.dispose([&] { ran = true; }, false);
        // A host's modal dialog pumps from inside the callback.
        for (int i = 0; i < 5; ++i)
            pass();
        ranInside = ran;
    }
    QVERIFY(!ranInside);
    pass();
    QVERIFY(ran);
}

void tst_Lifecycle::parkedWorkGoesWithItsOwner()
{
    bool ran = false;
    {
        Lifecycle owner;
        owner.dispose([&] { ran = true; }, false);
    }
    pass();
    pass();
    QVERIFY(!ran);
}

KAVRA_UNIT_TEST_MAIN(tst_Lifecycle)
#include "tst_lifecycle.moc"
