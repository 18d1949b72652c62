// The test process's resident memory, as the kernel counts it
// (/proc/self/status), for tests that bound what a hostile page can take.
#ifndef KAVRA_TEST_RESIDENTMEMORY_H
#define KAVRA_TEST_RESIDENTMEMORY_H

#include <QtGlobal>

namespace KAVRA {
namespace Test {

namespace ResidentMemory {

// Resident set size now, in MiB; -1 when unknown.
qint64 currentMiB();
// The peak since the last resetPeak (or the process's start), in MiB.
qint64 peakMiB();
// Starts a new peak at what is resident now; false when the kernel refuses,
// and peakMiB then stays the process's peak.
bool resetPeak();

// How much more is resident at the peak since it was made (or, where the
// kernel keeps no resettable peak, now).
class Growth
{
public:
    Growth();
    qint64 peakMiB() const;

private:
    bool m_peakReset;
    qint64 m_before;
};

} // namespace ResidentMemory
} // namespace Test
} // namespace KAVRA

#endif
