// What the compatibility layer costs per document start: two browsers, one
// with the layer and one without, load a page that starts fifty frame
// documents in one script and times them; the difference of the two is the
// layer's install. The same again with a feature of the layer used in each
// document: what a page that uses it pays once.
#ifndef KAVRA_BENCH_COMPATIBILITYSCENARIO_H
#define KAVRA_BENCH_COMPATIBILITYSCENARIO_H

#include "Scenario.h"

#include <vector>

class CompatibilityScenario : public Scenario
{
public:
    CompatibilityScenario(KAVRA::BrowserManager &manager, std::string baseUrl, int rounds);

protected:
    void start() override;
    void tick() override;

private:
    // The page's time per document start, or a negative value while it has
    // not written one; fails the run when the layer was not where expected.
    double readTitle(BrowserProbe *probe, bool withLayer);
    void loadRound();

    int m_rounds;
    int m_round = 0;
    BrowserProbe *m_without = nullptr;
    BrowserProbe *m_with = nullptr;
    // [0] documents started, [1] started and a feature of the layer used.
    std::vector<double> m_withoutMs[2];
    std::vector<double> m_withMs[2];
    std::vector<double> m_differenceMs[2];
};

#endif
