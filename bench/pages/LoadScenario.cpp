#include "LoadScenario.h"

#include "Measure.h"

namespace {

// Between loads the previous page must have stopped painting for this long.
const double QuietMs = 200;

} // namespace

LoadScenario::LoadScenario(
    KAVRA::BrowserManager &manager, std::string baseUrl, std::vector<std::string> pages, int rounds)
    : Scenario(manager, std::move(baseUrl), 240000)
    , m_pages(std::move(pages))
    , m_rounds(rounds)
{ }

void LoadScenario::start()
{
    // The first round warms the engine (fonts, caches) and is not counted.
    m_probe = addBrowser("simple.html");
    m_probe->onLoadFinished = [this] { m_finishedMs = Measure::wallMs(); };
    m_probe->onLoadPainted = [this] { m_paintedMs = Measure::wallMs(); };
}

void LoadScenario::tick()
{
    if (!allLoadedAndPainted() || quietMs() < QuietMs)
        return;
    if (m_loading) {
        const std::string &page = m_pages[(m_next - 1) % m_pages.size()];
        if (m_next > m_pages.size()) {
            m_finished[page].push_back(m_finishedMs - m_startMs);
            m_painted[page].push_back(m_paintedMs - m_startMs);
        }
        m_loading = false;
    }
    if (m_next == m_pages.size() * size_t(m_rounds + 1)) {
        for (const std::string &page : m_pages) {
            const std::string name = page.substr(0, page.find('.'));
            Measure::report("load." + name + ".finished_ms", Measure::median(m_finished[page]));
            Measure::report("load." + name + ".painted_ms", Measure::median(m_painted[page]));
        }
        finish(0);
        return;
    }
    loadNext();
}

void LoadScenario::loadNext()
{
    const std::string &page = m_pages[m_next % m_pages.size()];
    // A fresh query each time, so that the document itself never comes from
    // the engine's memory cache (its images may).
    const std::string target = url(page) + "?round=" + std::to_string(m_next);
    ++m_next;
    m_loading = true;
    m_finishedMs = 0;
    m_paintedMs = 0;
    m_startMs = Measure::wallMs();
    m_probe->load(target);
}
