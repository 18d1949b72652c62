// This process's children as the kernel lists them (/proc/PID/stat): a web
// engine's own processes, for tests that see them start, work and end.
#ifndef KAVRA_TEST_CHILDPROCESSES_H
#define KAVRA_TEST_CHILDPROCESSES_H

#include <QList>
#include <QString>

namespace KAVRA {
namespace Test {

struct ProcessTimes
{
    // As the kernel shortens it.
    QString name;
    // User and system time, in milliseconds.
    double cpuMs = 0;
};

// This process's own name and times.
ProcessTimes ownProcess();
// Its children still running.
QList<ProcessTimes> childProcesses();

} // namespace Test
} // namespace KAVRA

#endif
