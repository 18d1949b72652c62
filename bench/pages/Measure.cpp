#include "Measure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace Measure {

namespace {

double clockMs(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The process and its descendants, from every process's parent in /proc.
std::vector<int> processTree()
{
    std::multimap<int, int> children;
    if (DIR *proc = opendir("/proc")) {
        while (dirent *entry = readdir(proc)) {
            const int pid = std::atoi(entry->d_name);
            if (pid <= 0)
                continue;
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            std::getline(stat, line);
            // The name in parentheses may hold spaces; the fields after it
            // do not.
            const size_t close = line.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream fields(line.substr(close + 2));
            std::string state;
            int parent = 0;
            fields >> state >> parent;
            children.emplace(parent, pid);
        }
        closedir(proc);
    }
    std::vector<int> tree { int(getpid()) };
    for (size_t i = 0; i < tree.size(); ++i) {
        const auto range = children.equal_range(tree[i]);
        for (auto it = range.first; it != range.second; ++it)
            tree.push_back(it->second);
    }
    return tree;
}

} // namespace

double wallMs()
{
    return clockMs(CLOCK_MONOTONIC);
}

double threadCpuMs()
{
    return clockMs(CLOCK_THREAD_CPUTIME_ID);
}

double processCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms
        = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    double size = 0;
    double resident = 0;
    statm >> size >> resident;
    return resident * double(sysconf(_SC_PAGESIZE));
}

double treeCpuMs()
{
    // Every thread's time on a CPU in nanoseconds (schedstat): the ticks of
    // /proc/PID/stat are 10 ms, too coarse for an idle process tree.
    double total = 0;
    for (int pid : processTree()) {
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        DIR *folder = opendir(tasks.c_str());
        if (!folder)
            continue;
        while (dirent *entry = readdir(folder)) {
            if (std::atoi(entry->d_name) <= 0)
                continue;
            std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
            double nanoseconds = 0;
            if (schedstat >> nanoseconds)
                total += nanoseconds / 1e6;
        }
        closedir(folder);
    }
    return total;
}

double treePssBytes(double *anonymousBytes)
{
    double total = 0;
    double own = 0;
    for (int pid : processTree()) {
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        std::string line;
        while (std::getline(rollup, line)) {
            if (line.compare(0, 4, "Pss:") == 0)
                total += std::atof(line.c_str() + 4) * 1024;
            else if (line.compare(0, 9, "Pss_Anon:") == 0)
                own += std::atof(line.c_str() + 9) * 1024;
            else if (line.compare(0, 10, "Pss_Shmem:") == 0)
                own += std::atof(line.c_str() + 10) * 1024;
        }
    }
    if (anonymousBytes)
        *anonymousBytes = own;
    return total;
}

double msSinceSpawn()
{
    // Parsed by hand: the host's locale may have another decimal mark.
    const char *spawned = std::getenv("KAVRA_BENCH_SPAWNED_AT");
    if (!spawned || !*spawned)
        return -1;
    char *end = nullptr;
    const long long seconds = std::strtoll(spawned, &end, 10);
    double fraction = 0;
    if (end && (*end == '.' || *end == ',')) {
        double scale = 0.1;
        for (const char *digit = end + 1; *digit >= '0' && *digit <= '9'; ++digit, scale /= 10)
            fraction += (*digit - '0') * scale;
    }
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return (double(now.tv_sec - seconds) + double(now.tv_nsec) / 1e9 - fraction) * 1e3;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void report(const std::string &key, double value)
{
    std::printf("result %s %.6g\n", key.c_str(), value);
    std::fflush(stdout);
}

} // namespace Measure
