#include "core/network/CookieFileLock.h"
#include "core/network/CookieFileSync.h"
#include "core/network/CookieJar.h"

#include "QuietPeriod.h"
#include "UnitTestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

namespace {

const QUrl Page(QStringLiteral("http://shop.example.com/"));

// A jar whose clock the test moves by hand.
class ManualClockJar : public CookieJar
{
public:
    using CookieJar::CookieJar;
    qint64 now = 0;

protected:
    qint64 clockMs() const override { return now; }
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QStringList storedNames(const NetworkCookieJar &jar)
{
    QStringList names;
    for (const QNetworkCookie &cookie : jar.collectAllCookies())
        names << QString::fromLatin1(cookie.name());
    return names;
}

bool setCookie(CookieJar &jar, const QByteArray &header)
{
    return jar.setCookiesFromUrl(QNetworkCookie::parseCookies(header), Page);
}

QTimer *saveTimer(CookieJar &jar)
{
    return jar.findChild<QTimer *>();
}

// Cookies of shop.example.com written as "name=value": persistent, or
// expired with a trailing '!', or a session cookie with a trailing '~'.
QList<QNetworkCookie> cookiesOf(const QByteArrayList &written)
{
    QList<QNetworkCookie> cookies;
    for (QByteArray text : written) {
        QDateTime expiry(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC);
        if (text.endsWith('!'))
            expiry = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
        else if (text.endsWith('~'))
            expiry = QDateTime();
        if (text.endsWith('!') || text.endsWith('~'))
            text.chop(1);
        const int equals = text.indexOf('=');
        QNetworkCookie cookie(text.left(equals), text.mid(equals + 1));
        cookie.setDomain(QStringLiteral("shop.example.com"));
        cookie.setPath(QStringLiteral("/"));
        cookie.setExpirationDate(expiry);
        cookies.append(cookie);
    }
    return cookies;
}

QByteArrayList textsOf(const QList<QNetworkCookie> &cookies)
{
    QByteArrayList texts;
    for (const QNetworkCookie &cookie : cookies)
        texts << cookie.name() + '=' + cookie.value();
    std::sort(texts.begin(), texts.end());
    return texts;
}

QByteArrayList namesOnDisk(const QString &path)
{
    QList<QNetworkCookie> cookies;
    if (!NetworkCookieJar::parseCookieFile(readFile(path), &cookies))
        return QByteArrayList { "<no cookie file>" };
    return textsOf(cookies);
}

} // namespace

class tst_CookieJar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void loadsAtConstructionAndSavesWithoutSessionCookiesAtDestruction();
    void foreignFileIsIgnoredAndReplaced();
    void fileIsReadableByItsOwnerOnly();
    void failedSaveLeavesThePreviousFile();
    void saveWaitsForTwoQuietSeconds();
    void steadyChangesAreSavedAfterTenSeconds();
    void clearEmptiesAndSchedulesASave();
    void mergeKeepsEveryWritersChanges_data();
    void mergeKeepsEveryWritersChanges();
    void jarsOverOneFileKeepEachOthersCookies();
    void clearDeletesWhatOthersSavedBefore();
    void writerHoldingTheLockDelaysButDoesNotBlock();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void tst_CookieJar::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("cookies"));
}

void tst_CookieJar::loadsAtConstructionAndSavesWithoutSessionCookiesAtDestruction()
{
    QVERIFY(
        QFile::copy(QStringLiteral(KAVRA_TEST_DATA_DIR "/cookies/three-domains.cookies"), m_path));
    {
        CookieJar jar(m_path);
        QCOMPARE(storedNames(jar), (QStringList { "id", "sid", "pref" }));
        setCookie(jar, "kept=1; expires=Fri, 01-Jan-2100 00:00:00 GMT");
        setCookie(jar, "session=1");
    }
    CookieJar reloaded(m_path);
    QCOMPARE(storedNames(reloaded), (QStringList { "id", "kept", "pref" }));

    // No file at all: an empty store, and the destructor writes one.
    const QString other = m_dir->filePath(QStringLiteral("new"));
    {
        CookieJar jar(other);
        QVERIFY(jar.collectAllCookies().isEmpty());
    }
    QCOMPARE(readFile(other), QByteArray::fromHex("000000ae00000001000000000000000000000000"));
}

void tst_CookieJar::foreignFileIsIgnoredAndReplaced()
{
    const QByteArray foreign = QByteArray::fromHex("000000af00000001000000000000000000000000");
    QVERIFY(writeFile(m_path, foreign));
    ManualClockJar jar(m_path);
    QVERIFY(jar.collectAllCookies().isEmpty());
    QCOMPARE(readFile(m_path), foreign);
    setCookie(jar, "a=1");
    jar.save();
    CookieJar reloaded(m_path);
    QCOMPARE(storedNames(reloaded), QStringList { "a" });
}

void tst_CookieJar::fileIsReadableByItsOwnerOnly()
{
    // Also an older file that others could read is narrowed.
    QVERIFY(writeFile(m_path, QByteArray()));
    QVERIFY(QFile::setPermissions(
        m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    CookieJar jar(m_path);
    setCookie(jar, "a=1");
    jar.save();
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(m_path) & others, QFile::Permissions());
    QVERIFY(QFile::permissions(m_path) & QFile::ReadOwner);
    QVERIFY(QFile::permissions(m_path) & QFile::WriteOwner);

    const QString fresh = m_dir->filePath(QStringLiteral("fresh"));
    CookieJar freshJar(fresh);
    freshJar.save();
    QCOMPARE(QFile::permissions(fresh) & others, QFile::Permissions());
}

void tst_CookieJar::failedSaveLeavesThePreviousFile()
{
    CookieJar jar(m_path);
    setCookie(jar, "first=1; expires=Fri, 01-Jan-2100 00:00:00 GMT");
    jar.save();
    const QByteArray before = readFile(m_path);
    QVERIFY(!before.isEmpty());
    for (int i = 0; i < 100; ++i)
        setCookie(jar, "name" + QByteArray::number(i) + "=" + QByteArray(100, 'v'));
    QVERIFY(jar.serializeCookies().size() > 8192);

    // A disk that fills up in the middle of the write.
    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    jar.save();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(readFile(m_path), before);
    // Nothing half written stays behind; the lock file always does.
    QCOMPARE(
        QDir(m_dir->path()).entryList(QDir::Files), (QStringList { "cookies", "cookies.lock" }));
    jar.save();
    QCOMPARE(readFile(m_path), jar.serializeCookies());
}

void tst_CookieJar::saveWaitsForTwoQuietSeconds()
{
    CookieJar jar(m_path);
    QVERIFY(!QFile::exists(m_path));
    setCookie(jar, "a=1");
    QVERIFY(saveTimer(jar)->isActive());
    QVERIFY(KAVRA::Test::quietFor(500, [&] { return QFile::exists(m_path); }));
    QElapsedTimer sinceLastChange;
    sinceLastChange.start();
    setCookie(jar, "b=1");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_path), 15000);
    // Coarse timers may fire up to 5 % early; without the restart the file
    // would have appeared 1.5 s after the second change.
    QVERIFY2(
        sinceLastChange.elapsed() >= 1800, qPrintable(QString::number(sinceLastChange.elapsed())));
    QCOMPARE(readFile(m_path), jar.serializeCookies());
    QVERIFY(!saveTimer(jar)->isActive());
}

void tst_CookieJar::steadyChangesAreSavedAfterTenSeconds()
{
    ManualClockJar jar(m_path);
    int change = 0;
    auto changeAt = [&](qint64 ms) {
        jar.now = ms;
        setCookie(jar, "n" + QByteArray::number(++change) + "=1");
        return QFile::exists(m_path);
    };
    // Nothing is pumped here, so only a forced save can write the file.
    QVERIFY(!changeAt(1000));
    for (qint64 ms = 2000; ms <= 11000; ms += 1000)
        QVERIFY2(!changeAt(ms), qPrintable(QString::number(ms)));
    QVERIFY(saveTimer(jar)->isActive());
    QVERIFY(changeAt(11001));
    QVERIFY(!saveTimer(jar)->isActive());
    QCOMPARE(readFile(m_path), jar.serializeCookies());

    // The next change opens a new window.
    QVERIFY(QFile::remove(m_path));
    QVERIFY(!changeAt(11002));
    QVERIFY(saveTimer(jar)->isActive());
    QVERIFY(!changeAt(21002));
    QVERIFY(changeAt(21003));

    // A timed save closes the window as well.
    QVERIFY(QFile::remove(m_path));
    QVERIFY(!changeAt(30000));
    jar.save();
    QVERIFY(QFile::remove(m_path));
    QVERIFY(!changeAt(40001));
}

void tst_CookieJar::clearEmptiesAndSchedulesASave()
{
    ManualClockJar jar(m_path);
    setCookie(jar, "a=1; expires=Fri, 01-Jan-2100 00:00:00 GMT");
    jar.save();
    jar.now = 5000;
    jar.clear();
    QVERIFY(jar.collectAllCookies().isEmpty());
    QVERIFY(saveTimer(jar)->isActive());
    QCOMPARE(saveTimer(jar)->interval(), 2000);
    QVERIFY(readFile(m_path) != jar.serializeCookies());
    QTRY_COMPARE_WITH_TIMEOUT(readFile(m_path), jar.serializeCookies(), 15000);
}

void tst_CookieJar::mergeKeepsEveryWritersChanges_data()
{
    // seen: the file when this writer last read or wrote it; ours: its store
    // now; changed: the cookies it set or deleted since, at changedAt
    // (after a clear at clearedAt, -1 for none); the file now, written at
    // writtenAt; what the file and the store then hold.
    QTest::addColumn<QByteArrayList>("seen");
    QTest::addColumn<QByteArrayList>("ours");
    QTest::addColumn<QByteArrayList>("changed");
    QTest::addColumn<qint64>("changedAt");
    QTest::addColumn<qint64>("clearedAt");
    QTest::addColumn<QByteArrayList>("onDisk");
    QTest::addColumn<qint64>("writtenAt");
    QTest::addColumn<QByteArrayList>("merged");
    using L = QByteArrayList;

    QTest::newRow("disjoint sets")
        << L { "k=0" } << L { "a=1", "k=0" } << L { "a" } << 100LL << -1LL
        << L { "b=1", "k=0", "s=1~" } << 200LL << L { "a=1", "b=1", "k=0", "s=1" };
    QTest::newRow("same cookie, ours newer") << L { "x=0" } << L { "x=1" } << L { "x" } << 200LL
                                             << -1LL << L { "x=2" } << 100LL << L { "x=1" };
    QTest::newRow("same cookie, theirs newer") << L { "x=0" } << L { "x=1" } << L { "x" } << 100LL
                                               << -1LL << L { "x=2" } << 200LL << L { "x=2" };
    QTest::newRow("new on both sides, ours newer")
        << L {} << L { "x=1" } << L { "x" } << 200LL << -1LL << L { "x=2" } << 100LL << L { "x=1" };
    QTest::newRow("changed there only")
        << L { "x=0" } << L { "x=0" } << L {} << 0LL << -1LL << L { "x=2" } << 200LL << L { "x=2" };
    QTest::newRow("deletion here kept") << L { "x=0", "y=0" } << L { "y=0" } << L { "x" } << 100LL
                                        << -1LL << L { "x=0", "y=0" } << 200LL << L { "y=0" };
    QTest::newRow("eviction here kept") << L { "x=0", "y=0" } << L { "y=0" } << L {} << 0LL << -1LL
                                        << L { "x=0", "y=0" } << 200LL << L { "y=0" };
    QTest::newRow("deletion there kept") << L { "x=0", "y=0" } << L { "x=0", "y=0" } << L {} << 0LL
                                         << -1LL << L { "y=0" } << 200LL << L { "y=0" };
    QTest::newRow("deletion there, later change here")
        << L { "x=0" } << L { "x=1" } << L { "x" } << 200LL << -1LL << L {} << 100LL << L { "x=1" };
    QTest::newRow("deletion there, earlier change here")
        << L { "x=0" } << L { "x=1" } << L { "x" } << 100LL << -1LL << L {} << 200LL << L {};
    QTest::newRow("deletion here, earlier change there")
        << L { "x=0" } << L {} << L { "x" } << 200LL << -1LL << L { "x=2" } << 100LL << L {};
    QTest::newRow("eviction here, change there")
        << L { "x=0" } << L {} << L {} << 0LL << -1LL << L { "x=2" } << 100LL << L { "x=2" };
    QTest::newRow("expired dropped") << L { "k=0" } << L { "a=1!", "k=0" } << L { "a" } << 100LL
                                     << -1LL << L { "b=1!", "k=0" } << 200LL << L { "k=0" };
    QTest::newRow("clear after their write") << L { "x=0" } << L { "n=1" } << L { "n" } << 300LL
                                             << 200LL << L { "x=0", "y=1" } << 100LL << L { "n=1" };
    QTest::newRow("clear before their write") << L { "x=0" } << L {} << L {} << 0LL << 100LL
                                              << L { "x=0", "y=1" } << 200LL << L { "y=1" };
}

void tst_CookieJar::mergeKeepsEveryWritersChanges()
{
    QFETCH(QByteArrayList, seen);
    QFETCH(QByteArrayList, ours);
    QFETCH(QByteArrayList, changed);
    QFETCH(qint64, changedAt);
    QFETCH(qint64, clearedAt);
    QFETCH(QByteArrayList, onDisk);
    QFETCH(qint64, writtenAt);
    QFETCH(QByteArrayList, merged);

    CookieFileSync sync;
    sync.matchedFile(cookiesOf(seen));
    if (clearedAt >= 0)
        sync.noteClear(clearedAt);
    for (const QByteArray &name : qAsConst(changed))
        sync.noteChange(cookiesOf({ name + "=" }).first(), changedAt);
    const QDateTime now(QDate(2050, 1, 1), QTime(0, 0), Qt::UTC);
    QCOMPARE(textsOf(sync.merge(cookiesOf(ours), cookiesOf(onDisk), writtenAt, now)), merged);
}

// Two jars of one process over one file stand for two processes: each save
// merges under the lock, and the saving jar holds the merged cookies.
void tst_CookieJar::jarsOverOneFileKeepEachOthersCookies()
{
    const QByteArray persistent = "; expires=Fri, 01-Jan-2100 00:00:00 GMT";
    CookieJar first(m_path);
    CookieJar second(m_path);
    setCookie(first, "a=1" + persistent);
    setCookie(second, "b=1" + persistent);
    first.save();
    second.save();
    QCOMPARE(namesOnDisk(m_path), (QByteArrayList { "a=1", "b=1" }));
    QCOMPARE(textsOf(second.collectAllCookies()), (QByteArrayList { "a=1", "b=1" }));
    QCOMPARE(textsOf(first.collectAllCookies()), QByteArrayList { "a=1" });
    first.save();
    QCOMPARE(textsOf(first.collectAllCookies()), (QByteArrayList { "a=1", "b=1" }));

    // A deletion in one goes to the file and, at its next save, to the other,
    // which does not write the cookie back; neither loses the other's change.
    setCookie(first, "a=1; expires=Thu, 01-Jan-1970 00:00:01 GMT");
    setCookie(first, "b=2" + persistent);
    setCookie(second, "c=1" + persistent);
    first.save();
    second.save();
    QCOMPARE(namesOnDisk(m_path), (QByteArrayList { "b=2", "c=1" }));
    QCOMPARE(textsOf(second.collectAllCookies()), (QByteArrayList { "b=2", "c=1" }));

    // The lock file stays beside the file, for its owner only.
    const QString lock = m_path + QStringLiteral(".lock");
    QVERIFY(QFile::exists(lock));
    QCOMPARE(QFile::permissions(lock)
            & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
        QFile::Permissions());
}

void tst_CookieJar::clearDeletesWhatOthersSavedBefore()
{
    const QByteArray persistent = "; expires=Fri, 01-Jan-2100 00:00:00 GMT";
    CookieJar first(m_path);
    CookieJar second(m_path);
    setCookie(second, "unseen=1" + persistent);
    second.save();
    // The clear must come after that write by the file's clock.
    const qint64 written = QFileInfo(m_path).lastModified().toMSecsSinceEpoch();
    QTRY_VERIFY(QDateTime::currentMSecsSinceEpoch() > written);
    first.clear();
    setCookie(first, "after=1" + persistent);
    first.save();
    QCOMPARE(namesOnDisk(m_path), QByteArrayList { "after=1" });
    // The other jar's cookie, unchanged there, is not written back.
    second.save();
    QCOMPARE(namesOnDisk(m_path), QByteArrayList { "after=1" });
    QCOMPARE(textsOf(second.collectAllCookies()), QByteArrayList { "after=1" });
}

// A writer that is stopped while it holds the lock (a suspended background
// application) must not hold this jar's thread: the timed save tries again
// later, and the last save writes without the lock rather than lose cookies.
void tst_CookieJar::writerHoldingTheLockDelaysButDoesNotBlock()
{
    const QByteArray persistent = "; expires=Fri, 01-Jan-2100 00:00:00 GMT";
    const QString lockPath = CookieFileLock::lockPathFor(m_path);
    {
        CookieJar jar(m_path);
        setCookie(jar, "a=1" + persistent);
        {
            const CookieFileLock stopped(lockPath, 0);
            QVERIFY(stopped.isLocked());
            QElapsedTimer held;
            held.start();
            jar.save();
            setCookie(jar, "b=1" + persistent);
            QVERIFY2(held.elapsed() < 2000, qPrintable(QString::number(held.elapsed())));
            QVERIFY(!QFile::exists(m_path));
            QVERIFY(saveTimer(jar)->isActive());
        }
        QTRY_COMPARE_WITH_TIMEOUT(namesOnDisk(m_path), (QByteArrayList { "a=1", "b=1" }), 10000);
    }

    const CookieFileLock stopped(lockPath, 0);
    QVERIFY(stopped.isLocked());
    {
        CookieJar jar(m_path);
        setCookie(jar, "c=1" + persistent);
    }
    QCOMPARE(namesOnDisk(m_path), (QByteArrayList { "a=1", "b=1", "c=1" }));
}

KAVRA_UNIT_TEST_MAIN(tst_CookieJar)
#include "tst_cookiejar.moc"
