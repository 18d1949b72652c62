#ifndef KAVRA_NETWORKREQUESTS_H
#define KAVRA_NETWORKREQUESTS_H

#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <QtGlobal>

class QNetworkReply;

// What every deliverable's network access manager does alike: the request
// that Qt's access manager is handed, and URLs as diagnostics print them.
namespace NetworkRequests {

// The page's request as it should reach the network.
QNetworkRequest prepared(const QNetworkRequest &request);

// Aborts the reply (OperationCanceledError) once its body is known to exceed
// limit bytes, by its Content-Length or by what has arrived, unless its
// Content-Type is audio or video, which players stream for as long as they
// play. The engine keeps a page's documents and resources whole in memory:
// an endless response would otherwise take all of it.
void limitBody(QNetworkReply *reply, qint64 limit);

} // namespace NetworkRequests

// A URL as diagnostic lines print it: the password is a secret and never
// reaches the log.
QString loggableUrl(const QUrl &url);

#endif
