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

} // namespace NetworkRequests

QString loggableUrl(const QUrl &url)
{
    return url.toString(QUrl::RemovePassword);
}
