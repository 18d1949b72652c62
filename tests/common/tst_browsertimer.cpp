#include "common/BrowserTimerQT.h"

#include "UnitTestMain.h"

using namespace KAVRA;

class tst_BrowserTimerQT : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void castsByNameToEitherPart();
};

void tst_BrowserTimerQT::castsByNameToEitherPart()
{
    BrowserTimerQT timer(nullptr, 10, true, nullptr);
    ITimer *interfacePart = &timer;
    QCOMPARE(
        QString::fromLatin1(timer.metaObject()->className()), QStringLiteral("BrowserTimerQT"));
    QCOMPARE(timer.qt_metacast("BrowserTimerQT"), static_cast<void *>(&timer));
    QCOMPARE(timer.qt_metacast("KAVRA::ITimer"), static_cast<void *>(interfacePart));
    QVERIFY(!timer.parent());
    QVERIFY(timer.IsSingleShot());
    // A null callback runs, calling nothing.
    timer.Fired();
}

KAVRA_UNIT_TEST_MAIN(tst_BrowserTimerQT)
#include "tst_browsertimer.moc"
