// Pages with Web Workers under a script time limit: however a worker ends
// (the page terminates it, the page goes, the browser is closed or
// destroyed), the host process lives on past the time the worker's limit
// would have come; and a worker whose script never ends is ended by the
// limit while its page goes on.
#include "HangGuard.h"
#include "HostHarness.h"
#include "TestServer.h"
#include "TimeLimitedSession.h"

#include <Kavra.h>

#include <QElapsedTimer>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const int LimitMs = 1000;
// Long enough after a worker's end for every limit timer it started to have
// come: a worker's script run starts one for the whole limit.
const int AfterEndMs = 3 * LimitMs;
const int HangMs = 60000;

enum class End { Page, Navigation, Close, Destroy };

} // namespace

Q_DECLARE_METATYPE(End)

class tst_WorkerScripts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void endedWorkerLeavesTheHostAlive_data();
    void endedWorkerLeavesTheHostAlive();
    void runawayWorkerIsEnded();

private:
    TestServer *m_server = nullptr;
};

void tst_WorkerScripts::initTestCase()
{
    TimeLimitedSession session(LimitMs);
    m_server = new TestServer(this);
    QVERIFY(m_server->start());
    m_server->route("/next",
        HttpResponse::html("<html><head><title>next</title></head><body>"
                           "<script>document.title = 'next ran';</script></body></html>"));
}

void tst_WorkerScripts::endedWorkerLeavesTheHostAlive_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<End>("end");
    const QList<QPair<const char *, End>> ends
        = { { "terminated by the page", End::Page }, { "page navigated away", End::Navigation },
              { "browser closed", End::Close }, { "browser destroyed", End::Destroy } };
    for (const QByteArray kind :
        { QByteArray("dedicated"), QByteArray("blob"), QByteArray("nested") }) {
        for (const auto &end : ends)
            QTest::addRow("%s worker, %s", kind.constData(), end.first) << kind << end.second;
    }
}

void tst_WorkerScripts::endedWorkerLeavesTheHostAlive()
{
    QFETCH(QByteArray, kind);
    QFETCH(End, end);
    const HangGuard guard(HangMs, QTest::currentDataTag());
    TimeLimitedSession session(LimitMs);
    IKavraBrowser *browser = session.createBrowser();

    const QByteArray url = m_server->url(
        "/workers/worker.html?kind=" + kind + (end == End::Page ? "&end=page" : "&end=none"));
    QVERIFY(loadAndWait(session, browser, str(url)));
    const std::string answered = end == End::Page ? "ended" : "answered";
    QVERIFY2(session.pumpUntil([&] { return browser->GetTitle() == answered; }),
        browser->GetTitle().c_str());
    // This engine has no workers inside workers: the nested kind's worker
    // asks for one, and says what it got.
    if (kind == "nested") {
        const std::string said = browser->ExecuteJavaScript("messages[0]");
        qInfo("nested: %s", said.c_str());
        QVERIFY2(said == "inner ready" || said == "no nested workers", said.c_str());
    }

    switch (end) {
    case End::Page:
        break;
    case End::Navigation:
        QVERIFY(loadAndWait(session, browser, str(m_server->url("/next"))));
        QCOMPARE(browser->GetTitle(), std::string("next ran"));
        break;
    case End::Close:
        browser->Close();
        break;
    case End::Destroy:
        session.destroyBrowser(browser);
        browser = nullptr;
        break;
    }

    // The process would have been ended by now; another browser still loads
    // and runs its scripts.
    QElapsedTimer sinceEnd;
    sinceEnd.start();
    session.pumpUntil([&] { return sinceEnd.elapsed() >= AfterEndMs; }, AfterEndMs + 5000);
    QVERIFY(sinceEnd.elapsed() >= AfterEndMs);
    IKavraBrowser *other = session.createBrowser();
    QVERIFY(loadAndWait(session, other, str(m_server->url("/next"))));
    QCOMPARE(other->GetTitle(), std::string("next ran"));
}

void tst_WorkerScripts::runawayWorkerIsEnded()
{
    const HangGuard guard(HangMs, "runaway worker");
    TimeLimitedSession session(LimitMs);
    IKavraBrowser *browser = session.createBrowser();
    // Ten times the limit, if nothing ended it.
    const int runMs = 10 * LimitMs;
    QVERIFY(loadAndWait(session, browser,
        str(m_server->url("/workers/spin.html?ms=" + QByteArray::number(runMs)))));
    QCOMPARE(browser->GetTitle(), std::string("spinning"));
    // The worker runs: it reports while the page's own scripts go on.
    QVERIFY(session.pumpUntil([&] { return browser->ExecuteJavaScript("lastRun") != "0"; }));

    // Past the time the worker asked for: had it not been ended, it would
    // have finished.
    QElapsedTimer clock;
    clock.start();
    session.pumpUntil([&] { return clock.elapsed() >= runMs + LimitMs; }, runMs + 10000);
    const int lastRun = std::stoi(browser->ExecuteJavaScript("lastRun"));
    qInfo("the worker ran %d ms; errors: '%s'", lastRun,
        browser->ExecuteJavaScript("errors.join(',')").c_str());
    QVERIFY2(lastRun < runMs, qPrintable(QString::number(lastRun)));
    QCOMPARE(browser->ExecuteJavaScript("messages.join(',')"), std::string());
    // The page itself still works.
    QCOMPARE(browser->ExecuteJavaScript("document.title = 'still here'; 1 + 1"), std::string("2"));
    QCOMPARE(browser->GetTitle(), std::string("still here"));
}

KAVRA_HOST_TEST_MAIN(tst_WorkerScripts)
#include "tst_workerscripts.moc"
