// The figures of an engine that runs pages in processes of its own (WPE),
// measured over the whole process tree, host and engine processes together,
// and compared with the same figures of a bare engine program
// (bench/wpe/BareWpe.cpp), which mirrors these step for step:
// - start: from the moment before the process was started (given in
//   KAVRA_BENCH_SPAWNED_AT) to the first OnLoadPainted of marked.html
//   (start.shown_ms), and to the first OnDirty whose surface shows the page
//   (start.surface_ms; the bare program's first frame that shows it is
//   both);
// - frames: one browser on animated.html, five windows of one second:
//   frames per second and the tree's CPU time per frame;
// - idle: four browsers on static pages, quiet for 1 s, then the tree's CPU
//   time per second and frames per second over 5 s;
// - memory: the tree's proportional set size (and of it, anonymous and shared memory) with one
// browser on
//   marked.html and with four.
// Every run checks that the surfaces show their pages (PageMarks.h) and
// exits with 4 when one does not.
#ifndef KAVRA_BENCH_TREESCENARIO_H
#define KAVRA_BENCH_TREESCENARIO_H

#include "PageMarks.h"
#include "Scenario.h"

#include <string>
#include <vector>

class TreeScenario : public Scenario
{
public:
    enum class Figure { Start, Frames, Idle, Memory };
    TreeScenario(KAVRA::BrowserManager &manager, std::string baseUrl, Figure figure);

protected:
    void start() override;
    void tick() override;

private:
    BrowserProbe *add(const std::string &page);
    /// Whether the browser's surface shows its page's marks.
    bool surfaceShows(size_t index) const;
    /// The same, once OnLoadPainted came.
    bool shown(size_t index) const;
    void finishStart();
    bool allShown() const;
    long totalDirty() const;
    std::vector<unsigned char> surfaceCopy(size_t index) const;
    void tickFrames();
    void tickIdle();
    void tickMemory();

    Figure m_figure;
    std::vector<const PageMarks::Page *> m_marks;
    double m_paintedMs = -1;
    bool m_paintedShown = false;
    double m_surfaceMs = -1;
    double m_readyMs = 0;
    bool m_inWindow = false;
    double m_windowStartMs = 0;
    double m_windowCpuMs = 0;
    long m_windowDirty = 0;
    std::vector<unsigned char> m_windowSurface;
    bool m_wrongPixels = false;
    std::vector<double> m_rates;
    std::vector<double> m_cpuPerFrame;
    double m_firstBytes = 0;
    double m_firstAnonymousBytes = 0;
};

#endif
