#include "IdleScenario.h"

#include "Measure.h"

#include <cstdint>
#include <cstring>

namespace {

// Four bytes that no paint can leave behind: alpha 1 with colour channels
// above it is not a premultiplied pixel.
const uint32_t Sentinel = 0x01405060;
const double QuietBeforeMs = 1000;

long totalDirty(const std::vector<std::unique_ptr<BrowserProbe>> &probes)
{
    long total = 0;
    for (const auto &probe : probes)
        total += probe->dirtyCount();
    return total;
}

} // namespace

IdleScenario::IdleScenario(KAVRA::BrowserManager &manager, std::string baseUrl, double windowMs)
    // The bench's own timer would be most of the idle cost at 100 ticks a
    // second; four a second still find the window's ends.
    : Scenario(manager, std::move(baseUrl), 60000, 250)
    , m_windowMs(windowMs)
{ }

void IdleScenario::start()
{
    for (const char *page : { "article.html", "cards.html", "gallery.html", "long.html" })
        addBrowser(page);
}

void IdleScenario::tick()
{
    if (m_inWindow) {
        if (Measure::wallMs() - m_windowStartMs >= m_windowMs)
            endWindow();
        return;
    }
    if (allLoadedAndPainted() && quietMs() >= QuietBeforeMs)
        beginWindow();
}

void IdleScenario::beginWindow()
{
    // Paints write surface pixels and nothing else does: fill every surface
    // with the sentinel, and any paint in the window shows up as pixels that
    // no longer hold it, whether or not its OnDirty arrived.
    for (const auto &probe : m_probes) {
        KAVRA::IKavraBrowser *browser = probe->browser();
        unsigned char *pixels = browser->GetSurfaceData();
        int width = 0, height = 0;
        browser->GetSurfaceSize(&width, &height);
        const size_t count = size_t(browser->GetSurfaceStride()) * size_t(height) / 4;
        for (size_t i = 0; pixels && i < count; ++i)
            std::memcpy(pixels + 4 * i, &Sentinel, 4);
    }
    m_inWindow = true;
    m_windowDirty = totalDirty(m_probes);
    m_windowStartMs = Measure::wallMs();
    m_windowCpuMs = Measure::processCpuMs();
}

void IdleScenario::endWindow()
{
    const double seconds = (Measure::wallMs() - m_windowStartMs) / 1000;
    const double cpuMs = Measure::processCpuMs() - m_windowCpuMs;
    double repainted = 0;
    for (const auto &probe : m_probes) {
        KAVRA::IKavraBrowser *browser = probe->browser();
        const unsigned char *pixels = browser->GetSurfaceData();
        int width = 0, height = 0;
        browser->GetSurfaceSize(&width, &height);
        const size_t count = size_t(browser->GetSurfaceStride()) * size_t(height) / 4;
        for (size_t i = 0; pixels && i < count; ++i)
            repainted += std::memcmp(pixels + 4 * i, &Sentinel, 4) != 0;
    }
    Measure::report("idle.dirty_per_s", double(totalDirty(m_probes) - m_windowDirty) / seconds);
    Measure::report("idle.repainted_pixels", repainted);
    Measure::report("idle.cpu_ms_per_s", cpuMs / seconds);
    finish(0);
}
