#ifndef KAVRA_WEBPAGE_H
#define KAVRA_WEBPAGE_H

#include "core/engine/EnginePage.h"
#include "core/engine/EnginePageClient.h"
#include "engines/qtwebkit/PointerDrag.h"

#include <QPointer>
#include <QUrl>
#include <QWebPage>

namespace KAVRA {

class PageHooks;

// The page of one browser. The engine asks it what to do where an off-screen
// browser has no user interface; it answers load failures with a blank page
// and the user agent from a stored text, and hands every other question to
// its hooks, which each deliverable implements over its own listeners. It
// holds no policy of its own. Its plugin factory is a PluginDetector, which
// announces the plugins the host renders; its PointerDrag turns drags of the
// host's pointer into the page's drag and drop events. It is the QtWebKit
// engine's EnginePage, through PageOperations.
class WebPage : public QWebPage, public EnginePage
{
    Q_OBJECT

public:
    // The hooks must outlive the page, or be detached first.
    WebPage(QObject *parent, PageHooks *hooks, const PageOptions &options = PageOptions());
    ~WebPage() override;

    // From now on the page asks nobody: dialogs return at once, no window
    // opens, nothing is reported. For a page that lives on after its
    // browser closed, until the engine call in progress has returned.
    void detachHooks();
    // The engine page as this engine's page; null for another engine's.
    static WebPage *of(EnginePage *page);

    // EnginePage.
    void load(const QUrl &url) override;
    void reload() override;
    void stop() override;
    void back() override;
    void forward() override;
    int historyCount() const override;
    QUrl historyUrl(int offset) const override;
    QUrl url() const override;
    QUrl requestedUrl() const override { return m_mainFrameRequestUrl; }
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
    void setUserAgent(const QString &userAgent) override { m_userAgent = userAgent; }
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
    QSize viewportSize() const override { return QWebPage::viewportSize(); }
    QSize contentsSize() const override;
    void setSpatialNavigation(bool enabled) override;
    void setCompatibilityLayer(bool enabled) override;
    void renderViewport(QPainter *painter) override;
    KavraHTMLControlPrivate *hitTest(const QPoint &point) override;
    QVector<KavraHTMLControlPrivate *> controlsByTag(const QString &tag) override;
    bool focusNext(bool forward) override;
    QVector<KavraPluginWidgetPrivate *> videoRecords(QObject *browser) override;
    void setScriptObject(QObject *object, const QString &announcement) override;
    EngineInspector *createInspector(bool show) override;

    QString userAgent() const { return m_userAgent; }

    // The client hears the main frame's loads, title and URL from now on,
    // in context's name (the page alone reports progress and the end of a
    // load); once per client. Hovered links are not reported this way.
    void setMainFrameClient(EnginePageClient *client, QObject *context);
    // The client hears of the plugins every frame makes, in context's name,
    // and each frame's new documents get the script object; once per
    // client.
    void setFrameClient(EnginePageClient *client, QObject *context);

    // The host's pointer, with drags taken over so that no platform drag
    // loop waits for a real pointer (sendMouseEvent comes here, inside the
    // watchdog's count of the library's work).
    void sendPointerEvent(
        QEvent::Type type, const QPoint &point, Qt::MouseButton button, Qt::MouseButtons buttons);

    // The URL the main frame is to load now: the last one it was asked to
    // navigate to, which each redirect replaces. The reply for it is the
    // main resource.
    QUrl mainFrameRequestUrl() const { return m_mainFrameRequestUrl; }

    static const char ErrorDocument[];

    // The script watchdog ended a script of this page (it ran longer than
    // the limit); called at the event pass after.
    void scriptInterrupted();

    bool extension(Extension extension, const ExtensionOption *option = nullptr,
        ExtensionReturn *output = nullptr) override;
    bool supportsExtension(Extension extension) const override;

    // What the engine calls for a new window, with the URL the window is to
    // show (empty when it has none); a null result opens no window. The host
    // needs the URL to open the window itself.
    virtual QWebPage *createWindow(WebWindowType type, const QUrl &url);

    bool event(QEvent *event) override;

protected:
    QWebPage *createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(
        QWebFrame *frame, const QNetworkRequest &request, NavigationType type) override;
    QString chooseFile(QWebFrame *originatingFrame, const QString &oldFile) override;
    void javaScriptAlert(QWebFrame *originatingFrame, const QString &message) override;
    bool javaScriptConfirm(QWebFrame *originatingFrame, const QString &message) override;
    bool javaScriptPrompt(QWebFrame *originatingFrame, const QString &message,
        const QString &defaultValue, QString *result) override;
    void javaScriptConsoleMessage(
        const QString &message, int lineNumber, const QString &sourceId) override;
    QString userAgentForUrl(const QUrl &url) const override;

private:
    void watchFrame(QWebFrame *frame, EnginePageClient *client, QObject *context);
    void addScriptObject(QWebFrame *frame);
    void addFullScreenNames(QWebFrame *frame);

    // A data: URL whose body is over the body limit is not loaded; the
    // load fails instead, as one whose body was cut off does.
    void refuseOversizeLoad(QWebFrame *frame, const QUrl &url);

    PageHooks *m_hooks;
    PageOptions m_options;
    QString m_userAgent;
    EnginePageClient *m_mainFrameClient = nullptr;
    EnginePageClient *m_frameClient = nullptr;
    QPointer<QObject> m_scriptObject;
    QString m_scriptAnnouncement;
    QUrl m_mainFrameRequestUrl;
    PointerDrag m_pointerDrag;
    bool m_compatibilityLayer = false;
    // A user's press allows one new window, whatever the script it runs
    // asks for; the catcher of that window, while it lives.
    bool m_windowGranted = false;
    QPointer<QWebPage> m_catcher;
};

} // namespace KAVRA

#endif
