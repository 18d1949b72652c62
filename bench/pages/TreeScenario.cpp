#include "TreeScenario.h"

#include "Measure.h"

#include <cstdio>

TreeScenario::TreeScenario(KAVRA::BrowserManager &manager, std::string baseUrl, Figure figure)
    // Four ticks a second while idle, as the idle figure: the bench's own
    // timer is not to be the idle cost.
    : Scenario(manager, std::move(baseUrl), 120000, figure == Figure::Idle ? 250 : 10)
    , m_figure(figure)
{ }

BrowserProbe *TreeScenario::add(const std::string &page)
{
    m_marks.push_back(PageMarks::find(page));
    return addBrowser(page);
}

bool TreeScenario::surfaceShows(size_t index) const
{
    KAVRA::IKavraBrowser *browser = m_probes[index]->browser();
    int width = 0, height = 0;
    browser->GetSurfaceSize(&width, &height);
    return m_marks[index]
        && PageMarks::shown(
            *m_marks[index], browser->GetSurfaceData(), browser->GetSurfaceStride(), width, height);
}

bool TreeScenario::shown(size_t index) const
{
    return m_probes[index]->loadPainted() && surfaceShows(index);
}

void TreeScenario::finishStart()
{
    if (m_paintedMs < 0 || m_surfaceMs < 0)
        return;
    Measure::report("start.shown_ms", m_paintedMs);
    Measure::report("start.surface_ms", m_surfaceMs);
    finish(m_paintedShown ? 0 : 4);
}

bool TreeScenario::allShown() const
{
    for (size_t i = 0; i < m_probes.size(); ++i) {
        if (!shown(i))
            return false;
    }
    return true;
}

long TreeScenario::totalDirty() const
{
    long total = 0;
    for (const auto &probe : m_probes)
        total += probe->dirtyCount();
    return total;
}

std::vector<unsigned char> TreeScenario::surfaceCopy(size_t index) const
{
    KAVRA::IKavraBrowser *browser = m_probes[index]->browser();
    int width = 0, height = 0;
    browser->GetSurfaceSize(&width, &height);
    const unsigned char *pixels = browser->GetSurfaceData();
    if (!pixels)
        return {};
    return std::vector<unsigned char>(
        pixels, pixels + size_t(browser->GetSurfaceStride()) * size_t(height));
}

void TreeScenario::start()
{
    switch (m_figure) {
    case Figure::Start: {
        BrowserProbe *probe = add("marked.html");
        // The event says the surface shows the load: the page must be there
        // when it comes, not a frame later. When the page reaches the
        // surface is reported too, whether or not the event was right.
        probe->onLoadPainted = [this] {
            m_paintedMs = Measure::msSinceSpawn();
            m_paintedShown = surfaceShows(0);
            if (!m_paintedShown)
                std::fprintf(stderr, "bench: OnLoadPainted came before the page was shown\n");
            if (m_surfaceMs < 0 && m_paintedShown)
                m_surfaceMs = m_paintedMs;
            finishStart();
        };
        probe->onDirty = [this] {
            if (m_surfaceMs < 0 && surfaceShows(0)) {
                m_surfaceMs = Measure::msSinceSpawn();
                finishStart();
            }
        };
        break;
    }
    case Figure::Frames:
        add("animated.html");
        break;
    case Figure::Idle:
        for (const char *page : { "article.html", "cards.html", "gallery.html", "long.html" })
            add(page);
        break;
    case Figure::Memory:
        add("marked.html");
        break;
    }
}

void TreeScenario::tick()
{
    for (const auto &probe : m_probes) {
        if (probe->loadFinished() && !probe->loadOk()) {
            std::fprintf(stderr, "bench: a page failed to load\n");
            finish(1);
            return;
        }
    }
    switch (m_figure) {
    case Figure::Start:
        break;
    case Figure::Frames:
        tickFrames();
        break;
    case Figure::Idle:
        tickIdle();
        break;
    case Figure::Memory:
        tickMemory();
        break;
    }
}

void TreeScenario::tickFrames()
{
    const int Windows = 5;
    const double WarmUpMs = 1000, WindowMs = 1000;
    const double now = Measure::wallMs();
    if (m_readyMs == 0) {
        if (shown(0))
            m_readyMs = now;
        return;
    }
    if (!m_inWindow) {
        if (now - m_readyMs < WarmUpMs)
            return;
        m_inWindow = true;
        m_windowStartMs = now;
        m_windowCpuMs = Measure::treeCpuMs();
        m_windowDirty = m_probes[0]->dirtyCount();
        m_windowSurface = surfaceCopy(0);
        return;
    }
    if (now - m_windowStartMs < WindowMs)
        return;
    m_inWindow = false;
    const long frames = m_probes[0]->dirtyCount() - m_windowDirty;
    const double seconds = (now - m_windowStartMs) / 1000;
    // The window counts only if the page shows and the runners moved.
    const std::vector<unsigned char> surface = surfaceCopy(0);
    if (frames <= 0 || !shown(0) || surface.size() != m_windowSurface.size()
        || !PageMarks::rowsDiffer(m_windowSurface.data(), surface.data(),
            m_probes[0]->browser()->GetSurfaceStride(), 150, 610))
        m_wrongPixels = true;
    m_rates.push_back(double(frames) / seconds);
    m_cpuPerFrame.push_back(
        frames > 0 ? (Measure::treeCpuMs() - m_windowCpuMs) / double(frames) : 0);
    m_readyMs = now - WarmUpMs;
    if (int(m_rates.size()) < Windows)
        return;
    Measure::report("frames.per_s", Measure::median(m_rates));
    Measure::report("frames.cpu_ms_per_frame", Measure::median(m_cpuPerFrame));
    finish(m_wrongPixels ? 4 : 0);
}

void TreeScenario::tickIdle()
{
    const double QuietBeforeMs = 1000, WindowMs = 5000;
    const double now = Measure::wallMs();
    if (!m_inWindow) {
        if (!allShown() || quietMs() < QuietBeforeMs)
            return;
        m_inWindow = true;
        m_windowStartMs = now;
        m_windowCpuMs = Measure::treeCpuMs();
        m_windowDirty = totalDirty();
        return;
    }
    if (now - m_windowStartMs < WindowMs)
        return;
    const double seconds = (now - m_windowStartMs) / 1000;
    Measure::report("idle.cpu_ms_per_s", (Measure::treeCpuMs() - m_windowCpuMs) / seconds);
    Measure::report("idle.frames_per_s", double(totalDirty() - m_windowDirty) / seconds);
    finish(allShown() ? 0 : 4);
}

void TreeScenario::tickMemory()
{
    const double SettleMs = 1000;
    const double MB = 1e6;
    const double now = Measure::wallMs();
    if (m_readyMs == 0) {
        if (allShown())
            m_readyMs = now;
        return;
    }
    if (now - m_readyMs < SettleMs)
        return;
    double anonymousBytes = 0;
    const double bytes = Measure::treePssBytes(&anonymousBytes);
    if (m_probes.size() == 1) {
        Measure::report("memory.1.pss_mb", bytes / MB);
        Measure::report("memory.1.anon_mb", anonymousBytes / MB);
        m_firstBytes = bytes;
        m_firstAnonymousBytes = anonymousBytes;
        while (m_probes.size() < 4)
            add("marked.html");
        m_readyMs = 0;
        return;
    }
    Measure::report("memory.4.pss_mb", bytes / MB);
    Measure::report("memory.per_view_mb", (bytes - m_firstBytes) / MB / 3);
    Measure::report("memory.4.anon_mb", anonymousBytes / MB);
    Measure::report("memory.per_view_anon_mb", (anonymousBytes - m_firstAnonymousBytes) / MB / 3);
    finish(allShown() ? 0 : 4);
}
