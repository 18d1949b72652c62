#ifndef KAVRA_WEBPAGE_H
#define KAVRA_WEBPAGE_H

#include <QWebPage>

namespace KAVRA {

class ListenerList;

// The page of one browser. The engine asks it what to do where an off-screen
// browser has no user interface; it answers load failures with a blank page
// and the user agent from a stored text, and hands every other question to
// the browser's listeners. It holds no policy of its own. Its plugin factory
// is a PluginDetector, which announces the plugins the host renders.
class WebPage : public QWebPage
{
    Q_OBJECT

public:
    WebPage(QObject *parent, const ListenerList *listeners);
    ~WebPage() override;

    // A null text brings the engine's default back; an empty one is sent as is.
    void setUserAgent(const QString &userAgent) { m_userAgent = userAgent; }
    QString userAgent() const { return m_userAgent; }

    static const char ErrorDocument[];

    bool extension(Extension extension, const ExtensionOption *option = nullptr,
        ExtensionReturn *output = nullptr) override;
    bool supportsExtension(Extension extension) const override;

    // What the engine calls for a new window, with the URL the window is to
    // show (empty when it has none); a null result opens no window. The host
    // needs the URL to open the window itself.
    virtual QWebPage *createWindow(WebWindowType type, const QUrl &url);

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
    const ListenerList *m_listeners;
    QString m_userAgent;
};

} // namespace KAVRA

#endif
