#include "current/KavraBrowser.h"

#include "core/DirtyNotification.h"
#include "core/StringBridge.h"
#include "core/engine/Engine.h"
#include "core/engine/EngineInspector.h"
#include "core/engine/EnginePage.h"
#include "core/engine/EngineView.h"
#include "core/engine/KavraHTMLControlPrivate.h"
#include "core/engine/KavraPluginWidgetPrivate.h"
#include "core/network/CookieJar.h"
#include "core/network/NetworkRequests.h"
#include "core/render/FpsCounter.h"
#include "core/render/KeyEventBuilder.h"
#include "core/render/SurfaceBounds.h"
#include "current/BrowserManagerPrivate.h"
#include "current/InspectorBrowser.h"
#include "current/KavraJavaScriptObject.h"
#include "current/network/NetworkAccessManager.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QNetworkCookie>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QTimer>

#include <cstdio>

namespace KAVRA {

using StringBridge::fromLatin1;
using StringBridge::toStdString;
using StringBridge::toUtf8;

namespace {

// Thumbnails fit their box up to this many pixels a side, whatever box the
// host names: larger ones could not be allocated, or not scaled in time.
const int MaxThumbnailSide = 8192;

// Gives the page's network access a cookie jar of its own over the file. A
// jar over that very file stays: a new one would read the file before the
// old one saved its last changes, and then save over them.
void useCookieFile(QNetworkAccessManager *manager, const QString &path)
{
    const CookieJar *current = qobject_cast<CookieJar *>(manager->cookieJar());
    if (current
        && QFileInfo(current->path()).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
        return;
    manager->setCookieJar(new CookieJar(path));
}

// The events of each version of IKavraBrowserEvents; a host built with an
// older header is never called for a later event.
const int EventsVersion1 = 1;
const int EventsVersion2 = 2;

// Host codes that leave full screen: Escape, and Back (a remote's, sent as
// backspace).
bool isLeaveFullScreenKey(int hostCode)
{
    return hostCode == 27 || hostCode == 8;
}

// Host codes of Enter: Return (and line feed) and the keypad's Enter.
bool isEnterKey(int hostCode)
{
    return hostCode == 13 || hostCode == 10 || hostCode == 271;
}

// The error domains of a failed load (PageHooks) that carry a Qt network
// error or an HTTP status; errors of the engine's own domain have no Qt
// number.
const int QtNetworkDomain = 0;
const int HttpDomain = 1;
const int EngineRefused = QNetworkReply::UnknownNetworkError;

} // namespace

// Lifecycle and configuration

KavraBrowser::KavraBrowser(QNetworkAccessManager *networkAccessManager, QObject *parent)
    : QObject(parent)
    , BrowserBase(Contract { KeyEventBuilder::Normal, QLatin1String("eval('"),
          QLatin1String("').toString();"), false, true })
{
    Engine *engine = Engine::current();
    engine->setPageCacheCapacity(5);

    connect(networkAccessManager, SIGNAL(creatingRequest(QUrl)), this, SLOT(creatingRequest(QUrl)));
    connect(networkAccessManager, SIGNAL(onRequestError()), this, SLOT(requestError()));
    connect(networkAccessManager, SIGNAL(onSslErrors()), this, SLOT(sslErrors()));

    m_network = networkAccessManager;
    m_view = engine->createView(&m_pageHooks, networkAccessManager, PageOptions());
    if (!m_view) {
        // The engine made no page: the browser stays closed.
        networkAccessManager->setParent(this);
        return;
    }
    m_engine = m_view->enginePage();
    m_engine->setUserStyleSheet(m_focusRing.styleSheet());
    m_engine->setCompatibilityLayer(true);
    m_loadPaint.setView(m_view->paintView());
    m_view->object()->installEventFilter(this);
    engine->addSelectPopupClient(this);
}

KavraBrowser::~KavraBrowser()
{
    fputs("----browser quitting\n", stderr);
    if (Engine *engine = Engine::current())
        engine->removeSelectPopupClient(this);
    silence();
    delete m_retiredView.data();
    m_diskCache.reset();
    m_pluginWidgets.clear();
    m_listeners.clear();
}

void KavraBrowser::setManager(BrowserManagerPrivate *manager)
{
    m_manager = manager;
}

void KavraBrowser::Init(int width, int height, const char *cookieFile, const char *localStoragePath,
    bool scriptObject, int)
{
    if (!m_view)
        return;
    // A second Init reconfigures: it makes no second script object, timer or
    // connection, so listeners still hear each event once.
    if (scriptObject && !m_scriptObject) {
        m_scriptObject = new KavraJavaScriptObject(this);
        connect(m_scriptObject, &KavraJavaScriptObject::executeInKavra, this,
            &KavraBrowser::executeInKavra, Qt::UniqueConnection);
        connect(m_scriptObject, &KavraJavaScriptObject::executeMediaAction, this,
            &KavraBrowser::executeMediaAction, Qt::UniqueConnection);
        m_engine->setScriptObject(m_scriptObject, QString());
    }
    if (cookieFile && m_network)
        useCookieFile(m_network, QString::fromLatin1(cookieFile));
    m_engine->setLocalStoragePath(fromLatin1(localStoragePath));

    const QSize size = boundedSurfaceSize(width, height, "KavraBrowser::Init");
    Resize(size.width(), size.height());

    const std::pair<PageFeature, bool> features[] = { { PageFeature::JavaScript, true },
        { PageFeature::Plugins, true }, { PageFeature::DnsPrefetch, true },
        { PageFeature::OfflineStorageDatabase, true },
        { PageFeature::OfflineApplicationCache, true },
        { PageFeature::LocalContentReadsRemoteUrls, true }, { PageFeature::LocalStorage, true },
        { PageFeature::TiledBackingStore, false }, { PageFeature::AcceleratedCompositing, false } };
    for (const auto &feature : features)
        m_engine->setFeature(feature.first, feature.second);

    m_view->attach(this, this);
    // Paints made before the first Init reached nobody.
    if (!m_frameTimer)
        m_loadPaint.skipPaintsSoFar();
    connect(m_view->object(), SIGNAL(dirty(QRect)), this, SLOT(notifyOnDirty(QRect)),
        Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    if (m_network)
        connect(m_network, &QNetworkAccessManager::finished, this, &KavraBrowser::replyFinished,
            Qt::UniqueConnection);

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
    m_pageHooks.hostActed();
    if (!m_view)
        return;
    silence();
    // From inside a callback the engine is still at work on the page.
    m_lifecycle.disposeOf(m_retiredView, true);
}

void KavraBrowser::retire()
{
    silence();
    // Given back, it tells nobody anything, not even the events handler
    // what becomes of its lists.
    m_events.set(nullptr);
}

void KavraBrowser::silence()
{
    m_lifecycle.end();
    if (!m_view)
        return;
    // The view may outlive this browser: nobody hears of it any more.
    m_view->detach(this);
    m_retiredView = m_view->object();
    m_view = nullptr;
    m_engine = nullptr;
    m_loadPaint.setView(nullptr);
}

void KavraBrowser::engineCall(const std::function<void(EnginePage *)> &call)
{
    m_lifecycle.callEngine(m_engine, call);
}

void KavraBrowser::Focus()
{
    // The scene keeps one focused item and takes the focus from the others.
    if (m_view)
        m_view->takeFocus();
}

void KavraBrowser::Repaint() { }

void KavraBrowser::SetConfig(const char *, bool) { }

void KavraBrowser::SetConfig(const char *, int) { }

void KavraBrowser::SetConfig(const char *, float) { }

IKavraBrowser *KavraBrowser::CreateInspector(bool show)
{
    if (!m_view)
        return nullptr;
    EngineInspector *inspector = m_engine->createInspector(show);
    return inspector ? new InspectorBrowser(this, inspector) : nullptr;
}

// Disk cache

// Cookies

bool KavraBrowser::SetCookie(
    const char *domain, const char *name, const char *value, int expiresInSeconds)
{
    if (!m_view)
        return false;
    QString target = fromLatin1(domain);
    if (target.startsWith(QLatin1Char('.')))
        target.remove(0, 1);
    m_engine->setCookie(
        QByteArray(name), QByteArray(value), expiresInSeconds, QUrl::fromUserInput(target));
    return false;
}

std::vector<std::pair<std::string, std::string>> KavraBrowser::GetCookies()
{
    std::vector<std::pair<std::string, std::string>> result;
    if (!m_view)
        return result;
    const QList<QNetworkCookie> cookies = m_engine->cookies();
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
    if (!m_view)
        return;
    m_view->resizeView(boundedSurfaceSize(width, height, "KavraBrowser::Resize"));
    if (m_manager)
        m_manager->fitRenderHost();
}

int KavraBrowser::GetSurfaceStride()
{
    const QImage *image = m_view ? m_view->currentImage() : nullptr;
    return image ? image->bytesPerLine() : 0;
}

unsigned char *KavraBrowser::GetSurfaceData()
{
    QImage *image = m_view ? m_view->currentImage() : nullptr;
    return image ? image->bits() : nullptr;
}

int KavraBrowser::GetWidth()
{
    return m_view ? m_view->viewSize().width() : 0;
}

int KavraBrowser::GetHeight()
{
    return m_view ? m_view->viewSize().height() : 0;
}

void KavraBrowser::GetContentsSize(int *width, int *height)
{
    if (!m_view)
        return;
    const QSize size = m_engine->contentsSize();
    if (width)
        *width = size.width();
    if (height)
        *height = size.height();
}

void KavraBrowser::GetSurfaceSize(int *width, int *height)
{
    const QImage *image = m_view ? m_view->currentImage() : nullptr;
    if (width)
        *width = image ? image->width() : 0;
    if (height)
        *height = image ? image->height() : 0;
}

void KavraBrowser::SaveThumbnail(const char *fileName, int width, int height)
{
    bool saved = false;
    // Whatever box the host names, the image stays one that can be made.
    const QSize box(qMin(width, MaxThumbnailSide), qMin(height, MaxThumbnailSide));
    if (m_view && !box.isEmpty()) {
        QImage image(m_engine->viewportSize(), QImage::Format_ARGB32);
        if (!image.isNull()) {
            QPainter painter(&image);
            m_engine->renderViewport(&painter);
            painter.end();
            const QImage thumbnail = image.scaled(image.size().scaled(box, Qt::KeepAspectRatio),
                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            saved = !thumbnail.isNull() && fileName
                && thumbnail.save(QString::fromLatin1(fileName), "jpg");
        }
    }
    if (!saved)
        fputs("Thumbnail save failure\n", stderr);
}

void KavraBrowser::notifyOnDirty(QRect rect)
{
    // An empty paint changed no pixel: nobody is told to read the surface
    // again, but it is the paint a finished load may wait for.
    if (!rect.isEmpty())
        notifyDirty(m_listeners, this, m_pluginWidgets, rect);
    m_loadPaint.paintNotified();
}

void KavraBrowser::invalidateRect(QRect) { }

void KavraBrowser::addRect(QRect rect)
{
    if (m_view)
        m_view->addDirtyRect(rect);
}

void KavraBrowser::scrollRequested(int, int, QRect)
{
    if (!m_view)
        return;
    m_view->repaintAll();
}

void KavraBrowser::workaroundForPluginDrawingBug() { }

void KavraBrowser::repaintCollectorChanged() { }

// Navigation, history and page events

void KavraBrowser::LoadURL(const char *url)
{
    if (!m_view)
        return;
    m_pageHooks.hostActed();
    const QByteArray encoded = url ? QByteArray(url) : QByteArray();
    const QUrl target = QUrl::fromEncoded(encoded, QUrl::TolerantMode);
    engineCall([target](EnginePage *engine) { engine->load(target); });
}

int KavraBrowser::GetHistoryCount()
{
    return m_engine ? m_engine->historyCount() : 0;
}

std::string KavraBrowser::GetBackURL()
{
    return m_engine ? toUtf8(m_engine->historyUrl(-1).toString()) : std::string();
}

std::string KavraBrowser::GetForwardURL()
{
    return m_engine ? toUtf8(m_engine->historyUrl(1).toString()) : std::string();
}

void KavraBrowser::Back()
{
    engineCall([](EnginePage *engine) { engine->back(); });
}

void KavraBrowser::Forward()
{
    engineCall([](EnginePage *engine) { engine->forward(); });
}

void KavraBrowser::Stop()
{
    m_pageHooks.hostActed();
    engineCall([](EnginePage *engine) { engine->stop(); });
}

std::string KavraBrowser::GetTitle()
{
    return m_engine ? toUtf8(m_engine->title()) : std::string();
}

void KavraBrowser::loadStarted()
{
    // The surface will not show the previous load any more.
    m_loadPaint.loadStarted();
    m_pluginWidgets.clear();
    m_loadStatus = LoadStatus();
    // The page going into the history cache keeps its lists; the host's
    // drawing of one must go.
    Engine::current()->closeSelectPopups(this, true);
    m_listeners.notifyAll([](IKavraBrowserListener *l) { l->OnLoadStarted(); });
}

void KavraBrowser::loadFinished(bool ok)
{
    m_loadPaint.loadFinished(ok);
    LoadStatus status = m_loadStatus;
    m_loadStatus = LoadStatus();
    if (!status.known && m_view) {
        status.url = m_engine->requestedUrl();
        if (!ok)
            status.networkError = QNetworkReply::OperationCanceledError;
    }
    const QByteArray url = status.url.toString().toUtf8();
    const QByteArray errorText = status.errorText.toUtf8();
    m_events.deliver(EventsVersion1, [&](IKavraBrowserEvents *events) {
        events->OnLoadStatus(
            this, url.constData(), status.httpStatus, status.networkError, errorText.constData());
    });
    m_listeners.notifyAll([ok](IKavraBrowserListener *l) { l->OnLoadFinished(ok); });
    m_loadPaint.loadAnnounced();
}

void KavraBrowser::loadPainted(bool ok)
{
    m_events.deliver(EventsVersion1,
        [this, ok](IKavraBrowserEvents *events) { events->OnLoadPainted(this, ok); });
}

void KavraBrowser::loadProgress(int progress)
{
    loadProgressed(progress);
}

void KavraBrowser::titleChanged(QString title)
{
    notifyText(title, &IKavraBrowserListener::OnTitleChanged);
}

void KavraBrowser::urlChanged(QUrl url)
{
    notifyText(url.toString(), &IKavraBrowserListener::OnURLChanged);
}

void KavraBrowser::linkHovered(QString link, QString title, QString)
{
    const bool overLink = !link.isEmpty();
    m_listeners.notifyAll([overLink](IKavraBrowserListener *l) { l->OnLinkHovered(overLink); });
    // The engine reports the title of whatever element the pointer moves
    // onto here, links or not: the tooltip it would show.
    if (title == m_toolTip)
        return;
    m_toolTip = title;
    const QByteArray text = title.toUtf8();
    m_events.deliver(EventsVersion1,
        [&](IKavraBrowserEvents *events) { events->OnToolTipChanged(this, text.constData()); });
}

void KavraBrowser::replyFinished(QNetworkReply *reply)
{
    // The main frame's own requests include its images and scripts; the
    // main resource is the one for the URL the frame navigated to last.
    if (!m_engine || !m_engine->isMainFrameReply(reply))
        return;
    const QUrl url = reply->url();
    if (url.adjusted(QUrl::RemoveFragment)
        != m_engine->requestedUrl().adjusted(QUrl::RemoveFragment))
        return;
    m_loadStatus.known = true;
    m_loadStatus.url = url;
    m_loadStatus.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_loadStatus.networkError = int(reply->error());
    m_loadStatus.errorText
        = reply->error() == QNetworkReply::NoError ? QString() : reply->errorString();
}

void KavraBrowser::mainFrameLoadFailed(int domain, int error, const QString &text, const QUrl &url)
{
    // A load that failed before any document came. Its reply, when there was
    // one, already told the HTTP status; the engine's codes are kept only
    // where they are Qt's own or an HTTP status.
    m_loadStatus.known = true;
    m_loadStatus.url = url;
    if (domain == HttpDomain)
        m_loadStatus.httpStatus = error;
    else if (domain == QtNetworkDomain)
        m_loadStatus.networkError = error;
    if (domain != HttpDomain && domain != QtNetworkDomain)
        m_loadStatus.networkError = EngineRefused;
    m_loadStatus.errorText = text;
}

void KavraBrowser::scriptInterrupted()
{
    m_events.deliver(
        EventsVersion1, [&](IKavraBrowserEvents *events) { events->OnScriptInterrupted(this); });
}

void KavraBrowser::dialogsSuppressed()
{
    m_events.deliver(
        EventsVersion1, [&](IKavraBrowserEvents *events) { events->OnDialogsSuppressed(this); });
}

void KavraBrowser::creatingRequest(QUrl url)
{
    requestCreated(url);
}

void KavraBrowser::pageRequestCreated(const QUrl &url)
{
    requestCreated(url);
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
    notifyText(text, &IKavraBrowserListener::OnStatusBarMessage);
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

void KavraBrowser::javaScriptWindowObjectCleared() { }

void KavraBrowser::frameCreated(QWebFrame *) { }

// Plugin widgets

void KavraBrowser::pluginCreated(const QWebElement &, void *) { }

void KavraBrowser::pluginRecordCreated(KavraPluginWidgetPrivate *record)
{
    const KavraPluginWidget widget(record, true);
    m_pluginWidgets.append(widget);
    m_listeners.notifyAll([&](IKavraBrowserListener *l) { l->OnPluginCreated(widget); });
}

void KavraBrowser::setFullScreenElement(const KavraPluginWidgetPrivate *plugin, bool copy)
{
    if (m_view)
        m_view->setFullScreenElement(plugin, copy);
}

// Full screen of the page's elements

bool KavraBrowser::EnterVideoFullScreen(int index)
{
    if (!m_view || index < -1)
        return false;
    const Lifecycle::Scope busy(&m_lifecycle);
    return m_view->requestElementFullScreen(index);
}

bool KavraBrowser::ExitFullScreen()
{
    if (!m_view)
        return false;
    const Lifecycle::Scope busy(&m_lifecycle);
    return m_view->exitElementFullScreen();
}

bool KavraBrowser::acceptsFullScreen()
{
    const IKavraBrowserEvents *events = m_events.get();
    return !m_lifecycle.leaving() && events && events->InterfaceVersion() >= EventsVersion2;
}

void KavraBrowser::fullScreenChanged(bool fullScreen, const QRect &rect)
{
    m_events.deliver(EventsVersion2, [&](IKavraBrowserEvents *events) {
        events->OnFullScreenChanged(
            this, fullScreen, rect.x(), rect.y(), rect.width(), rect.height());
    });
}

// Input, scrolling and zoom

void KavraBrowser::SetSpatialNavigation(bool enabled)
{
    if (m_view)
        m_engine->setSpatialNavigation(enabled);
}

void KavraBrowser::SetFocusStyle(const char *color, int width, int offset, const char *styleSheet)
{
    if (m_view && m_focusRing.set(color, width, offset, styleSheet, "SetFocusStyle"))
        m_engine->setUserStyleSheet(m_focusRing.styleSheet());
}

void KavraBrowser::SetCompatibilityLayer(bool enabled)
{
    if (m_view)
        m_engine->setCompatibilityLayer(enabled);
}

void KavraBrowser::InsertText(const char *utf8)
{
    QString text;
    if (!m_view || !StringBridge::fromStrictUtf8(utf8, &text) || text.isEmpty())
        return;
    const Lifecycle::Scope busy(&m_lifecycle);
    const SelectPopupDriving driving(this);
    m_engine->sendInputMethodEvent(QString(), text);
}

void KavraBrowser::SetCompositionText(const char *utf8)
{
    QString text;
    if (!m_view || !StringBridge::fromStrictUtf8(utf8, &text))
        return;
    const Lifecycle::Scope busy(&m_lifecycle);
    const SelectPopupDriving driving(this);
    m_engine->sendInputMethodEvent(text, QString());
}

bool KavraBrowser::eventFilter(QObject *watched, QEvent *event)
{
    // The engine sets the item's cursor for the point under the last mouse
    // move; there is no window to show it in.
    if (m_view && watched == m_view->object() && event->type() == QEvent::CursorChange)
        cursorChanged();
    return QObject::eventFilter(watched, event);
}

void KavraBrowser::cursorChanged()
{
    const int shape = m_view->cursorShape();
    if (shape == m_cursorShape)
        return;
    m_cursorShape = shape;
    m_events.deliver(
        EventsVersion1, [&](IKavraBrowserEvents *events) { events->OnCursorChanged(this, shape); });
}

// Events and select lists

void KavraBrowser::SetEventHandler(IKavraBrowserEvents *events)
{
    // A list shown to the previous handler would wait for an answer nobody
    // is going to give.
    if (events != m_events.get())
        Engine::current()->closeSelectPopups(this, false);
    m_events.set(events);
}

void KavraBrowser::AnswerSelectPopup(int popupId, int index)
{
    const Lifecycle::Scope busy(&m_lifecycle);
    const SelectPopupDriving driving(this);
    Engine::current()->answerSelectPopup(this, popupId, index);
}

void KavraBrowser::hostInputStarted()
{
    m_drivenBefore.append(Engine::current()->startDrivingSelectPopups(this));
}

void KavraBrowser::hostInputEnded()
{
    if (!m_drivenBefore.isEmpty())
        Engine::current()->stopDrivingSelectPopups(m_drivenBefore.takeLast());
}

bool KavraBrowser::keyTakenBeforePage(int key)
{
    // No key opens a drop-down list in this engine; for a host that draws
    // lists, Enter on one does, as on a television's remote.
    if (isLeaveFullScreenKey(key) && m_view->elementFullScreen())
        return m_view->exitElementFullScreen();
    return isEnterKey(key) && drawsSelectPopups() && m_engine->openFocusedDropDown();
}

EnginePage *KavraBrowser::selectPopupPage() const
{
    return m_engine;
}

bool KavraBrowser::drawsSelectPopups() const
{
    const IKavraBrowserEvents *events = m_events.get();
    return events && events->InterfaceVersion() >= EventsVersion1;
}

void KavraBrowser::selectPopupShown(const SelectPopupData &data)
{
    KavraSelectPopup popup;
    popup.popupId = data.id;
    popup.element = KavraHTMLControl(data.element(), true);
    popup.options.reserve(size_t(data.options.size()));
    for (const SelectPopupOption &source : data.options) {
        KavraSelectOption option;
        option.text = toUtf8(source.text);
        option.group = toUtf8(source.group);
        option.disabled = !source.enabled;
        popup.options.push_back(option);
    }
    popup.selectedIndex = data.selectedIndex;
    popup.x = data.rect.x();
    popup.y = data.rect.y();
    popup.width = data.rect.width();
    popup.height = data.rect.height();
    m_events.deliver(EventsVersion1,
        [&](IKavraBrowserEvents *events) { events->OnSelectPopupShown(this, popup); });
}

void KavraBrowser::selectPopupHidden(int popupId)
{
    m_events.deliver(EventsVersion1,
        [&](IKavraBrowserEvents *events) { events->OnSelectPopupHidden(this, popupId); });
}

// Control discovery and hit testing

std::vector<KavraHTMLControl *> KavraBrowser::GetHTMLControls(ControlType type)
{
    std::vector<KavraHTMLControl *> controls;
    std::string tag;
    std::string inputType;
    if (!m_view || !KavraHTMLControl::ConvertKavraTypeToQTagAndType(type, tag, inputType))
        return controls;
    // The tag alone selects: every input kind lists every input, and the host
    // tells them apart with GetControlType.
    const QVector<KavraHTMLControlPrivate *> records
        = m_engine->controlsByTag(QString::fromStdString(tag));
    controls.reserve(size_t(records.count()));
    for (KavraHTMLControlPrivate *record : records)
        controls.push_back(new KavraHTMLControl(record, true));
    return controls;
}

bool KavraBrowser::FocusNext()
{
    return m_view && m_engine->focusNext(true);
}

bool KavraBrowser::FocusPrevious()
{
    return m_view && m_engine->focusNext(false);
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
