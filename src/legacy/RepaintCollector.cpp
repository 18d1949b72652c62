#include "RepaintCollector.h"

namespace KAVRA {

RepaintCollector::RepaintCollector(QObject *parent)
    : QObject(parent)
{ }

RepaintCollector::~RepaintCollector() = default;

void RepaintCollector::addRect(const QRect &rect)
{
    // A null rectangle leaves the other operand unchanged.
    const QRect united = m_rect | rect;
    if (united == m_rect)
        return;
    m_rect = united;
    Q_EMIT changed();
}

void RepaintCollector::clear()
{
    m_rect = QRect();
}

} // namespace KAVRA
