// The host's listeners of one browser and the ways their answers combine.
// Every walk runs over a copy taken when the event arrives, so listeners that
// add or remove listeners from inside a callback change nothing for the walk
// in progress, only for the next event.
#ifndef KAVRA_LISTENERLIST_H
#define KAVRA_LISTENERLIST_H

#include "IKavraBrowserListener.h"

#include <QList>

#include <string>

namespace KAVRA {

class ListenerList
{
public:
    void add(IKavraBrowserListener *listener) { m_listeners.append(listener); }
    void remove(IKavraBrowserListener *listener) { m_listeners.removeAll(listener); }
    void clear() { m_listeners.clear(); }
    int count() const { return m_listeners.count(); }
    QList<IKavraBrowserListener *> snapshot() const { return m_listeners; }

    // Whether some listener call is in progress on this thread; an object
    // whose code is on the stack below a listener must not be deleted now.
    static bool walking() { return s_depth > 0; }

    // Every listener once, in order of registration.
    template <typename Call> void notifyAll(Call call) const
    {
        const QList<IKavraBrowserListener *> walk = m_listeners;
        const DepthGuard guard;
        for (IKavraBrowserListener *listener : walk)
            call(listener);
    }

    // Listeners in order while each answers true.
    template <typename Call> void untilFalse(Call call) const
    {
        const QList<IKavraBrowserListener *> walk = m_listeners;
        const DepthGuard guard;
        for (IKavraBrowserListener *listener : walk) {
            if (!call(listener))
                return;
        }
    }

    // Every listener; each answer replaces the previous one.
    template <typename Call> std::string lastAnswer(Call call) const
    {
        std::string answer;
        const QList<IKavraBrowserListener *> walk = m_listeners;
        const DepthGuard guard;
        for (IKavraBrowserListener *listener : walk)
            answer = call(listener);
        return answer;
    }

    // The first true answer ends the walk; false when nobody says true.
    template <typename Call> bool firstTrue(Call call) const
    {
        const QList<IKavraBrowserListener *> walk = m_listeners;
        const DepthGuard guard;
        for (IKavraBrowserListener *listener : walk) {
            if (call(listener))
                return true;
        }
        return false;
    }

    // The first answer ends the walk. Returns false (answer untouched) when
    // there is no listener to answer.
    template <typename Call> bool firstAnswer(Call call, std::string &answer) const
    {
        const QList<IKavraBrowserListener *> walk = m_listeners;
        const DepthGuard guard;
        for (IKavraBrowserListener *listener : walk) {
            answer = call(listener);
            return true;
        }
        return false;
    }

    // Before each listener the flag is reset; the first listener that sets it
    // answers. Returns false (answer untouched) when nobody accepts.
    template <typename Call> bool firstAccepted(Call call, std::string &answer) const
    {
        const QList<IKavraBrowserListener *> walk = m_listeners;
        const DepthGuard guard;
        for (IKavraBrowserListener *listener : walk) {
            bool accepted = false;
            std::string candidate = call(listener, accepted);
            if (accepted) {
                answer = candidate;
                return true;
            }
        }
        return false;
    }

    // Marks a call into host code outside the walks above (an event) as
    // one, for walking().
    struct DepthGuard
    {
        DepthGuard() { ++s_depth; }
        ~DepthGuard() { --s_depth; }
    };

private:
    static inline int s_depth = 0;

    QList<IKavraBrowserListener *> m_listeners;
};

} // namespace KAVRA

#endif
