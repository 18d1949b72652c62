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
    /// listener or timer callback).
    void RunEventLoop();
    void Shutdown(bool immediate);

    /// A stopped timer whose callback runs on the library's loop.
    ITimer *CreateTimer(TimerCallback callback, int interval, bool singleShot, void *userData);
    /// Destroys the timer on a later pass; safe from inside its callback.
    void DisposeTimer(ITimer *timer);

    /// Off (the default): the render host is 1280 x 720 pixels, and no
    /// browser's surface is wider or taller, whatever its size. On: the
    /// render host grows to the largest browser, so a 1920 x 1080 browser
    /// gets a 1920 x 1080 surface with the whole page; a browser resized
    /// beyond its surface gets a new, larger one at its next paint (its
    /// GetSurfaceData address then changes). Each pixel costs 4 bytes per
    /// browser. Switch it on before creating browsers, or at any time to
    /// let the existing ones grow; switching it off stops further growth
    /// and keeps the render host and the surfaces at the size they reached.
    /// Safe inside callbacks.
    void SetLargeSurfaces(bool enabled);

private:
    BrowserManagerPrivate *d;
};

} // namespace KAVRA

#endif
