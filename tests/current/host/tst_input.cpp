// Remote-control keys, the pointer, the wheel, scrolling and zoom, checked by
// what they do to real pages.
#include "HostHarness.h"
#include "LoadedPage.h"
#include "RecordingListener.h"

#include <IKavraBrowser.h>
#include <KavraHTMLControl.h>

#include <QStringList>
#include <QtTest>

#include <climits>
#include <memory>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {
QList<int> codesOf(const char *text)
{
    QList<int> codes;
    for (const char *c = text; *c; ++c)
        codes << int(static_cast<unsigned char>(*c));
    return codes;
}

} // namespace

class tst_Input : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typing_data();
    void typing();
    void tabMovesFocus();
    void keysReachPage_data();
    void keysReachPage();
    void enterSubmitsForm_data();
    void enterSubmitsForm();
    void pointerSequence();
    void releaseWithoutPress();
    void dragSelectsText();
    void wheel_data();
    void wheel();
    void wheelXY();
    void wheelGoesToLastPointerPosition();
    void scroll_data();
    void scroll();
    void scrollPositionAtZoom();
    void badZoomIsIgnored_data();
    void badZoomIsIgnored();
    void extremeInput();
    void linkHover();
    void pointerDragDropsOnTheTarget_data();
    void pointerDragDropsOnTheTarget();
    void pointerDragInAFrame();
};

void tst_Input::typing_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("value");

    QTest::newRow("letters") << codesOf("hello") << 0 << "hello";
    // The host picks the case by the code; shift only travels as a modifier.
    QTest::newRow("shift-keeps-code-case") << codesOf("aB") << 0x10 << "aB";
    QTest::newRow("digits-space-punctuation") << codesOf("a 1.5, b!") << 0 << "a 1.5, b!";
    QTest::newRow("backspace") << (codesOf("abc") << 8 << 8 << 'x') << 0 << "ax";
    QTest::newRow("latin1") << QList<int> { 0xE9, 0xFC, 0xDF } << 0 << QString::fromUtf8("éüß");
    QTest::newRow("keypad-digits-and-operators")
        << QList<int> { 257, 270, 258, 266, 261, 272, 269, 268, 267 } << 0 << "1+2.5=-*/";
    QTest::newRow("arrows-and-home-type-nothing")
        << (codesOf("ab") << 276 << 'X' << 278 << 'Y' << 279 << 'Z') << 0 << "YaXbZ";
    QTest::newRow("unknown-codes-type-nothing")
        << (codesOf("a") << 282 << 1000 << -5 << 0x10061 << 'b') << 0 << "ab";
}

void tst_Input::typing()
{
    QFETCH(QList<int>, codes);
    QFETCH(int, modifiers);
    QFETCH(QString, value);

    LoadedPage page("input/form.html");
    QVERIFY(page.loaded);
    page.js("document.getElementById(\"first\").focus()");
    page.type(codes, modifiers);
    QCOMPARE(page.js("document.getElementById(\"first\").value"), value);
}

void tst_Input::tabMovesFocus()
{
    LoadedPage page("input/form.html");
    QVERIFY(page.loaded);
    page.js("document.getElementById(\"first\").focus()");
    page.type(codesOf("one"));
    page.type({ 9 });
    page.type(codesOf("two"));
    page.type({ 9 }, 0x10);
    // Focus by Tab selects the whole value; End puts the caret after it.
    page.type({ 279 });
    page.type(codesOf("!"));
    QCOMPARE(page.js("document.getElementById(\"first\").value"), QString("one!"));
    QCOMPARE(page.js("document.getElementById(\"second\").value"), QString("two"));
}

void tst_Input::keysReachPage_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("seen");

    QTest::newRow("a") << 97 << 0 << "keydown:65: keyup:65:";
    QTest::newRow("A-shift") << 65 << 0x20 << "keydown:65:s keyup:65:s";
    QTest::newRow("ctrl-alt-a") << 97 << 0x06 << "keydown:65:ca keyup:65:ca";
    QTest::newRow("escape") << 27 << 0 << "keydown:27: keyup:27:";
    QTest::newRow("left") << 276 << 0 << "keydown:37: keyup:37:";
    QTest::newRow("down") << 274 << 0 << "keydown:40: keyup:40:";
    QTest::newRow("page-down") << 281 << 0 << "keydown:34: keyup:34:";
    QTest::newRow("keypad-7") << 263 << 0 << "keydown:103: keyup:103:";
}

void tst_Input::keysReachPage()
{
    QFETCH(int, code);
    QFETCH(int, modifiers);
    QFETCH(QString, seen);

    LoadedPage page("input/search.html");
    QVERIFY(page.loaded);
    page.js("document.getElementById(\"q\").focus()");
    page.type({ code }, modifiers);
    QCOMPARE(page.js("keys.join(\" \")"), seen);
}

void tst_Input::enterSubmitsForm_data()
{
    QTest::addColumn<int>("enter");
    QTest::newRow("return") << 13;
    QTest::newRow("line-feed") << 10;
    QTest::newRow("keypad-enter") << 271;
}

void tst_Input::enterSubmitsForm()
{
    QFETCH(int, enter);

    // A form with one text field submits on Enter.
    LoadedPage page("input/search.html");
    QVERIFY(page.loaded);
    page.js("document.getElementById(\"q\").focus()");
    page.type(codesOf("abc"));
    page.listener.clear();
    page.type({ enter });
    QVERIFY(page.session.pumpUntil([&] { return page.listener.has("OnLoadFinished(1)"); }));
    const std::string url = page.browser->GetURL();
    QVERIFY2(url.find("submitted.html?q=abc") != std::string::npos, url.c_str());
}

void tst_Input::pointerSequence()
{
    LoadedPage page("input/pointer.html");
    QVERIFY(page.loaded);
    page.browser->MouseDown(10, 10, 0);
    page.browser->MouseMove(50, 10, 0);
    page.browser->MouseUp(50, 10, 0);
    page.browser->MouseMove(60, 10, 0);
    // A move reports the held button as its which: the left one (1) during
    // the drag, none (0) after the release.
    QCOMPARE(page.js("log.join(\" \")"),
        QString("mousedown:10,10:1 mousemove:50,10:1 mouseup:50,10:1 click:50,10:1 "
                "mousemove:60,10:0"));
}

void tst_Input::releaseWithoutPress()
{
    LoadedPage page("input/pointer.html");
    QVERIFY(page.loaded);
    page.browser->MouseUp(20, 30, 0);
    QCOMPARE(page.js("log.join(\" \")"), QString("mouseup:20,30:1"));
}

void tst_Input::dragSelectsText()
{
    LoadedPage page("input/pointer.html");
    QVERIFY(page.loaded);
    QCOMPARE(page.js("window.getSelection().toString()"), QString());
    // The paragraph's text starts at (10, 150) and is 20 pixels high.
    page.browser->MouseMove(11, 160, 0);
    page.browser->MouseDown(11, 160, 0);
    page.browser->MouseMove(100, 160, 0);
    page.browser->MouseMove(150, 160, 0);
    page.browser->MouseUp(150, 160, 0);
    const QString selected = page.js("window.getSelection().toString()");
    QVERIFY2(selected.startsWith("Drag across"), qPrintable(selected));
    QVERIFY2(!selected.contains("select them"), qPrintable(selected));

    // Moving without a held button selects nothing more.
    page.browser->MouseMove(400, 160, 0);
    QCOMPARE(page.js("window.getSelection().toString()"), selected);
}

void tst_Input::wheel_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QPoint>("moved");

    // The engine scrolls three lines of 20 pixels per notch of 120, and in
    // proportion for part of a notch.
    QTest::newRow("down") << 0 << 120 << QPoint(0, 60);
    QTest::newRow("up") << 1 << 120 << QPoint(0, -60);
    QTest::newRow("right") << 2 << 120 << QPoint(60, 0);
    QTest::newRow("left") << 3 << 120 << QPoint(-60, 0);
    QTest::newRow("unknown-7-is-up") << 7 << 120 << QPoint(0, -60);
    QTest::newRow("unknown-negative-is-up") << -1 << 120 << QPoint(0, -60);
    QTest::newRow("two-notches-down") << 0 << 240 << QPoint(0, 120);
    QTest::newRow("negative-delta-reverses") << 0 << -120 << QPoint(0, -60);
    QTest::newRow("half-notch-down") << 0 << 60 << QPoint(0, 30);
}

void tst_Input::wheel()
{
    QFETCH(int, direction);
    QFETCH(int, delta);
    QFETCH(QPoint, moved);

    LoadedPage page("input/scroll.html");
    QVERIFY(page.loaded);
    page.browser->SetScrollPosition(1000, 1000);
    page.browser->MouseMove(100, 200, 0);
    page.browser->MouseWheel(direction, delta, 0);
    QCOMPARE(page.scrollPosition(), QPoint(1000, 1000) + moved);
}

void tst_Input::wheelXY()
{
    LoadedPage page("input/scroll.html");
    QVERIFY(page.loaded);
    page.browser->SetScrollPosition(1000, 1000);
    page.browser->MouseMove(100, 200, 0);
    // Positive deltas scroll up and left.
    page.browser->MouseWheelXY(120, -240, 0);
    QCOMPARE(page.scrollPosition(), QPoint(940, 1120));
    page.browser->MouseWheelXY(0, 0, 0);
    QCOMPARE(page.scrollPosition(), QPoint(940, 1120));
}

void tst_Input::wheelGoesToLastPointerPosition()
{
    LoadedPage page("input/wheel.html");
    QVERIFY(page.loaded);
    // Over the scrollable list, the list scrolls; pressing and releasing
    // elsewhere does not move the wheel's position.
    page.browser->MouseMove(100, 50, 0);
    page.browser->MouseDown(400, 300, 0);
    page.browser->MouseUp(400, 300, 0);
    page.browser->MouseWheel(0, 120, 0);
    QCOMPARE(page.js("document.getElementById(\"list\").scrollTop + \",\" + window.scrollY"),
        QString("60,0"));
    page.browser->MouseMove(400, 300, 0);
    page.browser->MouseWheel(0, 120, 0);
    QCOMPARE(page.js("document.getElementById(\"list\").scrollTop + \",\" + window.scrollY"),
        QString("60,60"));
}

void tst_Input::scroll_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QPoint>("moved");

    QTest::newRow("down") << 0 << 40 << QPoint(0, 40);
    QTest::newRow("up") << 1 << 40 << QPoint(0, -40);
    QTest::newRow("right") << 2 << 40 << QPoint(40, 0);
    QTest::newRow("left") << 3 << 40 << QPoint(-40, 0);
    QTest::newRow("unknown-5-does-not-move") << 5 << 40 << QPoint(0, 0);
    QTest::newRow("unknown-negative-does-not-move") << -3 << 40 << QPoint(0, 0);
    QTest::newRow("negative-amount-reverses") << 0 << -40 << QPoint(0, -40);
}

void tst_Input::scroll()
{
    QFETCH(int, direction);
    QFETCH(int, amount);
    QFETCH(QPoint, moved);

    LoadedPage page("input/scroll.html");
    QVERIFY(page.loaded);
    page.browser->SetScrollPosition(500, 500);
    page.browser->Scroll(direction, amount);
    QCOMPARE(page.scrollPosition(), QPoint(500, 500) + moved);
    QCOMPARE(page.js("window.scrollX + \",\" + window.scrollY"),
        QString("%1,%2").arg(500 + moved.x()).arg(500 + moved.y()));

    page.browser->ScrollBy(-moved.x(), -moved.y());
    QCOMPARE(page.scrollPosition(), QPoint(500, 500));
}

void tst_Input::scrollPositionAtZoom()
{
    LoadedPage page("input/scroll.html");
    QVERIFY(page.loaded);
    page.browser->SetZoom(150);
    QCOMPARE(page.browser->GetZoom(), 150.0);
    page.browser->SetScrollPosition(100, 101);
    // The frame scrolls in zoomed pixels: 150, and 151.5 rounded up. The
    // document's corner, which script sees in unzoomed units, tells.
    QCOMPARE(page.js("var r = document.getElementById(\"big\").getBoundingClientRect();"
                     " Math.round(-r.left * 1.5) + \",\" + Math.round(-r.top * 1.5)"),
        QString("150,152"));
    int x = -1, y = -1, width = -1, height = -1;
    page.browser->GetScrollPosition(&x, &y, &width, &height);
    QCOMPARE(QPoint(x, y), QPoint(100, 101));
    QCOMPARE(QSize(width, height), QSize(640, 480));

    page.browser->SetZoom(100);
    page.browser->SetScrollPosition(33, 77);
    QCOMPARE(page.scrollPosition(), QPoint(33, 77));
    QCOMPARE(page.js("window.scrollX + \",\" + window.scrollY"), QString("33,77"));

    // Every pointer may be null.
    page.browser->GetScrollPosition(nullptr, nullptr, nullptr, nullptr);
    width = -1;
    page.browser->GetScrollPosition(nullptr, nullptr, &width, nullptr);
    QCOMPARE(width, 640);
}

void tst_Input::badZoomIsIgnored_data()
{
    QTest::addColumn<double>("percent");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -150.0;
    QTest::newRow("nan") << qQNaN();
    QTest::newRow("infinite") << qInf();
}

void tst_Input::badZoomIsIgnored()
{
    QFETCH(double, percent);

    LoadedPage page("input/scroll.html");
    QVERIFY(page.loaded);
    page.browser->SetZoom(200);
    page.browser->SetZoom(percent);
    QCOMPARE(page.browser->GetZoom(), 200.0);
    page.browser->SetScrollPosition(100, 100);
    QCOMPARE(page.scrollPosition(), QPoint(100, 100));
}

void tst_Input::extremeInput()
{
    LoadedPage page("input/scroll.html");
    QVERIFY(page.loaded);
    const QPoint last(page.js("document.documentElement.scrollWidth"
                              " - document.documentElement.clientWidth")
                          .toInt(),
        page.js("document.documentElement.scrollHeight - document.documentElement.clientHeight")
            .toInt());
    QVERIFY(last.x() > 4000 && last.y() > 4000);

    const QList<QPoint> points { QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX), QPoint(-1, -1),
        QPoint(INT_MAX, -5) };
    for (const QPoint &p : points) {
        page.browser->MouseMove(p.x(), p.y(), INT_MIN);
        page.browser->MouseDown(p.x(), p.y(), INT_MAX);
        page.browser->MouseUp(p.x(), p.y(), -1);
        page.browser->MouseClick(p.x(), p.y(), 0);
        QCOMPARE(page.browser->HitTest(p.x(), p.y()).GetControlType(), CONTROL_OTHER);
        for (int delta : { INT_MIN, INT_MAX }) {
            for (int direction : { 0, 1, 2, 3, 9 })
                page.browser->MouseWheel(direction, delta, 0);
            page.browser->MouseWheelXY(delta, delta, 0);
        }
    }

    // Scrolling stops at the document's edges.
    page.browser->ScrollBy(INT_MAX, INT_MAX);
    QCOMPARE(page.scrollPosition(), last);
    page.browser->Scroll(0, INT_MAX);
    page.browser->Scroll(1, INT_MIN);
    page.browser->Scroll(3, INT_MIN);
    QCOMPARE(page.scrollPosition(), last);
    page.browser->Scroll(1, INT_MAX);
    page.browser->Scroll(3, INT_MAX);
    QCOMPARE(page.scrollPosition(), QPoint(0, 0));
    page.browser->ScrollBy(INT_MIN, INT_MIN);
    QCOMPARE(page.scrollPosition(), QPoint(0, 0));

    page.browser->SetScrollPosition(INT_MAX, INT_MIN);
    QCOMPARE(page.scrollPosition(), QPoint(last.x(), 0));
    // Scaled positions beyond the integer range saturate.
    page.browser->SetZoom(150);
    page.browser->SetScrollPosition(INT_MIN, INT_MIN);
    QCOMPARE(page.scrollPosition(), QPoint(0, 0));
    page.browser->SetScrollPosition(INT_MAX, INT_MAX);
    const QPoint zoomedLast = page.scrollPosition();
    QVERIFY(zoomedLast.x() > last.x() / 2 && zoomedLast.y() > last.y() / 2);
    page.browser->SetZoom(1e-9);
    page.browser->SetScrollPosition(100, 100);
    QCOMPARE(page.js("1 + 1"), QString("2"));
}

void tst_Input::linkHover()
{
    LoadedPage page("input/links.html");
    QVERIFY(page.loaded);
    const QStringList box
        = page.js("var r = document.getElementById(\"go\").getBoundingClientRect();"
                  " [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)].join()")
              .split(',');
    QCOMPARE(box.size(), 2);
    page.listener.clear();
    page.browser->MouseMove(box.at(0).toInt(), box.at(1).toInt(), 0);
    page.browser->MouseMove(600, 400, 0);
    std::vector<std::string> hovers;
    for (const std::string &call : page.listener.calls) {
        if (call.rfind("OnLinkHovered", 0) == 0)
            hovers.push_back(call);
    }
    QCOMPARE(hovers, (std::vector<std::string> { "OnLinkHovered(1)", "OnLinkHovered(0)" }));
}

void tst_Input::pointerDragDropsOnTheTarget_data()
{
    // The source's dragstart sets text, the bare one's sets nothing: the
    // engine then hands Qt no data at all, and the drag still happens. The
    // target's dragover asks for a move, so a drop there ends as one; a
    // release where nothing takes the drop, or a press before any release,
    // ends as none. In every case the page hears dragend once, on the
    // source, after everything else.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("release");
    QTest::addColumn<bool>("pressAgain");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("with data") << "source"
                               << "#target" << false << QString()
                               << QStringList { "dragstart source", "dragenter", "dragover",
                                      "drop payload", "dragend source move" };
    QTest::newRow("without data") << "bare"
                                  << "#target" << false << QString()
                                  << QStringList { "dragstart bare", "dragenter", "dragover",
                                         "drop ", "dragend bare move" };
    QTest::newRow("released outside any target")
        << "source"
        << "#image" << false << QString()
        << QStringList { "dragstart source", "dragend source none" };
    QTest::newRow("pressed again before a release")
        << "source"
        << "#target" << true << QString()
        << QStringList { "dragstart source", "dragenter", "dragover", "dragend source none" };
    // A listener the page registers in the capture phase at the window is
    // the first of the page's to hear dragend: it hears exactly one.
    QTest::newRow("capture listener on the window")
        << "source"
        << "#target" << false
        << "window.addEventListener('dragend', function (e) {"
           " note('window heard dragend ' + e.dataTransfer.dropEffect"
           " + ' trusted ' + e.isTrusted); }, true)"
        << QStringList { "dragstart source", "dragenter", "dragover", "drop payload",
               "window heard dragend move trusted false", "dragend source move" };
    // The guard is the page's to see, not to use: it cannot be replaced,
    // and without the library's key it neither ends the drag early nor
    // holds another dragend.
    QTest::newRow("page calling the guard")
        << "source"
        << "#target" << false
        << "window.__kavraPointerDrag = null;"
           " document.addEventListener('dragover', function () {"
           " window.__kavraPointerDrag('guess', 'end', 0, 0, 0, 0, 'copy');"
           " window.__kavraPointerDrag('guess', 'hold'); })"
        << QStringList { "dragstart source", "dragenter", "dragover", "drop payload",
               "dragend source move" };
}

void tst_Input::pointerDragDropsOnTheTarget()
{
    QFETCH(QString, source);
    QFETCH(QString, release);
    QFETCH(bool, pressAgain);
    QFETCH(QString, setup);
    QFETCH(QStringList, expected);
    LoadedPage page("reentry/drag.html");
    QVERIFY(page.loaded);
    if (!setup.isEmpty())
        page.js(setup);
    const QPoint start = page.rectOf('#' + source).center();
    const QPoint end = page.rectOf(release).center();
    page.browser->MouseDown(start.x(), start.y(), 0);
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = start + (end - start) * step / 10;
        page.browser->MouseMove(at.x(), at.y(), 0);
    }
    if (pressAgain)
        page.browser->MouseDown(end.x(), end.y(), 0);
    page.browser->MouseUp(end.x(), end.y(), 0);
    QCOMPARE(page.js("log.join()").split(','), expected);
    // The drop was the page's: the engine did not load the dragged item.
    QCOMPARE(page.js("location.pathname.split('/').pop()"), QString("drag.html"));
}

void tst_Input::pointerDragInAFrame()
{
    // The frame's own guard holds the engine's dragend there (installed for
    // a child frame as for the main one), and the library's comes last, at
    // the pointer in the frame's coordinates: the frame sits 40, 30 into
    // the page, which is scrolled by 0, 20.
    LoadedPage page("reentry/drag-frame.html");
    QVERIFY(page.loaded);
    page.browser->SetScrollPosition(0, 20);
    QCOMPARE(page.scrollPosition(), QPoint(0, 20));
    page.js("frames[0].addEventListener('dragend', function (e) {"
            " frames[0].note('at ' + e.clientX + ' ' + e.clientY); })");
    const auto inPage = [&](const QString &id) {
        const QStringList box = page.js("var r = frames[0].document.getElementById('" + id
                                        + "').getBoundingClientRect();"
                                          " [r.left + r.width / 2, r.top + r.height / 2].join()")
                                    .split(',');
        return QPoint(box.value(0).toInt(), box.value(1).toInt()) + QPoint(40, 30 - 20);
    };
    const QPoint start = inPage("source");
    const QPoint end = inPage("target");
    page.browser->MouseDown(start.x(), start.y(), 0);
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = start + (end - start) * step / 10;
        page.browser->MouseMove(at.x(), at.y(), 0);
    }
    page.browser->MouseUp(end.x(), end.y(), 0);
    const QPoint inFrame = end - QPoint(40, 30 - 20);
    QCOMPARE(page.js("frames[0].log.join()").split(','),
        (QStringList { "dragstart source", "dragenter", "dragover", "drop payload",
            "dragend source move", QString("at %1 %2").arg(inFrame.x()).arg(inFrame.y()) }));
}

KAVRA_HOST_TEST_MAIN(tst_Input)

#include "tst_input.moc"
