#ifndef KAVRA_WPEHOOKBRIDGE_H
#define KAVRA_WPEHOOKBRIDGE_H

#include "core/engine/EnginePage.h"

struct _GError;
struct _WebKitNavigationAction;
struct _WebKitPolicyDecision;
struct _WebKitScriptDialog;
struct _WebKitWebView;

namespace KAVRA {

class PageHooks;

// What a WebKitWebView's signals tell the UI process of the page, handed on
// to the page's hooks as the built-in engine hands on its page's: script
// dialogs, new windows, navigations the page asks for, a main frame's failed
// load, certificate errors and each new main document. Every signal is
// answered inside its emission; the web process waits for the dialogs'.
class WpeHookBridge
{
public:
    WpeHookBridge(PageHooks *hooks, const PageOptions &options);
    WpeHookBridge(const WpeHookBridge &) = delete;
    WpeHookBridge &operator=(const WpeHookBridge &) = delete;

    // Connected before the page's own handlers: a failed load is heard
    // here before the page stops the engine's error page.
    void connect(_WebKitWebView *view);
    void disconnect(_WebKitWebView *view);
    // The view may outlive its browser: from now on nobody is asked, and
    // each dialog, window or navigation gets the answer of nobody there.
    void detach() { m_hooks = nullptr; }

    // The host pressed a mouse button or a key on the page: the page may
    // open one window for it.
    void userPressed() { m_windowGranted = true; }

    // The signals, as the handlers in WpeHookBridge.cpp pass them on.
    void scriptDialog(_WebKitScriptDialog *dialog);
    void newWindow(_WebKitNavigationAction *action);
    void navigationDecision(_WebKitPolicyDecision *decision, int type);
    void loadFailed(int event, const char *uri, const _GError *error);
    void certificateError();
    void mainDocumentCreated();

private:
    PageHooks *m_hooks;
    PageOptions m_options;
    bool m_windowGranted = false;
};

} // namespace KAVRA

#endif
