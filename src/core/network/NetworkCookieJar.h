#ifndef KAVRA_NETWORKCOOKIEJAR_H
#define KAVRA_NETWORKCOOKIEJAR_H

#include <QNetworkCookie>
#include <QNetworkCookieJar>

#include <memory>

class NetworkCookieJarPrivate;

// The cookie store behind every browser's network access: cookies indexed by
// domain label, so a lookup touches only the domains of the requested host.
// Decides which cookies a server may set and which go with a request.
// GUI thread only.
class NetworkCookieJar : public QNetworkCookieJar
{
    Q_OBJECT

public:
    explicit NetworkCookieJar(QObject *parent = nullptr);
    ~NetworkCookieJar() override;

    // Longest path first. Expired cookies met on the way leave the store.
    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const override;
    // True when at least one cookie was stored.
    bool setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url) override;

    // The bytes of the cookie file, and back. A failed restore (no data,
    // another magic or version) leaves the store as it was.
    QByteArray serializeCookies() const;
    bool restoreCookies(const QByteArray &data);

    // Stores the cookies as they are, with no checks.
    void replaceAllCookies(const QList<QNetworkCookie> &cookies);
    QList<QNetworkCookie> collectAllCookies() const;
    void removeSessionAndExpiredCookies();

private:
    bool isTwoLevelTld(const QString &label) const;
    bool cookieDomainAcceptable(const QNetworkCookie &cookie, const QUrl &url) const;
    static bool isAddress(const QString &host);

    std::unique_ptr<NetworkCookieJarPrivate> d;
};

#endif
