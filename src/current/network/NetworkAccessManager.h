#ifndef KAVRA_NETWORKACCESSMANAGER_H
#define KAVRA_NETWORKACCESSMANAGER_H

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslError>
#include <QUrl>

// The network access of one browser's page. Every reply gets a bounded read
// buffer, a bounded body and an error hook, and every request is announced
// before the page sees the reply.
class NetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    // Unread data a reply may hold before Qt stops reading from the network.
    static const qint64 ReadBufferSize = 20971520;
    // The largest body a reply may have (NetworkRequests::BodyLimit).
    static const qint64 BodyLimit = 33554432;

    explicit NetworkAccessManager(QObject *parent = nullptr);

Q_SIGNALS:
    void creatingRequest(QUrl url);
    void onRequestError();
    void onSslErrors();

protected:
    QNetworkReply *createRequest(
        Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private Q_SLOTS:
    void onSslErrors(QNetworkReply *reply, const QList<QSslError> &errors);
    void onReplyError(QNetworkReply::NetworkError code);
    // Connected by nothing in the library: declared for the meta-object
    // table (tests/current/tst_metaobjects.cpp). They log a reply's progress
    // and end to standard error.
    void onReplyProgress(qint64 bytesReceived, qint64 bytesTotal);
    void onReplyDone();
};

#endif
