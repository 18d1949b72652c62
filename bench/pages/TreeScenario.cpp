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

size_t TreeScenario::viewCount() const
{
    return m_probes.size();
}

bool TreeScenario::viewShown(size_t index) const
{
    return shown(index);
}

long TreeScenario::viewFrames(size_t index) const
{
    return m_probes[index]->dirtyCount();
}

std::vector<unsigned char> TreeScenario::viewSurface(size_t index) const
{
    return surfaceCopy(index);
}

int TreeScenario::viewStride(size_t index) const
{
    return m_probes[index]->browser()->GetSurfaceStride();
}

double TreeScenario::viewsQuietMs() const
{
    return quietMs();
}

void TreeScenario::addView(const std::string &page)
{
    add(page);
}

void TreeScenario::figureDone(int status)
{
    finish(status);
}
