#include "ChangeScenario.h"

#include "Measure.h"

#include <algorithm>
#include <cstring>

namespace {

// Changes of one mode in a row before the host switches to the other; the
// first change after a switch is not counted (it repaints what the other
// mode left).
const int RunLength = 8;
// The page changes all the time; the first changes after the load warm up.
const double SettleMs = 500;

} // namespace

ChangeScenario::ChangeScenario(
    KAVRA::BrowserManager &manager, std::string baseUrl, int samplesPerMode, Modes modes)
    : Scenario(manager, std::move(baseUrl), 120000)
    , m_samplesPerMode(samplesPerMode)
    , m_modes(modes)
    , m_wantFull(modes == Modes::FullOnly)
{ }

void ChangeScenario::start()
{
    m_probe = addBrowser(m_wantFull ? "change.html?mode=full" : "change.html?mode=small", true);
    m_probe->onScriptCommand = [this](const char *command) { changed(command); };
    m_probe->onDirty = [this] { painted(); };
}

void ChangeScenario::tick()
{
    if (m_measuring || !allLoadedAndPainted())
        return;
    if (m_readyMs == 0)
        m_readyMs = Measure::wallMs();
    if (Measure::wallMs() - m_readyMs < SettleMs)
        return;
    m_measuring = true;
    changedBytes();
}

void ChangeScenario::changed(const char *command)
{
    if (!m_measuring)
        return;
    const bool full = std::strncmp(command, "full", 4) == 0;
    // A change that arrives before the previous one was painted replaces it.
    m_pending = full == m_wantFull && m_sinceToggle > 0;
    if (full == m_wantFull)
        ++m_sinceToggle;
    m_pendingFull = full;
    m_changeWallMs = Measure::wallMs();
    m_changeCpuMs = Measure::threadCpuMs();
}

void ChangeScenario::painted()
{
    if (!m_measuring)
        return;
    const double cpu = Measure::threadCpuMs() - m_changeCpuMs;
    const double wall = Measure::wallMs() - m_changeWallMs;
    const double bytes = changedBytes();
    if (!m_pending)
        return;
    m_pending = false;
    Samples &samples = m_pendingFull ? m_full : m_small;
    samples.cpuMs.push_back(cpu);
    samples.wallMs.push_back(wall);
    samples.bytesChanged.push_back(bytes);

    const bool smallDone = int(m_small.cpuMs.size()) >= m_samplesPerMode;
    const bool fullDone = int(m_full.cpuMs.size()) >= m_samplesPerMode;
    if (m_modes != Modes::Both && (smallDone || fullDone)) {
        reportMode(smallDone ? "small" : "full", smallDone ? m_small : m_full);
        finish(0);
        return;
    }
    if (smallDone && fullDone) {
        reportMode("small", m_small);
        reportMode("full", m_full);
        Measure::report(
            "change.ratio_cpu", Measure::median(m_small.cpuMs) / Measure::median(m_full.cpuMs));
        Measure::report(
            "change.ratio_wall", Measure::median(m_small.wallMs) / Measure::median(m_full.wallMs));
        finish(0);
        return;
    }
    if (m_modes == Modes::Both && m_sinceToggle > RunLength) {
        m_wantFull = !m_wantFull;
        m_sinceToggle = 0;
        m_probe->browser()->ExecuteJavaScript(m_wantFull ? "full = true" : "full = false");
    }
}

double ChangeScenario::changedBytes()
{
    KAVRA::IKavraBrowser *browser = m_probe->browser();
    const int stride = browser->GetSurfaceStride();
    int width = 0, height = 0;
    browser->GetSurfaceSize(&width, &height);
    const unsigned char *pixels = browser->GetSurfaceData();
    const size_t size = size_t(stride) * size_t(height);
    if (!pixels || size == 0)
        return 0;
    if (m_snapshot.size() != size) {
        m_snapshot.assign(pixels, pixels + size);
        return 0;
    }
    int left = stride / 4, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const size_t row = size_t(y) * size_t(stride);
        if (std::memcmp(pixels + row, m_snapshot.data() + row, size_t(stride)) == 0)
            continue;
        top = std::min(top, y);
        bottom = y;
        for (int x = 0; x < stride / 4; ++x) {
            if (std::memcmp(pixels + row + 4 * x, m_snapshot.data() + row + 4 * x, 4) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    std::memcpy(m_snapshot.data(), pixels, size);
    if (bottom < 0)
        return 0;
    return double(right - left + 1) * double(bottom - top + 1) * 4;
}

void ChangeScenario::reportMode(const std::string &mode, const Samples &samples)
{
    Measure::report("change." + mode + ".cpu_ms", Measure::median(samples.cpuMs));
    Measure::report("change." + mode + ".wall_ms", Measure::median(samples.wallMs));
    Measure::report("change." + mode + ".bytes_changed", Measure::median(samples.bytesChanged));
    Measure::report("change." + mode + ".samples", double(samples.cpuMs.size()));
}
