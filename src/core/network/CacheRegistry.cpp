#include "core/network/CacheRegistry.h"

#include <QNetworkDiskCache>

QMap<QString, QWeakPointer<QNetworkDiskCache>> &CacheRegistry::entries()
{
    static QMap<QString, QWeakPointer<QNetworkDiskCache>> registry;
    return registry;
}

QSharedPointer<QNetworkDiskCache> CacheRegistry::cacheFor(const QString &directory, int maxSizeMB)
{
    QWeakPointer<QNetworkDiskCache> &entry = entries()[directory];
    QSharedPointer<QNetworkDiskCache> cache = entry.toStrongRef();
    if (!cache) {
        cache = QSharedPointer<QNetworkDiskCache>(new QNetworkDiskCache);
        cache->setCacheDirectory(directory);
        entry = cache;
    }
    cache->setMaximumCacheSize(maxSizeMB < 0 ? DefaultMaximumSize : qint64(maxSizeMB) * SizeUnit);
    return cache;
}
