// Load to first notification: one browser loads each page in turn; the time
// from LoadURL to OnLoadFinished and to OnLoadPainted.
#ifndef KAVRA_BENCH_LOADSCENARIO_H
#define KAVRA_BENCH_LOADSCENARIO_H

#include "Scenario.h"

#include <map>
#include <string>
#include <vector>

class LoadScenario : public Scenario
{
public:
    LoadScenario(KAVRA::BrowserManager &manager, std::string baseUrl,
        std::vector<std::string> pages, int rounds);

protected:
    void start() override;
    void tick() override;

private:
    void loadNext();

    std::vector<std::string> m_pages;
    int m_rounds;
    BrowserProbe *m_probe = nullptr;
    size_t m_next = 0;
    bool m_loading = false;
    double m_startMs = 0;
    double m_finishedMs = 0;
    double m_paintedMs = 0;
    std::map<std::string, std::vector<double>> m_finished;
    std::map<std::string, std::vector<double>> m_painted;
};

#endif
