// What the optional events interface tells a host beyond the listener: why a
// main-frame load ended as it did (HTTP status or network error), the pointer
// shape and the tooltip under the pointer; and that a handler removed or
// replaced from inside an event is not called again.
#include "HostHarness.h"
#include "RecordingEvents.h"
#include "RecordingListener.h"
#include "TestServer.h"

#include <Kavra.h>

#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const QByteArray OkPage = "<html><head><title>ok</title></head><body>"
                          "<img src=\"/status/no-such-image.png\"></body></html>";

} // namespace

class tst_PageEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void loadStatus_data();
    void loadStatus();
    void refusedConnection();
    void cursorFollowsThePointer();
    void toolTipOfTitledElements();
    void handlerRemovedInsideAnEvent();
    void handlerReplacedInsideAnEvent();
    void olderHeaderHearsNoNewerEvents();

private:
    TestServer m_server;
};

void tst_PageEvents::initTestCase()
{
    HostSession session;
    QVERIFY(m_server.start());
    m_server.route("/status/ok", HttpResponse::html(OkPage));
    HttpResponse missing = HttpResponse::html("<html><body>gone</body></html>");
    missing.status = 404;
    m_server.route("/status/missing", missing);
    HttpResponse broken = HttpResponse::html("<html><body>broken</body></html>");
    broken.status = 500;
    m_server.route("/status/broken", broken);
    m_server.route("/status/moved", HttpResponse::redirect(m_server.url("/status/ok")));
    m_server.route(
        "/status/moved-missing", HttpResponse::redirect(m_server.url("/status/missing"), 301));
}

void tst_PageEvents::loadStatus_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("finalPath");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<int>("networkError");
    // A missing image on the page is not the page's status.
    QTest::newRow("200") << QByteArray("/status/ok") << QByteArray("/status/ok") << 200 << 0;
    QTest::newRow("404 with a body")
        << QByteArray("/status/missing") << QByteArray("/status/missing") << 404 << 203;
    QTest::newRow("500 with a body")
        << QByteArray("/status/broken") << QByteArray("/status/broken") << 500 << 401;
    QTest::newRow("302 to 200") << QByteArray("/status/moved") << QByteArray("/status/ok") << 200
                                << 0;
    QTest::newRow("301 to 404") << QByteArray("/status/moved-missing")
                                << QByteArray("/status/missing") << 404 << 203;
}

void tst_PageEvents::loadStatus()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, finalPath);
    QFETCH(int, httpStatus);
    QFETCH(int, networkError);
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    RecordingListener listener;
    RecordingEvents events;
    browser->AddListener(&listener);
    browser->SetEventHandler(&events);
    int finishedBeforeStatus = -1;
    events.onCall = [&](const std::string &name) {
        if (name == "OnLoadStatus")
            finishedBeforeStatus = listener.count("OnLoadFinished");
    };
    browser->LoadURL(m_server.url(path).constData());
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }));
    QCOMPARE(events.count("OnLoadStatus"), 1);
    QCOMPARE(finishedBeforeStatus, 0);
    const std::string status = events.last("OnLoadStatus");
    const std::string expected = "OnLoadStatus(" + str(m_server.url(finalPath)) + ","
        + std::to_string(httpStatus) + "," + std::to_string(networkError) + ",";
    QVERIFY2(status.rfind(expected, 0) == 0, status.c_str());
    // Errors come with words, success without.
    QCOMPARE(status.size() > expected.size() + 1, networkError != 0);
    QVERIFY(events.lastBrowser == browser);

    // Each load reports once.
    browser->LoadURL(m_server.url("/status/ok").constData());
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 1; }));
    QCOMPARE(events.count("OnLoadStatus"), 2);
    QCOMPARE(events.last("OnLoadStatus"),
        "OnLoadStatus(" + str(m_server.url("/status/ok")) + ",200,0,)");
}

void tst_PageEvents::refusedConnection()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    RecordingListener listener;
    RecordingEvents events;
    browser->AddListener(&listener);
    browser->SetEventHandler(&events);
    const quint16 port = TestServer::closedPort();
    QVERIFY(port != 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    browser->LoadURL(url.c_str());
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }));
    QVERIFY(listener.has("OnLoadFinished(0)"));
    QCOMPARE(events.count("OnLoadStatus"), 1);
    QCOMPARE(events.last("OnLoadStatus"), "OnLoadStatus(" + url + ",0,1,Connection refused)");
}

void tst_PageEvents::cursorFollowsThePointer()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480);
    RecordingEvents events;
    browser->SetEventHandler(&events);
    QVERIFY(loadAndWait(session, browser, dataUrl("events/pointer.html")));
    browser->MouseMove(50, 25, 0); // link
    QCOMPARE(events.last("OnCursorChanged"), std::string("OnCursorChanged(13)"));
    browser->MouseMove(230, 15, 0); // text
    QCOMPARE(events.last("OnCursorChanged"), std::string("OnCursorChanged(4)"));
    browser->MouseMove(50, 125, 0); // cursor: wait
    QCOMPARE(events.last("OnCursorChanged"), std::string("OnCursorChanged(3)"));
    browser->MouseMove(500, 400, 0); // nothing
    QCOMPARE(events.last("OnCursorChanged"), std::string("OnCursorChanged(0)"));
    // Only changes are told.
    browser->MouseMove(510, 410, 0);
    browser->MouseMove(55, 125, 0);
    browser->MouseMove(60, 130, 0);
    QCOMPARE(events.count("OnCursorChanged"), 5);
}

void tst_PageEvents::toolTipOfTitledElements()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480);
    RecordingEvents events;
    browser->SetEventHandler(&events);
    QVERIFY(loadAndWait(session, browser, dataUrl("events/pointer.html")));
    browser->MouseMove(250, 125, 0);
    QCOMPARE(events.last("OnToolTipChanged"),
        std::string("OnToolTipChanged(A helpful tip \xe2\x82\xac)"));
    browser->MouseMove(260, 130, 0); // still over it
    browser->MouseMove(500, 400, 0);
    QCOMPARE(events.last("OnToolTipChanged"), std::string("OnToolTipChanged()"));
    browser->MouseMove(50, 225, 0);
    QCOMPARE(events.last("OnToolTipChanged"), std::string("OnToolTipChanged(More)"));
    // An untitled link clears it.
    browser->MouseMove(50, 25, 0);
    QCOMPARE(events.last("OnToolTipChanged"), std::string("OnToolTipChanged()"));
    QCOMPARE(events.count("OnToolTipChanged"), 4);
}

void tst_PageEvents::handlerRemovedInsideAnEvent()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480);
    RecordingEvents events;
    browser->SetEventHandler(&events);
    QVERIFY(loadAndWait(session, browser, dataUrl("events/pointer.html")));
    events.clear();
    events.onCall = [&](const std::string &) { browser->SetEventHandler(nullptr); };
    // Moving onto the titled link changes cursor and tooltip in one move;
    // the handler goes after the first of them.
    browser->MouseMove(50, 225, 0);
    QCOMPARE(events.calls.size(), size_t(1));
    browser->MouseMove(500, 400, 0);
    browser->MouseMove(50, 25, 0);
    browser->LoadURL(dataUrl("events/pointer.html").c_str());
    RecordingListener listener;
    browser->AddListener(&listener);
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }));
    QCOMPARE(events.calls.size(), size_t(1));
}

void tst_PageEvents::handlerReplacedInsideAnEvent()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480);
    RecordingEvents first;
    RecordingEvents second;
    browser->SetEventHandler(&first);
    QVERIFY(loadAndWait(session, browser, dataUrl("events/pointer.html")));
    first.clear();
    first.onCall = [&](const std::string &) { browser->SetEventHandler(&second); };
    browser->MouseMove(50, 225, 0);
    QCOMPARE(first.calls.size(), size_t(1));
    QCOMPARE(second.calls.size(), size_t(1));
    QVERIFY(first.calls.front() != second.calls.front());
    browser->MouseMove(500, 400, 0);
    QCOMPARE(first.calls.size(), size_t(1));
    QCOMPARE(second.calls.size(), size_t(3));
}

// A host built against a header older than the first events: it is never
// called, and lists it could not draw close at once.
void tst_PageEvents::olderHeaderHearsNoNewerEvents()
{
    struct OlderEvents : RecordingEvents
    {
        int InterfaceVersion() const override { return 0; }
    };
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480);
    OlderEvents events;
    browser->SetEventHandler(&events);
    QVERIFY(loadAndWait(session, browser, dataUrl("events/pointer.html")));
    browser->MouseMove(50, 225, 0);
    browser->ExecuteJavaScript(
        "document.body.innerHTML = '<select id=s><option>a<option>b</select>';"
        " document.getElementById('s').focus()");
    browser->KeyDown(13, 0);
    browser->KeyUp(13, 0);
    browser->MouseDown(10, 10, 0);
    browser->MouseUp(10, 10, 0);
    session.manager().PumpEvents();
    QVERIFY(events.calls.empty());
}

KAVRA_HOST_TEST_MAIN(tst_PageEvents)
#include "tst_pageevents.moc"
