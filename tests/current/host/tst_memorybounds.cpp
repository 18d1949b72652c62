// What one page can take of the host's memory. An endless response is cut
// off at the body limit and the load ends with an error; a script that
// allocates in one run is ended at the script time limit; a script that
// allocates a little at every timer is bounded by nothing but navigating
// away. Resident memory is read from the kernel (/proc/self/status).
#include "HangGuard.h"
#include "HostHarness.h"
#include "RecordingEvents.h"
#include "RecordingListener.h"
#include "ResidentMemory.h"
#include "TestServer.h"
#include "TimeLimitedSession.h"

#include <Kavra.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const int LimitMs = 1000;
const int HangMs = 60000;
const qint64 MiB = 1024 * 1024;

// Serves one chunked body that goes on until capBytes, a chunk at a time as
// the client reads; the client closing the connection ends it.
class EndlessServer : public QTcpServer
{
public:
    EndlessServer(QByteArray contentType, QByteArray prefix, char filler, qint64 capBytes)
        : m_contentType(std::move(contentType))
        , m_prefix(std::move(prefix))
        , m_chunk(64 * 1024, filler)
        , m_cap(capBytes)
    { }

    bool start() { return listen(QHostAddress::LocalHost, 0); }
    std::string url(const char *path) const
    {
        return "http://127.0.0.1:" + std::to_string(serverPort()) + path;
    }
    qint64 sent() const { return m_sent; }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            socket->readAll();
            if (socket->property("started").toBool())
                return;
            socket->setProperty("started", true);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + m_contentType
                + "\r\nTransfer-Encoding: chunked\r\n\r\n");
            writeChunk(socket, m_prefix);
            feed(socket);
        });
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { feed(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void writeChunk(QTcpSocket *socket, const QByteArray &data)
    {
        socket->write(QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n");
        m_sent += data.size();
    }

    void feed(QTcpSocket *socket)
    {
        if (socket->state() != QAbstractSocket::ConnectedState
            || socket->property("ended").toBool())
            return;
        while (socket->bytesToWrite() < MiB && m_sent < m_cap)
            writeChunk(socket, m_chunk);
        if (m_sent >= m_cap) {
            socket->setProperty("ended", true);
            socket->write("0\r\n\r\n");
            socket->disconnectFromHost();
        }
    }

    QByteArray m_contentType;
    QByteArray m_prefix;
    QByteArray m_chunk;
    qint64 m_cap;
    qint64 m_sent = 0;
};

} // namespace

class tst_MemoryBounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void endlessResponse_data();
    void endlessResponse();
    void allocatingScriptRun();
    void allocatingAtEveryTimer();
    void endedScriptsMemoryIsGivenBack_data();
    void endedScriptsMemoryIsGivenBack();
};

void tst_MemoryBounds::initTestCase()
{
    TimeLimitedSession session(LimitMs);
    QVERIFY2(ResidentMemory::currentMiB() > 0, "no /proc/self/status");
}

void tst_MemoryBounds::endlessResponse_data()
{
    QTest::addColumn<QByteArray>("contentType");
    // What the server would send at most, and the bound on what the
    // process may take for it; a body held whole costs a few times its size,
    // a document's about ten times.
    QTest::addColumn<int>("capMiB");
    QTest::addColumn<int>("boundMiB");
    // A document whose body never ends (one unclosed comment), and a
    // script resource that never ends; the engine holds both whole.
    QTest::newRow("document") << QByteArray("text/html") << 192 << 900;
    QTest::newRow("script") << QByteArray("application/javascript") << 320 << 200;
}

void tst_MemoryBounds::endlessResponse()
{
    QFETCH(QByteArray, contentType);
    QFETCH(int, capMiB);
    QFETCH(int, boundMiB);
    const HangGuard guard(HangMs, QTest::currentDataTag());
    TimeLimitedSession session(LimitMs);
    // Several times the body limit: the library cuts it off long before.
    const qint64 cap = capMiB * MiB;
    const bool document = contentType == "text/html";
    EndlessServer endless(
        contentType, document ? "<html><body><!--" : "var s = '", document ? 'x' : 'y', cap);
    QVERIFY(endless.start());
    TestServer server;
    QVERIFY(server.start());
    server.route("/page",
        HttpResponse::html(QByteArray("<html><head><title>page</title><script src='")
            + endless.url("/endless").c_str() + "'></script></head><body></body></html>"));

    IKavraBrowser *browser = session.createBrowser();
    RecordingListener listener;
    browser->AddListener(&listener);
    session.manager().PumpEvents();
    const ResidentMemory::Growth resident;
    const std::string url = document ? endless.url("/endless") : str(server.url("/page"));
    browser->LoadURL(url.c_str());
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }, HangMs));
    const qint64 growth = resident.peakMiB();
    qInfo("%s: %lld MiB sent, %lld MiB more resident at the peak", QTest::currentDataTag(),
        endless.sent() / MiB, growth);
    QVERIFY2(growth < boundMiB, qPrintable(QString::number(growth)));
    QVERIFY2(endless.sent() < cap / 2, qPrintable(QString::number(endless.sent() / MiB)));
    // The document fails; the page whose script failed loads without it.
    QVERIFY(listener.has(document ? "OnLoadFinished(0)" : "OnLoadFinished(1)"));
    // The host's loop still serves the browser.
    QCOMPARE(browser->ExecuteJavaScript("1 + 1"), std::string("2"));
}

void tst_MemoryBounds::allocatingScriptRun()
{
    const HangGuard guard(HangMs, "allocating script run");
    TimeLimitedSession session(LimitMs);
    TestServer server;
    QVERIFY(server.start());
    // 1.5 GiB if it ran to its end; each step allocates 1 MiB and then works
    // a while, so that a run of the limit's length stays well below.
    server.route("/hog",
        HttpResponse::html("<html><head><title>hog</title></head><body><script>"
                           "var kept = [];"
                           "for (var i = 0; i < 1536; ++i) {"
                           "  kept.push(new Array(131072).fill(i));"
                           "  for (var j = 0; j < 4000000; ++j) {}"
                           "}"
                           "document.title = 'hog done';"
                           "</script></body></html>"));
    IKavraBrowser *browser = session.createBrowser();
    session.manager().PumpEvents();
    const ResidentMemory::Growth resident;
    QElapsedTimer clock;
    clock.start();
    const bool loaded = loadAndWait(session, browser, str(server.url("/hog")), HangMs);
    const qint64 growth = resident.peakMiB();
    qInfo("hog: ended after %lld ms, %lld MiB more resident at the peak", clock.elapsed(), growth);
    QVERIFY2(growth < 768, qPrintable(QString::number(growth)));
    QVERIFY(loaded);
    QCOMPARE(browser->GetTitle(), std::string("hog"));
}

void tst_MemoryBounds::allocatingAtEveryTimer()
{
    // Nothing in the library bounds this one: each timer's run is short,
    // the host stays responsive, and only navigating away stops the growth
    // (what it took is not given back to the system).
    const HangGuard guard(HangMs, "allocating at every timer");
    TimeLimitedSession session(LimitMs);
    TestServer server;
    QVERIFY(server.start());
    server.route("/hog",
        HttpResponse::html("<html><head><title>hog</title></head><body><script>"
                           "var kept = [];"
                           "setInterval(function () {"
                           "  for (var i = 0; i < 8; ++i) kept.push(new Array(131072).fill(i));"
                           "}, 0);"
                           "</script></body></html>"));
    server.route("/next", HttpResponse::html("<html><head><title>next</title></head></html>"));
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, str(server.url("/hog"))));
    const qint64 atStart = ResidentMemory::currentMiB();
    QVERIFY(session.pumpUntil([&] { return ResidentMemory::currentMiB() > atStart + 100; }));
    QVERIFY(loadAndWait(session, browser, str(server.url("/next"))));
    const qint64 afterNavigation = ResidentMemory::currentMiB();
    session.pumpUntil([] { return false; }, 500);
    const qint64 growth = ResidentMemory::currentMiB() - afterNavigation;
    qInfo("timer hog: %lld MiB after navigating away, %lld more half a second later",
        afterNavigation - atStart, growth);
    QVERIFY2(growth < 64, qPrintable(QString::number(growth)));
}

void tst_MemoryBounds::endedScriptsMemoryIsGivenBack_data()
{
    // Typed arrays filled as fast as they come, kept by the run's own
    // function, or by the page's global object; the limit ends both.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("keptByThePage");
    QTest::newRow("kept by the script")
        << QByteArray("(function () { var kept = [];"
                      "  for (;;) kept.push(new Uint8Array(16 << 20).fill(1)); })();")
        << false;
    QTest::newRow("kept by the page")
        << QByteArray("var kept = []; for (;;) kept.push(new Uint8Array(16 << 20).fill(1));")
        << true;
}

void tst_MemoryBounds::endedScriptsMemoryIsGivenBack()
{
    // What the ended script took is given back once nothing holds it any
    // more: at once when the script held it, once the browser is gone when
    // the page did (navigating away keeps the old page in the history).
    QFETCH(QByteArray, script);
    QFETCH(bool, keptByThePage);
    const HangGuard guard(HangMs, QTest::currentDataTag());
    TimeLimitedSession session(LimitMs);
    TestServer server;
    QVERIFY(server.start());
    server.route("/hog",
        HttpResponse::html("<html><head><title>hog</title></head><body><script>" + script
            + "</script></body></html>"));
    IKavraBrowser *browser = session.createBrowser();
    RecordingEvents events;
    browser->SetEventHandler(&events);
    session.manager().PumpEvents();
    const qint64 before = ResidentMemory::currentMiB();
    ResidentMemory::resetPeak();
    QVERIFY(loadAndWait(session, browser, str(server.url("/hog")), HangMs));
    QVERIFY(session.pumpUntil([&] { return events.count("OnScriptInterrupted") == 1; }));
    const qint64 took = ResidentMemory::peakMiB() - before;
    QVERIFY2(took > 256, qPrintable(QString::number(took)));
    if (keptByThePage)
        session.destroyBrowser(browser);
    const bool givenBack = session.pumpUntil(
        [&] { return ResidentMemory::currentMiB() - before < took / 2; }, HangMs / 2);
    qInfo("%s: took %lld MiB, %lld MiB still resident", QTest::currentDataTag(), took,
        ResidentMemory::currentMiB() - before);
    QVERIFY(givenBack);
}

KAVRA_HOST_TEST_MAIN(tst_MemoryBounds)
#include "tst_memorybounds.moc"
