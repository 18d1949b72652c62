// Host timers running on the library's event loop.
// Every method is called on the library's thread, and callbacks run there,
// inside BrowserManager::PumpEvents or BrowserManager::RunEventLoop.
#ifndef KAVRA_ITIMER_H
#define KAVRA_ITIMER_H

#include "KavraExport.h"

namespace KAVRA {

/// A timer lent to the host by BrowserManager::CreateTimer. Created stopped.
/// Never delete it directly: give it back with BrowserManager::DisposeTimer,
/// which is safe from inside the timer's own callback.
class KAVRA_EXPORT ITimer
{
public:
    /// The argument is ignored.
    ITimer(bool reserved = false);
    ITimer(const ITimer &other);
    ITimer &operator=(const ITimer &other);
    virtual ~ITimer();

    /// Takes effect at the next Start(); a running timer keeps its period.
    virtual void SetInterval(int milliseconds) = 0;
    virtual void Stop() = 0;
    /// Starts, or restarts the countdown from now, with the stored interval.
    virtual void Start() = 0;
    virtual bool IsSingleShot() = 0;
};

/// Called on every firing with the timer and the host's pointer, unchanged.
typedef void (*TimerCallback)(ITimer *timer, void *userData);

} // namespace KAVRA

#endif
