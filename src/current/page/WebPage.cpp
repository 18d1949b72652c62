#include "WebPage.h"

#include "ListenerList.h"
#include "NewWindowCatcher.h"
#include "page/PluginDetector.h"

#include <QUrl>

namespace KAVRA {

const char WebPage::ErrorDocument[]
    = "<html><head><title>Failed loading page</title></head><body></body></html>";

WebPage::WebPage(QObject *parent, const ListenerList *listeners)
    : QWebPage(parent)
    , m_listeners(listeners)
{
    setPluginFactory(new PluginDetector(this));
}

WebPage::~WebPage() = default;

bool WebPage::extension(Extension, const ExtensionOption *, ExtensionReturn *output)
{
    if (output)
        static_cast<ErrorPageExtensionReturn *>(output)->content = QByteArray(ErrorDocument);
    return true;
}

bool WebPage::supportsExtension(Extension extension) const
{
    return extension == ErrorPageExtension;
}

QWebPage *WebPage::createWindow(WebWindowType type)
{
    return new NewWindowCatcher(this, type);
}

QWebPage *WebPage::createWindow(WebWindowType type, const QUrl &url)
{
    const QByteArray text = url.toString().toUtf8();
    const bool modal = type == WebModalDialog;
    m_listeners->notifyAll(
        [&](IKavraBrowserListener *l) { l->OnNewWindowRequested(modal, text.constData()); });
    return nullptr;
}

bool WebPage::acceptNavigationRequest(
    QWebFrame *frame, const QNetworkRequest &request, NavigationType type)
{
    if (type != NavigationTypeOther)
        m_listeners->notifyAll([](IKavraBrowserListener *l) { l->OnNavigationRequested(); });
    return QWebPage::acceptNavigationRequest(frame, request, type);
}

QString WebPage::chooseFile(QWebFrame *, const QString &oldFile)
{
    const QByteArray old = oldFile.toUtf8();
    std::string answer;
    if (!m_listeners->firstAnswer(
            [&](IKavraBrowserListener *l) { return l->OnChooseFile(old.constData()); }, answer))
        return QString();
    // An answer, even an empty one, is a non-null text: it ends the walk.
    QString chosen = QString::fromUtf8(answer.data(), int(answer.size()));
    return chosen.isNull() ? QString(QLatin1String("")) : chosen;
}

void WebPage::javaScriptAlert(QWebFrame *, const QString &message)
{
    const QByteArray text = message.toUtf8();
    m_listeners->notifyAll(
        [&](IKavraBrowserListener *l) { l->OnJavaScriptAlert(text.constData()); });
}

bool WebPage::javaScriptConfirm(QWebFrame *, const QString &message)
{
    const QByteArray text = message.toUtf8();
    return m_listeners->firstTrue(
        [&](IKavraBrowserListener *l) { return l->OnJavaScriptConfirm(text.constData()); });
}

bool WebPage::javaScriptPrompt(
    QWebFrame *, const QString &message, const QString &defaultValue, QString *result)
{
    const QByteArray text = message.toUtf8();
    const QByteArray value = defaultValue.toUtf8();
    std::string answer;
    const bool accepted = m_listeners->firstAccepted(
        [&](IKavraBrowserListener *l, bool &accept) {
            return l->OnJavaScriptPrompt(text.constData(), value.constData(), accept);
        },
        answer);
    if (accepted && result)
        *result = QString::fromUtf8(answer.data(), int(answer.size()));
    return accepted;
}

void WebPage::javaScriptConsoleMessage(
    const QString &message, int lineNumber, const QString &sourceId)
{
    const QByteArray text = message.toUtf8();
    const QByteArray source = sourceId.toUtf8();
    m_listeners->notifyAll([&](IKavraBrowserListener *l) {
        l->OnJavaScriptConsoleMessage(text.constData(), lineNumber, source.constData());
    });
}

QString WebPage::userAgentForUrl(const QUrl &url) const
{
    if (!m_userAgent.isNull())
        return m_userAgent;
    return QWebPage::userAgentForUrl(url);
}

} // namespace KAVRA
