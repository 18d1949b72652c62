#ifndef KAVRA_NETWORKACCESSMANAGER_H
#define KAVRA_NETWORKACCESSMANAGER_H

#include <QNetworkAccessManager>
#include <QUrl>

// The network access of one legacy browser's page. It announces each request
// before the reply exists and leaves the reply alone but for the header
// limit: no read-buffer limit, no error reporting, no diagnostic lines.
class NetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit NetworkAccessManager(QObject *parent = nullptr);

Q_SIGNALS:
    void creatingRequest(QUrl url);

protected:
    QNetworkReply *createRequest(
        Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;
};

#endif
