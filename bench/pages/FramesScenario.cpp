#include "FramesScenario.h"

#include "Measure.h"

#include <algorithm>

namespace {

const size_t Steps[] = { 1, 2, 4 };
const double WarmUpMs = 1000;
const double WindowMs = 1000;

} // namespace

FramesScenario::FramesScenario(KAVRA::BrowserManager &manager, std::string baseUrl, int windows)
    : Scenario(manager, std::move(baseUrl), 120000)
    , m_windows(windows)
{ }

void FramesScenario::start()
{
    addBrowser("animated.html");
}

void FramesScenario::tick()
{
    const double now = Measure::wallMs();
    if (m_inWindow) {
        if (now - m_windowStartMs >= WindowMs)
            endWindow();
        return;
    }
    if (m_readyMs == 0) {
        if (allLoadedAndPainted())
            m_readyMs = now;
        return;
    }
    if (now - m_readyMs >= WarmUpMs)
        beginWindow();
}

void FramesScenario::beginWindow()
{
    m_inWindow = true;
    m_windowStartMs = Measure::wallMs();
    m_windowCpuMs = Measure::processCpuMs();
    m_windowCounts.clear();
    for (const auto &probe : m_probes)
        m_windowCounts.push_back(probe->dirtyCount());
}

void FramesScenario::endWindow()
{
    m_inWindow = false;
    const double seconds = (Measure::wallMs() - m_windowStartMs) / 1000;
    std::vector<double> rates;
    for (size_t i = 0; i < m_probes.size(); ++i)
        rates.push_back(double(m_probes[i]->dirtyCount() - m_windowCounts[i]) / seconds);
    m_medianRates.push_back(Measure::median(rates));
    m_lowestRates.push_back(*std::min_element(rates.begin(), rates.end()));
    m_cpuShares.push_back((Measure::processCpuMs() - m_windowCpuMs) / (seconds * 1000));
    if (int(m_medianRates.size()) < m_windows)
        return;

    reportStep();
    ++m_step;
    if (m_step == sizeof(Steps) / sizeof(Steps[0])) {
        finish(0);
        return;
    }
    while (m_probes.size() < Steps[m_step])
        addBrowser("animated.html");
    m_readyMs = 0;
}

void FramesScenario::reportStep()
{
    const std::string prefix = "frames." + std::to_string(Steps[m_step]) + ".";
    Measure::report(prefix + "per_browser", Measure::median(m_medianRates));
    Measure::report(prefix + "lowest_browser", Measure::median(m_lowestRates));
    Measure::report(prefix + "cpu_share", Measure::median(m_cpuShares));
    m_medianRates.clear();
    m_lowestRates.clear();
    m_cpuShares.clear();
}
