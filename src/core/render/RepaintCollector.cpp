#include "core/render/RepaintCollector.h"

namespace KAVRA {

RepaintCollector::RepaintCollector(QObject *parent)
    : QObject(parent)
{ }

RepaintCollector::~RepaintCollector() = default;

void RepaintCollector::addRect(const QRect &rect)
{
    // An empty rectangle paints nothing, yet would stretch the bounding box
    // to wherever it lies: the engine asks for its zero-wide scroll bars.
    if (rect.isEmpty())
        return;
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
