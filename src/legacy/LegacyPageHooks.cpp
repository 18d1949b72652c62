#include "LegacyPageHooks.h"

#include "KavraBrowserQt.h"
#include "page/WebPage.h"

namespace KAVRA {

LegacyPageHooks::LegacyPageHooks(
    const ListenerList<IKavraBrowserListener> &listeners, KavraBrowser *browser)
    : ListenerPageHooks(listeners)
    , m_browser(browser)
{ }

QWebPage *LegacyPageHooks::newWindowRequested(QWebPage::WebWindowType type, const QUrl &)
{
    const bool modal = type == QWebPage::WebModalDialog;
    IKavraBrowser *answer = nullptr;
    m_listeners.firstTrue([&](IKavraBrowserListener *l) {
        answer = l->OnNewWindowRequested(modal);
        return answer != nullptr;
    });
    // Only a browser of this library can show the window (an inspector or a
    // host's own object cannot), and never the asking one.
    KavraBrowser *browser = dynamic_cast<KavraBrowser *>(answer);
    if (!browser || browser == m_browser)
        return nullptr;
    return browser->page();
}

} // namespace KAVRA
