// The library's entry point. Construct one manager, Initialize it once, create
// and destroy browsers through it, pump its events, and Shutdown at the end.
// Everything runs on one thread: the one that owns the Qt application object
// (the thread that calls Initialize when the library creates that object).
// Browsers paint inside the library's own event passes, so a host that only
// calls PumpEvents from its frame loop receives pages and pixels.
#ifndef KAVRA_BROWSERMANAGER_H
#define KAVRA_BROWSERMANAGER_H

#include "ITimer.h"
#include "KavraExport.h"

namespace KAVRA {

class BrowserManagerPrivate;
class IKavraBrowser;

/// The one handle through which a host starts and stops the library. Keep
/// exactly one; it is not copyable (assignment shares the state, see below).
class KAVRA_EXPORT BrowserManager
{
public:
    /// Creates the manager's state and nothing else: no Qt application object
    /// exists until Initialize.
    BrowserManager();
    /// Lets go of the manager's state; the last handle deletes it, with the
    /// browsers still alive (destroy them first). From inside a listener
    /// callback those browsers tell their listeners nothing more from this
    /// call on, and the state goes on a later event pass.
    ~BrowserManager();
    /// Shares the other handle's state (the pointer is copied); only one of
    /// the two handles may then be destroyed.
    BrowserManager &operator=(const BrowserManager &other);

    /// Call once, before anything else, on the thread that will pump events.
    /// Creates the Qt application object (named "KavraBrowser") unless the
    /// process already has one, in which case that object keeps its name;
    /// argc and argv go to it and argv must outlive the manager. In every case
    /// it changes the application for the whole process: its style becomes the
    /// library's (Plastique with scroll bars 0 pixels wide), requests without
    /// a proxy of their own use the system's proxy settings, and one cookie
    /// jar shared by all browsers is read from the library's data directory.
    /// The pixmap cache limit is left as it is.
    void Initialize(int argc, char **argv);
    /// A new browser, not yet initialised: call its Init before anything else.
    /// The browser belongs to the manager; give it back with DestroyBrowser,
    /// never delete it. May be called from inside a listener callback; that is
    /// how a host serves IKavraBrowserListener::OnNewWindowRequested.
    IKavraBrowser *CreateBrowser();
    /// Deletes the browser before returning; afterwards the pointer is
    /// invalid. Null does nothing; a pointer that is not a live browser of
    /// this manager (one destroyed already, an inspector, another manager's)
    /// is refused with a warning. Called from inside a listener callback,
    /// the browser tells its listeners nothing more from this call on and is
    /// deleted on a later event pass, once no callback is on the stack: never
    /// under its own callback, nor in the pass that delivered it, nor in a
    /// pass pumped from inside a callback. Until the callback returns, its
    /// methods still answer, as after Close. A browser that shows a modal
    /// dialog (see IKavraBrowserListener::OnNewWindowRequested) is deleted
    /// inside the dialog's loop, which that ends.
    void DestroyBrowser(IKavraBrowser *browser);
    /// One non-blocking pass over pending events: pages load, timers fire,
    /// browsers paint and listeners hear of it, all inside this call. It
    /// neither waits for events nor has a time limit. May be called from
    /// inside a listener or timer callback (a host showing a dialog of its own
    /// does): a browser given back meanwhile waits for the callback.
    void PumpEvents();
    /// Runs an event loop and returns when the application quits
    /// (QCoreApplication::quit): 100 ms after Shutdown, or whenever anything
    /// else quits it. Call Shutdown from inside the loop (a listener or timer
    /// callback). Unlike QCoreApplication::exec it does not emit aboutToQuit
    /// when it returns, so pages made afterwards still run their timers; it
    /// may be run again.
    void RunEventLoop();
    /// Clears the engine's memory caches and asks the application to quit
    /// 100 ms later, which ends RunEventLoop. The manager stays usable: its
    /// state is kept until the handle is destroyed, and the application
    /// object is never deleted (a host's own application quits as well).
    void Shutdown();

    /// A stopped timer whose callback runs on the library's loop, inside
    /// PumpEvents or RunEventLoop. interval in milliseconds; a null callback
    /// makes a timer that calls nothing. The timer is the library's: give it
    /// back with DisposeTimer.
    ITimer *CreateTimer(TimerCallback callback, int interval, bool singleShot, void *userData);
    /// Destroys the timer on a later pass; safe from inside its own callback
    /// (call Stop first if a repeating timer must not fire once more). Null
    /// does nothing; pass only pointers CreateTimer returned.
    void DisposeTimer(ITimer *timer);

private:
    // Not defined: a copy would be a second owner of the state.
    BrowserManager(const BrowserManager &other);

    BrowserManagerPrivate *d;
};

} // namespace KAVRA

#endif
