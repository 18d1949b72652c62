// What a host meets that is not a crash: the environment its children
// inherit, cookies across a second Init, and a cache switched while a
// response is still coming in.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "TestServer.h"

#include <Kavra.h>

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// A page of exactly this many bytes whose end the script can see.
const int BigPageBytes = 4000000;
const char BigPageHead[] = "<html><head><title>big</title></head><body><pre id='filler'>";
const char BigPageTail[] = "</pre><p id='end'>end</p></body></html>";
const int FillerBytes = BigPageBytes - int(sizeof BigPageHead - 1) - int(sizeof BigPageTail - 1);

QByteArray bigPage()
{
    return BigPageHead + QByteArray(FillerBytes, 'x') + BigPageTail;
}

// "start", the filler's length and "end" when the whole page arrived.
std::string pageOf(IKavraBrowser *browser)
{
    return browser->ExecuteJavaScript(
        "var f = document.getElementById('filler');"
        "[f ? 'start' : 'no start', document.body.textContent.length,"
        " document.getElementById('end') ? 'end' : 'no end'].join(' ')");
}

} // namespace

class tst_HostFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First: it needs the process before any application object exists.
    void initializeWithoutDisplayLeavesTheEnvironmentAlone();
    void secondInitWithTheSameCookieFileKeepsTheCookies();
    void cacheSwitchedDuringADownloadStoresNoCutBody();
};

void tst_HostFaults::initializeWithoutDisplayLeavesTheEnvironmentAlone()
{
    if (QCoreApplication::instance())
        QSKIP("an application object exists already; run this test first");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    HostSession session;
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(loadAndWait(session, session.createBrowser(), dataUrl("solid.html")));
    // The headless choice was the library's application object's, not the
    // host's: a child the host starts sees the environment the host had.
    QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
    QProcess child;
    child.start(QStringLiteral("env"), QStringList());
    QVERIFY(child.waitForFinished(10000));
    const QByteArray environment = child.readAllStandardOutput();
    QVERIFY(environment.contains("PATH="));
    QVERIFY2(!environment.contains("QT_QPA_PLATFORM="), environment.constData());
}

void tst_HostFaults::secondInitWithTheSameCookieFileKeepsTheCookies()
{
    TestServer server;
    HostSession session;
    QVERIFY(server.start());
    HttpResponse setting = HttpResponse::html("<html><body>set</body></html>");
    setting.headers.append(
        qMakePair(QByteArray("Set-Cookie"), QByteArray("kept=yes; Max-Age=3600; Path=/")));
    server.route("/set", setting);
    server.route("/read", HttpResponse::html("<html><body>read</body></html>"));
    QTemporaryDir dir;
    const QByteArray file = (dir.path() + QStringLiteral("/own.cookies")).toLocal8Bit();

    IKavraBrowser *browser = session.manager().CreateBrowser();
    browser->Init(320, 240, file.constData(), nullptr, false, 0);
    QVERIFY(loadAndWait(session, browser, server.url("/set").toStdString()));
    QCOMPARE(browser->GetCookie("kept"), std::string("yes"));

    // At once, before the jar's delayed save has run.
    browser->Init(320, 240, file.constData(), nullptr, false, 0);
    QCOMPARE(browser->GetCookie("kept"), std::string("yes"));
    QVERIFY(loadAndWait(session, browser, server.url("/read").toStdString()));
    QCOMPARE(server.requestsFor("/read").last().headers.value("cookie"), QByteArray("kept=yes"));
    session.manager().DestroyBrowser(browser, true);

    // And on disk, for the next browser naming the file.
    IKavraBrowser *next = session.manager().CreateBrowser();
    next->Init(320, 240, file.constData(), nullptr, false, 0);
    QVERIFY(loadAndWait(session, next, server.url("/read").toStdString()));
    QCOMPARE(server.requestsFor("/read").last().headers.value("cookie"), QByteArray("kept=yes"));
    session.manager().DestroyBrowser(next, true);
}

void tst_HostFaults::cacheSwitchedDuringADownloadStoresNoCutBody()
{
    HostSession session;
    TestServer server;
    QVERIFY(server.start());
    int served = 0;
    const QByteArray page = bigPage();
    server.route("/big", [&](const HttpRequest &) {
        ++served;
        HttpResponse response = HttpResponse::html(page);
        response.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
        response.pieceBytes = 100000;
        response.pieceIntervalMs = 10;
        return response;
    });
    const std::string url = server.url("/big").toStdString();
    const std::string complete = "start " + std::to_string(FillerBytes + 3) + " end";
    QTemporaryDir before, after;

    IKavraBrowser *browser = session.createBrowser(320, 240, false);
    browser->SetCacheDirectory(before.path().toLocal8Bit().constData(), 50);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(url.c_str());
    QVERIFY(session.pumpUntil([&] { return server.bodyBytesSent("/big") >= BigPageBytes / 2; }));
    QVERIFY(listener.count("OnLoadFinished") == 0);
    browser->SetCacheDirectory(after.path().toLocal8Bit().constData(), 50);
    QVERIFY(session.pumpUntil([&] { return listener.count("OnLoadFinished") > 0; }, 30000));
    QVERIFY(listener.has("OnLoadFinished(1)"));
    QCOMPARE(pageOf(browser), complete);
    QCOMPARE(served, 1);

    // Whatever either cache kept, it serves the whole page, or the page
    // comes from the server again. The engine's memory cache, which all
    // browsers share, must not answer first: a browser without a disk cache
    // clears just that.
    IKavraBrowser *withoutCache = session.createBrowser(320, 240, false);
    for (QTemporaryDir *dir : { &before, &after }) {
        withoutCache->ClearCache();
        IKavraBrowser *reader = session.createBrowser(320, 240, false);
        reader->SetCacheDirectory(dir->path().toLocal8Bit().constData(), 50);
        QVERIFY(loadAndWait(session, reader, url, 30000));
        QVERIFY2(pageOf(reader) == complete,
            qPrintable(QStringLiteral("%1 cache, %2 requests: %3")
                           .arg(dir == &before ? "first" : "second")
                           .arg(served)
                           .arg(QString::fromStdString(pageOf(reader)))));
        session.destroyBrowser(reader);
    }
}

KAVRA_HOST_TEST_MAIN(tst_HostFaults)
#include "tst_hostfaults.moc"
