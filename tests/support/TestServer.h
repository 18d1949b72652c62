// A small HTTP server on 127.0.0.1 for tests, running on the Qt event loop of
// the test process: it serves while the test pumps the library's events.
// Routes are exact paths; anything else is looked up under tests/data.
#ifndef KAVRA_TEST_TESTSERVER_H
#define KAVRA_TEST_TESTSERVER_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;
class QThread;

namespace KAVRA {
namespace Test {

struct HttpRequest
{
    QByteArray method;
    QByteArray path; // with the query, as sent
    QMap<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;
};

struct HttpResponse
{
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // A body sent in pieces of this many bytes, one piece per interval, as
    // a slow server sends it; 0 sends it at once.
    int pieceBytes = 0;
    int pieceIntervalMs = 0;
    // The answer is written this long after the request was read.
    int delayMs = 0;
    // The length announced when it is not the body's: a body shorter than
    // this leaves the answer unfinished on an open connection, as a server
    // that stalls in the middle of a file does.
    qint64 contentLength = -1;

    static HttpResponse html(const QByteArray &body);
    static HttpResponse redirect(const QByteArray &location, int status = 302);
    static HttpResponse notFound();
};

class TestServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit TestServer(QObject *parent = nullptr);
    ~TestServer() override;

    // Listens on 127.0.0.1 at a free port. Needs the application object:
    // start servers after the first HostSession.
    bool start();
    // A loopback port that refuses connections: bound once, then released;
    // 0 when none could be bound.
    static quint16 closedPort();
    // The same, but served from a thread of its own, as by a server in
    // another process: answers arrive while the library's loop runs or
    // waits, not in turns with it. Set the routes first; requests() belongs
    // to that thread.
    bool startInThread();
    quint16 port() const { return serverPort(); }
    // "http://127.0.0.1:PORT" + path ("https://" for a TLS server)
    QByteArray url(const QByteArray &path) const;

    void route(const QByteArray &path, const HttpResponse &response);
    void route(const QByteArray &path, std::function<HttpResponse(const HttpRequest &)> handler);

    const QList<HttpRequest> &requests() const { return m_requests; }
    // The requests whose path (without query) is the given one.
    QList<HttpRequest> requestsFor(const QByteArray &path) const;
    void clearRequests() { m_requests.clear(); }
    // Body bytes written so far for the path (without query), paced or not.
    qint64 bodyBytesSent(const QByteArray &path) const { return m_bodyBytesSent.value(path); }

protected:
    void incomingConnection(qintptr socketDescriptor) override;
    // Subclasses (a TLS server) wrap the socket before it is read.
    virtual QTcpSocket *createSocket(qintptr socketDescriptor);
    virtual QByteArray scheme() const { return "http"; }

private:
    void readFrom(QTcpSocket *socket);
    HttpResponse respond(const HttpRequest &request);
    void sendPaced(QTcpSocket *socket, const QByteArray &path, const HttpResponse &response);

    QHash<QByteArray, std::function<HttpResponse(const HttpRequest &)>> m_routes;
    QList<HttpRequest> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QByteArray, qint64> m_bodyBytesSent;
    QThread *m_thread = nullptr;
};

} // namespace Test
} // namespace KAVRA

#endif
