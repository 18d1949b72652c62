// One off-screen browser, handed out by BrowserManager::CreateBrowser and
// given back with BrowserManager::DestroyBrowser (never deleted by the host).
// Every method must be called on the library's thread. Declaration order is
// binary contract: hosts call these methods by position.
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

class IKavraBrowser
{
public:
    virtual ~IKavraBrowser() { }

    /// Sizes the view and configures the page. cookieFile (may be null) gives
    /// the browser a cookie jar of its own; scriptObject offers window.kavra
    /// to page scripts. The last argument is not read.
    virtual void Init(int width, int height, const char *cookieFile, const char *localStoragePath,
        bool scriptObject, int reserved)
        = 0;
    /// Destroys the view; afterwards the browser renders nothing.
    virtual void Close() = 0;
    /// The listener stays the host's; keep it alive until removed.
    virtual void AddListener(IKavraBrowserListener *listener) = 0;
    /// Removes every occurrence.
    virtual void RemoveListener(IKavraBrowserListener *listener) = 0;
    /// type 0 SOCKS5, 1 HTTP, anything else the system settings.
    virtual void SetProxy(
        const char *host, int port, int type, const char *user, const char *password)
        = 0;
    /// Not supported by this renderer; warns.
    virtual void SetGlobalSurface(void *surface) = 0;
    /// Null restores the engine's default user agent.
    virtual void SetUserAgent(const char *userAgent) = 0;
    virtual void Resize(int width, int height) = 0;
    virtual void SetCacheDirectory(const char *directory, int maxSizeMB) = 0;
    virtual void ClearCache() = 0;
    /// Always returns false.
    virtual bool SetCookie(
        const char *domain, const char *name, const char *value, int expiresInSeconds)
        = 0;
    virtual bool DeleteCookie(const char *name) = 0;
    virtual void ClearCookies() = 0;
    virtual std::string GetCookie(const char *name) = 0;
    virtual std::vector<std::pair<std::string, std::string>> GetCookies() = 0;
    /// The URL in encoded form; parsed tolerantly.
    virtual void LoadURL(const char *url) = 0;
    virtual void MouseMove(int x, int y, int reserved) = 0;
    virtual void MouseDown(int x, int y, int reserved) = 0;
    virtual void MouseUp(int x, int y, int reserved) = 0;
    /// Press and release, then OnHTMLControlClicked with what was under the
    /// point before the click.
    virtual void MouseClick(int x, int y, int flags) = 0;
    virtual void MouseWheelXY(int deltaX, int deltaY, int reserved) = 0;
    /// Direction codes: 0 down, 1 up, 2 right, 3 left. 120 is one notch.
    virtual void MouseWheel(int direction, int delta, int reserved) = 0;
    virtual void KeyDown(int key, int modifiers) = 0;
    virtual void KeyUp(int key, int modifiers) = 0;
    virtual void ScrollBy(int dx, int dy) = 0;
    /// Direction codes as for MouseWheel.
    virtual void Scroll(int direction, int amount) = 0;
    virtual void Reload() = 0;
    virtual bool FocusNext() = 0;
    virtual bool FocusPrevious() = 0;
    virtual int GetHistoryCount() = 0;
    virtual std::string GetBackURL() = 0;
    virtual std::string GetForwardURL() = 0;
    virtual void Back() = 0;
    virtual void Forward() = 0;
    virtual void Stop() = 0;
    /// Gives this browser the keyboard focus: its page shows the focus ring,
    /// the caret and :focus styles, and document.hasFocus() is true there;
    /// the browser that had it loses it. Until a host calls it, the browser
    /// created last has the focus. Key input reaches every browser it is sent
    /// to either way. Safe inside callbacks.
    virtual void Focus() = 0;
    /// Does nothing.
    virtual void Repaint() = 0;
    /// The script's value as text (UTF-8); empty on errors and undefined.
    virtual std::string ExecuteJavaScript(const char *script) = 0;
    virtual std::string GetURL() = 0;
    virtual std::string GetTitle() = 0;
    virtual void SetZoom(double percent) = 0;
    virtual double GetZoom() = 0;
    /// Unzoomed page pixels.
    virtual void SetScrollPosition(int x, int y) = 0;
    /// Position in unzoomed page pixels, size in surface pixels. Null pointers
    /// are skipped.
    virtual void GetScrollPosition(int *x, int *y, int *width, int *height) = 0;
    virtual std::string GetMetaContent(const char *name) = 0;
    /// Bytes per row of the surface; 0 before the first paint.
    virtual int GetSurfaceStride() = 0;
    /// BGRA bytes (premultiplied), owned by the library and valid until the
    /// next event pass; null before the first paint. The buffer holds
    /// GetSurfaceSize() rows of GetSurfaceStride() bytes, which may be fewer
    /// than GetWidth() x GetHeight(): read only that much.
    virtual unsigned char *GetSurfaceData() = 0;
    /// Writes a JPEG whatever the file name's extension.
    virtual void SaveThumbnail(const char *fileName, int width, int height) = 0;
    /// Not supported by this renderer; warns and returns null.
    virtual void *GetBrowserNativeHandle() = 0;
    virtual std::vector<KavraPluginWidget> GetPluginWidgets() = 0;
    /// x, y relative to the visible viewport.
    virtual KavraHTMLControl HitTest(int x, int y) = 0;
    /// The host owns the list and deletes each handle.
    virtual std::vector<KavraHTMLControl *> GetHTMLControls(ControlType type) = 0;
    /// The host deletes the inspector before destroying this browser.
    virtual IKavraBrowser *CreateInspector(bool show) = 0;
    /// The three SetConfig forms do nothing in this build.
    virtual void SetConfig(const char *key, bool value) = 0;
    virtual void SetConfig(const char *key, int value) = 0;
    virtual void SetConfig(const char *key, float value) = 0;
    /// The view's width, which the surface may be narrower than: see
    /// GetSurfaceSize.
    virtual int GetWidth() = 0;
    /// The view's height, which the surface may be shorter than: never read
    /// this many rows of GetSurfaceData, read GetSurfaceSize's height.
    virtual int GetHeight() = 0;
    /// Both pointers must be valid.
    virtual void GetContentsSize(int *width, int *height) = 0;

    /// Registers the host's optional events interface for this browser (one
    /// per browser; a second call replaces the first, null removes it). The
    /// library never deletes it; keep it alive until removed or until the
    /// browser is destroyed. Replacing or removing it closes an open select
    /// list unanswered. Safe inside callbacks, events included.
    virtual void SetEventHandler(IKavraBrowserEvents *events) = 0;

    /// Arrow keys (host codes 273 to 276) move the focus to the nearest
    /// link or control in that direction instead of scrolling, and Enter
    /// (13, 271) activates it; inside a text field the arrows move the caret
    /// until it reaches the field's edge. Off by default. Safe inside
    /// callbacks and between a KeyDown and its KeyUp.
    virtual void SetSpatialNavigation(bool enabled) = 0;
    /// Answers the select list popupId (IKavraBrowserEvents::
    /// OnSelectPopupShown) with the index of the chosen option in its
    /// options; the page then sees the selection with its input and change
    /// events, exactly as after a user's pick, and the list closes. -1
    /// closes it unchanged. Ignored, with the list left open, for an index
    /// that is out of range or names a disabled option; ignored for a list
    /// that is no longer open or belongs to another browser. Safe inside
    /// callbacks, OnSelectPopupShown included.
    virtual void AnswerSelectPopup(int popupId, int index) = 0;
    /// Types text into the focused element of the page, as a keyboard's
    /// input method commits it (the page sees textInput and input, no key
    /// events), and ends a composition SetCompositionText started by
    /// replacing it with this text. utf8 is zero-terminated UTF-8; text that
    /// is not valid UTF-8 (overlong forms such as an encoded zero, surrogates,
    /// stray bytes) is ignored entirely, as are null and empty text. Nothing
    /// happens when no editable element has the focus. Safe inside callbacks.
    virtual void InsertText(const char *utf8) = 0;
    /// Shows utf8 as the text being composed (an input method's preedit) in
    /// the focused element, replacing the previous composition; InsertText
    /// commits it, and empty text cancels it (the field returns to what it
    /// held before). The page sees compositionstart, compositionupdate and
    /// compositionend. Invalid UTF-8 and null are ignored. Safe inside
    /// callbacks.
    virtual void SetCompositionText(const char *utf8) = 0;
    /// Writes the size in pixels of what GetSurfaceData holds now (0 x 0
    /// before the first paint); the host reads height rows of
    /// GetSurfaceStride() bytes, width pixels of each. Null pointers are
    /// skipped. The size changes only when the surface is replaced (see
    /// BrowserManager::SetLargeSurfaces) or a plugin element goes full screen.
    virtual void GetSurfaceSize(int *width, int *height) = 0;
};

} // namespace KAVRA

#endif
