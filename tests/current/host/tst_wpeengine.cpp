// The WPE WebKit engine as a host meets it when it chooses "wpe": pages load,
// the listener hears of it, and the web process's frames reach the surface.
// The engine runs pages in child processes; none may outlive the browsers.
#include "ChildProcesses.h"
#include "HostHarness.h"
#include "MessageCapture.h"
#include "RecordingListener.h"

#include <QElapsedTimer>
#include <QtTest>

#include <algorithm>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// The names (as the kernel shortens them) of this process's children.
QStringList childProcessNames()
{
    QStringList names;
    for (const ProcessTimes &child : childProcesses())
        names << child.name;
    return names;
}

bool hasWebProcess()
{
    return childProcessNames().contains(QStringLiteral("WPEWebProcess"));
}

void chooseWpe(BrowserManager &manager)
{
    manager.SetEngine("wpe");
}

} // namespace

class TestWpeEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paintsPage();
    void titles_data();
    void titles();
    void history();
    void resizes();
    void keys_data();
    void keys();
    void noProcessOutlivesShutdown();
};

void TestWpeEngine::initTestCase()
{
#ifndef KAVRA_WPE_MODULE
    QSKIP("the WPE engine module was not built: pkg-config found no wpe-webkit-1.1 or "
          "wpebackend-fdo-1.0 (scripts/install-deps.sh test installs them)");
#endif
}

void TestWpeEngine::paintsPage()
{
    MessageCapture capture;
    bool webProcessSeen = false;
    {
        HostSession session(chooseWpe);
        IKavraBrowser *browser = session.createBrowser(320, 240);
        QVERIFY(browser);
        RecordingListener listener;
        browser->AddListener(&listener);
        browser->LoadURL(dataUrl("solid.html").c_str());
        // The shutdown that ends the loop takes the browser: what is checked
        // of it is read inside.
        bool cornersSolid = false;
        bool noInspector = false;
        std::string url, title;
        const bool done = session.runSteps({
            [&] { return listener.count("OnLoadFinished") > 0; },
            [&] {
                webProcessSeen = webProcessSeen || hasWebProcess();
                if (!pixelIs(browser, 160, 120, SolidBgra) || listener.count("OnDirty") == 0)
                    return false;
                // Every corner: the frame fills the surface, no scrollbar in it.
                cornersSolid = pixelIs(browser, 0, 0, SolidBgra)
                    && pixelIs(browser, 319, 239, SolidBgra) && pixelIs(browser, 319, 0, SolidBgra)
                    && pixelIs(browser, 0, 239, SolidBgra);
                url = browser->GetURL();
                title = browser->GetTitle();
                // WPE has no inspector the library can show: none, rather
                // than one that fails its first call.
                noInspector = browser->CreateInspector(false) == nullptr;
                return true;
            },
        });
        QVERIFY2(done, "solid.html did not paint its colour into the surface");
        QVERIFY(cornersSolid);
        QVERIFY(noInspector);
        QVERIFY(listener.has("OnLoadStarted()"));
        QVERIFY(listener.has("OnLoadFinished(1)"));
        QVERIFY(listener.has("OnLoadProgress(100)"));
        QVERIFY(listener.has("OnTitleChanged(Solid)"));
        QCOMPARE(url, dataUrl("solid.html"));
        QCOMPARE(title, std::string("Solid"));
    }
    // The page came from WPE, not from the built-in engine after a refusal.
    QVERIFY(webProcessSeen);
    QVERIFY2(capture.lines(QtWarningMsg).filter(QStringLiteral("not loaded")).isEmpty(),
        qPrintable(capture.lines(QtWarningMsg).join('\n')));
}

void TestWpeEngine::titles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("in-head") << "nav/a.html"
                             << "Page A";
    QTest::newRow("utf8") << "nav/b.html" << QString::fromUtf8("Seite B – Ä");
    QTest::newRow("set-by-script") << "wpe/script-title.html"
                                   << "Set by script";
}

// The title is the document's by OnLoadFinished, as on the built-in engine,
// though WebKit may send it after the load's end; and told once.
void TestWpeEngine::titles()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    const std::string expected = title.toStdString();
    struct TitleAtFinish : RecordingListener
    {
        IKavraBrowser *browser = nullptr;
        std::string atFinish;
        void OnLoadFinished(bool ok) override
        {
            RecordingListener::OnLoadFinished(ok);
            atFinish = browser->GetTitle();
        }
    } listener;
    HostSession session(chooseWpe);
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    listener.browser = browser;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl(path.toStdString()).c_str());
    // What the engine sends late is the title already told.
    QElapsedTimer late;
    std::string afterwards;
    const bool done = session.runSteps({
        [&] {
            late.start();
            return listener.has("OnLoadFinished(1)");
        },
        [&] {
            afterwards = browser->GetTitle();
            return late.elapsed() >= 300;
        },
    });
    QVERIFY(done);
    QCOMPARE(listener.atFinish, expected);
    QCOMPARE(std::count(
                 listener.calls.begin(), listener.calls.end(), "OnTitleChanged(" + expected + ")"),
        1);
    QCOMPARE(afterwards, expected);
}

// Back and Forward walk the page's history, which URL, title and the
// history operations show.
void TestWpeEngine::history()
{
    HostSession session(chooseWpe);
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    RecordingListener listener;
    browser->AddListener(&listener);
    const std::string a = dataUrl("nav/a.html");
    const std::string b = dataUrl("nav/b.html");
    auto loaded = [&](int loads, const std::string &url) {
        return listener.count("OnLoadFinished") >= loads && browser->GetURL() == url;
    };
    int count = 0;
    std::string backUrl, forwardUrl, title;
    browser->LoadURL(a.c_str());
    const bool done = session.runSteps({
        [&] { return loaded(1, a); },
        [&] {
            browser->LoadURL(b.c_str());
            return true;
        },
        [&] { return loaded(2, b); },
        [&] {
            count = browser->GetHistoryCount();
            backUrl = browser->GetBackURL();
            browser->Back();
            return true;
        },
        [&] { return loaded(3, a) && browser->GetTitle() == "Page A"; },
        [&] {
            forwardUrl = browser->GetForwardURL();
            browser->Forward();
            return true;
        },
        [&] {
            title = browser->GetTitle();
            return loaded(4, b) && listener.has("OnURLChanged(" + b + ")");
        },
    });
    QVERIFY2(done, qPrintable(QString::fromStdString(listener.calls.back())));
    QCOMPARE(count, 2);
    QCOMPARE(backUrl, a);
    QCOMPARE(forwardUrl, b);
    QCOMPARE(QString::fromStdString(title), QString::fromUtf8("Seite B – Ä"));
}

// The page is laid out at each new size; the surface keeps its size and
// address, as on every engine, and shows the view's part of it.
void TestWpeEngine::resizes()
{
    const unsigned char red[4] = { 30, 30, 200, 255 };
    HostSession session(chooseWpe);
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    browser->LoadURL(dataUrl("wpe/corner.html").c_str());
    const unsigned char *surface = nullptr;
    int width = 0, height = 0;
    bool kept = false;
    const bool done = session.runSteps({
        [&] { return pixelIs(browser, 315, 235, red) && pixelIs(browser, 160, 120, SolidBgra); },
        [&] {
            surface = browser->GetSurfaceData();
            browser->Resize(200, 100);
            return true;
        },
        // The next frame comes at the new size, its corner mark with it.
        [&] {
            browser->GetSurfaceSize(&width, &height);
            kept = browser->GetSurfaceData() == surface && width == 320 && height == 240;
            return pixelIs(browser, 195, 95, red) && browser->GetWidth() == 200;
        },
        [&] {
            browser->Resize(400, 300);
            return true;
        },
        // Larger than the surface: its mark is beyond what the surface holds.
        [&] { return pixelIs(browser, 195, 95, SolidBgra) && browser->GetWidth() == 400; },
    });
    QVERIFY2(done, qPrintable(QStringLiteral("surface %1x%2").arg(width).arg(height)));
    QVERIFY(kept);
}

void TestWpeEngine::keys_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("key");
    QTest::newRow("letter") << int('a') << "a";
    QTest::newRow("capital") << int('Q') << "Q";
    QTest::newRow("digit") << int('7') << "7";
    QTest::newRow("space") << 32 << " ";
    QTest::newRow("return") << 13 << "Enter";
    QTest::newRow("backspace") << 8 << "Backspace";
    QTest::newRow("escape") << 27 << "Escape";
    QTest::newRow("up") << 273 << "ArrowUp";
    QTest::newRow("left") << 276 << "ArrowLeft";
    QTest::newRow("page-down") << 281 << "PageDown";
    QTest::newRow("keypad-5") << 261 << "5";
}

// KeyDown and KeyUp reach the page's document as the key the host's code
// names.
void TestWpeEngine::keys()
{
    QFETCH(int, code);
    QFETCH(QString, key);
    HostSession session(chooseWpe);
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("wpe/keys.html").c_str());
    // A title's spaces are collapsed: the key goes between brackets.
    const std::string down = "OnTitleChanged(down [" + key.toStdString() + "])";
    const std::string up = "OnTitleChanged(up [" + key.toStdString() + "])";
    const bool done = session.runSteps({
        [&] { return listener.count("OnLoadFinished") > 0; },
        [&] {
            browser->KeyDown(code, 0);
            return true;
        },
        [&] { return listener.has(down); },
        [&] {
            browser->KeyUp(code, 0);
            return true;
        },
        [&] { return listener.has(up); },
    });
    QStringList titles;
    for (const std::string &call : listener.calls) {
        if (call.rfind("OnTitleChanged", 0) == 0)
            titles << QString::fromStdString(call);
    }
    QVERIFY2(done, qPrintable(titles.join(' ')));
}

void TestWpeEngine::noProcessOutlivesShutdown()
{
    HostSession session(chooseWpe);
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    browser->LoadURL(dataUrl("solid.html").c_str());
    const bool done = session.runSteps({
        [&] { return pixelIs(browser, 10, 10, SolidBgra) && hasWebProcess(); },
        [&] {
            browser->Close();
            session.destroyBrowser(browser);
            return true;
        },
        // The web process ends once its last page has gone; GLib reaps it.
        [] { return !hasWebProcess(); },
    });
    QVERIFY2(done, qPrintable(childProcessNames().join(' ')));
    QVERIFY(session.isShutDown());
}

int main(int argc, char **argv)
{
    TestWpeEngine test;
    return runHostTest(argc, argv, &test);
}

#include "tst_wpeengine.moc"
