#ifndef KAVRA_NETWORKREQUESTS_H
#define KAVRA_NETWORKREQUESTS_H

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

// What every deliverable's network access manager does alike: the request
// that Qt's access manager is handed, and URLs as diagnostics print them.
namespace NetworkRequests {

// The page's request as it should reach the network.
QNetworkRequest prepared(const QNetworkRequest &request);

} // namespace NetworkRequests

// A URL as diagnostic lines print it: the password is a secret and never
// reaches the log.
QString loggableUrl(const QUrl &url);

#endif
