#ifndef KAVRA_WPEPAGE_H
#define KAVRA_WPEPAGE_H

#include "WpeContext.h"
#include "WpeHookBridge.h"

#include "core/engine/EnginePage.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

struct _WebKitWebContext;
struct _WebKitWebView;

namespace KAVRA {

class EnginePageClient;
class PageHooks;

// A WebKitWebView as a browser drives it. What WPE cannot do yet answers
// with neutral values (docs/engines.md lists them).
class WpePage : public EnginePage
{
public:
    // The page takes a reference to the view and gives it back when deleted;
    // the context's reference, from WpeContext, is the page's.
    WpePage(_WebKitWebView *view, _WebKitWebContext *context, PageHooks *hooks,
        const PageOptions &options);
    ~WpePage() override;
    WpePage(const WpePage &) = delete;
    WpePage &operator=(const WpePage &) = delete;

    // The client hears the page's loads, title and URL while context lives.
    void setClient(EnginePageClient *client, QObject *context);
    // The view may outlive its browser: nobody is asked anything from now on.
    void detachHooks()
    {
        m_bridge.detach();
        m_hooks = nullptr;
    }

    // Makes a view like the page's in another context (the page's owner
    // has the backend the view needs); its reference is the page's.
    using ViewMaker = std::function<_WebKitWebView *(_WebKitWebContext *context)>;
    void setViewMaker(const ViewMaker &maker) { m_makeView = maker; }

    void load(const QUrl &url) override;
    void reload() override;
    void stop() override;
    void back() override;
    void forward() override;
    int historyCount() const override;
    QUrl historyUrl(int offset) const override;
    QUrl url() const override;
    QUrl requestedUrl() const override;
    QString title() const override;

    void setProxy(const QString &host, int port, int type, const QString &user,
        const QString &password) override;
    QSharedPointer<QNetworkDiskCache> setCacheDirectory(
        const QString &directory, int maxSizeMB) override;
    void clearDiskCache() override;
    QList<QNetworkCookie> cookies() override;
    QByteArray cookieValue(const char *name) override;
    void setCookie(const QByteArray &name, const QByteArray &value, int expiresInSeconds,
        const QUrl &url) override;
    bool deleteCookies(const char *name) override;
    void clearCookies() override;
    bool isMainFrameReply(const QNetworkReply *reply) const override;
    void setUserAgent(const QString &userAgent) override;

    void setFeature(PageFeature feature, bool enabled) override;
    void setLocalStoragePath(const QString &path) override;
    void setUserStyleSheet(const QString &css) override;

    QString metaContent(const QString &name) override;
    QString evaluateWrapped(
        const QString &script, const QLatin1String &prefix, const QLatin1String &suffix) override;

    void sendMouseEvent(QEvent::Type type, const QPoint &point, Qt::MouseButton button,
        Qt::MouseButtons buttons) override;
    void sendWheelEvent(const QPoint &point, int delta, Qt::Orientation orientation) override;
    void sendWheelTurn(const QPoint &point, int direction, int delta) override;
    void sendKeyEvent(
        QEvent::Type type, int hostCode, int hostModifiers, KeyEventBuilder::Mode mode) override;
    void sendInputMethodEvent(const QString &preedit, const QString &commit) override;
    bool openFocusedDropDown() override;

    void scrollBy(int dx, int dy) override;
    void scroll(int direction, int amount) override;
    void setZoom(double percent) override;
    double zoom() override;
    void setScrollPosition(const QPoint &position) override;
    QPoint scrollPosition() override;
    QSize viewportSize() const override;
    QSize contentsSize() const override;
    void setSpatialNavigation(bool enabled) override;
    void setCompatibilityLayer(bool enabled) override;
    void renderViewport(QPainter *painter) override;

    KavraHTMLControlPrivate *hitTest(const QPoint &point) override;
    QVector<KavraHTMLControlPrivate *> controlsByTag(const QString &tag) override;
    bool focusNext(bool forward) override;

    void setScriptObject(QObject *object, const QString &announcement) override;
    QVector<KavraPluginWidgetPrivate *> videoRecords(QObject *browser) override;
    EngineInspector *createInspector(bool show) override;

    // The view's size, which the page reports as its viewport.
    void setViewportSize(const QSize &size) { m_viewportSize = size; }
    // Called after each input event sent to the page.
    void setInputObserver(std::function<void()> observer) { m_inputSent = std::move(observer); }
    // Draws the view's picture of the page, for renderViewport.
    void setViewportPainter(std::function<void(QPainter *)> painter)
    {
        m_paintViewport = std::move(painter);
    }

    // Ends with the page: what was put off for it checks this.
    std::weak_ptr<int> lifetime() const { return m_lifetime; }

    // What the engine's signals tell the page.
    void loadChanged(int event);
    void loadFailed();
    void progressChanged();
    void titleChanged();
    void urlChanged();

    // What the page's web process asks of the host (WpeChannel): a call of
    // window.kavra's (its answer for exec2), a request about to be sent,
    // and whether a new document gets window.kavra (with the announcement
    // to run in it and the object's name as text).
    QString scriptCommand(const QString &script, bool wantsAnswer);
    void requestSent(const QUrl &url);
    // A console message of the page's scripts, for the hooks.
    void consoleMessage(const QString &message, int lineNumber, const QString &sourceId);
    bool scriptObject(QString *announcement, QString *name) const;

private:
    EnginePageClient *client() const;
    void applyStyleSheets();
    // A wheel turn of pixels (positive: up, left) at point.
    void sendScroll(const QPoint &point, double dx, double dy);
    void inputSent();
    void connectView();
    // The proxy and the disk cache are the context's: a view whose settings
    // changed moves to the context for them, at once while it has shown
    // nothing, otherwise at its next load.
    void networkSettingsChanged();
    void moveToContext();
    // The script's value as the built-in engine's page gives it as text.
    QString evaluate(const QString &script, bool isolated);
    void reportInterrupted();
    void catchUpTitle();
    // A string the script gives in the library's own world, or empty when
    // the page does not answer in a moment.
    QString quickAnswer(const QString &script, bool *answered = nullptr);

    _WebKitWebView *m_view;
    _WebKitWebContext *m_webContext;
    WpeNetworkSettings m_networkSettings;
    bool m_contextStale = false;
    ViewMaker m_makeView;
    WpeHookBridge m_bridge;
    EnginePageClient *m_client = nullptr;
    QPointer<QObject> m_context;
    QUrl m_requestedUrl;
    QString m_userStyleSheet;
    QSize m_viewportSize;
    std::function<void()> m_inputSent;
    std::function<void(QPainter *)> m_paintViewport;
    int m_progress = -1;
    bool m_failed = false;
    // The title read from the document before the engine sent it.
    std::optional<QString> m_documentTitle;
    quint64 m_pageId = 0;
    PageHooks *m_hooks = nullptr;
    QPointer<QObject> m_scriptObject;
    QString m_scriptAnnouncement;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>();
};

} // namespace KAVRA

#endif
