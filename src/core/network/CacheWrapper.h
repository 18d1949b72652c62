#ifndef KAVRA_CACHEWRAPPER_H
#define KAVRA_CACHEWRAPPER_H

#include <QAbstractNetworkCache>
#include <QHash>
#include <QSharedPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkDiskCache;

// What a browser's network access manager owns in place of the disk cache
// itself: the manager deletes the cache it is given, and the disk cache is
// shared by every browser that names the same directory. One wrapper serves
// a network access manager for its whole life, whatever cache it is switched
// to: a reply stores its body in the cache it started with, which stays
// alive until the reply is done, and never in a later one (Qt would store
// there the tail of a body as if it were all of it).
class CacheWrapper : public QAbstractNetworkCache
{
    Q_OBJECT

public:
    explicit CacheWrapper(const QSharedPointer<QNetworkDiskCache> &target);
    ~CacheWrapper() override;

    // Makes target the manager's cache: the wrapper the manager has switches
    // to it, or a new one is installed.
    static void attach(
        QNetworkAccessManager *manager, const QSharedPointer<QNetworkDiskCache> &target);

    QNetworkDiskCache *target() const { return m_target.data(); }
    // Requests from now on use this cache.
    void setTarget(const QSharedPointer<QNetworkDiskCache> &target);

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
    struct Storing
    {
        QSharedPointer<QNetworkDiskCache> cache;
        QUrl url;
    };

    QSharedPointer<QNetworkDiskCache> m_target;
    // The devices prepare() handed out and nobody inserted or removed yet.
    QHash<QIODevice *, Storing> m_storing;
};

#endif
