#include "WpeHookBridge.h"

#include "core/engine/PageHooks.h"

#include <QNetworkReply>
#include <QUrl>

#include <wpe/webkit.h>

namespace KAVRA {

namespace {

// The error domains of PageHooks::mainFrameLoadFailed.
const int QtNetworkDomain = 0;
const int EngineDomain = 2;

WpeHookBridge *bridgeOf(gpointer data)
{
    return static_cast<WpeHookBridge *>(data);
}

gboolean onScriptDialog(WebKitWebView *, WebKitScriptDialog *dialog, gpointer bridge)
{
    bridgeOf(bridge)->scriptDialog(dialog);
    return TRUE;
}

WebKitWebView *onCreate(WebKitWebView *, WebKitNavigationAction *action, gpointer bridge)
{
    bridgeOf(bridge)->newWindow(action);
    // No window: the host opens one itself if it wants.
    return nullptr;
}

gboolean onDecidePolicy(
    WebKitWebView *, WebKitPolicyDecision *decision, WebKitPolicyDecisionType type, gpointer bridge)
{
    bridgeOf(bridge)->navigationDecision(decision, type);
    // The engine decides as it would.
    return FALSE;
}

gboolean onLoadFailed(
    WebKitWebView *, WebKitLoadEvent event, gchar *uri, GError *error, gpointer bridge)
{
    bridgeOf(bridge)->loadFailed(event, uri, error);
    return FALSE;
}

gboolean onTlsErrors(
    WebKitWebView *, gchar *, GTlsCertificate *, GTlsCertificateFlags, gpointer bridge)
{
    bridgeOf(bridge)->certificateError();
    // The load fails, and load-failed says so.
    return FALSE;
}

// The library asks nobody for credentials, as the built-in engine asks
// nobody: a server that asks for a password gets none and its answer (the
// 401 page) is the page, one that asks for a client certificate gets none.
// Unanswered, the engine's load would wait for ever.
gboolean onAuthenticate(WebKitWebView *, WebKitAuthenticationRequest *request, gpointer)
{
    if (webkit_authentication_request_get_scheme(request)
        == WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_PIN_REQUESTED)
        webkit_authentication_request_cancel(request);
    else
        webkit_authentication_request_authenticate(request, nullptr);
    return TRUE;
}

void onLoadChanged(WebKitWebView *, WebKitLoadEvent event, gpointer bridge)
{
    if (event == WEBKIT_LOAD_COMMITTED)
        bridgeOf(bridge)->mainDocumentCreated();
}

// The view's own signal reports its main resource; the others' certificate
// errors are heard from each resource. The handler goes with the view, and
// finds the bridge through it, as a resource may outlive the page.
const char BridgeKey[] = "kavra-hook-bridge";

void onResourceTlsErrors(
    WebKitWebResource *resource, GTlsCertificate *, GTlsCertificateFlags, gpointer view)
{
    WebKitWebView *webView = WEBKIT_WEB_VIEW(view);
    WpeHookBridge *bridge
        = static_cast<WpeHookBridge *>(g_object_get_data(G_OBJECT(view), BridgeKey));
    if (bridge && webkit_web_view_get_main_resource(webView) != resource)
        bridge->certificateError();
}

void onResourceLoadStarted(
    WebKitWebView *view, WebKitWebResource *resource, WebKitURIRequest *, gpointer)
{
    g_signal_connect_object(resource, "failed-with-tls-errors", G_CALLBACK(onResourceTlsErrors),
        view, GConnectFlags(0));
}

// A failed load's error as PageHooks::mainFrameLoadFailed takes it: the
// errors Qt's network access has a code for get that code, as the built-in
// engine reports them; any other is the engine's own, with WebKit's code.
struct LoadError
{
    int domain;
    int code;
};

LoadError loadErrorOf(const GError *error)
{
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_NOT_FOUND:
            return { QtNetworkDomain, QNetworkReply::ContentNotFoundError };
        case G_IO_ERROR_CONNECTION_REFUSED:
            return { QtNetworkDomain, QNetworkReply::ConnectionRefusedError };
        case G_IO_ERROR_CONNECTION_CLOSED:
            return { QtNetworkDomain, QNetworkReply::RemoteHostClosedError };
        case G_IO_ERROR_TIMED_OUT:
            return { QtNetworkDomain, QNetworkReply::TimeoutError };
        case G_IO_ERROR_HOST_UNREACHABLE:
        case G_IO_ERROR_NETWORK_UNREACHABLE:
            return { QtNetworkDomain, QNetworkReply::UnknownNetworkError };
        case G_IO_ERROR_PROXY_FAILED:
        case G_IO_ERROR_PROXY_AUTH_FAILED:
        case G_IO_ERROR_PROXY_NEED_AUTH:
            return { QtNetworkDomain, QNetworkReply::UnknownProxyError };
        default:
            break;
        }
    } else if (error->domain == G_RESOLVER_ERROR) {
        return { QtNetworkDomain, QNetworkReply::HostNotFoundError };
    } else if (error->domain == G_TLS_ERROR) {
        return { QtNetworkDomain, QNetworkReply::SslHandshakeFailedError };
    } else if (error->domain == WEBKIT_NETWORK_ERROR) {
        switch (error->code) {
        case WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL:
            return { QtNetworkDomain, QNetworkReply::ProtocolUnknownError };
        case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST:
            return { QtNetworkDomain, QNetworkReply::ContentNotFoundError };
        default:
            break;
        }
    }
    return { EngineDomain, error->code };
}

// Loads the host stopped or the page replaced, and loads the engine handed
// elsewhere, are no failures of the page's.
bool isInterruption(const GError *error)
{
    return g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)
        || g_error_matches(error, WEBKIT_POLICY_ERROR,
            WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
}

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

WpeHookBridge::WpeHookBridge(PageHooks *hooks, const PageOptions &options)
    : m_hooks(hooks)
    , m_options(options)
{ }

void WpeHookBridge::connect(WebKitWebView *view)
{
    g_object_set_data(G_OBJECT(view), BridgeKey, this);
    g_signal_connect(view, "script-dialog", G_CALLBACK(onScriptDialog), this);
    g_signal_connect(view, "create", G_CALLBACK(onCreate), this);
    g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(onTlsErrors), this);
    g_signal_connect(view, "authenticate", G_CALLBACK(onAuthenticate), this);
    g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(view, "resource-load-started", G_CALLBACK(onResourceLoadStarted), nullptr);
}

void WpeHookBridge::disconnect(WebKitWebView *view)
{
    g_signal_handlers_disconnect_by_data(view, this);
    g_signal_handlers_disconnect_by_func(view, gpointer(onResourceLoadStarted), nullptr);
    g_object_set_data(G_OBJECT(view), BridgeKey, nullptr);
}

void WpeHookBridge::scriptDialog(WebKitScriptDialog *dialog)
{
    const QString message = fromUtf8(webkit_script_dialog_get_message(dialog));
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        if (m_hooks)
            m_hooks->alert(message);
        break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
    // As in the built-in engine, leaving a page that asks first is a
    // confirm with the page's text: true leaves.
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog, m_hooks && m_hooks->confirm(message));
        break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT: {
        QString answer;
        // Without a text the script's prompt returns null: nobody accepted.
        if (m_hooks
            && m_hooks->prompt(
                message, fromUtf8(webkit_script_dialog_prompt_get_default_text(dialog)), &answer))
            webkit_script_dialog_prompt_set_text(dialog, answer.toUtf8().constData());
        break;
    }
    default:
        break;
    }
}

void WpeHookBridge::newWindow(WebKitNavigationAction *action)
{
    // The engine lets a page open windows while it handles the user's
    // input, and then every window.open of the script that input runs: one
    // press opens one window, as in the built-in engine.
    if (!m_hooks || !m_windowGranted)
        return;
    m_windowGranted = false;
    QUrl url(fromUtf8(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action))));
    // A window without a document of its own, or one a script would write
    // into, has no URL the host could open.
    if (url == QUrl(QStringLiteral("about:blank")) || url.scheme() == QLatin1String("javascript"))
        url = QUrl();
    // WebKit has no modal dialogs: every window is an ordinary one.
    m_hooks->newWindowRequested(false, url);
}

void WpeHookBridge::navigationDecision(WebKitPolicyDecision *decision, int type)
{
    if (!m_hooks || !m_options.reportNavigation
        || (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION
            && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION))
        return;
    WebKitNavigationAction *action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    // The host's own loads and a script's location changes are "other",
    // as they are to the built-in engine; links, forms, reloads and history
    // steps are the page's requests.
    if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_OTHER)
        m_hooks->navigationRequested();
}

void WpeHookBridge::loadFailed(int event, const char *uri, const GError *error)
{
    // A failure after the document came is not one before any document.
    if (!m_hooks || event == WEBKIT_LOAD_COMMITTED || isInterruption(error))
        return;
    const LoadError reported = loadErrorOf(error);
    m_hooks->mainFrameLoadFailed(
        reported.domain, reported.code, fromUtf8(error->message), QUrl(fromUtf8(uri)));
}

void WpeHookBridge::certificateError()
{
    if (m_hooks)
        m_hooks->requestError();
}

void WpeHookBridge::mainDocumentCreated()
{
    if (m_hooks)
        m_hooks->mainDocumentCreated();
}

} // namespace KAVRA
