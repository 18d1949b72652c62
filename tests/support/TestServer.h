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
    quint16 port() const { return serverPort(); }
    // "http://127.0.0.1:PORT" + path ("https://" for a TLS server)
    QByteArray url(const QByteArray &path) const;

    void route(const QByteArray &path, const HttpResponse &response);
    void route(const QByteArray &path, std::function<HttpResponse(const HttpRequest &)> handler);

    const QList<HttpRequest> &requests() const { return m_requests; }
    // The requests whose path (without query) is the given one.
    QList<HttpRequest> requestsFor(const QByteArray &path) const;
    void clearRequests() { m_requests.clear(); }

protected:
    void incomingConnection(qintptr socketDescriptor) override;
    // Subclasses (a TLS server) wrap the socket before it is read.
    virtual QTcpSocket *createSocket(qintptr socketDescriptor);
    virtual QByteArray scheme() const { return "http"; }

private:
    void readFrom(QTcpSocket *socket);
    HttpResponse respond(const HttpRequest &request);

    QHash<QByteArray, std::function<HttpResponse(const HttpRequest &)>> m_routes;
    QList<HttpRequest> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace Test
} // namespace KAVRA

#endif
