// The host's listeners of one browser and the ways their answers combine,
// written once for any listener interface: each deliverable walks listeners of
// its own contract, and the compiler checks every call against that contract.
// A walk calls the listeners registered when the event arrived, in order of
// registration: one removed from inside a callback is not called again, not
// even later in the same walk, and one added waits for the next event. For a
// walk's whole length its owner counts as busy, and the walk stops as soon as
// the owner has ended (closed, given back at once or shut down from a
// callback). An owner given back for a later deletion (Lifecycle::leave)
// starts no walk, but lets the walks in progress finish.
#ifndef KAVRA_LISTENERLIST_H
#define KAVRA_LISTENERLIST_H

#include "core/Lifecycle.h"

#include <QList>

#include <algorithm>
#include <string>

namespace KAVRA {

template <typename Listener> class ListenerList
{
public:
    // The owner, when there is one, outlives the list.
    explicit ListenerList(Lifecycle *owner = nullptr)
        : m_owner(owner)
    { }

    // Null is refused: false.
    bool add(Listener *listener)
    {
        if (!listener)
            return false;
        m_listeners.append(listener);
        return true;
    }
    void remove(Listener *listener)
    {
        if (!listener)
            return;
        // A walk in progress holds positions: leave holes, closed when the
        // last walk ends.
        if (m_walks > 0)
            std::replace(
                m_listeners.begin(), m_listeners.end(), listener, static_cast<Listener *>(nullptr));
        else
            m_listeners.removeAll(listener);
    }
    void clear()
    {
        if (m_walks == 0) {
            m_listeners.clear();
            return;
        }
        for (Listener *&listener : m_listeners)
            listener = nullptr;
    }
    int count() const { return m_listeners.count() - m_listeners.count(nullptr); }
    // Whether the listener still hears the owner's events: registered, and
    // the owner not ended.
    bool reaches(Listener *listener) const
    {
        return listener && !(m_owner && m_owner->ended()) && m_listeners.contains(listener);
    }

    // Every listener once, in order of registration.
    template <typename Call> void notifyAll(Call call) const
    {
        walk([&](Listener *listener) {
            call(listener);
            return true;
        });
    }

    // Listeners in order while each answers true.
    template <typename Call> void untilFalse(Call call) const
    {
        walk([&](Listener *listener) { return bool(call(listener)); });
    }

    // Every listener; each answer replaces the previous one.
    template <typename Call> std::string lastAnswer(Call call) const
    {
        std::string answer;
        walk([&](Listener *listener) {
            answer = call(listener);
            return true;
        });
        return answer;
    }

    // The first true answer ends the walk; false when nobody says true.
    template <typename Call> bool firstTrue(Call call) const
    {
        bool answer = false;
        walk([&](Listener *listener) {
            answer = call(listener);
            return !answer;
        });
        return answer;
    }

    // The first answer ends the walk. Returns false (answer untouched) when
    // there is no listener to answer.
    template <typename Call> bool firstAnswer(Call call, std::string &answer) const
    {
        bool answered = false;
        walk([&](Listener *listener) {
            answer = call(listener);
            answered = true;
            return false;
        });
        return answered;
    }

    // Before each listener the flag is reset; the first listener that sets it
    // answers. Returns false (answer untouched) when nobody accepts.
    template <typename Call> bool firstAccepted(Call call, std::string &answer) const
    {
        bool accepted = false;
        walk([&](Listener *listener) {
            bool accept = false;
            std::string candidate = call(listener, accept);
            if (accept) {
                answer = candidate;
                accepted = true;
            }
            return !accepted;
        });
        return accepted;
    }

private:
    // Calls visit with each listener of the walk until it answers false.
    template <typename Visit> void walk(Visit visit) const
    {
        if (m_owner && m_owner->leaving())
            return;
        const Lifecycle::Scope busy(m_owner);
        const WalkDepth depth(*this);
        const int end = m_listeners.count();
        for (int i = 0; i < end; ++i) {
            if (m_owner && m_owner->ended())
                return;
            Listener *listener = m_listeners.at(i);
            if (listener && !visit(listener))
                return;
        }
    }

    struct WalkDepth
    {
        explicit WalkDepth(const ListenerList &list)
            : list(list)
        {
            ++list.m_walks;
        }
        ~WalkDepth()
        {
            if (--list.m_walks == 0)
                list.m_listeners.removeAll(nullptr);
        }
        const ListenerList &list;
    };

    Lifecycle *m_owner;
    mutable QList<Listener *> m_listeners;
    mutable int m_walks = 0;
};

} // namespace KAVRA

#endif
