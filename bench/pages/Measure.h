// Clocks, memory and statistics for the benchmarks. Plain POSIX, so that the
// bench programs need nothing but the library's exported headers.
#ifndef KAVRA_BENCH_MEASURE_H
#define KAVRA_BENCH_MEASURE_H

#include <string>
#include <vector>

namespace Measure {

/// Monotonic wall clock, milliseconds.
double wallMs();
/// CPU time of the calling thread, milliseconds: immune to the sleeps of the
/// event loop and to other processes on a shared machine.
double threadCpuMs();
/// CPU time of every thread of the process (user + system), milliseconds.
double processCpuMs();
/// Resident set size of the process, bytes.
double residentBytes();
double median(std::vector<double> values);
/// One "result KEY VALUE" line on standard output, which bench/run.sh reads.
void report(const std::string &key, double value);

} // namespace Measure

#endif
