#include "core/network/NetworkCookieJar.h"

#include "core/network/CookieTree.h"

#include <QDataStream>
#include <QDateTime>
#include <QHostAddress>
#include <QUrl>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace {

const qint32 FileMagic = 174;
const qint32 FileVersion = 1;
const int MaximumPathLength = 1024;

// Country top-level labels under which names are registered at the second
// level (example.co.uk, not example.uk). Sorted, for binary search.
const char *const TwoLevelTlds[] = { "ao", "ar", "arpa", "bd", "bn", "br", "co", "cr", "cy", "do",
    "eg", "et", "fj", "fk", "gh", "gn", "gu", "id", "il", "jm", "ke", "kh", "ki", "kw", "kz", "lb",
    "lc", "lr", "ls", "ml", "mm", "mv", "mw", "mx", "my", "ng", "ni", "np", "nz", "om", "pa", "pe",
    "pg", "pw", "py", "qa", "sa", "sb", "sv", "sy", "th", "tn", "tz", "uk", "uy", "va", "ve", "ye",
    "yu", "za", "zm", "zw" };

QString normalizedUrlPath(const QUrl &url)
{
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

bool cookiePathMatches(const QNetworkCookie &cookie, const QString &normalizedPath)
{
    QString path = cookie.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return normalizedPath.startsWith(path);
}

bool isExpired(const QNetworkCookie &cookie, const QDateTime &now)
{
    return !cookie.isSessionCookie() && cookie.expirationDate() < now;
}

bool isAddress(const QString &host)
{
    return !QHostAddress(host).isNull();
}

// Leaves the stream at the root node when the data is a cookie file.
bool readFileHeader(QDataStream &stream)
{
    if (stream.atEnd())
        return false;
    stream.setVersion(QDataStream::Qt_4_7);
    qint32 magic = 0;
    qint32 version = 0;
    stream >> magic >> version;
    return stream.status() == QDataStream::Ok && magic == FileMagic && version == FileVersion;
}

} // namespace

class NetworkCookieJarPrivate
{
public:
    bool isTwoLevelTld(const QString &label);
    // The domain whose limit a key counts against: the key's last two labels,
    // three under a label that registers names at the second level, an
    // address whole. Every node that one lookup reads lies in one domain.
    QString domainOf(const QStringList &key);

    // Stores the cookie at the end of the key's node as the most recently
    // used one, then makes room under the limits.
    void store(const QStringList &key, const QNetworkCookie &cookie);
    void drop(const CookieTree::Entry *entry);
    // Sent, so used now.
    void touch(CookieTree::Entry *entry);
    // After the tree was filled from a file or a list: every entry's use in
    // the stand-in order of a store that knows no uses.
    void recountUses();
    void limitDomain(const QString &domain);
    void limitTotal();

    CookieTree root;
    bool twoLevelListLoaded = false;
    QStringList twoLevelList;

    struct Use
    {
        CookieTree::Entry *entry;
        QString domain;
    };
    // Every stored cookie by its last use, least recent first. Uses are
    // numbered, never reused, and only grow.
    std::map<quint64, Use> uses;
    // The uses of each domain's cookies.
    QHash<QString, std::set<quint64>> domainUses;
    quint64 lastUse = 0;
};

bool NetworkCookieJarPrivate::isTwoLevelTld(const QString &label)
{
    if (!twoLevelListLoaded) {
        for (const char *tld : TwoLevelTlds)
            twoLevelList.append(QLatin1String(tld));
        twoLevelListLoaded = true;
    }
    return std::binary_search(twoLevelList.cbegin(), twoLevelList.cend(), label);
}

QString NetworkCookieJarPrivate::domainOf(const QStringList &key)
{
    const QString whole = key.join(QLatin1Char('.'));
    if (key.isEmpty() || isAddress(whole))
        return whole;
    const int depth = isTwoLevelTld(key.last()) ? 3 : 2;
    return key.mid(std::max(0, key.size() - depth)).join(QLatin1Char('.'));
}

void NetworkCookieJarPrivate::store(const QStringList &key, const QNetworkCookie &cookie)
{
    CookieTree::Entry *entry = root.insert(key, cookie);
    const QString domain = domainOf(key);
    entry->lastUse = ++lastUse;
    uses.emplace_hint(uses.end(), entry->lastUse, Use { entry, domain });
    domainUses[domain].insert(entry->lastUse);
    limitDomain(domain);
    limitTotal();
}

void NetworkCookieJarPrivate::drop(const CookieTree::Entry *entry)
{
    const auto use = uses.find(entry->lastUse);
    const auto domain = domainUses.find(use->second.domain);
    domain->erase(entry->lastUse);
    if (domain->empty())
        domainUses.erase(domain);
    uses.erase(use);
    root.erase(entry);
}

void NetworkCookieJarPrivate::touch(CookieTree::Entry *entry)
{
    auto use = uses.extract(entry->lastUse);
    std::set<quint64> &domain = domainUses[use.mapped().domain];
    domain.erase(entry->lastUse);
    entry->lastUse = ++lastUse;
    domain.insert(domain.end(), entry->lastUse);
    use.key() = entry->lastUse;
    uses.insert(uses.end(), std::move(use));
}

void NetworkCookieJarPrivate::limitDomain(const QString &domain)
{
    for (;;) {
        const auto domainUse = domainUses.constFind(domain);
        if (domainUse == domainUses.constEnd()
            || domainUse->size() <= size_t(NetworkCookieJar::MaximumCookiesPerDomain))
            break;
        drop(uses.at(*domainUse->begin()).entry);
    }
}

void NetworkCookieJarPrivate::limitTotal()
{
    while (uses.size() > size_t(NetworkCookieJar::MaximumCookies))
        drop(uses.begin()->second.entry);
}

void NetworkCookieJarPrivate::recountUses()
{
    struct Found
    {
        CookieTree::Entry *entry;
        QString domain;
    };
    std::vector<Found> found;
    root.forEachEntry([&](const QStringList &key, CookieTree::Entry &entry) {
        found.push_back(Found { &entry, domainOf(key) });
    });
    // A session cookie in a file outlived its session; of the others, the
    // one that expires first has the least left to lose.
    const auto expiry = [](const Found &found) {
        const QNetworkCookie &cookie = found.entry->cookie;
        return std::make_pair(!cookie.isSessionCookie(), cookie.expirationDate());
    };
    std::stable_sort(found.begin(), found.end(),
        [&](const Found &a, const Found &b) { return expiry(a) < expiry(b); });

    uses.clear();
    domainUses.clear();
    for (const Found &cookie : found) {
        cookie.entry->lastUse = ++lastUse;
        uses.emplace_hint(uses.end(), cookie.entry->lastUse, Use { cookie.entry, cookie.domain });
        domainUses[cookie.domain].insert(cookie.entry->lastUse);
    }
}

NetworkCookieJar::NetworkCookieJar(QObject *parent)
    : QNetworkCookieJar(parent)
    , d(std::make_unique<NetworkCookieJarPrivate>())
{ }

NetworkCookieJar::~NetworkCookieJar() = default;

bool NetworkCookieJar::cookieDomainAcceptable(const QNetworkCookie &cookie, const QUrl &url) const
{
    QString domain = cookie.domain().simplified().toLower();
    domain.remove(QLatin1Char(' '));
    const QStringList domainLabels = CookieTree::hostLabels(domain);
    if (domainLabels.isEmpty())
        return false;
    if (domainLabels.size() == 1) {
        if (domainLabels.first() != QLatin1String("localhost"))
            return false;
        if (url.scheme().toLower() == QLatin1String("file"))
            return true;
    }
    if (domainLabels.size() == 2 && d->isTwoLevelTld(domainLabels.last()))
        return false;
    // The labels of an address are no domains: 10.0.0.1 may not set a cookie
    // for "0.1", which every address ending in .0.1 would then receive.
    if (isAddress(url.host()))
        return domainLabels.join(QLatin1Char('.')) == url.host().toLower();

    QStringList hostLabels = url.host().toLower().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (hostLabels.isEmpty() || hostLabels.size() < domainLabels.size())
        return false;
    hostLabels.erase(hostLabels.begin(), hostLabels.end() - domainLabels.size());
    return hostLabels == domainLabels;
}

bool NetworkCookieJar::setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString urlPath = url.path();
    QString defaultPath = urlPath.left(urlPath.lastIndexOf(QLatin1Char('/')) + 1);
    if (defaultPath.isEmpty())
        defaultPath = QStringLiteral("/");

    bool stored = false;
    const int considered = std::min(cookieList.size(), MaximumCookiesPerCall);
    for (int i = 0; i < considered; ++i) {
        QNetworkCookie cookie = cookieList.at(i);
        if (cookie.path().size() > MaximumPathLength
            || cookie.name().size() + cookie.value().size() > MaximumCookieSize)
            continue;
        const bool alreadyExpired = isExpired(cookie, now);
        if (cookie.path().isEmpty())
            cookie.setPath(defaultPath);
        if (cookie.domain().isEmpty()) {
            const QString host = url.host().toLower();
            if (host.isEmpty())
                continue;
            cookie.setDomain(host);
        } else if (!cookieDomainAcceptable(cookie, url)) {
            continue;
        }

        const QStringList key = CookieTree::hostLabels(cookie.domain());
        bool changed = true;
        if (CookieTree *node = d->root.find(key)) {
            if (const CookieTree::Entry *predecessor = node->findSame(cookie)) {
                changed = alreadyExpired
                    || predecessor->cookie.toRawForm(QNetworkCookie::Full)
                        != cookie.toRawForm(QNetworkCookie::Full);
                d->drop(predecessor);
            }
        }
        if (changed)
            cookieChanged(cookie);
        if (alreadyExpired)
            continue;
        d->store(key, cookie);
        stored = true;
    }
    return stored;
}

QList<QNetworkCookie> NetworkCookieJar::cookiesForUrl(const QUrl &url) const
{
    const QString scheme = url.scheme().toLower();
    const QString host = scheme == QLatin1String("file") ? QStringLiteral("localhost") : url.host();
    QStringList labels = CookieTree::hostLabels(host);

    std::vector<CookieTree::Entry *> candidates;
    const auto collect = [&](const QStringList &key) {
        if (CookieTree *node = d->root.find(key))
            node->listEntries(candidates);
    };
    collect(labels);
    if (labels.size() > 2 && !isAddress(host)) {
        // Never up to a label under which anyone may register a name.
        const int depth = d->isTwoLevelTld(labels.last()) ? 3 : 2;
        labels.removeFirst();
        while (labels.size() >= depth) {
            collect(labels);
            labels.removeFirst();
        }
    }
    if (candidates.empty())
        return QList<QNetworkCookie>();

    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString path = normalizedUrlPath(url);
    const bool secure = scheme == QLatin1String("https");
    QList<QNetworkCookie> result;
    for (CookieTree::Entry *entry : candidates) {
        const QNetworkCookie &cookie = entry->cookie;
        if (!cookiePathMatches(cookie, path) || (cookie.isSecure() && !secure))
            continue;
        if (isExpired(cookie, now)) {
            d->drop(entry);
            continue;
        }
        result.append(cookie);
        d->touch(entry);
    }
    // Any order among equal path lengths would do; a stable one keeps the
    // most specific domain first.
    std::stable_sort(
        result.begin(), result.end(), [](const QNetworkCookie &a, const QNetworkCookie &b) {
            return a.path().size() > b.path().size();
        });
    return result;
}

QByteArray NetworkCookieJar::serializeCookies() const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    // The layout Qt 4 wrote, which other readers of the file expect.
    stream.setVersion(QDataStream::Qt_4_7);
    stream << FileMagic << FileVersion;
    d->root.write(stream);
    return data;
}

bool NetworkCookieJar::restoreCookies(const QByteArray &data)
{
    QDataStream stream(data);
    if (!readFileHeader(stream))
        return false;
    d->root.read(stream);
    d->recountUses();
    // A file from before the limits, or from another writer, may hold more.
    const QStringList domains = d->domainUses.keys();
    for (const QString &domain : domains)
        d->limitDomain(domain);
    d->limitTotal();
    return true;
}

bool NetworkCookieJar::parseCookieFile(const QByteArray &data, QList<QNetworkCookie> *cookies)
{
    QDataStream stream(data);
    if (!readFileHeader(stream))
        return false;
    CookieTree root;
    root.read(stream);
    cookies->clear();
    root.collect(*cookies);
    return true;
}

void NetworkCookieJar::replaceAllCookies(const QList<QNetworkCookie> &cookies)
{
    d->root.clear();
    for (const QNetworkCookie &cookie : cookies)
        d->root.insert(CookieTree::hostLabels(cookie.domain()), cookie);
    d->recountUses();
}

QList<QNetworkCookie> NetworkCookieJar::collectAllCookies() const
{
    QList<QNetworkCookie> cookies;
    d->root.collect(cookies);
    return cookies;
}

void NetworkCookieJar::removeSessionAndExpiredCookies()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    std::vector<const CookieTree::Entry *> gone;
    d->root.forEachEntry([&](const QStringList &, CookieTree::Entry &entry) {
        if (entry.cookie.isSessionCookie() || entry.cookie.expirationDate() < now)
            gone.push_back(&entry);
    });
    for (const CookieTree::Entry *entry : gone)
        d->drop(entry);
}

void NetworkCookieJar::adoptCookies(const QList<QNetworkCookie> &cookies)
{
    QHash<CookieTree::Identity, QByteArray> wanted;
    wanted.reserve(cookies.size());
    for (const QNetworkCookie &cookie : cookies) {
        const CookieTree::Identity identity = CookieTree::identityOf(cookie);
        if (!wanted.contains(identity))
            wanted.insert(identity, cookie.toRawForm(QNetworkCookie::Full));
    }
    std::vector<const CookieTree::Entry *> gone;
    d->root.forEachEntry([&](const QStringList &, CookieTree::Entry &entry) {
        const auto found = wanted.find(CookieTree::identityOf(entry.cookie));
        if (found == wanted.end() || *found != entry.cookie.toRawForm(QNetworkCookie::Full))
            gone.push_back(&entry);
        else
            wanted.erase(found);
    });
    for (const CookieTree::Entry *entry : gone)
        d->drop(entry);
    for (const QNetworkCookie &cookie : cookies) {
        if (wanted.remove(CookieTree::identityOf(cookie)) > 0)
            d->store(CookieTree::hostLabels(cookie.domain()), cookie);
    }
}

void NetworkCookieJar::cookieChanged(const QNetworkCookie &) { }
