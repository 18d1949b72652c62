#ifndef KAVRA_WEBPAGE_H
#define KAVRA_WEBPAGE_H

#include "engines/qtwebkit/PointerDrag.h"

#include <QPointer>
#include <QUrl>
#include <QWebPage>

namespace KAVRA {

class PageHooks;

// Where the contracts differ in what a WebPage does, as values; the defaults
// are the current library's.
struct PageOptions
{
    // A failed load shows WebPage::ErrorDocument rather than the engine's own
    // handling.
    bool errorPage = true;
    // Navigation requests of the page reach the hooks.
    bool reportNavigation = true;
    // New windows are caught by a NewWindowCatcher, so that the hooks learn
    // the URL; otherwise they get the window type alone, and the page they
    // return shows the new window.
    bool catchNewWindows = true;
};

// The page of one browser. The engine asks it what to do where an off-screen
// browser has no user interface; it answers load failures with a blank page
// and the user agent from a stored text, and hands every other question to
// its hooks, which each deliverable implements over its own listeners. It
// holds no policy of its own. Its plugin factory is a PluginDetector, which
// announces the plugins the host renders; its PointerDrag turns drags of the
// host's pointer into the page's drag and drop events.
class WebPage : public QWebPage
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

    // The host's pointer: presses, releases and moves, with drags taken over
    // so that no platform drag loop waits for a real pointer.
    void sendMouseEvent(
        QEvent::Type type, const QPoint &point, Qt::MouseButton button, Qt::MouseButtons buttons);

    // A null text brings the engine's default back; an empty one is sent as is.
    void setUserAgent(const QString &userAgent) { m_userAgent = userAgent; }
    QString userAgent() const { return m_userAgent; }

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
    // A data: URL whose body is over the body limit is not loaded; the
    // load fails instead, as one whose body was cut off does.
    void refuseOversizeLoad(QWebFrame *frame, const QUrl &url);

    PageHooks *m_hooks;
    PageOptions m_options;
    QString m_userAgent;
    QUrl m_mainFrameRequestUrl;
    PointerDrag m_pointerDrag;
    // A user's press allows one new window, whatever the script it runs
    // asks for; the catcher of that window, while it lives.
    bool m_windowGranted = false;
    QPointer<QWebPage> m_catcher;
};

} // namespace KAVRA

#endif
