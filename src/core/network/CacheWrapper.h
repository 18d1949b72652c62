#ifndef KAVRA_CACHEWRAPPER_H
#define KAVRA_CACHEWRAPPER_H

#include <QAbstractNetworkCache>

class QNetworkDiskCache;

// What a browser's network access manager owns in place of the disk cache
// itself: the manager deletes the cache it is given, and the disk cache is
// shared by every browser that names the same directory.
class CacheWrapper : public QAbstractNetworkCache
{
    Q_OBJECT

public:
    explicit CacheWrapper(QNetworkDiskCache *target);
    ~CacheWrapper() override;

    QNetworkDiskCache *target() const { return m_target; }

    QNetworkCacheMetaData metaData(const QUrl &url) override;
    void updateMetaData(const QNetworkCacheMetaData &metaData) override;
    QIODevice *data(const QUrl &url) override;
    bool remove(const QUrl &url) override;
    qint64 cacheSize() const override;
    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override;
    void insert(QIODevice *device) override;

public Q_SLOTS:
    void clear() override;

private:
    QNetworkDiskCache *m_target;
};

#endif
