// A browser's own proxy, checked against a loopback server acting as the proxy.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "TestServer.h"

#include <Kavra.h>

#include <QHostAddress>
#include <QTcpServer>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

class tst_Proxy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void httpProxyTakesTheLowSixteenBitsOfThePort();
    void otherTypesUseTheSystemSettings();
    void onlyThatBrowserUsesTheProxy();
};

void tst_Proxy::httpProxyTakesTheLowSixteenBitsOfThePort()
{
    HostSession session;
    TestServer proxy;
    if (!proxy.listen(QHostAddress::LocalHost, 4464))
        QSKIP("port 4464 is taken on this machine");
    // Nothing listens at the target itself: only the proxy can answer.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const QByteArray target
        = "http://127.0.0.1:" + QByteArray::number(closed.serverPort()) + "/page";
    closed.close();
    proxy.route(target, HttpResponse::html("<title>via proxy</title>"));
    IKavraBrowser *browser = session.createBrowser(200, 100, false);
    browser->SetProxy("127.0.0.1", 70000, 1, nullptr, nullptr);
    QVERIFY(loadAndWait(session, browser, target.toStdString()));
    QCOMPARE(browser->GetTitle(), std::string("via proxy"));
    QCOMPARE(proxy.requests().size(), 1);
    QCOMPARE(proxy.requests().first().path, target);
}

void tst_Proxy::otherTypesUseTheSystemSettings()
{
    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    server.route("/direct", HttpResponse::html("<title>direct</title>"));
    IKavraBrowser *browser = session.createBrowser(200, 100, false);
    // A proxy that would refuse everything, but type 7 leaves the choice to
    // the system settings: no proxy here.
    browser->SetProxy("127.0.0.1", 1, 7, "user", "secret");
    QVERIFY(loadAndWait(session, browser, server.url("/direct").toStdString()));
    QCOMPARE(server.requestsFor("/direct").size(), 1);
}

void tst_Proxy::onlyThatBrowserUsesTheProxy()
{
    HostSession session;
    TestServer proxy, server;
    QVERIFY(proxy.start());
    QVERIFY(server.start());
    const QByteArray target = server.url("/page");
    proxy.route(target, HttpResponse::html("<title>proxied</title>"));
    server.route("/page", HttpResponse::html("<title>direct</title>"));
    IKavraBrowser *proxied = session.createBrowser(200, 100, false);
    IKavraBrowser *direct = session.createBrowser(200, 100, false);
    proxied->SetProxy("127.0.0.1", proxy.port(), 1, nullptr, nullptr);
    QVERIFY(loadAndWait(session, proxied, target.toStdString()));
    QVERIFY(loadAndWait(session, direct, target.toStdString()));
    QCOMPARE(proxied->GetTitle(), std::string("proxied"));
    QCOMPARE(direct->GetTitle(), std::string("direct"));
}

KAVRA_HOST_TEST_MAIN(tst_Proxy)
#include "tst_proxy.moc"
