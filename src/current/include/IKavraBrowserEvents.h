/// \file
/// Events beyond IKavraBrowserListener, optional for the host.
#ifndef KAVRA_IKAVRABROWSEREVENTS_H
#define KAVRA_IKAVRABROWSEREVENTS_H

#include "KavraSelectPopup.h"

/// Version of IKavraBrowserEvents this header declares; InterfaceVersion()
/// below is compiled into the host and returns it, so the library calls only
/// the events the host's header had. Version 2 added OnFullScreenChanged,
/// called only for handlers whose InterfaceVersion() is 2 or more.
#define KAVRA_EVENTS_VERSION 2

namespace KAVRA {

class IKavraBrowser;

/// Events beyond IKavraBrowserListener, optional for the host: implement the
/// ones you need (every event has an empty default) and register the object
/// per browser with IKavraBrowser::SetEventHandler. A host that registers none
/// sees exactly the listener behaviour of before.
///
/// Every event is called on the library's thread, synchronously inside an
/// event pass (PumpEvents, RunEventLoop) or inside the host call that caused
/// it, like listener calls. The library re-reads the browser's handler before
/// each call: a handler removed or replaced from inside an event is not called
/// again. A browser that was closed or given back (Close, DestroyBrowser,
/// Shutdown) calls its handler no more, from the moment of that call, even
/// when it was made from inside an event or a listener call still in
/// progress. Every event may call every operation of the browser and of its
/// manager but Initialize, as listener calls may: what would delete the
/// browser completes on a later event pass. Text arguments are
/// zero-terminated UTF-8, valid during the call only. The library never
/// deletes the handler. Declaration order is binary contract; new events are
/// only ever appended.
class IKavraBrowserEvents
{
public:
    /// Never called by the library.
    virtual ~IKavraBrowserEvents() { }
    /// Do not override: it tells the library which events this host knows.
    virtual int InterfaceVersion() const { return KAVRA_EVENTS_VERSION; }

    /// The surface now shows the finished load of the main frame: called once
    /// per finished load, after OnLoadFinished(ok) (with the same ok) and
    /// after the OnDirty of the first paint that started once the load had
    /// finished and the engine had reported what it left to paint; or, when
    /// nothing was left to paint (a page painted in full before its load
    /// ended), in a later pass without a paint of its own. Never on the empty
    /// first paint of a new document. Read the surface here to capture the
    /// page. A load superseded by another before that paint gets none; so
    /// does a load that finishes while no handler is registered, and any
    /// load while nothing paints (before RunEventLoop, or after Close).
    virtual void OnLoadPainted(IKavraBrowser * /* browser */, bool /* ok */) { }

    /// Once per main-frame load, just before the listeners' OnLoadFinished:
    /// what became of the page's main resource. url is the URL it was
    /// finally fetched from (after redirects). httpStatus is the status of
    /// the last HTTP response (404 included), 0 when no HTTP response came
    /// (refused connection, unknown host, file and data URLs). networkError is
    /// Qt's QNetworkReply::NetworkError number, 0 when there was none: 1
    /// connection refused, 2 remote host closed, 3 host not found, 4 timeout,
    /// 5 cancelled (Stop or a new load), 6 TLS handshake failed, 99 refused
    /// by the engine itself (a blocked port); an HTTP error status comes with
    /// its own number (203 for 404, 401 for 500, 201 for 403 and so on).
    /// errorText is the reason in words, empty without an error.
    virtual void OnLoadStatus(IKavraBrowser * /* browser */, const char * /* url */,
        int /* httpStatus */, int /* networkError */, const char * /* errorText */)
    { }

    /// The page opened a drop-down select list (a click on it, Enter on a
    /// focused one, or a script); called in the event pass after the click
    /// or key, so that whatever the host does in answer, closing the browser
    /// included, is safe. The host draws the list from the data, which is
    /// valid during the call (copy what you keep), and answers later, or
    /// from inside this call, with IKavraBrowser::AnswerSelectPopup. While no
    /// handler is registered, lists close at once and keys step the value.
    virtual void OnSelectPopupShown(
        IKavraBrowser * /* browser */, const KavraSelectPopup & /* popup */)
    { }

    /// A list the host was shown closed without its answer: the page
    /// removed or hid the element or navigated away (called in the event
    /// pass after). Answers to it are ignored from now on. Not called after
    /// the host's own AnswerSelectPopup, nor when the host replaced or
    /// removed the handler, closed the browser or gave it back (each of
    /// which closes the list).
    virtual void OnSelectPopupHidden(IKavraBrowser * /* browser */, int /* popupId */) { }

    /// The pointer shape the page asks for at the last MouseMove position
    /// changed, as a Qt::CursorShape number: 0 arrow, 1 up arrow, 2 cross,
    /// 3 wait, 4 text (I-beam), 5 vertical resize, 6 horizontal resize,
    /// 7 diagonal resize (top right), 8 diagonal resize (top left), 9 move,
    /// 10 blank (none), 11 vertical split, 12 horizontal split, 13 pointing
    /// hand (links), 14 forbidden, 15 what's-this (help), 16 busy (progress),
    /// 17 open hand, 18 closed hand, 19 drag copy, 20 drag move, 21 drag
    /// link. Starts as 0; only changes are reported.
    virtual void OnCursorChanged(IKavraBrowser * /* browser */, int /* cursorShape */) { }

    /// The tooltip for the pointer's position changed: the title of the
    /// element under it (UTF-8), or empty when the pointer left it. Only
    /// changes are reported.
    virtual void OnToolTipChanged(IKavraBrowser * /* browser */, const char * /* text */) { }

    /// A script of the browser's page ran longer in one go than the script
    /// time limit (BrowserManager::SetScriptTimeLimit) and was ended; the
    /// page stays usable and can be navigated away. Called at the event pass
    /// after the script ended. With one browser, every script ended inside
    /// PumpEvents, RunEventLoop (its waits included) or a call into the
    /// browser is reported. The engine names no page for a script it runs
    /// from a timer or while parsing: with several browsers, such a script
    /// is ended all the same but reported only when the host's own call
    /// (ExecuteJavaScript, input) or the page's network data ran it. Not
    /// reported either: a script ended while the host pumped events from
    /// inside a callback; one the engine ran while the host's own Qt event
    /// loop, not PumpEvents or RunEventLoop, dispatched the events; and a
    /// Web Worker's script, which the limit ends as well (the worker then
    /// stops for good, without an error event at the page). Rarely, an
    /// event of the page that went on for longer than the limit after its
    /// script had ended (a huge layout) is reported as well.
    virtual void OnScriptInterrupted(IKavraBrowser * /* browser */) { }

    /// The page opened script dialogs (alert, confirm, prompt) too fast: 10
    /// in a row, each within 5 seconds after the previous one was answered.
    /// Further ones return at once (confirm false, prompt cancelled) without
    /// reaching the listeners until the main frame has a new document.
    /// Called once, synchronously inside the dialog call that was
    /// suppressed (Stop, LoadURL and Close are safe here); not called when
    /// the host itself ended the dialogs (Stop or LoadURL from inside one).
    virtual void OnDialogsSuppressed(IKavraBrowser * /* browser */) { }

    /// Version 2. An element of the page went full screen (fullScreen true)
    /// or the page is shown again (false). The page asks with its own
    /// request (requestFullscreen or webkitRequestFullscreen, from a click
    /// or a key) or the host with IKavraBrowser::EnterVideoFullScreen. While
    /// a handler of version 2 or later is registered the library grants
    /// every such request; otherwise it refuses them: the element stays in
    /// the page, which sees fullscreenchange with no fullscreenElement.
    /// While full screen, the surface keeps its size and address and shows
    /// the element alone, scaled to fit and centred on black, painted and
    /// announced with OnDirty as the page is; the page sees fullscreenchange
    /// and webkitfullscreenchange on the way in and out. x, y, width,
    /// height: where the element is on the surface now, in pixels: while
    /// full screen, the area it fills; after leaving, its place in the page
    /// (empty when the page removed it or navigated away). To leave, call
    /// IKavraBrowser::ExitFullScreen or send Escape (27) or Back (8) with
    /// KeyDown, which the page then does not see; the page may leave by
    /// itself (exitFullscreen, removing the element, navigating away). To
    /// refuse a page's request, call ExitFullScreen from inside this event.
    /// Called in an event pass after the change, so that whatever the host
    /// does in answer, closing the browser included, is safe; a change and
    /// its reversal before that pass are both reported, in order.
    virtual void OnFullScreenChanged(IKavraBrowser * /* browser */, bool /* fullScreen */,
        int /* x */, int /* y */, int /* width */, int /* height */)
    { }
};

} // namespace KAVRA

#endif
