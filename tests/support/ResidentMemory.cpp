#include "ResidentMemory.h"

#include <QByteArray>
#include <QFile>

namespace KAVRA {
namespace Test {
namespace ResidentMemory {

namespace {

qint64 statusField(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return -1;
}

} // namespace

qint64 currentMiB()
{
    return statusField("VmRSS");
}

qint64 peakMiB()
{
    return statusField("VmHWM");
}

bool resetPeak()
{
    // "5" resets the peak resident size to the current one (Linux 4.0).
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

Growth::Growth()
    : m_peakReset(resetPeak())
    , m_before(currentMiB())
{ }

qint64 Growth::peakMiB() const
{
    return (m_peakReset ? ResidentMemory::peakMiB() : currentMiB()) - m_before;
}

} // namespace ResidentMemory
} // namespace Test
} // namespace KAVRA
