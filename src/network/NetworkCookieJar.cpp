#include "NetworkCookieJar.h"

namespace KAVRA {

NetworkCookieJar::NetworkCookieJar(QObject *parent)
    : QNetworkCookieJar(parent)
{ }

NetworkCookieJar::~NetworkCookieJar() = default;

} // namespace KAVRA
