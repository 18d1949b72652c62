#ifndef KAVRA_NETWORKCOOKIEJAR_H
#define KAVRA_NETWORKCOOKIEJAR_H

#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace KAVRA {

class NetworkCookieJar : public QNetworkCookieJar
{
    Q_OBJECT

public:
    explicit NetworkCookieJar(QObject *parent = nullptr);
    ~NetworkCookieJar() override;
};

} // namespace KAVRA

#endif
