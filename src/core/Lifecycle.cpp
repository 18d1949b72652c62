#include "Lifecycle.h"

#include <QAbstractEventDispatcher>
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
    return entry.deletion ? s.openScopes == 0 : !entry.owner->busy();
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
    if (m_owner)
        --m_owner->m_depth;
    --state().openScopes;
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

void Lifecycle::dispose(std::function<void()> work, bool immediate)
{
    if (immediate && !inCallback())
        work();
    else
        park(this, true, std::move(work));
}

} // namespace KAVRA
