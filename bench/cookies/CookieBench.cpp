// Lookup cost of the cookie store against Qt's stock jar holding the same
// cookies, and the cost of a save/load round trip of the cookie file.
// Usage: kavra-bench-cookies [sizes...]   (default 1000 10000 100000)
#include "network/CookieJar.h"
#include "network/NetworkCookieJar.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkCookieJar>
#include <QTemporaryDir>
#include <QUrl>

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
        {
            CookieJar jar(path);
            jar.replaceAllCookies(cookies);
            QElapsedTimer clock;
            clock.start();
            jar.save();
            saveMs = clock.nsecsElapsed() / 1e6;
        }
        {
            QElapsedTimer clock;
            clock.start();
            CookieJar jar(path);
            loadMs = clock.nsecsElapsed() / 1e6;
            if (jar.collectAllCookies().size() != count)
                fprintf(stderr, "round trip kept %d of %d cookies\n",
                    int(jar.collectAllCookies().size()), count);
        }
        printf("| %d | %.2f | %.2f | %.0f | %.1f | %.1f | %lld |\n", count, oursNs / 1000,
            stockNs / 1000, stockNs / oursNs, saveMs, loadMs, QFileInfo(path).size() / 1024);
        fflush(stdout);
    }
    return 0;
}
