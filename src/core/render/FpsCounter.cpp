#include "core/render/FpsCounter.h"

#include "core/platform/PlatformServices.h"

#include <QDateTime>

namespace KAVRA {

FpsCounter::FpsCounter(const QByteArray &name, int intervalSeconds)
    : FpsCounter(name, intervalSeconds, QDateTime::currentSecsSinceEpoch())
{ }

FpsCounter::FpsCounter(const QByteArray &name, int intervalSeconds, qint64 nowSeconds)
    : m_name(name)
    , m_interval(intervalSeconds)
    , m_lastReport(nowSeconds)
    , m_frameCount(0)
{ }

void FpsCounter::tick()
{
    tick(QDateTime::currentSecsSinceEpoch());
}

QByteArray FpsCounter::tick(qint64 nowSeconds)
{
    QByteArray line;
    if (m_interval != 0) {
        const qint64 elapsed = nowSeconds - m_lastReport;
        if (elapsed > m_interval) {
            const double rate = double(m_frameCount) / double(elapsed);
            char text[256];
            qsnprintf(text, sizeof text, "-----> %s() FPS: %4.2f\n", m_name.constData(), rate);
            line = text;
            PlatformServices::debuggerOutput(line);
            m_frameCount = 0;
            m_lastReport = nowSeconds;
        }
    }
    ++m_frameCount;
    return line;
}

} // namespace KAVRA
