// Pages that open script dialogs in a loop: after a burst the dialogs no
// longer reach the listeners, the host gets its thread back, and stopping,
// navigating or closing the browser from inside a dialog ends the loop.
#include "HangGuard.h"
#include "HostHarness.h"
#include "RecordingEvents.h"
#include "RecordingListener.h"
#include "TestServer.h"
#include "TimeLimitedSession.h"

#include <Kavra.h>

#include <QElapsedTimer>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const int LimitMs = 1000;
const int MarginMs = 2500;
const int HangMs = 20000;
// The dialogs one page may open in quick succession.
const int Burst = 10;

const QByteArray NextPage = "<html><head><title>next</title></head><body>"
                            "<script>document.title = 'next ran'; alert('hello');</script>"
                            "</body></html>";

QByteArray scriptPage(const QByteArray &script)
{
    return "<html><head><title>dialogs</title></head><body><script>" + script
        + "</script></body></html>";
}

} // namespace

class tst_DialogFlood : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void dialogLoopIsCut_data();
    void dialogLoopIsCut();
    void hostActsFromInsideADialog_data();
    void hostActsFromInsideADialog();

private:
    TestServer *m_server = nullptr;
};

void tst_DialogFlood::initTestCase()
{
    TimeLimitedSession session(LimitMs);
    m_server = new TestServer(this);
    QVERIFY(m_server->start());
    m_server->route("/next", HttpResponse::html(NextPage));
}

void tst_DialogFlood::dialogLoopIsCut_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("dialog");
    // Whether the script goes on without its dialogs until the time limit.
    QTest::addColumn<bool>("spins");
    QTest::newRow("alert") << QByteArray("for (;;) alert('again');") << "OnJavaScriptAlert" << true;
    // A suppressed confirm answers false, which ends this loop.
    QTest::newRow("confirm") << QByteArray("while (confirm('again?')) {}") << "OnJavaScriptConfirm"
                             << false;
    QTest::newRow("prompt") << QByteArray("for (;;) prompt('again?', 'yes');")
                            << "OnJavaScriptPrompt" << true;
}

void tst_DialogFlood::dialogLoopIsCut()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, dialog);
    QFETCH(bool, spins);
    const HangGuard guard(HangMs, QTest::currentDataTag());
    m_server->route("/flood", HttpResponse::html(scriptPage(script)));
    TimeLimitedSession session(LimitMs);
    IKavraBrowser *browser = session.createBrowser();
    RecordingEvents events;
    browser->SetEventHandler(&events);
    RecordingListener listener;
    listener.confirmAnswer = true;
    listener.promptAccepts = true;
    listener.promptAnswer = "yes";
    browser->AddListener(&listener);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(loadAndWait(session, browser, str(m_server->url("/flood")), HangMs));
    QVERIFY2(clock.elapsed() <= LimitMs + MarginMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(listener.count(dialog.toStdString()), Burst);
    QCOMPARE(events.count("OnDialogsSuppressed"), 1);
    QVERIFY(
        session.pumpUntil([&] { return events.count("OnScriptInterrupted") == (spins ? 1 : 0); }));

    // A new document opens dialogs again.
    QVERIFY(loadAndWait(session, browser, str(m_server->url("/next"))));
    QCOMPARE(browser->GetTitle(), std::string("next ran"));
    QVERIFY(listener.has("OnJavaScriptAlert(hello)"));
    QCOMPARE(events.count("OnDialogsSuppressed"), 1);
}

void tst_DialogFlood::hostActsFromInsideADialog_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Stop") << "stop";
    QTest::newRow("LoadURL") << "load";
    QTest::newRow("Close") << "close";
    // The page must outlive the engine call even when the host pumps.
    QTest::newRow("Close, then PumpEvents") << "close and pump";
}

void tst_DialogFlood::hostActsFromInsideADialog()
{
    QFETCH(QString, action);
    const HangGuard guard(HangMs, QTest::currentDataTag());
    m_server->route("/flood", HttpResponse::html(scriptPage("for (;;) alert('again');")));
    TimeLimitedSession session(LimitMs);
    IKavraBrowser *browser = session.createBrowser();
    RecordingEvents events;
    browser->SetEventHandler(&events);
    RecordingListener listener;
    const std::string next = str(m_server->url("/next"));
    // The host acts at the third dialog; from then on no dialog of that
    // script reaches it.
    listener.onCall = [&](const std::string &name) {
        if (name != "OnJavaScriptAlert" || listener.count(name) != 3)
            return;
        if (action == "stop")
            browser->Stop();
        else if (action == "load")
            browser->LoadURL(next.c_str());
        else
            browser->Close();
        if (action == "close and pump") {
            for (int i = 0; i < 3; ++i)
                session.manager().PumpEvents();
        }
    };
    browser->AddListener(&listener);

    QElapsedTimer clock;
    clock.start();
    browser->LoadURL(str(m_server->url("/flood")).c_str());
    QVERIFY(session.pumpUntil([&] { return listener.count("OnJavaScriptAlert") >= 3; }, HangMs));
    if (action == "load") {
        QVERIFY(session.pumpUntil([&] { return browser->GetTitle() == "next ran"; }, HangMs));
        QVERIFY(listener.has("OnJavaScriptAlert(hello)"));
        QCOMPARE(listener.count("OnJavaScriptAlert"), 4);
    } else {
        // The script ends at the time limit; a few passes more show that
        // nothing else comes.
        session.pumpUntil([] { return false; }, LimitMs + 200);
        QCOMPARE(listener.count("OnJavaScriptAlert"), 3);
    }
    QVERIFY2(
        clock.elapsed() <= LimitMs + MarginMs + 200, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(events.count("OnDialogsSuppressed"), 0);
    if (action.startsWith("close")) {
        QCOMPARE(browser->GetURL(), std::string());
        QCOMPARE(browser->ExecuteJavaScript("1 + 1"), std::string());
    } else {
        QCOMPARE(browser->ExecuteJavaScript("1 + 1"), std::string("2"));
    }
}

KAVRA_HOST_TEST_MAIN(tst_DialogFlood)
#include "tst_dialogflood.moc"
