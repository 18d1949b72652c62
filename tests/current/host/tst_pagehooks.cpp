// The page's hooks as a host sees them: the error page, new windows,
// navigation requests, the file chooser, script dialogs, console output and
// the user agent, each through the listeners.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "TestServer.h"

#include <QFile>
#include <QTcpServer>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// A press and release, so that the page sees a user gesture.
void click(IKavraBrowser *browser, int x, int y)
{
    browser->MouseDown(x, y, 0);
    browser->MouseUp(x, y, 0);
}

// A few passes, for what would happen soon after an event if at all.
void settle(HostSession &session)
{
    int passes = 0;
    session.pumpUntil([&] { return ++passes > 25; });
}

// A port on loopback where nothing listens.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// A .invalid name is answered locally only by a resolver that knows the
// reserved names (systemd-resolved's stub); any other would send a query.
bool resolverAnswersInvalidLocally()
{
    QFile resolvConf(QStringLiteral("/etc/resolv.conf"));
    if (!resolvConf.open(QIODevice::ReadOnly))
        return false;
    bool stubOnly = false;
    for (const QByteArray &line : resolvConf.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 2 || words.first() != "nameserver")
            continue;
        if (words.at(1) != "127.0.0.53")
            return false;
        stubOnly = true;
    }
    return stubOnly;
}

// A page whose whole area runs the given handler when clicked.
QByteArray clickPage(const QByteArray &onclick)
{
    return "<html><head><title>opener</title></head><body style='margin:0'>"
           "<div style='position:absolute;left:0;top:0;width:640px;height:480px' onclick=\""
        + onclick + "\"></div></body></html>";
}

} // namespace

class tst_PageHooks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void failedLoadShowsBlankErrorPage_data();
    void failedLoadShowsBlankErrorPage();
    void notFoundIsNotAFailure();
    void newWindowRequestsReachEveryListener_data();
    void newWindowRequestsReachEveryListener();
    void navigationRequests_data();
    void navigationRequests();
    void chooseFile_data();
    void chooseFile();
    void confirmStopsAtFirstTrue_data();
    void confirmStopsAtFirstTrue();
    void promptTakesFirstAccepted_data();
    void promptTakesFirstAccepted();
    void alertAndConsoleReachEveryListener();
    void userAgentReachesServer_data();
    void userAgentReachesServer();
};

void tst_PageHooks::initTestCase()
{
    // The test servers need the application object, which the library makes
    // and leaves alive.
    HostSession session;
}

void tst_PageHooks::failedLoadShowsBlankErrorPage_data()
{
    QTest::addColumn<QByteArray>("url");
    QTest::newRow("refused connection")
        << "http://127.0.0.1:" + QByteArray::number(closedPort()) + "/page.html";
    QTest::newRow("unknown host") << QByteArray("http://no-such-host.invalid/page.html");
}

void tst_PageHooks::failedLoadShowsBlankErrorPage()
{
    QFETCH(QByteArray, url);
    if (url.contains(".invalid") && !resolverAnswersInvalidLocally())
        QSKIP("the resolver here would send a query off the machine");
    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&listener);
    browser->LoadURL(url.constData());
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }));
    QVERIFY(listener.has("OnLoadFinished(0)"));
    // The blank document stands in for the engine's error text.
    QVERIFY(session.pumpUntil([&] { return browser->GetTitle() == "Failed loading page"; }));
    QCOMPARE(browser->ExecuteJavaScript("document.body.childNodes.length"), std::string("0"));
    QCOMPARE(browser->ExecuteJavaScript("document.head.childNodes.length"), std::string("1"));
}

void tst_PageHooks::notFoundIsNotAFailure()
{
    TestServer server;
    QVERIFY(server.start());
    HttpResponse missing = HttpResponse::html("<html><head><title>gone</title></head></html>");
    missing.status = 404;
    server.route("/missing", missing);
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, str(server.url("/missing"))));
    QCOMPARE(browser->GetTitle(), std::string("gone"));
}

void tst_PageHooks::newWindowRequestsReachEveryListener_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<QByteArray>("path"); // empty: no URL
    QTest::addColumn<QByteArray>("scriptSees");
    // Whether the listeners hear it inside the click, and whether a clicked
    // link asked them first.
    QTest::addColumn<bool>("duringClick");
    QTest::addColumn<bool>("linkClicked");

    const QByteArray window("[object Window]");
    QTest::newRow("window.open relative")
        << clickPage("window.w = window.open('/popup?a=1')") << false << QByteArray("/popup?a=1")
        << window << true << false;
    QTest::newRow("window.open absolute, named")
        << clickPage("window.w = window.open(location.origin + '/popup', 'side')") << false
        << QByteArray("/popup") << window << true << false;
    QTest::newRow("link with target _blank")
        << QByteArray("<html><head><title>opener</title></head><body style='margin:0'>"
                      "<a href='/popup' target='_blank' style='display:block;width:640px;"
                      "height:480px'>popup</a></body></html>")
        << false << QByteArray("/popup") << QByteArray("undefined") << true << true;
    QTest::newRow("modal dialog") << clickPage("window.w = window.showModalDialog('/popup')")
                                  << true << QByteArray("/popup") << QByteArray("undefined") << true
                                  << false;
    QTest::newRow("window.open without URL") << clickPage("window.w = window.open()") << false
                                             << QByteArray() << window << false << false;
    QTest::newRow("javascript: URL")
        << clickPage("window.w = window.open('javascript:opener.document.title=1')") << false
        << QByteArray() << window << false << false;
    // The engine gives the second call the first, still blank window.
    QTest::newRow("same name twice in one run")
        << clickPage("window.w = window.open('/popup?1', 'n'); window.open('/popup?2', 'n')")
        << false << QByteArray("/popup?1") << window << true << false;
}

void tst_PageHooks::newWindowRequestsReachEveryListener()
{
    QFETCH(QByteArray, page);
    QFETCH(bool, modal);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, scriptSees);
    QFETCH(bool, duringClick);
    QFETCH(bool, linkClicked);

    // Declared before the session, so that they outlive the browser.
    RecordingListener first;
    RecordingListener second;
    TestServer server;
    QVERIFY(server.start());
    server.route("/opener", HttpResponse::html(page));
    // Were it loaded anywhere, it would show in the server log; were it run,
    // in the opener's title.
    server.route(
        "/popup", HttpResponse::html("<script>opener.document.title = 'popup ran'</script>"));
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, str(server.url("/opener"))));
    browser->AddListener(&first);
    browser->AddListener(&second);
    click(browser, 320, 240);
    QCOMPARE(second.count("OnNewWindowRequested"), duringClick ? 1 : 0);
    QVERIFY(session.pumpUntil([&] { return second.count("OnNewWindowRequested") > 0; }));
    settle(session);

    const std::string url = path.isEmpty() ? std::string() : str(server.url(path));
    const std::string expected
        = std::string("OnNewWindowRequested(") + (modal ? "1," : "0,") + url + ")";
    for (const RecordingListener *listener : { &first, &second }) {
        QCOMPARE(listener->count("OnNewWindowRequested"), 1);
        QVERIFY2(listener->has(expected), expected.c_str());
        QCOMPARE(listener->count("OnCreatingRequest"), 0);
        const std::vector<std::string> names = listener->names();
        QCOMPARE(names.front() == "OnNavigationRequested", linkClicked);
        QCOMPARE(listener->count("OnNavigationRequested"), linkClicked ? 1 : 0);
    }
    QVERIFY(server.requestsFor("/popup").isEmpty());
    QCOMPARE(browser->GetTitle(), std::string("opener"));
    QCOMPARE(browser->GetURL(), str(server.url("/opener")));
    QCOMPARE(browser->ExecuteJavaScript("String(window.w)"), str(scriptSees));
    // The window object the script kept belongs to a window that is gone.
    if (scriptSees == "[object Window]")
        QCOMPARE(browser->ExecuteJavaScript("window.w.closed"), std::string("true"));
}

void tst_PageHooks::navigationRequests_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<int>("expected");

    QTest::newRow("LoadURL") << QByteArray("load") << 0;
    QTest::newRow("script sets location") << QByteArray("script") << 0;
    QTest::newRow("link click") << QByteArray("link") << 1;
    QTest::newRow("form submit GET") << QByteArray("get") << 1;
    QTest::newRow("form submit POST") << QByteArray("post") << 1;
    QTest::newRow("reload") << QByteArray("reload") << 1;
    QTest::newRow("back") << QByteArray("back") << 1;
    QTest::newRow("forward") << QByteArray("forward") << 1;
    QTest::newRow("form resubmission") << QByteArray("resubmit") << 1;
}

void tst_PageHooks::navigationRequests()
{
    QFETCH(QByteArray, action);
    QFETCH(int, expected);

    RecordingListener first;
    RecordingListener second;
    TestServer server;
    QVERIFY(server.start());
    server.route("/a",
        HttpResponse::html(
            "<html><head><title>a</title></head><body style='margin:0'>"
            "<a href='/b' style='position:absolute;left:0;top:0;width:100px;height:50px'>b</a>"
            "<form action='/b' method='get'><input type='submit' value='get' "
            "style='position:absolute;left:0;top:100px;width:100px;height:50px'></form>"
            "<form action='/post' method='post'><input type='hidden' name='v' value='1'>"
            "<input type='submit' value='post' "
            "style='position:absolute;left:0;top:200px;width:100px;height:50px'></form>"
            "</body></html>"));
    server.route("/b", HttpResponse::html("<html><head><title>b</title></head></html>"));
    server.route("/post", HttpResponse::html("<html><head><title>posted</title></head></html>"));

    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    const std::string a = str(server.url("/a"));
    const std::string b = str(server.url("/b"));
    QVERIFY(loadAndWait(session, browser, a));
    browser->AddListener(&first);
    browser->AddListener(&second);
    const auto loaded = [&] { return second.count("OnLoadFinished") > 0; };
    const auto clearBoth = [&] {
        first.clear();
        second.clear();
    };

    // The steps before the one under test.
    if (action == "back" || action == "forward") {
        browser->LoadURL(b.c_str());
        QVERIFY(session.pumpUntil(loaded));
        if (action == "forward") {
            clearBoth();
            browser->Back();
            QVERIFY(session.pumpUntil(loaded));
        }
    } else if (action == "resubmit") {
        click(browser, 50, 225);
        QVERIFY(session.pumpUntil(loaded));
        QCOMPARE(browser->GetTitle(), std::string("posted"));
    }
    clearBoth();

    if (action == "load")
        browser->LoadURL(b.c_str());
    else if (action == "script")
        browser->ExecuteJavaScript("location.href = '/b'");
    else if (action == "link")
        click(browser, 50, 25);
    else if (action == "get")
        click(browser, 50, 125);
    else if (action == "post")
        click(browser, 50, 225);
    else if (action == "reload" || action == "resubmit")
        browser->Reload();
    else if (action == "back")
        browser->Back();
    else if (action == "forward")
        browser->Forward();
    QVERIFY(session.pumpUntil(loaded));
    settle(session);

    for (const RecordingListener *listener : { &first, &second }) {
        QCOMPARE(listener->count("OnNavigationRequested"), expected);
        if (expected) {
            // Asked before the engine went on to load.
            const std::vector<std::string> names = listener->names();
            const auto asked = std::find(names.begin(), names.end(), "OnNavigationRequested");
            const auto started = std::find(names.begin(), names.end(), "OnLoadStarted");
            QVERIFY(asked < started);
        }
    }
    if (action == "resubmit")
        QCOMPARE(server.requestsFor("/post").size(), 2);
}

void tst_PageHooks::chooseFile_data()
{
    QTest::addColumn<int>("listeners");
    QTest::addColumn<QByteArray>("firstAnswer");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QByteArray>("chosen"); // the file name the page sees, empty: none

    const QByteArray file = QByteArray::fromStdString(dataPath("hooks/upload.txt"));
    QTest::newRow("no listeners") << 0 << QByteArray() << false << QByteArray();
    QTest::newRow("first answer ends the walk") << 2 << file << false << QByteArray("upload.txt");
    // An empty answer is still an answer.
    QTest::newRow("empty first answer chooses nothing")
        << 2 << QByteArray() << false << QByteArray();
    QTest::newRow("multiple attribute still asks") << 2 << file << true << QByteArray("upload.txt");
}

void tst_PageHooks::chooseFile()
{
    QFETCH(int, listeners);
    QFETCH(QByteArray, firstAnswer);
    QFETCH(bool, multiple);
    QFETCH(QByteArray, chosen);

    RecordingListener first;
    RecordingListener second;
    TestServer server;
    QVERIFY(server.start());
    server.route("/file",
        HttpResponse::html(QByteArray("<html><body style='margin:0'><input type='file' id='f' ")
            + (multiple ? "multiple " : "")
            + "style='position:absolute;left:0;top:0;width:300px;height:60px'></body></html>"));
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, str(server.url("/file"))));
    first.chooseFileAnswer = firstAnswer.toStdString();
    second.chooseFileAnswer = dataPath("hooks/other.txt");
    if (listeners > 0)
        browser->AddListener(&first);
    if (listeners > 1)
        browser->AddListener(&second);
    click(browser, 150, 30);
    settle(session);

    if (listeners > 0)
        QCOMPARE(first.calls, std::vector<std::string> { "OnChooseFile()" });
    QCOMPARE(second.count("OnChooseFile"), 0);
    const std::string count
        = browser->ExecuteJavaScript("document.getElementById('f').files.length");
    QCOMPARE(count, std::string(chosen.isEmpty() ? "0" : "1"));
    if (!chosen.isEmpty())
        QCOMPARE(
            browser->ExecuteJavaScript("document.getElementById('f').files[0].name"), str(chosen));
}

void tst_PageHooks::confirmStopsAtFirstTrue_data()
{
    QTest::addColumn<QByteArray>("answers"); // one digit per listener
    QTest::addColumn<int>("called");
    QTest::addColumn<QByteArray>("scriptSees");

    QTest::newRow("false, true, true") << QByteArray("011") << 2 << QByteArray("true");
    QTest::newRow("all false") << QByteArray("000") << 3 << QByteArray("false");
    QTest::newRow("first true") << QByteArray("100") << 1 << QByteArray("true");
    QTest::newRow("no listeners") << QByteArray() << 0 << QByteArray("false");
}

void tst_PageHooks::confirmStopsAtFirstTrue()
{
    QFETCH(QByteArray, answers);
    QFETCH(int, called);
    QFETCH(QByteArray, scriptSees);

    std::vector<RecordingListener> listeners(size_t(answers.size()));
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, "about:blank"));
    for (int i = 0; i < answers.size(); ++i) {
        listeners[size_t(i)].confirmAnswer = answers.at(i) == '1';
        browser->AddListener(&listeners[size_t(i)]);
    }
    QCOMPARE(browser->ExecuteJavaScript("String(confirm('sure?'))"), str(scriptSees));
    for (int i = 0; i < answers.size(); ++i) {
        const std::vector<std::string> expected = i < called
            ? std::vector<std::string> { "OnJavaScriptConfirm(sure?)" }
            : std::vector<std::string>();
        QCOMPARE(listeners[size_t(i)].calls, expected);
    }
}

void tst_PageHooks::promptTakesFirstAccepted_data()
{
    // Each listener as "accepts:answer".
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("called");
    QTest::addColumn<QByteArray>("scriptSees");

    QTest::newRow("text without accepting, then empty acceptance")
        << QStringList { "0:first", "1:", "1:third" } << 2 << QByteArray("[]");
    QTest::newRow("first accepts") << QStringList { "1:yes", "1:no" } << 1 << QByteArray("[yes]");
    QTest::newRow("none accepts") << QStringList { "0:a", "0:b" } << 2 << QByteArray("null");
    QTest::newRow("no listeners") << QStringList() << 0 << QByteArray("null");
}

void tst_PageHooks::promptTakesFirstAccepted()
{
    QFETCH(QStringList, answers);
    QFETCH(int, called);
    QFETCH(QByteArray, scriptSees);

    std::vector<RecordingListener> listeners(size_t(answers.size()));
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, "about:blank"));
    for (int i = 0; i < answers.size(); ++i) {
        listeners[size_t(i)].promptAccepts = answers.at(i).startsWith(QLatin1Char('1'));
        listeners[size_t(i)].promptAnswer = answers.at(i).mid(2).toStdString();
        browser->AddListener(&listeners[size_t(i)]);
    }
    const std::string result = browser->ExecuteJavaScript(
        "(function(r) { return r === null ? 'null' : '[' + r + ']' })(prompt('name?', 'def'))");
    QCOMPARE(result, str(scriptSees));
    for (int i = 0; i < answers.size(); ++i) {
        // Each listener finds the flag cleared, whatever the one before did.
        const std::vector<std::string> expected = i < called
            ? std::vector<std::string> { "OnJavaScriptPrompt(name?,def,0)" }
            : std::vector<std::string>();
        QCOMPARE(listeners[size_t(i)].calls, expected);
    }
}

void tst_PageHooks::alertAndConsoleReachEveryListener()
{
    RecordingListener first;
    RecordingListener second;
    TestServer server;
    QVERIFY(server.start());
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&first);
    browser->AddListener(&second);
    const std::string url = str(server.url("/hooks/console.html"));
    QVERIFY(loadAndWait(session, browser, url));
    // The script is read as Latin-1; the listeners get UTF-8. It is given a
    // value: an undefined one would add the engine's TypeError to the console.
    QCOMPARE(browser->ExecuteJavaScript("alert('caf\xe9'), 1"), std::string("1"));
    for (const RecordingListener *listener : { &first, &second }) {
        QCOMPARE(listener->count("OnJavaScriptConsoleMessage"), 1);
        QVERIFY(
            listener->has("OnJavaScriptConsoleMessage(caf\xc3\xa9 \xe2\x82\xac,4," + url + ")"));
        QCOMPARE(listener->count("OnJavaScriptAlert"), 1);
        QVERIFY(listener->has("OnJavaScriptAlert(caf\xc3\xa9)"));
    }
}

void tst_PageHooks::userAgentReachesServer_data()
{
    QTest::addColumn<QList<QByteArray>>("settings"); // "-" stands for a null pointer
    QTest::addColumn<QByteArray>("expected"); // "-" stands for the engine's default

    QTest::newRow("never set") << QList<QByteArray>() << QByteArray("-");
    QTest::newRow("custom") << QList<QByteArray> { "KavraHost/1.0 (box)" }
                            << QByteArray("KavraHost/1.0 (box)");
    QTest::newRow("empty") << QList<QByteArray> { "" } << QByteArray("");
    QTest::newRow("null restores the default")
        << QList<QByteArray> { "KavraHost/1.0", "-" } << QByteArray("-");
}

void tst_PageHooks::userAgentReachesServer()
{
    QFETCH(QList<QByteArray>, settings);
    QFETCH(QByteArray, expected);

    TestServer server;
    QVERIFY(server.start());
    server.route("/ua", HttpResponse::html("<html><body><img src='/ua.png'></body></html>"));
    HttpResponse image;
    image.contentType = "image/png";
    server.route("/ua.png", image);
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    for (const QByteArray &text : settings)
        browser->SetUserAgent(text == "-" ? nullptr : text.constData());
    QVERIFY(loadAndWait(session, browser, str(server.url("/ua"))));
    QVERIFY(session.pumpUntil([&] { return !server.requestsFor("/ua.png").isEmpty(); }));

    // The page and what it pulls in alike.
    for (const QByteArray &path : { QByteArray("/ua"), QByteArray("/ua.png") }) {
        const HttpRequest request = server.requestsFor(path).first();
        QVERIFY2(request.headers.contains("user-agent"), path.constData());
        const QByteArray sent = request.headers.value("user-agent");
        if (expected == "-") {
            QVERIFY2(sent.startsWith("Mozilla/5.0 (") && sent.contains(" AppleWebKit/"),
                sent.constData());
        } else {
            QCOMPARE(sent, expected);
        }
    }
}

KAVRA_HOST_TEST_MAIN(tst_PageHooks)
#include "tst_pagehooks.moc"
