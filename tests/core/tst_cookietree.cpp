#include "core/network/CookieTree.h"

#include "UnitTestMain.h"

#include <QDataStream>

namespace {

QNetworkCookie cookie(const char *name, const char *domain)
{
    QNetworkCookie result(name, "v");
    result.setDomain(QString::fromLatin1(domain));
    result.setPath(QStringLiteral("/"));
    return result;
}

QStringList key(const char *domain)
{
    return CookieTree::hostLabels(QString::fromLatin1(domain));
}

} // namespace

class tst_CookieTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostLabels_data();
    void hostLabels();
    void labelsStaySortedAndFindTakesLabelsFromTheRight();
    void removeTakesTheFirstEqualCookieOnly();
    void removePrunesOnlyTheChainItEmptied();
    void entriesAreFoundByIdentityAndKeepTheirOrder();
    void eraseReachesANodeOutOfOrder();
};

void tst_CookieTree::hostLabels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("plain") << "shop.example.com" << QStringList { "shop", "example", "com" };
    QTest::newRow("final-dot") << "shop.example.com." << QStringList { "shop", "example", "com" };
    QTest::newRow("leading-dot") << ".example.com" << QStringList { "example", "com" };
    QTest::newRow("middle-empty-kept") << "a..b" << QStringList { "a", "", "b" };
    QTest::newRow("dots-only") << "..." << QStringList();
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("case-kept") << "Example.COM" << QStringList { "Example", "COM" };
}

void tst_CookieTree::hostLabels()
{
    QFETCH(QString, text);
    QFETCH(QStringList, labels);
    QCOMPARE(CookieTree::hostLabels(text), labels);
}

void tst_CookieTree::labelsStaySortedAndFindTakesLabelsFromTheRight()
{
    CookieTree root;
    for (const char *domain : { "zeta.org", "b.example.com", "a.example.com", "example.com",
             "Z.com", "alpha.org", "c.example.com" })
        root.insert(key(domain), cookie("n", domain));

    QCOMPARE(root.labels(), (QStringList { "com", "org" }));
    const CookieTree *com = root.find({ "com" });
    QVERIFY(com);
    QCOMPARE(com->labels(), (QStringList { "Z", "example" })); // by UTF-16 code unit
    QCOMPARE(root.find(key("example.com"))->labels(), (QStringList { "a", "b", "c" }));
    QCOMPARE(root.find(key("b.example.com"))->cookies().value(0).domain(),
        QStringLiteral("b.example.com"));
    QCOMPARE(root.find(QStringList()), &root);
    QVERIFY(!root.find(key("example.org")));
    QVERIFY(!root.find(key("d.example.com")));
    QVERIFY(!root.find(key("x.b.example.com")));

    QList<QNetworkCookie> all;
    root.collect(all);
    QStringList order;
    for (const QNetworkCookie &c : all)
        order << c.domain();
    QCOMPARE(order,
        (QStringList { "Z.com", "example.com", "a.example.com", "b.example.com", "c.example.com",
            "alpha.org", "zeta.org" }));
}

void tst_CookieTree::removeTakesTheFirstEqualCookieOnly()
{
    CookieTree root;
    const QNetworkCookie a = cookie("a", "example.com");
    QNetworkCookie other = a;
    other.setValue("w");
    root.insert(key("example.com"), a);
    root.insert(key("example.com"), other);
    root.insert(key("example.com"), a);

    QVERIFY(!root.remove(key("example.org"), a));
    QVERIFY(!root.remove(key("example.com"), cookie("b", "example.com")));
    QVERIFY(root.remove(key("example.com"), a));
    QCOMPARE(root.find(key("example.com"))->cookies(), (QList<QNetworkCookie> { other, a }));
}

void tst_CookieTree::removePrunesOnlyTheChainItEmptied()
{
    CookieTree root;
    const QNetworkCookie deep = cookie("n", "x.y.example.com");
    const QNetworkCookie sibling = cookie("n", "z.example.com");
    root.insert(key("x.y.example.com"), deep);
    root.insert(key("z.example.com"), sibling);

    QVERIFY(root.remove(key("x.y.example.com"), deep));
    // y held nothing else and goes with x; example still has z.
    QCOMPARE(root.find(key("example.com"))->labels(), QStringList { "z" });
    QVERIFY(root.remove(key("z.example.com"), sibling));
    QCOMPARE(root.childCount(), 0);
    QVERIFY(root.labels().isEmpty());

    // A node that keeps cookies of its own stops the pruning.
    const QNetworkCookie parent = cookie("p", "example.com");
    root.insert(key("example.com"), parent);
    root.insert(key("x.example.com"), deep);
    QVERIFY(root.remove(key("x.example.com"), deep));
    QCOMPARE(root.find(key("example.com"))->cookies(), QList<QNetworkCookie> { parent });
    QCOMPARE(root.find(key("example.com"))->childCount(), 0);
}

void tst_CookieTree::entriesAreFoundByIdentityAndKeepTheirOrder()
{
    CookieTree root;
    const QStringList node = key("example.com");
    for (int i = 0; i < 1000; ++i)
        root.insert(node, cookie(qPrintable(QStringLiteral("c%1").arg(i)), "example.com"));
    // An unchecked insert may repeat an identity; the first one counts.
    QNetworkCookie repeated = cookie("c500", "example.com");
    repeated.setValue("second");
    const CookieTree::Entry *second = root.insert(node, repeated);

    CookieTree *found = root.find(node);
    QCOMPARE(found->cookieCount(), 1001);
    CookieTree::Entry *first = found->findSame(repeated);
    QVERIFY(first && first != second);
    QCOMPARE(first->cookie.value(), QByteArray("v"));
    QNetworkCookie otherPath = cookie("c500", "example.com");
    otherPath.setPath(QStringLiteral("/p"));
    QVERIFY(!found->findSame(otherPath));
    QVERIFY(!found->findSame(cookie("c500", "Example.com")));

    root.erase(first);
    QCOMPARE(found->findSame(repeated), second);
    const QList<QNetworkCookie> rest = found->cookies();
    QCOMPARE(rest.size(), 1000);
    QCOMPARE(rest.at(499).name(), QByteArray("c499"));
    QCOMPARE(rest.at(500).name(), QByteArray("c501"));
    QCOMPARE(rest.last().value(), QByteArray("second"));
    root.erase(second);
    QVERIFY(!found->findSame(repeated));
}

void tst_CookieTree::eraseReachesANodeOutOfOrder()
{
    // Labels b, a as a damaged file may hold them: a lookup by key cannot
    // find a, but its entry can still leave, and its node with it.
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    const QByteArray raw = "n=v; domain=a; path=/";
    stream << quint32(0) << quint32(2) << QStringLiteral("b") << QStringLiteral("a") << quint32(2);
    stream << quint32(1) << raw << quint32(0) << quint32(0);
    stream << quint32(1) << raw << quint32(0) << quint32(0);

    CookieTree root;
    QDataStream in(data);
    root.read(in);
    QCOMPARE(root.labels(), (QStringList { "b", "a" }));
    QVERIFY(!root.find({ "a" }));
    std::vector<const CookieTree::Entry *> entries;
    QStringList keys;
    root.forEachEntry([&](const QStringList &key, CookieTree::Entry &entry) {
        keys << key.join(QLatin1Char('.'));
        entries.push_back(&entry);
    });
    QCOMPARE(keys, (QStringList { "b", "a" }));
    root.erase(entries.at(1));
    QCOMPARE(root.labels(), QStringList { "b" });
    QCOMPARE(root.childCount(), 1);
    root.erase(entries.at(0));
    QCOMPARE(root.childCount(), 0);
}

KAVRA_UNIT_TEST_MAIN(tst_CookieTree)
#include "tst_cookietree.moc"
