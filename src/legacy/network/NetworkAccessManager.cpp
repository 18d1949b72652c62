#include "legacy/network/NetworkAccessManager.h"

#include "core/network/NetworkRequests.h"
#include "core/network/ResponseHeaderLimit.h"

NetworkAccessManager::NetworkAccessManager(QObject *parent)
    : QNetworkAccessManager(parent)
{ }

QNetworkReply *NetworkAccessManager::createRequest(
    Operation op, const QNetworkRequest &request, QIODevice *outgoingData)
{
    // Listeners hear of the request while the page waits for its reply, and
    // before Qt could report anything about it.
    Q_EMIT creatingRequest(request.url());
    QNetworkRequest prepared = NetworkRequests::prepared(request);
    const bool synchronous = NetworkRequests::takeOverSynchronous(prepared);
    QNetworkReply *reply = QNetworkAccessManager::createRequest(op, prepared, outgoingData);
    // A header block over the limit would hold the host's thread for as long
    // as it likes; the reply fails instead, with nobody told but the page.
    ResponseHeaderLimit::watch(reply);
    return synchronous ? NetworkRequests::finishInPlace(reply) : reply;
}
