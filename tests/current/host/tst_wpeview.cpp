// What a host sees of a WPE WebKit page's pixels and pointer: frames reach the
// surface and OnDirty only when they change something, OnLoadPainted waits
// for the load's frame, and the mouse and wheel reach the page.
#include "ChildProcesses.h"
#include "HostHarness.h"
#include "RecordingEvents.h"
#include "RecordingListener.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const unsigned char RedBgra[4] = { 30, 30, 200, 255 };
const unsigned char GreenBgra[4] = { 60, 160, 30, 255 };

void chooseWpe(BrowserManager &manager)
{
    manager.SetEngine("wpe");
}

// CPU time, in milliseconds, of this process and of its children still
// running (the engine's web and network processes).
double cpuMs()
{
    double total = ownProcess().cpuMs;
    for (const ProcessTimes &child : childProcesses())
        total += child.cpuMs;
    return total;
}

// A step of HostSession::runSteps that lasts milliseconds of the library's
// loop; *seen tells whether happened() held at any of its checks.
std::function<bool()> quietStep(int milliseconds, std::function<bool()> happened, bool *seen)
{
    auto clock = std::make_shared<QElapsedTimer>();
    return [=] {
        if (!clock->isValid())
            clock->start();
        if (happened())
            *seen = true;
        return clock->elapsed() >= milliseconds;
    };
}

// A step that ends once count() has not changed for milliseconds.
std::function<bool()> settledStep(int milliseconds, std::function<int()> count)
{
    auto clock = std::make_shared<QElapsedTimer>();
    auto last = std::make_shared<int>(-1);
    return [=] {
        const int now = count();
        if (now != *last) {
            *last = now;
            clock->start();
        }
        return clock->elapsed() >= milliseconds;
    };
}

// The titles the listener heard, in order.
QStringList titles(const RecordingListener &listener)
{
    QStringList result;
    for (const std::string &call : listener.calls) {
        if (call.rfind("OnTitleChanged(", 0) == 0)
            result << QString::fromStdString(call.substr(15, call.size() - 16));
    }
    return result;
}

} // namespace

class TestWpeView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // First: painting starts with the process's first RunEventLoop.
    void pumpingAloneDoesNotPaint();
    void idleViewsStayQuiet();
    void loadPaintedShowsLoad_data();
    void loadPaintedShowsLoad();
    void pageChangeRepaints();
    void mouseReachesPage();
    void mouseClickClicks();
    void cursorFollowsPointer();
    void wheelAndScrollMovePage_data();
    void wheelAndScrollMovePage();
    void scrollPositionAndContentsSize();
    void thumbnailShowsPage();
};

void TestWpeView::initTestCase()
{
#ifndef KAVRA_WPE_MODULE
    QSKIP("the WPE engine module was not built: pkg-config found no wpe-webkit-1.1 or "
          "wpebackend-fdo-1.0 (scripts/install-deps.sh test installs them)");
#endif
}

// As on the built-in engine, pages paint only once the host has run the
// library's loop, however long it pumped before; then the frame the web
// process drew meanwhile comes.
void TestWpeView::pumpingAloneDoesNotPaint()
{
    HostSession session(chooseWpe);
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    RecordingListener listener;
    browser->AddListener(&listener);
    QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
    QVERIFY(session.quietFor(500, [&] { return listener.count("OnDirty") > 0; }));
    QVERIFY(!browser->GetSurfaceData());
    QVERIFY(session.runUntil([&] { return pixelIs(browser, 160, 120, SolidBgra); }));
}

// Four static pages, two that scroll and two that do not, paint once and
// then tell the host nothing more; the CPU they cost meanwhile, the web
// processes' included, is printed.
void TestWpeView::idleViewsStayQuiet()
{
    HostSession session(chooseWpe);
    RecordingListener listener;
    std::vector<IKavraBrowser *> browsers;
    for (const char *page : { "wpe/scroll.html", "solid.html", "wpe/scroll.html", "solid.html" }) {
        IKavraBrowser *browser = session.createBrowser(640, 480);
        QVERIFY(browser);
        browser->AddListener(&listener);
        browser->LoadURL(dataUrl(page).c_str());
        browsers.push_back(browser);
    }
    auto dirty = [&] { return listener.count("OnDirty"); };
    int dirtyBefore = 0;
    bool dirtied = false;
    double startCpu = 0;
    QElapsedTimer wall;
    const bool done
        = session.runSteps({
                               [&] {
                                   for (IKavraBrowser *browser : browsers) {
                                       if (!pixelIs(browser, 320, 240, SolidBgra))
                                           return false;
                                   }
                                   return listener.count("OnLoadFinished") == 4;
                               },
                               // Whatever the loads still paint.
                               settledStep(1000, dirty),
                               [&] {
                                   dirtyBefore = dirty();
                                   startCpu = cpuMs();
                                   wall.start();
                                   return true;
                               },
                               quietStep(
                                   2000, [&] { return dirty() != dirtyBefore; }, &dirtied),
                           },
            30000);
    const double cpuPerSecond = (cpuMs() - startCpu) * 1000.0 / wall.elapsed();
    QVERIFY2(done, "the four pages did not paint and settle");
    QVERIFY2(!dirtied,
        qPrintable(
            QStringLiteral("%1 OnDirty while idle").arg(listener.count("OnDirty") - dirtyBefore)));
    qInfo("idle: %.1f ms of CPU per second for 4 views (host and engine processes)", cpuPerSecond);
}

void TestWpeView::loadPaintedShowsLoad_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("page");
    // The first load of a view: the web process starts and has painted
    // nothing yet when the load finishes.
    QTest::newRow("first-load") << QString() << "solid.html";
    QTest::newRow("after-another-page")
        << QString::fromStdString(dataUrl("wpe/scroll.html")) << "solid.html";
    // Its first frame takes the software renderer a while.
    QTest::newRow("late-first-frame") << "data:text/html,<body style='background:rgb(200,30,30)'>"
                                      << "wpe/heavy.html";
}

// OnLoadPainted comes once the load's frame is on the surface: read inside
// it, the surface shows the page (its background, a corner away from what
// the heavy page draws slowly), not the page before nor an empty one.
void TestWpeView::loadPaintedShowsLoad()
{
    QFETCH(QString, before);
    QFETCH(QString, page);
    HostSession session(chooseWpe);
    IKavraBrowser *browser = session.createBrowser(1280, 720);
    QVERIFY(browser);
    RecordingListener listener;
    browser->AddListener(&listener);
    RecordingEvents events;
    browser->SetEventHandler(&events);
    bool shown = false;
    bool checked = false;
    bool loadingPage = before.isEmpty();
    events.onCall = [&](const std::string &name) {
        if (name != "OnLoadPainted" || !loadingPage || checked)
            return;
        checked = true;
        shown = pixelIs(browser, 5, 5, SolidBgra);
    };
    if (loadingPage)
        browser->LoadURL(dataUrl(page.toStdString()).c_str());
    else
        browser->LoadURL(before.toUtf8().constData());
    const bool done = session.runSteps({
        [&] { return events.count("OnLoadPainted") == 1; },
        [&] {
            if (!loadingPage) {
                loadingPage = true;
                browser->LoadURL(dataUrl(page.toStdString()).c_str());
            }
            return true;
        },
        [&] { return checked; },
    });
    QVERIFY2(done, "no OnLoadPainted for the page");
    QVERIFY2(shown, "OnLoadPainted came before the page's frame reached the surface");
    QVERIFY(events.has("OnLoadPainted(1)"));
}

// A page that changes by itself after its load: the surface follows, and
// the change is one OnDirty, not a stream of them.
void TestWpeView::pageChangeRepaints()
{
    HostSession session(chooseWpe);
    IKavraBrowser *browser = session.createBrowser(1280, 720);
    QVERIFY(browser);
    const unsigned char yellow[4] = { 0, 200, 250, 255 };
    // The OnDirty that brought the change: the surface may show a frame a
    // pass before its OnDirty comes, so it is read inside the event.
    struct ChangeWatch : RecordingListener
    {
        const unsigned char *colour = nullptr;
        int dirtyAtChange = -1;
        bool edgesExact = false;
        void OnDirty(IKavraBrowser *painted) override
        {
            RecordingListener::OnDirty(painted);
            if (dirtyAtChange >= 0 || !pixelIs(painted, 610, 305, colour))
                return;
            dirtyAtChange = count("OnDirty");
            // The box and nothing around it.
            edgesExact = pixelIs(painted, 600, 300, colour) && pixelIs(painted, 619, 309, colour)
                && pixelIs(painted, 599, 300, SolidBgra) && pixelIs(painted, 620, 309, SolidBgra);
        }
    } listener;
    listener.colour = yellow;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("wpe/change.html").c_str());
    bool dirtiedAfter = false;
    const bool done = session.runSteps({
        [&] { return listener.dirtyAtChange >= 0; },
        quietStep(
            500, [&] { return listener.count("OnDirty") > listener.dirtyAtChange; }, &dirtiedAfter),
    });
    QVERIFY2(done, "the change did not reach the surface");
    QVERIFY2(!dirtiedAfter, "OnDirty went on after the change");
    QVERIFY(listener.edgesExact);
}

// The pointer's moves, presses and releases reach the page's elements as
// the left button's, with the buttons held.
void TestWpeView::mouseReachesPage()
{
    HostSession session(chooseWpe);
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("wpe/button.html").c_str());
    const bool done = session.runSteps({
        [&] {
            return listener.count("OnLoadFinished") > 0 && pixelIs(browser, 200, 200, SolidBgra);
        },
        [&] {
            browser->MouseMove(60, 40, 0);
            return true;
        },
        [&] { return listener.has("OnTitleChanged(over 0)"); },
        [&] {
            browser->MouseDown(60, 40, 0);
            return true;
        },
        [&] { return listener.has("OnTitleChanged(down 0 1)"); },
        [&] {
            browser->MouseUp(60, 40, 0);
            return true;
        },
        // The click's handler, after the release's, paints the page green.
        [&] {
            return listener.has("OnTitleChanged(up 0 0)") && pixelIs(browser, 200, 200, GreenBgra);
        },
    });
    QVERIFY2(done, qPrintable(titles(listener).join(QStringLiteral(", "))));
}

// MouseClick presses and releases in one call, and tells the listeners of
// the click (with no control: WPE has no hit test the library reads).
void TestWpeView::mouseClickClicks()
{
    HostSession session(chooseWpe);
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("wpe/button.html").c_str());
    const bool done = session.runSteps({
        [&] {
            return listener.count("OnLoadFinished") > 0 && pixelIs(browser, 200, 200, SolidBgra);
        },
        [&] {
            browser->MouseClick(60, 40, 0);
            return listener.count("OnHTMLControlClicked") == 1;
        },
        [&] { return pixelIs(browser, 200, 200, GreenBgra); },
    });
    QVERIFY2(done, qPrintable(titles(listener).join(QStringLiteral(", "))));
}

// The shape of what the pointer is over: a link's hand, a text field's
// beam, the arrow elsewhere.
void TestWpeView::cursorFollowsPointer()
{
    HostSession session(chooseWpe);
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    RecordingListener listener;
    browser->AddListener(&listener);
    RecordingEvents events;
    browser->SetEventHandler(&events);
    browser->LoadURL(dataUrl("wpe/button.html").c_str());
    auto moveTo = [&](int x, int y) {
        return [&, x, y] {
            browser->MouseMove(x, y, 0);
            return true;
        };
    };
    const bool done = session.runSteps({
        [&] {
            return listener.count("OnLoadFinished") > 0 && pixelIs(browser, 200, 200, SolidBgra);
        },
        moveTo(40, 130),
        [&] { return events.last("OnCursorChanged") == "OnCursorChanged(13)"; },
        moveTo(200, 28),
        [&] { return events.last("OnCursorChanged") == "OnCursorChanged(4)"; },
        moveTo(200, 200),
        [&] { return events.last("OnCursorChanged") == "OnCursorChanged(0)"; },
    });
    QVERIFY2(done, qPrintable(QString::fromStdString(events.last("OnCursorChanged"))));
}

void TestWpeView::wheelAndScrollMovePage_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    // The red mark is 100 pixels square at the page's top-left corner: it
    // ends 60 pixels earlier once the page scrolled by 60 (one notch of
    // 120, as the built-in engine scrolls it).
    enum { Wheel, WheelXY, ScrollBy, Scroll };
    QTest::newRow("wheel-down") << int(Wheel) << 0 << 120;
    QTest::newRow("wheel-right") << int(Wheel) << 120 << 0;
    QTest::newRow("wheel-xy-down") << int(WheelXY) << 0 << -120;
    QTest::newRow("wheel-xy-right") << int(WheelXY) << -120 << 0;
    QTest::newRow("scroll-by-down") << int(ScrollBy) << 0 << 60;
    QTest::newRow("scroll-by-right") << int(ScrollBy) << 60 << 0;
    QTest::newRow("scroll-down") << int(Scroll) << 0 << 60;
    QTest::newRow("scroll-right") << int(Scroll) << 60 << 0;
}

void TestWpeView::wheelAndScrollMovePage()
{
    QFETCH(int, operation);
    QFETCH(int, dx);
    QFETCH(int, dy);
    HostSession session(chooseWpe);
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("wpe/scroll.html").c_str());
    // Where the mark ends after the scroll, and a pixel on either side.
    const bool vertical = dy != 0;
    QString shown;
    int x = -1, y = -1;
    auto at = [&](int along) {
        return vertical ? pixelIs(browser, 50, along, RedBgra)
                        : pixelIs(browser, along, 50, RedBgra);
    };
    const bool done = session.runSteps({
        [&] { return pixelIs(browser, 50, 50, RedBgra) && pixelIs(browser, 150, 150, SolidBgra); },
        [&] {
            browser->MouseMove(160, 120, 0);
            switch (operation) {
            case 0:
                browser->MouseWheel(vertical ? 0 : 2, vertical ? dy : dx, 0);
                break;
            case 1:
                browser->MouseWheelXY(dx, dy, 0);
                break;
            case 2:
                browser->ScrollBy(dx, dy);
                break;
            default:
                browser->Scroll(vertical ? 0 : 2, vertical ? dy : dx);
                break;
            }
            return true;
        },
        [&] {
            shown = QStringLiteral("mark at 39: %1, at 40: %2, at 99: %3")
                        .arg(at(39))
                        .arg(at(40))
                        .arg(at(99));
            return at(39) && !at(40);
        },
        [&] {
            browser->GetScrollPosition(&x, &y, nullptr, nullptr);
            return true;
        },
    });
    QVERIFY2(done, qPrintable(shown));
    // The document says where it is, as the pixels showed.
    QCOMPARE(QPoint(x, y), vertical ? QPoint(0, 60) : QPoint(60, 0));
}

// The host places the page and reads its size, which the document knows.
void TestWpeView::scrollPositionAndContentsSize()
{
    HostSession session(chooseWpe);
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    browser->LoadURL(dataUrl("wpe/scroll.html").c_str());
    int width = 0, height = 0, x = -1, y = -1, viewWidth = 0, viewHeight = 0;
    const bool done = session.runSteps({
        [&] { return pixelIs(browser, 50, 50, RedBgra) && pixelIs(browser, 150, 150, SolidBgra); },
        [&] {
            browser->GetContentsSize(&width, &height);
            browser->SetScrollPosition(100, 200);
            browser->GetScrollPosition(&x, &y, &viewWidth, &viewHeight);
            return true;
        },
        // The mark, 100 pixels square at the top-left corner, has gone.
        [&] { return pixelIs(browser, 50, 50, SolidBgra); },
    });
    QVERIFY(done);
    QCOMPARE(QSize(width, height), QSize(3000, 3000));
    QCOMPARE(QPoint(x, y), QPoint(100, 200));
    QCOMPARE(QSize(viewWidth, viewHeight), QSize(320, 240));
}

// A thumbnail is the page as the surface shows it.
void TestWpeView::thumbnailShowsPage()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString file = directory.filePath(QStringLiteral("thumbnail.jpg"));
    HostSession session(chooseWpe);
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(browser);
    browser->LoadURL(dataUrl("wpe/scroll.html").c_str());
    const bool done = session.runUntil([&] {
        if (!pixelIs(browser, 50, 50, RedBgra) || !pixelIs(browser, 150, 150, SolidBgra))
            return false;
        browser->SaveThumbnail(file.toLocal8Bit().constData(), 160, 160);
        return true;
    });
    QVERIFY(done);
    const QImage thumbnail(file);
    QCOMPARE(thumbnail.size(), QSize(160, 120));
    // JPEG is near, not exact: the mark's quarter and the blue around it.
    const QColor mark = thumbnail.pixelColor(20, 20);
    const QColor page = thumbnail.pixelColor(100, 80);
    QVERIFY2(mark.red() > 160 && mark.blue() < 80, qPrintable(mark.name()));
    QVERIFY2(page.blue() > 160 && page.red() < 60, qPrintable(page.name()));
}

int main(int argc, char **argv)
{
    TestWpeView test;
    return runHostTest(argc, argv, &test);
}

#include "tst_wpeview.moc"
