#include "BrowserManagerPrivate.h"

#include "KavraBrowserQt.h"

namespace KAVRA {

BrowserManagerPrivate::BrowserManagerPrivate() = default;

BrowserManagerPrivate::~BrowserManagerPrivate()
{
    qDeleteAll(findChildren<KavraBrowser *>(QString(), Qt::FindDirectChildrenOnly));
}

} // namespace KAVRA
