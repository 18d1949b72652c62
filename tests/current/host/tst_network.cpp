// Requests as the host hears of them, and network failures: refused
// connections and certificates that are not trusted.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "StderrCapture.h"
#include "TestServer.h"
#include "TlsTestServer.h"

#include <QSslConfiguration>
#include <QtTest>

#include <map>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

std::map<std::string, int> tally(const std::vector<std::string> &urls)
{
    std::map<std::string, int> result;
    for (const std::string &url : urls)
        ++result[url];
    return result;
}

} // namespace

class TestNetwork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyRequestAnnouncedOncePerListener();
    void announcedBeforeTheRequestLeaves();
    void urlAsTheRequestCarriedIt();
    void noListeners();
    void refusedConnection();
    void untrustedCertificate();
    void trustedCertificate();

private:
    TestServer m_server;
    TlsTestServer m_tlsServer;
};

void TestNetwork::initTestCase()
{
    // The servers need the application object the library creates, and
    // which outlives the session.
    HostSession session;
    QVERIFY(m_server.start());
    QVERIFY2(m_tlsServer.start(), "openssl could not make a certificate, or TLS is unavailable");
    m_server.route("/nav/%C3%BCber%20uns.svg", [](const HttpRequest &) {
        HttpResponse response = HttpResponse::html(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");
        response.contentType = "image/svg+xml";
        return response;
    });
    m_server.route("/nav/encoded.html",
        HttpResponse::html("<html><head><title>Encoded</title></head><body>"
                           "<img src=\"%C3%BCber%20uns.svg?q=a%2Fb&amp;r=%C3%A4\"></body></html>"));
}

void TestNetwork::everyRequestAnnouncedOncePerListener()
{
    std::vector<std::string> journal;
    RecordingListener first("first", &journal);
    RecordingListener second("second", &journal);
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&first);
    browser->AddListener(&second);
    m_server.clearRequests();

    browser->LoadURL(str(m_server.url("/nav/subresources.html")).c_str());
    QVERIFY(session.pumpUntil(
        [&] { return first.has("OnLoadFinished(1)") && first.has("OnTitleChanged(xhr done)"); }));

    const std::map<std::string, int> expected {
        { str(m_server.url("/nav/subresources.html")), 1 },
        { str(m_server.url("/nav/sub.css")), 1 },
        { str(m_server.url("/nav/sub.js")), 1 },
        { str(m_server.url("/nav/dot.svg")), 1 },
        { str(m_server.url("/nav/frame.html")), 1 },
        { str(m_server.url("/nav/data.txt?from=xhr")), 1 },
    };
    QCOMPARE(tally(first.requestedUrls), expected);
    QCOMPARE(tally(second.requestedUrls), expected);

    // Everything that reached the server was announced.
    std::vector<std::string> served;
    for (const HttpRequest &request : m_server.requests())
        served.push_back(str(m_server.url(request.path)));
    QCOMPARE(tally(served), expected);

    // Each request reaches the listeners in the order they were added,
    // before the next request is announced.
    std::vector<std::string> announcements;
    for (const std::string &call : journal) {
        if (call.find(":OnCreatingRequest(") != std::string::npos)
            announcements.push_back(call);
    }
    QCOMPARE(int(announcements.size()), 12);
    for (size_t i = 0; i < announcements.size(); i += 2) {
        QCOMPARE(announcements[i].substr(0, 6), std::string("first:"));
        QCOMPARE(announcements[i + 1], "second:" + announcements[i].substr(6));
    }
}

void TestNetwork::announcedBeforeTheRequestLeaves()
{
    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&listener);
    m_server.clearRequests();
    int alreadyServed = -1;
    listener.onCall = [&](const std::string &name) {
        if (name == "OnCreatingRequest" && alreadyServed < 0)
            alreadyServed = m_server.requests().size();
    };
    QVERIFY(loadAndWait(session, browser, str(m_server.url("/nav/a.html"))));
    QCOMPARE(alreadyServed, 0);
    QCOMPARE(m_server.requests().size(), 1);
}

void TestNetwork::urlAsTheRequestCarriedIt()
{
    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&listener);
    QVERIFY(loadAndWait(session, browser, str(m_server.url("/nav/encoded.html"))));
    QVERIFY(session.pumpUntil([&] { return listener.requestedUrls.size() >= 2; }));
    // Percent-encoded UTF-8 reaches the host as UTF-8 text; encoded
    // delimiters stay encoded.
    QCOMPARE(QByteArray::fromStdString(listener.requestedUrls.at(1)),
        m_server.url(QString::fromUtf8("/nav/über uns.svg?q=a%2Fb&r=ä").toUtf8()));
    QCOMPARE(m_server.requestsFor("/nav/%C3%BCber%20uns.svg").size(), 1);
}

void TestNetwork::noListeners()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    m_server.clearRequests();
    browser->LoadURL(str(m_server.url("/nav/subresources.html")).c_str());
    QVERIFY(session.pumpUntil(
        [&] { return browser->GetTitle() == "xhr done" && m_server.requests().size() >= 6; }));
    QCOMPARE(m_server.requests().size(), 6);

    StderrCapture capture;
    const quint16 port = TestServer::closedPort();
    QVERIFY(port);
    const QByteArray refused = "http://127.0.0.1:" + QByteArray::number(port) + "/";
    browser->LoadURL(refused.constData());
    QVERIFY(session.pumpUntil(
        [&] { return capture.text().contains("Error 1 loading url '" + refused + "'\n"); }));

    const QByteArray untrusted = m_tlsServer.url("/nav/a.html");
    browser->LoadURL(untrusted.constData());
    QVERIFY(session.pumpUntil([&] {
        return capture.text().contains("received SSL errors when loading '" + untrusted + "' (");
    }));
}

void TestNetwork::refusedConnection()
{
    RecordingListener first;
    RecordingListener second;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&first);
    browser->AddListener(&second);
    const quint16 port = TestServer::closedPort();
    QVERIFY(port);
    const QByteArray hostAndPath = "127.0.0.1:" + QByteArray::number(port) + "/refused";

    StderrCapture capture;
    browser->LoadURL(("http://user:s3cret@" + hostAndPath).constData());
    QVERIFY(session.pumpUntil([&] { return first.count("OnLoadFinished") > 0; }));
    const QByteArray diagnostics = capture.text();

    QVERIFY(first.has("OnLoadFinished(0)"));
    QVERIFY(second.has("OnLoadFinished(0)"));
    QCOMPARE(first.count("OnRequestError"), 0);
    QCOMPARE(second.count("OnRequestError"), 0);
    QVERIFY2(diagnostics.contains("Error 1 loading url 'http://user@" + hostAndPath + "'\n"),
        diagnostics.constData());
    QVERIFY2(!diagnostics.contains("s3cret"), diagnostics.constData());
    // The host hears the URL it asked for; only the log leaves out the secret.
    QCOMPARE(
        first.requestedUrls, std::vector<std::string> { "http://user:s3cret@" + str(hostAndPath) });
}

void TestNetwork::untrustedCertificate()
{
    RecordingListener first;
    RecordingListener second;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&first);
    browser->AddListener(&second);
    m_tlsServer.clearRequests();
    const QByteArray url = m_tlsServer.url("/nav/a.html");
    const QByteArray withPassword = QByteArray(url).replace("https://", "https://user:s3cret@");

    StderrCapture capture;
    browser->LoadURL(withPassword.constData());
    QVERIFY(session.pumpUntil([&] { return first.count("OnLoadFinished") > 0; }));
    const QByteArray diagnostics = capture.text();

    for (RecordingListener *listener : { &first, &second }) {
        QVERIFY(listener->has("OnLoadFinished(0)"));
        QCOMPARE(listener->count("OnRequestError"), 1);
    }
    // The certificate error was not ignored: no request got through.
    QCOMPARE(m_tlsServer.requests().size(), 0);
    QVERIFY(browser->GetTitle() != "Page A");
    // The certificate text is left open; the reply's error line finishes it.
    const QByteArray printed = QByteArray(url).replace("https://", "https://user@");
    QVERIFY2(diagnostics.contains("received SSL errors when loading '" + printed
                 + "' (Error 6 loading url '" + printed + "'\n"),
        diagnostics.constData());
    QVERIFY2(!diagnostics.contains("s3cret"), diagnostics.constData());
}

void TestNetwork::trustedCertificate()
{
    const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = original;
    trusting.addCaCertificate(m_tlsServer.certificate());
    QSslConfiguration::setDefaultConfiguration(trusting);

    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&listener);
    m_tlsServer.clearRequests();
    const bool ok = loadAndWait(session, browser, str(m_tlsServer.url("/nav/subresources.html")));
    const bool scripted = session.pumpUntil([&] { return browser->GetTitle() == "xhr done"; });
    QSslConfiguration::setDefaultConfiguration(original);

    QVERIFY(ok);
    QVERIFY(scripted);
    QCOMPARE(listener.count("OnRequestError"), 0);
    QCOMPARE(int(listener.requestedUrls.size()), 6);
    QCOMPARE(m_tlsServer.requests().size(), 6);
    QCOMPARE(listener.requestedUrls.front(), str(m_tlsServer.url("/nav/subresources.html")));
}

KAVRA_HOST_TEST_MAIN(TestNetwork)

#include "tst_network.moc"
