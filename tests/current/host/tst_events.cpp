// The optional events interface as hosts use and misuse it: OnLoadPainted
// comes once per load, after OnLoadFinished, with the loaded page on the
// surface; handlers are replaced, removed and called back into from inside
// the event.
#include "HostHarness.h"
#include "RecordingEvents.h"
#include "RecordingListener.h"
#include "TestServer.h"

#include <Kavra.h>

#include <QFile>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

bool isOneColour(const QByteArray &pixels)
{
    for (int i = 4; i + 4 <= pixels.size(); i += 4) {
        if (memcmp(pixels.constData(), pixels.constData() + i, 4) != 0)
            return false;
    }
    return true;
}

QByteArray benchPage(const char *name)
{
    QFile file(QStringLiteral(KAVRA_BENCH_DATA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text that paints at once, and a hidden picture that holds the load open
// for half a second more.
const char EarlyPage[] = "<!DOCTYPE html><html><head><title>Early</title><style>"
                         "body { margin: 0; background: rgb(10, 120, 200); color: white;"
                         " font: 24px 'DejaVu Sans', sans-serif; }</style></head><body>"
                         "<h1>Painted before the load ends</h1><p>One paragraph of text.</p>"
                         "<img src='/slow.png' style='display: none'></body></html>";

// A handler built against a header older than every event.
class VersionZeroEvents : public RecordingEvents
{
public:
    int InterfaceVersion() const override { return 0; }
};

// Serves the bench's text pages and the early page.
void serveFixtures(TestServer &server)
{
    for (const char *page : { "article.html", "cards.html", "long.html" })
        server.route(QByteArray("/") + page, HttpResponse::html(benchPage(page)));
    server.route("/early.html", HttpResponse::html(EarlyPage));
    HttpResponse slow;
    slow.contentType = "image/png";
    slow.body = "not really a picture";
    slow.delayMs = 500;
    server.route("/slow.png", slow);
}

} // namespace

class tst_Events : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadPaintedShowsTheLoadedPage_data();
    void loadPaintedShowsTheLoadedPage();
    void handlerChangedInsideTheEventIsNotCalledAgain_data();
    void handlerChangedInsideTheEventIsNotCalledAgain();
    void callsIntoTheBrowserFromInsideTheEvent_data();
    void callsIntoTheBrowserFromInsideTheEvent();
    void noEventWithoutAHandlerOfThisVersion_data();
    void noEventWithoutAHandlerOfThisVersion();
};

void tst_Events::loadPaintedShowsTheLoadedPage_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("article") << QByteArray("/article.html");
    QTest::newRow("cards") << QByteArray("/cards.html");
    QTest::newRow("long") << QByteArray("/long.html");
    QTest::newRow("painted-before-the-load-ends") << QByteArray("/early.html");
}

void tst_Events::loadPaintedShowsTheLoadedPage()
{
    QFETCH(QByteArray, path);
    HostSession session;
    // Served from a thread, as by a server of its own: the new document's
    // empty first paint then often reaches the host just after
    // OnLoadFinished, which is what OnLoadPainted must not be fooled by.
    TestServer server;
    serveFixtures(server);
    QVERIFY(server.startInThread());
    IKavraBrowser *browser = session.createBrowser(1280, 720);
    RecordingListener listener;
    RecordingEvents events;
    browser->AddListener(&listener);
    browser->SetEventHandler(&events);
    QByteArray atLoadFinished, atLoadPainted;
    bool afterLoadFinished = false;
    listener.onCall = [&](const std::string &name) {
        if (name == "OnLoadFinished")
            atLoadFinished = surfaceBytes(browser);
    };
    events.onCall = [&](const std::string &name) {
        if (name != "OnLoadPainted")
            return;
        atLoadPainted = surfaceBytes(browser);
        afterLoadFinished = listener.count("OnLoadFinished") == 1;
    };
    browser->LoadURL(server.url(path).constData());
    // The page as it stays once nothing paints any more.
    QuietWatch quiet(listener);
    QByteArray settled;
    QVERIFY(session.runUntil(
        [&] {
            if (events.count("OnLoadPainted") == 0 || !quiet.reached())
                return false;
            settled = surfaceBytes(browser);
            return true;
        },
        20000));
    QCOMPARE(events.count("OnLoadPainted"), 1);
    QVERIFY(events.has("OnLoadPainted(1)"));
    QVERIFY2(afterLoadFinished, "OnLoadPainted came before OnLoadFinished");
    QVERIFY(!atLoadPainted.isEmpty());
    QVERIFY2(!isOneColour(atLoadPainted), "the surface is one flat colour");
    QVERIFY2(atLoadPainted == settled, "the surface changed after OnLoadPainted");
    if (path == "/early.html")
        QVERIFY2(atLoadFinished == settled, "the page was not painted before its load ended");
}

void tst_Events::handlerChangedInsideTheEventIsNotCalledAgain_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("removed") << false;
    QTest::newRow("replaced") << true;
}

void tst_Events::handlerChangedInsideTheEventIsNotCalledAgain()
{
    QFETCH(bool, replace);
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    RecordingListener listener;
    RecordingEvents first, second;
    browser->AddListener(&listener);
    browser->SetEventHandler(&first);
    first.onCall = [&](const std::string &name) {
        if (name == "OnLoadPainted")
            browser->SetEventHandler(replace ? &second : nullptr);
    };
    browser->LoadURL(dataUrl("solid.html").c_str());
    QuietWatch quiet(listener);
    bool reloaded = false;
    QVERIFY(session.runUntil([&] {
        if (first.count("OnLoadPainted") == 0)
            return false;
        if (!reloaded) {
            reloaded = true;
            browser->LoadURL(dataUrl("boxes.html").c_str());
            return false;
        }
        return listener.count("OnLoadFinished") == 2
            && second.count("OnLoadPainted") == (replace ? 1 : 0) && quiet.reached();
    }));
    QCOMPARE(first.count("OnLoadPainted"), 1);
    QCOMPARE(second.count("OnLoadPainted"), replace ? 1 : 0);
}

void tst_Events::callsIntoTheBrowserFromInsideTheEvent_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("LoadURL") << "LoadURL";
    QTest::newRow("SetEventHandler(nullptr)") << "SetEventHandler";
    QTest::newRow("DestroyBrowser(deferred)") << "DestroyBrowser";
    // The browser is still alive and its code on the stack: the shutdown
    // must defer its deletion, as from inside a listener.
    QTest::newRow("Shutdown(immediate)") << "Shutdown";
}

void tst_Events::callsIntoTheBrowserFromInsideTheEvent()
{
    QFETCH(QString, call);
    HostSession session;
    // Not the session's: the call below may destroy it.
    IKavraBrowser *browser = session.manager().CreateBrowser();
    browser->Init(320, 240, nullptr, nullptr, false, 0);
    RecordingListener listener;
    RecordingEvents events;
    browser->AddListener(&listener);
    browser->SetEventHandler(&events);
    bool destroyed = false;
    events.onCall = [&](const std::string &name) {
        if (name != "OnLoadPainted")
            return;
        if (call == QLatin1String("LoadURL") && events.count("OnLoadPainted") == 1)
            browser->LoadURL(dataUrl("boxes.html").c_str());
        else if (call == QLatin1String("SetEventHandler"))
            browser->SetEventHandler(nullptr);
        else if (call == QLatin1String("DestroyBrowser") && !destroyed) {
            destroyed = true;
            session.manager().DestroyBrowser(browser, false);
        } else if (call == QLatin1String("Shutdown") && !destroyed) {
            destroyed = true;
            session.manager().Shutdown(true);
        }
    };
    browser->LoadURL(dataUrl("solid.html").c_str());
    const int loads = call == QLatin1String("LoadURL") ? 2 : 1;
    QuietWatch quiet(listener);
    const bool met = session.runUntil(
        [&] { return events.count("OnLoadPainted") == loads && (destroyed || quiet.reached()); });
    // A shutdown from inside ends the loop before the condition is looked at;
    // a browser still alive went with the manager's shutdown at the end.
    QVERIFY(met || call == QLatin1String("Shutdown"));
    if (call == QLatin1String("LoadURL"))
        QCOMPARE(listener.count("OnLoadFinished"), 2);
    QCOMPARE(events.count("OnLoadPainted"), loads);
}

void tst_Events::noEventWithoutAHandlerOfThisVersion_data()
{
    QTest::addColumn<bool>("versionZero");
    QTest::newRow("removed before the load") << false;
    QTest::newRow("built against version 0") << true;
}

void tst_Events::noEventWithoutAHandlerOfThisVersion()
{
    QFETCH(bool, versionZero);
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    RecordingListener listener;
    RecordingEvents removed;
    VersionZeroEvents old;
    browser->AddListener(&listener);
    if (versionZero) {
        browser->SetEventHandler(&old);
    } else {
        browser->SetEventHandler(&removed);
        browser->SetEventHandler(nullptr);
    }
    browser->LoadURL(dataUrl("solid.html").c_str());
    QuietWatch quiet(listener);
    // The listener hears the load and its paints as ever.
    QVERIFY(session.runUntil([&] {
        return listener.count("OnLoadFinished") == 1 && listener.count("OnDirty") > 0
            && quiet.reached();
    }));
    QVERIFY(removed.calls.empty());
    QVERIFY(old.calls.empty());
}

KAVRA_HOST_TEST_MAIN(tst_Events)
#include "tst_events.moc"
