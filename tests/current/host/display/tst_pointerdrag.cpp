// A pointer drag from the host's MouseDown and MouseMove, on a real display:
// an off-screen browser has no platform drag to offer, so no move may enter
// Qt's nested drag loop (which waits for the real pointer and never returns
// for a host that feeds its own), and the page's own drag and drop still
// works from the host's pointer events, dragend last.
#include "HostHarness.h"
#include "LoadedPage.h"

#include <QDrag>
#include <QGuiApplication>
#include <QTimer>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// Fires only if a host call runs an event loop of its own for this long;
// then it ends the drag that holds the call, so the test can say so.
class NestedLoopGuard
{
public:
    NestedLoopGuard()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_fired = true;
            QDrag::cancel();
        });
        m_timer.start(3000);
    }
    ~NestedLoopGuard() { m_timer.stop(); }
    bool fired() const { return m_fired; }

private:
    QTimer m_timer;
    bool m_fired = false;
};

} // namespace

class tst_PointerDrag : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void dragMoveReturns_data();
    void dragMoveReturns();
    void pageDragAndDropFromPointerEvents();
};

void tst_PointerDrag::initTestCase()
{
    // The platform drag only waits for the pointer on a real display.
    HostSession session;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display: run it under xvfb-run");
}

void tst_PointerDrag::dragMoveReturns_data()
{
    QTest::addColumn<QString>("element");
    QTest::newRow("link") << "link";
    QTest::newRow("image") << "image";
    QTest::newRow("draggable element") << "source";
}

void tst_PointerDrag::dragMoveReturns()
{
    QFETCH(QString, element);
    LoadedPage page("reentry/drag.html");
    QVERIFY(page.loaded);
    const QRect rect = page.rectOf('#' + element);
    QVERIFY(rect.isValid());
    const QPoint start = rect.center();
    // Further than any of the engine's drag thresholds (links need 40 px).
    const QPoint end = start + QPoint(120, 60);

    bool nested = false;
    page.browser->MouseDown(start.x(), start.y(), 0);
    for (int step = 1; step <= 6 && !nested; ++step) {
        const QPoint at = start + (end - start) * step / 6;
        const NestedLoopGuard guard;
        page.browser->MouseMove(at.x(), at.y(), 0);
        nested = guard.fired();
    }
    page.browser->MouseUp(end.x(), end.y(), 0);
    const QString log = page.js("log.join()");
    QVERIFY2(
        !nested, qPrintable("MouseMove entered the platform's drag loop; the page saw: " + log));
    // The page did see a drag start: the move was a drag, not a selection.
    QVERIFY2(log.startsWith("dragstart " + element), qPrintable(log));
}

void tst_PointerDrag::pageDragAndDropFromPointerEvents()
{
    LoadedPage page("reentry/drag.html");
    QVERIFY(page.loaded);
    const QPoint start = page.rectOf("#source").center();
    const QPoint end = page.rectOf("#target").center();

    bool nested = false;
    page.browser->MouseDown(start.x(), start.y(), 0);
    for (int step = 1; step <= 10 && !nested; ++step) {
        const QPoint at = start + (end - start) * step / 10;
        const NestedLoopGuard guard;
        page.browser->MouseMove(at.x(), at.y(), 0);
        nested = guard.fired();
    }
    {
        const NestedLoopGuard guard;
        page.browser->MouseUp(end.x(), end.y(), 0);
        nested = nested || guard.fired();
    }
    const QStringList log = page.js("log.join()").split(',');
    QVERIFY2(!nested,
        qPrintable("the drag entered the platform's drag loop; the page saw: " + log.join(' ')));
    // Here the engine's dragend comes out of a drag loop that ran: it is
    // held all the same, and the page's comes last.
    QCOMPARE(log,
        (QStringList {
            "dragstart source", "dragenter", "dragover", "drop payload", "dragend source move" }));
}

KAVRA_HOST_TEST_MAIN(tst_PointerDrag)
#include "tst_pointerdrag.moc"
