#ifndef KAVRA_ENGINEPAGE_H
#define KAVRA_ENGINEPAGE_H

#include "core/render/KeyEventBuilder.h"

#include <QByteArray>
#include <QEvent>
#include <QList>
#include <QNetworkCookie>
#include <QPoint>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVector>

class QNetworkDiskCache;
class QNetworkReply;
class QObject;
class QPainter;

namespace KAVRA {

class EngineInspector;
class KavraHTMLControlPrivate;
class KavraPluginWidgetPrivate;

// What a page may do, each on or off; the engine's default holds for what a
// browser does not set.
enum class PageFeature {
    JavaScript,
    Plugins,
    DnsPrefetch,
    OfflineStorageDatabase,
    OfflineApplicationCache,
    LocalContentReadsRemoteUrls,
    LocalStorage,
    TiledBackingStore,
    AcceleratedCompositing,
};

// How a contract's pages behave where the contracts differ.
struct PageOptions
{
    // A failed load shows an empty error document rather than the engine's
    // own handling.
    bool errorPage = true;
    // Navigation requests of the page reach the hooks.
    bool reportNavigation = true;
    // New windows are caught so that the hooks learn the URL; otherwise they
    // get the window's kind alone, and the page they return shows the new
    // window.
    bool catchNewWindows = true;
    // Pages get the unprefixed full-screen names and events where the engine
    // has prefixed ones only.
    bool fullScreenNames = true;
};

// One page of a web engine, as a browser drives it: what the host's
// operations ask of the engine, in the library's own terms. An engine's page
// implements it; the browsers hold it for as long as they show the page.
// Calls that may run page scripts (input, script, navigation) are made with
// the browser's code on the stack (a Lifecycle scope), as the page may call
// the host back.
class EnginePage
{
public:
    virtual ~EnginePage() = default;

    // Navigation and history.
    virtual void load(const QUrl &url) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual int historyCount() const = 0;
    // The URL offset entries from the current one (-1 back, 1 forward);
    // empty when there is none.
    virtual QUrl historyUrl(int offset) const = 0;
    virtual QUrl url() const = 0;
    // The URL the main frame navigated to last, before any redirect.
    virtual QUrl requestedUrl() const = 0;
    virtual QString title() const = 0;

    // Network: the page's proxy, disk cache and cookie jar.
    virtual void setProxy(
        const QString &host, int port, int type, const QString &user, const QString &password)
        = 0;
    // The cache now in use (null when the directory could not be used); the
    // caller keeps the previous one until it has this one.
    virtual QSharedPointer<QNetworkDiskCache> setCacheDirectory(
        const QString &directory, int maxSizeMB)
        = 0;
    virtual void clearDiskCache() = 0;
    virtual QList<QNetworkCookie> cookies() = 0;
    virtual QByteArray cookieValue(const char *name) = 0;
    virtual void setCookie(
        const QByteArray &name, const QByteArray &value, int expiresInSeconds, const QUrl &url)
        = 0;
    virtual bool deleteCookies(const char *name) = 0;
    virtual void clearCookies() = 0;
    // The reply is one of the main frame's own requests (its document, images
    // and scripts; not a frame's).
    virtual bool isMainFrameReply(const QNetworkReply *reply) const = 0;
    // A null text brings the engine's default back; an empty one is sent as is.
    virtual void setUserAgent(const QString &userAgent) = 0;

    // Settings.
    virtual void setFeature(PageFeature feature, bool enabled) = 0;
    virtual void setLocalStoragePath(const QString &path) = 0;
    // Style rules for every document of the page, in the user's place of the
    // cascade: below each rule of the page's own, above the engine's
    // defaults. Empty removes them.
    virtual void setUserStyleSheet(const QString &css) = 0;

    // The document.
    virtual QString metaContent(const QString &name) = 0;
    // The script's result as text, the script placed between prefix and
    // suffix as a quoted string (the contracts wrap it differently).
    virtual QString evaluateWrapped(
        const QString &script, const QLatin1String &prefix, const QLatin1String &suffix)
        = 0;

    // Input, at view coordinates.
    virtual void sendMouseEvent(
        QEvent::Type type, const QPoint &point, Qt::MouseButton button, Qt::MouseButtons buttons)
        = 0;
    virtual void sendWheelEvent(const QPoint &point, int delta, Qt::Orientation orientation) = 0;
    // A wheel turn as the contracts' MouseWheel gives it.
    virtual void sendWheelTurn(const QPoint &point, int direction, int delta) = 0;
    virtual void sendKeyEvent(
        QEvent::Type type, int hostCode, int hostModifiers, KeyEventBuilder::Mode mode)
        = 0;
    virtual void sendInputMethodEvent(const QString &preedit, const QString &commit) = 0;
    // Opens the focused element's drop-down list; false when it has none.
    virtual bool openFocusedDropDown() = 0;

    // The view onto the document.
    virtual void scrollBy(int dx, int dy) = 0;
    virtual void scroll(int direction, int amount) = 0;
    virtual void setZoom(double percent) = 0;
    virtual double zoom() = 0;
    virtual void setScrollPosition(const QPoint &position) = 0;
    virtual QPoint scrollPosition() = 0;
    virtual QSize viewportSize() const = 0;
    virtual QSize contentsSize() const = 0;
    virtual void setSpatialNavigation(bool enabled) = 0;
    // Whether every frame's next documents get the engine's compatibility
    // scripts at their start, before their own scripts. Off until set.
    virtual void setCompatibilityLayer(bool enabled) = 0;
    // Draws what the view shows now, at its size, from its top-left corner.
    virtual void renderViewport(QPainter *painter) = 0;

    // Elements: records the caller owns (through a handle). hitTest may
    // answer null when the engine cannot tell.
    virtual KavraHTMLControlPrivate *hitTest(const QPoint &point) = 0;
    virtual QVector<KavraHTMLControlPrivate *> controlsByTag(const QString &tag) = 0;
    virtual bool focusNext(bool forward) = 0;

    // The object every frame's scripts find as window.kavra from its next
    // document on, after which announcement (when not empty) runs there;
    // null for none.
    virtual void setScriptObject(QObject *object, const QString &announcement) = 0;
    // The main frame's video elements in document order, as plugin records
    // whose browser is the one given (the engine makes no plugin of them).
    virtual QVector<KavraPluginWidgetPrivate *> videoRecords(QObject *browser) = 0;

    // The engine's inspector on the page, shown or not; the caller owns it.
    // Null when the engine has none.
    virtual EngineInspector *createInspector(bool show) = 0;
};

} // namespace KAVRA

#endif
