// Frames delivered: OnDirty per second reaching the host from browsers that
// all show a CSS animation, with 1, 2 and 4 browsers animating at once.
#ifndef KAVRA_BENCH_FRAMESSCENARIO_H
#define KAVRA_BENCH_FRAMESSCENARIO_H

#include "Scenario.h"

#include <string>
#include <vector>

class FramesScenario : public Scenario
{
public:
    FramesScenario(KAVRA::BrowserManager &manager, std::string baseUrl, int windows);

protected:
    void start() override;
    void tick() override;

private:
    void beginWindow();
    void endWindow();
    void reportStep();

    int m_windows;
    size_t m_step = 0;
    double m_readyMs = 0;
    bool m_inWindow = false;
    double m_windowStartMs = 0;
    double m_windowCpuMs = 0;
    std::vector<long> m_windowCounts;
    // Per window: the median and the lowest rate over the browsers, and the
    // process's CPU share.
    std::vector<double> m_medianRates;
    std::vector<double> m_lowestRates;
    std::vector<double> m_cpuShares;
};

#endif
