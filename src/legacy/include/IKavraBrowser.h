// One off-screen browser, handed out by BrowserManager::CreateBrowser and
// given back with BrowserManager::DestroyBrowser (never deleted by the host).
// Every method must be called on the library's thread. The browser paints its
// page into a pixel surface inside the library's own event passes; listeners
// hear OnDirty after each paint. Declaration order is binary contract: hosts
// call these methods by position.
//
// Strings passed in are zero-terminated and read as Latin-1 unless a method
// says otherwise; null reads as the empty text unless a method gives it a
// meaning. Strings returned are owned by the caller, page texts in UTF-8.
#ifndef KAVRA_IKAVRABROWSER_H
#define KAVRA_IKAVRABROWSER_H

#include "KavraHTMLControl.h"
#include "KavraPluginWidget.h"

#include <string>
#include <vector>

namespace KAVRA {

class IKavraBrowserListener;

/// The browser interface. Listener callbacks may call any method of the
/// browser that called them.
class IKavraBrowser
{
public:
    /// Destroys the browser; hosts use BrowserManager::DestroyBrowser instead.
    virtual ~IKavraBrowser() { }

    /// Call once, first. Sizes the view and its surface to width x height
    /// pixels (as Resize does, which also paints once, and with its bound). cookieFile (may be
    /// null) names a cookie file of this browser's own instead of the shared
    /// jar; scriptObject offers window.kavra to page scripts. Several
    /// writers of one cookie file (browsers, processes) merge their saves
    /// under the lock file beside it, its name with ".lock" appended.
    virtual void Init(int width, int height, const char *cookieFile, bool scriptObject) = 0;
    /// Destroys the page; afterwards the browser loads and paints nothing, its
    /// listeners hear nothing more, and only DestroyBrowser remains
    /// meaningful. From inside a listener callback the page goes on a later
    /// event pass, once the engine's own work has returned.
    virtual void Close() = 0;
    /// Appends a listener; one added twice is called twice. The listener stays
    /// the host's: keep it alive until removed or until the browser is gone.
    virtual void AddListener(IKavraBrowserListener *listener) = 0;
    /// Removes every occurrence; a listener never added changes nothing.
    virtual void RemoveListener(IKavraBrowserListener *listener) = 0;
    /// This browser's proxy for requests made from now on. type 0 SOCKS5,
    /// 1 HTTP, anything else the system settings; only port's low 16 bits
    /// are used; null user and password mean none.
    virtual void SetProxy(
        const char *host, int port, int type, const char *user, const char *password)
        = 0;
    /// Makes the host's memory the surface: from now on the browser paints
    /// straight into it, at the size last given to Resize (width x height
    /// pixels, rows width x 4 bytes apart), and every later Resize lays the
    /// surface over the same memory at the new size. The memory must hold
    /// width x height x 4 bytes of every such size and stay valid until
    /// another SetGlobalSurface or the browser's end. Nothing is painted by
    /// this call. Null makes the surface empty (paints draw nothing, listeners
    /// are still told) until the next Resize gives the browser memory of its
    /// own again.
    virtual void SetGlobalSurface(void *surface) = 0;
    /// User-agent text for this browser's requests from now on; null restores
    /// the engine's default, an empty text sends an empty one.
    virtual void SetUserAgent(const char *userAgent) = 0;
    /// Sizes the view to width x height pixels (negative counts as 0) and
    /// paints it whole, with OnDirty to the listeners before returning. The
    /// surface grows when it is too narrow or too low and never shrinks, so
    /// it may be larger than the view; with a host surface it always takes
    /// exactly the new size. The surface's address may change: read it again.
    /// A view is at most 3840 x 2160 pixels: a wider or taller size (Init's
    /// too) is clamped, each side on its own, with a warning through Qt's
    /// warning channel, so that a wrong size cannot exhaust memory; a host
    /// surface is then laid out at the clamped size.
    virtual void Resize(int width, int height) = 0;
    /// Gives this browser a disk cache in directory of at most maxSizeMB
    /// megabytes (200 when negative; 0 stores nothing), shared with every
    /// browser that names the same directory, whose limit this call sets too.
    /// An empty directory stores nothing.
    virtual void SetCacheDirectory(const char *directory, int maxSizeMB) = 0;
    /// Clears the engine's memory caches and this browser's disk cache.
    virtual void ClearCache() = 0;
    /// Stores one cookie. url must be a full URL with scheme and host, e.g.
    /// "http://example.com/" (a bare host name stores nothing); the cookie
    /// is for that host and lives expiresInSeconds seconds. Always returns
    /// false.
    virtual bool SetCookie(
        const char *url, const char *name, const char *value, int expiresInSeconds)
        = 0;
    /// Deletes the cookies of that name the current page sees; true when there
    /// was one.
    virtual bool DeleteCookie(const char *name) = 0;
    /// Empties this browser's cookie jar (the shared one unless Init named a
    /// file).
    virtual void ClearCookies() = 0;
    /// The value of the named cookie for the current page; empty when none.
    virtual std::string GetCookie(const char *name) = 0;
    /// Loads the URL (encoded form, parsed tolerantly) in the main frame. From
    /// inside a listener callback of this browser the load starts at a later
    /// event pass, once the engine's own work has returned (not at all when
    /// the browser was closed or given back by then).
    virtual void LoadURL(const char *url) = 0;
    /// Pointer move to view pixel x, y, reporting the button held since
    /// MouseDown. The third argument is not read.
    virtual void MouseMove(int x, int y, int reserved) = 0;
    /// Left button press at view pixel x, y. The third argument is not read.
    virtual void MouseDown(int x, int y, int reserved) = 0;
    /// Releases, at view pixel x, y, the button held since MouseDown (no
    /// button when none is held). The third argument is not read.
    virtual void MouseUp(int x, int y, int reserved) = 0;
    /// MouseDown and MouseUp at x, y, then OnHTMLControlClicked to every
    /// listener, inside this call, with what was under the point before the
    /// click.
    virtual void MouseClick(int x, int y, int flags) = 0;
    /// A vertical (deltaY) and then a horizontal (deltaX) wheel event at the
    /// last MouseMove position; 120 is one notch, positive scrolls up or left.
    /// The third argument is not read.
    virtual void MouseWheelXY(int deltaX, int deltaY, int reserved) = 0;
    /// One wheel event at the last MouseMove position. Direction codes: 0
    /// down, 1 up, 2 right, 3 left (any other: up). 120 is one notch. The
    /// third argument is not read.
    virtual void MouseWheel(int direction, int delta, int reserved) = 0;
    /// Key press of a host key code. Modifier bits: 0x01 or 0x02 Control,
    /// 0x04 or 0x08 Alt, 0x10 or 0x20 Shift, 0x40 Meta; higher bits ignored.
    /// Key codes:
    /// - 8 Backspace, 9 Tab, 10 and 13 Return, 27 Escape, 127 Delete;
    /// - 48 to 57 the digits;
    /// - 65 to 90 and 97 to 122 the letter as typed text (no key code), so
    ///   the host chooses the case; Shift does not change it;
    /// - every other code from 0 to 255 types its Latin-1 character;
    /// - keypad (with the keypad flag): 256 to 265 digits 0 to 9, 266 '.',
    ///   267 '/', 268 '*', 269 '-', 270 '+', 271 Enter, 272 '=', and the
    ///   arrows 273 up, 274 down, 275 right, 276 left;
    /// - 277 Insert, 278 Home, 279 End, 280 Page Up, 281 Page Down;
    /// - anything else reaches the page as a key with no code and no text.
    virtual void KeyDown(int key, int modifiers) = 0;
    /// Key release; codes and modifiers as for KeyDown.
    virtual void KeyUp(int key, int modifiers) = 0;
    /// Scrolls the main frame by dx pixels right and dy pixels down (negative:
    /// the other way). The browser moves the pixels it keeps and paints only
    /// the strip that appears; listeners hear OnDirty, without OnPluginDirty.
    virtual void ScrollBy(int dx, int dy) = 0;
    /// Scrolls by amount pixels; direction codes as for MouseWheel (any other
    /// code does not move).
    virtual void Scroll(int direction, int amount) = 0;
    /// Reloads the page; from inside a listener callback of this browser, as
    /// LoadURL, at a later event pass.
    virtual void Reload() = 0;
    /// Not implemented: writes a "not implemented!" line to Qt's debug output.
    virtual void Focus() = 0;
    /// Paints the whole view into the surface again, with OnDirty to the
    /// listeners before returning.
    virtual void Repaint() = 0;
    /// Evaluates the script in the main frame and returns its value as text
    /// (UTF-8); empty for undefined and on errors. Listener calls the script
    /// causes (dialogs, OnScriptCommand) run inside this call.
    virtual std::string ExecuteJavaScript(const char *script) = 0;
    /// The main frame's URL; empty before the first load.
    virtual std::string GetURL() = 0;
    /// Sets the main frame's zoom in percent (100 is unzoomed).
    virtual void SetZoom(double percent) = 0;
    /// The main frame's zoom in percent.
    virtual double GetZoom() = 0;
    /// Scrolls the main frame to x, y in unzoomed page pixels.
    virtual void SetScrollPosition(int x, int y) = 0;
    /// Scroll position in unzoomed page pixels, view size in surface pixels.
    /// Null pointers are skipped.
    virtual void GetScrollPosition(int *x, int *y, int *width, int *height) = 0;
    /// The content of the page head's meta element of that name; empty when
    /// there is none.
    virtual std::string GetMetaContent(const char *name) = 0;
    /// Bytes per row of the surface; 0 while it is empty (before Init, after
    /// SetGlobalSurface(null)). The surface's width is the stride / 4.
    virtual int GetSurfaceStride() = 0;
    /// The surface: premultiplied ARGB32 pixels (bytes B, G, R, A), rows
    /// GetSurfaceStride bytes apart, at least as many rows as the last Resize
    /// asked for; the view occupies its top-left width x height corner. Owned
    /// by the library (or the host's own memory after SetGlobalSurface), read
    /// in place; the library writes it only while events are pumped and
    /// inside the calls that paint. The address changes at Resize and
    /// SetGlobalSurface. Null while the surface is empty.
    virtual unsigned char *GetSurfaceData() = 0;
    /// No native bitmaps on this platform: warns through Qt's warning channel
    /// and returns null. Read the pixels with GetSurfaceData.
    virtual void *GetBrowserNativeHandle() = 0;
    /// The plugin and video elements announced since the last load start, in
    /// the order they were announced.
    virtual std::vector<KavraPluginWidget> GetPluginWidgets() = 0;
    /// The control at view pixel x, y; a handle on no element when there is
    /// none.
    virtual KavraHTMLControl HitTest(int x, int y) = 0;
    /// A window with the engine's inspector on this page, shown at once when
    /// show is true. Of its methods only the destructor, Close and Resize act.
    /// The host deletes it, before destroying this browser (which would
    /// destroy it too).
    virtual IKavraBrowser *CreateInspector(bool show) = 0;
    /// "enablerepaint" (any letter case): false stops painting page changes
    /// (scrolling, Resize, Repaint and full-screen switches still paint); true
    /// resumes and paints the whole surface, with OnDirty, before returning.
    /// Any other key (null included) writes a "not implemented!" line to Qt's
    /// debug output.
    virtual void SetConfig(const char *key, bool value) = 0;
    /// "throttlefps" (any letter case): value n > 0 paints page changes at
    /// most n times a second (n capped at 1000), merged into one rectangle per
    /// period; 0 or less paints what is pending at once and then paints every
    /// change on the next event pass (the default). Any other key writes a
    /// "not implemented!" line to Qt's debug output.
    virtual void SetConfig(const char *key, int value) = 0;
    /// Not implemented for any key: writes a "not implemented!" line to Qt's
    /// debug output.
    virtual void SetConfig(const char *key, float value) = 0;
};

} // namespace KAVRA

#endif
