// Navigation, history and the page events a host hears while pages load.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "TestServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <algorithm>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// The calls whose names are among the given ones, in order.
std::vector<std::string> only(
    const RecordingListener &listener, const std::vector<std::string> &names)
{
    std::vector<std::string> result;
    for (const std::string &call : listener.calls) {
        const std::string name = call.substr(0, call.find('('));
        if (std::find(names.begin(), names.end(), name) != names.end())
            result.push_back(call);
    }
    return result;
}

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void freshBrowser();
    void loadEvents_data();
    void loadEvents();
    void redirect();
    void history();
    void reload();
    void stop();
    void metaContent_data();
    void metaContent();
    void loadUrlWithoutValidUrl_data();
    void loadUrlWithoutValidUrl();
    void linkHovered();

private:
    // Loads and pumps until OnLoadFinished on the given listener.
    bool load(HostSession &session, IKavraBrowser *browser, RecordingListener &listener,
        const std::string &url);
    bool waitForLoad(HostSession &session, RecordingListener &listener);

    TestServer m_server;
};

void TestNavigation::initTestCase()
{
    // The server needs the application object the library creates, and
    // which outlives the session.
    HostSession session;
    QVERIFY(m_server.start());
    m_server.route("/nav/redirect", HttpResponse::redirect("/nav/a.html"));
}

bool TestNavigation::load(HostSession &session, IKavraBrowser *browser, RecordingListener &listener,
    const std::string &url)
{
    listener.clear();
    browser->LoadURL(url.c_str());
    return waitForLoad(session, listener);
}

bool TestNavigation::waitForLoad(HostSession &session, RecordingListener &listener)
{
    return session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; });
}

void TestNavigation::freshBrowser()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    QCOMPARE(browser->GetHistoryCount(), 0);
    QCOMPARE(browser->GetBackURL(), std::string());
    QCOMPARE(browser->GetForwardURL(), std::string());
    QCOMPARE(browser->GetURL(), std::string());
    QCOMPARE(browser->GetTitle(), std::string());
    QCOMPARE(browser->GetMetaContent("description"), std::string());
    // Going nowhere from nowhere is harmless.
    browser->Back();
    browser->Forward();
    browser->Stop();
    browser->Reload();
    session.pumpUntil([] { return false; }, 200);
    QCOMPARE(browser->GetHistoryCount(), 0);
}

void TestNavigation::loadEvents_data()
{
    QTest::addColumn<bool>("overHttp");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("http") << true << "nav/a.html"
                          << "Page A";
    QTest::newRow("http-utf8-title") << true << "nav/b.html" << QString::fromUtf8("Seite B – Ä");
    QTest::newRow("file") << false << "nav/a.html"
                          << "Page A";
}

void TestNavigation::loadEvents()
{
    QFETCH(bool, overHttp);
    QFETCH(QString, path);
    QFETCH(QString, title);
    const std::string url
        = overHttp ? str(m_server.url("/" + path.toLatin1())) : dataUrl(path.toStdString());
    const std::string titleText = title.toStdString();

    RecordingListener first("first");
    RecordingListener second("second");
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&first);
    browser->AddListener(&second);
    QVERIFY(load(session, browser, first, url));

    for (RecordingListener *listener : { &first, &second }) {
        const std::vector<std::string> events = only(*listener,
            { "OnLoadStarted", "OnLoadProgress", "OnTitleChanged", "OnURLChanged",
                "OnLoadFinished" });
        QVERIFY(!events.empty());
        QCOMPARE(events.front(), std::string("OnLoadStarted()"));
        QCOMPARE(events.back(), std::string("OnLoadFinished(1)"));
        QCOMPARE(listener->count("OnLoadStarted"), 1);
        QCOMPARE(listener->count("OnLoadFinished"), 1);
        QVERIFY(listener->has("OnURLChanged(" + url + ")"));
        QVERIFY(listener->has("OnTitleChanged(" + titleText + ")"));

        int previous = -1;
        for (const std::string &call : only(*listener, { "OnLoadProgress" })) {
            const int progress = std::stoi(call.substr(call.find('(') + 1));
            QVERIFY2(progress >= previous && progress <= 100, call.c_str());
            previous = progress;
        }
        QCOMPARE(previous, 100);
    }
    // Both listeners heard the same events in the same order.
    QCOMPARE(only(second,
                 { "OnLoadStarted", "OnLoadProgress", "OnTitleChanged", "OnURLChanged",
                     "OnLoadFinished" }),
        only(first,
            { "OnLoadStarted", "OnLoadProgress", "OnTitleChanged", "OnURLChanged",
                "OnLoadFinished" }));

    QCOMPARE(browser->GetURL(), url);
    QCOMPARE(browser->GetTitle(), titleText);
    QCOMPARE(browser->GetHistoryCount(), 1);
}

void TestNavigation::redirect()
{
    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&listener);
    QVERIFY(load(session, browser, listener, str(m_server.url("/nav/redirect"))));

    const std::string target = str(m_server.url("/nav/a.html"));
    QCOMPARE(browser->GetURL(), target);
    QCOMPARE(browser->GetTitle(), std::string("Page A"));
    QVERIFY(listener.has("OnURLChanged(" + target + ")"));
    // Each hop is a request of its own.
    QCOMPARE(listener.requestedUrls,
        (std::vector<std::string> { str(m_server.url("/nav/redirect")), target }));
    QCOMPARE(browser->GetHistoryCount(), 1);
}

void TestNavigation::history()
{
    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&listener);
    const std::string a = str(m_server.url("/nav/a.html"));
    const std::string b = str(m_server.url("/nav/b.html"));

    QVERIFY(load(session, browser, listener, a));
    QCOMPARE(browser->GetBackURL(), std::string());
    QVERIFY(load(session, browser, listener, b));
    QCOMPARE(browser->GetHistoryCount(), 2);
    QCOMPARE(browser->GetBackURL(), a);
    QCOMPARE(browser->GetForwardURL(), std::string());

    listener.clear();
    browser->Back();
    QVERIFY(session.pumpUntil([&] { return browser->GetURL() == a; }));
    QCOMPARE(browser->GetForwardURL(), b);
    QCOMPARE(browser->GetBackURL(), std::string());
    QCOMPARE(browser->GetHistoryCount(), 2);
    QVERIFY(session.pumpUntil([&] { return listener.has("OnURLChanged(" + a + ")"); }));
    QCOMPARE(browser->GetTitle(), std::string("Page A"));

    listener.clear();
    browser->Forward();
    QVERIFY(session.pumpUntil([&] { return browser->GetURL() == b; }));
    QCOMPARE(browser->GetBackURL(), a);
    QCOMPARE(browser->GetForwardURL(), std::string());

    // A new load after going back drops the forward entry.
    browser->Back();
    QVERIFY(session.pumpUntil([&] { return browser->GetURL() == a; }));
    QVERIFY(load(session, browser, listener, str(m_server.url("/nav/meta.html"))));
    QCOMPARE(browser->GetHistoryCount(), 2);
    QCOMPARE(browser->GetBackURL(), a);
    QCOMPARE(browser->GetForwardURL(), std::string());
}

void TestNavigation::reload()
{
    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&listener);
    const std::string url = str(m_server.url("/nav/a.html"));
    QVERIFY(load(session, browser, listener, url));
    const int served = m_server.requestsFor("/nav/a.html").size();

    listener.clear();
    browser->Reload();
    QVERIFY(waitForLoad(session, listener));
    QVERIFY(listener.has("OnLoadStarted()"));
    QVERIFY(listener.has("OnLoadFinished(1)"));
    QVERIFY(listener.has("OnCreatingRequest(" + url + ")"));
    QCOMPARE(m_server.requestsFor("/nav/a.html").size(), served + 1);
    QCOMPARE(browser->GetURL(), url);
    QCOMPARE(browser->GetHistoryCount(), 1);
}

void TestNavigation::stop()
{
    // A server that accepts and never answers keeps the load going until
    // the host stops it.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    connect(&silent, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection())
            held.append(socket);
    });

    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&listener);
    browser->LoadURL(("http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/slow").c_str());
    QVERIFY(session.pumpUntil([&] { return !held.isEmpty(); }));
    QVERIFY(listener.has("OnLoadStarted()"));
    QCOMPARE(listener.count("OnLoadFinished"), 0);

    browser->Stop();
    QVERIFY(waitForLoad(session, listener));
    QVERIFY(listener.has("OnLoadFinished(0)"));
    qDeleteAll(held);
}

void TestNavigation::metaContent_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("name-over-http-equiv")
        << "meta.html" << QByteArray("description") << QByteArray("x");
    QTest::newRow("http-equiv-only")
        << "meta.html" << QByteArray("content-language") << QByteArray("de");
    QTest::newRow("refresh-unchanged")
        << "refresh.html" << QByteArray("refresh") << QByteArray("3600; URL=a.html");
    QTest::newRow("utf8-content") << "meta.html" << QByteArray("author")
                                  << QString::fromUtf8("Jörg \"J\" Müller").toUtf8();
    QTest::newRow("no-content-attribute") << "meta.html" << QByteArray("keywords") << QByteArray();
    QTest::newRow("absent") << "meta.html" << QByteArray("generator") << QByteArray();
    // The engine matches name values exactly but folds the case of
    // http-equiv values, so the other spelling finds the http-equiv element.
    QTest::newRow("name-is-case-sensitive")
        << "meta.html" << QByteArray("Description") << QByteArray("y");
    QTest::newRow("outside-head") << "meta.html" << QByteArray("outside") << QByteArray();
    // The name goes into the selector as it stands; one that breaks the
    // selector finds nothing.
    QTest::newRow("quote-in-name") << "meta.html" << QByteArray("desc\"ription") << QByteArray();
}

void TestNavigation::metaContent()
{
    QFETCH(QString, page);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, content);

    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, str(m_server.url("/nav/" + page.toLatin1()))));
    QCOMPARE(QByteArray::fromStdString(browser->GetMetaContent(name.constData())), content);
}

void TestNavigation::loadUrlWithoutValidUrl_data()
{
    QTest::addColumn<bool>("null");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("null") << true << QByteArray();
    QTest::newRow("empty") << false << QByteArray("");
    QTest::newRow("garbage") << false << QByteArray("\xff\xfe\x01\x7f%zz::\\//[[:");
    QTest::newRow("open-ipv6-host") << false << QByteArray("http://[::1");
    QTest::newRow("no-scheme") << false << QByteArray("   just words ");
    QTest::newRow("bad-port") << false << QByteArray("http://127.0.0.1:99999999/");
}

void TestNavigation::loadUrlWithoutValidUrl()
{
    QFETCH(bool, null);
    QFETCH(QByteArray, bytes);

    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&listener);
    browser->LoadURL(null ? nullptr : bytes.constData());
    session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }, 1000);
    browser->GetURL();
    browser->GetTitle();

    // The browser still works afterwards.
    const std::string url = str(m_server.url("/nav/a.html"));
    QVERIFY(load(session, browser, listener, url));
    QVERIFY(listener.has("OnLoadFinished(1)"));
    QCOMPARE(browser->GetURL(), url);
}

void TestNavigation::linkHovered()
{
    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&listener);
    QVERIFY(load(session, browser, listener, str(m_server.url("/nav/link.html"))));

    listener.clear();
    browser->MouseMove(50, 50, 0);
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLinkHovered") > 0; }, 2000));
    browser->MouseMove(300, 250, 0);
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLinkHovered") > 1; }, 2000));
    QCOMPARE(only(listener, { "OnLinkHovered" }),
        (std::vector<std::string> { "OnLinkHovered(1)", "OnLinkHovered(0)" }));
}

KAVRA_HOST_TEST_MAIN(TestNavigation)

#include "tst_navigation.moc"
