/// \file
/// Host timers running on the library's event loop.
/// Every method is called on the library's thread, and callbacks run there,
/// inside BrowserManager::PumpEvents or BrowserManager::RunEventLoop.
#ifndef KAVRA_ITIMER_H
#define KAVRA_ITIMER_H

#include "KavraExport.h"

namespace KAVRA {

/// A timer lent to the host by BrowserManager::CreateTimer. Created stopped.
/// Never delete it directly: give it back with BrowserManager::DisposeTimer,
/// which is safe from inside the timer's own callback. It fires only while
/// the host pumps events. Every operation may be called from inside any
/// listener, events or timer callback, this timer's own included.
class KAVRA_EXPORT ITimer
{
public:
    /// For the library's timers; the argument is ignored.
    ITimer(bool reserved = false);
    /// Copies nothing: the interface has no state.
    ITimer(const ITimer &other);
    /// Copies nothing: the interface has no state.
    ITimer &operator=(const ITimer &other);
    /// The library destroys its timers after DisposeTimer; hosts do not
    /// delete them.
    virtual ~ITimer();

    /// Stores the interval in milliseconds for the next Start(); a running
    /// timer keeps its period until then. 0 fires whenever the loop has
    /// nothing else to do.
    virtual void SetInterval(int milliseconds) = 0;
    /// Stops the timer; no firing follows until Start().
    virtual void Stop() = 0;
    /// Starts, or restarts the countdown from now, with the stored interval.
    /// A single-shot timer fires once per Start().
    virtual void Start() = 0;
    /// The single-shot choice made at creation; it never changes.
    virtual bool IsSingleShot() = 0;
};

/// Called on every firing, on the library's thread inside an event pass,
/// with the timer and the host's pointer, unchanged. The callback may call
/// anything a listener may, DisposeTimer on its own timer included.
typedef void (*TimerCallback)(ITimer *timer, void *userData);

} // namespace KAVRA

#endif
