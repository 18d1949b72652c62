#include "KavraBrowserQt.h"

#include "IKavraBrowserEvents.h"
#include "InspectorBrowser.h"
#include "KavraJavaScriptObject.h"
#include "network/CacheRegistry.h"
#include "network/CacheWrapper.h"
#include "network/CookieJar.h"
#include "network/NetworkAccessManager.h"
#include "page/FrameAdditions.h"
#include "page/KavraHTMLControlPrivate.h"
#include "page/KavraPluginWidgetPrivate.h"
#include "page/WebPage.h"
#include "render/FpsCounter.h"
#include "render/KavraWebView.h"
#include "render/KeyEventBuilder.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkDiskCache>
#include <QNetworkProxy>
#include <QPainter>
#include <QTimer>
#include <QWebElement>
#include <QWebFrame>
#include <QWebHistory>
#include <QWebSettings>
#include <QWheelEvent>

#include <climits>
#include <cmath>
#include <cstdio>

namespace KAVRA {

namespace {

QString fromLatin1(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

// All of the bytes, zero bytes included.
std::string toStdString(const QByteArray &bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

std::string toUtf8(const QString &text)
{
    return toStdString(text.toUtf8());
}

// Scaling by the zoom factor, rounding halves upward, as page positions and
// scroll positions are mapped. Results beyond the integer range saturate.
int scaled(int value, qreal factor)
{
    return int(qBound<qreal>(INT_MIN, std::floor(value * factor + 0.5), INT_MAX));
}

QPoint scaled(const QPoint &point, qreal factor)
{
    return QPoint(scaled(point.x(), factor), scaled(point.y(), factor));
}

} // namespace

// Lifecycle and configuration

KavraBrowser::KavraBrowser(QNetworkAccessManager *networkAccessManager, QObject *parent)
    : QObject(parent)
{
    QWebSettings::setMaximumPagesInCache(5);

    connect(networkAccessManager, SIGNAL(creatingRequest(QUrl)), this, SLOT(creatingRequest(QUrl)));
    connect(networkAccessManager, SIGNAL(onRequestError()), this, SLOT(requestError()));
    connect(networkAccessManager, SIGNAL(onSslErrors()), this, SLOT(sslErrors()));

    m_webView = new KavraWebView;
    m_webView->setPalette(QApplication::palette("QWebView"));

    WebPage *page = new WebPage(m_webView, &m_listeners);
    m_webView->setPage(page);
    page->setNetworkAccessManager(networkAccessManager);
    page->setPalette(QApplication::palette("QWebView"));
}

KavraBrowser::~KavraBrowser()
{
    fputs("----browser quitting\n", stderr);
    destroyWebView();
    m_fullScreenElement = QWebElement();
    m_diskCache.reset();
    m_pluginWidgets.clear();
    m_listeners.clear();
}

WebPage *KavraBrowser::page() const
{
    return m_webView ? static_cast<WebPage *>(m_webView->page()) : nullptr;
}

void KavraBrowser::Init(int width, int height, const char *cookieFile, const char *localStoragePath,
    bool scriptObject, int)
{
    if (!m_webView)
        return;
    // A second Init reconfigures: it makes no second script object, timer or
    // connection, so listeners still hear each event once.
    if (scriptObject && !m_scriptObject) {
        m_scriptObject = new KavraJavaScriptObject(this);
        connect(m_scriptObject, &KavraJavaScriptObject::executeInKavra, this,
            &KavraBrowser::executeInKavra, Qt::UniqueConnection);
        connect(m_scriptObject, &KavraJavaScriptObject::executeMediaAction, this,
            &KavraBrowser::executeMediaAction, Qt::UniqueConnection);
    }
    WebPage *webPage = page();
    if (cookieFile)
        webPage->networkAccessManager()->setCookieJar(
            new CookieJar(QString::fromLatin1(cookieFile)));
    QWebSettings *settings = webPage->settings();
    settings->setLocalStoragePath(fromLatin1(localStoragePath));

    Resize(width, height);

    settings->setAttribute(QWebSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebSettings::PluginsEnabled, true);
    settings->setAttribute(QWebSettings::DnsPrefetchEnabled, true);
    settings->setAttribute(QWebSettings::OfflineStorageDatabaseEnabled, true);
    settings->setAttribute(QWebSettings::OfflineWebApplicationCacheEnabled, true);
    settings->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebSettings::LocalStorageEnabled, true);
    settings->setAttribute(QWebSettings::TiledBackingStoreEnabled, false);
    settings->setAttribute(QWebSettings::AcceleratedCompositingEnabled, false);

    QWebFrame *mainFrame = webPage->mainFrame();
    connect(m_webView, &QGraphicsWebView::loadStarted, this, &KavraBrowser::loadStarted,
        Qt::UniqueConnection);
    connect(m_webView, &QGraphicsWebView::loadProgress, this, &KavraBrowser::loadProgress,
        Qt::UniqueConnection);
    connect(m_webView, &QGraphicsWebView::loadFinished, this, &KavraBrowser::loadFinished,
        Qt::UniqueConnection);
    connect(
        webPage, &QWebPage::linkHovered, this, &KavraBrowser::linkHovered, Qt::UniqueConnection);
    connect(m_webView, &QGraphicsWebView::titleChanged, this, &KavraBrowser::titleChanged,
        Qt::UniqueConnection);
    connect(m_webView, &QGraphicsWebView::urlChanged, this, &KavraBrowser::urlChanged,
        Qt::UniqueConnection);
    connect(mainFrame, &QWebFrame::javaScriptWindowObjectCleared, this,
        &KavraBrowser::javaScriptWindowObjectCleared, Qt::UniqueConnection);
    connect(FrameAdditions::of(mainFrame), &FrameAdditions::pluginCreated, this,
        &KavraBrowser::pluginCreated, Qt::UniqueConnection);
    connect(
        webPage, &QWebPage::frameCreated, this, &KavraBrowser::frameCreated, Qt::UniqueConnection);
    connect(
        webPage, &QWebPage::repaintRequested, this, &KavraBrowser::addRect, Qt::UniqueConnection);
    connect(webPage, &QWebPage::scrollRequested, this, &KavraBrowser::scrollRequested,
        Qt::UniqueConnection);
    // Paints made before the first Init reached nobody.
    if (!m_frameTimer)
        m_paintsNotified = m_webView->paintCount();
    connect(m_webView, &KavraWebView::dirty, this, &KavraBrowser::notifyOnDirty,
        Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));

    // Nothing listens to it: it keeps a timer due every frame, so the event
    // loop wakes at frame rate while a browser is alive.
    if (!m_frameTimer) {
        m_frameTimer = new QTimer(this);
        m_frameTimer->setInterval(33);
        m_frameTimer->setSingleShot(false);
        m_frameTimer->start();
    }
}

void KavraBrowser::Close()
{
    destroyWebView();
}

void KavraBrowser::destroyWebView()
{
    if (!m_webView)
        return;
    // A page torn down in the middle of a load still reports the end of it;
    // nobody may hear that from a view that is going away.
    m_webView->disconnect(this);
    m_webView->page()->disconnect(this);
    m_webView->page()->mainFrame()->disconnect(this);
    delete m_webView;
    m_webView = nullptr;
}

void KavraBrowser::SetEventHandler(IKavraBrowserEvents *events)
{
    m_events = events;
}

void KavraBrowser::AddListener(IKavraBrowserListener *listener)
{
    m_listeners.add(listener);
}

void KavraBrowser::RemoveListener(IKavraBrowserListener *listener)
{
    m_listeners.remove(listener);
}

void KavraBrowser::SetProxy(
    const char *host, int port, int type, const char *user, const char *password)
{
    if (!m_webView)
        return;
    QNetworkProxy::ProxyType proxyType = QNetworkProxy::DefaultProxy;
    if (type == 0)
        proxyType = QNetworkProxy::Socks5Proxy;
    else if (type == 1)
        proxyType = QNetworkProxy::HttpProxy;
    const QNetworkProxy proxy(proxyType, fromLatin1(host), quint16(port & 0xFFFF), fromLatin1(user),
        fromLatin1(password));
    page()->networkAccessManager()->setProxy(proxy);
}

void KavraBrowser::SetUserAgent(const char *userAgent)
{
    if (m_webView)
        page()->setUserAgent(fromLatin1(userAgent));
}

void KavraBrowser::Focus() { }

void KavraBrowser::Repaint() { }

void KavraBrowser::SetConfig(const char *, bool) { }

void KavraBrowser::SetConfig(const char *, int) { }

void KavraBrowser::SetConfig(const char *, float) { }

IKavraBrowser *KavraBrowser::CreateInspector(bool show)
{
    if (!m_webView)
        return nullptr;
    return new InspectorBrowser(this, page(), show);
}

// Disk cache

void KavraBrowser::SetCacheDirectory(const char *directory, int maxSizeMB)
{
    if (!m_webView)
        return;
    // The previous cache is released only now, so naming the same directory
    // again keeps the same cache object.
    m_diskCache = CacheRegistry::cacheFor(fromLatin1(directory), maxSizeMB);
    // The manager deletes the wrapper it held before.
    page()->networkAccessManager()->setCache(new CacheWrapper(m_diskCache.data()));
}

void KavraBrowser::ClearCache()
{
    QWebSettings::clearMemoryCaches();
    if (m_webView && page()->networkAccessManager()->cache())
        page()->networkAccessManager()->cache()->clear();
}

// Cookies

namespace {

// A null name stands for the empty name; others compare as C strings, so a
// stored name is read up to its first zero byte.
bool cookieNameMatches(const QNetworkCookie &cookie, const char *name)
{
    if (!name)
        return cookie.name().isEmpty();
    return qstrcmp(cookie.name().constData(), name) == 0;
}

QNetworkCookieJar *cookieJarOf(WebPage *page)
{
    return page ? page->networkAccessManager()->cookieJar() : nullptr;
}

// The cookies the jar would send with a request for the page's URL.
QList<QNetworkCookie> cookiesOfPage(WebPage *page)
{
    QNetworkCookieJar *jar = cookieJarOf(page);
    return jar ? jar->cookiesForUrl(page->mainFrame()->url()) : QList<QNetworkCookie>();
}

} // namespace

bool KavraBrowser::SetCookie(
    const char *domain, const char *name, const char *value, int expiresInSeconds)
{
    QNetworkCookieJar *jar = cookieJarOf(page());
    if (!jar)
        return false;
    QNetworkCookie cookie { QByteArray(name), QByteArray(value) };
    if (expiresInSeconds >= 0)
        cookie.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(expiresInSeconds));
    QString target = fromLatin1(domain);
    if (target.startsWith(QLatin1Char('.')))
        target.remove(0, 1);
    // Without domain and path the jar scopes the cookie to the URL's host
    // and directory.
    jar->setCookiesFromUrl({ cookie }, QUrl::fromUserInput(target));
    return false;
}

bool KavraBrowser::DeleteCookie(const char *name)
{
    QList<QNetworkCookie> cookies = cookiesOfPage(page());
    bool found = false;
    for (QNetworkCookie &cookie : cookies) {
        if (cookieNameMatches(cookie, name)) {
            cookie.setExpirationDate(QDateTime::fromSecsSinceEpoch(1, Qt::UTC));
            found = true;
        }
    }
    // An expired cookie deletes its stored namesake; the others are stored
    // again unchanged.
    if (found)
        cookieJarOf(page())->setCookiesFromUrl(cookies, page()->mainFrame()->url());
    return found;
}

void KavraBrowser::ClearCookies()
{
    if (CookieJar *jar = qobject_cast<CookieJar *>(cookieJarOf(page())))
        jar->clear();
}

std::string KavraBrowser::GetCookie(const char *name)
{
    const QList<QNetworkCookie> cookies = cookiesOfPage(page());
    for (const QNetworkCookie &cookie : cookies) {
        if (cookieNameMatches(cookie, name))
            return toStdString(cookie.value());
    }
    return std::string();
}

std::vector<std::pair<std::string, std::string>> KavraBrowser::GetCookies()
{
    std::vector<std::pair<std::string, std::string>> result;
    const QList<QNetworkCookie> cookies = cookiesOfPage(page());
    for (const QNetworkCookie &cookie : cookies)
        result.emplace_back(std::string(cookie.name().constData()), toStdString(cookie.value()));
    return result;
}

// Surface access and change notification

void KavraBrowser::SetGlobalSurface(void *)
{
    qWarning("KavraBrowser::SetGlobalSurface not supported when rendering to screen");
}

void *KavraBrowser::GetBrowserNativeHandle()
{
    qWarning("KavraBrowser::GetBrowserNativeHandle when rendering to screen - unimplemented");
    return nullptr;
}

void KavraBrowser::Resize(int width, int height)
{
    if (m_webView)
        m_webView->resize(width, height);
}

int KavraBrowser::GetSurfaceStride()
{
    const QImage *image = m_webView ? m_webView->currentImage() : nullptr;
    return image ? image->bytesPerLine() : 0;
}

unsigned char *KavraBrowser::GetSurfaceData()
{
    QImage *image = m_webView ? m_webView->currentImage() : nullptr;
    return image ? image->bits() : nullptr;
}

int KavraBrowser::GetWidth()
{
    return m_webView ? int(m_webView->size().width()) : 0;
}

int KavraBrowser::GetHeight()
{
    return m_webView ? int(m_webView->size().height()) : 0;
}

void KavraBrowser::GetContentsSize(int *width, int *height)
{
    if (!m_webView)
        return;
    const QSize size = page()->currentFrame()->contentsSize();
    if (width)
        *width = size.width();
    if (height)
        *height = size.height();
}

void KavraBrowser::SaveThumbnail(const char *fileName, int width, int height)
{
    bool saved = false;
    if (m_webView) {
        QImage image(page()->viewportSize(), QImage::Format_ARGB32);
        if (!image.isNull()) {
            QPainter painter(&image);
            page()->currentFrame()->render(&painter);
            painter.end();
            const QImage thumbnail
                = image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            saved = !thumbnail.isNull() && fileName
                && thumbnail.save(QString::fromLatin1(fileName), "jpg");
        }
    }
    if (!saved)
        fputs("Thumbnail save failure\n", stderr);
}

void KavraBrowser::notifyOnDirty(QRect rect)
{
    ++m_paintsNotified;
    m_listeners.notifyAll([&](IKavraBrowserListener *listener) {
        listener->OnDirty(this);
        const QVector<KavraPluginWidget> plugins = m_pluginWidgets;
        for (const KavraPluginWidget &plugin : plugins) {
            if (plugin.data()->element.geometry().intersects(rect))
                listener->OnPluginDirty(plugin);
        }
    });
    if (m_loadPaint == LoadPaint::AwaitingPaint && m_paintsNotified >= m_loadPaintTarget)
        deliverLoadPainted();
}

void KavraBrowser::invalidateRect(QRect) { }

void KavraBrowser::addRect(QRect rect)
{
    if (m_webView)
        m_webView->addDirtyRect(rect);
}

void KavraBrowser::scrollRequested(int, int, QRect)
{
    if (!m_webView)
        return;
    m_webView->addDirtyRect(m_webView->boundingRect().toRect());
    m_webView->update();
}

void KavraBrowser::workaroundForPluginDrawingBug() { }

void KavraBrowser::repaintCollectorChanged() { }

// Navigation, history and page events

void KavraBrowser::LoadURL(const char *url)
{
    if (!m_webView)
        return;
    const QByteArray encoded = url ? QByteArray(url) : QByteArray();
    m_webView->load(QUrl::fromEncoded(encoded, QUrl::TolerantMode));
}

void KavraBrowser::Reload()
{
    if (m_webView)
        m_webView->reload();
}

int KavraBrowser::GetHistoryCount()
{
    QWebHistory *history = m_webView ? m_webView->history() : nullptr;
    return history ? history->count() : 0;
}

std::string KavraBrowser::GetBackURL()
{
    QWebHistory *history = m_webView ? m_webView->history() : nullptr;
    if (!history || !history->canGoBack())
        return std::string();
    return toUtf8(history->itemAt(history->currentItemIndex() - 1).url().toString());
}

std::string KavraBrowser::GetForwardURL()
{
    QWebHistory *history = m_webView ? m_webView->history() : nullptr;
    if (!history || !history->canGoForward())
        return std::string();
    return toUtf8(history->itemAt(history->currentItemIndex() + 1).url().toString());
}

void KavraBrowser::Back()
{
    if (m_webView)
        m_webView->back();
}

void KavraBrowser::Forward()
{
    if (m_webView)
        m_webView->forward();
}

void KavraBrowser::Stop()
{
    if (m_webView)
        m_webView->stop();
}

std::string KavraBrowser::GetURL()
{
    return m_webView ? toUtf8(m_webView->url().toString()) : std::string();
}

std::string KavraBrowser::GetTitle()
{
    return m_webView ? toUtf8(m_webView->title()) : std::string();
}

std::string KavraBrowser::GetMetaContent(const char *name)
{
    if (!m_webView)
        return std::string();
    const QWebElement head = page()->mainFrame()->findFirstElement(QStringLiteral("head"));
    const QString key = fromLatin1(name);
    QWebElement meta = head.findFirst(QStringLiteral("meta[name=\"%1\"]").arg(key));
    if (meta.isNull())
        meta = head.findFirst(QStringLiteral("meta[http-equiv=\"%1\"]").arg(key));
    if (meta.isNull())
        return std::string();
    return toUtf8(meta.attribute(QStringLiteral("content")));
}

void KavraBrowser::loadStarted()
{
    // The surface will not show the previous load any more.
    ++m_loadSerial;
    m_loadPaint = LoadPaint::None;
    m_pluginWidgets.clear();
    m_listeners.notifyAll([](IKavraBrowserListener *l) { l->OnLoadStarted(); });
}

void KavraBrowser::loadFinished(bool ok)
{
    // Before the listeners hear it: one of them may start the next load.
    const quint64 load = ++m_loadSerial;
    m_loadPaint = LoadPaint::Settling;
    m_loadOk = ok;
    m_listeners.notifyAll([ok](IKavraBrowserListener *l) { l->OnLoadFinished(ok); });
    QMetaObject::invokeMethod(
        this, [this, load] { settleLoad(load, 1); }, Qt::QueuedConnection);
}

// When the load's last paint is due. The engine reports what it invalidates
// through queued repaintRequested calls, some of them posted while the load
// finishes, so this runs two passes after the load (queued behind them): the
// first lays the page out, which reports whatever layout was still owed; the
// second finds everything reported in the pending region. Something pending
// means the next paint shows the load; nothing pending means the surface
// already does, once the OnDirty of the last paint (which may still be on
// its way) has been delivered.
void KavraBrowser::settleLoad(quint64 load, int hop)
{
    if (load != m_loadSerial || m_loadPaint != LoadPaint::Settling)
        return;
    // Nobody to tell: nothing is forced, so hosts without an event handler
    // see the engine do exactly what it did before.
    if (!m_webView || !m_events) {
        m_loadPaint = LoadPaint::None;
        return;
    }
    if (hop == 1) {
        // A hit test lays the frame out first, without changing hover state.
        page()->mainFrame()->hitTestContent(QPoint(0, 0));
        QMetaObject::invokeMethod(
            this, [this, load] { settleLoad(load, 2); }, Qt::QueuedConnection);
        return;
    }
    m_loadPaint = LoadPaint::AwaitingPaint;
    m_loadPaintTarget = m_webView->paintCount() + (m_webView->pendingRegion().isEmpty() ? 0 : 1);
    if (m_paintsNotified >= m_loadPaintTarget)
        deliverLoadPainted();
}

void KavraBrowser::deliverLoadPainted()
{
    m_loadPaint = LoadPaint::None;
    // The first version of the events interface has OnLoadPainted.
    IKavraBrowserEvents *events = m_events;
    if (!events || events->InterfaceVersion() < 1)
        return;
    // Host code on the stack: a shutdown from inside defers this browser's
    // deletion, as from inside a listener.
    const ListenerList::DepthGuard guard;
    events->OnLoadPainted(this, m_loadOk);
}

void KavraBrowser::loadProgress(int progress)
{
    m_listeners.notifyAll([progress](IKavraBrowserListener *l) { l->OnLoadProgress(progress); });
}

void KavraBrowser::titleChanged(QString title)
{
    const QByteArray text = title.toUtf8();
    m_listeners.notifyAll([&](IKavraBrowserListener *l) { l->OnTitleChanged(text.constData()); });
}

void KavraBrowser::urlChanged(QUrl url)
{
    const QByteArray text = url.toString().toUtf8();
    m_listeners.notifyAll([&](IKavraBrowserListener *l) { l->OnURLChanged(text.constData()); });
}

void KavraBrowser::linkHovered(QString link, QString, QString)
{
    const bool overLink = !link.isEmpty();
    m_listeners.notifyAll([overLink](IKavraBrowserListener *l) { l->OnLinkHovered(overLink); });
}

void KavraBrowser::creatingRequest(QUrl url)
{
    if (m_diskCache && m_diskCache->cacheDirectory().isEmpty()) {
        qWarning(
            "KavraBrowser::creatingRequest() cannot use cache because cache directory is empty");
        qWarning() << "   when trying to load" << url.toString(QUrl::RemovePassword);
    }
    const QByteArray text = url.toString().toUtf8();
    m_listeners.notifyAll(
        [&](IKavraBrowserListener *l) { l->OnCreatingRequest(text.constData()); });
}

void KavraBrowser::requestError()
{
    m_listeners.notifyAll([](IKavraBrowserListener *l) { l->OnRequestError(); });
}

void KavraBrowser::sslErrors()
{
    m_listeners.notifyAll([](IKavraBrowserListener *l) { l->OnRequestError(); });
}

void KavraBrowser::statusBarMessage(QString text)
{
    const QByteArray bytes = text.toUtf8();
    m_listeners.notifyAll(
        [&](IKavraBrowserListener *l) { l->OnStatusBarMessage(bytes.constData()); });
}

void KavraBrowser::printRequested(QWebFrame *)
{
    m_listeners.notifyAll([](IKavraBrowserListener *l) { l->OnPrintRequested(); });
}

void KavraBrowser::downloadRequested(QNetworkRequest)
{
    m_listeners.untilFalse([](IKavraBrowserListener *l) { return l->OnDownloadRequested(); });
}

void KavraBrowser::geometryChangeRequested(QRect geom)
{
    m_listeners.notifyAll([&](IKavraBrowserListener *l) {
        l->OnGeometryChangeRequested(geom.width(), geom.height());
    });
}

void KavraBrowser::tester()
{
    if (!m_testCounter)
        m_testCounter.reset(new FpsCounter("test-timer", 2));
    m_testCounter->tick();
}

// Script bridge

void KavraBrowser::executeInKavra(QString script)
{
    const QByteArray text = script.toUtf8();
    m_listeners.notifyAll([&](IKavraBrowserListener *l) { l->OnScriptCommand(text.constData()); });
}

QString KavraBrowser::executeMediaAction(QString script)
{
    const QByteArray text = script.toUtf8();
    const std::string answer = m_listeners.lastAnswer(
        [&](IKavraBrowserListener *l) { return l->OnScriptCommand(text.constData()); });
    // Qt's 8-bit default, not UTF-8, and only up to the first zero byte.
    return QString::fromLatin1(answer.c_str());
}

void KavraBrowser::javaScriptWindowObjectCleared()
{
    QWebFrame *frame = qobject_cast<QWebFrame *>(sender());
    if (frame && m_scriptObject)
        frame->addToJavaScriptWindowObject(QStringLiteral("kavra"), m_scriptObject);
}

void KavraBrowser::frameCreated(QWebFrame *frame)
{
    connect(FrameAdditions::of(frame), &FrameAdditions::pluginCreated, this,
        &KavraBrowser::pluginCreated);
    connect(frame, &QWebFrame::javaScriptWindowObjectCleared, this,
        &KavraBrowser::javaScriptWindowObjectCleared);
}

std::string KavraBrowser::ExecuteJavaScript(const char *script)
{
    if (!m_webView)
        return std::string();
    QString escaped = fromLatin1(script);
    escaped.replace(QLatin1Char('\''), QLatin1String("\\'"));
    const QString wrapped = QLatin1String("eval('") + escaped + QLatin1String("').toString();");
    return toUtf8(page()->mainFrame()->evaluateJavaScript(wrapped).toString());
}

// Plugin widgets

void KavraBrowser::pluginCreated(QWebElement pluginElement, void *pluginHandle)
{
    const KavraPluginWidget widget(
        new KavraPluginWidgetPrivate(pluginElement, this, pluginHandle), true);
    m_pluginWidgets.append(widget);
    m_listeners.notifyAll([&](IKavraBrowserListener *l) { l->OnPluginCreated(widget); });
}

std::vector<KavraPluginWidget> KavraBrowser::GetPluginWidgets()
{
    return std::vector<KavraPluginWidget>(m_pluginWidgets.cbegin(), m_pluginWidgets.cend());
}

void KavraBrowser::setFullScreenElement(const QWebElement &element, bool copy)
{
    m_fullScreenElement = element;
    if (m_webView)
        m_webView->setFullScreenElement(element, copy);
}

// Input, scrolling and zoom

namespace {

// The opposite direction of an amount; INT_MIN, which has no negation,
// saturates.
int opposite(int amount)
{
    return amount == INT_MIN ? INT_MAX : -amount;
}

} // namespace

void KavraBrowser::sendMouseEvent(int type, int x, int y, int button, int buttons)
{
    if (!m_webView)
        return;
    QMouseEvent event(QEvent::Type(type), QPointF(x, y), Qt::MouseButton(button),
        Qt::MouseButtons(buttons), Qt::NoModifier);
    page()->event(&event);
}

void KavraBrowser::sendWheelEvent(int delta, bool vertical)
{
    if (!m_webView)
        return;
    const QPointF position(m_pointerX, m_pointerY);
    const QPoint angleDelta = vertical ? QPoint(0, delta) : QPoint(delta, 0);
    QWheelEvent event(position, position, QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    page()->event(&event);
}

void KavraBrowser::sendKeyEvent(int type, int key, int modifiers)
{
    if (!m_webView)
        return;
    const std::unique_ptr<QKeyEvent> event
        = KeyEventBuilder::create(QEvent::Type(type), key, modifiers, KeyEventBuilder::Normal);
    page()->event(event.get());
}

void KavraBrowser::MouseMove(int x, int y, int)
{
    m_pointerX = x;
    m_pointerY = y;
    sendMouseEvent(QEvent::MouseMove, x, y, Qt::NoButton, m_mouseButtons);
}

void KavraBrowser::MouseDown(int x, int y, int)
{
    m_mouseButtons = Qt::LeftButton;
    sendMouseEvent(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
}

void KavraBrowser::MouseUp(int x, int y, int)
{
    sendMouseEvent(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
    m_mouseButtons = Qt::NoButton;
}

void KavraBrowser::MouseWheelXY(int deltaX, int deltaY, int)
{
    sendWheelEvent(deltaY, true);
    sendWheelEvent(deltaX, false);
}

void KavraBrowser::MouseWheel(int direction, int delta, int)
{
    switch (direction) {
    case 0:
        sendWheelEvent(opposite(delta), true);
        break;
    case 1:
        sendWheelEvent(delta, true);
        break;
    case 2:
        sendWheelEvent(opposite(delta), false);
        break;
    case 3:
        sendWheelEvent(delta, false);
        break;
    default:
        sendWheelEvent(delta, true);
        break;
    }
}

void KavraBrowser::KeyDown(int key, int modifiers)
{
    sendKeyEvent(QEvent::KeyPress, key, modifiers);
}

void KavraBrowser::KeyUp(int key, int modifiers)
{
    sendKeyEvent(QEvent::KeyRelease, key, modifiers);
}

void KavraBrowser::ScrollBy(int dx, int dy)
{
    if (!m_webView)
        return;
    // No scroll goes further than the contents are large; bounding the deltas
    // keeps the engine's position-plus-delta from overflowing.
    QWebFrame *frame = page()->mainFrame();
    const QSize contents = frame->contentsSize();
    frame->scroll(qBound(-contents.width(), dx, contents.width()),
        qBound(-contents.height(), dy, contents.height()));
}

void KavraBrowser::Scroll(int direction, int amount)
{
    switch (direction) {
    case 0:
        ScrollBy(0, amount);
        break;
    case 1:
        ScrollBy(0, opposite(amount));
        break;
    case 2:
        ScrollBy(amount, 0);
        break;
    case 3:
        ScrollBy(opposite(amount), 0);
        break;
    default:
        ScrollBy(0, 0);
        break;
    }
}

void KavraBrowser::SetZoom(double percent)
{
    // Zero, negative and non-finite zooms are ignored: the page keeps its
    // zoom, and scroll positions and control rectangles never divide by zero.
    if (m_webView && std::isfinite(percent) && percent > 0.0)
        m_webView->setZoomFactor(percent / 100.0);
}

double KavraBrowser::GetZoom()
{
    return m_webView ? m_webView->zoomFactor() * 100.0 : 0.0;
}

void KavraBrowser::SetScrollPosition(int x, int y)
{
    if (!m_webView)
        return;
    QPoint position(x, y);
    const qreal zoom = m_webView->zoomFactor();
    if (zoom != 1.0)
        position = scaled(position, zoom);
    page()->mainFrame()->setScrollPosition(position);
}

void KavraBrowser::GetScrollPosition(int *x, int *y, int *width, int *height)
{
    if (!m_webView)
        return;
    QPoint position = page()->mainFrame()->scrollPosition();
    const qreal zoom = m_webView->zoomFactor();
    if (zoom != 1.0)
        position = scaled(position, 1.0 / zoom);
    const QSize viewport = page()->viewportSize();
    if (x)
        *x = position.x();
    if (y)
        *y = position.y();
    if (width)
        *width = viewport.width();
    if (height)
        *height = viewport.height();
}

// Control discovery and hit testing

KavraHTMLControl KavraBrowser::HitTest(int x, int y)
{
    if (!m_webView)
        return KavraHTMLControl();
    return KavraHTMLControl(
        new KavraHTMLControlPrivate(page()->mainFrame()->hitTestContent(QPoint(x, y))), true);
}

void KavraBrowser::MouseClick(int x, int y, int flags)
{
    // Hit-test first: the click may navigate, move or remove the element, and
    // the host wants to know what the user clicked on.
    const KavraHTMLControl clicked = HitTest(x, y);
    IKavraBrowser *self = this;
    self->MouseDown(x, y, flags);
    self->MouseUp(x, y, flags);
    m_listeners.notifyAll([&](IKavraBrowserListener *l) { l->OnHTMLControlClicked(clicked); });
}

std::vector<KavraHTMLControl *> KavraBrowser::GetHTMLControls(ControlType type)
{
    std::vector<KavraHTMLControl *> controls;
    std::string tag;
    std::string inputType;
    if (!m_webView || !KavraHTMLControl::ConvertKavraTypeToQTagAndType(type, tag, inputType))
        return controls;
    // The tag alone selects: every input kind lists every input, and the host
    // tells them apart with GetControlType.
    const QWebElementCollection elements
        = page()->currentFrame()->findAllElements(QString::fromStdString(tag));
    controls.reserve(size_t(elements.count()));
    for (const QWebElement &element : elements)
        controls.push_back(new KavraHTMLControl(new KavraHTMLControlPrivate(element), true));
    return controls;
}

bool KavraBrowser::FocusNext()
{
    return m_webView && page()->focusNextPrevChild(true);
}

bool KavraBrowser::FocusPrevious()
{
    return m_webView && page()->focusNextPrevChild(false);
}

// Slots the engine's signals may reach that need no work here

void KavraBrowser::contentsChanged() { }
void KavraBrowser::databaseQuotaExceeded(QWebFrame *, QString) { }
void KavraBrowser::linkClicked(QUrl) { }
void KavraBrowser::menuBarVisibilityChangeRequested(bool) { }
void KavraBrowser::microFocusChanged() { }
void KavraBrowser::debugRepaintRequested(QRect) { }
void KavraBrowser::restoreFrameStateRequested(QWebFrame *) { }
void KavraBrowser::saveFrameStateRequested(QWebFrame *, QWebHistoryItem *) { }
void KavraBrowser::selectionChanged() { }
void KavraBrowser::statusBarVisibilityChangeRequested(bool) { }
void KavraBrowser::toolBarVisibilityChangeRequested(bool) { }
void KavraBrowser::unsupportedContent(QNetworkReply *) { }
void KavraBrowser::windowCloseRequested() { }
void KavraBrowser::contentsSizeChanged(QSize) { }
void KavraBrowser::iconChanged() { }
void KavraBrowser::initialLayoutCompleted() { }

} // namespace KAVRA
