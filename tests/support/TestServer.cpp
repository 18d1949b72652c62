#include "TestServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QMimeDatabase>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <memory>

namespace KAVRA {
namespace Test {

HttpResponse HttpResponse::html(const QByteArray &body)
{
    HttpResponse response;
    response.body = body;
    return response;
}

HttpResponse HttpResponse::redirect(const QByteArray &location, int status)
{
    HttpResponse response;
    response.status = status;
    response.headers.append(qMakePair(QByteArray("Location"), location));
    return response;
}

HttpResponse HttpResponse::notFound()
{
    HttpResponse response;
    response.status = 404;
    response.body = "<html><head><title>Not found</title></head><body>Not found</body></html>";
    return response;
}

TestServer::TestServer(QObject *parent)
    : QTcpServer(parent)
{ }

TestServer::~TestServer()
{
    if (m_thread) {
        // Back to this thread, with every connection gone, before the
        // thread stops.
        QThread *here = QThread::currentThread();
        QMetaObject::invokeMethod(
            this,
            [this, here] {
                close();
                qDeleteAll(findChildren<QTcpSocket *>(QString(), Qt::FindDirectChildrenOnly));
                moveToThread(here);
            },
            Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
    }
    close();
}

quint16 TestServer::closedPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

bool TestServer::start()
{
    // Without the application's event dispatcher the server would listen
    // but never hear a connection.
    if (!QCoreApplication::instance()) {
        qWarning("TestServer: start it after the library has made the application object");
        return false;
    }
    return listen(QHostAddress::LocalHost, 0);
}

bool TestServer::startInThread()
{
    if (!QCoreApplication::instance() || parent()) {
        qWarning("TestServer: a threaded server needs the application object and no parent");
        return false;
    }
    m_thread = new QThread;
    moveToThread(m_thread);
    m_thread->start();
    bool listening = false;
    QMetaObject::invokeMethod(
        this, [this, &listening] { listening = listen(QHostAddress::LocalHost, 0); },
        Qt::BlockingQueuedConnection);
    return listening;
}

QByteArray TestServer::url(const QByteArray &path) const
{
    return scheme() + "://127.0.0.1:" + QByteArray::number(serverPort()) + path;
}

void TestServer::route(const QByteArray &path, const HttpResponse &response)
{
    m_routes.insert(path, [response](const HttpRequest &) { return response; });
}

void TestServer::route(
    const QByteArray &path, std::function<HttpResponse(const HttpRequest &)> handler)
{
    m_routes.insert(path, std::move(handler));
}

QList<HttpRequest> TestServer::requestsFor(const QByteArray &path) const
{
    QList<HttpRequest> result;
    for (const HttpRequest &request : m_requests) {
        if (request.path.split('?').first() == path)
            result.append(request);
    }
    return result;
}

QTcpSocket *TestServer::createSocket(qintptr socketDescriptor)
{
    QTcpSocket *socket = new QTcpSocket(this);
    socket->setSocketDescriptor(socketDescriptor);
    return socket;
}

void TestServer::incomingConnection(qintptr socketDescriptor)
{
    QTcpSocket *socket = createSocket(socketDescriptor);
    if (!socket)
        return;
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_buffers.remove(socket);
        socket->deleteLater();
    });
}

void TestServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        HttpRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(
                    lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const int length = request.headers.value("content-length").toInt();
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        m_requests.append(request);

        const HttpResponse response = respond(request);
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
        reply += "Content-Type: " + response.contentType + "\r\n";
        const qint64 announced
            = response.contentLength >= 0 ? response.contentLength : response.body.size();
        reply += "Content-Length: " + QByteArray::number(announced) + "\r\n";
        bool cacheControl = false;
        for (const auto &header : response.headers)
            cacheControl |= header.first.toLower() == "cache-control";
        // Fresh answers unless a test asks for caching.
        if (!cacheControl)
            reply += "Cache-Control: no-store\r\n";
        for (const auto &header : response.headers)
            reply += header.first + ": " + header.second + "\r\n";
        reply += "\r\n";
        const QByteArray path = request.path.split('?').first();
        const bool withBody = request.method != "HEAD";
        auto send = [this, socket, reply, response, path, withBody] {
            socket->write(reply);
            if (!withBody)
                return;
            if (response.pieceBytes > 0) {
                sendPaced(socket, path, response);
            } else {
                socket->write(response.body);
                m_bodyBytesSent[path] += response.body.size();
            }
        };
        if (response.delayMs > 0)
            QTimer::singleShot(response.delayMs, socket, send);
        else
            send();
    }
}

void TestServer::sendPaced(QTcpSocket *socket, const QByteArray &path, const HttpResponse &response)
{
    QTimer *timer = new QTimer(socket);
    const std::shared_ptr<int> offset = std::make_shared<int>(0);
    const QByteArray body = response.body;
    const int piece = response.pieceBytes;
    connect(timer, &QTimer::timeout, socket, [this, socket, timer, offset, body, piece, path] {
        const QByteArray next = body.mid(*offset, piece);
        socket->write(next);
        *offset += next.size();
        m_bodyBytesSent[path] += next.size();
        if (*offset >= body.size())
            timer->deleteLater();
    });
    timer->start(response.pieceIntervalMs);
}

HttpResponse TestServer::respond(const HttpRequest &request)
{
    const QByteArray path = request.path.split('?').first();
    auto route = m_routes.constFind(path);
    if (route != m_routes.constEnd())
        return route.value()(request);

    // Fixture files; never anything outside the fixture folder.
    const QString root = QDir(QStringLiteral(KAVRA_TEST_DATA_DIR)).canonicalPath();
    const QString file = QFileInfo(root + QString::fromUtf8(QByteArray::fromPercentEncoding(path)))
                             .canonicalFilePath();
    if (file.isEmpty() || !file.startsWith(root + QLatin1Char('/')))
        return HttpResponse::notFound();
    QFile content(file);
    if (!content.open(QIODevice::ReadOnly))
        return HttpResponse::notFound();
    HttpResponse response;
    response.body = content.readAll();
    response.contentType = QMimeDatabase().mimeTypeForFile(file).name().toLatin1();
    if (response.contentType.startsWith("text/"))
        response.contentType += "; charset=utf-8";
    return response;
}

} // namespace Test
} // namespace KAVRA
