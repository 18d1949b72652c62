#include "core/Lifecycle.h"

#include "UnitTestMain.h"

#include <QAbstractEventDispatcher>
#include <QPointer>
#include <QTimer>

#include <memory>

using namespace KAVRA;

namespace {

// One event pass, as the manager's PumpEvents makes it.
void pass()
{
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
}

// Where, in or after a modal dialog's loop, the dialog's deletion is asked
// for.
enum class InLoop { Itself, OwnCallback, OtherCallback, After };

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
    void engineCallSkippedOnceTheTargetIsGone();
    void disposedObjectGoneBeforeIsLeftAlone();
    void deletionInsideAnEngineLoop_data();
    void deletionInsideAnEngineLoop();
    void leaveEndsOnceTheLastScopeCloses();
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

void tst_Lifecycle::engineCallSkippedOnceTheTargetIsGone()
{
    Lifecycle owner;
    QObject engine;
    QObject *target = &engine;
    int calls = 0;
    bool busyInside = false;
    owner.callEngine(target, [&](QObject *) {
        ++calls;
        busyInside = owner.busy();
    });
    QCOMPARE(calls, 1);
    QVERIFY(busyInside);
    {
        const Lifecycle::Scope busy(&owner);
        owner.callEngine(target, [&](QObject *) { ++calls; });
        // Closed before the engine's own work returned.
        target = nullptr;
    }
    pass();
    QCOMPARE(calls, 1);
}

void tst_Lifecycle::disposedObjectGoneBeforeIsLeftAlone()
{
    Lifecycle owner;
    QObject *parent = new QObject;
    QPointer<QObject> child = new QObject(parent);
    {
        const Lifecycle::Scope busy(&owner);
        owner.disposeOf(child, true);
        QVERIFY(child);
        // Its parent took it first.
        delete parent;
    }
    pass();
    QPointer<QObject> object = new QObject;
    owner.disposeOf(object, true);
    QVERIFY(!object);
}

void tst_Lifecycle::deletionInsideAnEngineLoop_data()
{
    // A modal dialog's loop runs under a host call of the opener (one scope
    // below it); the dialog's browser is given back from inside the loop.
    QTest::addColumn<int>("where");
    QTest::newRow("from the loop itself") << int(InLoop::Itself);
    QTest::newRow("from the dialog's own callback") << int(InLoop::OwnCallback);
    QTest::newRow("from another object's callback") << int(InLoop::OtherCallback);
    QTest::newRow("after the loop, from a callback") << int(InLoop::After);
}

void tst_Lifecycle::deletionInsideAnEngineLoop()
{
    QFETCH(int, where);
    const InLoop from = InLoop(where);
    // The host call below returned before: there is no loop any more.
    const bool lapsed = from == InLoop::After;
    const bool runsAtOnce = from == InLoop::Itself;
    Lifecycle opener, dialog, other;
    bool ran = false;
    bool ranInLoop = false;
    {
        std::unique_ptr<Lifecycle::Scope> click(new Lifecycle::Scope(&opener));
        dialog.deletionEndsEngineLoop();
        if (lapsed) {
            click.reset();
            click.reset(new Lifecycle::Scope(&opener));
        }
        {
            std::unique_ptr<Lifecycle::Scope> callback;
            if (from != InLoop::Itself)
                callback.reset(
                    new Lifecycle::Scope(from == InLoop::OwnCallback ? &dialog : &other));
            dialog.dispose([&] { ran = true; }, true);
            QCOMPARE(ran, runsAtOnce);
            pass();
            pass();
            QCOMPARE(ran, runsAtOnce);
        }
        // Back in the loop, nothing above it.
        pass();
        ranInLoop = ran;
    }
    QCOMPARE(ranInLoop, !lapsed);
    // The opener's own deletion waits for its call in any case.
    bool openerGone = false;
    {
        const Lifecycle::Scope click(&opener);
        dialog.deletionEndsEngineLoop();
        opener.dispose([&] { openerGone = true; }, true);
        pass();
        QVERIFY(!openerGone);
    }
    pass();
    QVERIFY(openerGone);
    QVERIFY(ran);
}

void tst_Lifecycle::leaveEndsOnceTheLastScopeCloses()
{
    Lifecycle idle;
    int idleEnds = 0;
    idle.leave([&] { ++idleEnds; });
    QCOMPARE(idleEnds, 1);
    QVERIFY(idle.leaving());

    Lifecycle owner, other;
    int ends = 0;
    bool deleted = false;
    {
        const Lifecycle::Scope outer(&owner);
        {
            const Lifecycle::Scope inner(&owner);
            owner.leave([&] { ++ends; });
            QVERIFY(owner.leaving());
            owner.dispose([&] { deleted = true; }, true);
        }
        QCOMPARE(ends, 0);
        // Another object's scopes do not count.
        {
            const Lifecycle::Scope elsewhere(&other);
        }
        QCOMPARE(ends, 0);
    }
    QCOMPARE(ends, 1);
    // The deletion still waits for a later pass.
    QVERIFY(!deleted);
    pass();
    pass();
    QVERIFY(deleted);
    QCOMPARE(ends, 1);
}

KAVRA_UNIT_TEST_MAIN(tst_Lifecycle)
#include "tst_lifecycle.moc"
