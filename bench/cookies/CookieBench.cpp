// Lookup cost of the cookie store against Qt's stock jar holding the same
// cookies, and the cost of a save/load round trip of the cookie file; then a
// page that writes one cookie after another through the persistent jar, as
// document.cookie does, and one response that sets as many at once.
// Usage: kavra-bench-cookies [sizes...]   (default 1000 10000 100000)
#include "core/network/CookieJar.h"
#include "core/network/NetworkCookieJar.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkCookieJar>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace {

const int CookiesPerSite = 10;

class StockJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::setAllCookies;
};

// Half of each site's cookies for the whole site, half for its shop host.
QList<QNetworkCookie> makeCookies(int count)
{
    const QDateTime expiry = QDateTime::currentDateTimeUtc().addDays(365);
    QList<QNetworkCookie> cookies;
    cookies.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int site = i / CookiesPerSite;
        QNetworkCookie cookie("c" + QByteArray::number(i % CookiesPerSite), "value");
        cookie.setDomain(i % 2 ? QStringLiteral("shop.site%1.com").arg(site)
                               : QStringLiteral(".site%1.com").arg(site));
        cookie.setPath(QStringLiteral("/"));
        cookie.setExpirationDate(expiry);
        cookies.append(cookie);
    }
    return cookies;
}

// Mean nanoseconds per lookup, over at least 200 ms of lookups.
double lookupNs(const QNetworkCookieJar &jar, const QUrl &url, int expected)
{
    int found = 0;
    qint64 rounds = 0;
    QElapsedTimer clock;
    clock.start();
    do {
        for (int i = 0; i < 16; ++i)
            found = jar.cookiesForUrl(url).size();
        rounds += 16;
    } while (clock.elapsed() < 200);
    if (found != expected)
        fprintf(stderr, "lookup found %d cookies, expected %d\n", found, expected);
    return double(clock.nsecsElapsed()) / double(rounds);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QByteArray(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = { 1000, 10000, 100000 };

    QTemporaryDir dir;
    printf("| cookies | lookup, ours (µs) | lookup, QNetworkCookieJar (µs) | stock / ours "
           "| save (ms) | load (ms) | file (KB) |\n");
    printf("|---:|---:|---:|---:|---:|---:|---:|\n");
    for (int count : qAsConst(sizes)) {
        const QList<QNetworkCookie> cookies = makeCookies(count);
        const QUrl url(QStringLiteral("http://shop.site%1.com/").arg(count / CookiesPerSite / 2));

        NetworkCookieJar ours;
        ours.replaceAllCookies(cookies);
        StockJar stock;
        stock.setAllCookies(cookies);
        const double oursNs = lookupNs(ours, url, CookiesPerSite);
        const double stockNs = lookupNs(stock, url, CookiesPerSite);

        const QString path = dir.filePath(QStringLiteral("cookies-%1").arg(count));
        double saveMs = 0;
        double loadMs = 0;
        qint64 fileBytes = 0;
        {
            CookieJar jar(path);
            jar.replaceAllCookies(cookies);
            QElapsedTimer clock;
            clock.start();
            jar.save();
            saveMs = clock.nsecsElapsed() / 1e6;
            fileBytes = QFileInfo(path).size();
        }
        {
            QElapsedTimer clock;
            clock.start();
            CookieJar jar(path);
            loadMs = clock.nsecsElapsed() / 1e6;
            // A file beyond the store's limit is trimmed as it loads.
            const int expected = std::min(count, int(NetworkCookieJar::MaximumCookies));
            if (jar.collectAllCookies().size() != expected)
                fprintf(stderr, "round trip kept %d of %d cookies\n",
                    int(jar.collectAllCookies().size()), expected);
        }
        printf("| %d | %.2f | %.2f | %.0f | %.1f | %.1f | %lld |\n", count, oursNs / 1000,
            stockNs / 1000, stockNs / oursNs, saveMs, loadMs, fileBytes / 1024);
        fflush(stdout);
    }

    printf("\n| page writes | one cookie per call (ms) | all in one call (ms) | kept | "
           "lookup after (µs) |\n");
    printf("|---:|---:|---:|---:|---:|\n");
    for (int count : qAsConst(sizes)) {
        const QUrl url(QStringLiteral("http://shop.example.com/"));
        QList<QList<QNetworkCookie>> writes;
        QList<QNetworkCookie> all;
        for (int i = 0; i < count; ++i) {
            writes.append(QNetworkCookie::parseCookies("c" + QByteArray::number(i) + "=value"));
            all += writes.last();
        }
        CookieJar jar(dir.filePath(QStringLiteral("page-%1").arg(count)));
        QElapsedTimer clock;
        clock.start();
        for (const QList<QNetworkCookie> &write : qAsConst(writes))
            jar.setCookiesFromUrl(write, url);
        const double oneByOneMs = clock.nsecsElapsed() / 1e6;
        const int kept = jar.collectAllCookies().size();
        const double afterNs = lookupNs(jar, url, kept);

        NetworkCookieJar response;
        clock.restart();
        response.setCookiesFromUrl(all, url);
        const double oneCallMs = clock.nsecsElapsed() / 1e6;
        printf("| %d | %.1f | %.2f | %d | %.2f |\n", count, oneByOneMs, oneCallMs, kept,
            afterNs / 1000);
        fflush(stdout);
    }
    return 0;
}
