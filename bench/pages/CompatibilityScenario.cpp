#include "CompatibilityScenario.h"

#include "Measure.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char Page[] = "documentstart.html";
const int FramesPerPage = 50;

} // namespace

CompatibilityScenario::CompatibilityScenario(
    KAVRA::BrowserManager &manager, std::string baseUrl, int rounds)
    : Scenario(manager, std::move(baseUrl), 120000)
    , m_rounds(rounds)
{ }

void CompatibilityScenario::start()
{
    m_without = addBrowser("simple.html");
    m_without->browser()->SetCompatibilityLayer(false);
    m_with = addBrowser("simple.html");
}

double CompatibilityScenario::readTitle(BrowserProbe *probe, bool withLayer)
{
    const std::string title = probe->browser()->GetTitle();
    if (title.compare(0, 5, "done ") != 0)
        return -1;
    char *end = nullptr;
    const double each = std::strtod(title.c_str() + 5, &end);
    const int layer = std::atoi(end);
    if (layer != (withLayer ? FramesPerPage : 0)) {
        std::fprintf(stderr, "bench: %d of %d frames had the layer, expected %s\n", layer,
            FramesPerPage, withLayer ? "all" : "none");
        finish(1);
        return -1;
    }
    return each;
}

void CompatibilityScenario::tick()
{
    if (!allLoadedAndPainted())
        return;
    // Rounds 0 to m_rounds start documents only, the next ones also use a
    // feature of the layer in each; the first of each kind warms the engine
    // and is not counted.
    const int perKind = m_rounds + 1;
    if (m_round > 0) {
        const double without = readTitle(m_without, false);
        const double with = readTitle(m_with, true);
        if (without < 0 || with < 0)
            return;
        const int done = m_round - 1;
        if (done % perKind != 0) {
            const int kind = done / perKind;
            m_withoutMs[kind].push_back(without);
            m_withMs[kind].push_back(with);
            m_differenceMs[kind].push_back(with - without);
        }
    }
    if (m_round == 2 * perKind) {
        const char *kinds[] = { "start", "first_use" };
        for (int kind = 0; kind < 2; ++kind) {
            const std::string key = std::string("compat.") + kinds[kind];
            Measure::report(key + ".without_ms", Measure::median(m_withoutMs[kind]));
            Measure::report(key + ".with_ms", Measure::median(m_withMs[kind]));
            Measure::report(key + ".layer_ms", Measure::median(m_differenceMs[kind]));
        }
        finish(0);
        return;
    }
    loadRound();
}

void CompatibilityScenario::loadRound()
{
    const bool use = m_round >= m_rounds + 1;
    const std::string target
        = url(Page) + (use ? "?use&round=" : "?round=") + std::to_string(m_round);
    ++m_round;
    // The engine runs both pages' scripts on the one thread: their timings
    // never overlap.
    m_without->load(target);
    m_with->load(target);
}
