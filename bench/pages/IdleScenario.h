// Idle cost: four browsers on static pages, after their loads. Counts the
// paints and OnDirty calls and the process's CPU time over a quiet window.
#ifndef KAVRA_BENCH_IDLESCENARIO_H
#define KAVRA_BENCH_IDLESCENARIO_H

#include "Scenario.h"

#include <string>

class IdleScenario : public Scenario
{
public:
    IdleScenario(KAVRA::BrowserManager &manager, std::string baseUrl, double windowMs);

protected:
    void start() override;
    void tick() override;

private:
    void beginWindow();
    void endWindow();

    double m_windowMs;
    bool m_inWindow = false;
    double m_windowStartMs = 0;
    double m_windowCpuMs = 0;
    long m_windowDirty = 0;
};

#endif
