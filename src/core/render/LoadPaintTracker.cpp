#include "core/render/LoadPaintTracker.h"

#include <QMetaObject>
#include <QObject>

#include <utility>

namespace KAVRA {

LoadPaintTracker::LoadPaintTracker(
    QObject *context, std::function<bool()> wanted, std::function<void(bool ok)> painted)
    : m_context(context)
    , m_wanted(std::move(wanted))
    , m_painted(std::move(painted))
{ }

void LoadPaintTracker::skipPaintsSoFar()
{
    if (m_view)
        m_notified = m_view->paintCount();
}

void LoadPaintTracker::loadStarted()
{
    ++m_serial;
    m_state = State::None;
}

void LoadPaintTracker::loadFinished(bool ok)
{
    ++m_serial;
    m_state = State::Settling;
    m_ok = ok;
}

void LoadPaintTracker::loadAnnounced()
{
    if (m_state != State::Settling)
        return;
    const quint64 load = m_serial;
    QMetaObject::invokeMethod(
        m_context, [this, load] { settle(load, 1); }, Qt::QueuedConnection);
}

void LoadPaintTracker::paintNotified()
{
    ++m_notified;
    if (m_state == State::AwaitingPaint && m_notified >= m_target)
        deliver();
}

void LoadPaintTracker::settle(quint64 load, int hop)
{
    if (load != m_serial || m_state != State::Settling)
        return;
    if (!m_view || !m_wanted()) {
        m_state = State::None;
        return;
    }
    if (hop == 1) {
        m_view->layOut();
        QMetaObject::invokeMethod(
            m_context, [this, load] { settle(load, 2); }, Qt::QueuedConnection);
        return;
    }
    m_state = State::AwaitingPaint;
    m_target = m_view->paintCount() + (m_view->paintPending() ? 1 : 0);
    if (m_notified >= m_target)
        deliver();
}

void LoadPaintTracker::deliver()
{
    m_state = State::None;
    m_painted(m_ok);
}

} // namespace KAVRA
