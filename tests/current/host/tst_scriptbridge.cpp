// Both directions between page script and host: window.kavra forwarding to
// the listeners, and ExecuteJavaScript returning a script's value as text.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "TestServer.h"

#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

class tst_ScriptBridge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void exec2ReturnsLastAnswer_data();
    void exec2ReturnsLastAnswer();
    void execReachesEveryListener();
    void everyFrameAndDocumentSeesKavra();
    void noScriptObjectNoKavra();
    void pageCannotDeleteTheScriptObject();
    void executeJavaScript_data();
    void executeJavaScript();
    void listenerEvaluatesScriptFromInsideExec2();
};

void tst_ScriptBridge::initTestCase()
{
    // The test servers need the application object, which the library makes
    // and leaves alive.
    HostSession session;
}

void tst_ScriptBridge::exec2ReturnsLastAnswer_data()
{
    QTest::addColumn<QList<QByteArray>>("answers");
    QTest::addColumn<QByteArray>("pageSees"); // length, then the character codes

    QTest::newRow("a then b") << QList<QByteArray> { "a", "b" } << QByteArray("1:98");
    QTest::newRow("last answer empty") << QList<QByteArray> { "a", "" } << QByteArray("0:");
    QTest::newRow("no listeners") << QList<QByteArray>() << QByteArray("0:");
    // Read as Latin-1, not UTF-8: the two bytes of U+00E9 are two characters.
    QTest::newRow("UTF-8 answer") << QList<QByteArray> { "\xc3\xa9" } << QByteArray("2:195,169");
    QTest::newRow("cut at a zero byte")
        << QList<QByteArray> { QByteArray("x\0y", 3) } << QByteArray("1:120");
}

void tst_ScriptBridge::exec2ReturnsLastAnswer()
{
    QFETCH(QList<QByteArray>, answers);
    QFETCH(QByteArray, pageSees);

    std::vector<RecordingListener> listeners(size_t(answers.size()));
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, "about:blank"));
    for (int i = 0; i < answers.size(); ++i) {
        listeners[size_t(i)].scriptAnswer = answers.at(i).toStdString();
        browser->AddListener(&listeners[size_t(i)]);
    }
    const std::string seen = browser->ExecuteJavaScript(
        "(function(r) { var codes = [];"
        " for (var i = 0; i < r.length; ++i) codes.push(r.charCodeAt(i));"
        " return r.length + ':' + codes; })(kavra.exec2('caf\xe9'))");
    QCOMPARE(seen, pageSees.toStdString());
    // Every listener is asked, with the script's text in UTF-8.
    for (const RecordingListener &listener : listeners)
        QCOMPARE(listener.calls, std::vector<std::string> { "OnScriptCommand(caf\xc3\xa9)" });
}

void tst_ScriptBridge::execReachesEveryListener()
{
    RecordingListener first;
    RecordingListener second;
    first.scriptAnswer = "a";
    second.scriptAnswer = "b";
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, "about:blank"));
    browser->AddListener(&first);
    browser->AddListener(&second);
    QCOMPARE(browser->ExecuteJavaScript("String(kavra.exec('play'))"), std::string("undefined"));
    QCOMPARE(first.calls, std::vector<std::string> { "OnScriptCommand(play)" });
    QCOMPARE(second.calls, std::vector<std::string> { "OnScriptCommand(play)" });
}

void tst_ScriptBridge::everyFrameAndDocumentSeesKavra()
{
    RecordingListener listener;
    listener.scriptAnswer = "answer";
    TestServer server;
    QVERIFY(server.start());
    server.route("/next", HttpResponse::html("<html><head><title>next</title></head></html>"));
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&listener);
    // The scripts run while the documents load: the object is there from
    // each document's first script, in the main frame and the child frame.
    browser->LoadURL(server.url("/hooks/frames.html").constData());
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }));
    const std::vector<std::string> expected { "OnScriptCommand(mainask)",
        "OnScriptCommand(main object answer)", "OnScriptCommand(ask)",
        "OnScriptCommand(child object answer)" };
    std::vector<std::string> commands;
    for (const std::string &call : listener.calls) {
        if (call.rfind("OnScriptCommand(", 0) == 0)
            commands.push_back(call);
    }
    QCOMPARE(commands, expected);

    QVERIFY(loadAndWait(session, browser, server.url("/next").toStdString()));
    QCOMPARE(browser->ExecuteJavaScript("typeof window.kavra"), std::string("object"));
    QCOMPARE(browser->ExecuteJavaScript("String(window.kavra).split('(')[0]"),
        std::string("KavraJavaScriptObject"));
}

void tst_ScriptBridge::noScriptObjectNoKavra()
{
    RecordingListener listener;
    TestServer server;
    QVERIFY(server.start());
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480, false);
    browser->AddListener(&listener);
    QVERIFY(loadAndWait(session, browser, server.url("/hooks/frames.html").toStdString()));
    QCOMPARE(browser->ExecuteJavaScript("String('kavra' in window)"), std::string("false"));
    QCOMPARE(browser->ExecuteJavaScript("kavra.exec2('x')"), std::string());
    QCOMPARE(listener.count("OnScriptCommand"), 0);
    // The page's own calls failed with the engine's ordinary error.
    QVERIFY(listener.count("OnJavaScriptConsoleMessage") >= 2);
}

void tst_ScriptBridge::pageCannotDeleteTheScriptObject()
{
    RecordingListener listener;
    listener.scriptAnswer = "still here";
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, "about:blank"));
    browser->AddListener(&listener);
    // Every object offers its inherited deleteLater slot to the page.
    browser->ExecuteJavaScript("kavra.deleteLater(), 1");
    int passes = 0;
    session.pumpUntil([&] { return ++passes > 10; });
    QCOMPARE(browser->ExecuteJavaScript("kavra.exec2('x')"), std::string("still here"));
    browser->RemoveListener(&listener);
    // The next document gets the same object again.
    QVERIFY(loadAndWait(session, browser, "about:blank"));
    browser->AddListener(&listener);
    QCOMPARE(browser->ExecuteJavaScript("kavra.exec2('y')"), std::string("still here"));
}

void tst_ScriptBridge::executeJavaScript_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("expression") << QByteArray("1+1") << QByteArray("2");
    QTest::newRow("document.title")
        << QByteArray("document.title") << QByteArray("bridge \xc3\xa9");
    QTest::newRow("literal in apostrophes") << QByteArray("'a'") << QByteArray("a");
    QTest::newRow("apostrophe in quotes") << QByteArray("\"it's\"") << QByteArray("it's");
    QTest::newRow("object") << QByteArray("[1, 2]") << QByteArray("1,2");
    QTest::newRow("undefined") << QByteArray("(function() {})()") << QByteArray();
    QTest::newRow("null") << QByteArray("null") << QByteArray();
    QTest::newRow("line break") << QByteArray("1 +\n1") << QByteArray();
    QTest::newRow("syntax error") << QByteArray("1 +") << QByteArray();
    // The wrapper's literal takes one level of escaping: \n becomes a real
    // line break inside the inner literal, \\n becomes \n.
    QTest::newRow("backslash sequence") << QByteArray("'a\\nb'") << QByteArray();
    QTest::newRow("doubled backslash") << QByteArray("'a\\\\nb'") << QByteArray("a\nb");
}

void tst_ScriptBridge::executeJavaScript()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, expected);

    TestServer server;
    QVERIFY(server.start());
    server.route(
        "/page", HttpResponse::html("<html><head><title>bridge \xc3\xa9</title></head></html>"));
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, server.url("/page").toStdString()));
    QCOMPARE(browser->ExecuteJavaScript(script.constData()), expected.toStdString());
}

void tst_ScriptBridge::listenerEvaluatesScriptFromInsideExec2()
{
    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, "about:blank"));
    listener.onCall = [&](const std::string &name) {
        if (name == "OnScriptCommand")
            listener.scriptAnswer = browser->ExecuteJavaScript("6*7");
    };
    browser->AddListener(&listener);
    QCOMPARE(browser->ExecuteJavaScript("kavra.exec2('nested') + '!'"), std::string("42!"));
}

KAVRA_HOST_TEST_MAIN(tst_ScriptBridge)
#include "tst_scriptbridge.moc"
