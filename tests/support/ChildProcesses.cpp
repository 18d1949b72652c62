#include "ChildProcesses.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace KAVRA {
namespace Test {

namespace {

// pid (comm) state ppid ... utime stime: comm may hold spaces and
// parentheses, the fields after it do not.
bool readStat(const QString &pid, ProcessTimes *times, QByteArray *parent)
{
    QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int open = line.indexOf('(');
    const int close = line.lastIndexOf(')');
    if (open < 0 || close < open)
        return false;
    const QList<QByteArray> rest = line.mid(close + 2).split(' ');
    if (rest.size() < 13)
        return false;
    times->name = QString::fromUtf8(line.mid(open + 1, close - open - 1));
    times->cpuMs
        = (rest.at(11).toDouble() + rest.at(12).toDouble()) * 1000.0 / sysconf(_SC_CLK_TCK);
    *parent = rest.at(1);
    return true;
}

} // namespace

ProcessTimes ownProcess()
{
    ProcessTimes times;
    QByteArray parent;
    readStat(QString::number(getpid()), &times, &parent);
    return times;
}

QList<ProcessTimes> childProcesses()
{
    QList<ProcessTimes> children;
    const QByteArray self = QByteArray::number(getpid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        ProcessTimes times;
        QByteArray parent;
        if (readStat(entry, &times, &parent) && parent == self)
            children << times;
    }
    return children;
}

} // namespace Test
} // namespace KAVRA
