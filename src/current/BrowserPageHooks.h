#ifndef KAVRA_BROWSERPAGEHOOKS_H
#define KAVRA_BROWSERPAGEHOOKS_H

#include "IKavraBrowserListener.h"
#include "page/ListenerPageHooks.h"

namespace KAVRA {

// A browser page's hooks over the current listener contract. The host hears
// of a new window with its URL and opens it itself, and hears of every
// navigation the page asks for.
class BrowserPageHooks : public ListenerPageHooks<IKavraBrowserListener>
{
public:
    using ListenerPageHooks::ListenerPageHooks;

    QWebPage *newWindowRequested(QWebPage::WebWindowType type, const QUrl &url) override;
    void navigationRequested() override;
};

} // namespace KAVRA

#endif
