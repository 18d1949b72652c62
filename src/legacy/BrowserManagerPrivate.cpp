#include "BrowserManagerPrivate.h"

#include "KavraBrowserQt.h"

namespace KAVRA {

BrowserManagerPrivate::BrowserManagerPrivate() = default;

BrowserManagerPrivate::~BrowserManagerPrivate()
{
    qDeleteAll(findChildren<KavraBrowser *>(QString(), Qt::FindDirectChildrenOnly));
}

KavraBrowser *BrowserManagerPrivate::browserOf(const IKavraBrowser *browser) const
{
    if (!browser)
        return nullptr;
    for (KavraBrowser *candidate : m_browsers) {
        if (static_cast<const IKavraBrowser *>(candidate) == browser)
            return candidate;
    }
    return nullptr;
}

BrowserManagerPrivate *BrowserManagerPrivate::of(const KavraBrowser *browser)
{
    return qobject_cast<BrowserManagerPrivate *>(browser->parent());
}

} // namespace KAVRA
