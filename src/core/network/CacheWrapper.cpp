#include "core/network/CacheWrapper.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>

CacheWrapper::CacheWrapper(const QSharedPointer<QNetworkDiskCache> &target)
    : QAbstractNetworkCache(nullptr)
    , m_target(target)
{ }

CacheWrapper::~CacheWrapper() = default;

void CacheWrapper::attach(
    QNetworkAccessManager *manager, const QSharedPointer<QNetworkDiskCache> &target)
{
    // Replacing the manager's cache object would delete the one its replies
    // under way still write to.
    if (CacheWrapper *wrapper = qobject_cast<CacheWrapper *>(manager->cache()))
        wrapper->setTarget(target);
    else
        manager->setCache(new CacheWrapper(target));
}

void CacheWrapper::setTarget(const QSharedPointer<QNetworkDiskCache> &target)
{
    m_target = target;
}

QNetworkCacheMetaData CacheWrapper::metaData(const QUrl &url)
{
    return m_target->metaData(url);
}

void CacheWrapper::updateMetaData(const QNetworkCacheMetaData &metaData)
{
    m_target->updateMetaData(metaData);
}

QIODevice *CacheWrapper::data(const QUrl &url)
{
    return m_target->data(url);
}

bool CacheWrapper::remove(const QUrl &url)
{
    bool removed = m_target->remove(url);
    // Also the body a reply of that URL is storing, wherever it goes (a
    // failed reply takes back what it began to store).
    for (auto it = m_storing.begin(); it != m_storing.end();) {
        if (it->url != url) {
            ++it;
            continue;
        }
        if (it->cache != m_target)
            removed = it->cache->remove(url) || removed;
        it = m_storing.erase(it);
    }
    return removed;
}

qint64 CacheWrapper::cacheSize() const
{
    return m_target->cacheSize();
}

QIODevice *CacheWrapper::prepare(const QNetworkCacheMetaData &metaData)
{
    QIODevice *device = m_target->prepare(metaData);
    if (device)
        m_storing.insert(device, Storing { m_target, metaData.url() });
    return device;
}

void CacheWrapper::insert(QIODevice *device)
{
    const Storing storing = m_storing.take(device);
    (storing.cache ? storing.cache : m_target)->insert(device);
}

void CacheWrapper::clear()
{
    m_target->clear();
}
