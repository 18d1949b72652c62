#include "engines/qtwebkit/KavraWebView.h"

#include "core/render/FpsCounter.h"
#include "engines/qtwebkit/ElementPlugin.h"
#include "engines/qtwebkit/PageOperations.h"
#include "engines/qtwebkit/WebPage.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QPainter>
#include <QWebElementCollection>
#include <QWebFrame>
#include <QWebPage>

#include <cstdio>

namespace KAVRA {

namespace {

const QImage::Format SurfaceFormat = QImage::Format_ARGB32_Premultiplied;

// Whether the element's document is still the one its frame shows.
bool shownInItsFrame(const QWebElement &element)
{
    const QWebFrame *frame = element.isNull() ? nullptr : element.webFrame();
    return frame && frame->documentElement() == element.document();
}

// Where the element is on the surface when shown in the page: its frames'
// offsets and scroll positions taken into account.
QRect surfaceRect(const QWebElement &element)
{
    QRect rect = element.geometry();
    for (QWebFrame *frame = element.webFrame(); frame; frame = frame->parentFrame()) {
        rect.translate(-frame->scrollPosition());
        if (frame->parentFrame())
            rect.translate(frame->geometry().topLeft());
    }
    return rect;
}

// One counter for the paints of every web view together.
FpsCounter &paintCounter()
{
    static FpsCounter counter("fps", 5);
    return counter;
}

} // namespace

KavraWebView::KavraWebView()
{
    setAutoFillBackground(false);
    connect(&m_animationGroup, &QParallelAnimationGroup::finished, this,
        &KavraWebView::AnimationFinished);
    connect(this, &QGraphicsWebView::loadProgress, this, &KavraWebView::LoadProgress);
    connect(this, &QGraphicsWebView::loadFinished, this, &KavraWebView::Update);
}

KavraWebView::~KavraWebView()
{
    fputs("----destroying webview\n", stderr);
    // The base class still emits while it is destroyed; this part is gone by then.
    disconnect(this, nullptr, this, nullptr);
    m_animationGroup.stop();
    m_animating = false;
    delete m_surface;
    m_surface = nullptr;
    delete m_elementImage;
    m_elementImage = nullptr;
}

void KavraWebView::addDirtyRect(const QRect &rect)
{
    {
        QMutexLocker lock(&m_mutex);
        m_pendingRegion = m_pendingRegion.united(rect);
        if (m_pendingRegion.rectCount() > MaxPendingRects)
            m_pendingRegion = QRegion(m_pendingRegion.boundingRect());
    }
    requestPass(rect);
}

void KavraWebView::watchPage()
{
    stopWatchingPage();
    QWebPage *shown = page();
    if (!shown)
        return;
    m_repaints = connect(shown, &QWebPage::repaintRequested, this,
        [this](const QRect &rect) { addDirtyRect(rect); });
    // A scroll moves everything the view shows.
    m_scrolls = connect(shown, &QWebPage::scrollRequested, this, [this] { repaintAll(); });
}

void KavraWebView::setClient(EnginePageClient *client, QObject *context)
{
    QWebPage *shown = page();
    if (!client || client == m_client || !shown)
        return;
    m_client = client;
    connect(this, &QGraphicsWebView::loadStarted, context, [client] { client->loadStarted(); });
    connect(this, &QGraphicsWebView::loadProgress, context,
        [client](int progress) { client->loadProgress(progress); });
    connect(this, &QGraphicsWebView::loadFinished, context,
        [client](bool ok) { client->loadFinished(ok); });
    connect(shown, &QWebPage::linkHovered, context,
        [client](const QString &link, const QString &title, const QString &text) {
            client->linkHovered(link, title, text);
        });
    connect(this, &QGraphicsWebView::titleChanged, context,
        [client](const QString &title) { client->titleChanged(title); });
    connect(this, &QGraphicsWebView::urlChanged, context,
        [client](const QUrl &url) { client->urlChanged(url); });
}

EnginePage *KavraWebView::enginePage()
{
    return dynamic_cast<WebPage *>(page());
}

void KavraWebView::attach(EnginePageClient *client, QObject *context)
{
    setClient(client, context);
    if (WebPage *shown = dynamic_cast<WebPage *>(page())) {
        shown->setFrameClient(client, context);
        m_context = context;
        connect(shown, &QWebPage::fullScreenRequested, context,
            [this](QWebFullScreenRequest request) { pageFullScreenRequested(request); });
        // A new document has no full-screen element, whatever the old one had.
        connect(shown->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, context, [this] {
            if (!elementFullScreen())
                return;
            const QWebElement element = m_fullScreenElement;
            setFullScreenElement(QWebElement(), false);
            announceFullScreen(false, element);
        });
    }
    watchPage();
}

void KavraWebView::detach(QObject *context)
{
    // A page torn down in the middle of a load still reports the end of it,
    // and the replies it aborts finish while it is half destroyed; nobody
    // may hear that from a view that is going away.
    disconnect(context);
    m_context = nullptr;
    PageOperations::disconnectPage(page(), context);
    // Its script may go on until the engine's call returns (at the latest at
    // the time limit), and the view may outlive its browser: it asks nobody.
    if (WebPage *shown = dynamic_cast<WebPage *>(page()))
        shown->detachHooks();
    stopWatchingPage();
}

void KavraWebView::repaintAll()
{
    addDirtyRect(boundingRect().toRect());
    update();
}

void KavraWebView::setFullScreenElement(const KavraPluginWidgetPrivate *plugin, bool copy)
{
    setFullScreenElement(ElementPlugin::elementOf(plugin), copy);
}

bool KavraWebView::requestElementFullScreen(int videoIndex)
{
    QWebPage *shown = page();
    if (!shown || !m_client || !m_context || !m_client->acceptsFullScreen())
        return false;
    QWebElement element;
    if (videoIndex < 0) {
        element = PageOperations::focusedElement(shown);
    } else {
        const QWebElementCollection videos
            = shown->mainFrame()->findAllElements(QStringLiteral("video"));
        if (videoIndex < videos.count())
            element = videos.at(videoIndex);
    }
    // The engine hands keys to the focused frame's document alone.
    if (element.isNull() || element.webFrame() != shown->currentFrame())
        return false;
    // The page's document armed for it when it was made (WebPage); the
    // request itself goes as the page's own, from inside a key press.
    const QString arm
        = QStringLiteral("var armed = this.ownerDocument.defaultView.__kavraFullScreenOnKey;"
                         " if (armed) armed(%1); !!armed");
    if (!element.evaluateJavaScript(arm.arg(QLatin1String("this"))).toBool())
        return false;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
    // The engine's own handling: the page's policy for a user's key (a new
    // window) is not the host's request.
    shown->QWebPage::event(&key);
    // A key the engine did not hand to the page leaves nothing armed.
    element.evaluateJavaScript(arm.arg(QLatin1String("null")));
    return true;
}

bool KavraWebView::exitElementFullScreen()
{
    if (!elementFullScreen())
        return false;
    // The page's own exit: it asks back (pageFullScreenRequested) and sees
    // its change events.
    QWebElement element = m_fullScreenElement;
    element.evaluateJavaScript(QStringLiteral("this.ownerDocument.webkitExitFullscreen();"));
    return true;
}

void KavraWebView::pageFullScreenRequested(QWebFullScreenRequest request)
{
    if (request.toggleOn()) {
        QWebElement element = request.element();
        if (element.isNull())
            return;
        if (!m_client || !m_context || !m_client->acceptsFullScreen()) {
            // Refused. Unanswered, the request would stay on the document's
            // stack of full-screen elements, and its change event would
            // reach the page with the next request's.
            element.evaluateJavaScript(
                QStringLiteral("this.ownerDocument.webkitExitFullscreen();"));
            return;
        }
        request.accept();
        setFullScreenElement(element, false, true);
        announceFullScreen(true, element);
        return;
    }
    if (!elementFullScreen())
        return;
    // The engine ends the exit, and the page hears of it, once the last copy
    // of the request is gone: at the end of this call.
    request.accept();
    const QWebElement element = m_fullScreenElement;
    setFullScreenElement(QWebElement(), false);
    announceFullScreen(false, element);
}

void KavraWebView::announceFullScreen(bool fullScreen, const QWebElement &element)
{
    QMetaObject::invokeMethod(
        this,
        [this, fullScreen, element] {
            if (!m_client || !m_context)
                return;
            QRect rect;
            if (shownInItsFrame(element)) {
                layOut();
                rect = fullScreen ? fullScreenTarget(element.geometry().size())
                                  : surfaceRect(element);
            }
            m_client->fullScreenChanged(fullScreen, rect);
        },
        Qt::QueuedConnection);
}

QRect KavraWebView::fullScreenTarget(const QSize &elementSize) const
{
    const QSize surfaceSize = m_surface ? m_surface->size() : viewSize();
    if (elementSize.isEmpty())
        return QRect(QPoint(0, 0), surfaceSize);
    const QSize scaled = elementSize.scaled(surfaceSize, Qt::KeepAspectRatio);
    return QRect(QPoint((surfaceSize.width() - scaled.width()) / 2,
                     (surfaceSize.height() - scaled.height()) / 2),
        scaled);
}

void KavraWebView::stopWatchingPage()
{
    disconnect(m_repaints);
    disconnect(m_scrolls);
}

void KavraWebView::layOut()
{
    // A hit test lays the frame out first, without changing hover state.
    if (QWebPage *shown = page())
        shown->mainFrame()->hitTestContent(QPoint(0, 0));
}

void KavraWebView::requestPass(const QRect &rect)
{
    // The render host repaints only when asked: the engine's own update of
    // the item reaches the scene before or after its report of the change,
    // and a pass made for it either finds nothing pending yet or nothing
    // left. Each rectangle that becomes pending asks the view for the pass
    // that paints it; requests made before that pass runs share it.
    QGraphicsScene *itemScene = scene();
    if (!itemScene)
        return;
    const QRectF sceneRect = mapRectToScene(QRectF(rect));
    const QList<QGraphicsView *> views = itemScene->views();
    for (QGraphicsView *view : views)
        view->viewport()->update(view->mapFromScene(sceneRect).boundingRect());
}

QRegion KavraWebView::pendingRegion() const
{
    QMutexLocker lock(&m_mutex);
    return m_pendingRegion;
}

QImage *KavraWebView::currentImage() const
{
    return m_fullScreenElement.isNull() || m_scaled ? m_surface : m_elementImage;
}

void KavraWebView::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QRegion region;
    {
        QMutexLocker lock(&m_mutex);
        region = m_pendingRegion;
        m_pendingRegion = QRegion();
    }
    // Repaints made on behalf of other browsers in the shared scene find
    // nothing pending here.
    if (region.isEmpty())
        return;

    const QPaintDevice *device = painter->device();
    const QSizeF itemSize = size();
    const QSize fits(qMin(device->width(), int(itemSize.width())),
        qMin(device->height(), int(itemSize.height())));
    if (m_surface && m_surfaceMayGrow
        && (fits.width() > m_surface->width() || fits.height() > m_surface->height())) {
        // Outgrown: a new surface, drawn whole, at a new address.
        delete m_surface;
        m_surface = nullptr;
        region = QRegion(QRect(QPoint(0, 0), fits));
    }
    if (!m_surface) {
        // A view of no size yet (Init with 0 x 0) keeps what is pending and
        // gets its surface once it has been given a size.
        if (fits.isEmpty()) {
            QMutexLocker lock(&m_mutex);
            m_pendingRegion = m_pendingRegion.united(region);
            return;
        }
        m_surface = new QImage(fits, SurfaceFormat);
    }

    paintCounter().tick();

    QRect bounds = region.boundingRect();
    QPainter surfacePainter(m_surface);
    surfacePainter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    surfacePainter.setClipRect(bounds, Qt::ReplaceClip);
    if (m_fullScreenElement.isNull()) {
        QGraphicsWebView::paint(&surfacePainter, option, widget);
    } else if (m_scaled) {
        // Any change of the element changes the whole scaled picture.
        bounds = m_surface->rect();
        surfacePainter.setClipping(false);
        surfacePainter.fillRect(bounds, Qt::black);
        // The element's renderer is replaced as the page restyles it for
        // full screen: render() would read the old one after laying out, so
        // the layout comes first and the geometry after it.
        layOut();
        const QRect geometry = m_fullScreenElement.geometry();
        if (!geometry.isEmpty()) {
            const QRect target = fullScreenTarget(geometry.size());
            surfacePainter.translate(target.topLeft());
            surfacePainter.scale(qreal(target.width()) / geometry.width(),
                qreal(target.height()) / geometry.height());
            m_fullScreenElement.render(&surfacePainter);
        }
    } else {
        if (m_copy)
            surfacePainter.setClipping(false);
        m_flipRegion = QRegion(0, 0, m_surface->width(), m_surface->height());
        m_fullScreenElement.render(&surfacePainter);
    }
    surfacePainter.end();

    if (!m_animating)
        m_flipRegion = m_flipRegion.united(region);

    if (!m_fullScreenElement.isNull() && m_copy && m_elementImage) {
        const QRect geometry = m_fullScreenElement.geometry();
        QPainter elementPainter(m_elementImage);
        elementPainter.drawImage(QRect(QPoint(0, 0), m_elementImage->size()), *m_surface,
            QRect(0, 0, geometry.width(), geometry.height()));
        elementPainter.end();
    }

    ++m_paintCount;
    Q_EMIT dirty(bounds);
}

void KavraWebView::setFullScreenElement(const QWebElement &element, bool copy, bool scaled)
{
    m_scaled = scaled && !element.isNull();
    if (!element.isNull() && !m_scaled) {
        delete m_elementImage;
        const QRect geometry = element.geometry();
        m_elementImage = new QImage(geometry.right() - geometry.left() + 1,
            geometry.bottom() - geometry.top() + 1, SurfaceFormat);
    }
    m_fullScreenElement = element;
    m_copy = copy;
    if (m_surface) {
        m_surface->fill(0);
        const QRect whole(0, 0, m_surface->width(), m_surface->height());
        m_flipRegion = QRegion(whole);
        QMutexLocker lock(&m_mutex);
        m_pendingRegion = QRegion(whole);
    }
    requestPass(boundingRect().toAlignedRect());
}

void KavraWebView::AnimationFinished()
{
    fputs("---animation finished\n", stderr);
    m_animating = false;
    m_animateRegion = QRegion();
    update();
}

void KavraWebView::LoadProgress(int) { }

void KavraWebView::Update()
{
    update();
}

} // namespace KAVRA
