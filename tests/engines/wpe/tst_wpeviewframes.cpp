// The WPE view's frames as the browser receives them: each dirty notice
// bounds every pixel its frame changed in the surface, and a small change of
// a large page is a small rectangle.
#include "engines/wpe/WpeEngine.h"
#include "engines/wpe/WpeView.h"

#include "core/engine/EnginePage.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace KAVRA;

namespace {

// The smallest rectangle holding every pixel in which the images differ.
QRect differing(const QImage &before, const QImage &after)
{
    QRect bounds;
    for (int y = 0; y < after.height(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const QRgb *b = reinterpret_cast<const QRgb *>(after.constScanLine(y));
        for (int x = 0; x < after.width(); ++x) {
            if (a[x] != b[x])
                bounds = bounds.united(QRect(x, y, 1, 1));
        }
    }
    return bounds;
}

} // namespace

class TestWpeViewFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void dirtyBoundsTheChange();

private:
    WpeEngine m_engine;
};

void TestWpeViewFrames::initTestCase()
{
    // Without GLib's dispatcher the library's event passes run WPE's
    // sources, and this test makes none.
    if (!QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib"))
        QSKIP("WPE's sources run in the library's passes under this dispatcher");
    if (!m_engine.initialize())
        QSKIP("WPE's backend cannot run here");
    m_engine.start(false);
    // As the host's first RunEventLoop does.
    m_engine.loopStarted();
}

void TestWpeViewFrames::dirtyBoundsTheChange()
{
    std::unique_ptr<EngineView> view(m_engine.createView(nullptr, nullptr, PageOptions()));
    view->resizeView(QSize(1280, 720));
    QImage last;
    QList<QRect> notices;
    QStringList uncovered;
    QObject::connect(static_cast<WpeView *>(view.get()), &WpeView::dirty, [&](const QRect &rect) {
        const QImage now = view->currentImage()->copy();
        const QRect changed = last.size() == now.size() ? differing(last, now) : now.rect();
        if (!rect.contains(changed) && !changed.isEmpty())
            uncovered << QStringLiteral("(%1,%2 %3x%4) outside (%5,%6 %7x%8)")
                             .arg(changed.x())
                             .arg(changed.y())
                             .arg(changed.width())
                             .arg(changed.height())
                             .arg(rect.x())
                             .arg(rect.y())
                             .arg(rect.width())
                             .arg(rect.height());
        notices << rect;
        last = now;
    });
    view->enginePage()->load(
        QUrl::fromLocalFile(QStringLiteral(KAVRA_TEST_DATA_DIR "/wpe/change.html")));
    const QRgb yellow = qRgb(250, 200, 0);
    QVERIFY(
        QTest::qWaitFor([&] { return !last.isNull() && last.pixel(610, 305) == yellow; }, 10000));
    QVERIFY2(uncovered.isEmpty(), qPrintable(uncovered.join(QStringLiteral("; "))));
    // The paint that brought the box: the box and little else, of a page
    // of 1280 x 720.
    const QRect box(600, 300, 20, 10);
    const QRect change = notices.last();
    QVERIFY2(change.contains(box) && change.width() * change.height() <= 4 * 20 * 10,
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                       .arg(change.x())
                       .arg(change.y())
                       .arg(change.width())
                       .arg(change.height())));
}

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestWpeViewFrames test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wpeviewframes.moc"
