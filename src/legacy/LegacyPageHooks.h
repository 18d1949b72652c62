#ifndef KAVRA_LEGACYPAGEHOOKS_H
#define KAVRA_LEGACYPAGEHOOKS_H

#include "IKavraBrowserListener.h"
#include "core/browser/ListenerPageHooks.h"

namespace KAVRA {

class KavraBrowser;

// A legacy page's hooks over the older listener contract. The host serves a
// new window itself: a listener answers with a browser it created, and the
// window's content opens in that browser's page. Navigation requests are not
// reported to this contract.
class LegacyPageHooks : public ListenerPageHooks<IKavraBrowserListener>
{
public:
    LegacyPageHooks(const ListenerList<IKavraBrowserListener> &listeners, KavraBrowser *browser);

    EnginePage *newWindowRequested(bool modal, const QUrl &url) override;
    void navigationRequested() override { }

private:
    KavraBrowser *m_browser;
};

} // namespace KAVRA

#endif
