// The figures of an engine that runs pages in processes of its own (WPE),
// measured over the whole process tree, host and engine processes together,
// and compared with the same figures of a bare engine program
// (bench/wpe/BareWpe.cpp), which mirrors these step for step:
// - start: from the moment before the process was started (given in
//   KAVRA_BENCH_SPAWNED_AT) to the first OnLoadPainted of marked.html
//   (start.shown_ms), and to the first OnDirty whose surface shows the page
//   (start.surface_ms; the bare program's first frame that shows it is
//   both);
// - frames, idle and memory: as TreeFigures.h says, measured by the same
//   code for both programs.
// Every run checks that the surfaces show their pages (PageMarks.h) and
// exits with 4 when one does not.
#ifndef KAVRA_BENCH_TREESCENARIO_H
#define KAVRA_BENCH_TREESCENARIO_H

#include "PageMarks.h"
#include "Scenario.h"
#include "TreeFigures.h"

#include <string>
#include <vector>

class TreeScenario : public Scenario, private TreeFigures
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
    std::vector<unsigned char> surfaceCopy(size_t index) const;

    size_t viewCount() const override;
    bool viewShown(size_t index) const override;
    long viewFrames(size_t index) const override;
    std::vector<unsigned char> viewSurface(size_t index) const override;
    int viewStride(size_t index) const override;
    double viewsQuietMs() const override;
    void addView(const std::string &page) override;
    void figureDone(int status) override;

    Figure m_figure;
    std::vector<const PageMarks::Page *> m_marks;
    double m_paintedMs = -1;
    bool m_paintedShown = false;
    double m_surfaceMs = -1;
};

#endif
