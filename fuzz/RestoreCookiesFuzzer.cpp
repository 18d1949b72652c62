// Feeds arbitrary bytes to the cookie file reader, then uses the store that
// came of it: lookups, a change, and a second round trip.
#include "network/NetworkCookieJar.h"

#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    NetworkCookieJar jar;
    if (!jar.restoreCookies(QByteArray(reinterpret_cast<const char *>(data), int(size))))
        return 0;
    jar.cookiesForUrl(QUrl(QStringLiteral("https://shop.example.com/a/")));
    jar.cookiesForUrl(QUrl(QStringLiteral("file:///tmp/page.html")));
    jar.setCookiesFromUrl(
        QNetworkCookie::parseCookies("n=1"), QUrl(QStringLiteral("http://shop.example.com/")));
    NetworkCookieJar copy;
    if (!copy.restoreCookies(jar.serializeCookies())
        || copy.collectAllCookies().size() != jar.collectAllCookies().size())
        __builtin_trap();
    jar.removeSessionAndExpiredCookies();
    return 0;
}
