/// \file
/// Implemented by the host and registered with IKavraBrowser::AddListener.
/// Every method is called on the library's thread, either while the host pumps
/// events or synchronously inside one of the host's calls into the browser.
/// Text arguments are zero-terminated UTF-8, valid only during the call.
/// The library never deletes a listener. Declaration order is binary contract.
#ifndef KAVRA_IKAVRABROWSERLISTENER_H
#define KAVRA_IKAVRABROWSERLISTENER_H

#include <string>

namespace KAVRA {

class IKavraBrowser;
class KavraHTMLControl;
class KavraPluginWidget;

/// What a browser tells the host. Each event goes to the browser's listeners
/// in the order they were added. A listener may call any operation of the
/// library but BrowserManager::Initialize from inside any of these calls, on
/// this browser or another (IKavraBrowser's and BrowserManager's class notes
/// say what waits for a later event pass): add or remove listeners, navigate,
/// pump events, close or destroy the browser, shut the manager down. Once the
/// browser is closed, given back at once or shut down, nobody hears anything
/// more from it, not even the rest of the walk in progress; given back with
/// the deferred BrowserManager::DestroyBrowser, it finishes the walk in
/// progress and then says nothing more. Handles passed by const reference are
/// valid during the call; copy one to keep it.
class IKavraBrowserListener
{
public:
    /// Never called by the library.
    virtual ~IKavraBrowserListener() { }

    /// The view started loading a page; the browser's plugin list was
    /// emptied just before.
    virtual void OnLoadStarted() = 0;
    /// The view finished loading; ok false when the load failed or stopped.
    /// The surface may not show the page yet: its last paints often come
    /// after this call, and the next OnDirty may report a paint made before
    /// it (often the new document's empty first paint). A host that needs
    /// the painted page registers IKavraBrowserEvents and waits for
    /// OnLoadPainted. Without it, the page is on the surface once OnDirty has
    /// stopped coming for a while (say 100 ms after the last OnDirty, or
    /// after this call when none comes).
    virtual void OnLoadFinished(bool ok) = 0;
    /// Load progress in percent, 0 to 100.
    virtual void OnLoadProgress(int percent) = 0;
    /// Not called by this build.
    virtual void OnPrintRequested() = 0;
    /// Not called by this build.
    virtual bool OnDownloadRequested() = 0;
    /// The page title changed to title.
    virtual void OnTitleChanged(const char *title) = 0;
    /// Not called by this build.
    virtual void OnStatusBarMessage(const char *text) = 0;
    /// A link click, form submission, back/forward or reload is about to be
    /// decided; navigations the host started itself are not reported.
    virtual void OnNavigationRequested() = 0;
    /// Not called by this build.
    virtual void OnGeometryChangeRequested(int width, int height) = 0;
    /// Called synchronously for every request the page makes, with its URL,
    /// as the request is made.
    virtual void OnCreatingRequest(const char *url) = 0;
    /// The view's URL changed to url.
    virtual void OnURLChanged(const char *url) = 0;
    /// Inside IKavraBrowser::MouseClick, after the release, with the control
    /// that was under the point before the click.
    virtual void OnHTMLControlClicked(const KavraHTMLControl &control) = 0;
    /// The engine created a plugin for an embed or object element; the
    /// widget is also in IKavraBrowser::GetPluginWidgets from now on.
    virtual void OnPluginCreated(const KavraPluginWidget &plugin) = 0;
    /// After this listener's OnDirty, for each plugin whose element's
    /// document rectangle touches the painted area.
    virtual void OnPluginDirty(const KavraPluginWidget &plugin) = 0;
    /// A page script called window.kavra.exec or exec2 with script (UTF-8);
    /// every listener is called, and the last one's answer goes back to
    /// exec2 (read up to its first zero byte; exec drops it). Synchronous
    /// inside the page's script.
    virtual std::string OnScriptCommand(const char *script) = 0;
    /// The browser's pixel surface changed, one event pass after the paint:
    /// read it again now (IKavraBrowser::GetSurfaceData); browser is the one
    /// that painted. The first OnDirty after OnLoadFinished may still report
    /// the new document's empty first paint (see OnLoadFinished).
    virtual void OnDirty(IKavraBrowser *browser) = 0;
    /// The page asked for a new window for url (possibly empty); modalDialog
    /// for showModalDialog. No window opens and nothing of url is fetched;
    /// the host decides, for example by loading url itself. Pages open
    /// windows only in answer to the user's input, and one press (a mouse
    /// press, a key press) opens at most one: further requests of the script
    /// it runs never reach the listeners.
    virtual void OnNewWindowRequested(bool modalDialog, const char *url) = 0;
    /// A file input wants a file name; oldFile is its current one. The first
    /// listener answers: its answer (a file path) is the chosen file, empty
    /// means none chosen.
    virtual std::string OnChooseFile(const char *oldFile) = 0;
    /// A script's alert(message), synchronous inside the script: the page
    /// waits until every listener has returned. The time listeners take to
    /// answer a dialog does not count towards the script time limit, unless
    /// they handle events meanwhile. A page
    /// that opens dialogs too fast (alert, confirm and prompt alike: 10 in a
    /// row, each within 5 seconds after the previous one was answered) gets
    /// no more until its main frame has a new document: further ones return
    /// at once (confirm false, prompt cancelled) without reaching the
    /// listeners, and the events handler hears
    /// IKavraBrowserEvents::OnDialogsSuppressed.
    virtual void OnJavaScriptAlert(const char *message) = 0;
    /// A script's confirm(message); the first true answer ends the walk and
    /// is the script's result, false when nobody answers true. Counted like
    /// OnJavaScriptAlert.
    virtual bool OnJavaScriptConfirm(const char *message) = 0;
    /// A script's prompt(message, defaultValue). accepted is false on entry;
    /// the first listener that sets it to true answers (its result is the
    /// script's), and the script sees null when nobody accepts. Counted like
    /// OnJavaScriptAlert.
    virtual std::string OnJavaScriptPrompt(
        const char *message, const char *defaultValue, bool &accepted)
        = 0;
    /// Script console output: message from line lineNumber of sourceId (a
    /// URL, empty for inline script).
    virtual void OnJavaScriptConsoleMessage(
        const char *message, int lineNumber, const char *sourceId)
        = 0;
    /// The pointer entered (overLink true) or left a link.
    virtual void OnLinkHovered(bool overLink) = 0;
    /// A certificate problem (or a request error) on one of the page's
    /// requests: also a response whose header block was over the limit
    /// (IKavraBrowser::LoadURL says which).
    virtual void OnRequestError() = 0;
};

} // namespace KAVRA

#endif
