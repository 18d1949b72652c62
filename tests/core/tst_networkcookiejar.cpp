#include "core/network/CookieTree.h"
#include "core/network/NetworkCookieJar.h"

#include "UnitTestMain.h"

#include <QDataStream>
#include <QFile>

namespace {

const QDateTime Future(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC);
const QDateTime Past(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(KAVRA_TEST_DATA_DIR "/cookies/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QNetworkCookie makeCookie(const char *name, const char *domain, const char *path = "/",
    bool secure = false, const QDateTime &expiry = QDateTime())
{
    QNetworkCookie cookie(name, "v");
    cookie.setDomain(QString::fromLatin1(domain));
    cookie.setPath(QString::fromLatin1(path));
    cookie.setSecure(secure);
    cookie.setExpirationDate(expiry);
    return cookie;
}

void listKeys(const CookieTree &node, const QString &key, QStringList &out)
{
    for (int i = 0; i < node.cookies().size(); ++i)
        out << key;
    for (int i = 0; i < node.childCount(); ++i) {
        const QString label = node.labels().at(i);
        listKeys(*node.child(i), key.isEmpty() ? label : key + QLatin1Char('/') + label, out);
    }
}

// Every stored cookie as "key|domain|path", the key written from the root
// down. The keys come from the jar's file bytes (the file holds domains in
// their ASCII form), the domains as the jar holds them.
QStringList listing(const NetworkCookieJar &jar)
{
    QDataStream stream(jar.serializeCookies());
    stream.skipRawData(8);
    CookieTree root;
    root.read(stream);
    QStringList out;
    listKeys(root, QString(), out);
    const QList<QNetworkCookie> cookies = jar.collectAllCookies();
    if (cookies.size() != out.size())
        return QStringList { QStringLiteral("keys and cookies differ") };
    for (int i = 0; i < out.size(); ++i)
        out[i]
            += QLatin1Char('|') + cookies.at(i).domain() + QLatin1Char('|') + cookies.at(i).path();
    return out;
}

QStringList names(const QList<QNetworkCookie> &cookies)
{
    QStringList out;
    for (const QNetworkCookie &cookie : cookies)
        out << QString::fromLatin1(cookie.name());
    return out;
}

QByteArray u32(quint32 value)
{
    QByteArray out;
    QDataStream(&out, QIODevice::WriteOnly) << value;
    return out;
}

const QByteArray Header = QByteArray::fromHex("000000ae00000001");

// Runs the steps of a limits scenario:
//   set URL NAME COUNT [ATTRIBUTES]  COUNT calls of one cookie each; a NAME
//                                    ending in * numbers the names from 0,
//                                    any other is set again with values 0...
//   send URL                         a lookup, as for a request
void runSteps(NetworkCookieJar &jar, const QStringList &steps)
{
    for (const QString &step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        const QUrl url(words.at(1));
        if (words.first() == QLatin1String("send")) {
            jar.cookiesForUrl(url);
            continue;
        }
        const QString name = words.at(2);
        const int count = words.at(3).toInt();
        const QByteArray attributes = words.size() > 4 ? "; " + words.at(4).toLatin1() : "";
        for (int i = 0; i < count; ++i) {
            const QByteArray number = QByteArray::number(i);
            const QByteArray cookie = name.endsWith(QLatin1Char('*'))
                ? name.chopped(1).toLatin1() + number + "=v"
                : name.toLatin1() + "=" + number;
            jar.setCookiesFromUrl(QNetworkCookie::parseCookies(cookie + attributes), url);
        }
    }
}

// Every stored cookie as "name=value".
QStringList stored(const NetworkCookieJar &jar)
{
    QStringList out;
    for (const QNetworkCookie &cookie : jar.collectAllCookies())
        out << QString::fromLatin1(cookie.name() + "=" + cookie.value());
    return out;
}

int countInDomain(const NetworkCookieJar &jar, const QString &domain)
{
    int count = 0;
    for (const QNetworkCookie &cookie : jar.collectAllCookies())
        count += cookie.domain() == domain || cookie.domain().endsWith(QLatin1Char('.') + domain);
    return count;
}

// Names the cookies each change reported, "-name" for a deletion.
class ChangeRecordingJar : public NetworkCookieJar
{
public:
    QStringList changes;

protected:
    void cookieChanged(const QNetworkCookie &cookie) override
    {
        const bool deleted = !cookie.isSessionCookie()
            && cookie.expirationDate() < QDateTime::currentDateTimeUtc();
        changes << (deleted ? QStringLiteral("-") : QString()) + QString::fromLatin1(cookie.name())
                + QLatin1Char('|') + cookie.domain() + QLatin1Char('|') + cookie.path();
    }
};

} // namespace

class tst_NetworkCookieJar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void domainRules_data();
    void domainRules();
    void selection_data();
    void selection();
    void expiredCookieDeletesItsPredecessor();
    void lookupPurgesExpiredCookiesAndPrunesTheirNodes();
    void removeSessionAndExpiredCookies();
    void fileRoundTripIsByteExact();
    void restoreRefusesForeignData_data();
    void restoreRefusesForeignData();
    void truncatedFileKeepsWhatWasRead();
    void corruptFileStaysBounded_data();
    void corruptFileStaysBounded();
    void limits_data();
    void limits();
    void sizeLimit_data();
    void sizeLimit();
    void oneCallConsidersABoundedNumberOfCookies();
    void overfullFileIsTrimmedOnLoad();
    void changesAreReportedAsStored_data();
    void changesAreReportedAsStored();
    void adoptionKeepsTheUseOfUnchangedCookies();
};

void tst_NetworkCookieJar::domainRules_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("setCookie");
    QTest::addColumn<QString>("domain"); // set after parsing, as written
    QTest::addColumn<QStringList>("stored");

    QTest::newRow("parent-domain")
        << "http://shop.example.com/" << QByteArray("id=1; domain=.example.com") << QString()
        << QStringList { "com/example|.example.com|/" };
    QTest::newRow("host-only-lower-cased-directory-path")
        << "http://Shop.Example.com/a/b.html" << QByteArray("id=1") << QString()
        << QStringList { "com/example/shop|shop.example.com|/a/" };
    QTest::newRow("ip-host") << "http://127.0.0.1/p" << QByteArray("id=1") << QString()
                             << QStringList { "1/0/0/127|127.0.0.1|/" };
    QTest::newRow("ip-host-exact-domain")
        << "http://10.0.0.1/" << QByteArray("id=1; domain=10.0.0.1") << QString()
        << QStringList { "1/0/0/10|10.0.0.1|/" };
    QTest::newRow("ip-host-suffix-domain-refused")
        << "http://10.0.0.1/" << QByteArray("id=1; domain=0.1") << QString() << QStringList();
    QTest::newRow("domain-longer-than-host")
        << "http://example.com/" << QByteArray("id=1; domain=example.com.other") << QString()
        << QStringList();
    QTest::newRow("other-domain") << "http://shop.example.com/"
                                  << QByteArray("id=1; domain=other.com") << QString()
                                  << QStringList();
    QTest::newRow("top-level") << "http://shop.example.com/" << QByteArray("id=1; domain=com")
                               << QString() << QStringList();
    QTest::newRow("co.uk") << "http://shop.example.co.uk/" << QByteArray("id=1; domain=co.uk")
                           << QString() << QStringList();
    QTest::newRow("example.uk") << "http://www.example.uk/" << QByteArray("id=1; domain=example.uk")
                                << QString() << QStringList();
    QTest::newRow("b.co.uk") << "http://a.b.co.uk/" << QByteArray("id=1; domain=.b.co.uk")
                             << QString() << QStringList { "uk/co/b|.b.co.uk|/" };
    QTest::newRow("file-without-domain")
        << "file:///tmp/page.html" << QByteArray("id=1") << QString() << QStringList();
    QTest::newRow("file-localhost")
        << "file:///tmp/page.html" << QByteArray("id=1; domain=localhost; path=/") << QString()
        << QStringList { "localhost|localhost|/" };
    QTest::newRow("http-localhost") << "http://localhost/" << QByteArray("id=1; domain=localhost")
                                    << QString() << QStringList { "localhost|localhost|/" };
    QTest::newRow("single-label") << "http://intranet/" << QByteArray("id=1; domain=intranet")
                                  << QString() << QStringList();
    const QByteArray path1024 = "/" + QByteArray(1023, 'p');
    QTest::newRow("path-1024") << "http://example.com/" << QByteArray("id=1; path=" + path1024)
                               << QString()
                               << QStringList { "com/example|example.com|" + path1024 };
    QTest::newRow("path-1025") << "http://example.com/"
                               << QByteArray("id=1; path=" + path1024 + "p") << QString()
                               << QStringList();
    QTest::newRow("upper-case-domain-stored-as-written")
        << "http://www.example.com/" << QByteArray("id=1") << "Example.COM"
        << QStringList { "COM/Example|Example.COM|/" };
    QTest::newRow("domain-with-spaces")
        << "http://www.example.com/" << QByteArray("id=1") << " example . com "
        << QStringList { " com / example | example . com |/" };
}

void tst_NetworkCookieJar::domainRules()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, setCookie);
    QFETCH(QString, domain);
    QFETCH(QStringList, stored);

    QList<QNetworkCookie> cookies = QNetworkCookie::parseCookies(setCookie);
    QCOMPARE(cookies.size(), 1);
    if (!domain.isNull())
        cookies.first().setDomain(domain);
    NetworkCookieJar jar;
    QCOMPARE(jar.setCookiesFromUrl(cookies, QUrl(url)), !stored.isEmpty());
    QCOMPARE(listing(jar), stored);
}

void tst_NetworkCookieJar::selection_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("subdomain") << "http://shop.example.com/"
                               << QStringList { "shop", "future", "dot-example", "example" };
    QTest::newRow("https-adds-secure")
        << "https://shop.example.com/"
        << QStringList { "shop", "secure", "future", "dot-example", "example" };
    QTest::newRow("HTTPS-scheme-case")
        << "HTTPS://shop.example.com/"
        << QStringList { "shop", "secure", "future", "dot-example", "example" };
    QTest::newRow("longest-path-first")
        << "http://shop.example.com/docs/x"
        << QStringList { "docs", "shop", "future", "dot-example", "example" };
    QTest::newRow("path-prefix-is-per-segment")
        << "http://shop.example.com/docsx"
        << QStringList { "shop", "future", "dot-example", "example" };
    QTest::newRow("two-labels-exact-node-only")
        << "http://example.com/" << QStringList { "dot-example", "example" };
    QTest::newRow("upper-case-url")
        << "http://EXAMPLE.com/" << QStringList { "dot-example", "example" };
    QTest::newRow("a.b.co.uk-never-co.uk")
        << "http://a.b.co.uk/" << QStringList { "abcouk", "bcouk" };
    QTest::newRow("www.example.co.uk") << "http://www.example.co.uk/" << QStringList { "excouk" };
    QTest::newRow("file-is-localhost") << "file:///tmp/page.html" << QStringList { "local" };
    QTest::newRow("ip-host-exact-node-only") << "http://10.0.0.1/" << QStringList { "ip" };
    QTest::newRow("unknown-host") << "http://other.org/" << QStringList();
    QTest::newRow("no-url") << QString() << QStringList();
}

void tst_NetworkCookieJar::selection()
{
    QFETCH(QString, url);
    QFETCH(QStringList, expected);

    NetworkCookieJar jar;
    jar.replaceAllCookies({ makeCookie("com", "com"), makeCookie("dot-example", ".example.com"),
        makeCookie("example", "example.com"), makeCookie("shop", "shop.example.com"),
        makeCookie("docs", "shop.example.com", "/docs"),
        makeCookie("secure", "shop.example.com", "/", true),
        makeCookie("future", "shop.example.com", "/", false, Future),
        makeCookie("past", "shop.example.com", "/", false, Past), makeCookie("couk", "co.uk"),
        makeCookie("bcouk", "b.co.uk"), makeCookie("abcouk", "a.b.co.uk"),
        makeCookie("excouk", "example.co.uk"), makeCookie("upper", "Example.COM"),
        makeCookie("local", "localhost"), makeCookie("ip", "10.0.0.1"),
        makeCookie("ipsuffix", "0.0.1") });
    QCOMPARE(names(jar.cookiesForUrl(QUrl(url))), expected);
}

void tst_NetworkCookieJar::expiredCookieDeletesItsPredecessor()
{
    NetworkCookieJar jar;
    const QUrl url(QStringLiteral("http://shop.example.com/a/page"));
    QVERIFY(jar.setCookiesFromUrl(
        QNetworkCookie::parseCookies("id=1; expires=Fri, 01-Jan-2100 00:00:00 GMT"), url));
    QVERIFY(jar.setCookiesFromUrl(QNetworkCookie::parseCookies("id=1; path=/other"), url));

    // Same name, domain and path: replaces, and moves to the end.
    QVERIFY(jar.setCookiesFromUrl(QNetworkCookie::parseCookies("id=2"), url));
    QCOMPARE(listing(jar),
        (QStringList {
            "com/example/shop|shop.example.com|/other", "com/example/shop|shop.example.com|/a/" }));

    const QList<QNetworkCookie> expired
        = QNetworkCookie::parseCookies("id=gone; expires=Sat, 01-Jan-2000 00:00:00 GMT");
    QVERIFY(!jar.setCookiesFromUrl(expired, url));
    QCOMPARE(listing(jar), QStringList { "com/example/shop|shop.example.com|/other" });
    QVERIFY(!jar.setCookiesFromUrl(
        QNetworkCookie::parseCookies("id=gone; path=/other; expires=Sat, 01-Jan-2000 00:00:00 GMT"),
        url));
    QVERIFY(jar.collectAllCookies().isEmpty());
    QCOMPARE(jar.serializeCookies(), Header + u32(0) + u32(0) + u32(0));

    // Anything else stored in the same call makes it a success.
    QVERIFY(jar.setCookiesFromUrl(expired + QNetworkCookie::parseCookies("other=1"), url));
    QCOMPARE(names(jar.collectAllCookies()), QStringList { "other" });
}

void tst_NetworkCookieJar::lookupPurgesExpiredCookiesAndPrunesTheirNodes()
{
    NetworkCookieJar jar;
    jar.replaceAllCookies({ makeCookie("old", "x.y.example.com", "/", false, Past),
        makeCookie("elsewhere", "x.y.example.com", "/elsewhere", false, Past),
        makeCookie("kept", "example.com") });
    QCOMPARE(names(jar.cookiesForUrl(QUrl(QStringLiteral("http://x.y.example.com/")))),
        QStringList { "kept" });
    // Only what the lookup met: the cookie under another path is still there.
    QCOMPARE(listing(jar),
        (QStringList {
            "com/example|example.com|/", "com/example/y/x|x.y.example.com|/elsewhere" }));
    QVERIFY(
        jar.cookiesForUrl(QUrl(QStringLiteral("http://x.y.example.com/elsewhere"))).size() == 1);
    QCOMPARE(listing(jar), QStringList { "com/example|example.com|/" });
}

void tst_NetworkCookieJar::removeSessionAndExpiredCookies()
{
    NetworkCookieJar jar;
    jar.replaceAllCookies({ makeCookie("session", "a.example.com"),
        makeCookie("past", "b.example.com", "/", false, Past),
        makeCookie("future", "example.com", "/", false, Future) });
    jar.removeSessionAndExpiredCookies();
    QCOMPARE(listing(jar), QStringList { "com/example|example.com|/" });
}

void tst_NetworkCookieJar::fileRoundTripIsByteExact()
{
    const QByteArray file = fixture("three-domains.cookies");
    QVERIFY(!file.isEmpty());

    NetworkCookieJar restored;
    QVERIFY(restored.restoreCookies(file));
    const QList<QNetworkCookie> cookies = restored.collectAllCookies();
    QCOMPARE(names(cookies), (QStringList { "id", "sid", "pref" }));
    QVERIFY(cookies.at(0).isSecure() && cookies.at(0).isHttpOnly());
    QCOMPARE(cookies.at(0).expirationDate(), Future);
    QVERIFY(cookies.at(1).isSessionCookie());
    QCOMPARE(cookies.at(1).path(), QStringLiteral("/a/"));
    QCOMPARE(restored.serializeCookies(), file);

    // The same cookies arriving from servers give the same bytes.
    NetworkCookieJar fromServers;
    QVERIFY(fromServers.setCookiesFromUrl(QNetworkCookie::parseCookies("pref=dark; expires=Sat, "
                                                                       "01-Jan-2101 12:30:00 GMT"),
        QUrl(QStringLiteral("http://kavra.org/"))));
    QVERIFY(fromServers.setCookiesFromUrl(QNetworkCookie::parseCookies("sid=abc")
            + QNetworkCookie::parseCookies("id=1; secure; HttpOnly; expires=Fri, 01-Jan-2100 "
                                           "00:00:00 GMT; domain=.example.com; path=/"),
        QUrl(QStringLiteral("http://shop.example.com/a/index.html"))));
    QCOMPARE(
        fromServers.cookiesForUrl(QUrl(QStringLiteral("https://shop.example.com/a/"))).size(), 2);
    QCOMPARE(fromServers.serializeCookies(), file);
}

void tst_NetworkCookieJar::restoreRefusesForeignData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short-magic") << QByteArray::fromHex("000000");
    QTest::newRow("magic-only") << QByteArray::fromHex("000000ae");
    QTest::newRow("wrong-magic") << QByteArray::fromHex("000000af00000001") + u32(0) + u32(0)
            + u32(0);
    QTest::newRow("little-endian-magic")
        << QByteArray::fromHex("ae00000001000000") + u32(0) + u32(0) + u32(0);
    QTest::newRow("version-2") << QByteArray::fromHex("000000ae00000002") + u32(0) + u32(0)
            + u32(0);
}

void tst_NetworkCookieJar::restoreRefusesForeignData()
{
    QFETCH(QByteArray, data);
    NetworkCookieJar jar;
    jar.replaceAllCookies({ makeCookie("kept", "example.com") });
    QVERIFY(!jar.restoreCookies(data));
    QCOMPARE(names(jar.collectAllCookies()), QStringList { "kept" });
}

void tst_NetworkCookieJar::truncatedFileKeepsWhatWasRead()
{
    const QByteArray file = fixture("three-domains.cookies");
    NetworkCookieJar complete;
    QVERIFY(complete.restoreCookies(file));
    const QList<QNetworkCookie> all = complete.collectAllCookies();

    for (int length = Header.size(); length < file.size(); ++length) {
        NetworkCookieJar jar;
        jar.replaceAllCookies({ makeCookie("replaced", "example.org") });
        QVERIFY(jar.restoreCookies(file.left(length)));
        const QList<QNetworkCookie> read = jar.collectAllCookies();
        QVERIFY2(read == all.mid(0, read.size()), qPrintable(QString::number(length)));
        // Whatever was read is a usable store.
        jar.cookiesForUrl(QUrl(QStringLiteral("http://shop.example.com/a/")));
        QVERIFY(jar.restoreCookies(jar.serializeCookies()));
    }
    // The file ends with the last cookie and two zero counts; a cookie cut
    // short is dropped, not stored half-read.
    NetworkCookieJar jar;
    QVERIFY(jar.restoreCookies(file.left(file.size() - 8)));
    QCOMPARE(jar.collectAllCookies(), all);
    QVERIFY(jar.restoreCookies(file.left(file.size() - 9)));
    QCOMPARE(jar.collectAllCookies(), all.mid(0, 2));
}

void tst_NetworkCookieJar::corruptFileStaysBounded_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("stored");

    const QByteArray raw = "a=1; domain=example.com; path=/";
    QTest::newRow("huge-cookie-count")
        << Header + u32(0xFFFFFFFF) + u32(raw.size()) + raw << QStringList { "|example.com|/" };
    QTest::newRow("huge-byte-array") << Header + u32(1) + u32(0xFFFFFF00) + "abc" << QStringList();
    QTest::newRow("huge-label-count")
        << Header + u32(0) + u32(0xFFFFFFF0) + u32(6) + QByteArray("\0c\0o\0m", 6) << QStringList();
    QTest::newRow("odd-string-length")
        << Header + u32(0) + u32(1) + u32(3) + QByteArray("abc") + u32(0) << QStringList();
    // A label without a node: the node list ends first.
    QTest::newRow("more-labels-than-children")
        << Header + u32(0) + u32(2) + u32(2) + QByteArray("\0a", 2) + u32(2) + QByteArray("\0b", 2)
            + u32(1) + u32(1) + u32(raw.size()) + raw + u32(0) + u32(0)
        << QStringList { "a|example.com|/" };
    QTest::newRow("more-children-than-labels") << Header + u32(0) + u32(0) + u32(2) + u32(1)
            + u32(raw.size()) + raw + u32(0) + u32(0) + u32(0) + u32(0)
            + u32(0) << QStringList();
    QTest::newRow("unparsable-cookie-kept-empty")
        << Header + u32(1) + u32(0) + u32(0) + u32(0) << QStringList { "||" };

    // Nested far deeper than any domain name: cookies, one label "a", one child.
    const QByteArray level = u32(0) + u32(1) + u32(2) + QByteArray("\0a", 2) + u32(1);
    QByteArray deep = Header;
    for (int i = 0; i < 200000; ++i)
        deep += level;
    QTest::newRow("deep-nesting") << deep << QStringList();
}

void tst_NetworkCookieJar::corruptFileStaysBounded()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, stored);

    NetworkCookieJar jar;
    QVERIFY(jar.restoreCookies(data));
    QCOMPARE(listing(jar), stored);
    // The store stays consistent: lookups, inserts and saves work on it.
    QVERIFY(jar.cookiesForUrl(QUrl(QStringLiteral("http://x.b.a/"))).isEmpty());
    QVERIFY(jar.setCookiesFromUrl(
        QNetworkCookie::parseCookies("n=1"), QUrl(QStringLiteral("http://x.b.a/"))));
    QCOMPARE(names(jar.cookiesForUrl(QUrl(QStringLiteral("http://x.b.a/")))), QStringList { "n" });
    NetworkCookieJar copy;
    QVERIFY(copy.restoreCookies(jar.serializeCookies()));
    QCOMPARE(copy.collectAllCookies(), jar.collectAllCookies());
}

void tst_NetworkCookieJar::limits_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QStringList>("gone"); // names
    QTest::addColumn<QStringList>("present"); // name=value

    QTest::newRow("181-on-one-host") << QStringList { "set http://shop.example.com/ c* 181" } << 180
                                     << QStringList { "c0" } << QStringList { "c1=v", "c180=v" };
    QTest::newRow("subdomains-share-their-domain")
        << QStringList { "set http://a.example.com/ a* 100", "set http://example.com/ b* 100" }
        << 180 << QStringList { "a0", "a19" } << QStringList { "a20=v", "b99=v" };
    QTest::newRow("domain-attribute-counts-where-stored") << QStringList {
        "set http://a.example.com/ a* 100 domain=.example.com", "set http://b.example.com/ b* 100"
    } << 180 << QStringList { "a19" } << QStringList { "a20=v", "b0=v" };
    QTest::newRow("sent-cookie-is-used-recently") << QStringList {
        "set http://shop.example.com/ p* 1 path=/p", "set http://shop.example.com/ q* 179 path=/q",
        "send http://shop.example.com/p/x", "set http://shop.example.com/ r* 1"
    } << 180 << QStringList { "q0" } << QStringList { "p0=v", "q1=v", "r0=v" };
    QTest::newRow("replacing-counts-once") << QStringList {
        "set http://shop.example.com/ c* 179", "set http://shop.example.com/ same 1000"
    } << 180 << QStringList() << QStringList { "c0=v", "same=999" };
    QTest::newRow("sites-under-co.uk-apart")
        << QStringList { "set http://a.example.co.uk/ a* 180", "set http://other.co.uk/ b* 180" }
        << 360 << QStringList() << QStringList { "a0=v", "b0=v" };
    QTest::newRow("hosts-under-a.co.uk-together")
        << QStringList { "set http://a.example.co.uk/ a* 180", "set http://example.co.uk/ b* 1" }
        << 180 << QStringList { "a0" } << QStringList { "a1=v", "b0=v" };
    QTest::newRow("addresses-apart")
        << QStringList { "set http://10.0.0.1/ a* 180", "set http://10.0.0.2/ b* 180" } << 360
        << QStringList() << QStringList { "a0=v", "b0=v" };

    QStringList sites;
    for (int i = 0; i < 17; ++i)
        sites << QStringLiteral("set http://site%1.com/ s%1c* 180").arg(i);
    QTest::newRow("3060-on-17-sites") << sites << 3000 << QStringList { "s0c0", "s0c59" }
                                      << QStringList { "s0c60=v", "s16c179=v" };
}

void tst_NetworkCookieJar::limits()
{
    QFETCH(QStringList, steps);
    QFETCH(int, kept);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, present);

    NetworkCookieJar jar;
    runSteps(jar, steps);
    const QStringList all = stored(jar);
    QCOMPARE(all.size(), kept);
    for (const QString &cookie : present)
        QVERIFY2(all.contains(cookie), qPrintable(cookie));
    for (const QString &name : gone)
        QVERIFY2(!all.contains(name + QLatin1String("=v")), qPrintable(name));
    // What one request carries stays within one domain's limit.
    QVERIFY(jar.cookiesForUrl(QUrl(QStringLiteral("http://a.b.example.com/p/"))).size()
        <= NetworkCookieJar::MaximumCookiesPerDomain);
}

void tst_NetworkCookieJar::sizeLimit_data()
{
    QTest::addColumn<int>("nameSize");
    QTest::addColumn<int>("valueSize");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("4096-value") << 1 << 4095 << true;
    QTest::newRow("4097-value") << 1 << 4096 << false;
    QTest::newRow("4096-split") << 2048 << 2048 << true;
    QTest::newRow("4097-split") << 2048 << 2049 << false;
    QTest::newRow("4096-name-only") << 4096 << 0 << true;
    QTest::newRow("4097-name-only") << 4097 << 0 << false;
    QTest::newRow("1-MiB") << 1 << (1 << 20) << false;
}

void tst_NetworkCookieJar::sizeLimit()
{
    QFETCH(int, nameSize);
    QFETCH(int, valueSize);
    QFETCH(bool, accepted);

    const QUrl url(QStringLiteral("http://shop.example.com/"));
    const QByteArray name = "n" + QByteArray(nameSize - 1, 'n');
    const bool nameFits = nameSize <= NetworkCookieJar::MaximumCookieSize;
    NetworkCookieJar jar;
    QCOMPARE(jar.setCookiesFromUrl({ QNetworkCookie(name, "") }, url), nameFits);
    QCOMPARE(
        jar.setCookiesFromUrl({ QNetworkCookie(name, QByteArray(valueSize, 'v')) }, url), accepted);
    // A refused cookie replaces nothing either.
    const QList<QNetworkCookie> sent = jar.cookiesForUrl(url);
    QCOMPARE(sent.size(), nameFits ? 1 : 0);
    if (nameFits)
        QCOMPARE(sent.first().value().size(), accepted ? valueSize : 0);
}

void tst_NetworkCookieJar::oneCallConsidersABoundedNumberOfCookies()
{
    const QUrl url(QStringLiteral("http://shop.example.com/"));
    QList<QNetworkCookie> flood;
    for (int i = 0; i < 100000; ++i)
        flood.append(QNetworkCookie("c" + QByteArray::number(i), "v"));
    NetworkCookieJar jar;
    QVERIFY(jar.setCookiesFromUrl(flood, url));
    QStringList expected;
    for (int i = 0; i < NetworkCookieJar::MaximumCookiesPerCall; ++i)
        expected << QStringLiteral("c%1=v").arg(i);
    QCOMPARE(stored(jar), expected);

    // Refused cookies count too: what follows them is never looked at.
    QList<QNetworkCookie> refusedFirst;
    for (int i = 0; i < NetworkCookieJar::MaximumCookiesPerCall; ++i) {
        QNetworkCookie foreign("f", "v");
        foreign.setDomain(QStringLiteral("other.com"));
        refusedFirst.append(foreign);
    }
    refusedFirst.append(QNetworkCookie("late", "v"));
    QVERIFY(!jar.setCookiesFromUrl(refusedFirst, url));
    QCOMPARE(stored(jar), expected);
}

void tst_NetworkCookieJar::overfullFileIsTrimmedOnLoad()
{
    // The limits do not bind a replace, so it can write what an older
    // version of the file may hold.
    QList<QNetworkCookie> cookies;
    for (int i = 0; i < 180; ++i)
        cookies.append(makeCookie(qPrintable(QStringLiteral("late%1").arg(i)), "example.com", "/",
            false, Future.addDays(i)));
    for (int i = 0; i < 10; ++i)
        cookies.append(makeCookie(qPrintable(QStringLiteral("session%1").arg(i)), "example.com"));
    for (int site = 0; site < 20; ++site) {
        const QString domain = QStringLiteral("site%1.org").arg(site);
        for (int i = 0; i < 150; ++i)
            cookies.append(makeCookie(qPrintable(QStringLiteral("s%1c%2").arg(site).arg(i)),
                qPrintable(domain), "/", false, Future.addDays(-1)));
    }
    NetworkCookieJar writer;
    writer.replaceAllCookies(cookies);
    QCOMPARE(writer.collectAllCookies().size(), 3190);

    NetworkCookieJar jar;
    QVERIFY(jar.restoreCookies(writer.serializeCookies()));
    // example.com loses its session cookies; of all, the 180 that expire
    // first leave, in file order where they tie: site0.org's, then 30 of
    // site1.org's.
    QCOMPARE(jar.collectAllCookies().size(), NetworkCookieJar::MaximumCookies);
    QCOMPARE(countInDomain(jar, QStringLiteral("example.com")), 180);
    QVERIFY(!stored(jar).contains(QStringLiteral("session9=v")));
    QCOMPARE(countInDomain(jar, QStringLiteral("site0.org")), 0);
    QCOMPARE(countInDomain(jar, QStringLiteral("site1.org")), 120);
    QVERIFY(stored(jar).contains(QStringLiteral("s1c30=v")));
    QCOMPARE(countInDomain(jar, QStringLiteral("site19.org")), 150);

    // What is within the limits comes back byte for byte.
    NetworkCookieJar again;
    QVERIFY(again.restoreCookies(jar.serializeCookies()));
    QCOMPARE(again.serializeCookies(), jar.serializeCookies());
}

void tst_NetworkCookieJar::changesAreReportedAsStored_data()
{
    // The Set-Cookie lines of one reply, after a=1 is stored; the changes.
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QStringList>("changes");
    const QByteArray expired = "; expires=Thu, 01-Jan-1970 00:00:01 GMT";
    QTest::newRow("new cookie, with the domain and path it got")
        << QByteArrayList { "b=1" } << QStringList { "b|shop.example.com|/docs/" };
    QTest::newRow("the same again") << QByteArrayList { "a=1; path=/" } << QStringList();
    QTest::newRow("a new value") << QByteArrayList { "a=2; path=/" }
                                 << QStringList { "a|shop.example.com|/" };
    QTest::newRow("deleted") << QByteArrayList { "a=1; path=/" + expired }
                             << QStringList { "-a|shop.example.com|/" };
    QTest::newRow("deleting one not held")
        << QByteArrayList { "z=1; path=/" + expired } << QStringList { "-z|shop.example.com|/" };
    QTest::newRow("refused") << QByteArrayList { "f=1; domain=other.com" } << QStringList();
}

void tst_NetworkCookieJar::changesAreReportedAsStored()
{
    QFETCH(QByteArrayList, lines);
    QFETCH(QStringList, changes);
    const QUrl url(QStringLiteral("http://shop.example.com/docs/page"));
    ChangeRecordingJar jar;
    jar.setCookiesFromUrl(QNetworkCookie::parseCookies("a=1; path=/"), url);
    jar.changes.clear();
    QList<QNetworkCookie> cookies;
    for (const QByteArray &line : qAsConst(lines))
        cookies += QNetworkCookie::parseCookies(line);
    jar.setCookiesFromUrl(cookies, url);
    QCOMPARE(jar.changes, changes);
}

void tst_NetworkCookieJar::adoptionKeepsTheUseOfUnchangedCookies()
{
    const QUrl page(QStringLiteral("http://example.com/p0/"));
    NetworkCookieJar jar;
    QList<QNetworkCookie> cookies;
    for (int i = 0; i < NetworkCookieJar::MaximumCookiesPerDomain; ++i) {
        cookies.append(makeCookie(qPrintable(QStringLiteral("c%1").arg(i)), "example.com",
            qPrintable(QStringLiteral("/p%1").arg(i)), false, Future));
        jar.setCookiesFromUrl({ cookies.last() }, page);
    }
    // c0, set first, is now the cookie used last.
    QCOMPARE(names(jar.cookiesForUrl(page)), QStringList { "c0" });

    QList<QNetworkCookie> adopted = cookies;
    adopted[5].setValue("changed");
    adopted.removeAt(7);
    adopted.append(makeCookie("n1", "example.com", "/", false, Future));
    adopted.append(makeCookie("n2", "example.com", "/", false, Future));
    jar.adoptCookies(adopted);
    // One place was free (c7's); the second newcomer evicts the least
    // recently used cookie, c1, not c0. The changed c5 counts as new.
    const QStringList held = stored(jar);
    QCOMPARE(held.size(), NetworkCookieJar::MaximumCookiesPerDomain);
    QVERIFY(held.contains(QStringLiteral("c0=v")));
    QVERIFY(!held.contains(QStringLiteral("c1=v")));
    QVERIFY(!held.contains(QStringLiteral("c7=v")));
    QVERIFY(held.contains(QStringLiteral("c5=changed")));
    QVERIFY(!held.contains(QStringLiteral("c5=v")));
    QVERIFY(held.contains(QStringLiteral("n1=v")));
    QVERIFY(held.contains(QStringLiteral("n2=v")));
}

KAVRA_UNIT_TEST_MAIN(tst_NetworkCookieJar)
#include "tst_networkcookiejar.moc"
