// The one optional events handler a browser delivers its extra events to,
// written once for any events interface. The handler is read afresh for each
// event, so one removed or replaced from inside an event is never called
// again; an event the host's header did not have (its InterfaceVersion is
// older) is not called at all. Like a listener walk, a delivery keeps its
// owner busy, and none reaches the host once the owner has ended or been
// given back: a browser closed from inside a callback may still be on its
// way through the code that would have told the next event.
#ifndef KAVRA_EVENTHANDLERSLOT_H
#define KAVRA_EVENTHANDLERSLOT_H

#include "core/Lifecycle.h"

namespace KAVRA {

template <typename Events> class EventHandlerSlot
{
public:
    // The owner, when there is one, outlives the slot.
    explicit EventHandlerSlot(Lifecycle *owner = nullptr)
        : m_owner(owner)
    { }

    void set(Events *events) { m_events = events; }
    Events *get() const { return m_events; }

    // Calls the handler, if there is one that knows events of sinceVersion.
    template <typename Call> void deliver(int sinceVersion, Call call) const
    {
        Events *events = m_events;
        if (!events || (m_owner && m_owner->leaving()) || events->InterfaceVersion() < sinceVersion)
            return;
        const Lifecycle::Scope busy(m_owner);
        call(events);
    }

private:
    Lifecycle *m_owner;
    Events *m_events = nullptr;
};

} // namespace KAVRA

#endif
