#include "legacy/BrowserManagerPrivate.h"

#include "legacy/KavraBrowser.h"

namespace KAVRA {

BrowserManagerPrivate::BrowserManagerPrivate() = default;

BrowserManagerPrivate::~BrowserManagerPrivate()
{
    qDeleteAll(findChildren<KavraBrowser *>(QString(), Qt::FindDirectChildrenOnly));
}

void BrowserManagerPrivate::release(BrowserManagerPrivate *d)
{
    if (!d || --d->m_references > 0)
        return;
    // Its browsers go with it: from now on they tell nothing, even while
    // one's code on the stack holds the deletion back.
    const QList<KavraBrowser *> browsers
        = d->findChildren<KavraBrowser *>(QString(), Qt::FindDirectChildrenOnly);
    for (KavraBrowser *browser : browsers)
        browser->retire();
    d->m_lifecycle.disposeOf(d, true);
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
