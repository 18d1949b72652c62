#include "core/network/CacheRegistry.h"
#include "core/network/CacheWrapper.h"

#include "UnitTestMain.h"

#include <QNetworkDiskCache>
#include <QTemporaryDir>

class tst_CacheRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneCachePerDirectoryText();
    void releasedCacheIsMadeAnew();
    void maximumSize_data();
    void maximumSize();
    void wrapperForwardsAndLeavesTheCacheAlone();
    void bodyBeingStoredStaysWithItsCache_data();
    void bodyBeingStoredStaysWithItsCache();
};

void tst_CacheRegistry::oneCachePerDirectoryText()
{
    QTemporaryDir dir;
    QSharedPointer<QNetworkDiskCache> first = CacheRegistry::cacheFor(dir.path(), 1);
    QCOMPARE(CacheRegistry::cacheFor(dir.path(), 2), first);
    // The latest call sets the shared limit.
    QCOMPARE(first->maximumCacheSize(), qint64(2) * 1048576);
    QVERIFY(CacheRegistry::cacheFor(dir.path() + QLatin1Char('/'), 1) != first);
    QVERIFY(CacheRegistry::cacheFor(dir.path().toUpper(), 1) != first);
}

void tst_CacheRegistry::releasedCacheIsMadeAnew()
{
    QTemporaryDir dir;
    QSharedPointer<QNetworkDiskCache> cache = CacheRegistry::cacheFor(dir.path(), 1);
    QWeakPointer<QNetworkDiskCache> watch = cache;
    cache.reset();
    // Nobody held it: gone, and the next browser gets a new object.
    QVERIFY(watch.isNull());
    QVERIFY(CacheRegistry::cacheFor(dir.path(), 1));
}

void tst_CacheRegistry::maximumSize_data()
{
    QTest::addColumn<int>("megabytes");
    QTest::addColumn<qint64>("bytes");
    QTest::newRow("negative gives the default") << -1 << qint64(209715200);
    QTest::newRow("zero") << 0 << qint64(0);
    QTest::newRow("4096 does not overflow") << 4096 << qint64(4294967296LL);
}

void tst_CacheRegistry::maximumSize()
{
    QFETCH(int, megabytes);
    QFETCH(qint64, bytes);
    QTemporaryDir dir;
    QCOMPARE(CacheRegistry::cacheFor(dir.path(), megabytes)->maximumCacheSize(), bytes);
}

void tst_CacheRegistry::wrapperForwardsAndLeavesTheCacheAlone()
{
    QTemporaryDir dir;
    QSharedPointer<QNetworkDiskCache> cache = CacheRegistry::cacheFor(dir.path(), 10);
    QWeakPointer<QNetworkDiskCache> watch = cache;
    {
        CacheWrapper wrapper(cache);
        QCOMPARE(
            QString::fromLatin1(wrapper.metaObject()->className()), QStringLiteral("CacheWrapper"));
        QNetworkCacheMetaData meta;
        meta.setUrl(QUrl(QStringLiteral("http://127.0.0.1/a")));
        meta.setSaveToDisk(true);
        QIODevice *device = wrapper.prepare(meta);
        QVERIFY(device);
        device->write("cached body");
        wrapper.insert(device);
        QVERIFY(cache->metaData(meta.url()).isValid());
        QVERIFY(wrapper.cacheSize() > 0);
        QScopedPointer<QIODevice> data(wrapper.data(meta.url()));
        QCOMPARE(data->readAll(), QByteArray("cached body"));
        QVERIFY(wrapper.remove(meta.url()));
        QVERIFY(!cache->metaData(meta.url()).isValid());
    }
    QVERIFY(!watch.isNull());
}

void tst_CacheRegistry::bodyBeingStoredStaysWithItsCache_data()
{
    QTest::addColumn<bool>("completes");
    QTest::newRow("reply completes") << true;
    QTest::newRow("reply fails") << false;
}

void tst_CacheRegistry::bodyBeingStoredStaysWithItsCache()
{
    QFETCH(bool, completes);
    QTemporaryDir firstDir, secondDir;
    QSharedPointer<QNetworkDiskCache> first = CacheRegistry::cacheFor(firstDir.path(), 10);
    const QWeakPointer<QNetworkDiskCache> watch = first;
    CacheWrapper wrapper(first);
    QNetworkCacheMetaData meta;
    meta.setUrl(QUrl(QStringLiteral("http://127.0.0.1/body")));
    meta.setSaveToDisk(true);
    QIODevice *device = wrapper.prepare(meta);
    QVERIFY(device);
    device->write("first half, ");

    // The browser switches caches and lets go of the first one while the
    // body is still coming in.
    const QSharedPointer<QNetworkDiskCache> second = CacheRegistry::cacheFor(secondDir.path(), 10);
    wrapper.setTarget(second);
    first.reset();
    QVERIFY(!watch.isNull());
    device->write("second half");
    if (completes)
        wrapper.insert(device);
    else
        QVERIFY(wrapper.remove(meta.url()));

    QVERIFY(!second->metaData(meta.url()).isValid());
    QVERIFY(watch.isNull());
    // What the first cache kept is the whole body or nothing.
    const QSharedPointer<QNetworkDiskCache> reopened = CacheRegistry::cacheFor(firstDir.path(), 10);
    QScopedPointer<QIODevice> stored(reopened->data(meta.url()));
    QCOMPARE(stored.isNull(), !completes);
    if (completes)
        QCOMPARE(stored->readAll(), QByteArray("first half, second half"));
}

KAVRA_UNIT_TEST_MAIN(tst_CacheRegistry)
#include "tst_cacheregistry.moc"
