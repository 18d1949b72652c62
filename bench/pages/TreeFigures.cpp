#include "TreeFigures.h"

#include "Measure.h"
#include "PageMarks.h"

bool TreeFigures::allShown() const
{
    for (size_t i = 0; i < viewCount(); ++i) {
        if (!viewShown(i))
            return false;
    }
    return true;
}

long TreeFigures::totalFrames() const
{
    long total = 0;
    for (size_t i = 0; i < viewCount(); ++i)
        total += viewFrames(i);
    return total;
}

void TreeFigures::tickFrames()
{
    const int Windows = 5;
    const double WarmUpMs = 1000, WindowMs = 1000;
    const double now = Measure::wallMs();
    if (m_readyMs == 0) {
        if (viewShown(0))
            m_readyMs = now;
        return;
    }
    if (!m_inWindow) {
        if (now - m_readyMs < WarmUpMs)
            return;
        m_inWindow = true;
        m_windowStartMs = now;
        m_windowCpuMs = Measure::treeCpuMs();
        m_windowFrames = viewFrames(0);
        m_windowSurface = viewSurface(0);
        return;
    }
    if (now - m_windowStartMs < WindowMs)
        return;
    m_inWindow = false;
    const long frames = viewFrames(0) - m_windowFrames;
    const double seconds = (now - m_windowStartMs) / 1000;
    // The window counts only if the page shows and the runners moved.
    const std::vector<unsigned char> surface = viewSurface(0);
    if (frames <= 0 || !viewShown(0) || surface.size() != m_windowSurface.size()
        || !PageMarks::rowsDiffer(m_windowSurface.data(), surface.data(), viewStride(0), 150, 610))
        m_wrongPixels = true;
    m_rates.push_back(double(frames) / seconds);
    m_cpuPerFrame.push_back(
        frames > 0 ? (Measure::treeCpuMs() - m_windowCpuMs) / double(frames) : 0);
    m_readyMs = now - WarmUpMs;
    if (int(m_rates.size()) < Windows)
        return;
    Measure::report("frames.per_s", Measure::median(m_rates));
    Measure::report("frames.cpu_ms_per_frame", Measure::median(m_cpuPerFrame));
    figureDone(m_wrongPixels ? 4 : 0);
}

void TreeFigures::tickIdle()
{
    const double QuietBeforeMs = 1000, WindowMs = 5000;
    const double now = Measure::wallMs();
    if (!m_inWindow) {
        if (!allShown() || viewsQuietMs() < QuietBeforeMs)
            return;
        m_inWindow = true;
        m_windowStartMs = now;
        m_windowCpuMs = Measure::treeCpuMs();
        m_windowFrames = totalFrames();
        return;
    }
    if (now - m_windowStartMs < WindowMs)
        return;
    const double seconds = (now - m_windowStartMs) / 1000;
    Measure::report("idle.cpu_ms_per_s", (Measure::treeCpuMs() - m_windowCpuMs) / seconds);
    Measure::report("idle.frames_per_s", double(totalFrames() - m_windowFrames) / seconds);
    figureDone(allShown() ? 0 : 4);
}

void TreeFigures::tickMemory()
{
    const double SettleMs = 1000;
    const double MB = 1e6;
    const double now = Measure::wallMs();
    if (m_readyMs == 0) {
        if (allShown())
            m_readyMs = now;
        return;
    }
    if (now - m_readyMs < SettleMs)
        return;
    double anonymousBytes = 0;
    const double bytes = Measure::treePssBytes(&anonymousBytes);
    if (viewCount() == 1) {
        Measure::report("memory.1.pss_mb", bytes / MB);
        Measure::report("memory.1.anon_mb", anonymousBytes / MB);
        m_firstBytes = bytes;
        m_firstAnonymousBytes = anonymousBytes;
        while (viewCount() < 4)
            addView("marked.html");
        m_readyMs = 0;
        return;
    }
    Measure::report("memory.4.pss_mb", bytes / MB);
    Measure::report("memory.per_view_mb", (bytes - m_firstBytes) / MB / 3);
    Measure::report("memory.4.anon_mb", anonymousBytes / MB);
    Measure::report("memory.per_view_anon_mb", (anonymousBytes - m_firstAnonymousBytes) / MB / 3);
    figureDone(allShown() ? 0 : 4);
}
