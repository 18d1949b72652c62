#include "NetworkCookieJar.h"

#include "CookieTree.h"

#include <QDataStream>
#include <QDateTime>
#include <QHostAddress>
#include <QUrl>

#include <algorithm>
#include <iterator>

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

} // namespace

class NetworkCookieJarPrivate
{
public:
    CookieTree root;
    bool twoLevelListLoaded = false;
    QStringList twoLevelList;
};

NetworkCookieJar::NetworkCookieJar(QObject *parent)
    : QNetworkCookieJar(parent)
    , d(std::make_unique<NetworkCookieJarPrivate>())
{ }

NetworkCookieJar::~NetworkCookieJar() = default;

bool NetworkCookieJar::isTwoLevelTld(const QString &label) const
{
    if (!d->twoLevelListLoaded) {
        for (const char *tld : TwoLevelTlds)
            d->twoLevelList.append(QLatin1String(tld));
        d->twoLevelListLoaded = true;
    }
    return std::binary_search(d->twoLevelList.cbegin(), d->twoLevelList.cend(), label);
}

bool NetworkCookieJar::isAddress(const QString &host)
{
    return !QHostAddress(host).isNull();
}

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
    if (domainLabels.size() == 2 && isTwoLevelTld(domainLabels.last()))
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
    for (QNetworkCookie cookie : cookieList) {
        if (cookie.path().size() > MaximumPathLength)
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
        if (const CookieTree *node = d->root.find(key)) {
            const QList<QNetworkCookie> &existing = node->cookies();
            const auto predecessor
                = std::find_if(existing.cbegin(), existing.cend(), [&](const QNetworkCookie &old) {
                      return old.name() == cookie.name() && old.domain() == cookie.domain()
                          && old.path() == cookie.path();
                  });
            if (predecessor != existing.cend()) {
                const QNetworkCookie old = *predecessor;
                d->root.remove(key, old);
            }
        }
        if (alreadyExpired)
            continue;
        d->root.insert(key, cookie);
        stored = true;
    }
    return stored;
}

QList<QNetworkCookie> NetworkCookieJar::cookiesForUrl(const QUrl &url) const
{
    const QString scheme = url.scheme().toLower();
    const QString host = scheme == QLatin1String("file") ? QStringLiteral("localhost") : url.host();
    QStringList labels = CookieTree::hostLabels(host);

    QList<QNetworkCookie> candidates;
    if (const CookieTree *node = d->root.find(labels))
        candidates = node->cookies();
    if (labels.size() > 2 && !isAddress(host)) {
        // Never up to a label under which anyone may register a name.
        const int depth = isTwoLevelTld(labels.last()) ? 3 : 2;
        labels.removeFirst();
        while (labels.size() >= depth) {
            if (const CookieTree *node = d->root.find(labels))
                candidates += node->cookies();
            labels.removeFirst();
        }
    }
    if (candidates.isEmpty())
        return candidates;

    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString path = normalizedUrlPath(url);
    const bool secure = scheme == QLatin1String("https");
    QList<QNetworkCookie> result;
    for (const QNetworkCookie &cookie : qAsConst(candidates)) {
        if (!cookiePathMatches(cookie, path) || (cookie.isSecure() && !secure))
            continue;
        if (isExpired(cookie, now)) {
            d->root.remove(CookieTree::hostLabels(cookie.domain()), cookie);
            continue;
        }
        result.append(cookie);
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
    if (data.isEmpty())
        return false;
    QDataStream stream(data);
    stream.setVersion(QDataStream::Qt_4_7);
    qint32 magic = 0;
    qint32 version = 0;
    stream >> magic >> version;
    if (stream.status() != QDataStream::Ok || magic != FileMagic || version != FileVersion)
        return false;
    d->root.read(stream);
    return true;
}

void NetworkCookieJar::replaceAllCookies(const QList<QNetworkCookie> &cookies)
{
    d->root.clear();
    for (const QNetworkCookie &cookie : cookies)
        d->root.insert(CookieTree::hostLabels(cookie.domain()), cookie);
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
    const QList<QNetworkCookie> cookies = collectAllCookies();
    for (const QNetworkCookie &cookie : cookies) {
        if (cookie.isSessionCookie() || cookie.expirationDate() < now)
            d->root.remove(CookieTree::hostLabels(cookie.domain()), cookie);
    }
}
