// The library's entry point. Construct one manager, Initialize it once, create
// and destroy browsers through it, pump its events, and Shutdown at the end.
// Everything runs on one thread: the one that owns the Qt application object
// (the thread that calls Initialize when the library creates that object).
#ifndef KAVRA_BROWSERMANAGER_H
#define KAVRA_BROWSERMANAGER_H

#include "ITimer.h"
#include "KavraExport.h"

namespace KAVRA {

class BrowserManagerPrivate;
class IKavraBrowser;

class KAVRA_EXPORT BrowserManager
{
public:
    BrowserManager();
    /// Deletes the manager's state at once if Shutdown did not.
    ~BrowserManager();
    /// Shares the other handle's state; only one of them may shut it down.
    BrowserManager &operator=(const BrowserManager &other);
    BrowserManager(const BrowserManager &) = delete;

    /// Creates the Qt application object (named "KavraBrowser") unless the
    /// process already has one; argv must outlive the manager.
    void Initialize(int argc, char **argv);
    /// The browser belongs to the manager until DestroyBrowser.
    IKavraBrowser *CreateBrowser();
    /// immediate false defers the deletion to a later event pass, which makes
    /// it safe from inside the browser's own listener callbacks.
    void DestroyBrowser(IKavraBrowser *browser, bool immediate);
    /// One non-blocking pass over pending events. Pages load, but nothing is
    /// painted until RunEventLoop has run.
    void PumpEvents();
    /// Takes the thread until Shutdown is called from inside the loop (a
    /// listener or timer callback). While idle it waits for the next event
    /// or due timer, and looks at least every 50 ms whether to stop.
    void RunEventLoop();
    void Shutdown(bool immediate);

    /// A stopped timer whose callback runs on the library's loop.
    ITimer *CreateTimer(TimerCallback callback, int interval, bool singleShot, void *userData);
    /// Destroys the timer on a later pass; safe from inside its callback.
    void DisposeTimer(ITimer *timer);

private:
    BrowserManagerPrivate *d;
};

} // namespace KAVRA

#endif
