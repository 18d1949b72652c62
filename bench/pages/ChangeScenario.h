// Cost of a small change: the page recolours one 100 x 100 box per frame
// ("small") or flips its whole background ("full"); the host alternates the
// two every few changes in the same page, and times each change from the
// script's report (window.kavra.exec, after style and layout) to OnDirty.
#ifndef KAVRA_BENCH_CHANGESCENARIO_H
#define KAVRA_BENCH_CHANGESCENARIO_H

#include "Scenario.h"

#include <string>
#include <vector>

class ChangeScenario : public Scenario
{
public:
    /// Both alternates the modes (the figure); one mode alone is for profiling.
    enum class Modes { Both, SmallOnly, FullOnly };

    ChangeScenario(
        KAVRA::BrowserManager &manager, std::string baseUrl, int samplesPerMode, Modes modes);

protected:
    void start() override;
    void tick() override;

private:
    struct Samples
    {
        std::vector<double> cpuMs;
        std::vector<double> wallMs;
        std::vector<double> bytesChanged;
    };

    void changed(const char *command);
    void painted();
    /// Bytes of the smallest rectangle holding every pixel that differs from
    /// the previous snapshot; takes a new snapshot.
    double changedBytes();
    void reportMode(const std::string &mode, const Samples &samples);

    int m_samplesPerMode;
    Modes m_modes;
    BrowserProbe *m_probe = nullptr;
    double m_readyMs = 0;
    bool m_measuring = false;
    bool m_pending = false;
    bool m_pendingFull = false;
    bool m_wantFull = false;
    double m_changeWallMs = 0;
    double m_changeCpuMs = 0;
    int m_sinceToggle = 0;
    std::vector<unsigned char> m_snapshot;
    Samples m_small;
    Samples m_full;
};

#endif
