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
/// CPU time of the process and of every process below it, milliseconds: a
/// web engine's own processes count with their host. The sum of every live
/// thread's time on a CPU (/proc/PID/task/TID/schedstat, nanoseconds); a
/// thread or process that has ended no longer counts.
double treeCpuMs();
/// Proportional set size of the process and every process below it, bytes
/// (smaps_rollup): pages they share with each other or with any other
/// process are divided between them. With anonymousBytes, also the part of
/// it in anonymous and shared-memory pages (Pss_Anon + Pss_Shmem: heaps,
/// surfaces, frame buffers), which, unlike the pages of files, other
/// programs on the machine do not share.
double treePssBytes(double *anonymousBytes = nullptr);
/// Milliseconds since the moment given in KAVRA_BENCH_SPAWNED_AT (seconds
/// since the epoch, as bash's EPOCHREALTIME, taken just before the process
/// was started), or -1 without it.
double msSinceSpawn();
double median(std::vector<double> values);
/// One "result KEY VALUE" line on standard output, which bench/run.sh reads.
void report(const std::string &key, double value);

} // namespace Measure

#endif
