#include "engines/qtwebkit/KavraWebView.h"

#include "UnitTestMain.h"

#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QWebFrame>
#include <QWebPage>

using namespace KAVRA;

class tst_KavraWebView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pendingRegionCollapsesPastTwentyRectangles();
    void paintWithNothingPendingDrawsNothing();
    void surfaceIsSmallerOfDeviceAndItemAndKeptOnResize();
    void paintsOnlyThePendingBounds();
    void flipRegionAccumulatesPaints();
    void fullScreenElementGetsItsOwnImage();

private:
    // Paints the view the way the render host's viewport would.
    static void paintOn(KavraWebView &view, QImage &device);
    static void loadSolidPage(
        KavraWebView &view, const QString &colour, const QString &extra = QString());
};

void tst_KavraWebView::paintOn(KavraWebView &view, QImage &device)
{
    QPainter painter(&device);
    QStyleOptionGraphicsItem option;
    option.exposedRect = view.boundingRect();
    view.paint(&painter, &option, nullptr);
}

void tst_KavraWebView::loadSolidPage(
    KavraWebView &view, const QString &colour, const QString &extra)
{
    QSignalSpy loaded(&view, &QGraphicsWebView::loadFinished);
    view.setHtml(QStringLiteral("<html><body style='margin:0;background:%1'>%2</body></html>")
                     .arg(colour, extra));
    QVERIFY(!loaded.isEmpty() || loaded.wait(5000));
}

void tst_KavraWebView::pendingRegionCollapsesPastTwentyRectangles()
{
    KavraWebView view;
    // Stacked rectangles with no rows in common: each is its own band.
    for (int i = 0; i < 20; ++i)
        view.addDirtyRect(QRect(i * 5, i * 10, 4, 5));
    QCOMPARE(view.pendingRegion().rectCount(), 20);
    view.addDirtyRect(QRect(200, 300, 4, 5));
    QCOMPARE(view.pendingRegion().rectCount(), 1);
    QCOMPARE(view.pendingRegion().boundingRect(), QRect(0, 0, 204, 305));
}

void tst_KavraWebView::paintWithNothingPendingDrawsNothing()
{
    KavraWebView view;
    view.resize(200, 100);
    loadSolidPage(view, QStringLiteral("#00ff00"));
    QSignalSpy dirty(&view, &KavraWebView::dirty);
    QImage device(1280, 720, QImage::Format_ARGB32_Premultiplied);
    paintOn(view, device);
    QCOMPARE(dirty.count(), 0);
    QVERIFY(!view.surface());
}

void tst_KavraWebView::surfaceIsSmallerOfDeviceAndItemAndKeptOnResize()
{
    KavraWebView view;
    view.resize(QSizeF(1000.9, 500.2));
    loadSolidPage(view, QStringLiteral("#0000ff"));
    QImage device(1280, 720, QImage::Format_ARGB32_Premultiplied);
    view.addDirtyRect(QRect(0, 0, 1000, 500));
    paintOn(view, device);
    QVERIFY(view.surface());
    QCOMPARE(view.surface()->size(), QSize(1000, 500));
    QCOMPARE(view.surface()->format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(view.surface()->pixel(10, 10), qRgb(0, 0, 255));

    const uchar *address = view.surface()->constBits();
    view.resize(1200, 700);
    view.addDirtyRect(QRect(0, 0, 1200, 700));
    paintOn(view, device);
    QCOMPARE(view.surface()->size(), QSize(1000, 500));
    QCOMPARE(view.surface()->constBits(), address);

    KavraWebView wide;
    wide.resize(1920, 1080);
    loadSolidPage(wide, QStringLiteral("#0000ff"));
    wide.addDirtyRect(QRect(0, 0, 10, 10));
    paintOn(wide, device);
    QCOMPARE(wide.surface()->size(), QSize(1280, 720));
}

void tst_KavraWebView::paintsOnlyThePendingBounds()
{
    KavraWebView view;
    view.resize(200, 100);
    loadSolidPage(view, QStringLiteral("#ff0000"));
    QImage device(1280, 720, QImage::Format_ARGB32_Premultiplied);
    view.addDirtyRect(QRect(0, 0, 200, 100));
    paintOn(view, device);

    view.page()->mainFrame()->evaluateJavaScript(
        QStringLiteral("document.body.style.background='#00ff00'"));
    QSignalSpy dirty(&view, &KavraWebView::dirty);
    view.addDirtyRect(QRect(10, 10, 20, 20));
    view.addDirtyRect(QRect(40, 40, 10, 10));
    paintOn(view, device);
    QCOMPARE(dirty.count(), 1);
    QCOMPARE(dirty.at(0).at(0).toRect(), QRect(10, 10, 40, 40));
    // Inside the bounds the new colour, outside the old one.
    QCOMPARE(view.surface()->pixel(15, 15), qRgb(0, 255, 0));
    QCOMPARE(view.surface()->pixel(45, 45), qRgb(0, 255, 0));
    QCOMPARE(view.surface()->pixel(100, 80), qRgb(255, 0, 0));
    QVERIFY(view.pendingRegion().isEmpty());
}

void tst_KavraWebView::flipRegionAccumulatesPaints()
{
    KavraWebView view;
    view.resize(100, 100);
    loadSolidPage(view, QStringLiteral("#ffffff"));
    QImage device(1280, 720, QImage::Format_ARGB32_Premultiplied);
    view.addDirtyRect(QRect(0, 0, 10, 10));
    paintOn(view, device);
    view.addDirtyRect(QRect(20, 20, 10, 10));
    paintOn(view, device);
    QCOMPARE(view.property("flipRegion").toRect(), QRect(0, 0, 30, 30));
    view.setProperty("flipRegion", QRect(1, 2, 3, 4));
    QCOMPARE(view.flipRegion(), QRect(1, 2, 3, 4));
}

void tst_KavraWebView::fullScreenElementGetsItsOwnImage()
{
    KavraWebView view;
    view.resize(640, 480);
    loadSolidPage(view, QStringLiteral("#ffffff"),
        QStringLiteral("<div id='e' style='position:absolute;left:50px;top:60px;width:320px;"
                       "height:240px;background:#ff00ff'></div>"));
    QImage device(1280, 720, QImage::Format_ARGB32_Premultiplied);
    view.addDirtyRect(QRect(0, 0, 640, 480));
    paintOn(view, device);

    const QWebElement element = view.page()->mainFrame()->findFirstElement(QStringLiteral("#e"));
    view.setFullScreenElement(element, false);
    QVERIFY(view.elementImage());
    QCOMPARE(view.elementImage()->size(), QSize(320, 240));
    QCOMPARE(view.currentImage(), view.elementImage());
    QCOMPARE(view.surface()->pixel(5, 5), 0u);
    QCOMPARE(view.pendingRegion(), QRegion(0, 0, 640, 480));

    QSignalSpy dirty(&view, &KavraWebView::dirty);
    paintOn(view, device);
    QCOMPARE(dirty.count(), 1);
    QCOMPARE(dirty.at(0).at(0).toRect(), QRect(0, 0, 640, 480));
    // The element alone, at the surface's origin.
    QCOMPARE(view.surface()->pixel(5, 5), qRgb(255, 0, 255));

    view.setFullScreenElement(QWebElement(), false);
    QCOMPARE(view.currentImage(), view.surface());
}

KAVRA_UNIT_TEST_MAIN(tst_KavraWebView)
#include "tst_kavrawebview.moc"
