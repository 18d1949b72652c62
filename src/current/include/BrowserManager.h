/// \file
/// The library's entry point. Construct one manager, Initialize it once, create
/// and destroy browsers through it, pump its events, and Shutdown at the end.
/// Everything runs on one thread: the one that owns the Qt application object
/// (the thread that calls Initialize when the library creates that object).
#ifndef KAVRA_BROWSERMANAGER_H
#define KAVRA_BROWSERMANAGER_H

#include "ITimer.h"
#include "KavraExport.h"

/// The library's exported API: the manager, the browser and listener
/// interfaces, host timers and the value handles on page elements.
namespace KAVRA {

class BrowserManagerPrivate;
class IKavraBrowser;

/// Starts and stops the library and owns what all browsers share: the Qt
/// application object when the host has none, the hidden render host every
/// browser is painted through, and the cookie jar kept in the library's data
/// directory (Qt's data location for the application, normally
/// ~/.local/share/KavraBrowser).
///
/// All operations run on the library's thread.
///
/// Calls from inside callbacks: a listener, events or timer callback may
/// call every operation but Initialize, and it does there what it does
/// outside one. What would delete a browser or the manager's state while
/// library code is on the stack waits for a later event pass instead. The
/// operations that differ there:
/// - Initialize is refused with a warning.
/// - ~BrowserManager: the last handle deletes the state (and its browsers)
///   on a later pass.
/// - DestroyBrowser: either form defers the deletion until every callback in
///   progress has returned: it completes on a later pass, never the one in
///   progress, nor a pass pumped from inside a callback. The deferred form
///   (false) from inside one of the browser's own listener calls lets the
///   walk in progress finish: the listeners after the caller still hear
///   that event (and a listener its OnPluginDirty after its OnDirty), and
///   until the walk is over the browser is whole for them to use; no new
///   event reaches anyone. The immediate form ends the walk at once. A
///   listener that the host deletes meanwhile must be removed first
///   (IKavraBrowser::RemoveListener).
/// - PumpEvents nests a pass inside the one in progress; deferred deletions
///   wait until no callback is in progress any more.
/// - Shutdown: its deletions wait for a later pass, as DestroyBrowser's do.
/// - DisposeTimer may be given the timer whose callback is running (it is
///   destroyed on a later pass, as always).
class KAVRA_EXPORT BrowserManager
{
public:
    /// Makes the manager's state and nothing else; no Qt object exists yet.
    BrowserManager();
    /// Lets go of the manager's state. The last handle sharing it deletes it
    /// if no Shutdown did (its browsers with it): at once, but later from
    /// inside a callback (see the class notes).
    ~BrowserManager();
    /// Shares the other handle's state (counted references: this handle lets
    /// go of its own). Either handle works, a Shutdown through either shuts
    /// the manager down for both, and the state goes with the last of them.
    BrowserManager &operator=(const BrowserManager &other);

    /// Sets the library up; call it once, outside any callback (see the class
    /// notes), before any other operation. It does nothing after Shutdown.
    /// When the process has no Qt application object, it creates a
    /// QApplication from argc and argv (which must outlive the manager; Qt
    /// keeps them), names it "KavraBrowser" and builds the render host. With
    /// no display and no platform chosen by the host (-platform,
    /// QT_QPA_PLATFORM) that application uses Qt's offscreen platform, chosen
    /// on its own command line: the environment is not changed. A host that
    /// brought its own QApplication keeps its name and platform, but this
    /// changes it process-wide all the same: it installs the library's own
    /// application style (QApplication::setStyle), makes Qt's network requests
    /// use the system's proxy settings
    /// (QNetworkProxyFactory::setUseSystemConfiguration), and sets Qt's pixmap
    /// cache limit to 51200 KB (QPixmapCache::setCacheLimit). It also creates
    /// the shared cookie jar over the file "cookies" and a disk cache over the
    /// folder "cache" in the data directory. Processes over one data directory
    /// share that cookie file: saves merge (see IKavraBrowser::Init) under the
    /// lock file "cookies.lock".
    void Initialize(int argc, char **argv);
    /// A new browser, owned by the manager until DestroyBrowser; the host
    /// calls its IKavraBrowser::Init next. Null, with a warning, before
    /// Initialize, after Shutdown (through any handle sharing the state),
    /// when the application object is not a QApplication, or when the engine
    /// in use (see SetEngine) makes no page. Browsers share the
    /// manager's cookie jar unless Init gives them one of their own.
    IKavraBrowser *CreateBrowser();
    /// Gives a browser back: it is deleted, with its view, now (immediate
    /// true) or on a later event pass (false); its listeners and events
    /// handler hear nothing more and its operations answer as after
    /// IKavraBrowser::Close from then on. Null does nothing. A pointer the
    /// manager does not own (an inspector, another manager's browser, a
    /// browser given back before, any after Shutdown) is refused with a
    /// warning. From inside a callback the deletion waits, and the deferred
    /// form lets the walk in progress finish: see the class notes.
    void DestroyBrowser(IKavraBrowser *browser, bool immediate);
    /// One non-blocking pass over pending events (network, timers, deferred
    /// deletions, OnDirty notifications); returns at once when nothing is
    /// pending. Pages load, but nothing is painted until RunEventLoop has run.
    /// From inside a callback it nests: see the class notes.
    void PumpEvents();
    /// Shows the hidden render host of every manager in the process (from
    /// then on pages paint; one made while the loop runs is shown at once)
    /// and takes the thread until Shutdown is called from inside the loop (a
    /// listener or timer callback). While idle it waits for the next event or
    /// due timer, and looks at least every 50 ms whether to stop.
    void RunEventLoop();
    /// Ends the manager, for every handle sharing its state: clears the
    /// engine's memory caches, silences the browsers still alive at once
    /// (they answer as closed), deletes them, the render host and the shared
    /// cookie jar, which saves its file, now (immediate true) or on a later
    /// pass (false), and makes RunEventLoop return after its current pass.
    /// The application object stays. A second Shutdown only clears the
    /// caches. From inside a callback the deletions wait (see the class
    /// notes).
    void Shutdown(bool immediate);

    /// A stopped timer that calls callback(timer, userData) every interval
    /// milliseconds (once per Start when singleShot) on the library's loop. A
    /// null callback makes a timer that calls nothing. The timer is the
    /// library's until DisposeTimer; it needs no Initialize.
    ITimer *CreateTimer(TimerCallback callback, int interval, bool singleShot, void *userData);
    /// Destroys a timer of CreateTimer on a later pass; until then a running
    /// timer may fire once more (Stop it first to prevent that). Null does
    /// nothing.
    void DisposeTimer(ITimer *timer);

    /// Off (the default): the render host is 1280 x 720 pixels, and no
    /// browser's surface is wider or taller, whatever its size. On: the
    /// render host grows to the largest browser, so a 1920 x 1080 browser
    /// gets a 1920 x 1080 surface with the whole page; a browser resized
    /// beyond its surface gets a new, larger one at its next paint (its
    /// GetSurfaceData address then changes). Each pixel costs 4 bytes per
    /// browser. No surface and no render host grows beyond 3840 x 2160
    /// pixels: IKavraBrowser::Init and IKavraBrowser::Resize clamp larger
    /// sizes (see Resize). Switch it on before creating browsers, or at any time to
    /// let the existing ones grow; switching it off stops further growth
    /// and keeps the render host and the surfaces at the size they reached.
    void SetLargeSurfaces(bool enabled);

    /// The script time limit in milliseconds: a page script that runs longer
    /// in one go (a loop that never ends, an endless chain of dialogs) is
    /// ended, the host gets its thread back, and the page stays usable or
    /// can be navigated away; the browser's events handler hears
    /// IKavraBrowserEvents::OnScriptInterrupted. 0 means no limit. The
    /// default is 3000 (3 seconds).
    ///
    /// The engine has one limit for the whole process, which it takes when
    /// it starts: call this before Initialize. The first Initialize in the
    /// process fixes the limit for the process's life; later calls, and the
    /// limits of managers initialised later, have no effect (a call after
    /// Initialize writes a warning through Qt's warning channel). A host
    /// that used QtWebKit itself before the first Initialize gets no limit
    /// at all (Initialize then warns). Negative values are ignored.
    ///
    /// Time the host spends answering a dialog (OnJavaScriptAlert,
    /// OnJavaScriptConfirm, OnJavaScriptPrompt, OnChooseFile) does not count,
    /// unless it handles events meanwhile: what the engine does in those
    /// events counts. Web Workers' scripts get the same limit (a worker
    /// whose script was ended stops for good).
    ///
    /// The limit is also what bounds the memory one script run can take: the
    /// engine has no heap limit, and a script allocating in a loop takes
    /// about 2 GB a second on a current machine. After a script was ended
    /// (and when a browser is destroyed after one was), the library has the
    /// engine collect and give free memory back at the next event pass,
    /// emptying the engine's memory caches of every browser as ClearCache
    /// does: what the ended run held itself is given back then, what its
    /// page kept when the page goes. A lower limit bounds the peak sooner
    /// but ends long legitimate scripts sooner too; with no limit, such a
    /// script stops only when the process runs out of memory.
    void SetScriptTimeLimit(int milliseconds);

    /// The web engine the process runs on, by name; call it before
    /// Initialize. "qtwebkit", the default, is the only engine shipped with
    /// the library and linked into it. Any other engine NAME is a module
    /// beside the library file, libkavra-engine-NAME.so in the library's own
    /// folder, loaded only when a host chooses it: a host that never chooses
    /// one needs none of its packages. A name is 1 to 32 of a-z, 0-9, '_'
    /// and '-', beginning with a letter or digit.
    ///
    /// Null or empty brings back the default. A name that is not valid, or
    /// an engine that is not there or cannot be loaded, is refused at
    /// Initialize with a warning through Qt's warning channel saying why,
    /// and the default stays. A host that never calls this gets the engine
    /// the environment variable KAVRA_ENGINE names (by the same rules), or
    /// the default; once it has called it, the variable is not read.
    ///
    /// The process has one engine, chosen by the first Initialize: a manager
    /// initialised later that asks for another gets the one in use, with a
    /// warning. A call after Initialize has no effect and writes a warning.
    /// The string is copied; the name is taken at Initialize.
    void SetEngine(const char *name);

private:
    // Not copyable; declared and never defined.
    BrowserManager(const BrowserManager &);

    BrowserManagerPrivate *d;
};

} // namespace KAVRA

#endif
