#include "WpeView.h"

#include "WpePage.h"

#include <QNetworkAccessManager>

#include <wayland-server-core.h>
#include <wayland-server-protocol.h>
#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>

#include <cstring>

namespace KAVRA {

namespace {

// The display rate the web process is let draw at.
const int FrameIntervalMs = 16;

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

WpeView::WpeView(PageHooks *hooks, QNetworkAccessManager *network, const PageOptions &)
    : m_size(InitialWidth, InitialHeight)
{
    // The page loads through the engine's network process; the library's
    // network access is kept only as the page's, as every engine keeps it.
    if (network)
        network->setParent(this);

    ExportTarget *target = new ExportTarget;
    target->view = this;
    target->exportable = wpe_view_backend_exportable_fdo_create(
        &ExportClient, target, InitialWidth, InitialHeight);
    m_exportable = target->exportable;
    m_target = target;
    wpe_view_backend *backend = wpe_view_backend_exportable_fdo_get_view_backend(m_exportable);
    // A view that is not visible gets no frames.
    wpe_view_backend_add_activity_state(backend,
        wpe_view_activity_state_visible | wpe_view_activity_state_focused
            | wpe_view_activity_state_in_window);
    WebKitWebViewBackend *viewBackend
        = webkit_web_view_backend_new(backend, destroyBackend, target);
    m_webView = webkit_web_view_new(viewBackend);
    m_page.reset(new WpePage(m_webView));
    m_page->setHooks(hooks);
    m_page->setViewportSize(m_size);
    // The page holds the view from now on.
    g_object_unref(m_webView);

    m_frameClock.setSingleShot(true);
    m_frameClock.setInterval(FrameIntervalMs);
    connect(&m_frameClock, &QTimer::timeout, this,
        [this] { wpe_view_backend_exportable_fdo_dispatch_frame_complete(m_exportable); });
}

WpeView::~WpeView()
{
    static_cast<ExportTarget *>(m_target)->view = nullptr;
    m_page.reset();
}

void WpeView::frameArrived(wpe_fdo_shm_exported_buffer *buffer)
{
    wl_shm_buffer *shm = wpe_fdo_shm_exported_buffer_get_shm_buffer(buffer);
    const int width = wl_shm_buffer_get_width(shm);
    const int height = wl_shm_buffer_get_height(shm);
    const int stride = wl_shm_buffer_get_stride(shm);
    const uint32_t format = wl_shm_buffer_get_format(shm);
    if (width > 0 && height > 0
        && (format == WL_SHM_FORMAT_ARGB8888 || format == WL_SHM_FORMAT_XRGB8888)) {
        if (!m_surface || m_surface->size() != QSize(width, height))
            m_surface.reset(new QImage(width, height, QImage::Format_ARGB32_Premultiplied));
        // Both formats are premultiplied B, G, R, A bytes in memory, as the
        // surface is; an X byte is undefined and becomes opaque.
        wl_shm_buffer_begin_access(shm);
        const uchar *source = static_cast<const uchar *>(wl_shm_buffer_get_data(shm));
        const int rowBytes = width * 4;
        for (int y = 0; y < height; ++y) {
            uchar *row = m_surface->scanLine(y);
            std::memcpy(row, source + y * stride, rowBytes);
            if (format == WL_SHM_FORMAT_XRGB8888) {
                for (int x = 3; x < rowBytes; x += 4)
                    row[x] = 0xff;
            }
        }
        wl_shm_buffer_end_access(shm);
        ++m_paintCount;
        // The backend says nothing of what changed in the frame.
        Q_EMIT dirty(QRect(0, 0, width, height));
    }
    wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(m_exportable, buffer);
    if (!m_frameClock.isActive())
        m_frameClock.start();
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
}

void WpeView::resizeView(const QSize &size)
{
    if (size.isEmpty() || size == m_size)
        return;
    m_size = size;
    m_page->setViewportSize(size);
    wpe_view_backend_dispatch_set_size(
        wpe_view_backend_exportable_fdo_get_view_backend(m_exportable), uint32_t(size.width()),
        uint32_t(size.height()));
}

QImage *WpeView::currentImage() const
{
    return m_surface.get();
}

// Not yet on WPE: the surface is the web process's frame, at the view's size.
void WpeView::setSurfaceMayGrow(bool) { }

void WpeView::addDirtyRect(const QRect &) { }

void WpeView::repaintAll() { }

void WpeView::takeFocus() { }

int WpeView::cursorShape() const
{
    return Qt::ArrowCursor;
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
