#include "core/network/NetworkRequests.h"

#include <QCoreApplication>
#include <QDebug>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <cctype>

namespace {

// Set on a reply that limitBody aborted.
const char CutProperty[] = "kavraBodyCut";

// What a synchronous request cut off by the body limit hands the engine: a
// failed reply with no status. The cut reply itself would show the status
// its headers gave (200) and a body cut short, which the engine takes for a
// complete answer, where an asynchronous one fails.
class CutReply : public QNetworkReply
{
public:
    explicit CutReply(QNetworkReply *cut)
        : QNetworkReply(cut->manager())
    {
        setRequest(cut->request());
        setUrl(cut->url());
        setOperation(cut->operation());
        setError(QNetworkReply::OperationCanceledError, cut->errorString());
        open(QIODevice::ReadOnly);
        setFinished(true);
    }

    void abort() override { }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

} // namespace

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
        if (!type.startsWith(QLatin1String("audio/"))
            && !type.startsWith(QLatin1String("video/"))) {
            reply->setProperty(CutProperty, true);
            reply->abort();
        }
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
    // A character of the readable form is at most three bytes of the body:
    // most URLs are settled without encoding anything.
    const qint64 readable = url.path().size() + url.query().size() + url.fragment().size();
    if (readable * 3 <= limit)
        return false;
    const QByteArray encoded = url.toEncoded(QUrl::RemoveScheme);
    const int comma = encoded.indexOf(',');
    if (comma < 0)
        return false;
    const bool base64 = encoded.left(comma).trimmed().toLower().endsWith(";base64");
    // The body's bytes, counted as they are decoded: a percent escape is one
    // byte (the engine's own blob: URLs reach this as base64 with escaped
    // padding), and base64 gives three bytes for every four of its letters.
    // The URL may be tens of megabytes: nothing is allocated per byte.
    const auto hex
        = [](char digit) { return digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10; };
    qint64 bytes = 0;
    const int size = encoded.size();
    for (int i = comma + 1; i < size; ++i) {
        char c = encoded.at(i);
        if (c == '%' && i + 2 < size && isxdigit(uchar(encoded.at(i + 1)))
            && isxdigit(uchar(encoded.at(i + 2)))) {
            c = char(hex(encoded.at(i + 1)) * 16 + hex(encoded.at(i + 2)));
            i += 2;
        }
        if (!base64 || isalnum(uchar(c)) || c == '+' || c == '/' || c == '-' || c == '_')
            ++bytes;
    }
    return (base64 ? bytes * 3 / 4 : bytes) > limit;
}

bool takeOverSynchronous(QNetworkRequest &request)
{
    if (!request.attribute(QNetworkRequest::SynchronousRequestAttribute).toBool())
        return false;
    const QString scheme = request.url().scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    request.setAttribute(QNetworkRequest::SynchronousRequestAttribute, false);
    return true;
}

QNetworkReply *finishInPlace(QNetworkReply *reply)
{
    // Qt's HTTP thread talks to the reply only through events posted to the
    // reply (the start, the headers, the body, certificate errors, upload
    // data), so delivering those alone finishes it. Nothing tells this
    // thread that one was posted short of running its whole loop: it looks
    // again after a pause that grows while nothing arrives.
    const QPointer<QNetworkReply> alive(reply);
    const unsigned long shortestUs = 50;
    const unsigned long longestUs = 2000;
    unsigned long pauseUs = shortestUs;
    qint64 seen = -1;
    while (alive && !alive->isFinished()) {
        QCoreApplication::sendPostedEvents(alive, 0);
        if (!alive || alive->isFinished())
            break;
        const qint64 available = alive->bytesAvailable();
        pauseUs = available != seen ? shortestUs : qMin(pauseUs * 2, longestUs);
        seen = available;
        QThread::usleep(pauseUs);
    }
    if (!alive || !alive->property(CutProperty).toBool())
        return alive;
    QNetworkReply *failed = new CutReply(alive);
    alive->deleteLater();
    return failed;
}

void warnIfCacheUnusable(const QSharedPointer<QNetworkDiskCache> &cache, const QUrl &url)
{
    if (!cache || !cache->cacheDirectory().isEmpty())
        return;
    qWarning("KavraBrowser::creatingRequest() cannot use cache because cache directory is empty");
    qWarning() << "   when trying to load" << url.toString(QUrl::RemovePassword);
}

} // namespace NetworkRequests

QString loggableUrl(const QUrl &url)
{
    return url.toString(QUrl::RemovePassword);
}
