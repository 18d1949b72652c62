#include "engines/qtwebkit/WidgetRenderer.h"

#include "core/Lifecycle.h"
#include "core/render/RepaintCollector.h"
#include "engines/qtwebkit/ElementPlugin.h"
#include "engines/qtwebkit/PageOperations.h"
#include "engines/qtwebkit/WebPage.h"

#include <QPainter>
#include <QTimer>
#include <QWebFrame>
#include <QWebPage>

#include <limits>

namespace KAVRA {

namespace {

const int MaxFramesPerSecond = 1000;
// Queued: every request of one pass lands in the collector before the one
// render. Unique: switching modes back and forth never doubles a connection.
const Qt::ConnectionType QueuedOnce
    = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);

} // namespace

WidgetRenderer::WidgetRenderer(QWebPage *page, Client *client, Lifecycle *owner, QObject *parent)
    : QObject(parent)
    , m_page(page)
    , m_client(client)
    , m_owner(owner)
    , m_collector(new RepaintCollector(this))
    , m_throttle(new QTimer(this))
    , m_surface(new QImage)
{ }

WidgetRenderer::~WidgetRenderer() = default;

void WidgetRenderer::connectPage()
{
    if (!m_page)
        return;
    connect(m_page, &QWebPage::repaintRequested, m_collector, &RepaintCollector::addRect,
        Qt::UniqueConnection);
    connect(
        m_page, &QWebPage::scrollRequested, this, &WidgetRenderer::scroll, Qt::UniqueConnection);
    if (!m_throttle->isActive())
        connect(m_collector, &RepaintCollector::changed, this, &WidgetRenderer::flush, QueuedOnce);
}

void WidgetRenderer::detachPage()
{
    if (m_page) {
        m_page->disconnect(this);
        m_page->disconnect(m_collector);
    }
    m_page = nullptr;
    m_collector->clear();
}

EnginePage *WidgetRenderer::enginePage()
{
    return dynamic_cast<WebPage *>(m_page.data());
}

QObject *WidgetRenderer::pageObject()
{
    return m_page;
}

void WidgetRenderer::attach(EnginePageClient *client, QObject *context)
{
    WebPage *page = dynamic_cast<WebPage *>(m_page.data());
    if (!page)
        return;
    page->setMainFrameClient(client, context);
    connectPage();
    // The main frame is wired as its child frames are, so that a host that
    // asked for the script object finds window.kavra in its pages and not
    // only in their frames.
    page->setFrameClient(client, context);
}

void WidgetRenderer::detach(QObject *context)
{
    // A page torn down in the middle of a load still reports the end of it;
    // nobody may hear that from a page that is going away.
    PageOperations::disconnectPage(m_page, context);
    // Its script may go on until the engine's call returns, asking nobody.
    if (WebPage *page = dynamic_cast<WebPage *>(m_page.data()))
        page->detachHooks();
    detachPage();
}

void WidgetRenderer::setFullScreenElement(const KavraPluginWidgetPrivate *plugin)
{
    setFullScreenElement(ElementPlugin::elementOf(plugin));
}

void WidgetRenderer::addRepaintRect(const QRect &rect)
{
    m_collector->addRect(rect);
}

uchar *WidgetRenderer::pixels() const
{
    return const_cast<uchar *>(m_surface->constBits());
}

QImage WidgetRenderer::imageOverGlobalSurface() const
{
    const qint64 bytesPerLine = qint64(m_viewportSize.width()) * 4;
    if (bytesPerLine > std::numeric_limits<int>::max())
        return QImage();
    return QImage(static_cast<uchar *>(m_globalSurface), m_viewportSize.width(),
        m_viewportSize.height(), int(bytesPerLine), SurfaceFormat);
}

void WidgetRenderer::resize(int width, int height)
{
    m_viewportSize = QSize(qMax(width, 0), qMax(height, 0));
    if (m_globalSurface)
        *m_surface = imageOverGlobalSurface();
    else if (m_surface->width() < m_viewportSize.width()
        || m_surface->height() < m_viewportSize.height())
        *m_surface = QImage(m_viewportSize, SurfaceFormat);
    if (m_page)
        m_page->setViewportSize(m_viewportSize);
    render(QRect(QPoint(0, 0), m_viewportSize));
}

void WidgetRenderer::setGlobalSurface(void *memory)
{
    m_globalSurface = memory;
    // At the viewport's size, which the host knows, rather than that of a
    // surface kept larger by an earlier resize, which it cannot ask for.
    *m_surface = memory ? imageOverGlobalSurface() : QImage();
}

void WidgetRenderer::render(const QRect &rect)
{
    const Lifecycle::Scope busy(m_owner);
    if (m_page && !m_surface->isNull()) {
        QPainter painter(m_surface.data());
        if (m_fullScreenElement.isNull())
            m_page->mainFrame()->render(&painter, QWebFrame::ContentsLayer, QRegion(rect));
        else
            m_fullScreenElement.render(&painter);
    }
    m_client->surfaceRendered(rect);
}

void WidgetRenderer::flush()
{
    const QRect rect = m_collector->rect();
    if (rect.isNull())
        return;
    m_collector->clear();
    render(rect);
}

void WidgetRenderer::setThrottle(int framesPerSecond)
{
    if (framesPerSecond <= 0) {
        disconnect(m_throttle, &QTimer::timeout, this, &WidgetRenderer::flush);
        m_throttle->stop();
        const QPointer<WidgetRenderer> self(this);
        flush();
        if (!self)
            return;
        connect(m_collector, &RepaintCollector::changed, this, &WidgetRenderer::flush, QueuedOnce);
        return;
    }
    disconnect(m_collector, &RepaintCollector::changed, this, &WidgetRenderer::flush);
    m_throttle->start(1000 / qMin(framesPerSecond, MaxFramesPerSecond));
    connect(m_throttle, &QTimer::timeout, this, &WidgetRenderer::flush, Qt::UniqueConnection);
}

int WidgetRenderer::throttleInterval() const
{
    return m_throttle->isActive() ? m_throttle->interval() : 0;
}

void WidgetRenderer::setRepaintTracking(bool on)
{
    if (!m_page)
        return;
    if (!on) {
        disconnect(m_page, &QWebPage::repaintRequested, m_collector, &RepaintCollector::addRect);
        return;
    }
    connect(m_page, &QWebPage::repaintRequested, m_collector, &RepaintCollector::addRect,
        Qt::UniqueConnection);
    render(m_surface->rect());
}

void WidgetRenderer::setFullScreenElement(const QWebElement &element)
{
    m_fullScreenElement = element;
    if (!element.isNull())
        return;
    const Lifecycle::Scope busy(m_owner);
    const QPointer<WidgetRenderer> self(this);
    render(m_surface->rect());
    if (self)
        m_client->surfaceChanged();
}

void WidgetRenderer::scroll(int dx, int dy, const QRect &rectToScroll)
{
    const Lifecycle::Scope busy(m_owner);
    QRegion exposed;
    if (!m_surface->isNull() && (dx || dy)) {
        const QRect area = rectToScroll & m_surface->rect();
        const QRect source = area.translated(-dx, -dy) & area;
        if (source.isEmpty()) {
            exposed = area;
        } else {
            // Source and destination overlap: take the kept pixels out first.
            const QImage kept = m_surface->copy(source);
            const QRect destination = source.translated(dx, dy);
            QPainter painter(m_surface.data());
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(destination.topLeft(), kept);
            painter.end();
            exposed = QRegion(area).subtracted(destination);
        }
    }
    // The page even in full-screen mode: a scroll moved the page's pixels.
    if (m_page && !exposed.isEmpty()) {
        QPainter painter(m_surface.data());
        m_page->mainFrame()->render(&painter, QWebFrame::ContentsLayer, exposed);
    }
    m_client->surfaceChanged();
}

} // namespace KAVRA
