#include "core/Lifecycle.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace KAVRA {

namespace {

struct Parked
{
    Lifecycle *owner;
    bool deletion;
    // The pass the work was parked in; it runs in a later one.
    quint64 pass;
    std::function<void()> work;
};

// One thread runs the library, so one state for the process.
struct State
{
    std::vector<Parked> parked;
    // Passes of the event dispatcher: it wakes once per event pass, whoever
    // drives it (PumpEvents, RunEventLoop, a host's own exec, a nested loop).
    quint64 pass = 0;
    int openScopes = 0;
    // Objects whose deletion ends an engine loop running under open scopes.
    std::vector<Lifecycle *> loopEnders;
    bool running = false;
    QPointer<QAbstractEventDispatcher> watched;
};

State &state()
{
    static State s;
    return s;
}

bool due(const Parked &entry)
{
    const State &s = state();
    if (entry.pass >= s.pass)
        return false;
    return entry.deletion ? entry.owner->deletable() : !entry.owner->busy();
}

void runDue()
{
    State &s = state();
    if (s.running)
        return;
    s.running = true;
    // Work may delete objects (dropping their entries) and park more, so the
    // queue is searched afresh after each piece; entries keep their order.
    for (;;) {
        const auto next = std::find_if(s.parked.begin(), s.parked.end(), due);
        if (next == s.parked.end())
            break;
        const std::function<void()> work = std::move(next->work);
        s.parked.erase(next);
        work();
    }
    s.running = false;
}

void onAwake()
{
    ++state().pass;
    if (!state().parked.empty())
        runDue();
}

void park(Lifecycle *owner, bool deletion, std::function<void()> work)
{
    State &s = state();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher && s.watched != dispatcher) {
        s.watched = dispatcher;
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, onAwake);
    }
    s.parked.push_back(Parked { owner, deletion, s.pass, std::move(work) });
    // A loop that waits for events must not sleep on it: the work may be all
    // there is to do.
    if (dispatcher)
        dispatcher->wakeUp();
}

} // namespace

Lifecycle::~Lifecycle()
{
    Q_ASSERT(m_depth == 0);
    std::vector<Parked> &parked = state().parked;
    parked.erase(std::remove_if(parked.begin(), parked.end(),
                     [this](const Parked &entry) { return entry.owner == this; }),
        parked.end());
    std::vector<Lifecycle *> &enders = state().loopEnders;
    enders.erase(std::remove(enders.begin(), enders.end(), this), enders.end());
}

Lifecycle::Scope::Scope(Lifecycle *owner)
    : m_owner(owner)
{
    ++state().openScopes;
    if (m_owner)
        ++m_owner->m_depth;
}

Lifecycle::Scope::~Scope()
{
    State &s = state();
    if (m_owner && --m_owner->m_depth == 0 && m_owner->m_last) {
        // The process still counts this scope open: what called the object
        // is on the stack, and a deletion parked for it still waits.
        const std::function<void()> last = std::move(m_owner->m_last);
        m_owner->m_last = nullptr;
        last();
    }
    --s.openScopes;
    // A scope below an engine loop has closed: the loop has returned.
    if (!s.loopEnders.empty()) {
        s.loopEnders.erase(std::remove_if(s.loopEnders.begin(), s.loopEnders.end(),
                               [&s](Lifecycle *ender) {
                                   if (ender->m_loopFloor <= s.openScopes)
                                       return false;
                                   ender->m_loopFloor = 0;
                                   return true;
                               }),
            s.loopEnders.end());
    }
}

void Lifecycle::leave(std::function<void()> last)
{
    m_leaving = true;
    if (busy())
        m_last = std::move(last);
    else
        last();
}

bool Lifecycle::inCallback()
{
    return state().openScopes > 0;
}

void Lifecycle::whenIdle(std::function<void()> work)
{
    if (busy())
        park(this, false, std::move(work));
    else
        work();
}

bool Lifecycle::deletable() const
{
    return state().openScopes <= m_loopFloor && !busy();
}

void Lifecycle::dispose(std::function<void()> work, bool immediate)
{
    if (immediate && deletable())
        work();
    else
        park(this, true, std::move(work));
}

void Lifecycle::disposeOf(QObject *object, bool immediate)
{
    const QPointer<QObject> target(object);
    dispose([target] { delete target.data(); }, immediate);
}

void Lifecycle::deletionEndsEngineLoop()
{
    State &s = state();
    if (s.openScopes == 0 || m_loopFloor >= s.openScopes)
        return;
    if (m_loopFloor == 0)
        s.loopEnders.push_back(this);
    m_loopFloor = s.openScopes;
}

} // namespace KAVRA
