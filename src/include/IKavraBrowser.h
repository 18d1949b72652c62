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
    /// Does nothing.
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
    /// next event pass; null before the first paint.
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
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    /// Both pointers must be valid.
    virtual void GetContentsSize(int *width, int *height) = 0;
    /// Registers the host's optional events (IKavraBrowserEvents.h); one
    /// handler per browser, which replaces the previous one; null removes it.
    /// The handler stays the host's: keep it alive until it is removed or the
    /// browser is destroyed. May be called from inside any listener call or
    /// event; the replaced handler is not called again. Since 0.2.0.
    virtual void SetEventHandler(IKavraBrowserEvents *events) = 0;
};

} // namespace KAVRA

#endif
