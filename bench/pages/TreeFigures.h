// The frames, idle and memory figures of an engine that runs pages in
// processes of its own, measured the same way for the library's browsers
// (TreeScenario) and for a bare engine program's views (bench/wpe), so that
// the two are compared by one piece of code. Each program calls the figure's
// tick on its own clock and says what its views show.
#ifndef KAVRA_BENCH_TREEFIGURES_H
#define KAVRA_BENCH_TREEFIGURES_H

#include <cstddef>
#include <string>
#include <vector>

class TreeFigures
{
public:
    virtual ~TreeFigures() = default;

    // One browser on animated.html, five windows of one second: frames per
    // second and the tree's CPU time per frame.
    void tickFrames();
    // Four views on static pages, quiet for 1 s, then the tree's CPU time per
    // second and frames per second over 5 s.
    void tickIdle();
    // The tree's proportional set size (and of it, anonymous and shared
    // memory) with one view on marked.html and with four.
    void tickMemory();

protected:
    virtual size_t viewCount() const = 0;
    // Whether the view shows its page's marks (PageMarks.h).
    virtual bool viewShown(size_t index) const = 0;
    // The frames (paints) the view has had so far.
    virtual long viewFrames(size_t index) const = 0;
    virtual std::vector<unsigned char> viewSurface(size_t index) const = 0;
    virtual int viewStride(size_t index) const = 0;
    // Since the last frame of any view.
    virtual double viewsQuietMs() const = 0;
    virtual void addView(const std::string &page) = 0;
    // The figure is measured (0) or was not (4: a view did not show its page).
    virtual void figureDone(int status) = 0;

    bool allShown() const;
    long totalFrames() const;

private:
    double m_readyMs = 0;
    bool m_inWindow = false;
    double m_windowStartMs = 0;
    double m_windowCpuMs = 0;
    long m_windowFrames = 0;
    std::vector<unsigned char> m_windowSurface;
    bool m_wrongPixels = false;
    std::vector<double> m_rates;
    std::vector<double> m_cpuPerFrame;
    double m_firstBytes = 0;
    double m_firstAnonymousBytes = 0;
};

#endif
