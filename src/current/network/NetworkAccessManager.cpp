#include "current/network/NetworkAccessManager.h"

#include "core/network/NetworkRequests.h"
#include "core/network/ResponseHeaderLimit.h"

#include <QTime>

#include <cstdio>

static_assert(NetworkAccessManager::BodyLimit == NetworkRequests::BodyLimit,
    "one body limit for every way a page loads");

NetworkAccessManager::NetworkAccessManager(QObject *parent)
    : QNetworkAccessManager(parent)
{
    connect(this, &QNetworkAccessManager::sslErrors, this,
        QOverload<QNetworkReply *, const QList<QSslError> &>::of(
            &NetworkAccessManager::onSslErrors));
}

QNetworkReply *NetworkAccessManager::createRequest(
    Operation op, const QNetworkRequest &request, QIODevice *outgoingData)
{
    QNetworkRequest prepared = NetworkRequests::prepared(request);
    const bool synchronous = NetworkRequests::takeOverSynchronous(prepared);
    QNetworkReply *reply = QNetworkAccessManager::createRequest(op, prepared, outgoingData);
    // Nobody reads a synchronous reply before it has finished: a bounded
    // buffer would stop it for good (the body limit still holds).
    if (!synchronous)
        reply->setReadBufferSize(ReadBufferSize);
    NetworkRequests::limitBody(reply, BodyLimit);
    // A refused header block is a request error the host hears of.
    if (ResponseHeaderLimit *limit = ResponseHeaderLimit::watch(reply))
        connect(limit, &ResponseHeaderLimit::refused, this, &NetworkAccessManager::onRequestError);
    connect(reply, &QNetworkReply::errorOccurred, this, &NetworkAccessManager::onReplyError);
    Q_EMIT creatingRequest(request.url());
    return synchronous ? NetworkRequests::finishInPlace(reply) : reply;
}

void NetworkAccessManager::onSslErrors(QNetworkReply *reply, const QList<QSslError> &)
{
    // Deliberately unterminated: the line is finished by whatever comes next.
    fprintf(stderr, "received SSL errors when loading '%s' (",
        loggableUrl(reply->url()).toUtf8().constData());
    Q_EMIT onSslErrors();
}

void NetworkAccessManager::onReplyError(QNetworkReply::NetworkError code)
{
    QNetworkReply *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    fprintf(stderr, "Error %d loading url '%s'\n", int(code),
        loggableUrl(reply->url()).toLatin1().constData());
}

void NetworkAccessManager::onReplyProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    QNetworkReply *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    fprintf(stderr, "load progress %s (bytes loaded/total) %llu/%llu (at %s)\n",
        loggableUrl(reply->url()).toLatin1().constData(),
        static_cast<unsigned long long>(bytesReceived), static_cast<unsigned long long>(bytesTotal),
        QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).toLatin1().constData());
}

void NetworkAccessManager::onReplyDone()
{
    QNetworkReply *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    fprintf(stderr, "finished loading %s (at %s)\n",
        loggableUrl(reply->url()).toLatin1().constData(),
        QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).toLatin1().constData());
}
