// Hosts that use the handles the way the headers allow but not the way they
// mean: handles given back twice or after their owner went, copied manager
// handles, null and self-deleting listeners, extreme sizes. Each is refused
// with a warning or handled; none crashes.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "RenderHost.h"

#include <Kavra.h>

#include <QGraphicsWebView>
#include <QImageReader>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <climits>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// A few passes, for deferred work.
void settle(BrowserManager &manager)
{
    for (int i = 0; i < 10; ++i)
        manager.PumpEvents();
}

// The next refusal must say so through Qt's warning channel.
void expectRefusal(const char *operation)
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String(operation)));
}

enum class Handle {
    DestroyedNow,
    DestroyedDeferred,
    DestroyedDeferredAndPumped,
    AfterShutdownNow,
    AfterShutdownDeferred,
    AfterShutdownDeferredAndPumped,
    Inspector,
    OtherManagersBrowser,
};

} // namespace

class tst_Misuse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void destroyBrowserRefusesHandlesItDoesNotOwn_data();
    void destroyBrowserRefusesHandlesItDoesNotOwn();
    void copiedManagerHandles_data();
    void copiedManagerHandles();
    void nullListenerIsRefused();
    void listenerDeletedDuringAWalkIsNotCalled_data();
    void listenerDeletedDuringAWalkIsNotCalled();
    void deferredDestroyLetsTheWalkFinish_data();
    void deferredDestroyLetsTheWalkFinish();
    void thumbnailOfAnyBox_data();
    void thumbnailOfAnyBox();
    void emptyInitThenResizePaints_data();
    void emptyInitThenResizePaints();
};

void tst_Misuse::destroyBrowserRefusesHandlesItDoesNotOwn_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<bool>("immediate");
    QTest::newRow("destroyed, again immediate") << int(Handle::DestroyedNow) << true;
    QTest::newRow("destroyed, again deferred") << int(Handle::DestroyedNow) << false;
    QTest::newRow("deferred, again before a pass") << int(Handle::DestroyedDeferred) << false;
    QTest::newRow("deferred, again immediate before a pass")
        << int(Handle::DestroyedDeferred) << true;
    QTest::newRow("deferred and gone, again") << int(Handle::DestroyedDeferredAndPumped) << true;
    QTest::newRow("after Shutdown immediate") << int(Handle::AfterShutdownNow) << true;
    QTest::newRow("after Shutdown deferred, before a pass")
        << int(Handle::AfterShutdownDeferred) << true;
    QTest::newRow("after Shutdown deferred, pumped")
        << int(Handle::AfterShutdownDeferredAndPumped) << false;
    QTest::newRow("the inspector, immediate") << int(Handle::Inspector) << true;
    QTest::newRow("the inspector, deferred") << int(Handle::Inspector) << false;
    QTest::newRow("another manager's browser") << int(Handle::OtherManagersBrowser) << true;
}

void tst_Misuse::destroyBrowserRefusesHandlesItDoesNotOwn()
{
    QFETCH(int, handle);
    QFETCH(bool, immediate);
    const Handle kind = Handle(handle);

    BrowserManager manager;
    manager.Initialize(hostArgc(), hostArgv());
    IKavraBrowser *browser = manager.CreateBrowser();
    QVERIFY(browser);
    browser->Init(320, 240, nullptr, nullptr, false, 0);
    IKavraBrowser *given = browser;
    IKavraBrowser *inspector = nullptr;
    BrowserManager other;
    IKavraBrowser *othersBrowser = nullptr;
    bool managerAlive = true;
    switch (kind) {
    case Handle::DestroyedNow:
        manager.DestroyBrowser(browser, true);
        break;
    case Handle::DestroyedDeferred:
        manager.DestroyBrowser(browser, false);
        break;
    case Handle::DestroyedDeferredAndPumped:
        manager.DestroyBrowser(browser, false);
        settle(manager);
        break;
    case Handle::AfterShutdownNow:
        manager.Shutdown(true);
        managerAlive = false;
        break;
    case Handle::AfterShutdownDeferred:
        manager.Shutdown(false);
        managerAlive = false;
        break;
    case Handle::AfterShutdownDeferredAndPumped:
        manager.Shutdown(false);
        settle(manager);
        managerAlive = false;
        break;
    case Handle::Inspector:
        inspector = browser->CreateInspector(false);
        QVERIFY(inspector);
        given = inspector;
        break;
    case Handle::OtherManagersBrowser:
        other.Initialize(hostArgc(), hostArgv());
        othersBrowser = other.CreateBrowser();
        QVERIFY(othersBrowser);
        othersBrowser->Init(320, 240, nullptr, nullptr, false, 0);
        given = othersBrowser;
        break;
    }

    expectRefusal("DestroyBrowser");
    manager.DestroyBrowser(given, immediate);
    settle(manager);

    if (inspector) {
        // Still the host's to use and to delete; the browser is untouched.
        inspector->Resize(300, 200);
        delete inspector;
        QCOMPARE(browser->GetWidth(), 320);
    }
    if (othersBrowser) {
        QCOMPARE(othersBrowser->GetWidth(), 320);
        other.DestroyBrowser(othersBrowser, true);
        other.Shutdown(true);
    }
    if (kind == Handle::Inspector || kind == Handle::OtherManagersBrowser)
        manager.DestroyBrowser(browser, true);

    // The manager, or the next one, still makes browsers that load.
    if (managerAlive) {
        IKavraBrowser *next = manager.CreateBrowser();
        QVERIFY(next);
        next->Init(320, 240, nullptr, nullptr, false, 0);
        RecordingListener listener;
        next->AddListener(&listener);
        next->LoadURL(dataUrl("solid.html").c_str());
        for (int i = 0; i < 2000 && listener.count("OnLoadFinished") == 0; ++i)
            manager.PumpEvents();
        QVERIFY(listener.has("OnLoadFinished(1)"));
        manager.DestroyBrowser(next, true);
        manager.Shutdown(true);
    } else {
        HostSession session;
        QVERIFY(loadAndWait(session, session.createBrowser(), dataUrl("solid.html")));
    }
}

void tst_Misuse::copiedManagerHandles_data()
{
    // How the first handle ends, and whether it is the copy or the original.
    QTest::addColumn<bool>("copyEndsFirst");
    QTest::addColumn<QString>("ending");
    for (const char *ending : { "destroyed", "Shutdown immediate", "Shutdown deferred" }) {
        QTest::newRow(qPrintable(QStringLiteral("copy %1 first").arg(ending)))
            << true << QString::fromLatin1(ending);
        QTest::newRow(qPrintable(QStringLiteral("original %1 first").arg(ending)))
            << false << QString::fromLatin1(ending);
    }
}

void tst_Misuse::copiedManagerHandles()
{
    QFETCH(bool, copyEndsFirst);
    QFETCH(QString, ending);

    BrowserManager *original = new BrowserManager;
    original->Initialize(hostArgc(), hostArgv());
    BrowserManager *copy = new BrowserManager;
    *copy = *original;
    BrowserManager *first = copyEndsFirst ? copy : original;
    BrowserManager *second = copyEndsFirst ? original : copy;

    if (ending == QLatin1String("destroyed")) {
        // The other handle still holds the manager and works on.
        delete first;
        IKavraBrowser *browser = second->CreateBrowser();
        QVERIFY(browser);
        browser->Init(320, 240, nullptr, nullptr, false, 0);
        RecordingListener listener;
        browser->AddListener(&listener);
        browser->LoadURL(dataUrl("solid.html").c_str());
        for (int i = 0; i < 2000 && listener.count("OnLoadFinished") == 0; ++i)
            second->PumpEvents();
        QVERIFY(listener.has("OnLoadFinished(1)"));
        second->DestroyBrowser(browser, true);
        second->Shutdown(true);
        delete second;
    } else {
        // Shut down through one handle, the manager is shut down for both.
        first->Shutdown(ending == QLatin1String("Shutdown immediate"));
        settle(*first);
        expectRefusal("CreateBrowser");
        QVERIFY(!second->CreateBrowser());
        second->Shutdown(true);
        delete first;
        delete second;
    }

    HostSession session;
    QVERIFY(loadAndWait(session, session.createBrowser(), dataUrl("solid.html")));
}

void tst_Misuse::nullListenerIsRefused()
{
    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    expectRefusal("AddListener");
    browser->AddListener(nullptr);
    browser->AddListener(&listener);
    QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
    QCOMPARE(listener.count("OnLoadFinished"), 1);
    QCOMPARE(listener.count("OnLoadStarted"), 1);
    browser->RemoveListener(nullptr);
    QCOMPARE(browser->ExecuteJavaScript("1 + 1"), std::string("2"));
}

void tst_Misuse::listenerDeletedDuringAWalkIsNotCalled_data()
{
    // One row per way the listeners' answers combine: each walks the list on
    // its own. Each script ends in a value: ExecuteJavaScript turns it into
    // text, and undefined or null would add a console error to the journal.
    QTest::addColumn<QString>("event");
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("notify all") << "OnJavaScriptAlert" << QByteArray("alert('a'), 1");
    QTest::newRow("first true") << "OnJavaScriptConfirm" << QByteArray("confirm('c')");
    QTest::newRow("first accepted") << "OnJavaScriptPrompt" << QByteArray("prompt('p', 'd'), 1");
    QTest::newRow("last answer") << "OnScriptCommand" << QByteArray("kavra.exec2('x')");
}

void tst_Misuse::listenerDeletedDuringAWalkIsNotCalled()
{
    QFETCH(QString, event);
    QFETCH(QByteArray, script);
    const std::string eventName = event.toStdString();

    std::vector<std::string> journal;
    RecordingListener first("A", &journal);
    RecordingListener *second = new RecordingListener("B", &journal);
    RecordingListener third("C", &journal);
    RecordingListener added("D", &journal);
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
    browser->AddListener(&first);
    browser->AddListener(second);
    browser->AddListener(&third);

    first.onCall = [&](const std::string &name) {
        if (name != eventName || !second)
            return;
        browser->RemoveListener(second);
        delete second;
        second = nullptr;
        browser->AddListener(&added);
    };
    browser->ExecuteJavaScript(script.constData());
    // Removal counts at once, addition from the next event on.
    const std::vector<std::string> expected
        = { "A:" + first.calls.at(0), "C:" + third.calls.at(0) };
    QCOMPARE(journal, expected);

    journal.clear();
    browser->ExecuteJavaScript(script.constData());
    QCOMPARE(journal.size(), size_t(3));
    QCOMPARE(journal.at(1).substr(0, 2), std::string("C:"));
    QCOMPARE(journal.at(2).substr(0, 2), std::string("D:"));
}

void tst_Misuse::deferredDestroyLetsTheWalkFinish_data()
{
    // One row per way the listeners' answers combine (the first answer of a
    // file chooser ends its walk at the first listener whatever it does; its
    // rule is the unit test's). The script's value is what the page got.
    QTest::addColumn<QString>("event");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("value");
    QTest::newRow("notify all") << "OnJavaScriptAlert" << QByteArray("alert('a'), 1") << "1";
    QTest::newRow("first true") << "OnJavaScriptConfirm" << QByteArray("confirm('c')") << "true";
    QTest::newRow("first accepted")
        << "OnJavaScriptPrompt" << QByteArray("prompt('p', 'd')") << "from B";
    QTest::newRow("last answer") << "OnScriptCommand" << QByteArray("kavra.exec2('x')") << "from B";
    // A repaint over the plugin: each listener hears OnDirty, then its
    // OnPluginDirty.
    QTest::newRow("OnDirty and OnPluginDirty")
        << "OnDirty" << QByteArray("document.body.style.background = 'white', 1") << "1";
}

void tst_Misuse::deferredDestroyLetsTheWalkFinish()
{
    QFETCH(QString, event);
    QFETCH(QByteArray, script);
    QFETCH(QString, value);
    const std::string eventName = event.toStdString();
    const bool dirty = eventName == "OnDirty";

    // Declared before the session: they outlive the browser.
    std::vector<std::string> journal;
    RecordingListener first("A", &journal);
    RecordingListener second("B", &journal);
    second.confirmAnswer = true;
    second.promptAccepts = true;
    second.promptAnswer = "from B";
    second.scriptAnswer = "from B";
    HostSession session;
    IKavraBrowser *browser = nullptr;
    const QPointer<QGraphicsWebView> view
        = webViewCreatedBy([&] { browser = session.createBrowser(); });
    const std::string page = dataUrl(dirty ? "plugins/dirty.html" : "solid.html");
    QVERIFY(loadAndWait(session, browser, page));
    if (dirty)
        QVERIFY(session.pumpUntil([&] { return browser->GetPluginWidgets().size() == 2; }));
    settle(session.manager());
    browser->AddListener(&first);
    browser->AddListener(&second);

    bool destroyed = false;
    first.onCall = [&](const std::string &name) {
        if (name != eventName || destroyed)
            return;
        destroyed = true;
        session.manager().DestroyBrowser(browser, false);
    };
    // The browser is still whole for the listeners after the one that gave
    // it back.
    std::string urlInside = "not asked";
    std::string scriptInside = "not asked";
    second.onCall = [&](const std::string &name) {
        if (name != eventName || scriptInside != "not asked")
            return;
        urlInside = browser->GetURL();
        scriptInside = browser->ExecuteJavaScript("1 + 1");
    };
    const std::string answer = browser->ExecuteJavaScript(script.constData());
    // Pages paint while the loop runs; it ends the session once the
    // browser has gone.
    if (dirty)
        QVERIFY(session.runUntil([&] { return destroyed && view.isNull(); }));
    QVERIFY(destroyed);

    QVERIFY2(!second.calls.empty(), "the listener after the one that gave it back heard nothing");
    std::vector<std::string> expected = { "A:" + first.calls.back(), "B:" + second.calls.back() };
    if (dirty) {
        expected = { "A:OnDirty()", "A:OnPluginDirty()", "B:OnDirty()", "B:OnPluginDirty()" };
        // Recorded from the first OnDirty after the listeners were added.
        journal.erase(journal.begin(), std::find(journal.begin(), journal.end(), "A:OnDirty()"));
    } else {
        QCOMPARE(QString::fromStdString(answer), value);
    }
    QCOMPARE(journal, expected);
    QCOMPARE(urlInside, page);
    QCOMPARE(scriptInside, std::string("2"));

    // Nothing more once that walk is over; the browser goes on a later pass.
    if (dirty)
        return;
    journal.clear();
    QVERIFY(session.pumpUntil([&] { return view.isNull(); }));
    settle(session.manager());
    QVERIFY2(journal.empty(), journal.front().c_str());
}

void tst_Misuse::thumbnailOfAnyBox_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("written");
    QTest::newRow("INT_MAX square") << INT_MAX << INT_MAX << true;
    QTest::newRow("100000 square") << 100000 << 100000 << true;
    QTest::newRow("INT_MAX wide") << INT_MAX << 100 << true;
    QTest::newRow("INT_MAX tall") << 100 << INT_MAX << true;
    QTest::newRow("empty") << 0 << 0 << false;
    QTest::newRow("negative") << -1 << -1 << false;
    QTest::newRow("INT_MIN") << INT_MIN << INT_MIN << false;
}

void tst_Misuse::thumbnailOfAnyBox()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, written);

    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/thumb.jpg");
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480);
    QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
    browser->SaveThumbnail(file.toLatin1().constData(), width, height);
    QCOMPARE(QFile::exists(file), written);
    if (!written)
        return;
    // As large as fits the box, up to what an image may sensibly be, with
    // the page's aspect ratio.
    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QSize size = reader.size();
    QVERIFY2(size.width() > 0 && size.width() <= qMin(width, 8192)
            && size.height() <= qMin(height, 8192),
        qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    QVERIFY(qAbs(size.width() * 3 - size.height() * 4) <= 4);
}

void tst_Misuse::emptyInitThenResizePaints_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("0 x 0") << 0 << 0;
    QTest::newRow("negative") << -5 << -5;
    QTest::newRow("no height") << 640 << 0;
    QTest::newRow("INT_MIN") << INT_MIN << INT_MIN;
}

void tst_Misuse::emptyInitThenResizePaints()
{
    QFETCH(int, width);
    QFETCH(int, height);

    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(width, height);
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("solid.html").c_str());
    // The empty view goes through the render host's passes first, then it
    // gets its real size.
    int passes = 0;
    bool resized = false;
    int stride = 0;
    const bool painted = session.runUntil([&] {
        if (!resized) {
            if (listener.count("OnLoadFinished") > 0 && ++passes > 20) {
                browser->Resize(640, 480);
                resized = true;
            }
            return false;
        }
        stride = browser->GetSurfaceStride();
        return pixelIs(browser, 320, 240, SolidBgra) && pixelIs(browser, 639, 479, SolidBgra);
    });
    QVERIFY2(painted, qPrintable(QStringLiteral("stride %1").arg(stride)));
    QCOMPARE(stride, 640 * 4);
}

KAVRA_HOST_TEST_MAIN(tst_Misuse)
#include "tst_misuse.moc"
