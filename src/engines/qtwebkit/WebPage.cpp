#include "engines/qtwebkit/WebPage.h"

#include "core/engine/PageHooks.h"
#include "core/network/NetworkRequests.h"
#include "engines/qtwebkit/CompatibilityLayer.h"
#include "engines/qtwebkit/ElementPlugin.h"
#include "engines/qtwebkit/FrameAdditions.h"
#include "engines/qtwebkit/MediaSupport.h"
#include "engines/qtwebkit/NewWindowCatcher.h"
#include "engines/qtwebkit/PageInspector.h"
#include "engines/qtwebkit/PageOperations.h"
#include "engines/qtwebkit/PluginDetector.h"
#include "engines/qtwebkit/ScriptWatchdog.h"

#include <QEvent>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QWebElement>
#include <QWebFrame>
#include <QWebHistory>
#include <QWebSettings>

namespace KAVRA {

namespace {

// What a page with nobody to ask answers.
class DetachedHooks : public PageHooks
{
public:
    QString chooseFile(const QString &) override { return QString(); }
    void alert(const QString &) override { }
    bool confirm(const QString &) override { return false; }
    bool prompt(const QString &, const QString &, QString *) override { return false; }
    void consoleMessage(const QString &, int, const QString &) override { }
    EnginePage *newWindowRequested(bool, const QUrl &) override { return nullptr; }
    void navigationRequested() override { }
};

} // namespace

// The engine has full screen under its prefixed names only; pages written
// for the unprefixed ones get them, and their change and error events.
// The engine lets a page go full screen only while it handles the user's
// input: the host's request is made as the page's own, from inside a key
// press that a listener ahead of all of the page's takes, so that the page
// sees neither the key nor its default action (KavraWebView arms it).
const char FullScreenNames[] = R"(
(function () {
    var armed = null;
    window.addEventListener('keydown', function (event) {
        if (!armed)
            return;
        var target = armed;
        armed = null;
        event.stopImmediatePropagation();
        event.preventDefault();
        target.webkitRequestFullscreen();
    }, true);
    Object.defineProperty(window, '__kavraFullScreenOnKey', {
        value: function (target) { armed = target; } });
})();
(function () {
    var documents = Document.prototype;
    if ('fullscreenElement' in documents)
        return;
    var alias = function (prototype, name, from) {
        Object.defineProperty(prototype, name, {
            get: function () { return this[from]; }, configurable: true });
    };
    alias(documents, 'fullscreenElement', 'webkitFullscreenElement');
    alias(documents, 'fullscreenEnabled', 'webkitFullscreenEnabled');
    var settled = function () { return window.Promise ? Promise.resolve() : undefined; };
    Element.prototype.requestFullscreen = function () {
        this.webkitRequestFullscreen();
        return settled();
    };
    documents.exitFullscreen = function () {
        this.webkitExitFullscreen();
        return settled();
    };
    var forward = function (from, to) {
        document.addEventListener(from, function (event) {
            event.target.dispatchEvent(new Event(to, { bubbles: true }));
        });
    };
    forward('webkitfullscreenchange', 'fullscreenchange');
    forward('webkitfullscreenerror', 'fullscreenerror');
})();
)";

const char WebPage::ErrorDocument[]
    = "<html><head><title>Failed loading page</title></head><body></body></html>";

WebPage::WebPage(QObject *parent, PageHooks *hooks, const PageOptions &options)
    : QWebPage(parent)
    , m_hooks(hooks)
    , m_options(options)
{
    setPluginFactory(new PluginDetector(this));
    ScriptWatchdog::addPage(this);
    // The legacy library starts no engine: its first page does.
    MediaSupport::start();
    // Cleared for each new document of the frame, before its first script.
    connect(mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this, [this] {
        m_pointerDrag.guardFrame(mainFrame());
        MediaSupport::guardFrame(mainFrame());
        addFullScreenNames(mainFrame());
        if (m_compatibilityLayer)
            CompatibilityLayer::install(mainFrame());
        m_hooks->mainDocumentCreated();
    });
    connect(mainFrame(), &QWebFrame::loadStarted, this, &MediaSupport::waitUntilReady);
    connect(this, &QWebPage::frameCreated, this, [this](QWebFrame *frame) {
        connect(frame, &QWebFrame::loadStarted, this, &MediaSupport::waitUntilReady);
        connect(frame, &QWebFrame::javaScriptWindowObjectCleared, this, [this, frame] {
            m_pointerDrag.guardFrame(frame);
            MediaSupport::guardFrame(frame);
            addFullScreenNames(frame);
            if (m_compatibilityLayer)
                CompatibilityLayer::install(frame);
        });
    });
}

bool WebPage::isMainFrameReply(const QNetworkReply *reply) const
{
    return reply && reply->request().originatingObject() == mainFrame();
}

EngineInspector *WebPage::createInspector(bool show)
{
    return new PageInspector(this, show);
}

WebPage *WebPage::of(EnginePage *page)
{
    return dynamic_cast<WebPage *>(page);
}

WebPage::~WebPage()
{
    ScriptWatchdog::removePage(this);
}

void WebPage::detachHooks()
{
    static DetachedHooks detached;
    m_hooks = &detached;
}

void WebPage::scriptInterrupted()
{
    m_hooks->scriptInterrupted();
}

bool WebPage::extension(Extension extension, const ExtensionOption *option, ExtensionReturn *output)
{
    if (!m_options.errorPage)
        return QWebPage::extension(extension, option, output);
    if (extension == ErrorPageExtension && option) {
        const ErrorPageExtensionOption *failure
            = static_cast<const ErrorPageExtensionOption *>(option);
        if (failure->frame == mainFrame())
            m_hooks->mainFrameLoadFailed(
                int(failure->domain), failure->error, failure->errorString, failure->url);
    }
    if (output)
        static_cast<ErrorPageExtensionReturn *>(output)->content = QByteArray(ErrorDocument);
    return true;
}

bool WebPage::supportsExtension(Extension extension) const
{
    if (!m_options.errorPage)
        return QWebPage::supportsExtension(extension);
    return extension == ErrorPageExtension;
}

bool WebPage::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        m_windowGranted = true;
        break;
    default:
        break;
    }
    return QWebPage::event(event);
}

QWebPage *WebPage::createWindow(WebWindowType type)
{
    if (!m_options.catchNewWindows)
        return createWindow(type, QUrl());
    // The engine allows new windows while it handles a user's input, and
    // then every window.open of the script that input runs: a click on a
    // page that opens windows in a loop made as many hidden pages. One
    // press opens one window; the others of that run, and any while the
    // previous window's catcher lives, get none (the script gets no window).
    if (!m_windowGranted || m_catcher)
        return nullptr;
    m_windowGranted = false;
    m_catcher = new NewWindowCatcher(this, type);
    return m_catcher;
}

QWebPage *WebPage::createWindow(WebWindowType type, const QUrl &url)
{
    // Only one of this engine's pages can show the window.
    return dynamic_cast<WebPage *>(m_hooks->newWindowRequested(type == WebModalDialog, url));
}

void WebPage::sendPointerEvent(
    QEvent::Type type, const QPoint &point, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    m_pointerDrag.send(this, type, point, button, buttons);
}

bool WebPage::acceptNavigationRequest(
    QWebFrame *frame, const QNetworkRequest &request, NavigationType type)
{
    if (m_pointerDrag.dropping())
        return false;
    if (NetworkRequests::dataUrlOverLimit(request.url(), NetworkRequests::BodyLimit)) {
        refuseOversizeLoad(frame, request.url());
        return false;
    }
    if (m_options.reportNavigation && type != NavigationTypeOther)
        m_hooks->navigationRequested();
    const bool accepted = QWebPage::acceptNavigationRequest(frame, request, type);
    if (accepted && frame == mainFrame())
        m_mainFrameRequestUrl = request.url();
    return accepted;
}

void WebPage::refuseOversizeLoad(QWebFrame *frame, const QUrl &url)
{
    // The engine reports nothing of a navigation it was told to drop. The
    // failure is told after the engine's policy check has returned: a load
    // that failed at once, or for a frame, the error document.
    const QPointer<QWebFrame> target(frame);
    const QString text = QStringLiteral("The data: URL's body is larger than %1 bytes")
                             .arg(NetworkRequests::BodyLimit);
    QMetaObject::invokeMethod(
        this,
        [this, target, url, text] {
            if (!target)
                return;
            if (target == mainFrame()) {
                Q_EMIT loadStarted();
                m_hooks->mainFrameLoadFailed(
                    int(QtNetwork), int(QNetworkReply::UnknownContentError), text, url);
                Q_EMIT loadFinished(false);
            } else if (m_options.errorPage) {
                target->setHtml(QString::fromLatin1(ErrorDocument));
            }
        },
        Qt::QueuedConnection);
}

QString WebPage::chooseFile(QWebFrame *, const QString &oldFile)
{
    return m_hooks->chooseFile(oldFile);
}

void WebPage::javaScriptAlert(QWebFrame *, const QString &message)
{
    m_hooks->alert(message);
}

bool WebPage::javaScriptConfirm(QWebFrame *, const QString &message)
{
    return m_hooks->confirm(message);
}

bool WebPage::javaScriptPrompt(
    QWebFrame *, const QString &message, const QString &defaultValue, QString *result)
{
    return m_hooks->prompt(message, defaultValue, result);
}

void WebPage::javaScriptConsoleMessage(
    const QString &message, int lineNumber, const QString &sourceId)
{
    m_hooks->consoleMessage(message, lineNumber, sourceId);
}

QString WebPage::userAgentForUrl(const QUrl &url) const
{
    if (!m_userAgent.isNull())
        return m_userAgent;
    return QWebPage::userAgentForUrl(url);
}

void WebPage::setMainFrameClient(EnginePageClient *client, QObject *context)
{
    if (!client || client == m_mainFrameClient)
        return;
    m_mainFrameClient = client;
    QWebFrame *frame = mainFrame();
    connect(frame, &QWebFrame::loadStarted, context, [client] { client->loadStarted(); });
    connect(this, &QWebPage::loadProgress, context,
        [client](int progress) { client->loadProgress(progress); });
    connect(
        this, &QWebPage::loadFinished, context, [client](bool ok) { client->loadFinished(ok); });
    connect(frame, &QWebFrame::titleChanged, context,
        [client](const QString &title) { client->titleChanged(title); });
    connect(frame, &QWebFrame::urlChanged, context,
        [client](const QUrl &url) { client->urlChanged(url); });
}

void WebPage::setFrameClient(EnginePageClient *client, QObject *context)
{
    if (!client || client == m_frameClient)
        return;
    m_frameClient = client;
    connect(this, &QWebPage::frameCreated, context,
        [this, client, context](QWebFrame *frame) { watchFrame(frame, client, context); });
    watchFrame(mainFrame(), client, context);
}

void WebPage::watchFrame(QWebFrame *frame, EnginePageClient *client, QObject *context)
{
    connect(FrameAdditions::of(frame), &FrameAdditions::pluginCreated, context,
        [client, context](const QWebElement &element, void *pluginHandle) {
            client->pluginRecordCreated(new ElementPlugin(element, context, pluginHandle));
        });
    connect(frame, &QWebFrame::javaScriptWindowObjectCleared, context,
        [this, frame] { addScriptObject(frame); });
}

void WebPage::addFullScreenNames(QWebFrame *frame)
{
    if (m_options.fullScreenNames)
        frame->evaluateJavaScript(QLatin1String(FullScreenNames));
}

void WebPage::setScriptObject(QObject *object, const QString &announcement)
{
    m_scriptObject = object;
    m_scriptAnnouncement = announcement;
}

void WebPage::addScriptObject(QWebFrame *frame)
{
    if (!m_scriptObject)
        return;
    frame->addToJavaScriptWindowObject(QStringLiteral("kavra"), m_scriptObject);
    if (!m_scriptAnnouncement.isEmpty())
        frame->evaluateJavaScript(m_scriptAnnouncement);
}

// EnginePage, over the engine's own calls and PageOperations

void WebPage::load(const QUrl &url)
{
    mainFrame()->load(url);
}

void WebPage::reload()
{
    triggerAction(Reload);
}

void WebPage::stop()
{
    triggerAction(Stop);
}

void WebPage::back()
{
    triggerAction(Back);
}

void WebPage::forward()
{
    triggerAction(Forward);
}

int WebPage::historyCount() const
{
    return history()->count();
}

QUrl WebPage::historyUrl(int offset) const
{
    QWebHistory *pages = history();
    const int index = pages->currentItemIndex() + offset;
    if (offset == 0 || index < 0 || index >= pages->count())
        return QUrl();
    return pages->itemAt(index).url();
}

QUrl WebPage::url() const
{
    return mainFrame()->url();
}

QString WebPage::title() const
{
    return mainFrame()->title();
}

void WebPage::setProxy(
    const QString &host, int port, int type, const QString &user, const QString &password)
{
    PageOperations::setProxy(this, host, port, type, user, password);
}

QSharedPointer<QNetworkDiskCache> WebPage::setCacheDirectory(
    const QString &directory, int maxSizeMB)
{
    return PageOperations::setCacheDirectory(this, directory, maxSizeMB);
}

void WebPage::clearDiskCache()
{
    PageOperations::clearDiskCache(this);
}

QList<QNetworkCookie> WebPage::cookies()
{
    return PageOperations::cookies(this);
}

QByteArray WebPage::cookieValue(const char *name)
{
    return PageOperations::cookieValue(this, name);
}

void WebPage::setCookie(
    const QByteArray &name, const QByteArray &value, int expiresInSeconds, const QUrl &url)
{
    PageOperations::setCookie(this, name, value, expiresInSeconds, url);
}

bool WebPage::deleteCookies(const char *name)
{
    return PageOperations::deleteCookies(this, name);
}

void WebPage::clearCookies()
{
    PageOperations::clearCookies(this);
}

QString WebPage::metaContent(const QString &name)
{
    return PageOperations::metaContent(this, name);
}

QString WebPage::evaluateWrapped(
    const QString &script, const QLatin1String &prefix, const QLatin1String &suffix)
{
    return PageOperations::evaluateWrapped(this, script, prefix, suffix);
}

void WebPage::sendMouseEvent(
    QEvent::Type type, const QPoint &point, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    PageOperations::sendMouseEvent(this, type, point, button, buttons);
}

void WebPage::sendWheelEvent(const QPoint &point, int delta, Qt::Orientation orientation)
{
    PageOperations::sendWheelEvent(this, point, delta, orientation);
}

void WebPage::sendWheelTurn(const QPoint &point, int direction, int delta)
{
    PageOperations::sendWheelEvent(this, point, direction, delta);
}

void WebPage::sendKeyEvent(
    QEvent::Type type, int hostCode, int hostModifiers, KeyEventBuilder::Mode mode)
{
    PageOperations::sendKeyEvent(this, type, hostCode, hostModifiers, mode);
}

void WebPage::sendInputMethodEvent(const QString &preedit, const QString &commit)
{
    PageOperations::sendInputMethodEvent(this, preedit, commit);
}

bool WebPage::openFocusedDropDown()
{
    return PageOperations::openDropDown(PageOperations::focusedElement(this));
}

void WebPage::scrollBy(int dx, int dy)
{
    PageOperations::scrollBy(this, dx, dy);
}

void WebPage::scroll(int direction, int amount)
{
    PageOperations::scroll(this, direction, amount);
}

void WebPage::setZoom(double percent)
{
    PageOperations::setZoom(this, percent);
}

double WebPage::zoom()
{
    return PageOperations::zoom(this);
}

void WebPage::setScrollPosition(const QPoint &position)
{
    PageOperations::setScrollPosition(this, position);
}

QPoint WebPage::scrollPosition()
{
    return PageOperations::scrollPosition(this);
}

QSize WebPage::contentsSize() const
{
    return currentFrame()->contentsSize();
}

void WebPage::setFeature(PageFeature feature, bool enabled)
{
    // In PageFeature's order.
    static const QWebSettings::WebAttribute attributes[]
        = { QWebSettings::JavascriptEnabled, QWebSettings::PluginsEnabled,
              QWebSettings::DnsPrefetchEnabled, QWebSettings::OfflineStorageDatabaseEnabled,
              QWebSettings::OfflineWebApplicationCacheEnabled,
              QWebSettings::LocalContentCanAccessRemoteUrls, QWebSettings::LocalStorageEnabled,
              QWebSettings::TiledBackingStoreEnabled, QWebSettings::AcceleratedCompositingEnabled };
    static_assert(sizeof(attributes) / sizeof(attributes[0])
            == size_t(PageFeature::AcceleratedCompositing) + 1,
        "one engine attribute for each page feature");
    settings()->setAttribute(attributes[size_t(feature)], enabled);
}

void WebPage::setLocalStoragePath(const QString &path)
{
    settings()->setLocalStoragePath(path);
}

void WebPage::renderViewport(QPainter *painter)
{
    currentFrame()->render(painter);
}

void WebPage::setUserStyleSheet(const QString &css)
{
    // The engine reads a style sheet given in exactly this form at once,
    // without a load, and applies it to the documents already shown.
    settings()->setUserStyleSheetUrl(css.isEmpty()
            ? QUrl()
            : QUrl(QLatin1String("data:text/css;charset=utf-8;base64,")
                + QLatin1String(css.toUtf8().toBase64())));
}

void WebPage::setSpatialNavigation(bool enabled)
{
    settings()->setAttribute(QWebSettings::SpatialNavigationEnabled, enabled);
}

void WebPage::setCompatibilityLayer(bool enabled)
{
    m_compatibilityLayer = enabled;
}

KavraHTMLControlPrivate *WebPage::hitTest(const QPoint &point)
{
    return PageOperations::hitTest(this, point);
}

QVector<KavraHTMLControlPrivate *> WebPage::controlsByTag(const QString &tag)
{
    return PageOperations::controlsByTag(this, tag);
}

bool WebPage::focusNext(bool forward)
{
    return PageOperations::focusNext(this, forward);
}

QVector<KavraPluginWidgetPrivate *> WebPage::videoRecords(QObject *browser)
{
    QVector<KavraPluginWidgetPrivate *> records;
    const QWebElementCollection videos
        = mainFrame()->documentElement().findAll(QStringLiteral("video"));
    for (const QWebElement &video : videos)
        records.append(new ElementPlugin(video, browser, nullptr));
    return records;
}

} // namespace KAVRA
