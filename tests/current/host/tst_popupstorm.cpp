// A page that opens windows in a loop: one click asks the host for one
// window, whatever the script does with it, and costs neither the memory nor
// the time of a hidden page per call.
#include "HangGuard.h"
#include "HostHarness.h"
#include "RecordingListener.h"
#include "ResidentMemory.h"
#include "TestServer.h"

#include <Kavra.h>

#include <QElapsedTimer>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const int HangMs = 60000;
// Far above what one window costs; a hidden page per call took 2.5 GB.
const qint64 GrowthBoundMiB = 300;
// Not a benchmark: a hidden page per call took 6 s.
const qint64 GenerousMs = 5000;

const QByteArray StormPage
    = "<html><head><title>storm</title></head><body style='margin:0'>"
      "<div style='width:640px;height:480px' onclick=\""
      "var got = 0;"
      "for (var i = 0; i < 10000; ++i) if (window.open('/popup?' + i)) ++got;"
      "document.title = 'opened ' + got;\"></div></body></html>";

// Passes enough for a window's catcher to go.
void settle(HostSession &session)
{
    for (int i = 0; i < 5; ++i)
        session.manager().PumpEvents();
}

} // namespace

class tst_PopupStorm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneClickOneWindow();
    void noGestureNoWindow_data();
    void noGestureNoWindow();
};

void tst_PopupStorm::oneClickOneWindow()
{
    const HangGuard guard(HangMs, "window.open storm");
    RecordingListener listener;
    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    server.route("/storm", HttpResponse::html(StormPage));
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, str(server.url("/storm"))));
    browser->AddListener(&listener);
    settle(session);
    const ResidentMemory::Growth resident;

    for (int click = 1; click <= 2; ++click) {
        QElapsedTimer clock;
        clock.start();
        browser->MouseClick(320, 240, 0);
        settle(session);
        QVERIFY2(clock.elapsed() < GenerousMs, qPrintable(QString::number(clock.elapsed())));
        // The script saw one window, the host heard of one.
        QCOMPARE(browser->GetTitle(), std::string("opened 1"));
        QCOMPARE(listener.count("OnNewWindowRequested"), click);
    }
    QVERIFY(listener.has("OnNewWindowRequested(0," + str(server.url("/popup?0")) + ")"));
    QVERIFY(server.requestsFor("/popup").isEmpty());
    const qint64 growth = resident.peakMiB();
    QVERIFY2(growth < GrowthBoundMiB, qPrintable(QString::number(growth)));
}

void tst_PopupStorm::noGestureNoWindow_data()
{
    QTest::addColumn<QByteArray>("how");
    QTest::newRow("page timer") << QByteArray("timer");
    QTest::newRow("host script") << QByteArray("host");
    QTest::newRow("after a click that opened none") << QByteArray("later");
}

void tst_PopupStorm::noGestureNoWindow()
{
    QFETCH(QByteArray, how);
    RecordingListener listener;
    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    server.route("/quiet",
        HttpResponse::html("<html><head><title>quiet</title></head><body style='margin:0'>"
                           "<div style='width:640px;height:480px'></div></body></html>"));
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, str(server.url("/quiet"))));
    browser->AddListener(&listener);
    const std::string open = "window.w = window.open('/popup'); document.title = String(window.w);";
    if (how == "later") {
        // A press that opened nothing leaves no window for a later script.
        browser->MouseClick(320, 240, 0);
        settle(session);
    }
    if (how == "host")
        browser->ExecuteJavaScript(open.c_str());
    else
        browser->ExecuteJavaScript(("setTimeout(function () {" + open + "}, 10)").c_str());
    QVERIFY(session.pumpUntil([&] { return browser->GetTitle() != "quiet"; }));
    settle(session);
    QCOMPARE(QString::fromStdString(browser->GetTitle()), QStringLiteral("undefined"));
    QCOMPARE(listener.count("OnNewWindowRequested"), 0);
}

KAVRA_HOST_TEST_MAIN(tst_PopupStorm)
#include "tst_popupstorm.moc"
