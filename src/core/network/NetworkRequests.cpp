#include "NetworkRequests.h"

#include <QNetworkReply>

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

void limitBody(QNetworkReply *reply, qint64 limit)
{
    const auto cut = [reply, limit](qint64 size) {
        if (size <= limit || !reply->isRunning())
            return;
        const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
        if (!type.startsWith(QLatin1String("audio/")) && !type.startsWith(QLatin1String("video/")))
            reply->abort();
    };
    // A length the headers announce is refused before the body comes.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
        [reply, cut] { cut(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
        [cut](qint64 received, qint64) { cut(received); });
}

bool dataUrlOverLimit(const QUrl &url, qint64 limit)
{
    if (url.scheme() != QLatin1String("data"))
        return false;
    // A character of the readable form is at most three bytes of the encoded
    // one: most URLs are settled without encoding anything.
    const qint64 readable = url.path().size() + url.query().size() + url.fragment().size();
    if (readable * 3 <= limit)
        return false;
    const QByteArray encoded = url.toEncoded(QUrl::RemoveScheme);
    const int comma = encoded.indexOf(',');
    const qint64 payload = encoded.size() - comma - 1;
    if (comma >= 0 && encoded.left(comma).trimmed().toLower().endsWith(";base64")) {
        const int padding = encoded.endsWith("==") ? 2 : encoded.endsWith('=') ? 1 : 0;
        return (payload + 3) / 4 * 3 - padding > limit;
    }
    return payload > limit;
}

} // namespace NetworkRequests

QString loggableUrl(const QUrl &url)
{
    return url.toString(QUrl::RemovePassword);
}
