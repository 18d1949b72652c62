#include "MemoryScenario.h"

#include "Measure.h"

namespace {

const size_t Steps[] = { 1, 5, 10, 20 };
const size_t StepCount = sizeof(Steps) / sizeof(Steps[0]);
// Time for deferred work (decoders, caches) after the last paint.
const double SettleMs = 1000;
const double MB = 1e6;

} // namespace

MemoryScenario::MemoryScenario(KAVRA::BrowserManager &manager, std::string baseUrl)
    : Scenario(manager, std::move(baseUrl), 120000)
{ }

void MemoryScenario::start()
{
    Measure::report("memory.0.rss_mb", Measure::residentBytes() / MB);
    addBrowser("simple.html");
}

void MemoryScenario::tick()
{
    const double now = Measure::wallMs();
    if (m_readyMs == 0) {
        if (allLoadedAndPainted())
            m_readyMs = now;
        return;
    }
    if (now - m_readyMs < SettleMs)
        return;

    const double bytes = Measure::residentBytes();
    Measure::report("memory." + std::to_string(Steps[m_step]) + ".rss_mb", bytes / MB);
    if (m_step == 0)
        m_firstBytes = bytes;
    if (++m_step == StepCount) {
        Measure::report("memory.per_browser_mb",
            (bytes - m_firstBytes) / MB / double(Steps[StepCount - 1] - Steps[0]));
        finish(0);
        return;
    }
    while (m_probes.size() < Steps[m_step])
        addBrowser("simple.html");
    m_readyMs = 0;
}
