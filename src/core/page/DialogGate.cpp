#include "core/page/DialogGate.h"

namespace KAVRA {

DialogGate::Decision DialogGate::opening(qint64 now)
{
    if (m_closed)
        return Suppressed;
    const bool quick = m_answering > 0 || (m_answeredOnce && now - m_lastAnswered <= QuickMs);
    m_run = quick ? m_run + 1 : 1;
    if (m_run > BurstCount) {
        m_closed = true;
        return Closing;
    }
    ++m_answering;
    return Open;
}

void DialogGate::answered(qint64 now)
{
    if (m_answering > 0)
        --m_answering;
    m_lastAnswered = now;
    m_answeredOnce = true;
}

void DialogGate::reopen()
{
    m_closed = false;
    m_run = 0;
    m_answeredOnce = false;
}

} // namespace KAVRA
