#include "NetworkAccessManager.h"

#include "network/NetworkRequests.h"

NetworkAccessManager::NetworkAccessManager(QObject *parent)
    : QNetworkAccessManager(parent)
{ }

QNetworkReply *NetworkAccessManager::createRequest(
    Operation op, const QNetworkRequest &request, QIODevice *outgoingData)
{
    // Listeners hear of the request while the page waits for its reply, and
    // before Qt could report anything about it.
    Q_EMIT creatingRequest(request.url());
    return QNetworkAccessManager::createRequest(
        op, NetworkRequests::prepared(request), outgoingData);
}
