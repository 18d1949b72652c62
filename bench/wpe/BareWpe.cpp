// kavra-bench-wpe-bare: WPE WebKit with nothing around it, driven as the
// library's WPE engine drives it (the fdo backend in shared-memory mode, one
// exportable backend per view, each frame copied into a B, G, R, A surface,
// the next one let through 16 ms after the one before), under a plain GLib
// main loop. What it measures is the engine's floor, which the library on WPE is compared
// with, figure by figure:
//
//   kavra-bench-wpe-bare start|frames|idle|memory BASE_URL
//
// The figures and their checks are those of kavra-bench-pages'
// tree-start, tree-frames, tree-idle and tree-memory (TreeScenario.h), the
// last three measured by the same code (TreeFigures.h); both print
// "result KEY VALUE" lines. Exit status: 0 measured, 1 a load failed,
// 2 timed out, 3 bad arguments, 4 the surface did not show the page.
#include "../pages/Measure.h"
#include "../pages/PageMarks.h"
#include "../pages/TreeFigures.h"

#include <glib.h>
#include <wayland-server-core.h>
#include <wayland-server-protocol.h>
#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>
#include <wpe/wpe.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const int Width = 1280;
const int Height = 720;
const unsigned FrameIntervalMs = 16;
// As the library's engine: an idle scrollable page redraws for its
// scrollbars.
const char NoScrollbars[] = "::-webkit-scrollbar { display: none; }";

struct View
{
    wpe_view_backend_exportable_fdo *exportable = nullptr;
    WebKitWebView *webView = nullptr;
    const PageMarks::Page *marks = nullptr;
    std::vector<unsigned char> surface;
    int width = 0;
    int height = 0;
    long frames = 0;
    double lastFrameMs = 0;
    double lastLetMs = 0;
    guint frameClock = 0;
    bool loadFailed = false;
    std::function<void()> onFrame;

    bool shown() const
    {
        return marks && PageMarks::shown(*marks, surface.data(), width * 4, width, height);
    }
};

gboolean frameClockFired(gpointer data)
{
    View *view = static_cast<View *>(data);
    view->frameClock = 0;
    view->lastLetMs = Measure::wallMs();
    wpe_view_backend_exportable_fdo_dispatch_frame_complete(view->exportable);
    return G_SOURCE_REMOVE;
}

void exportShmBuffer(void *data, wpe_fdo_shm_exported_buffer *buffer)
{
    View *view = static_cast<View *>(data);
    wl_shm_buffer *shm = wpe_fdo_shm_exported_buffer_get_shm_buffer(buffer);
    const int width = wl_shm_buffer_get_width(shm);
    const int height = wl_shm_buffer_get_height(shm);
    const int stride = wl_shm_buffer_get_stride(shm);
    const uint32_t format = wl_shm_buffer_get_format(shm);
    const bool copied = width > 0 && height > 0
        && (format == WL_SHM_FORMAT_ARGB8888 || format == WL_SHM_FORMAT_XRGB8888);
    if (copied) {
        view->width = width;
        view->height = height;
        view->surface.resize(size_t(width) * size_t(height) * 4);
        wl_shm_buffer_begin_access(shm);
        const unsigned char *source
            = static_cast<const unsigned char *>(wl_shm_buffer_get_data(shm));
        const int rowBytes = width * 4;
        for (int y = 0; y < height; ++y) {
            unsigned char *row = view->surface.data() + size_t(y) * size_t(rowBytes);
            std::memcpy(row, source + size_t(y) * size_t(stride), size_t(rowBytes));
            if (format == WL_SHM_FORMAT_XRGB8888) {
                for (int x = 3; x < rowBytes; x += 4)
                    row[x] = 0xff;
            }
        }
        wl_shm_buffer_end_access(shm);
        ++view->frames;
        view->lastFrameMs = Measure::wallMs();
    }
    wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(view->exportable, buffer);
    // Paced as the engine paces: the interval counts from the last frame let
    // come.
    if (!view->frameClock) {
        const double wait = view->lastLetMs + FrameIntervalMs - Measure::wallMs();
        view->frameClock = g_timeout_add(
            guint(std::max(0.0, std::min(wait, double(FrameIntervalMs)))), frameClockFired, view);
    }
    if (copied && view->onFrame)
        view->onFrame();
}

const wpe_view_backend_exportable_fdo_client ExportClient
    = { nullptr, nullptr, exportShmBuffer, nullptr, nullptr };

void destroyBackend(gpointer data)
{
    wpe_view_backend_exportable_fdo_destroy(static_cast<wpe_view_backend_exportable_fdo *>(data));
}

void loadFailed(WebKitWebView *, WebKitLoadEvent, gchar *, GError *, gpointer data)
{
    static_cast<View *>(data)->loadFailed = true;
}

class Bench : private TreeFigures
{
public:
    Bench(std::string figure, std::string base)
        : m_figure(std::move(figure))
        , m_base(std::move(base))
    { }

    int run()
    {
        m_loop = g_main_loop_new(nullptr, FALSE);
        m_deadlineMs = Measure::wallMs() + 120000;
        if (m_figure == "start") {
            View *view = makeView("marked.html");
            view->onFrame = [this, view] {
                if (!m_finished && view->shown()) {
                    const double ms = Measure::msSinceSpawn();
                    Measure::report("start.shown_ms", ms);
                    Measure::report("start.surface_ms", ms);
                    finish(0);
                }
            };
        } else if (m_figure == "frames") {
            makeView("animated.html");
        } else if (m_figure == "idle") {
            for (const char *page : { "article.html", "cards.html", "gallery.html", "long.html" })
                makeView(page);
            // Four ticks a second, as the host benchmark's idle figure.
            m_tickMs = 250;
        } else if (m_figure == "memory") {
            makeView("marked.html");
        } else {
            std::fprintf(stderr, "unknown figure: %s\n", m_figure.c_str());
            return 3;
        }
        g_timeout_add(m_tickMs, &Bench::ticked, this);
        g_main_loop_run(m_loop);
        for (const auto &view : m_views) {
            if (view->frameClock)
                g_source_remove(view->frameClock);
            view->onFrame = nullptr;
            g_object_unref(view->webView);
        }
        // The views' last messages to their web processes.
        while (g_main_context_iteration(nullptr, FALSE)) { }
        g_main_loop_unref(m_loop);
        return m_status;
    }

private:
    View *makeView(const std::string &page)
    {
        m_views.push_back(std::make_unique<View>());
        View *view = m_views.back().get();
        view->marks = PageMarks::find(page);
        view->exportable
            = wpe_view_backend_exportable_fdo_create(&ExportClient, view, Width, Height);
        wpe_view_backend *backend
            = wpe_view_backend_exportable_fdo_get_view_backend(view->exportable);
        wpe_view_backend_add_activity_state(backend,
            wpe_view_activity_state_visible | wpe_view_activity_state_focused
                | wpe_view_activity_state_in_window);
        WebKitWebViewBackend *viewBackend
            = webkit_web_view_backend_new(backend, destroyBackend, view->exportable);
        view->webView = webkit_web_view_new(viewBackend);
        WebKitUserContentManager *content = webkit_web_view_get_user_content_manager(view->webView);
        WebKitUserStyleSheet *sheet = webkit_user_style_sheet_new(NoScrollbars,
            WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
        webkit_user_content_manager_add_style_sheet(content, sheet);
        webkit_user_style_sheet_unref(sheet);
        g_signal_connect(view->webView, "load-failed", G_CALLBACK(loadFailed), view);
        webkit_web_view_load_uri(view->webView, (m_base + page).c_str());
        return view;
    }

    static gboolean ticked(gpointer data)
    {
        Bench *bench = static_cast<Bench *>(data);
        if (bench->m_finished)
            return G_SOURCE_REMOVE;
        for (const auto &view : bench->m_views) {
            if (view->loadFailed) {
                std::fprintf(stderr, "bench: a page failed to load\n");
                bench->finish(1);
                return G_SOURCE_REMOVE;
            }
        }
        if (Measure::wallMs() > bench->m_deadlineMs) {
            std::fprintf(stderr, "bench: timed out\n");
            bench->finish(2);
            return G_SOURCE_REMOVE;
        }
        if (bench->m_figure == "frames")
            bench->tickFrames();
        else if (bench->m_figure == "idle")
            bench->tickIdle();
        else if (bench->m_figure == "memory")
            bench->tickMemory();
        return bench->m_finished ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
    }

    size_t viewCount() const override { return m_views.size(); }
    bool viewShown(size_t index) const override { return m_views[index]->shown(); }
    long viewFrames(size_t index) const override { return m_views[index]->frames; }
    std::vector<unsigned char> viewSurface(size_t index) const override
    {
        return m_views[index]->surface;
    }
    int viewStride(size_t index) const override { return m_views[index]->width * 4; }
    double viewsQuietMs() const override
    {
        double last = 0;
        for (const auto &view : m_views)
            last = std::max(last, view->lastFrameMs);
        return Measure::wallMs() - last;
    }
    void addView(const std::string &page) override { makeView(page); }
    void figureDone(int status) override { finish(status); }

    void finish(int status)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_status = status;
        g_main_loop_quit(m_loop);
    }

    std::string m_figure;
    std::string m_base;
    GMainLoop *m_loop = nullptr;
    std::vector<std::unique_ptr<View>> m_views;
    unsigned m_tickMs = 10;
    double m_deadlineMs = 0;
    bool m_finished = false;
    int m_status = 2;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s start|frames|idle|memory BASE_URL\n", argv[0]);
        return 3;
    }
    // As the library's engine starts WPE.
    if (!wpe_loader_init("libWPEBackend-fdo-1.0.so.1") || !wpe_fdo_initialize_shm()) {
        std::fprintf(stderr, "bench: WPE's fdo backend did not start\n");
        return 3;
    }
    return Bench(argv[1], argv[2]).run();
}
