// One benchmark run in one process: creates browsers, hands the thread to
// RunEventLoop (the only place pages paint) and drives itself from a host
// timer and the probes' callbacks until it calls finish().
#ifndef KAVRA_BENCH_SCENARIO_H
#define KAVRA_BENCH_SCENARIO_H

#include "BrowserProbe.h"

#include <Kavra.h>

#include <memory>
#include <string>
#include <vector>

class Scenario
{
public:
    /// tickMs: the host timer's interval, which drives the scenario.
    Scenario(
        KAVRA::BrowserManager &manager, std::string baseUrl, double timeLimitMs, int tickMs = 10);
    virtual ~Scenario();
    Scenario(const Scenario &) = delete;
    Scenario &operator=(const Scenario &) = delete;

    /// Returns the process exit status: 0 measured, 1 a load failed, 2 timed out.
    int run();

protected:
    virtual void start() = 0;
    /// Called at every tick of the host timer while the loop runs.
    virtual void tick() = 0;

    /// A 1280 x 720 browser with a probe, navigated to baseUrl + page.
    BrowserProbe *addBrowser(const std::string &page, bool scriptObject = false);
    std::string url(const std::string &page) const { return m_baseUrl + page; }
    /// Whether every browser finished its load (a failed load ends the run)
    /// and shows it (OnLoadPainted).
    bool allLoadedAndPainted();
    /// Milliseconds since the last OnDirty of any browser.
    double quietMs() const;
    void finish(int status);

    KAVRA::BrowserManager &m_manager;
    std::vector<std::unique_ptr<BrowserProbe>> m_probes;

private:
    static void onTimer(KAVRA::ITimer *timer, void *userData);

    std::string m_baseUrl;
    double m_deadlineMs;
    int m_tickMs;
    int m_status = 2;
    bool m_finished = false;
};

#endif
