// The test server over TLS, with a self-signed certificate for 127.0.0.1 made
// by openssl when the server starts; nothing of it outlives the server.
#ifndef KAVRA_TEST_TLSTESTSERVER_H
#define KAVRA_TEST_TLSTESTSERVER_H

#include "TestServer.h"

#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>

namespace KAVRA {
namespace Test {

class TlsTestServer : public TestServer
{
    Q_OBJECT

public:
    explicit TlsTestServer(QObject *parent = nullptr);

    // Makes the certificate, then listens; false when either fails.
    bool start();
    // The same, served from a thread of its own (see TestServer).
    bool startInThread();
    // The certificate the server presents, for a test that wants to trust it.
    QSslCertificate certificate() const { return m_certificate; }

protected:
    QTcpSocket *createSocket(qintptr socketDescriptor) override;
    QByteArray scheme() const override { return "https"; }

private:
    bool makeCertificate();

    QTemporaryDir m_directory;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

} // namespace Test
} // namespace KAVRA

#endif
