#ifndef KAVRA_FPSCOUNTER_H
#define KAVRA_FPSCOUNTER_H

#include <QByteArray>
#include <QtGlobal>

namespace KAVRA {

// A named rate counter for diagnostics: reports ticks per second to the
// debugger output, at most once per interval.
class FpsCounter
{
public:
    FpsCounter(const QByteArray &name, int intervalSeconds);
    // For tests: a counter whose clock starts at the given second.
    FpsCounter(const QByteArray &name, int intervalSeconds, qint64 nowSeconds);

    void tick();
    // Returns the report line written by this tick, or an empty array.
    QByteArray tick(qint64 nowSeconds);

    int frameCount() const { return m_frameCount; }

private:
    QByteArray m_name;
    int m_interval;
    qint64 m_lastReport;
    int m_frameCount;
};

} // namespace KAVRA

#endif
