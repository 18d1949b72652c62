#include "common/BrowserTimerQT.h"

#include <QTimer>

BrowserTimerQT::BrowserTimerQT(
    KAVRA::TimerCallback callback, int interval, bool singleShot, void *userData)
    : m_timer(new QTimer(this))
    , m_callback(callback)
    , m_userData(userData)
    , m_interval(interval)
    , m_singleShot(singleShot)
{
    m_timer->setSingleShot(singleShot);
    connect(m_timer, &QTimer::timeout, this, &BrowserTimerQT::Fired);
}

BrowserTimerQT::~BrowserTimerQT()
{
    m_timer->stop();
    delete m_timer;
}

void BrowserTimerQT::SetInterval(int milliseconds)
{
    m_interval = milliseconds;
}

void BrowserTimerQT::Stop()
{
    m_timer->stop();
}

void BrowserTimerQT::Start()
{
    m_timer->start(m_interval);
}

bool BrowserTimerQT::IsSingleShot()
{
    return m_singleShot;
}

void BrowserTimerQT::Fired()
{
    if (m_callback)
        m_callback(this, m_userData);
}

void BrowserTimerQT::Dispose()
{
    deleteLater();
}
