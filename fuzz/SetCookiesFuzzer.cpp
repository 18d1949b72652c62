// Arbitrary Set-Cookie headers delivered for arbitrary URLs. The input is
// the URL, a newline, then header lines.
#include "network/NetworkCookieJar.h"

#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const int newline = input.indexOf('\n');
    if (newline < 0)
        return 0;
    const QUrl url = QUrl::fromEncoded(input.left(newline));
    const QList<QNetworkCookie> cookies = QNetworkCookie::parseCookies(input.mid(newline + 1));

    NetworkCookieJar jar;
    jar.setCookiesFromUrl(cookies, url);
    jar.setCookiesFromUrl(cookies, url);
    jar.cookiesForUrl(url);
    QUrl https = url;
    https.setScheme(QStringLiteral("https"));
    jar.cookiesForUrl(https);

    // Every stored cookie survives the file. (Not always byte for byte: a
    // zero byte in a path decoded from the URL ends the path when the raw
    // form is parsed again.)
    NetworkCookieJar copy;
    if (!copy.restoreCookies(jar.serializeCookies())
        || copy.collectAllCookies().size() != jar.collectAllCookies().size())
        __builtin_trap();
    jar.removeSessionAndExpiredCookies();
    return 0;
}
