// Implemented by the host and registered with IKavraBrowser::AddListener.
// Every method is called on the library's thread, either while the host pumps
// events or synchronously inside one of the host's calls into the browser.
// Text arguments are zero-terminated UTF-8, valid only during the call.
// The library never deletes a listener. Declaration order is binary contract.
#ifndef KAVRA_IKAVRABROWSERLISTENER_H
#define KAVRA_IKAVRABROWSERLISTENER_H

#include <string>

namespace KAVRA {

class IKavraBrowser;
class KavraHTMLControl;
class KavraPluginWidget;

class IKavraBrowserListener
{
public:
    /// Never called by the library.
    virtual ~IKavraBrowserListener() { }

    virtual void OnLoadStarted() = 0;
    /// The main frame's load ended. The surface may not show the page yet:
    /// its last paints often come after this call, and the next OnDirty may
    /// report a paint made before it (often the new document's empty first
    /// paint). A host that needs the painted page registers
    /// IKavraBrowserEvents and waits for OnLoadPainted. Without it, the page
    /// is on the surface once OnDirty has stopped coming for a while (say
    /// 100 ms after the last OnDirty, or after this call when none comes).
    virtual void OnLoadFinished(bool ok) = 0;
    virtual void OnLoadProgress(int percent) = 0;
    /// Not called by this build.
    virtual void OnPrintRequested() = 0;
    /// Not called by this build.
    virtual bool OnDownloadRequested() = 0;
    virtual void OnTitleChanged(const char *title) = 0;
    /// Not called by this build.
    virtual void OnStatusBarMessage(const char *text) = 0;
    /// A link click, form submission, back/forward or reload is about to be
    /// decided; navigations the host started itself are not reported.
    virtual void OnNavigationRequested() = 0;
    /// Not called by this build.
    virtual void OnGeometryChangeRequested(int width, int height) = 0;
    /// Called synchronously for every request the page makes.
    virtual void OnCreatingRequest(const char *url) = 0;
    virtual void OnURLChanged(const char *url) = 0;
    /// After MouseClick, with the control that was under the point before the
    /// click. Copy the handle to keep it.
    virtual void OnHTMLControlClicked(const KavraHTMLControl &control) = 0;
    virtual void OnPluginCreated(const KavraPluginWidget &plugin) = 0;
    /// After this listener's OnDirty, for each plugin whose area was painted.
    virtual void OnPluginDirty(const KavraPluginWidget &plugin) = 0;
    /// A page script called window.kavra.exec or exec2. The last listener's
    /// answer goes back to exec2.
    virtual std::string OnScriptCommand(const char *script) = 0;
    /// The browser's pixel surface changed; read it again. Called one pass
    /// after the paint, so the first OnDirty after OnLoadFinished may still
    /// report the new document's empty first paint (see OnLoadFinished).
    virtual void OnDirty(IKavraBrowser *browser) = 0;
    virtual void OnNewWindowRequested(bool modalDialog, const char *url) = 0;
    /// The first listener's answer is the chosen file; empty means none.
    virtual std::string OnChooseFile(const char *oldFile) = 0;
    virtual void OnJavaScriptAlert(const char *message) = 0;
    /// The first true answer ends the walk.
    virtual bool OnJavaScriptConfirm(const char *message) = 0;
    /// accepted is false on entry; the first listener that sets it answers.
    virtual std::string OnJavaScriptPrompt(
        const char *message, const char *defaultValue, bool &accepted)
        = 0;
    virtual void OnJavaScriptConsoleMessage(
        const char *message, int lineNumber, const char *sourceId)
        = 0;
    virtual void OnLinkHovered(bool overLink) = 0;
    /// A certificate problem (or a request error) on one of the page's requests.
    virtual void OnRequestError() = 0;
};

} // namespace KAVRA

#endif
