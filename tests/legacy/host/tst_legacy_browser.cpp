// The legacy browser as its hosts drive it: page events in the older
// listener's positions, its diagnostics, configuration, script, input and
// what it does with bad arguments.
#include "HostHarness.h"
#include "LoadedPage.h"
#include "MessageCapture.h"
#include "RecordingListener.h"
#include "StderrCapture.h"
#include "TestServer.h"

#include <Kavra.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const char Greeting[] = "OnScriptCommand(Hello from Kavra JavaScript Object!)";

// The "not implemented!" line as Qt's debug stream writes its items.
QString notImplementedLine(int line, const char *function)
{
    return QStringLiteral("src\\KavraBrowserQt   %1   %2  not implemented!")
        .arg(line)
        .arg(QLatin1String(function));
}

} // namespace

class tst_LegacyBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadEventsInOrder();
    void videosBecomePluginsBeforeTheLoadEnds();
    void notImplementedLines_data();
    void notImplementedLines();
    void repaintKeyInAnyCase_data();
    void repaintKeyInAnyCase();
    void executeJavaScript_data();
    void executeJavaScript();
    void bridgeGreetsEveryWiredFrame();
    void noScriptObjectNoBridge();
    void requestsAreAnnouncedAndFailuresSilent();
    void cookieDomainIsAUrlAsWritten();
    void legacyInput();
    void zoomOfTheMainFrame();
    void controlKinds();
    void inspectorAnswersNeutrally();
    void badArguments();
    void closedBrowserAnswersNeutrally();
    void closeFromInsideCallbacks_data();
    void closeFromInsideCallbacks();
};

void tst_LegacyBrowser::loadEventsInOrder()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240, false);
    RecordingListener listener;
    browser->AddListener(&listener);
    MessageCapture messages;
    browser->LoadURL(dataUrl("solid.html").c_str());
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }));
    QVERIFY(
        messages.lines(QtDebugMsg).contains(QStringLiteral("KAVRA::KavraBrowser::loadStarted")));
    const std::vector<std::string> names = listener.names();
    QCOMPARE(names.front(), std::string("OnLoadStarted"));
    QVERIFY(listener.has("OnTitleChanged(Solid)"));
    QVERIFY(listener.has("OnURLChanged(" + dataUrl("solid.html") + ")"));
    QVERIFY(listener.has("OnLoadProgress(100)"));
    QVERIFY(listener.has("OnLoadFinished(1)"));
    QCOMPARE(browser->GetURL(), dataUrl("solid.html"));
    // The older contract's page: the engine's own handling of a failed load
    // (no blank error document), and no navigation reports.
    listener.clear();
    browser->LoadURL("file:///nonexistent/kavra/page.html");
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }));
    QVERIFY(listener.has("OnLoadFinished(0)"));
    QVERIFY(browser->ExecuteJavaScript("document.title") != "Failed loading page");
}

void tst_LegacyBrowser::videosBecomePluginsBeforeTheLoadEnds()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480, false);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("legacy/videos.html").c_str());
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }));
    // The embed when the engine made it; the videos, in document order,
    // right before the load's end.
    std::vector<std::string> names = listener.names();
    names.erase(
        std::remove_if(names.begin(), names.end(),
            [](const std::string &n) { return n != "OnPluginCreated" && n != "OnLoadFinished"; }),
        names.end());
    QCOMPARE(names,
        (std::vector<std::string> {
            "OnPluginCreated", "OnPluginCreated", "OnPluginCreated", "OnLoadFinished" }));
    const std::vector<std::string> tail(listener.calls.end() - 3, listener.calls.end());
    QCOMPARE(tail,
        (std::vector<std::string> {
            "OnPluginCreated()", "OnPluginCreated()", "OnLoadFinished(1)" }));
    QCOMPARE(listener.createdPlugins.size(), size_t(3));
    QCOMPARE(listener.createdPlugins[1].GetID(), std::string("first"));
    QCOMPARE(listener.createdPlugins[1].GetTagName(), std::string("VIDEO"));
    QCOMPARE(listener.createdPlugins[2].GetID(), std::string("second"));
    std::vector<KavraPluginWidget> widgets = browser->GetPluginWidgets();
    QCOMPARE(widgets.size(), size_t(3));
    QVERIFY(widgets[1] == listener.createdPlugins[1]);
    // The widget's pixels are the browser's surface at its corner.
    QCOMPARE(widgets[2].GetStride(), browser->GetSurfaceStride());
    QCOMPARE(static_cast<const void *>(widgets[2].GetPixelData()),
        static_cast<const void *>(
            browser->GetSurfaceData() + 300 * browser->GetSurfaceStride() + 10 * 4));
    // A new load empties the list.
    browser->LoadURL(dataUrl("solid.html").c_str());
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 1; }));
    QVERIFY(browser->GetPluginWidgets().empty());
}

void tst_LegacyBrowser::notImplementedLines_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("line");
    QTest::newRow("Focus") << 0 << notImplementedLine(584, "KAVRA::KavraBrowser::Focus");
    QTest::newRow("SetConfig value")
        << 1 << notImplementedLine(609, "KAVRA::KavraBrowser::SetConfig");
    QTest::newRow("SetConfig integer, other key")
        << 2 << notImplementedLine(632, "KAVRA::KavraBrowser::SetConfig");
    QTest::newRow("SetConfig integer, null key")
        << 3 << notImplementedLine(632, "KAVRA::KavraBrowser::SetConfig");
    QTest::newRow("SetConfig boolean, other key")
        << 4 << notImplementedLine(645, "KAVRA::KavraBrowser::SetConfig");
    QTest::newRow("SetConfig boolean, null key")
        << 5 << notImplementedLine(645, "KAVRA::KavraBrowser::SetConfig");
    QTest::newRow("SetConfig boolean, repaint key with the integer")
        << 6 << notImplementedLine(632, "KAVRA::KavraBrowser::SetConfig");
}

void tst_LegacyBrowser::notImplementedLines()
{
    QFETCH(int, operation);
    QFETCH(QString, line);
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(64, 64, false);
    RecordingListener listener;
    browser->AddListener(&listener);
    MessageCapture messages;
    switch (operation) {
    case 0:
        browser->Focus();
        break;
    case 1:
        browser->SetConfig("throttlefps", 2.5f);
        break;
    case 2:
        browser->SetConfig("enablerepaint", 1);
        break;
    case 3:
        browser->SetConfig(nullptr, 1);
        break;
    case 4:
        browser->SetConfig("throttlefps", true);
        break;
    case 5:
        browser->SetConfig(nullptr, false);
        break;
    case 6:
        browser->SetConfig("enablerepaint", 0);
        break;
    }
    QCOMPARE(messages.lines(QtDebugMsg), QStringList { line });
    // Nothing else happened.
    QVERIFY(listener.calls.empty());
}

void tst_LegacyBrowser::repaintKeyInAnyCase_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("lower case") << QByteArray("enablerepaint");
    QTest::newRow("upper case") << QByteArray("ENABLEREPAINT");
    QTest::newRow("mixed case") << QByteArray("EnableRePaint");
}

void tst_LegacyBrowser::repaintKeyInAnyCase()
{
    QFETCH(QByteArray, key);
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(64, 64, false);
    RecordingListener listener;
    browser->AddListener(&listener);
    MessageCapture messages;
    browser->SetConfig(key.constData(), true);
    QCOMPARE(listener.names(), std::vector<std::string> { "OnDirty" });
    browser->SetConfig(key.constData(), false);
    QVERIFY(messages.lines(QtDebugMsg).isEmpty());
}

void tst_LegacyBrowser::executeJavaScript_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<QString>("result");
    QTest::newRow("sum") << QByteArray("1+1") << false << "2";
    QTest::newRow("title") << QByteArray("document.title") << false << "Solid";
    QTest::newRow("apostrophes") << QByteArray("'a'") << false << "a";
    QTest::newRow("call returning nothing")
        << QByteArray("(function () { var x = 1; })()") << false << "";
    QTest::newRow("undefined") << QByteArray("undefined") << false << "";
    QTest::newRow("null has no text") << QByteArray("null") << false << "";
    QTest::newRow("syntax error") << QByteArray("1 +") << false << "";
    QTest::newRow("throws") << QByteArray("throw 1") << false << "";
    QTest::newRow("line break") << QByteArray("1\n+1") << false << "";
    QTest::newRow("utf-8 out") << QByteArray("'\\u00e9'") << false << QString(QChar(0xE9));
    QTest::newRow("empty") << QByteArray("") << false << "";
    QTest::newRow("null") << QByteArray() << true << "";
}

void tst_LegacyBrowser::executeJavaScript()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, isNull);
    QFETCH(QString, result);
    LoadedPage page("solid.html");
    QVERIFY(page.loaded);
    const std::string value
        = page.browser->ExecuteJavaScript(isNull ? nullptr : script.constData());
    QCOMPARE(QString::fromStdString(value), result);
}

void tst_LegacyBrowser::bridgeGreetsEveryWiredFrame()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240, true);
    RecordingListener listener;
    browser->AddListener(&listener);
    QVERIFY(loadAndWait(session, browser, dataUrl("legacy/frames.html")));
    QVERIFY(session.pumpUntil([&] { return listener.has("OnScriptCommand(child frame object)"); }));
    // Each frame's window object is greeted before its document's scripts.
    std::vector<std::string> commands;
    for (const std::string &call : listener.calls) {
        if (call.rfind("OnScriptCommand(", 0) == 0)
            commands.push_back(call);
    }
    QCOMPARE(commands,
        (std::vector<std::string> { Greeting, "OnScriptCommand(main page object)", Greeting,
            "OnScriptCommand(child frame object)" }));
    // A page's own command, synchronously inside the host's call.
    listener.clear();
    browser->ExecuteJavaScript("window.kavra.exec('from the page')");
    QCOMPARE(listener.calls, std::vector<std::string> { "OnScriptCommand(from the page)" });
    // The script object has two members only.
    QCOMPARE(browser->ExecuteJavaScript("typeof window.kavra.exec2"), std::string("undefined"));
}

void tst_LegacyBrowser::noScriptObjectNoBridge()
{
    LoadedPage page("solid.html");
    QVERIFY(page.loaded);
    QCOMPARE(page.browser->ExecuteJavaScript("typeof window.kavra"), std::string("object"));
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240, false);
    RecordingListener listener;
    browser->AddListener(&listener);
    QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
    QCOMPARE(browser->ExecuteJavaScript("typeof window.kavra"), std::string("undefined"));
    QCOMPARE(listener.count("OnScriptCommand"), 0);
}

void tst_LegacyBrowser::requestsAreAnnouncedAndFailuresSilent()
{
    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    server.route("/page", HttpResponse::html("<img src='/image.png'>"));
    IKavraBrowser *browser = session.createBrowser(320, 240, false);
    RecordingListener listener;
    browser->AddListener(&listener);
    StderrCapture capture;
    QVERIFY(loadAndWait(session, browser, server.url("/page").toStdString()));
    QVERIFY(session.pumpUntil([&] { return listener.requestedUrls.size() >= 2; }));
    QCOMPARE(listener.requestedUrls.front(), server.url("/page").toStdString());
    QCOMPARE(listener.requestedUrls.at(1), server.url("/image.png").toStdString());
    // A request nobody answers, and the missing image: nothing is printed.
    quint16 closedPort = 0;
    {
        TestServer closed;
        QVERIFY(closed.start());
        closedPort = closed.port();
    }
    const QByteArray refused = "http://127.0.0.1:" + QByteArray::number(closedPort) + "/";
    browser->LoadURL(refused.constData());
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 1; }));
    QVERIFY(listener.has("OnCreatingRequest(" + refused.toStdString() + ")"));
    QCOMPARE(capture.text(), QByteArray());
}

void tst_LegacyBrowser::cookieDomainIsAUrlAsWritten()
{
    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    server.route("/", HttpResponse::html("<html></html>"));
    IKavraBrowser *browser = session.createBrowser(64, 64, false);
    QVERIFY(loadAndWait(session, browser, server.url("/").toStdString()));
    // A bare host is no URL with a host: nothing is stored.
    QVERIFY(!browser->SetCookie("127.0.0.1", "bare", "1", 60));
    QCOMPARE(browser->GetCookie("bare"), std::string());
    // The URL of the page's host stores it for the page.
    QVERIFY(!browser->SetCookie(server.url("/").constData(), "full", "2", 60));
    QCOMPARE(browser->GetCookie("full"), std::string("2"));
    QVERIFY(browser->DeleteCookie("full"));
    QCOMPARE(browser->GetCookie("full"), std::string());
}

void tst_LegacyBrowser::legacyInput()
{
    LoadedPage page("legacy/keys.html");
    QVERIFY(page.loaded);
    // Letters carry their text alone, keypad Enter is a keypad key.
    page.type({ 'a', 'Z', '1', 271 });
    QCOMPARE(page.js("document.getElementById('field').value"), QStringLiteral("aZ1"));
    QCOMPARE(page.js("log.join(' ')"),
        QStringLiteral("keydown:0:0 keydown:0:0 keydown:49:0 keydown:13:3"));
    // A release reports the button held since the press, none without one.
    page.js("log = []");
    // (The engine drops a release of no button: the stray one is not seen.)
    page.browser->MouseDown(10, 10, 0);
    page.browser->MouseUp(10, 10, 0);
    page.browser->MouseUp(12, 10, 0);
    QCOMPARE(page.js("log.join(' ')"), QStringLiteral("mousedown:1 mouseup:1"));
}

void tst_LegacyBrowser::zoomOfTheMainFrame()
{
    LoadedPage page("solid.html");
    QVERIFY(page.loaded);
    page.browser->SetZoom(150.0);
    QCOMPARE(page.browser->GetZoom(), 150.0);
    QCOMPARE(page.js("window.innerWidth"), QStringLiteral("426"));
    for (double bad : { 0.0, -10.0, std::nan(""), HUGE_VAL }) {
        page.browser->SetZoom(bad);
        QCOMPARE(page.browser->GetZoom(), 150.0);
    }
}

void tst_LegacyBrowser::controlKinds()
{
    LoadedPage page("legacy/keys.html");
    QVERIFY(page.loaded);
    // The older contract has no number for images: they are other elements.
    KavraHTMLControl image = page.browser->HitTest(420, 20);
    QCOMPARE(image.GetControlId(), std::string("picture"));
    QCOMPARE(image.GetControlType(), CONTROL_OTHER);
    const QRect link = page.rectOf("#link");
    KavraHTMLControl anchor = page.browser->HitTest(link.x() + 2, link.y() + 2);
    QCOMPARE(anchor.GetControlType(), CONTROL_LINK);
    int x = -1;
    int y = -1;
    anchor.GetControlRect(&x, &y, nullptr, nullptr);
    QCOMPARE(QPoint(x, y), link.topLeft());
    KavraHTMLControl field = page.browser->HitTest(5, 205);
    QCOMPARE(field.GetControlType(), CONTROL_TEXT);
}

namespace {

// The inspector's window, as the library made it; null when there is none.
QWidget *inspectorWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QWebInspector"))
            return widget;
    }
    return nullptr;
}

} // namespace

// Every position but the destructor, Close and Resize does nothing and
// answers neutrally, whatever page the inspector is on.
void tst_LegacyBrowser::inspectorAnswersNeutrally()
{
    TestServer server;
    LoadedPage page("solid.html");
    QVERIFY(page.loaded);
    QVERIFY(server.start());
    IKavraBrowser *inspector = page.browser->CreateInspector(false);
    QVERIFY(inspector);
    QWidget *window = inspectorWindow();
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    RecordingListener listener;
    page.listener.clear();
    page.browser->SetCookie(server.url("/").constData(), "kept", "1", -1);
    MessageCapture messages;

    inspector->Init(10, 10, "/nonexistent/kavra/cookies", true);
    inspector->AddListener(&listener);
    inspector->RemoveListener(&page.listener);
    inspector->SetProxy("127.0.0.1", 1, 1, "user", "password");
    unsigned char memory[16] = {};
    inspector->SetGlobalSurface(memory);
    inspector->SetUserAgent("agent");
    inspector->SetCacheDirectory("/nonexistent/kavra/cache", 1);
    inspector->ClearCache();
    QVERIFY(!inspector->SetCookie(server.url("/").constData(), "a", "b", 10));
    QVERIFY(!inspector->DeleteCookie("kept"));
    inspector->ClearCookies();
    QCOMPARE(inspector->GetCookie("kept"), std::string());
    inspector->LoadURL("about:blank");
    inspector->MouseMove(1, 1, 0);
    inspector->MouseDown(1, 1, 0);
    inspector->MouseUp(1, 1, 0);
    inspector->MouseClick(1, 1, 0);
    inspector->MouseWheelXY(1, 1, 0);
    inspector->MouseWheel(0, 120, 0);
    inspector->KeyDown('a', 0);
    inspector->KeyUp('a', 0);
    inspector->ScrollBy(0, 10);
    inspector->Scroll(0, 10);
    inspector->Reload();
    inspector->Focus();
    inspector->Repaint();
    QCOMPARE(inspector->ExecuteJavaScript("document.title"), std::string());
    QCOMPARE(inspector->GetURL(), std::string());
    inspector->SetZoom(200);
    QCOMPARE(inspector->GetZoom(), 1.0);
    inspector->SetScrollPosition(5, 5);
    int x = 7;
    int y = 7;
    int width = 7;
    int height = 7;
    inspector->GetScrollPosition(&x, &y, &width, &height);
    QCOMPARE(QRect(x, y, width, height), QRect(7, 7, 7, 7));
    QCOMPARE(inspector->GetMetaContent("x"), std::string());
    QCOMPARE(inspector->GetSurfaceStride(), 0);
    QVERIFY(!inspector->GetSurfaceData());
    QVERIFY(!inspector->GetBrowserNativeHandle());
    QVERIFY(inspector->GetPluginWidgets().empty());
    KavraHTMLControl control = inspector->HitTest(1, 1);
    QCOMPARE(control.GetControlType(), CONTROL_OTHER);
    QCOMPARE(control.GetControlId(), std::string());
    QVERIFY(!inspector->CreateInspector(true));
    inspector->SetConfig("enablerepaint", false);
    inspector->SetConfig("throttlefps", 1);
    inspector->SetConfig("anything", 1.0f);

    // Nothing reached anyone, and the inspected browser is as it was.
    QVERIFY(messages.lines(QtDebugMsg).isEmpty());
    QVERIFY(listener.calls.empty());
    QVERIFY(page.listener.calls.empty());
    QCOMPARE(page.browser->GetURL(), dataUrl("solid.html"));
    QCOMPARE(page.browser->GetZoom(), 100.0);
    QCOMPARE(page.scrollPosition(), QPoint(0, 0));
    QCOMPARE(page.js("document.title"), QStringLiteral("Solid"));
    QVERIFY(page.browser->GetSurfaceData() != memory);
    page.session.pumpUntil([] { return false; }, 50);
    QVERIFY(!page.listener.has("OnLoadStarted()"));

    // The three that act.
    inspector->Resize(300, 200);
    QCOMPARE(window->size(), QSize(300, 200));
    inspector->Close();
    QVERIFY(!inspectorWindow());
    inspector->Close();
    inspector->Resize(10, 10);
    delete inspector;
    // The cookies of the page's jar are still there.
    server.route("/", HttpResponse::html("<title>cookies</title>"));
    QVERIFY(loadAndWait(page.session, page.browser, server.url("/").toStdString()));
    QCOMPARE(server.requestsFor("/").value(0).headers.value("cookie"), QByteArray("kept=1"));
}

// Every string argument null and empty, sizes zero and negative, the
// throttle at the integer range's ends: nothing crashes, and the browser
// still loads and paints afterwards.
void tst_LegacyBrowser::badArguments()
{
    HostSession session;
    IKavraBrowser *browser = session.manager().CreateBrowser();
    browser->Init(-5, -5, nullptr, true);
    browser->Init(0, 0, "", true);
    RecordingListener listener;
    browser->AddListener(&listener);
    for (const char *text : { static_cast<const char *>(nullptr), "" }) {
        browser->SetProxy(text, 0, 0, text, text);
        browser->SetUserAgent(text);
        browser->SetCacheDirectory(text, -1);
        browser->SetCookie(text, text, text, -1);
        QVERIFY(!browser->DeleteCookie(text));
        QCOMPARE(browser->GetCookie(text), std::string());
        browser->LoadURL(text);
        QCOMPARE(browser->ExecuteJavaScript(text), std::string());
        QCOMPARE(browser->GetMetaContent(text), std::string());
        browser->SetConfig(text, true);
        browser->SetConfig(text, 1);
        browser->SetConfig(text, 1.0f);
    }
    browser->SetProxy(nullptr, -1, 99, nullptr, nullptr);
    browser->Resize(-1, -1);
    browser->Resize(0, 100);
    browser->SetGlobalSurface(nullptr);
    browser->SetConfig("throttlefps", INT_MIN);
    browser->SetConfig("throttlefps", INT_MAX);
    browser->SetConfig("throttlefps", 0);
    browser->KeyDown(INT_MIN, INT_MAX);
    browser->KeyUp(INT_MAX, INT_MIN);
    browser->MouseWheel(INT_MAX, INT_MIN, 0);
    browser->Scroll(-1, INT_MIN);
    browser->ScrollBy(INT_MIN, INT_MAX);
    browser->GetScrollPosition(nullptr, nullptr, nullptr, nullptr);
    browser->Resize(64, 64);
    QVERIFY(browser->GetSurfaceData());
    listener.clear();
    browser->LoadURL(dataUrl("solid.html").c_str());
    QVERIFY(session.pumpUntil([&] { return listener.has("OnLoadFinished(1)"); }));
    session.manager().DestroyBrowser(browser);
}

void tst_LegacyBrowser::closedBrowserAnswersNeutrally()
{
    LoadedPage page("solid.html");
    QVERIFY(page.loaded);
    IKavraBrowser *browser = page.browser;
    browser->Close();
    browser->Close();
    page.listener.clear();
    browser->LoadURL(dataUrl("solid.html").c_str());
    browser->Init(100, 100, nullptr, true);
    browser->SetProxy("127.0.0.1", 1, 1, nullptr, nullptr);
    browser->SetUserAgent("agent");
    const QTemporaryDir folder;
    const QString cache = folder.filePath(QStringLiteral("closed"));
    browser->SetCacheDirectory(cache.toLocal8Bit().constData(), 1);
    QVERIFY(!QFile::exists(cache));
    browser->ClearCache();
    QVERIFY(!browser->SetCookie("http://example.com/", "a", "b", 10));
    QVERIFY(!browser->DeleteCookie("a"));
    browser->ClearCookies();
    QCOMPARE(browser->GetCookie("a"), std::string());
    browser->MouseClick(1, 1, 0);
    browser->MouseWheelXY(1, 1, 0);
    browser->KeyDown('a', 0);
    browser->ScrollBy(0, 10);
    browser->Reload();
    QCOMPARE(browser->ExecuteJavaScript("1"), std::string());
    QCOMPARE(browser->GetURL(), std::string());
    browser->SetZoom(200);
    QCOMPARE(browser->GetZoom(), 0.0);
    browser->SetScrollPosition(5, 5);
    QCOMPARE(browser->GetMetaContent("x"), std::string());
    QVERIFY(browser->GetPluginWidgets().empty());
    QCOMPARE(browser->HitTest(1, 1).GetControlType(), CONTROL_OTHER);
    QVERIFY(!browser->CreateInspector(false));
    // The surface stays; a closed browser tells its listeners nothing more,
    // not even of the renders that need no page.
    QVERIFY(browser->GetSurfaceData());
    browser->Repaint();
    browser->Resize(120, 120);
    QVERIFY(page.listener.calls.empty());
    page.session.pumpUntil([] { return false; }, 50);
}

void tst_LegacyBrowser::closeFromInsideCallbacks_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("load started") << "OnLoadStarted";
    QTest::newRow("load progress") << "OnLoadProgress";
    QTest::newRow("title") << "OnTitleChanged";
    QTest::newRow("request") << "OnCreatingRequest";
    QTest::newRow("plugin created") << "OnPluginCreated";
    QTest::newRow("dirty") << "OnDirty";
    QTest::newRow("load finished") << "OnLoadFinished";
}

// The page whose signal is on the stack must outlive the call; after it
// nothing of the page reaches the listeners.
void tst_LegacyBrowser::closeFromInsideCallbacks()
{
    QFETCH(QString, call);
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240, true);
    RecordingListener listener;
    bool closed = false;
    listener.onCall = [&](const std::string &name) {
        if (closed || name != call.toStdString())
            return;
        browser->Close();
        closed = true;
    };
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("legacy/videos.html").c_str());
    QVERIFY(session.pumpUntil([&] { return closed; }));
    const size_t calls = listener.calls.size();
    session.pumpUntil([] { return false; }, 100);
    QCOMPARE(listener.calls.size(), calls);
    QCOMPARE(browser->GetURL(), std::string());
}

KAVRA_HOST_TEST_MAIN(tst_LegacyBrowser)
#include "tst_legacy_browser.moc"
