#ifndef KAVRA_BROWSERPAGEHOOKS_H
#define KAVRA_BROWSERPAGEHOOKS_H

#include "IKavraBrowserListener.h"
#include "core/browser/ListenerPageHooks.h"

namespace KAVRA {

class KavraBrowser;

// A browser page's hooks over the current listener contract. The host hears
// of a new window with its URL and opens it itself, and hears of every
// navigation the page asks for; a failed load goes to the browser, which
// reports it with the load's end, and so do an ended script and the page's
// dialogs being suppressed, which the browser's events handler hears.
class BrowserPageHooks : public ListenerPageHooks<IKavraBrowserListener>
{
public:
    // Load failures and the page's events go to the browser, if one is
    // given.
    explicit BrowserPageHooks(
        const ListenerList<IKavraBrowserListener> &listeners, KavraBrowser *browser = nullptr)
        : ListenerPageHooks(listeners)
        , m_browser(browser)
    { }

    EnginePage *newWindowRequested(bool modal, const QUrl &url) override;
    void navigationRequested() override;
    void mainFrameLoadFailed(int domain, int error, const QString &text, const QUrl &url) override;
    void scriptInterrupted() override;
    void requestError() override;

protected:
    void dialogsSuppressed() override;

private:
    KavraBrowser *m_browser;
};

} // namespace KAVRA

#endif
