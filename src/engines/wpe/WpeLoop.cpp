#include "WpeLoop.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include <glib.h>

#include <set>

namespace KAVRA {

namespace {

WpeLoop *s_current = nullptr;

} // namespace

WpeLoop *WpeLoop::current()
{
    return s_current;
}

WpeLoop::WpeLoop()
    : m_context(g_main_context_new())
{
    s_current = this;
    // Kept pushed for the process's life: WebKit's run loop and the backend
    // take the thread-default context when they start, GLib's asynchronous
    // calls each time they are made.
    g_main_context_push_thread_default(m_context);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { iterate(); });
}

WpeLoop::~WpeLoop()
{
    // Only when the engine could not start: WebKit never took the context.
    s_current = nullptr;
    g_main_context_pop_thread_default(m_context);
    g_main_context_unref(m_context);
}

void WpeLoop::start()
{
    m_started = true;
    // A host that made a new application since has a new dispatcher.
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == m_dispatcher)
        return;
    m_dispatcher = dispatcher;
    m_notifiers.clear();
    // Sources' prepare steps do work of their own (the backend sends what
    // the views queued for the web processes): they run before the host's
    // loop sleeps, as they would in a GLib loop.
    if (dispatcher)
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { watch(); });
    watch();
}

void WpeLoop::iterate()
{
    g_main_context_iteration(m_context, FALSE);
    watch();
}

void WpeLoop::runPending()
{
    while (g_main_context_iteration(m_context, FALSE)) { }
    watch();
}

void WpeLoop::watch()
{
    if (!m_started || !g_main_context_acquire(m_context))
        return;
    gint priority = 0;
    const bool ready = g_main_context_prepare(m_context, &priority);
    std::vector<GPollFD> fds(8);
    gint timeout = -1;
    gint count;
    while (
        (count = g_main_context_query(m_context, priority, &timeout, fds.data(), gint(fds.size())))
        > gint(fds.size()))
        fds.resize(size_t(count));
    g_main_context_release(m_context);

    std::set<std::pair<int, int>> wanted;
    for (gint i = 0; i < count; ++i) {
        const GPollFD &fd = fds[size_t(i)];
        // A socket notifier for reading also hears a hang-up or an error.
        if (fd.events & (G_IO_IN | G_IO_PRI | G_IO_HUP | G_IO_ERR))
            wanted.insert({ fd.fd, QSocketNotifier::Read });
        if (fd.events & G_IO_OUT)
            wanted.insert({ fd.fd, QSocketNotifier::Write });
    }
    for (auto it = m_notifiers.begin(); it != m_notifiers.end();) {
        if (wanted.erase(it->first)) {
            ++it;
        } else {
            // It may be the one whose activation runs this.
            it->second->setEnabled(false);
            it->second.release()->deleteLater();
            it = m_notifiers.erase(it);
        }
    }
    for (const auto &key : wanted) {
        std::unique_ptr<QSocketNotifier> notifier(
            new QSocketNotifier(key.first, QSocketNotifier::Type(key.second)));
        connect(notifier.get(), &QSocketNotifier::activated, this, [this] { iterate(); });
        m_notifiers.emplace(key, std::move(notifier));
    }
    if (ready)
        timeout = 0;
    if (timeout < 0)
        m_timer.stop();
    else
        m_timer.start(timeout);
}

qint64 WpeLoop::scriptTime(const Wait &wait)
{
    const gint64 now = g_get_monotonic_time();
    return (now - wait.start - wait.paused - (wait.hostCalls ? now - wait.pauseStart : 0)) / 1000;
}

bool WpeLoop::waitUntil(const std::function<bool()> &done, unsigned boundMs)
{
    if (!g_main_context_acquire(m_context))
        return false;
    Wait wait;
    wait.start = g_get_monotonic_time();
    m_waits.push_back(wait);
    std::vector<GPollFD> fds(8);
    GPollFunc poll = g_main_context_get_poll_func(m_context);
    bool answered;
    while (!(answered = done())) {
        qint64 left = -1;
        if (boundMs) {
            left = qint64(boundMs) - scriptTime(m_waits.back());
            if (left <= 0)
                break;
        }
        gint priority = 0;
        g_main_context_prepare(m_context, &priority);
        gint timeout = -1;
        gint count;
        while ((count = g_main_context_query(
                    m_context, priority, &timeout, fds.data(), gint(fds.size())))
            > gint(fds.size()))
            fds.resize(size_t(count));
        if (left >= 0 && (timeout < 0 || timeout > left))
            timeout = gint(left);
        poll(fds.data(), guint(count), timeout);
        if (g_main_context_check(m_context, priority, fds.data(), count))
            g_main_context_dispatch(m_context);
    }
    m_waits.pop_back();
    g_main_context_release(m_context);
    if (m_waits.empty() && !m_pending.empty())
        scheduleDelivery();
    watch();
    return answered;
}

void WpeLoop::deliver(std::function<void()> call)
{
    if (m_waits.empty() && m_pending.empty()) {
        call();
        return;
    }
    m_pending.push_back(std::move(call));
    if (m_waits.empty())
        scheduleDelivery();
}

void WpeLoop::scheduleDelivery()
{
    if (m_deliveryScheduled)
        return;
    m_deliveryScheduled = true;
    QTimer::singleShot(0, this, [this] { deliverPending(); });
}

void WpeLoop::deliverPending()
{
    m_deliveryScheduled = false;
    // A call may wait in turn: what comes meanwhile queues behind the rest.
    while (!m_pending.empty() && m_waits.empty()) {
        const std::function<void()> call = std::move(m_pending.front());
        m_pending.pop_front();
        call();
    }
}

bool WpeLoop::hostCallStarted()
{
    if (m_waits.empty())
        return false;
    Wait &wait = m_waits.back();
    if (wait.hostCalls++ == 0)
        wait.pauseStart = g_get_monotonic_time();
    return true;
}

void WpeLoop::hostCallEnded()
{
    if (m_waits.empty())
        return;
    Wait &wait = m_waits.back();
    if (--wait.hostCalls == 0)
        wait.paused += g_get_monotonic_time() - wait.pauseStart;
}

} // namespace KAVRA
