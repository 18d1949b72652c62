#include "current/BrowserPageHooks.h"

#include "current/KavraBrowser.h"

#include <QUrl>

namespace KAVRA {

EnginePage *BrowserPageHooks::newWindowRequested(bool modal, const QUrl &url)
{
    const QByteArray text = url.toString().toUtf8();
    m_listeners.notifyAll(
        [&](IKavraBrowserListener *l) { l->OnNewWindowRequested(modal, text.constData()); });
    return nullptr;
}

void BrowserPageHooks::navigationRequested()
{
    m_listeners.notifyAll([](IKavraBrowserListener *l) { l->OnNavigationRequested(); });
}

void BrowserPageHooks::mainFrameLoadFailed(
    int domain, int error, const QString &text, const QUrl &url)
{
    if (m_browser)
        m_browser->mainFrameLoadFailed(domain, error, text, url);
}

void BrowserPageHooks::scriptInterrupted()
{
    if (m_browser)
        m_browser->scriptInterrupted();
}

void BrowserPageHooks::requestError()
{
    m_listeners.notifyAll([](IKavraBrowserListener *l) { l->OnRequestError(); });
}

void BrowserPageHooks::dialogsSuppressed()
{
    if (m_browser)
        m_browser->dialogsSuppressed();
}

} // namespace KAVRA
