#include "WpePage.h"

#include "WpeChannel.h"
#include "WpeKeys.h"
#include "WpeLoop.h"

#include "core/engine/EnginePageClient.h"
#include "core/engine/PageHooks.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkDiskCache>
#include <QTimer>
#include <QVariant>

#include <climits>
#include <cmath>

#include <wpe/webkit.h>

namespace KAVRA {

namespace {

// How long the library waits for what it asks a page itself (the title, the
// scroll position, the document's size).
const unsigned QuickBoundMs = 100;

// The engine's overlay scrollbars show when a scrollable page loads or
// scrolls and fade out over seconds, each step a frame of the whole view at
// display rate (docs/engines.md has the cost); the host scrolls the page, so
// none are shown.
const char NoScrollbars[] = "::-webkit-scrollbar { display: none; }";

// The built-in engine scrolls three lines of 20 pixels for a notch of 120.
const double PixelsPerWheelDelta = 60.0 / 120.0;

// The opposite direction of an amount; INT_MIN, which has no negation,
// saturates.
int opposite(int amount)
{
    return amount == INT_MIN ? INT_MAX : -amount;
}

uint32_t eventTime()
{
    return uint32_t(g_get_monotonic_time() / 1000);
}

uint32_t pointerButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 3;
    default:
        return 0;
    }
}

uint32_t pointerButtons(Qt::MouseButtons buttons)
{
    uint32_t result = 0;
    if (buttons & Qt::LeftButton)
        result |= wpe_input_pointer_modifier_button1;
    if (buttons & Qt::RightButton)
        result |= wpe_input_pointer_modifier_button2;
    if (buttons & Qt::MiddleButton)
        result |= wpe_input_pointer_modifier_button3;
    return result;
}

wpe_view_backend *backendOf(WebKitWebView *view)
{
    return webkit_web_view_backend_get_wpe_backend(webkit_web_view_get_backend(view));
}

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// The page's own news reaches its browser outside the engine's waits
// (WpeLoop::deliver).
template <typename Call> void tell(gpointer data, Call call)
{
    WpePage *page = static_cast<WpePage *>(data);
    WpeLoop *loop = WpeLoop::current();
    if (!loop) {
        call(page);
        return;
    }
    const std::weak_ptr<int> alive = page->lifetime();
    loop->deliver([page, alive, call] {
        if (!alive.expired())
            call(page);
    });
}

void onLoadChanged(WebKitWebView *, WebKitLoadEvent event, gpointer page)
{
    tell(page, [event](WpePage *target) { target->loadChanged(event); });
}

gboolean onLoadFailed(WebKitWebView *, WebKitLoadEvent, gchar *, GError *, gpointer page)
{
    tell(page, [](WpePage *target) { target->loadFailed(); });
    // The engine's own error page is not the library's: none is shown.
    return TRUE;
}

void onProgress(WebKitWebView *, GParamSpec *, gpointer page)
{
    tell(page, [](WpePage *target) { target->progressChanged(); });
}

void onTitle(WebKitWebView *, GParamSpec *, gpointer page)
{
    tell(page, [](WpePage *target) { target->titleChanged(); });
}

void onUri(WebKitWebView *, GParamSpec *, gpointer page)
{
    tell(page, [](WpePage *target) { target->urlChanged(); });
}

} // namespace

WpePage::WpePage(
    WebKitWebView *view, WebKitWebContext *context, PageHooks *hooks, const PageOptions &options)
    : m_view(view)
    , m_webContext(context)
    , m_bridge(hooks, options)
    , m_hooks(hooks)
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
    WpeChannel *channel = WpeChannel::current();
    if (channel && m_pageId)
        channel->removePage(m_pageId);
    m_pageId = webkit_web_view_get_page_id(m_view);
    if (channel)
        channel->addPage(m_pageId, this);
}

WpePage::~WpePage()
{
    if (WpeChannel *channel = WpeChannel::current())
        channel->removePage(m_pageId);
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
        m_documentTitle.reset();
        if (listener)
            listener->loadStarted();
        break;
    case WEBKIT_LOAD_FINISHED:
        // WebKit sends a document's title a moment after it parsed it, at
        // times after the load's end; the built-in engine's host has it
        // before OnLoadFinished, and so does this one's.
        if (!m_failed)
            catchUpTitle();
        if (EnginePageClient *finished = client())
            finished->loadFinished(!m_failed);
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
    // The engine caught up with the title read from the document: told once.
    const bool told = m_documentTitle && *m_documentTitle == title();
    m_documentTitle.reset();
    if (told)
        return;
    if (EnginePageClient *listener = client())
        listener->titleChanged(title());
}

QString WpePage::quickAnswer(const QString &script, bool *answered)
{
    if (answered)
        *answered = false;
    WpeChannel *channel = WpeChannel::current();
    if (!channel)
        return QString();
    // Briefly, and never ending the page: what is asked is the library's,
    // not the host's script.
    WpeProtocol::Message result;
    if (channel->evaluate(m_pageId, true, script.toUtf8(), QuickBoundMs, &result)
            != WpeChannel::Answered
        || result.extra != "s")
        return QString();
    if (answered)
        *answered = true;
    return QString::fromUtf8(result.text.data(), int(result.text.size()));
}

void WpePage::catchUpTitle()
{
    // A page busy in a script of its own keeps its title for the engine to
    // send.
    bool answered = false;
    const QString text = quickAnswer(QStringLiteral("document.title"), &answered);
    if (!answered || text == title())
        return;
    m_documentTitle = text;
    if (EnginePageClient *listener = client())
        listener->titleChanged(text);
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
    if (m_documentTitle)
        return *m_documentTitle;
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

QString WpePage::evaluate(const QString &script, bool isolated)
{
    WpeChannel *channel = WpeChannel::current();
    if (!channel)
        return QString();
    WpeProtocol::Message result;
    switch (channel->evaluate(
        m_pageId, isolated, script.toUtf8(), channel->scriptTimeLimit(), &result)) {
    case WpeChannel::Answered:
        break;
    case WpeChannel::TimedOut:
        // The engine has no call that ends a script and keeps the page: the
        // web process goes, with the script.
        webkit_web_view_terminate_web_process(m_view);
        reportInterrupted();
        return QString();
    case WpeChannel::NoProcess:
    case WpeChannel::Blocked:
        return QString();
    }
    const QString text = QString::fromUtf8(result.text.data(), int(result.text.size()));
    if (result.extra == "s" || result.extra == "b")
        return text;
    // A number as the built-in engine's page turns it into text (QVariant).
    if (result.extra == "n")
        return QVariant(g_ascii_strtod(result.text.c_str(), nullptr)).toString();
    return QString();
}

void WpePage::reportInterrupted()
{
    // At the next pass, as the built-in engine reports it: the call that ran
    // the script is still unwinding.
    const std::weak_ptr<int> alive = m_lifetime;
    QTimer::singleShot(0, WpeLoop::current(), [this, alive] {
        if (!alive.expired() && m_hooks)
            m_hooks->scriptInterrupted();
    });
}

QString WpePage::metaContent(const QString &name)
{
    // The same selectors the built-in engine's page tries, evaluated in a
    // world of the library's own, where the page's scripts changed nothing.
    const QJsonArray selectors = { QStringLiteral("meta[name=\"%1\"]").arg(name),
        QStringLiteral("meta[http-equiv=\"%1\"]").arg(name) };
    const QString script
        = QStringLiteral(
            "(function(selectors) { var head = document.querySelector('head');"
            " if (!head) return '';"
            " for (var i = 0; i < selectors.length; ++i) {"
            " var meta = null; try { meta = head.querySelector(selectors[i]); } catch (e) { }"
            " if (meta) return meta.getAttribute('content') || ''; }"
            " return ''; })(%1)")
              .arg(QString::fromUtf8(QJsonDocument(selectors).toJson(QJsonDocument::Compact)));
    return evaluate(script, true);
}

QString WpePage::evaluateWrapped(
    const QString &script, const QLatin1String &prefix, const QLatin1String &suffix)
{
    QString escaped = script;
    escaped.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return evaluate(prefix + escaped + suffix, false);
}

QString WpePage::scriptCommand(const QString &script, bool wantsAnswer)
{
    // The object's own slots, as the built-in engine's page calls them.
    QObject *object = m_scriptObject;
    if (!object)
        return QString();
    if (!wantsAnswer) {
        QMetaObject::invokeMethod(object, "exec", Qt::DirectConnection, Q_ARG(QString, script));
        return QString();
    }
    QString answer;
    QMetaObject::invokeMethod(object, "exec2", Qt::DirectConnection, Q_RETURN_ARG(QString, answer),
        Q_ARG(QString, script));
    return answer;
}

void WpePage::consoleMessage(const QString &message, int lineNumber, const QString &sourceId)
{
    if (m_hooks)
        m_hooks->consoleMessage(message, lineNumber, sourceId);
}

void WpePage::requestSent(const QUrl &url)
{
    if (EnginePageClient *listener = client())
        listener->pageRequestCreated(url);
}

bool WpePage::scriptObject(QString *announcement, QString *name) const
{
    if (!m_scriptObject)
        return false;
    *announcement = m_scriptAnnouncement;
    *name = QStringLiteral("%1(0x%2)")
                .arg(QLatin1String(m_scriptObject->metaObject()->className()))
                .arg(quintptr(m_scriptObject.data()), 0, 16);
    return true;
}

void WpePage::inputSent()
{
    if (m_inputSent)
        m_inputSent();
}

// The host's buttons and no keyboard modifier, as the built-in engine sends
// them.
void WpePage::sendMouseEvent(
    QEvent::Type type, const QPoint &point, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    wpe_input_pointer_event event = {};
    event.time = eventTime();
    event.x = point.x();
    event.y = point.y();
    event.modifiers = pointerButtons(buttons);
    if (type == QEvent::MouseMove) {
        event.type = wpe_input_pointer_event_type_motion;
        // A move names the button it drags with, as the engine's other
        // platforms do.
        for (Qt::MouseButton held : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton }) {
            if (buttons & held) {
                event.button = pointerButton(held);
                break;
            }
        }
    } else {
        event.type = wpe_input_pointer_event_type_button;
        event.button = pointerButton(button);
        event.state = type == QEvent::MouseButtonPress ? 1 : 0;
        // A release of no button is nothing the engine can say.
        if (!event.button)
            return;
        // A press lets the page open one window.
        if (event.state)
            m_bridge.userPressed();
    }
    wpe_view_backend_dispatch_pointer_event(backendOf(m_view), &event);
    inputSent();
}

void WpePage::sendScroll(const QPoint &point, double dx, double dy)
{
    // Smooth: the engine scrolls by exactly these pixels, with no animation.
    wpe_input_axis_2d_event event = {};
    event.base.type = wpe_input_axis_event_type(
        wpe_input_axis_event_type_mask_2d | wpe_input_axis_event_type_motion_smooth);
    event.base.time = eventTime();
    event.base.x = point.x();
    event.base.y = point.y();
    event.x_axis = dx;
    event.y_axis = dy;
    wpe_view_backend_dispatch_axis_event(backendOf(m_view), &event.base);
    inputSent();
}

void WpePage::sendWheelEvent(const QPoint &point, int delta, Qt::Orientation orientation)
{
    // A smooth turn of nothing is, to the engine, the end of a gesture: it
    // goes on scrolling with the turn before's speed.
    if (!delta)
        return;
    // The engine's wheel deltas point as the host's do: positive is up and
    // left.
    const double pixels = delta * PixelsPerWheelDelta;
    if (orientation == Qt::Vertical)
        sendScroll(point, 0, pixels);
    else
        sendScroll(point, pixels, 0);
}

void WpePage::sendWheelTurn(const QPoint &point, int direction, int delta)
{
    switch (direction) {
    case 0:
        sendWheelEvent(point, opposite(delta), Qt::Vertical);
        break;
    case 2:
        sendWheelEvent(point, opposite(delta), Qt::Horizontal);
        break;
    case 3:
        sendWheelEvent(point, delta, Qt::Horizontal);
        break;
    default:
        sendWheelEvent(point, delta, Qt::Vertical);
        break;
    }
}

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
    inputSent();
}

void WpePage::sendInputMethodEvent(const QString &, const QString &) { }

bool WpePage::openFocusedDropDown()
{
    return false;
}

// Without script the page scrolls the way a user scrolls it: as a wheel turn
// of that many pixels, at the view's top-left corner. The page's wheel
// handlers see it, and a scrollable element there scrolls in the main
// frame's place.
void WpePage::scrollBy(int dx, int dy)
{
    if (dx || dy)
        sendScroll(QPoint(0, 0), -double(dx), -double(dy));
}

void WpePage::scroll(int direction, int amount)
{
    switch (direction) {
    case 0:
        scrollBy(0, amount);
        break;
    case 1:
        scrollBy(0, opposite(amount));
        break;
    case 2:
        scrollBy(amount, 0);
        break;
    case 3:
        scrollBy(opposite(amount), 0);
        break;
    default:
        break;
    }
}

void WpePage::setZoom(double percent)
{
    if (!std::isfinite(percent) || percent <= 0.0)
        return;
    webkit_web_view_set_zoom_level(m_view, percent / 100.0);
}

double WpePage::zoom()
{
    return webkit_web_view_get_zoom_level(m_view) * 100.0;
}

// The page's scroll position and size are its document's, which only its
// web process knows: read in the library's own script world, briefly, so
// that a page busy in a script of its own answers nothing rather than
// holding the host.
void WpePage::setScrollPosition(const QPoint &position)
{
    quickAnswer(QStringLiteral("window.scrollTo(%1, %2), ''").arg(position.x()).arg(position.y()));
}

QPoint WpePage::scrollPosition()
{
    const QStringList xy = quickAnswer(QStringLiteral("window.scrollX + ',' + window.scrollY"))
                               .split(QLatin1Char(','));
    if (xy.size() != 2)
        return QPoint();
    return QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble()));
}

QSize WpePage::viewportSize() const
{
    return m_viewportSize;
}

QSize WpePage::contentsSize() const
{
    // In the view's pixels, as the built-in engine's frame tells it: the
    // document's CSS size at the zoom, never less than the view.
    const QStringList size = const_cast<WpePage *>(this)
                                 ->quickAnswer(QStringLiteral(
                                     "(function () { var e = document.documentElement;"
                                     " return e ? e.scrollWidth + ',' + e.scrollHeight : ''; })()"))
                                 .split(QLatin1Char(','));
    if (size.size() != 2)
        return m_viewportSize;
    const double zoom = webkit_web_view_get_zoom_level(m_view);
    return QSize(qRound(size[0].toDouble() * zoom), qRound(size[1].toDouble() * zoom))
        .expandedTo(m_viewportSize);
}

void WpePage::setSpatialNavigation(bool) { }

void WpePage::setCompatibilityLayer(bool) { }

void WpePage::renderViewport(QPainter *painter)
{
    if (m_paintViewport)
        m_paintViewport(painter);
}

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

void WpePage::setScriptObject(QObject *object, const QString &announcement)
{
    // Each new document asks for it (WpeChannel).
    m_scriptObject = object;
    m_scriptAnnouncement = announcement;
}

QVector<KavraPluginWidgetPrivate *> WpePage::videoRecords(QObject *)
{
    return QVector<KavraPluginWidgetPrivate *>();
}

EngineInspector *WpePage::createInspector(bool)
{
    return nullptr;
}

} // namespace KAVRA
