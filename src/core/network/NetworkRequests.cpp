#include "NetworkRequests.h"

namespace NetworkRequests {

QNetworkRequest prepared(const QNetworkRequest &request)
{
    QNetworkRequest copy(request);
    // Qt's HTTP layer sends "Mozilla/5.0" in place of an empty user agent. The
    // host asked for an empty one: white space alone is an empty field value
    // on the wire.
    if (copy.hasRawHeader("User-Agent") && copy.rawHeader("User-Agent").isEmpty())
        copy.setRawHeader("User-Agent", " ");
    return copy;
}

} // namespace NetworkRequests

QString loggableUrl(const QUrl &url)
{
    return url.toString(QUrl::RemovePassword);
}
