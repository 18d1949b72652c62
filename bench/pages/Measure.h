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
/// CPU time (user + system) of the process and of every process below it,
/// milliseconds: a web engine's own processes count with their host. Read
/// from /proc; a process that has exited no longer counts.
double treeCpuMs();
/// Proportional set size of the process and every process below it, bytes
/// (smaps_rollup): pages they share are counted once between them.
double treePssBytes();
/// Milliseconds since the moment given in KAVRA_BENCH_SPAWNED_AT (seconds
/// since the epoch, as bash's EPOCHREALTIME, taken just before the process
/// was started), or -1 without it.
double msSinceSpawn();
double median(std::vector<double> values);
/// One "result KEY VALUE" line on standard output, which bench/run.sh reads.
void report(const std::string &key, double value);

} // namespace Measure

#endif
