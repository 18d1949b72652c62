// Implemented by the host and registered with IKavraBrowser::AddListener.
// Every method is called on the library's thread, either while the host pumps
// events or synchronously inside one of the host's calls into the browser.
// Text arguments are zero-terminated UTF-8, valid only during the call.
// Several listeners are called in the order they were added: one removed
// from inside a callback is not called again, not even later in the same
// event, and one added hears from the next event on. The library never
// deletes a listener. Declaration order is binary contract.
#ifndef KAVRA_IKAVRABROWSERLISTENER_H
#define KAVRA_IKAVRABROWSERLISTENER_H

#include <string>

namespace KAVRA {

class IKavraBrowser;
class KavraHTMLControl;
class KavraPluginWidget;

/// The host's side of one or more browsers. A callback may call back into the
/// browser that called it; to destroy that browser from inside its own
/// callback see BrowserManager::DestroyBrowser.
class IKavraBrowserListener
{
public:
    /// Never called by the library.
    virtual ~IKavraBrowserListener() { }

    /// The page started loading; the browser's plugin list is empty again.
    virtual void OnLoadStarted() = 0;
    /// The load ended, ok false on failure. Every video element of the page
    /// has been announced with OnPluginCreated just before.
    virtual void OnLoadFinished(bool ok) = 0;
    /// Load progress in percent, 0 to 100.
    virtual void OnLoadProgress(int percent) = 0;
    /// Not called by this build.
    virtual void OnPrintRequested() = 0;
    /// Not called by this build.
    virtual bool OnDownloadRequested() = 0;
    /// The page title changed.
    virtual void OnTitleChanged(const char *title) = 0;
    /// Not called by this build.
    virtual void OnStatusBarMessage(const char *text) = 0;
    /// Not called by this build.
    virtual void OnGeometryChangeRequested(int width, int height) = 0;
    /// Called synchronously for every request the page makes, before the
    /// request is sent; url is the full URL.
    virtual void OnCreatingRequest(const char *url) = 0;
    /// The main frame's URL changed.
    virtual void OnURLChanged(const char *url) = 0;
    /// Inside IKavraBrowser::MouseClick, with the control that was under the
    /// point before the click. Copy the handle to keep it.
    virtual void OnHTMLControlClicked(const KavraHTMLControl &control) = 0;
    /// A plugin element was created, or (on every load finish) a video
    /// element was found. Copy the handle to keep it.
    virtual void OnPluginCreated(const KavraPluginWidget &plugin) = 0;
    /// After this listener's OnDirty, for each plugin whose area the paint
    /// touched. Not sent for scrolling.
    virtual void OnPluginDirty(const KavraPluginWidget &plugin) = 0;
    /// A page script called window.kavra.exec(script). Also called with
    /// "Hello from Kavra JavaScript Object!" each time a frame of a browser
    /// initialised with the script object gets a new window object.
    virtual void OnScriptCommand(const char *script) = 0;
    /// The browser painted into its surface; read it again. Called while the
    /// host pumps events, and synchronously inside Resize, Repaint,
    /// SetConfig("enablerepaint", true) and KavraPluginWidget::SetFullScreen.
    virtual void OnDirty(IKavraBrowser *browser) = 0;
    /// The page asks for a new window (modalDialog: a modal dialog). Return a
    /// browser you created with BrowserManager::CreateBrowser of the same
    /// manager (not the asking browser) to show it: the library loads the
    /// window's content into that browser. The first listener that returns a
    /// browser ends the walk; when all return null, no window opens, and so
    /// does any other answer (a destroyed browser, another manager's, an
    /// inspector, a closed one). A modal dialog runs the engine's own event
    /// loop inside the call that opened it (events, listener calls and timers
    /// go on) until you destroy the browser that shows it; the dialog's own
    /// window.close() only stops its load.
    virtual IKavraBrowser *OnNewWindowRequested(bool modalDialog) = 0;
    /// A file input wants a file name; oldFile is the one it holds. The first
    /// listener's answer is the chosen file; empty means none.
    virtual std::string OnChooseFile(const char *oldFile) = 0;
    /// A script's alert(): called on every listener. A page that opens
    /// dialogs too fast (alert, confirm and prompt alike: 10 in a row, each
    /// within 5 seconds after the previous one was answered) gets no more
    /// until its main frame has a new document: they return at once
    /// (confirm false, prompt cancelled) without reaching the listeners.
    /// LoadURL or Close from inside a dialog ends them at once.
    virtual void OnJavaScriptAlert(const char *message) = 0;
    /// A script's confirm(): the first true answer ends the walk; false when
    /// nobody answers true.
    virtual bool OnJavaScriptConfirm(const char *message) = 0;
    /// A script's prompt(): accepted is false on entry; the first listener
    /// that sets it answers, and prompt() returns its text (UTF-8). Nobody
    /// accepting cancels the prompt.
    virtual std::string OnJavaScriptPrompt(
        const char *message, const char *defaultValue, bool &accepted)
        = 0;
    /// A console message of a page script, with its line number and source.
    virtual void OnJavaScriptConsoleMessage(
        const char *message, int lineNumber, const char *sourceId)
        = 0;
};

} // namespace KAVRA

#endif
