#include "network/CookieJar.h"

#include "QuietPeriod.h"
#include "UnitTestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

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
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList { "cookies" });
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

KAVRA_UNIT_TEST_MAIN(tst_CookieJar)
#include "tst_cookiejar.moc"
