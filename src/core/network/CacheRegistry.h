#ifndef KAVRA_CACHEREGISTRY_H
#define KAVRA_CACHEREGISTRY_H

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class QNetworkDiskCache;

// One disk cache object per directory text for the whole process, so that
// a directory's size accounting lives in one place however many browsers
// use it. A cache lives as long as some browser holds it.
class CacheRegistry
{
public:
    // Default limit for a negative size, and the size unit of the host's call.
    static const qint64 DefaultMaximumSize = 209715200;
    static const qint64 SizeUnit = 1048576;

    // The cache for the directory, exactly as written (no normalisation),
    // made anew when no browser holds one. Sets its maximum size.
    static QSharedPointer<QNetworkDiskCache> cacheFor(const QString &directory, int maxSizeMB);

private:
    static QMap<QString, QWeakPointer<QNetworkDiskCache>> &entries();
};

#endif
