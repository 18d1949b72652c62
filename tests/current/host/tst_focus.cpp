// Keyboard focus a television user can see and move: the focused browser's
// page has the focus (ring, :focus styles, document.hasFocus()), Focus()
// moves it between browsers, and with spatial navigation the arrows move it
// between the page's controls.
#include "HostHarness.h"
#include "LoadedPage.h"
#include "RecordingListener.h"

#include <Kavra.h>

#include <QImage>
#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const int Tab = 9;
const int Enter = 13;
const int KeypadEnter = 271;
const int Up = 273;
const int Down = 274;
const int Right = 275;
const int Left = 276;

QImage surfaceCopy(IKavraBrowser *browser)
{
    int width = 0;
    int height = 0;
    browser->GetSurfaceSize(&width, &height);
    const unsigned char *data = browser->GetSurfaceData();
    if (!data)
        return QImage();
    return QImage(
        data, width, height, browser->GetSurfaceStride(), QImage::Format_ARGB32_Premultiplied)
        .copy();
}

// The smallest rectangle holding every pixel that differs.
QRect differingPixels(const QImage &a, const QImage &b)
{
    QRect bounds;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y) {
        for (int x = 0; x < qMin(a.width(), b.width()); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

void press(IKavraBrowser *browser, int code)
{
    browser->KeyDown(code, 0);
    browser->KeyUp(code, 0);
}

} // namespace

class tst_Focus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabShowsTheFocusRingExactlyWhereItIs();
    void focusMovesBetweenBrowsers();
    void arrowsReachTheNeighbour_data();
    void arrowsReachTheNeighbour();
    void arrowsDoNotMoveFocusWhenOff();
    void enterActivatesTheFocusedControl();
    void switchingWhileAKeyIsHeld();
};

void tst_Focus::tabShowsTheFocusRingExactlyWhereItIs()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("focus/ring.html").c_str());
    const QRgb white = qRgb(255, 255, 255);
    const QRgb red = qRgb(255, 0, 0);
    QImage before;
    QImage after;
    QString hadFocus;
    const bool done = session.runSteps({
        [&] {
            before = surfaceCopy(browser);
            return listener.count("OnLoadFinished") > 0 && !before.isNull()
                && before.pixel(0, 0) == white && before.pixel(90, 90) == white;
        },
        [&] {
            hadFocus = QString::fromStdString(browser->ExecuteJavaScript("document.hasFocus()"));
            press(browser, Tab);
            return true;
        },
        [&] {
            after = surfaceCopy(browser);
            return after.pixel(90, 90) == red;
        },
    });
    QVERIFY(done);
    QCOMPARE(hadFocus, QStringLiteral("true"));
    // The 100 x 30 field at (100, 100) with its 20 pixel outline; the caret
    // blinks inside it.
    QCOMPARE(differingPixels(before, after), QRect(80, 80, 140, 70));
    QCOMPARE(after.pixel(80, 80), red);
    QCOMPARE(after.pixel(219, 149), red);
    QCOMPARE(after.pixel(79, 79), white);
    QCOMPARE(after.pixel(220, 150), white);
}

void tst_Focus::focusMovesBetweenBrowsers()
{
    HostSession session;
    IKavraBrowser *first = session.createBrowser(320, 240);
    IKavraBrowser *second = session.createBrowser(320, 240);
    QVERIFY(loadAndWait(session, first, dataUrl("focus/ring.html")));
    QVERIFY(loadAndWait(session, second, dataUrl("focus/ring.html")));
    auto hasFocus = [](IKavraBrowser *browser) {
        return browser->ExecuteJavaScript("document.hasFocus()") == "true";
    };
    // The browser created last has the focus until the host says otherwise.
    QVERIFY(!hasFocus(first));
    QVERIFY(hasFocus(second));

    first->Focus();
    QVERIFY(hasFocus(first));
    QVERIFY(!hasFocus(second));
    press(first, Tab);
    QCOMPARE(first->ExecuteJavaScript("document.querySelector('#field:focus') != null"),
        std::string("true"));

    second->Focus();
    QVERIFY(!hasFocus(first));
    QVERIFY(hasFocus(second));
    QCOMPARE(first->ExecuteJavaScript("document.querySelector('#field:focus') != null"),
        std::string("false"));
}

void tst_Focus::arrowsReachTheNeighbour_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    // A 3 x 3 grid of links; t4 is an empty text field, t8 a button.
    QTest::newRow("right") << "t0" << Right << "t1";
    QTest::newRow("down") << "t0" << Down << "t3";
    QTest::newRow("left at the edge stays") << "t0" << Left << "t0";
    QTest::newRow("up at the edge stays") << "t0" << Up << "t0";
    QTest::newRow("down into a text field") << "t1" << Down << "t4";
    QTest::newRow("left out of a text field") << "t4" << Left << "t3";
    QTest::newRow("right out of a text field") << "t4" << Right << "t5";
    QTest::newRow("down out of a text field") << "t4" << Down << "t7";
    QTest::newRow("right onto a button") << "t7" << Right << "t8";
    QTest::newRow("up from a button") << "t8" << Up << "t5";
    QTest::newRow("up") << "t5" << Up << "t2";
    QTest::newRow("left") << "t2" << Left << "t1";
    QTest::newRow("up from the bottom row") << "t6" << Up << "t3";
}

void tst_Focus::arrowsReachTheNeighbour()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    LoadedPage page("focus/grid.html");
    QVERIFY(page.loaded);
    page.browser->SetSpatialNavigation(true);
    page.js("document.getElementById('" + from + "').focus()");
    QCOMPARE(page.js("document.activeElement.id"), from);
    press(page.browser, key);
    QCOMPARE(page.js("document.activeElement.id"), to);
}

void tst_Focus::arrowsDoNotMoveFocusWhenOff()
{
    LoadedPage page("focus/grid.html");
    QVERIFY(page.loaded);
    page.browser->SetSpatialNavigation(true);
    page.browser->SetSpatialNavigation(false);
    page.js("document.getElementById('t0').focus()");
    press(page.browser, Right);
    press(page.browser, Down);
    QCOMPARE(page.js("document.activeElement.id"), QStringLiteral("t0"));
}

void tst_Focus::enterActivatesTheFocusedControl()
{
    LoadedPage page("focus/grid.html");
    QVERIFY(page.loaded);
    page.browser->SetSpatialNavigation(true);
    // From nothing focused, the first arrow lands on the nearest tile.
    press(page.browser, Right);
    QCOMPARE(page.js("document.activeElement.id"), QStringLiteral("t0"));
    press(page.browser, Enter);
    QCOMPARE(page.js("activated"), QStringLiteral("t0"));
    QCOMPARE(page.js("location.hash"), QStringLiteral("#t0"));

    page.js("document.getElementById('t8').focus()");
    press(page.browser, KeypadEnter);
    QCOMPARE(page.js("activated"), QStringLiteral("t8"));
}

void tst_Focus::switchingWhileAKeyIsHeld()
{
    LoadedPage page("focus/grid.html");
    QVERIFY(page.loaded);
    page.js("document.getElementById('t0').focus()");
    page.browser->SetSpatialNavigation(true);
    page.browser->KeyDown(Right, 0);
    page.browser->SetSpatialNavigation(false);
    page.browser->KeyUp(Right, 0);
    page.browser->KeyDown(Down, 0);
    page.browser->SetSpatialNavigation(true);
    page.browser->KeyUp(Down, 0);
    page.session.manager().PumpEvents();
    // The press before the switch moved the focus; the one after did not.
    QCOMPARE(page.js("document.activeElement.id"), QStringLiteral("t1"));
    press(page.browser, Down);
    QCOMPARE(page.js("document.activeElement.id"), QStringLiteral("t4"));
}

KAVRA_HOST_TEST_MAIN(tst_Focus)
#include "tst_focus.moc"
