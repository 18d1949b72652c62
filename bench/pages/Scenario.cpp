#include "Scenario.h"

#include "Measure.h"

#include <algorithm>
#include <cstdio>

Scenario::Scenario(
    KAVRA::BrowserManager &manager, std::string baseUrl, double timeLimitMs, int tickMs)
    : m_manager(manager)
    , m_baseUrl(std::move(baseUrl))
    , m_deadlineMs(Measure::wallMs() + timeLimitMs)
    , m_tickMs(tickMs)
{ }

Scenario::~Scenario() = default;

int Scenario::run()
{
    KAVRA::ITimer *timer = m_manager.CreateTimer(&Scenario::onTimer, m_tickMs, false, this);
    start();
    timer->Start();
    m_manager.RunEventLoop();
    timer->Stop();
    m_manager.DisposeTimer(timer);
    // Deferred deletions of the browsers and the manager's state run here,
    // while the probes they may still call are alive.
    for (int i = 0; i < 3; ++i)
        m_manager.PumpEvents();
    return m_status;
}

BrowserProbe *Scenario::addBrowser(const std::string &page, bool scriptObject)
{
    KAVRA::IKavraBrowser *browser = m_manager.CreateBrowser();
    browser->Init(1280, 720, nullptr, nullptr, scriptObject, 0);
    m_probes.push_back(std::make_unique<BrowserProbe>(browser));
    BrowserProbe *probe = m_probes.back().get();
    browser->AddListener(probe);
    browser->SetEventHandler(probe);
    probe->load(url(page));
    return probe;
}

bool Scenario::allLoadedAndPainted()
{
    for (const auto &probe : m_probes) {
        if (probe->loadFinished() && !probe->loadOk()) {
            std::fprintf(stderr, "bench: a page failed to load\n");
            finish(1);
            return false;
        }
        if (!probe->loadPainted())
            return false;
    }
    return true;
}

double Scenario::quietMs() const
{
    double last = 0;
    for (const auto &probe : m_probes)
        last = std::max(last, probe->lastDirtyMs());
    return Measure::wallMs() - last;
}

void Scenario::finish(int status)
{
    if (m_finished)
        return;
    m_finished = true;
    m_status = status;
    for (const auto &probe : m_probes)
        m_manager.DestroyBrowser(probe->browser(), false);
    m_manager.Shutdown(false);
}

void Scenario::onTimer(KAVRA::ITimer *, void *userData)
{
    Scenario *scenario = static_cast<Scenario *>(userData);
    if (scenario->m_finished)
        return;
    if (Measure::wallMs() > scenario->m_deadlineMs) {
        std::fprintf(stderr, "bench: timed out\n");
        scenario->finish(2);
        return;
    }
    scenario->tick();
}
