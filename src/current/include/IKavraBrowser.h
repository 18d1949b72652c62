/// \file
/// One off-screen browser, handed out by BrowserManager::CreateBrowser and
/// given back with BrowserManager::DestroyBrowser (never deleted by the host).
/// Every method must be called on the library's thread. Declaration order is
/// binary contract: hosts call these methods by position.
#ifndef KAVRA_IKAVRABROWSER_H
#define KAVRA_IKAVRABROWSER_H

#include "ControlType.h"
#include "KavraHTMLControl.h"
#include "KavraPluginWidget.h"

#include <string>
#include <utility>
#include <vector>

namespace KAVRA {

class IKavraBrowserEvents;
class IKavraBrowserListener;

/// One browser: a page rendered off screen into a pixel surface the host
/// reads, driven by the host's input and reporting to its listeners.
///
/// Conventions of every operation:
/// - Coordinates are pixels of the browser's view (which are those of its
///   surface), origin at the top left, unless an operation says otherwise.
/// - const char* arguments are zero-terminated, read only during the call,
///   and taken as Latin-1 unless said otherwise; null reads as empty unless
///   said otherwise.
/// - std::string results belong to the caller; texts from the page are UTF-8.
/// - After Close, operations that need the page do nothing and answer empty,
///   zero, null or false; listeners can still be added and removed.
///
/// Listener calls happen inside the host's event passes
/// (BrowserManager::PumpEvents, BrowserManager::RunEventLoop) or
/// synchronously inside one of these operations where it says so.
///
/// Calls from inside callbacks: every operation may be called from inside
/// any listener, events or timer callback, of this browser or another, and
/// does there what it does outside one. What would delete this browser's
/// view or page, or restart its engine, while library code is on the stack
/// waits for a later event pass instead. The operations that differ there:
/// - Close: the browser is closed at once, and its view is destroyed once
///   every callback has returned, on a later event pass. Until then the
///   page's script may go on, at most until the script time limit
///   (BrowserManager::SetScriptTimeLimit), but reaches nobody: from inside
///   one of the page's dialogs, its further dialogs return at once.
/// - LoadURL, Reload, Back, Forward, Stop: from inside a callback of this
///   browser (or while one of its operations runs), the call takes effect on
///   the next event pass, once the engine's own work has returned.
/// - LoadURL, Stop: from inside one of this page's dialog callbacks, they
///   also end the page's dialogs at once: further ones return without
///   reaching the listeners, so the script that opened the dialog ends at
///   the latest at the script time limit. After LoadURL the new document
///   opens dialogs again; after Stop they stay ended until the main frame
///   has a new document.
/// - AddListener: the listener is called from the next event on.
/// - RemoveListener: the listener is not called again, not even later in
///   the walk in progress.
/// - SetEventHandler: from inside one of the handler's own events it may
///   replace or remove that handler, which is not called again (see
///   IKavraBrowserEvents).
/// - BrowserManager::DestroyBrowser and BrowserManager::Shutdown: deleting
///   the browser waits, as BrowserManager says.
class IKavraBrowser
{
public:
    /// Hosts never delete a browser: they give it back with
    /// BrowserManager::DestroyBrowser. An inspector (CreateInspector) is the
    /// exception: the host may delete it with delete.
    virtual ~IKavraBrowser() { }

    /// Sizes the view to width x height pixels (at most 3840 x 2160, as
    /// Resize says) and configures the page:
    /// scripts, plugins, local storage and offline databases on. cookieFile
    /// (may be null, which keeps the manager's shared jar) names a cookie
    /// file of this browser's own; localStoragePath (may be null) is where
    /// local storage is kept. scriptObject offers window.kavra to page
    /// scripts (their exec and exec2 reach OnScriptCommand). The last argument
    /// is not read. A second Init reconfigures without doubling any event;
    /// naming the cookie file the browser already uses keeps that jar and
    /// its cookies.
    ///
    /// A cookie file may have several writers: browsers naming the same
    /// file, and other processes (with the manager's shared file, those
    /// over the same data directory). Each save holds an advisory lock
    /// (flock) on the file's lock file, its name with ".lock" appended
    /// (created for the owner only and never removed), reads the file,
    /// applies this jar's own changes since it last read or wrote it (the
    /// later change wins where two writers changed one cookie, deletions
    /// stay deleted) and replaces the file; the jar then holds the merged
    /// cookies, so the browser also sends what the other writers saved. A
    /// writer that keeps the lock (a stopped process) delays a save by 2 s
    /// at a time and never holds the host's thread for more than 100 ms;
    /// the last save of a jar waits at most 2 s, then writes unlocked.
    virtual void Init(int width, int height, const char *cookieFile, const char *localStoragePath,
        bool scriptObject, int reserved)
        = 0;
    /// Destroys the view, its page and its network access; afterwards the
    /// browser renders nothing and its listeners and events handler hear
    /// nothing more, not even the rest of a walk or of a host call in
    /// progress (see the conventions above for what remains). A second
    /// Close does nothing. From inside a callback the view goes later: see
    /// the class notes.
    virtual void Close() = 0;
    /// Appends a listener; the same listener added twice is called twice.
    /// The listener stays the host's: keep it alive until it is removed or
    /// the browser is destroyed. Null is refused with a warning. From inside
    /// a callback, see the class notes.
    virtual void AddListener(IKavraBrowserListener *listener) = 0;
    /// Removes every occurrence of the listener; nothing when it was never
    /// added. From inside a callback, see the class notes.
    virtual void RemoveListener(IKavraBrowserListener *listener) = 0;
    /// Sends this browser's later requests through a proxy: type 0 SOCKS5, 1
    /// HTTP, anything else the system settings (then host and port are not
    /// used). The port's low 16 bits are used; user and password may be
    /// null.
    virtual void SetProxy(
        const char *host, int port, int type, const char *user, const char *password)
        = 0;
    /// Not supported by this renderer: warns and does nothing.
    virtual void SetGlobalSurface(void *surface) = 0;
    /// The User-Agent text of this browser's later requests. Null restores
    /// the engine's default; an empty text sends an empty one.
    virtual void SetUserAgent(const char *userAgent) = 0;
    /// Resizes the view (and the page's viewport) to width x height pixels.
    /// The surface keeps the size of its first paint (see GetSurfaceData).
    /// A view is at most 3840 x 2160 pixels, the largest a television shows:
    /// a wider or taller size is clamped, each side on its own (32768 x 32768
    /// gives 3840 x 2160, 4000 x 1000 gives 3840 x 1000), with a warning
    /// through Qt's warning channel, so that a wrong size cannot exhaust
    /// memory; GetWidth and GetHeight then report the clamped size.
    virtual void Resize(int width, int height) = 0;
    /// Gives this browser a disk cache in directory (a folder path), holding
    /// at most maxSizeMB megabytes (negative: 200 MB). Browsers naming the
    /// same folder share one cache. Replies already under way finish with
    /// the cache they started with.
    virtual void SetCacheDirectory(const char *directory, int maxSizeMB) = 0;
    /// Empties the engine's memory caches (of every browser) and this
    /// browser's disk cache.
    virtual void ClearCache() = 0;
    /// Stores one cookie name=value for domain (a host name or a URL; a
    /// leading dot is dropped), living expiresInSeconds from now (negative:
    /// until the session ends). Always returns false.
    virtual bool SetCookie(
        const char *domain, const char *name, const char *value, int expiresInSeconds)
        = 0;
    /// Deletes the cookies of that name the current page would be sent
    /// (null is the empty name); true when there was one.
    virtual bool DeleteCookie(const char *name) = 0;
    /// Empties this browser's cookie jar: the manager's shared jar (every
    /// browser sharing it sees it empty) or the one Init gave it.
    virtual void ClearCookies() = 0;
    /// The value of the named cookie that the current page would be sent;
    /// empty when there is none.
    virtual std::string GetCookie(const char *name) = 0;
    /// The (name, value) pairs of the cookies the current page would be
    /// sent; empty for none.
    virtual std::vector<std::pair<std::string, std::string> > GetCookies() = 0;
    /// Starts loading url (its encoded form, parsed tolerantly) in the main
    /// frame; OnLoadStarted, progress and OnLoadFinished follow while the host
    /// pumps. From inside a callback the load may start later, and from
    /// inside a dialog callback it ends the page's dialogs: see the class
    /// notes.
    ///
    /// What one load may take, for the page's loads and the host's alike:
    /// - A response body past 32 MiB (33,554,432 bytes) is cut off, audio
    ///   and video excepted; the load fails (networkError 5 in
    ///   IKavraBrowserEvents::OnLoadStatus).
    /// - A response whose header block has more than 300 lines, or more
    ///   than 256 KiB (262,144 bytes) of header names and values, is refused
    ///   before its headers are read: the load fails (networkError 5) and
    ///   every listener hears OnRequestError once. A script's synchronous
    ///   request (a synchronous XMLHttpRequest) is bounded alike and throws
    ///   NetworkError, as it does when its body passes 32 MiB.
    /// - A data: URL whose body would pass 32 MiB is not loaded, by this call
    ///   nor by a frame of the page: the bytes after its comma count as they
    ///   decode (a percent escape one byte, three bytes for four letters
    ///   with ";base64"). The main frame's load fails (OnLoadStarted, then
    ///   OnLoadFinished(false); networkError 299, "The data: URL's body is
    ///   larger than 33554432 bytes"); a frame shows the error document. The
    ///   same holds for a page's blob: URL in the main frame or a frame: the
    ///   engine loads it as a base64 data: URL, which OnLoadStatus names.
    virtual void LoadURL(const char *url) = 0;
    /// Moves the pointer to (x, y); a held button (MouseDown) makes it a
    /// drag for the page. A drag the page starts never waits for a platform
    /// drag (there is none to see): the page hears dragstart and dragend at
    /// once, then dragenter and dragover from the next moves and drop from
    /// MouseUp, with the dragged data; a drop the page does not take loads
    /// nothing. Wheel events go to the last position moved to. The third
    /// argument is not read.
    virtual void MouseMove(int x, int y, int reserved) = 0;
    /// Presses the left button at (x, y). The third argument is not read.
    virtual void MouseDown(int x, int y, int reserved) = 0;
    /// Releases the left button at (x, y), also without a MouseDown before.
    /// The third argument is not read.
    virtual void MouseUp(int x, int y, int reserved) = 0;
    /// Presses and releases the left button at (x, y), then calls
    /// OnHTMLControlClicked, synchronously, with what was under the point
    /// before the click.
    virtual void MouseClick(int x, int y, int flags) = 0;
    /// A vertical wheel event of deltaY, then a horizontal one of deltaX,
    /// both sent also when 0; positive scrolls up and left, 120 is one
    /// notch. The third argument is not read.
    virtual void MouseWheelXY(int deltaX, int deltaY, int reserved) = 0;
    /// One wheel event of delta in a direction: 0 down, 1 up, 2 right, 3 left
    /// (any other code: up). 120 is one notch. The third argument is not
    /// read.
    virtual void MouseWheel(int direction, int delta, int reserved) = 0;
    /// Presses a key, sent to the element with keyboard focus.
    ///
    /// Modifier bits (the lowest 8 are read): 0x01 or 0x02 Control, 0x04 or
    /// 0x08 Alt, 0x10 or 0x20 Shift, 0x40 Meta; 0x80 is ignored.
    ///
    /// Host key codes:
    /// | Code | Key | Text typed |
    /// |---|---|---|
    /// | 8 | Backspace | backspace character |
    /// | 9 | Tab | tab |
    /// | 10, 13 | Return | the code's character: line feed (10), carriage return (13) |
    /// | 27 | Escape | escape character |
    /// | 48 to 57 | 0 to 9 | the digit |
    /// | 65 to 90, 97 to 122 | A to Z | the letter of the code (Shift does not change it) |
    /// | 127 | Delete | delete character |
    /// | other codes 0 to 255 | no key | the code's Latin-1 character (32 types a space) |
    /// | 256 to 265 | keypad 0 to 9 | the digit |
    /// | 266, 267, 268, 269, 270 | keypad . / * - + | ".", "/", "*", "-", "+" |
    /// | 271 | keypad Enter | carriage return (submits a form as Return does) |
    /// | 272 | keypad = | "=" |
    /// | 273, 274, 275, 276 | Up, Down, Right, Left | nothing |
    /// | 277, 278, 279, 280, 281 | Insert, Home, End, Page Up, Page Down | nothing |
    /// | any other code | no key | nothing |
    ///
    /// Codes 256 to 270 and 272 to 276 also carry the keypad modifier; 271
    /// does not. Nothing is refused.
    virtual void KeyDown(int key, int modifiers) = 0;
    /// Releases a key; codes and modifiers as for KeyDown.
    virtual void KeyUp(int key, int modifiers) = 0;
    /// Scrolls the main frame by dx pixels right and dy down (negative: the
    /// other way), never further than the page is large.
    virtual void ScrollBy(int dx, int dy) = 0;
    /// Scrolls the main frame by amount pixels in a direction, codes as for
    /// MouseWheel (any other code does not move).
    virtual void Scroll(int direction, int amount) = 0;
    /// Reloads the current page. From inside a callback it may happen later:
    /// see the class notes.
    virtual void Reload() = 0;
    /// Moves keyboard focus to the next focusable element; false when there
    /// is none to move to.
    virtual bool FocusNext() = 0;
    /// Moves keyboard focus to the previous focusable element; false when
    /// there is none.
    virtual bool FocusPrevious() = 0;
    /// The number of history entries, 0 before the first load.
    virtual int GetHistoryCount() = 0;
    /// The URL one step back in the history; empty when there is none.
    virtual std::string GetBackURL() = 0;
    /// The URL one step forward in the history; empty when there is none.
    virtual std::string GetForwardURL() = 0;
    /// One step back in the history; nothing at its start. From inside a
    /// callback it may happen later: see the class notes.
    virtual void Back() = 0;
    /// One step forward in the history; nothing at its end. From inside a
    /// callback it may happen later: see the class notes.
    virtual void Forward() = 0;
    /// Stops loading the current page and its requests. From inside a
    /// callback it may happen later, and from inside a dialog callback it
    /// ends the page's dialogs: see the class notes.
    virtual void Stop() = 0;
    /// Gives this browser the keyboard focus: its page shows the focus ring,
    /// the caret and :focus styles, and document.hasFocus() is true there;
    /// the browser that had it loses it. Until a host calls it, the browser
    /// created last has the focus. Key input reaches every browser it is sent
    /// to either way.
    virtual void Focus() = 0;
    /// Does nothing: the browser repaints what changes by itself.
    virtual void Repaint() = 0;
    /// Evaluates script in the main frame and answers its value as text
    /// (UTF-8); empty on errors and for undefined. Listener calls the script
    /// causes (dialogs, console, window.kavra) happen inside this call. A
    /// script that runs longer than the script time limit is ended (empty
    /// answer, IKavraBrowserEvents::OnScriptInterrupted).
    virtual std::string ExecuteJavaScript(const char *script) = 0;
    /// The view's current URL; empty before the first load.
    virtual std::string GetURL() = 0;
    /// The page title; empty when the page has none.
    virtual std::string GetTitle() = 0;
    /// Sets the zoom of the page content to percent (100 is unzoomed); zero,
    /// negative and non-finite values are ignored.
    virtual void SetZoom(double percent) = 0;
    /// The zoom in percent; 0 after Close.
    virtual double GetZoom() = 0;
    /// Scrolls the main frame to (x, y) in unzoomed page pixels.
    virtual void SetScrollPosition(int x, int y) = 0;
    /// The visible rectangle: position in unzoomed page pixels, size in
    /// surface pixels (the two differ whenever the zoom is not 100 %). Null
    /// pointers are skipped.
    virtual void GetScrollPosition(int *x, int *y, int *width, int *height) = 0;
    /// The content of the page head's meta element whose name (or failing
    /// that, http-equiv) is name; empty when there is none.
    virtual std::string GetMetaContent(const char *name) = 0;
    /// Bytes per row of the surface GetSurfaceData points to; 0 while there
    /// is none. The surface's width in pixels is this divided by 4.
    virtual int GetSurfaceStride() = 0;
    /// The pixel surface: 4 bytes per pixel in the order blue, green, red,
    /// alpha, colours premultiplied by alpha, rows top to bottom
    /// GetSurfaceStride() bytes apart. Owned by the library; read it in place,
    /// best inside OnDirty: the next event pass may paint over it.
    ///
    /// Size: the surface is made at the browser's first paint, as large as
    /// the view was then but at most 1280 x 720 pixels (larger with
    /// BrowserManager::SetLargeSurfaces; a view of no size, Init with 0 x 0,
    /// gets one at its first paint after Resize gave it a size), and keeps
    /// that size and address until a larger surface replaces it. It holds
    /// GetSurfaceSize() rows of GetSurfaceStride() bytes, which may be fewer
    /// than GetWidth() x GetHeight(): read only that much. While a plugin element
    /// is full screen (KavraPluginWidget::SetFullScreen) this is the
    /// element's image instead, as wide as its stride says and as high as
    /// the element.
    ///
    /// Null before the first paint (pages paint only once
    /// BrowserManager::RunEventLoop has run) and after Close.
    virtual unsigned char *GetSurfaceData() = 0;
    /// Renders the visible page, scaled to fit width x height pixels (at
    /// most 8192 a side, whatever larger box is named) with its aspect ratio
    /// kept, and writes it to fileName as JPEG whatever the name's
    /// extension. An empty or negative box writes nothing. A failure writes
    /// one line to standard error.
    virtual void SaveThumbnail(const char *fileName, int width, int height) = 0;
    /// Not supported by this renderer; warns and returns null.
    virtual void *GetBrowserNativeHandle() = 0;
    /// The plugin elements of the current page in creation order; emptied
    /// when a new load starts. Copies share their records with the widgets
    /// OnPluginCreated announced.
    virtual std::vector<KavraPluginWidget> GetPluginWidgets() = 0;
    /// The control at (x, y), view coordinates; a handle on no element when
    /// nothing is there.
    virtual KavraHTMLControl HitTest(int x, int y) = 0;
    /// All controls of one kind in the current frame, in document order.
    /// The handles are allocated for the host, which deletes each one. Every
    /// input kind lists every input (tell them apart with GetControlType);
    /// CONTROL_OBJECT and CONTROL_OTHER list none.
    virtual std::vector<KavraHTMLControl *> GetHTMLControls(ControlType type) = 0;
    /// The engine's inspector for this page, as a desktop window shown at
    /// once when show is true. Only its Close and Resize act; every other
    /// operation answers empty. It belongs to this browser and goes with it;
    /// the host may delete it earlier with delete; DestroyBrowser refuses it.
    /// Null after Close, and on an engine that has no inspector (the WPE
    /// engine, docs/engines.md).
    virtual IKavraBrowser *CreateInspector(bool show) = 0;
    /// Does nothing in this build.
    virtual void SetConfig(const char *key, bool value) = 0;
    /// Does nothing in this build.
    virtual void SetConfig(const char *key, int value) = 0;
    /// Does nothing in this build.
    virtual void SetConfig(const char *key, float value) = 0;
    /// The view's width in pixels (Init and Resize set it), which the
    /// surface may be narrower than: see GetSurfaceSize. 0 after Close.
    virtual int GetWidth() = 0;
    /// The view's height in pixels, which the surface may be shorter than:
    /// never read this many rows of GetSurfaceData, read GetSurfaceSize's
    /// height. 0 after Close.
    virtual int GetHeight() = 0;
    /// Writes the size of the whole document in pixels. Null pointers are
    /// skipped; nothing is written after Close.
    virtual void GetContentsSize(int *width, int *height) = 0;

    /// Registers the host's optional events interface for this browser (one
    /// per browser; a second call replaces the first, null removes it). The
    /// library never deletes it; keep it alive until removed or until the
    /// browser is destroyed. Replacing or removing it closes an open select
    /// list unanswered. From inside the handler's own events, see the class
    /// notes.
    virtual void SetEventHandler(IKavraBrowserEvents *events) = 0;

    /// Arrow keys (host codes 273 to 276) move the focus to the nearest
    /// link or control in that direction instead of scrolling, and Enter
    /// (13, 271) activates it; inside a text field the arrows move the caret
    /// until it reaches the field's edge. Off by default. It may be switched
    /// between a KeyDown and its KeyUp.
    virtual void SetSpatialNavigation(bool enabled) = 0;
    /// Answers the select list popupId (IKavraBrowserEvents::
    /// OnSelectPopupShown) with the index of the chosen option in its
    /// options; the page then sees the selection with its input and change
    /// events, exactly as after a user's pick, and the list closes. -1
    /// closes it unchanged. Ignored, with the list left open, for an index
    /// that is out of range or names a disabled option; ignored for a list
    /// that is no longer open or belongs to another browser. The answer may
    /// come from inside OnSelectPopupShown.
    virtual void AnswerSelectPopup(int popupId, int index) = 0;
    /// Types text into the focused element of the page, as a keyboard's
    /// input method commits it (the page sees textInput and input, no key
    /// events), and ends a composition SetCompositionText started by
    /// replacing it with this text. utf8 is zero-terminated UTF-8; text that
    /// is not valid UTF-8 (overlong forms such as an encoded zero, surrogates,
    /// stray bytes) is ignored entirely, as are null and empty text. Nothing
    /// happens when no editable element has the focus.
    virtual void InsertText(const char *utf8) = 0;
    /// Shows utf8 as the text being composed (an input method's preedit) in
    /// the focused element, replacing the previous composition; InsertText
    /// commits it, and empty text cancels it (the field returns to what it
    /// held before). The page sees compositionstart, compositionupdate and
    /// compositionend. Invalid UTF-8 and null are ignored.
    virtual void SetCompositionText(const char *utf8) = 0;
    /// Writes the size in pixels of what GetSurfaceData holds now (0 x 0
    /// before the first paint); the host reads height rows of
    /// GetSurfaceStride() bytes, width pixels of each. Null pointers are
    /// skipped. The size changes only when the surface is replaced (see
    /// BrowserManager::SetLargeSurfaces) or a plugin element goes full screen.
    virtual void GetSurfaceSize(int *width, int *height) = 0;
    /// How this browser's pages show the element with the keyboard focus
    /// where they style none themselves. Until the host chooses otherwise,
    /// every page gets the library's focus ring: a white outline 4 pixels
    /// wide, 3 pixels off the element, between black bands 3 pixels wide (in
    /// the gap and outside), which shows on dark and light pages alike at
    /// any size. It is a user style sheet for :focus (an outline and a
    /// box-shadow): what a page's own rules set on its focused elements wins
    /// over it, property by property, whatever their selector (a rule
    /// "a { outline: none }" too). A page that sets both properties, or
    /// "outline: none; box-shadow: none", shows its own focus alone; one
    /// that sets only the outline keeps its outline, with the ring's bands
    /// beyond it where they reach further. It takes effect on the page shown
    /// and every later one.
    ///
    /// - styleSheet (UTF-8 CSS, at most 65,536 bytes): when not null or
    ///   empty, it replaces the ring, in the same place of the cascade, and
    ///   the other arguments are not read; rules the engine cannot parse are
    ///   dropped, as a page's are. Text that is not valid UTF-8, or longer,
    ///   is refused.
    /// - color: the ring's colour, "#rgb", "#rrggbb" or a CSS colour name
    ///   ("yellow"); null or empty is white. The bands are black round a
    ///   light colour and white round a dark one. Any other text is refused.
    /// - width: the ring's width in pixels, at most 16 (a larger one is
    ///   16, with a warning); 0 draws no ring, and pages show the engine's
    ///   own faint dotted outline. A negative width is refused.
    /// - offset: pixels between the element's border and the ring, 0 to 16;
    ///   outside that the nearer bound is used, with a warning.
    ///
    /// A refused call warns through Qt's warning channel and changes
    /// nothing. Nothing happens after Close.
    virtual void SetFocusStyle(const char *color, int width, int offset, const char *styleSheet)
        = 0;
    /// Asks the page to show one element full screen, as the user's own
    /// request from the page would: index 0 and up names the main frame's
    /// video elements in document order, -1 the focused element (of any
    /// kind). The page sees no input for it; it sees fullscreenchange once
    /// the element is full screen, and the events handler hears
    /// IKavraBrowserEvents::OnFullScreenChanged at a later event pass. True
    /// when the request was made. False, with nothing asked, when there is
    /// no such element, the keyboard focus is in another frame than the
    /// element's (a video of the main frame while a frame inside it has the
    /// focus), no events handler of version 2 or later is registered, or
    /// after Close.
    virtual bool EnterVideoFullScreen(int index) = 0;
    /// Asks the page to leave full screen, as KeyDown with Escape (27) or
    /// Back (8) does while an element is full screen; the page sees
    /// fullscreenchange and the handler hears OnFullScreenChanged. False
    /// when no element of the page is full screen.
    virtual bool ExitFullScreen() = 0;
    /// The compatibility layer: scripts that give every frame's documents,
    /// at their start and before the page's own scripts, what the engine
    /// lacks and pages built for today's browsers read (Object.values and
    /// entries, globalThis, Array flat, String padding, Promise finally and
    /// allSettled, unhandledrejection events, URLSearchParams, TextEncoder
    /// and TextDecoder for UTF-8 and UTF-16, fetch, IntersectionObserver,
    /// KeyboardEvent key and code, and a promise from media play()). Each
    /// part is installed only where the engine lacks the feature, the larger
    /// ones the first time a script of the document reaches one; fetch goes
    /// through the page's XMLHttpRequest, so its requests reach the
    /// listeners (OnCreatingRequest) and fail on certificate errors as any
    /// other request does. Syntax the engine does not parse (async
    /// functions, optional chaining, object spread) is not added. On by
    /// default; a change applies from each frame's next document on (a
    /// document already loaded keeps what it has). Ignored after Close.
    virtual void SetCompatibilityLayer(bool enabled) = 0;
};

} // namespace KAVRA

#endif
