#include "legacy/LegacyPageHooks.h"

#include "legacy/BrowserManagerPrivate.h"
#include "legacy/KavraBrowser.h"

namespace KAVRA {

LegacyPageHooks::LegacyPageHooks(
    const ListenerList<IKavraBrowserListener> &listeners, KavraBrowser *browser)
    : ListenerPageHooks(listeners)
    , m_browser(browser)
{ }

EnginePage *LegacyPageHooks::newWindowRequested(bool modal, const QUrl &)
{
    IKavraBrowser *answer = nullptr;
    m_listeners.firstTrue([&](IKavraBrowserListener *l) {
        answer = l->OnNewWindowRequested(modal);
        return answer != nullptr;
    });
    // Only a live browser of the asking browser's own manager can show the
    // window: the answer is looked up among them before anything of it is
    // touched, so a destroyed browser, one of another manager, an inspector
    // or any other object opens nothing. Nor does the asking browser itself,
    // whose page would be told to replace itself, or a closed one.
    BrowserManagerPrivate *manager = BrowserManagerPrivate::of(m_browser);
    KavraBrowser *browser = manager ? manager->browserOf(answer) : nullptr;
    if (!browser || browser == m_browser)
        return nullptr;
    // A modal dialog keeps the engine in a loop of the dialog's page, under
    // the calls now on the stack, until that page is deleted: the host ends
    // it by giving the dialog's browser back from inside the loop.
    if (modal)
        browser->lifecycle().deletionEndsEngineLoop();
    return browser->page();
}

} // namespace KAVRA
