#include "WpePage.h"

#include "WpeKeys.h"

#include "core/engine/EnginePageClient.h"

#include <QDir>
#include <QNetworkDiskCache>

#include <wpe/webkit.h>

namespace KAVRA {

namespace {

// An idle scrollable page was seen redrawing the same frame at display rate
// for its scrollbars; the host scrolls the page, so none are shown.
const char NoScrollbars[] = "::-webkit-scrollbar { display: none; }";

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

void onLoadChanged(WebKitWebView *, WebKitLoadEvent event, gpointer page)
{
    static_cast<WpePage *>(page)->loadChanged(event);
}

gboolean onLoadFailed(WebKitWebView *, WebKitLoadEvent, gchar *, GError *, gpointer page)
{
    static_cast<WpePage *>(page)->loadFailed();
    // The engine's own error page is not the library's: none is shown.
    return TRUE;
}

void onProgress(WebKitWebView *, GParamSpec *, gpointer page)
{
    static_cast<WpePage *>(page)->progressChanged();
}

void onTitle(WebKitWebView *, GParamSpec *, gpointer page)
{
    static_cast<WpePage *>(page)->titleChanged();
}

void onUri(WebKitWebView *, GParamSpec *, gpointer page)
{
    static_cast<WpePage *>(page)->urlChanged();
}

} // namespace

WpePage::WpePage(
    WebKitWebView *view, WebKitWebContext *context, PageHooks *hooks, const PageOptions &options)
    : m_view(view)
    , m_webContext(context)
    , m_bridge(hooks, options)
{
    g_object_ref(m_view);
    connectView();
    applyStyleSheets();
}

void WpePage::connectView()
{
    m_bridge.connect(m_view);
    g_signal_connect(m_view, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(m_view, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(m_view, "notify::estimated-load-progress", G_CALLBACK(onProgress), this);
    g_signal_connect(m_view, "notify::title", G_CALLBACK(onTitle), this);
    g_signal_connect(m_view, "notify::uri", G_CALLBACK(onUri), this);
}

WpePage::~WpePage()
{
    m_bridge.disconnect(m_view);
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_object_unref(m_view);
    WpeContext::release(m_webContext);
}

void WpePage::setClient(EnginePageClient *client, QObject *context)
{
    m_client = client;
    m_context = context;
}

EnginePageClient *WpePage::client() const
{
    return m_context ? m_client : nullptr;
}

void WpePage::loadChanged(int event)
{
    EnginePageClient *listener = client();
    switch (event) {
    case WEBKIT_LOAD_STARTED:
        m_failed = false;
        m_progress = -1;
        if (listener)
            listener->loadStarted();
        break;
    case WEBKIT_LOAD_FINISHED:
        if (listener)
            listener->loadFinished(!m_failed);
        break;
    default:
        break;
    }
}

void WpePage::loadFailed()
{
    m_failed = true;
}

void WpePage::progressChanged()
{
    const int progress = int(webkit_web_view_get_estimated_load_progress(m_view) * 100 + 0.5);
    if (progress == m_progress)
        return;
    m_progress = progress;
    if (EnginePageClient *listener = client())
        listener->loadProgress(progress);
}

void WpePage::titleChanged()
{
    if (EnginePageClient *listener = client())
        listener->titleChanged(title());
}

void WpePage::urlChanged()
{
    if (EnginePageClient *listener = client())
        listener->urlChanged(url());
}

void WpePage::load(const QUrl &url)
{
    if (m_contextStale)
        moveToContext();
    m_requestedUrl = url;
    webkit_web_view_load_uri(m_view, url.toEncoded().constData());
}

void WpePage::reload()
{
    webkit_web_view_reload(m_view);
}

void WpePage::stop()
{
    webkit_web_view_stop_loading(m_view);
}

void WpePage::back()
{
    webkit_web_view_go_back(m_view);
}

void WpePage::forward()
{
    webkit_web_view_go_forward(m_view);
}

int WpePage::historyCount() const
{
    return int(webkit_back_forward_list_get_length(webkit_web_view_get_back_forward_list(m_view)));
}

QUrl WpePage::historyUrl(int offset) const
{
    WebKitBackForwardListItem *item = webkit_back_forward_list_get_nth_item(
        webkit_web_view_get_back_forward_list(m_view), offset);
    return item ? QUrl(fromUtf8(webkit_back_forward_list_item_get_uri(item))) : QUrl();
}

QUrl WpePage::url() const
{
    return QUrl(fromUtf8(webkit_web_view_get_uri(m_view)));
}

QUrl WpePage::requestedUrl() const
{
    return m_requestedUrl;
}

QString WpePage::title() const
{
    return fromUtf8(webkit_web_view_get_title(m_view));
}

void WpePage::setProxy(
    const QString &host, int port, int type, const QString &user, const QString &password)
{
    QString proxyUri;
    if (type == 0 || type == 1) {
        QUrl proxy;
        proxy.setScheme(type == 0 ? QStringLiteral("socks5") : QStringLiteral("http"));
        // A proxy without a host takes no request, as in the built-in
        // engine; WebKit would ignore a URI without one and load directly,
        // so it gets a loopback port that takes no connection.
        proxy.setHost(host.isEmpty() ? QStringLiteral("127.0.0.1") : host);
        proxy.setPort(host.isEmpty() ? 0 : port & 0xFFFF);
        proxy.setUserName(user);
        proxy.setPassword(password);
        proxyUri = proxy.toString(QUrl::FullyEncoded);
    }
    // Any other type leaves the choice to the system settings, which the
    // shared context follows.
    m_networkSettings.proxyUri = proxyUri;
    networkSettingsChanged();
}

// The page's network goes through the engine's network process, not the
// library's network access: there is no cache object to give back, and the
// size is WebKit's to choose (docs/engines.md).
QSharedPointer<QNetworkDiskCache> WpePage::setCacheDirectory(const QString &directory, int)
{
    m_networkSettings.cacheDirectory
        = directory.isEmpty() ? QString() : QDir::cleanPath(QDir(directory).absolutePath());
    networkSettingsChanged();
    return QSharedPointer<QNetworkDiskCache>();
}

void WpePage::clearDiskCache()
{
    // The cache the browser named last, even before its view moves there.
    WebKitWebContext *context = WpeContext::acquire(m_networkSettings);
    WpeContext::clearDiskCache(context);
    WpeContext::release(context);
}

void WpePage::networkSettingsChanged()
{
    m_contextStale = true;
    // Nothing shown yet: nothing to lose.
    if (!webkit_web_view_get_uri(m_view))
        moveToContext();
}

void WpePage::moveToContext()
{
    m_contextStale = false;
    WebKitWebContext *context = WpeContext::acquire(m_networkSettings);
    if (context == m_webContext || !m_makeView) {
        WpeContext::release(context);
        return;
    }
    WebKitWebView *view = m_makeView(context);
    m_bridge.disconnect(m_view);
    g_signal_handlers_disconnect_by_data(m_view, this);
    g_object_unref(m_view);
    WpeContext::release(m_webContext);
    m_view = view;
    m_webContext = context;
    connectView();
}

QList<QNetworkCookie> WpePage::cookies()
{
    return QList<QNetworkCookie>();
}

QByteArray WpePage::cookieValue(const char *)
{
    return QByteArray();
}

void WpePage::setCookie(const QByteArray &, const QByteArray &, int, const QUrl &) { }

bool WpePage::deleteCookies(const char *)
{
    return false;
}

void WpePage::clearCookies() { }

bool WpePage::isMainFrameReply(const QNetworkReply *) const
{
    return false;
}

void WpePage::setUserAgent(const QString &userAgent)
{
    WebKitSettings *settings = webkit_web_view_get_settings(m_view);
    // A null text is the engine's own agent again.
    webkit_settings_set_user_agent(
        settings, userAgent.isNull() ? nullptr : userAgent.toUtf8().constData());
}

void WpePage::setFeature(PageFeature feature, bool enabled)
{
    WebKitSettings *settings = webkit_web_view_get_settings(m_view);
    switch (feature) {
    case PageFeature::JavaScript:
        webkit_settings_set_enable_javascript(settings, enabled);
        break;
    case PageFeature::DnsPrefetch:
        webkit_settings_set_enable_dns_prefetching(settings, enabled);
        break;
    case PageFeature::OfflineApplicationCache:
        webkit_settings_set_enable_offline_web_application_cache(settings, enabled);
        break;
    case PageFeature::LocalContentReadsRemoteUrls:
        webkit_settings_set_allow_universal_access_from_file_urls(settings, enabled);
        break;
    case PageFeature::LocalStorage:
        webkit_settings_set_enable_html5_local_storage(settings, enabled);
        break;
    default:
        // Plugins, Web SQL, tiles and compositing have no switch of WPE's
        // the library would turn.
        break;
    }
}

void WpePage::setLocalStoragePath(const QString &) { }

void WpePage::setUserStyleSheet(const QString &css)
{
    m_userStyleSheet = css;
    applyStyleSheets();
}

void WpePage::applyStyleSheets()
{
    WebKitUserContentManager *content = webkit_web_view_get_user_content_manager(m_view);
    webkit_user_content_manager_remove_all_style_sheets(content);
    const QByteArray css = QByteArray(NoScrollbars) + '\n' + m_userStyleSheet.toUtf8();
    WebKitUserStyleSheet *sheet = webkit_user_style_sheet_new(css.constData(),
        WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content, sheet);
    webkit_user_style_sheet_unref(sheet);
}

// Not yet on WPE: scripts run in the web process and answer asynchronously,
// which these synchronous calls would have to wait for.
QString WpePage::metaContent(const QString &)
{
    return QString();
}

QString WpePage::evaluateWrapped(const QString &, const QLatin1String &, const QLatin1String &)
{
    return QString();
}

// Not yet on WPE: input (docs/engines.md).
void WpePage::sendMouseEvent(QEvent::Type type, const QPoint &, Qt::MouseButton, Qt::MouseButtons)
{
    if (type == QEvent::MouseButtonPress)
        m_bridge.userPressed();
}

void WpePage::sendWheelEvent(const QPoint &, int, Qt::Orientation) { }

void WpePage::sendWheelTurn(const QPoint &, int, int) { }

void WpePage::sendKeyEvent(
    QEvent::Type type, int hostCode, int hostModifiers, KeyEventBuilder::Mode mode)
{
    if (type == QEvent::KeyPress)
        m_bridge.userPressed();
    const std::unique_ptr<QKeyEvent> event
        = KeyEventBuilder::create(type, hostCode, hostModifiers, mode);
    const uint32_t symbol = WpeKeys::keySymbol(*event);
    if (!symbol)
        return;
    // No hardware code: WPE finds the key's place on the keyboard from the
    // symbol where it needs one.
    wpe_input_keyboard_event key = { uint32_t(g_get_monotonic_time() / 1000), symbol, 0,
        type == QEvent::KeyPress, WpeKeys::modifiers(event->modifiers()) };
    wpe_view_backend_dispatch_keyboard_event(
        webkit_web_view_backend_get_wpe_backend(webkit_web_view_get_backend(m_view)), &key);
}

void WpePage::sendInputMethodEvent(const QString &, const QString &) { }

bool WpePage::openFocusedDropDown()
{
    return false;
}

void WpePage::scrollBy(int, int) { }

void WpePage::scroll(int, int) { }

void WpePage::setZoom(double percent)
{
    webkit_web_view_set_zoom_level(m_view, percent / 100.0);
}

double WpePage::zoom()
{
    return webkit_web_view_get_zoom_level(m_view) * 100.0;
}

void WpePage::setScrollPosition(const QPoint &) { }

QPoint WpePage::scrollPosition()
{
    return QPoint();
}

QSize WpePage::viewportSize() const
{
    return m_viewportSize;
}

QSize WpePage::contentsSize() const
{
    return m_viewportSize;
}

void WpePage::setSpatialNavigation(bool) { }

void WpePage::setCompatibilityLayer(bool) { }

void WpePage::renderViewport(QPainter *) { }

KavraHTMLControlPrivate *WpePage::hitTest(const QPoint &)
{
    return nullptr;
}

QVector<KavraHTMLControlPrivate *> WpePage::controlsByTag(const QString &)
{
    return QVector<KavraHTMLControlPrivate *>();
}

bool WpePage::focusNext(bool)
{
    return false;
}

void WpePage::setScriptObject(QObject *, const QString &) { }

QVector<KavraPluginWidgetPrivate *> WpePage::videoRecords(QObject *)
{
    return QVector<KavraPluginWidgetPrivate *>();
}

EngineInspector *WpePage::createInspector(bool)
{
    return nullptr;
}

} // namespace KAVRA
