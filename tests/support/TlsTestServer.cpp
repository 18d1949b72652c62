#include "TlsTestServer.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>

namespace KAVRA {
namespace Test {

TlsTestServer::TlsTestServer(QObject *parent)
    : TestServer(parent)
{ }

bool TlsTestServer::start()
{
    return makeCertificate() && TestServer::start();
}

bool TlsTestServer::startInThread()
{
    return makeCertificate() && TestServer::startInThread();
}

bool TlsTestServer::makeCertificate()
{
    if (!QSslSocket::supportsSsl() || !m_directory.isValid())
        return false;
    const QString keyFile = m_directory.filePath(QStringLiteral("key.pem"));
    const QString certificateFile = m_directory.filePath(QStringLiteral("certificate.pem"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
            keyFile, QStringLiteral("-out"), certificateFile, QStringLiteral("-days"),
            QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
            QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1") });
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0) {
        qWarning("openssl failed: %s", openssl.readAll().constData());
        return false;
    }

    QFile key(keyFile);
    QFile certificate(certificateFile);
    if (!key.open(QIODevice::ReadOnly) || !certificate.open(QIODevice::ReadOnly))
        return false;
    m_key = QSslKey(&key, QSsl::Rsa);
    m_certificate = QSslCertificate(&certificate);
    return !m_key.isNull() && !m_certificate.isNull();
}

QTcpSocket *TlsTestServer::createSocket(qintptr socketDescriptor)
{
    QSslSocket *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return nullptr;
    }
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    socket->startServerEncryption();
    return socket;
}

} // namespace Test
} // namespace KAVRA
