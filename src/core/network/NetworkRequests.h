#ifndef KAVRA_NETWORKREQUESTS_H
#define KAVRA_NETWORKREQUESTS_H

#include <QNetworkRequest>
#include <QSharedPointer>
#include <QString>
#include <QUrl>
#include <QtGlobal>

class QNetworkDiskCache;
class QNetworkReply;

// What every deliverable's network access manager does alike: the request
// that Qt's access manager is handed, and URLs as diagnostics print them.
namespace NetworkRequests {

// The largest body a page may load, audio and video excepted: the engine
// holds what it reads, and nothing a page needs is larger.
const qint64 BodyLimit = 33554432;

// The page's request as it should reach the network.
QNetworkRequest prepared(const QNetworkRequest &request);

// Aborts the reply (OperationCanceledError) once its body is known to exceed
// limit bytes, by its Content-Length or by what has arrived, unless its
// Content-Type is audio or video, which players stream for as long as they
// play. The engine keeps a page's documents and resources whole in memory:
// an endless response would otherwise take all of it.
void limitBody(QNetworkReply *reply, qint64 limit);

// Whether a data: URL's body would pass limit bytes, counted as it is
// decoded: the bytes after its comma (a percent escape one byte), or three
// bytes for every four letters with ";base64". The engine decodes data: URLs
// itself, never through the network access manager, and hands a page's
// blob: URLs to its loader as base64 data: URLs; the length is known before
// anything is decoded.
bool dataUrlOverLimit(const QUrl &url, qint64 limit);

// A script's synchronous request (a synchronous XMLHttpRequest) over HTTP:
// Qt would complete it inside createRequest and merge its headers there,
// before any limit of the library saw the reply. Such a request is made an
// asynchronous one (true: the attribute was cleared), to be finished by
// finishInPlace before createRequest returns. Other schemes are left to Qt.
bool takeOverSynchronous(QNetworkRequest &request);

// Waits for the reply on the calling thread, handing on only the events
// addressed to the reply, as Qt does for a synchronous request: nothing else
// of the host's runs meanwhile, and the reply's limits (body, header block)
// apply as they do to every reply. Returns the finished reply, or when
// limitBody cut it off, a failed one in its place (the cut one is deleted
// later) that the engine takes for a failure, as it does the asynchronous
// request's; null if the reply was deleted meanwhile.
QNetworkReply *finishInPlace(QNetworkReply *reply);

// What a browser says before a request when the cache it was given cannot
// store anything.
void warnIfCacheUnusable(const QSharedPointer<QNetworkDiskCache> &cache, const QUrl &url);

} // namespace NetworkRequests

// A URL as diagnostic lines print it: the password is a secret and never
// reaches the log.
QString loggableUrl(const QUrl &url);

#endif
