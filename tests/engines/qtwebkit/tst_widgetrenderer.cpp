#include "core/render/RepaintCollector.h"
#include "engines/qtwebkit/WidgetRenderer.h"

#include "QuietPeriod.h"
#include "UnitTestMain.h"

#include <QPainter>
#include <QSignalSpy>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>

#include <climits>
#include <vector>

using namespace KAVRA;
using KAVRA::Test::quietFor;

namespace {

const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Marker = qRgb(255, 0, 255);
const QRgb Translucent = qRgba(255, 0, 255, 128);

QString rendered(const QRect &rect)
{
    return QStringLiteral("rendered %1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// What the browser would turn into listener calls, in order.
class RecordingClient : public WidgetRenderer::Client
{
public:
    void surfaceRendered(const QRect &rect) override
    {
        log << rendered(rect);
        if (onRendered)
            onRendered();
    }
    void surfaceChanged() override { log << QStringLiteral("changed"); }

    QStringList log;
    std::function<void()> onRendered;
};

// 20-pixel horizontal stripes in shades that differ from row band to band,
// and a blue box at 100, 100.
const char StripedPage[] = "<html><body style='margin:0'>"
                           "<div id='stripes'></div>"
                           "<div id='box' style='position:absolute;left:100px;top:100px;"
                           "width:50px;height:50px;background:#0000ff'></div>"
                           "<script>"
                           "var s = document.getElementById('stripes');"
                           "for (var i = 0; i < 100; ++i) {"
                           "  var d = document.createElement('div');"
                           "  d.style.height = '20px'; d.style.width = '2000px';"
                           "  d.style.background = 'rgb(' + (i * 7 % 256) + ',' + (i * 13 % 256)"
                           "      + ',' + (255 - i * 5 % 256) + ')';"
                           "  s.appendChild(d);"
                           "}"
                           "</script></body></html>";

} // namespace

class tst_WidgetRenderer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void collapsesRepaintsIntoOneRender();
    void pageChangeReachesThePixels();
    void throttle_data();
    void throttle();
    void leavingThrottleFlushesAtOnce();
    void repaintTrackingOffStillScrolls();
    void scrollMovesKeptRowsAndRendersTheStrip();
    void pageScrollMatchesAFullRender_data();
    void pageScrollMatchesAFullRender();
    void resize_data();
    void resize();
    void paintsIntoTheHostsMemory();
    void fullScreenElementAlone();
    void clientMayDestroyTheRenderer();
    void pageGoneRendersNothing();
    void detachedPageRendersNothing();

private:
    void load(const QString &html);
    // Lets the page finish what loading scheduled, then forgets the renders.
    void settle();
    QImage reference() const;

    QScopedPointer<QWebPage> m_page;
    QScopedPointer<WidgetRenderer> m_renderer;
    RecordingClient m_client;
};

void tst_WidgetRenderer::init()
{
    m_page.reset(new QWebPage);
    // Scroll bars would leave columns the contents layer does not paint.
    m_page->mainFrame()->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    m_page->mainFrame()->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
    m_client.log.clear();
    m_client.onRendered = nullptr;
    m_renderer.reset(new WidgetRenderer(m_page.data(), &m_client));
    m_renderer->connectPage();
}

void tst_WidgetRenderer::cleanup()
{
    m_renderer.reset();
    m_page.reset();
}

void tst_WidgetRenderer::load(const QString &html)
{
    QSignalSpy loaded(m_page.data(), &QWebPage::loadFinished);
    m_page->mainFrame()->setHtml(html);
    QVERIFY(!loaded.isEmpty() || loaded.wait(5000));
    settle();
}

void tst_WidgetRenderer::settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    m_client.log.clear();
}

QImage tst_WidgetRenderer::reference() const
{
    QImage image(m_page->viewportSize(), WidgetRenderer::SurfaceFormat);
    image.fill(Marker);
    QPainter painter(&image);
    m_page->mainFrame()->render(&painter, QWebFrame::ContentsLayer);
    return image;
}

void tst_WidgetRenderer::collapsesRepaintsIntoOneRender()
{
    m_renderer->resize(640, 480);
    load(QString::fromLatin1(StripedPage));
    m_renderer->surface()->fill(Marker);
    Q_EMIT m_page->repaintRequested(QRect(0, 0, 10, 10));
    Q_EMIT m_page->repaintRequested(QRect(100, 100, 10, 10));
    Q_EMIT m_page->repaintRequested(QRect(50, 0, 10, 10));
    QVERIFY(m_client.log.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(m_client.log, QStringList { rendered(QRect(0, 0, 110, 110)) });
    QVERIFY(m_renderer->collector()->rect().isNull());
    // Rendered inside the rectangle only.
    const QImage page = reference();
    QCOMPARE(m_renderer->surface()->copy(0, 0, 110, 110), page.copy(0, 0, 110, 110));
    QCOMPARE(m_renderer->surface()->pixel(110, 0), Marker);
    QCOMPARE(m_renderer->surface()->pixel(0, 110), Marker);
}

void tst_WidgetRenderer::pageChangeReachesThePixels()
{
    m_renderer->resize(320, 240);
    load(QStringLiteral("<html><body style='margin:0;background:#ff0000'></body></html>"));
    QCOMPARE(m_renderer->surface()->pixel(5, 5), Red);
    m_page->mainFrame()->evaluateJavaScript(
        QStringLiteral("document.body.style.background = '#0000ff'"));
    QTRY_VERIFY(!m_client.log.isEmpty());
    QCOMPARE(m_client.log, QStringList { rendered(QRect(0, 0, 320, 240)) });
    QCOMPARE(m_renderer->surface()->pixel(5, 5), Blue);
}

void tst_WidgetRenderer::throttle_data()
{
    QTest::addColumn<int>("framesPerSecond");
    QTest::addColumn<int>("interval");
    QTest::newRow("25-fps") << 25 << 40;
    QTest::newRow("30-fps") << 30 << 33;
    QTest::newRow("7-fps") << 7 << 142;
    QTest::newRow("1000-fps") << 1000 << 1;
    QTest::newRow("5000-capped") << 5000 << 1;
    QTest::newRow("int-max-capped") << INT_MAX << 1;
    QTest::newRow("zero-immediate") << 0 << 0;
    QTest::newRow("negative-immediate") << -1 << 0;
    QTest::newRow("int-min-immediate") << INT_MIN << 0;
}

void tst_WidgetRenderer::throttle()
{
    QFETCH(int, framesPerSecond);
    QFETCH(int, interval);
    m_renderer->resize(320, 240);
    load(QStringLiteral("<html><body></body></html>"));
    m_renderer->setThrottle(framesPerSecond);
    QCOMPARE(m_renderer->throttleInterval(), interval);

    Q_EMIT m_page->repaintRequested(QRect(0, 0, 10, 10));
    Q_EMIT m_page->repaintRequested(QRect(20, 20, 10, 10));
    if (interval == 0) {
        QCoreApplication::processEvents();
        QCOMPARE(m_client.log, QStringList { rendered(QRect(0, 0, 30, 30)) });
        return;
    }
    // The next event pass renders nothing; the timer does, once per period
    // and only when something was collected.
    if (interval >= 33) {
        QCoreApplication::processEvents();
        QVERIFY(m_client.log.isEmpty());
    }
    QTRY_COMPARE(m_client.log, QStringList { rendered(QRect(0, 0, 30, 30)) });
    QVERIFY(quietFor(3 * interval, [&] { return m_client.log.size() > 1; }));
}

void tst_WidgetRenderer::leavingThrottleFlushesAtOnce()
{
    m_renderer->resize(320, 240);
    load(QStringLiteral("<html><body></body></html>"));
    m_renderer->setThrottle(25);
    Q_EMIT m_page->repaintRequested(QRect(0, 0, 10, 10));
    m_renderer->setThrottle(0);
    QCOMPARE(m_client.log, QStringList { rendered(QRect(0, 0, 10, 10)) });
    QCOMPARE(m_renderer->throttleInterval(), 0);

    // Immediate again.
    m_client.log.clear();
    Q_EMIT m_page->repaintRequested(QRect(5, 5, 10, 10));
    QCoreApplication::processEvents();
    QCOMPARE(m_client.log, QStringList { rendered(QRect(5, 5, 10, 10)) });
}

void tst_WidgetRenderer::repaintTrackingOffStillScrolls()
{
    m_renderer->resize(640, 480);
    load(QString::fromLatin1(StripedPage));
    const QImage before = m_renderer->surface()->copy();
    m_renderer->setRepaintTracking(false);
    // The box, and the stripe at page rows 500 to 519, turn red.
    m_page->mainFrame()->evaluateJavaScript(
        QStringLiteral("document.getElementById('box').style.background = '#ff0000';"
                       "document.getElementById('stripes').children[25].style.background"
                       " = '#ff0000';"));
    QVERIFY(quietFor(100, [&] { return !m_client.log.isEmpty(); }));
    QCOMPARE(*m_renderer->surface(), before);

    // A scroll by 60 still moves the kept rows, the box among them as it was
    // painted, and renders the exposed strip from the page as it is now.
    m_page->mainFrame()->setScrollPosition(QPoint(0, 60));
    QTRY_COMPARE(m_client.log, QStringList { QStringLiteral("changed") });
    QCOMPARE(m_renderer->surface()->copy(0, 0, 640, 420), before.copy(0, 60, 640, 420));
    QCOMPARE(m_renderer->surface()->pixel(120, 60), Blue);
    QCOMPARE(m_renderer->surface()->pixel(300, 450), Red);

    m_client.log.clear();
    m_renderer->setRepaintTracking(true);
    QCOMPARE(m_client.log, QStringList { rendered(QRect(0, 0, 640, 480)) });
    QCOMPARE(*m_renderer->surface(), reference());
}

void tst_WidgetRenderer::scrollMovesKeptRowsAndRendersTheStrip()
{
    m_renderer->resize(640, 480);
    load(QString::fromLatin1(StripedPage));
    // Pixels the page never shows: whatever still holds them was moved, not
    // rendered. Translucent, so that blending them instead of replacing them
    // would show.
    m_renderer->surface()->fill(QColor::fromRgba(Translucent));
    const QRgb marker = m_renderer->surface()->pixel(0, 0);
    m_renderer->scroll(0, 40, QRect(0, 0, 640, 480));
    QCOMPARE(m_client.log, QStringList { QStringLiteral("changed") });

    const QImage page = reference();
    const QImage &surface = *m_renderer->surface();
    int movedRows = 0;
    int renderedRows = 0;
    for (int y = 0; y < 480; ++y) {
        const QImage row = surface.copy(0, y, 640, 1);
        if (row == page.copy(0, y, 640, 1))
            ++renderedRows;
        else if (row.pixel(0, 0) == marker && row.pixel(639, 0) == marker)
            ++movedRows;
    }
    QCOMPARE(renderedRows, 40);
    QCOMPARE(movedRows, 440);
    QCOMPARE(surface.copy(0, 0, 640, 40), page.copy(0, 0, 640, 40));
}

void tst_WidgetRenderer::pageScrollMatchesAFullRender_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("down-40") << QPoint(0, 0) << QPoint(0, 40);
    QTest::newRow("up-40") << QPoint(0, 80) << QPoint(0, 40);
    QTest::newRow("right-30") << QPoint(0, 0) << QPoint(30, 0);
    QTest::newRow("diagonal") << QPoint(50, 50) << QPoint(20, 90);
    QTest::newRow("further-than-the-view") << QPoint(0, 0) << QPoint(0, 1000);
}

void tst_WidgetRenderer::pageScrollMatchesAFullRender()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    m_renderer->resize(640, 480);
    load(QString::fromLatin1(StripedPage));
    m_page->mainFrame()->setScrollPosition(from);
    settle();
    m_renderer->render(QRect(0, 0, 640, 480));
    m_client.log.clear();

    m_page->mainFrame()->setScrollPosition(to);
    QTRY_VERIFY(!m_client.log.isEmpty());
    QVERIFY(quietFor(50, [&] { return m_client.log.size() > 1; }));
    // The scroll path alone, not a repaint of the whole view.
    QCOMPARE(m_client.log, QStringList { QStringLiteral("changed") });
    QCOMPARE(m_page->mainFrame()->scrollPosition(), to);
    QCOMPARE(*m_renderer->surface(), reference());
}

void tst_WidgetRenderer::resize_data()
{
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<QSize>("surface");
    QTest::addColumn<int>("stride");
    QTest::addColumn<QSize>("viewport");
    QTest::newRow("first") << QList<QSize> { QSize(640, 480) } << QSize(640, 480) << 2560
                           << QSize(640, 480);
    QTest::newRow("smaller-keeps-the-surface") << QList<QSize> { QSize(1024, 768), QSize(800, 600) }
                                               << QSize(1024, 768) << 4096 << QSize(800, 600);
    QTest::newRow("wider-replaces-it")
        << QList<QSize> { QSize(1024, 768), QSize(800, 600), QSize(1200, 600) } << QSize(1200, 600)
        << 4800 << QSize(1200, 600);
    QTest::newRow("taller-replaces-it") << QList<QSize> { QSize(640, 480), QSize(320, 500) }
                                        << QSize(320, 500) << 1280 << QSize(320, 500);
    QTest::newRow("zero") << QList<QSize> { QSize(0, 0) } << QSize(0, 0) << 0 << QSize(0, 0);
    QTest::newRow("negative") << QList<QSize> { QSize(-5, -7) } << QSize(0, 0) << 0 << QSize(0, 0);
    QTest::newRow("one-side-zero")
        << QList<QSize> { QSize(100, 0) } << QSize(0, 0) << 0 << QSize(100, 0);
    QTest::newRow("negative-after-a-size") << QList<QSize> { QSize(640, 480), QSize(-1, INT_MIN) }
                                           << QSize(640, 480) << 2560 << QSize(0, 0);
}

void tst_WidgetRenderer::resize()
{
    QFETCH(QList<QSize>, sizes);
    QFETCH(QSize, surface);
    QFETCH(int, stride);
    QFETCH(QSize, viewport);
    load(QStringLiteral("<html><body style='margin:0;background:#ff0000'></body></html>"));
    for (const QSize &size : sizes)
        m_renderer->resize(size.width(), size.height());
    QCOMPARE(m_renderer->surface()->size(), surface);
    QCOMPARE(m_renderer->surface()->bytesPerLine(), stride);
    QCOMPARE(m_page->viewportSize(), viewport);
    // Each resize renders the new viewport at once.
    QCOMPARE(m_client.log.size(), sizes.size());
    QCOMPARE(m_client.log.last(), rendered(QRect(QPoint(0, 0), viewport)));
    if (!viewport.isEmpty())
        QCOMPARE(m_renderer->surface()->pixel(viewport.width() - 1, viewport.height() - 1), Red);
}

void tst_WidgetRenderer::paintsIntoTheHostsMemory()
{
    load(QStringLiteral("<html><body style='margin:0;background:#ff0000'></body></html>"));
    m_renderer->resize(1024, 768);
    m_renderer->resize(320, 240);
    // The host sizes its memory by what it asked for last, not by the
    // larger surface the library kept.
    std::vector<quint32> host(320 * 240, 0xdeadbeef);
    m_renderer->setGlobalSurface(host.data());
    QCOMPARE(static_cast<void *>(m_renderer->pixels()), static_cast<void *>(host.data()));
    QCOMPARE(m_renderer->surface()->size(), QSize(320, 240));
    QCOMPARE(m_renderer->surface()->bytesPerLine(), 1280);

    m_renderer->render(QRect(0, 0, 320, 240));
    QCOMPARE(host.front(), quint32(Red));
    QCOMPARE(host.back(), quint32(Red));
    // Neither moving pixels nor rendering the strip copies the image away
    // from the host's memory.
    m_renderer->scroll(0, -10, QRect(0, 0, 320, 240));
    QCOMPARE(static_cast<void *>(m_renderer->pixels()), static_cast<void *>(host.data()));

    // Every resize lays the surface over the same memory at the new size.
    std::fill(host.begin(), host.end(), 0u);
    m_renderer->resize(160, 120);
    QCOMPARE(static_cast<void *>(m_renderer->pixels()), static_cast<void *>(host.data()));
    QCOMPARE(m_renderer->surface()->bytesPerLine(), 640);
    QCOMPARE(host[160 * 120 - 1], quint32(Red));
    QCOMPARE(host[160 * 120], 0u);

    // Null: nothing to paint into, but the client still hears of it.
    m_client.log.clear();
    m_renderer->setGlobalSurface(nullptr);
    QVERIFY(m_renderer->surface()->isNull());
    QVERIFY(!m_renderer->pixels());
    m_renderer->render(QRect(0, 0, 160, 120));
    QCOMPARE(m_client.log, QStringList { rendered(QRect(0, 0, 160, 120)) });
    m_renderer->scroll(0, 10, QRect(0, 0, 160, 120));
    // The next resize gives the renderer memory of its own again.
    m_renderer->resize(100, 100);
    QVERIFY(m_renderer->pixels());
    QVERIFY(static_cast<void *>(m_renderer->pixels()) != static_cast<void *>(host.data()));
    QCOMPARE(m_renderer->surface()->pixel(99, 99), Red);
}

void tst_WidgetRenderer::fullScreenElementAlone()
{
    m_renderer->resize(640, 480);
    load(QString::fromLatin1(StripedPage));
    const QWebElement box = m_page->mainFrame()->findFirstElement(QStringLiteral("#box"));
    QVERIFY(!box.isNull());

    m_renderer->setFullScreenElement(box);
    QVERIFY(m_client.log.isEmpty());
    m_renderer->surface()->fill(Marker);
    // A render of a small corner paints the whole element at the origin:
    // the element is not clipped to the requested rectangle.
    m_renderer->render(QRect(0, 0, 10, 10));
    QCOMPARE(m_renderer->surface()->pixel(0, 0), Blue);
    QCOMPARE(m_renderer->surface()->pixel(49, 49), Blue);
    QCOMPARE(m_renderer->surface()->pixel(50, 50), Marker);

    m_client.log.clear();
    m_renderer->setFullScreenElement(QWebElement());
    QCOMPARE(
        m_client.log, (QStringList { rendered(QRect(0, 0, 640, 480)), QStringLiteral("changed") }));
    QCOMPARE(*m_renderer->surface(), reference());
}

void tst_WidgetRenderer::clientMayDestroyTheRenderer()
{
    m_renderer->resize(320, 240);
    load(QStringLiteral("<html><body></body></html>"));
    m_client.onRendered = [this] { m_renderer.reset(); };
    m_renderer->setFullScreenElement(QWebElement());
    QVERIFY(!m_renderer);
    QCOMPARE(m_client.log.size(), 1);

    m_renderer.reset(new WidgetRenderer(m_page.data(), &m_client));
    m_renderer->connectPage();
    m_renderer->setThrottle(25);
    Q_EMIT m_page->repaintRequested(QRect(0, 0, 10, 10));
    m_renderer->setThrottle(0);
    QVERIFY(!m_renderer);
}

void tst_WidgetRenderer::pageGoneRendersNothing()
{
    m_renderer->resize(320, 240);
    load(QStringLiteral("<html><body style='background:#ff0000'></body></html>"));
    m_page.reset();
    m_renderer->surface()->fill(Marker);
    m_renderer->resize(400, 300);
    m_renderer->render(QRect(0, 0, 400, 300));
    m_renderer->scroll(0, 10, QRect(0, 0, 400, 300));
    m_renderer->setRepaintTracking(true);
    m_renderer->connectPage();
    QCOMPARE(m_client.log.size(), 3);
    QCOMPARE(m_renderer->surface()->size(), QSize(400, 300));
}

void tst_WidgetRenderer::detachedPageRendersNothing()
{
    m_renderer->resize(320, 240);
    load(QStringLiteral("<html><body style='background:#ff0000'></body></html>"));
    Q_EMIT m_page->repaintRequested(QRect(0, 0, 10, 10));
    m_renderer->detachPage();
    m_renderer->surface()->fill(Marker);
    // Neither what was collected nor what the page asks for now is rendered.
    Q_EMIT m_page->repaintRequested(QRect(0, 0, 20, 20));
    Q_EMIT m_page->scrollRequested(0, 10, QRect(0, 0, 320, 240));
    QCoreApplication::processEvents();
    QVERIFY(m_client.log.isEmpty());
    // Renders the browser asks for still tell the client, and paint nothing.
    m_renderer->render(QRect(0, 0, 320, 240));
    QCOMPARE(m_client.log, QStringList { rendered(QRect(0, 0, 320, 240)) });
    QCOMPARE(m_renderer->surface()->pixel(5, 5), Marker);
}

KAVRA_UNIT_TEST_MAIN(tst_WidgetRenderer)
#include "tst_widgetrenderer.moc"
