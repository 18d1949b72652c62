// Memory per browser: resident memory after 1, 5, 10 and 20 browsers have
// loaded and painted the same simple page.
#ifndef KAVRA_BENCH_MEMORYSCENARIO_H
#define KAVRA_BENCH_MEMORYSCENARIO_H

#include "Scenario.h"

#include <string>

class MemoryScenario : public Scenario
{
public:
    MemoryScenario(KAVRA::BrowserManager &manager, std::string baseUrl);

protected:
    void start() override;
    void tick() override;

private:
    size_t m_step = 0;
    double m_readyMs = 0;
    double m_firstBytes = 0;
};

#endif
