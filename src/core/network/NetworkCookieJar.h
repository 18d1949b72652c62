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
//
// Pages are not trusted with the store's size. As browsers do, it keeps at
// most MaximumCookiesPerDomain cookies for one domain with its subdomains
// (example.com with shop.example.com, example.co.uk with www.example.co.uk:
// everything one request can be sent) and MaximumCookies in all; past either
// limit the cookie least recently set or sent leaves. A cookie whose name and
// value together are longer than MaximumCookieSize bytes is refused, and one
// call considers only the first MaximumCookiesPerCall cookies it is given:
// the cookies of one response all belong to one domain, which cannot keep
// more. When each cookie was last used is known only in memory; a store
// read from a file takes the cookies whose expiry comes first as the least
// recently used, session cookies (whose session is over) before them all,
// in file order where that ties, and drops what the limits do not hold.
class NetworkCookieJar : public QNetworkCookieJar
{
    Q_OBJECT

public:
    static constexpr int MaximumCookiesPerDomain = 180;
    static constexpr int MaximumCookies = 3000;
    static constexpr int MaximumCookieSize = 4096;
    static constexpr int MaximumCookiesPerCall = MaximumCookiesPerDomain;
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
    // The cookies of a cookie file as restoreCookies reads them, in file
    // order, before any limit applies. False for what is no cookie file.
    static bool parseCookieFile(const QByteArray &data, QList<QNetworkCookie> *cookies);

    // Stores the cookies as they are, with no checks and no limits; the
    // limits apply again from the next cookie stored.
    void replaceAllCookies(const QList<QNetworkCookie> &cookies);
    QList<QNetworkCookie> collectAllCookies() const;
    void removeSessionAndExpiredCookies();
    // Makes the store hold these cookies. Those it holds already, alike to
    // the byte in the file's form, keep their place and their last use; the
    // others enter as just used, under the limits.
    void adoptCookies(const QList<QNetworkCookie> &cookies);

protected:
    // setCookiesFromUrl stored the cookie (with the domain and path it was
    // stored under) where the store held no such cookie or another version
    // of it, or deleted its namesake, or was told to delete a cookie the
    // store did not hold. Storing a cookie again as it was is no change.
    virtual void cookieChanged(const QNetworkCookie &cookie);

private:
    bool cookieDomainAcceptable(const QNetworkCookie &cookie, const QUrl &url) const;

    std::unique_ptr<NetworkCookieJarPrivate> d;
};

#endif
