// An element of the page full screen: the page's own request (a click) or
// the host's (EnterVideoFullScreen) reaches the events interface with the
// element's place on the surface, the surface shows the element alone at its
// size, the page sees its change events, and Escape, Back, the host's
// ExitFullScreen or the page's own exit bring the page back the same way.
// A host of an older events interface, or of none, hears nothing and the
// page goes on as before.
#include "HostHarness.h"
#include "RecordingEvents.h"
#include "RecordingListener.h"

#include <Kavra.h>

#include <QRect>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const int Width = 640;
const int Height = 480;
const int Escape = 27;
const int Back = 8;

const unsigned char PosterBgra[4] = { 0, 200, 0, 255 };
const unsigned char BoxBgra[4] = { 0, 0, 200, 255 };
const unsigned char BlackBgra[4] = { 0, 0, 0, 255 };

// Where fullscreen/page.html places its video and its box.
const QRect ClipInPage(100, 100, 160, 90);
const QRect BoxInPage(400, 300, 100, 100);

enum Enter { ClickButton, ClickBox, HostVideo, HostFocused };
enum Leave { EscapeKey, BackKey, HostExit, PageExit, PageRemoves };

// A handler built with the first events header.
class FirstVersionEvents : public RecordingEvents
{
public:
    int InterfaceVersion() const override { return 1; }
};

QString fullScreenCall(bool fullScreen, const QRect &rect)
{
    return QStringLiteral("OnFullScreenChanged(%1,%2,%3,%4,%5)")
        .arg(fullScreen ? 1 : 0)
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// The full-screen events heard, in order, one a line.
QString fullScreenCalls(const RecordingEvents &events)
{
    QStringList calls;
    for (const std::string &call : events.calls) {
        if (call.rfind("OnFullScreenChanged(", 0) == 0)
            calls << QString::fromStdString(call);
    }
    return calls.join('\n');
}

QString pageLog(IKavraBrowser *browser)
{
    return QString::fromStdString(browser->ExecuteJavaScript("log.join()"));
}

// The page as loaded: its background and the video's poster in place.
bool pageShown(IKavraBrowser *browser)
{
    return pixelIs(browser, 20, 300, SolidBgra) && pixelIs(browser, 180, 145, PosterBgra);
}

} // namespace

class tst_FullScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entersAndLeaves_data();
    void entersAndLeaves();
    void navigationLeaves();
    void olderHostHearsNothing_data();
    void olderHostHearsNothing();
};

void tst_FullScreen::entersAndLeaves_data()
{
    QTest::addColumn<int>("enter");
    QTest::addColumn<int>("leave");
    QTest::addColumn<QString>("element");
    // Where the element goes on the surface: the video fills it (the page
    // lays it out at the viewport's size and the poster keeps its shape),
    // the square box is scaled to the surface's height, centred.
    QTest::addColumn<QRect>("fullScreenRect");
    QTest::addColumn<QRect>("pageRect");
    QTest::addColumn<QPoint>("elementPixel");
    QTest::addColumn<QPoint>("blackPixel");

    const QRect whole(0, 0, Width, Height);
    const QRect boxScaled(80, 0, 480, 480);
    QTest::newRow("video-click/escape") << int(ClickButton) << int(EscapeKey) << "clip" << whole
                                        << ClipInPage << QPoint(320, 240) << QPoint(320, 20);
    QTest::newRow("video-click/host-exit") << int(ClickButton) << int(HostExit) << "clip" << whole
                                           << ClipInPage << QPoint(320, 240) << QPoint(320, 20);
    QTest::newRow("box-click/back") << int(ClickBox) << int(BackKey) << "box" << boxScaled
                                    << BoxInPage << QPoint(320, 240) << QPoint(40, 240);
    QTest::newRow("box-click/page-exit") << int(ClickBox) << int(PageExit) << "box" << boxScaled
                                         << BoxInPage << QPoint(550, 470) << QPoint(600, 240);
    QTest::newRow("box-click/page-removes")
        << int(ClickBox) << int(PageRemoves) << "box" << boxScaled << QRect() << QPoint(320, 240)
        << QPoint(40, 240);
    QTest::newRow("video-host/escape") << int(HostVideo) << int(EscapeKey) << "clip" << whole
                                       << ClipInPage << QPoint(320, 240) << QPoint(320, 20);
    QTest::newRow("focused-box-host/host-exit")
        << int(HostFocused) << int(HostExit) << "box" << boxScaled << BoxInPage << QPoint(100, 10)
        << QPoint(10, 10);
}

void tst_FullScreen::entersAndLeaves()
{
    QFETCH(int, enter);
    QFETCH(int, leave);
    QFETCH(QString, element);
    QFETCH(QRect, fullScreenRect);
    QFETCH(QRect, pageRect);
    QFETCH(QPoint, elementPixel);
    QFETCH(QPoint, blackPixel);
    const unsigned char *elementBgra = element == QLatin1String("clip") ? PosterBgra : BoxBgra;

    RecordingListener listener;
    RecordingEvents events;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(Width, Height);
    browser->AddListener(&listener);
    browser->SetEventHandler(&events);
    browser->LoadURL(dataUrl("fullscreen/page.html").c_str());

    bool asked = true;
    unsigned char *pageData = nullptr;
    bool sameSurface = false;
    QString logInside;
    bool leaveAsked = true;
    const QString id = element;
    const bool done = session.runSteps({
        [&] {
            if (!listener.has("OnLoadFinished(1)") || !pageShown(browser))
                return false;
            pageData = browser->GetSurfaceData();
            switch (enter) {
            case ClickButton:
                browser->MouseClick(40, 20, 0);
                break;
            case ClickBox:
                browser->MouseClick(450, 350, 0);
                break;
            case HostVideo:
                asked = browser->EnterVideoFullScreen(0);
                break;
            case HostFocused:
                browser->ExecuteJavaScript("document.getElementById('box').focus()");
                asked = browser->EnterVideoFullScreen(-1);
                break;
            }
            return true;
        },
        [&] {
            if (events.count("OnFullScreenChanged") != 1
                || !pixelIs(browser, elementPixel.x(), elementPixel.y(), elementBgra)
                || !pixelIs(browser, blackPixel.x(), blackPixel.y(), BlackBgra)
                || !pageLog(browser).contains("fs:" + id))
                return false;
            int width = 0, height = 0;
            browser->GetSurfaceSize(&width, &height);
            sameSurface
                = browser->GetSurfaceData() == pageData && width == Width && height == Height;
            logInside = pageLog(browser);
            switch (leave) {
            case EscapeKey:
            case BackKey:
                browser->KeyDown(leave == EscapeKey ? Escape : Back, 0);
                browser->KeyUp(leave == EscapeKey ? Escape : Back, 0);
                break;
            case HostExit:
                leaveAsked = browser->ExitFullScreen();
                break;
            case PageExit:
                browser->ExecuteJavaScript("document.exitFullscreen()");
                break;
            case PageRemoves: {
                const std::string remove = "document.body.removeChild(document.getElementById('"
                    + id.toStdString() + "'))";
                browser->ExecuteJavaScript(remove.c_str());
                break;
            }
            }
            return true;
        },
        [&] {
            return events.count("OnFullScreenChanged") == 2 && pageShown(browser)
                && pageLog(browser).contains("fs:none");
        },
    });
    QVERIFY(done);
    QVERIFY(asked);
    QVERIFY(leaveAsked);
    QVERIFY2(sameSurface, "the surface changed its size or address");
    QCOMPARE(fullScreenCalls(events),
        fullScreenCall(true, fullScreenRect) + '\n' + fullScreenCall(false, pageRect));
    QVERIFY(events.lastBrowser == browser);
    // Both names of the change event, once each way; the host's request made
    // no key the page saw.
    QCOMPARE(logInside.count("fs:" + id), 1);
    QCOMPARE(logInside.count("wk:" + id), 1);
    QVERIFY2(!logInside.contains("key:"), qPrintable(logInside));
}

void tst_FullScreen::navigationLeaves()
{
    RecordingListener listener;
    RecordingEvents events;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(Width, Height);
    browser->AddListener(&listener);
    browser->SetEventHandler(&events);
    browser->LoadURL(dataUrl("fullscreen/page.html").c_str());
    bool exitAnswered = true;
    const bool done = session.runSteps({
        [&] {
            if (!listener.has("OnLoadFinished(1)") || !pageShown(browser))
                return false;
            return browser->EnterVideoFullScreen(0);
        },
        [&] {
            if (events.count("OnFullScreenChanged") != 1 || !pixelIs(browser, 320, 240, PosterBgra))
                return false;
            browser->LoadURL(dataUrl("solid.html").c_str());
            return true;
        },
        [&] {
            if (events.count("OnFullScreenChanged") != 2 || listener.count("OnLoadFinished") != 2
                || !pixelIs(browser, 320, 240, SolidBgra))
                return false;
            // Nothing is left full screen.
            exitAnswered = browser->ExitFullScreen();
            return true;
        },
    });
    QVERIFY(done);
    QVERIFY(!exitAnswered);
    QCOMPARE(fullScreenCalls(events),
        fullScreenCall(true, QRect(0, 0, Width, Height)) + '\n' + fullScreenCall(false, QRect()));
}

void tst_FullScreen::olderHostHearsNothing_data()
{
    QTest::addColumn<bool>("firstVersionHandler");
    QTest::newRow("version-1") << true;
    QTest::newRow("no-handler") << false;
}

void tst_FullScreen::olderHostHearsNothing()
{
    QFETCH(bool, firstVersionHandler);
    RecordingListener listener;
    FirstVersionEvents events;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(Width, Height);
    browser->AddListener(&listener);
    if (firstVersionHandler)
        browser->SetEventHandler(&events);
    browser->LoadURL(dataUrl("fullscreen/page.html").c_str());

    // One request at a time: the engine flushes the change events a refused
    // request left queued when the next one fails.
    const auto settleThenMark = [&](const char *mark) {
        browser->ExecuteJavaScript(
            (std::string("setTimeout(function () { log.push('") + mark + "'); }, 300)").c_str());
    };
    const auto fullScreenState = [&] {
        return QString::fromStdString(browser->ExecuteJavaScript(
            "current(document.fullscreenElement) + current(document.webkitFullscreenElement)"));
    };
    bool hostAsked = true;
    bool shownAfter = false;
    bool exitAnswered = true;
    QString finalLog;
    QStringList states;
    const bool done = session.runSteps({
        [&] {
            if (!listener.has("OnLoadFinished(1)") || !pageShown(browser))
                return false;
            hostAsked = browser->EnterVideoFullScreen(0);
            browser->MouseClick(40, 20, 0);
            settleThenMark("first");
            return true;
        },
        [&] {
            if (!pageLog(browser).contains("first"))
                return false;
            states << fullScreenState();
            browser->MouseClick(450, 350, 0);
            settleThenMark("second");
            return true;
        },
        [&] {
            if (!pageLog(browser).contains("second"))
                return false;
            states << fullScreenState();
            // Escape is the page's own key here.
            browser->KeyDown(Escape, 0);
            browser->KeyUp(Escape, 0);
            shownAfter = pageShown(browser) && pixelIs(browser, 450, 350, BoxBgra);
            return true;
        },
        [&] {
            if (!pageLog(browser).contains("key:27"))
                return false;
            exitAnswered = browser->ExitFullScreen();
            finalLog = pageLog(browser);
            return true;
        },
    });
    QVERIFY(done);
    QVERIFY(!hostAsked);
    QVERIFY(!exitAnswered);
    QVERIFY(shownAfter);
    QCOMPARE(fullScreenCalls(events), QString());
    // Refused: the page is told it is not full screen.
    QCOMPARE(states, QStringList({ "nonenone", "nonenone" }));
    // The page went on: both clicks reached it, and no element went full
    // screen.
    QCOMPARE(finalLog.count("click"), 2);
    QVERIFY2(!finalLog.contains("fs:clip") && !finalLog.contains("fs:box"), qPrintable(finalLog));
}

KAVRA_HOST_TEST_MAIN(tst_FullScreen)
#include "tst_fullscreen.moc"
