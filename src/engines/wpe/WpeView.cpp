#include "WpeView.h"

#include "WpeContext.h"
#include "WpePage.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPainter>

#include <wayland-server-core.h>
#include <wayland-server-protocol.h>
#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>

#include <cstring>
#include <vector>

namespace KAVRA {

namespace {

// The display rate the web process is let draw at.
const int FrameIntervalMs = 16;

// How long a frame may take to come before the engine counts as idle: a
// committed document and a new size always paint, and the wait only bounds
// a web process that never does; a finished load and input often change
// nothing, and a frame they cause comes within a few display frames.
const int PaintsSurelyIdleMs = 1000;
const int PaintsMaybeIdleMs = 100;
// A frame let come this recently may be on its way, drawn before what is
// expected was sent.
const qint64 DrawingMs = 50;

// Whether every pixel of the image is the same.
bool uniform(const QImage &image)
{
    const uint32_t first = *reinterpret_cast<const uint32_t *>(image.constBits());
    for (int y = 0; y < image.height(); ++y) {
        const uint32_t *row = reinterpret_cast<const uint32_t *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] != first)
                return false;
        }
    }
    return true;
}

qint64 nowMs()
{
    return g_get_monotonic_time() / 1000;
}

// Whether pages paint yet, and the views that may hold a frame until then.
bool painting = false;
QList<WpeView *> &views()
{
    static QList<WpeView *> list;
    return list;
}

// The largest surface without large surfaces: the built-in engine's render
// host's size.
const QSize SurfaceBound(1280, 720);

void onLoadChanged(WebKitWebView *, WebKitLoadEvent event, gpointer view)
{
    // The new document paints; what the finished load still changed comes
    // soon after, if anything does.
    if (event == WEBKIT_LOAD_COMMITTED)
        static_cast<WpeView *>(view)->expectFrame(PaintsSurelyIdleMs);
    else if (event == WEBKIT_LOAD_FINISHED)
        static_cast<WpeView *>(view)->expectFrame(PaintsMaybeIdleMs);
}

// WPE tells no cursor; what the pointer is over gives the shapes a host
// shows most: a link's hand and an editable element's text beam.
void onMouseTarget(WebKitWebView *, WebKitHitTestResult *hit, guint, gpointer view)
{
    int shape = Qt::ArrowCursor;
    if (webkit_hit_test_result_context_is_link(hit))
        shape = Qt::PointingHandCursor;
    else if (webkit_hit_test_result_context_is_editable(hit))
        shape = Qt::IBeamCursor;
    static_cast<WpeView *>(view)->setCursorShape(shape);
}

// The backend's callbacks go here. The web view owns the backend and may
// outlive the WpeView by a little; the record, the backend's, outlives both.
struct ExportTarget
{
    WpeView *view = nullptr;
    wpe_view_backend_exportable_fdo *exportable = nullptr;
};

void exportShmBuffer(void *data, wpe_fdo_shm_exported_buffer *buffer)
{
    ExportTarget *target = static_cast<ExportTarget *>(data);
    if (target->view)
        target->view->frameArrived(buffer);
    else
        wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(
            target->exportable, buffer);
}

void destroyBackend(gpointer data)
{
    ExportTarget *target = static_cast<ExportTarget *>(data);
    wpe_view_backend_exportable_fdo_destroy(target->exportable);
    delete target;
}

const wpe_view_backend_exportable_fdo_client ExportClient
    = { nullptr, nullptr, exportShmBuffer, nullptr, nullptr };

// Until the browser's Init gives the size.
const int InitialWidth = 640;
const int InitialHeight = 480;

} // namespace

WpeView::WpeView(PageHooks *hooks, QNetworkAccessManager *network, const PageOptions &options)
    : m_size(InitialWidth, InitialHeight)
{
    // The page loads through the engine's network process; the library's
    // network access is kept only as the page's, as every engine keeps it.
    if (network)
        network->setParent(this);

    WebKitWebContext *context = WpeContext::acquire(WpeNetworkSettings());
    m_webView = makeWebView(context, nullptr);
    views().append(this);
    m_page.reset(new WpePage(m_webView, context, hooks, options));
    m_page->setViewportSize(m_size);
    m_page->setInputObserver([this] { expectFrame(PaintsMaybeIdleMs); });
    m_page->setViewportPainter([this](QPainter *painter) {
        // What the web process showed last, the only picture of the page
        // outside its process.
        painter->fillRect(QRect(QPoint(0, 0), m_size), Qt::white);
        if (m_surface)
            painter->drawImage(0, 0, *m_surface);
    });
    connectWebView();
    // The page holds the view from now on.
    g_object_unref(m_webView);
    m_page->setViewMaker([this](WebKitWebContext *other) {
        g_signal_handlers_disconnect_by_data(m_webView, this);
        WebKitWebView *view = makeWebView(other, m_webView);
        m_webView = view;
        connectWebView();
        return view;
    });

    m_frameClock.setSingleShot(true);
    m_frameClock.setInterval(FrameIntervalMs);
    connect(&m_frameClock, &QTimer::timeout, this, [this] {
        ++m_framesLet;
        m_lastLetMs = nowMs();
        wpe_view_backend_exportable_fdo_dispatch_frame_complete(m_exportable);
    });
    m_idleClock.setSingleShot(true);
    connect(&m_idleClock, &QTimer::timeout, this, [this] {
        // Before painting starts the frame awaited is held, not missing.
        if (!m_expecting || !painting)
            return;
        // Nothing more came: the surface shows what the page has to show.
        m_expecting = false;
        painted(m_held);
        m_held = QRect();
    });
}

void WpeView::connectWebView()
{
    // After the page's own, whenever the page connected: the page's client
    // hears of a finished load first, and the expected frame is known when
    // it asks (LoadPaintTracker).
    g_signal_connect_after(m_webView, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(m_webView, "mouse-target-changed", G_CALLBACK(onMouseTarget), this);
}

WebKitWebView *WpeView::makeWebView(WebKitWebContext *context, WebKitWebView *like)
{
    // The previous view's frames, still on their way or held until pages
    // paint, are given back unseen.
    if (m_target) {
        m_unpainted = QImage();
        static_cast<ExportTarget *>(m_target)->view = nullptr;
    }
    // The engine keeps the last size a view of no size had.
    const QSize size = m_size.isEmpty() ? QSize(InitialWidth, InitialHeight) : m_size;
    ExportTarget *target = new ExportTarget;
    target->view = this;
    target->exportable = wpe_view_backend_exportable_fdo_create(
        &ExportClient, target, uint32_t(size.width()), uint32_t(size.height()));
    m_exportable = target->exportable;
    m_target = target;
    wpe_view_backend *backend = wpe_view_backend_exportable_fdo_get_view_backend(m_exportable);
    // A view that is not visible gets no frames.
    wpe_view_backend_add_activity_state(backend,
        wpe_view_activity_state_visible | wpe_view_activity_state_focused
            | wpe_view_activity_state_in_window);
    WebKitWebViewBackend *viewBackend
        = webkit_web_view_backend_new(backend, destroyBackend, target);
    if (!like)
        return webkit_web_view_new_with_context(viewBackend, context);
    // The same settings and content (style sheets, scripts) as before.
    WebKitWebView *view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "backend", viewBackend,
        "web-context", context, "settings", webkit_web_view_get_settings(like),
        "user-content-manager", webkit_web_view_get_user_content_manager(like), nullptr));
    webkit_web_view_set_zoom_level(view, webkit_web_view_get_zoom_level(like));
    return view;
}

WpeView::~WpeView()
{
    views().removeOne(this);
    static_cast<ExportTarget *>(m_target)->view = nullptr;
    g_signal_handlers_disconnect_by_data(m_webView, this);
    m_page.reset();
}

void WpeView::expectFrame(int idleMs)
{
    // The web process draws a frame only once the previous one was let
    // come. One let come just now, or the first one of all (the empty
    // document the process starts with), may already be drawing what was
    // there before: the frame after it is the one expected.
    const bool mayBeDrawing
        = m_frameClock.isActive() || m_framesLet == 0 || nowMs() - m_lastLetMs < DrawingMs;
    const quint64 after = m_framesLet + (mayBeDrawing ? 1 : 0);
    m_expectedAfter = m_expecting ? qMax(m_expectedAfter, after) : after;
    m_expecting = true;
    if (!m_idleClock.isActive() || m_idleClock.remainingTime() < idleMs)
        m_idleClock.start(idleMs);
}

void WpeView::painted(const QRect &rect)
{
    ++m_paintCount;
    Q_EMIT dirty(rect);
}

QRect WpeView::copyFrame(const uchar *pixels, int width, int height, int stride, bool opaque)
{
    const QSize frame(width, height);
    const QSize fits = m_surfaceMayGrow ? frame : frame.boundedTo(SurfaceBound);
    // As the built-in engine's surface: made at the first paint, replaced
    // only when large surfaces are on and the view has outgrown it.
    const bool fresh = !m_surface
        || (m_surfaceMayGrow
            && (fits.width() > m_surface->width() || fits.height() > m_surface->height()));
    if (fresh)
        m_surface.reset(new QImage(fits, QImage::Format_ARGB32_Premultiplied));

    // Both formats are premultiplied 0xAARRGGBB words, as the surface is;
    // an X byte is undefined and becomes opaque.
    const int columns = qMin(width, m_surface->width());
    const int rows = qMin(height, m_surface->height());
    std::vector<uint32_t> opaqueRow(opaque ? size_t(columns) : 0);
    int top = -1, bottom = -1, left = columns, right = -1;
    for (int y = 0; y < rows; ++y) {
        const uint32_t *source = reinterpret_cast<const uint32_t *>(pixels + size_t(y) * stride);
        if (opaque) {
            for (int x = 0; x < columns; ++x)
                opaqueRow[size_t(x)] = source[x] | 0xff000000u;
            source = opaqueRow.data();
        }
        uint32_t *row = reinterpret_cast<uint32_t *>(m_surface->scanLine(y));
        int first = 0, last = columns - 1;
        if (!fresh) {
            if (std::memcmp(row, source, size_t(columns) * 4) == 0)
                continue;
            while (row[first] == source[first])
                ++first;
            while (row[last] == source[last])
                --last;
        }
        std::memcpy(row + first, source + first, size_t(last - first + 1) * 4);
        if (top < 0)
            top = y;
        bottom = y;
        left = qMin(left, first);
        right = qMax(right, last);
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

void WpeView::startPainting()
{
    if (painting)
        return;
    painting = true;
    const QList<WpeView *> holding = views();
    for (WpeView *view : holding) {
        if (view->m_unpainted.isNull())
            continue;
        const QImage frame = view->m_unpainted;
        view->m_unpainted = QImage();
        view->showFrame(
            frame.constBits(), frame.width(), frame.height(), frame.bytesPerLine(), false);
        view->letNextFrameCome();
    }
}

void WpeView::frameArrived(wpe_fdo_shm_exported_buffer *buffer)
{
    wl_shm_buffer *shm = wpe_fdo_shm_exported_buffer_get_shm_buffer(buffer);
    const int width = wl_shm_buffer_get_width(shm);
    const int height = wl_shm_buffer_get_height(shm);
    const int stride = wl_shm_buffer_get_stride(shm);
    const uint32_t format = wl_shm_buffer_get_format(shm);
    const bool usable = width > 0 && height > 0 && !m_size.isEmpty()
        && (format == WL_SHM_FORMAT_ARGB8888 || format == WL_SHM_FORMAT_XRGB8888);
    const bool opaque = format == WL_SHM_FORMAT_XRGB8888;
    if (usable) {
        wl_shm_buffer_begin_access(shm);
        const uchar *pixels = static_cast<const uchar *>(wl_shm_buffer_get_data(shm));
        if (painting) {
            showFrame(pixels, width, height, stride, opaque);
        } else {
            // Kept until pages paint, the buffer given back now: it goes
            // with its web process, which may end first. The process draws
            // no other frame until this one is let come.
            m_unpainted = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < height; ++y) {
                uint32_t *row = reinterpret_cast<uint32_t *>(m_unpainted.scanLine(y));
                std::memcpy(row, pixels + size_t(y) * stride, size_t(width) * 4);
                if (opaque) {
                    for (int x = 0; x < width; ++x)
                        row[x] |= 0xff000000u;
                }
            }
        }
        wl_shm_buffer_end_access(shm);
    }
    wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(m_exportable, buffer);
    if (painting || !usable)
        letNextFrameCome();
}

void WpeView::showFrame(const uchar *pixels, int width, int height, int stride, bool opaque)
{
    const QRect changed = copyFrame(pixels, width, height, stride, opaque);
    // Before its first document a view shows the empty one, all one colour:
    // the first frame that shows more is the page's, not one drawn before
    // the load, and waiting for another that may never come would hold the
    // view's first OnLoadPainted for its whole bound.
    bool firstShowsPage = false;
    if (!m_shownContent && !uniform(*m_surface))
        firstShowsPage = m_shownContent = true;
    if (m_expecting && m_framesLet < m_expectedAfter && !firstShowsPage) {
        // Drawn before: told together with the frame expected, so that
        // the paint after a finished load is the load's.
        m_held = m_held.united(changed);
    } else if (m_expecting) {
        // The frame expected, changed or not: the surface shows it.
        m_expecting = false;
        m_idleClock.stop();
        painted(m_held.united(changed));
        m_held = QRect();
    } else if (!changed.isEmpty()) {
        // The web process redraws unchanged frames too: those are no
        // paint.
        painted(changed);
    }
}

void WpeView::letNextFrameCome()
{
    // The display's rate is counted from the last frame let come, not from
    // this one's arrival: a frame that took long to draw is not followed by
    // a whole interval more.
    if (!m_frameClock.isActive())
        m_frameClock.start(
            int(qBound<qint64>(0, m_lastLetMs + FrameIntervalMs - nowMs(), FrameIntervalMs)));
}

EnginePage *WpeView::enginePage()
{
    return m_page.get();
}

void WpeView::attach(EnginePageClient *client, QObject *context)
{
    m_page->setClient(client, context);
}

void WpeView::detach(QObject *)
{
    m_page->setClient(nullptr, nullptr);
    m_page->detachHooks();
}

void WpeView::resizeView(const QSize &asked)
{
    // A negative side is none, as the built-in engine's view takes it.
    const QSize size = asked.expandedTo(QSize(0, 0));
    if (size == m_size)
        return;
    m_size = size;
    m_page->setViewportSize(size);
    // A view of no size paints nothing (frameArrived); the engine keeps
    // the last size it had.
    if (size.isEmpty())
        return;
    wpe_view_backend_dispatch_set_size(
        wpe_view_backend_exportable_fdo_get_view_backend(m_exportable), uint32_t(size.width()),
        uint32_t(size.height()));
    expectFrame(PaintsSurelyIdleMs);
}

QImage *WpeView::currentImage() const
{
    return m_surface.get();
}

void WpeView::setSurfaceMayGrow(bool mayGrow)
{
    // The next frame makes the larger surface.
    m_surfaceMayGrow = mayGrow;
}

void WpeView::addDirtyRect(const QRect &) { }

void WpeView::repaintAll() { }

void WpeView::takeFocus() { }

int WpeView::cursorShape() const
{
    return m_cursorShape;
}

void WpeView::setCursorShape(int shape)
{
    if (shape == m_cursorShape)
        return;
    m_cursorShape = shape;
    // Told as the built-in engine's item tells it, in a later pass: the
    // engine is inside its signal now.
    QCoreApplication::postEvent(this, new QEvent(QEvent::CursorChange));
}

void WpeView::setFullScreenElement(const KavraPluginWidgetPrivate *, bool) { }

bool WpeView::requestElementFullScreen(int)
{
    return false;
}

bool WpeView::exitElementFullScreen()
{
    return false;
}

} // namespace KAVRA
