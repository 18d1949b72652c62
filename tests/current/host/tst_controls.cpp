// Listing, hit-testing, clicking and focusing page controls as a
// remote-control host does.
#include "HostHarness.h"
#include "LoadedPage.h"
#include "RecordingListener.h"

#include <IKavraBrowser.h>
#include <KavraHTMLControl.h>

#include <QtTest>

#include <memory>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// The handles of a control list, deleted as a host deletes them.
struct ControlList
{
    explicit ControlList(std::vector<KavraHTMLControl *> list)
        : controls(std::move(list))
    { }
    ~ControlList()
    {
        for (KavraHTMLControl *control : controls)
            delete control;
    }
    size_t size() const { return controls.size(); }
    const KavraHTMLControl &at(size_t i) const { return *controls.at(i); }

    std::vector<KavraHTMLControl *> controls;
};

QRect controlRect(const KavraHTMLControl &control)
{
    int x = -1, y = -1, width = -1, height = -1;
    control.GetControlRect(&x, &y, &width, &height);
    return QRect(x, y, width, height);
}

// Script sees fractional layout; the engine's geometry rounds outwards.
bool near(const QRect &a, const QRect &b)
{
    return qAbs(a.left() - b.left()) <= 1 && qAbs(a.top() - b.top()) <= 1
        && qAbs(a.right() - b.right()) <= 1 && qAbs(a.bottom() - b.bottom()) <= 1;
}

QRect zoomRect(const KavraHTMLControl &control)
{
    int x = -1, y = -1, width = -1, height = -1;
    control.GetZoomRect(&x, &y, &width, &height);
    return QRect(x, y, width, height);
}

} // namespace

class tst_Controls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listingSelectsByTagOnly_data();
    void listingSelectsByTagOnly();
    void listingKinds();
    void listingFollowsFocusedFrame();
    void listedHandlesAreDistinct();
    void controlRectAtZoom();
    void hitTest();
    void hitTestInFrame();
    void clickChecksCheckbox();
    void clickOnNavigatingLink();
    void clickThenType();
    void clickReachesListenersInOrder();
    void caretAtEndThenType();
    void focusNextAndPrevious();
};

void tst_Controls::listingSelectsByTagOnly_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("text") << int(CONTROL_TEXT);
    QTest::newRow("password") << int(CONTROL_PASSWORD);
    QTest::newRow("checkbox") << int(CONTROL_CHECKBOX);
    QTest::newRow("radio") << int(CONTROL_RADIO);
    QTest::newRow("button") << int(CONTROL_BUTTON);
}

void tst_Controls::listingSelectsByTagOnly()
{
    QFETCH(int, kind);

    LoadedPage page("input/form.html");
    QVERIFY(page.loaded);
    const ControlList list(page.browser->GetHTMLControls(ControlType(kind)));
    QCOMPARE(list.size(), size_t(4));
    const std::vector<std::string> ids { "first", "second", "secret", "agree" };
    const std::vector<ControlType> types { CONTROL_TEXT, CONTROL_TEXT, CONTROL_PASSWORD,
        CONTROL_CHECKBOX };
    for (size_t i = 0; i < list.size(); ++i) {
        QCOMPARE(list.at(i).GetControlId(), ids.at(i));
        QCOMPARE(list.at(i).GetControlType(), types.at(i));
        QVERIFY(!list.at(i).IsClickable());
        QCOMPARE(zoomRect(list.at(i)), QRect(0, 0, 1024, 768));
    }
    QCOMPARE(controlRect(list.at(1)), QRect(10, 50, 200, 24));
}

void tst_Controls::listingKinds()
{
    LoadedPage page("input/elements.html");
    QVERIFY(page.loaded);
    // Button elements are not inputs; object and the unused 3 have no tag.
    QCOMPARE(ControlList(page.browser->GetHTMLControls(CONTROL_BUTTON)).size(), size_t(1));
    QCOMPARE(ControlList(page.browser->GetHTMLControls(CONTROL_OBJECT)).size(), size_t(0));
    QCOMPARE(ControlList(page.browser->GetHTMLControls(CONTROL_OTHER)).size(), size_t(0));
    QCOMPARE(ControlList(page.browser->GetHTMLControls(ControlType(3))).size(), size_t(0));
    QCOMPARE(ControlList(page.browser->GetHTMLControls(ControlType(-7))).size(), size_t(0));
    QCOMPARE(ControlList(page.browser->GetHTMLControls(CONTROL_LINK)).size(), size_t(0));

    const ControlList divs(page.browser->GetHTMLControls(CONTROL_DIV));
    QCOMPARE(divs.size(), size_t(2));
    QCOMPARE(divs.at(0).GetControlId(), std::string("box"));
    QVERIFY(divs.at(0).IsControlSelected());
    QVERIFY(!divs.at(1).IsControlSelected());

    const ControlList selects(page.browser->GetHTMLControls(CONTROL_SELECT));
    QCOMPARE(selects.size(), size_t(1));
    QCOMPARE(selects.at(0).GetControlText(), std::string("b"));
    const ControlList areas(page.browser->GetHTMLControls(CONTROL_TEXTAREA));
    QCOMPARE(areas.size(), size_t(1));
    QCOMPARE(areas.at(0).GetControlText(), std::string("some notes"));
}

void tst_Controls::listingFollowsFocusedFrame()
{
    LoadedPage page("input/frames.html");
    QVERIFY(page.loaded);
    QVERIFY(page.session.pumpUntil([&] {
        return page.js("document.getElementById(\"inner\").contentDocument"
                       ".getElementById(\"agree\") != null")
            == "true";
    }));
    QCOMPARE(ControlList(page.browser->GetHTMLControls(CONTROL_TEXT)).size(), size_t(0));

    page.js("document.getElementById(\"inner\").contentDocument.getElementById(\"second\")"
            ".focus()");
    const ControlList inFrame(page.browser->GetHTMLControls(CONTROL_TEXT));
    QCOMPARE(inFrame.size(), size_t(4));
    QVERIFY(inFrame.at(1).HasFocus());
    // Page coordinates of the main frame: the frame sits at (40, 30).
    QCOMPARE(controlRect(inFrame.at(1)), QRect(50, 80, 200, 24));
}

void tst_Controls::listedHandlesAreDistinct()
{
    LoadedPage page("input/form.html");
    QVERIFY(page.loaded);
    const ControlList first(page.browser->GetHTMLControls(CONTROL_TEXT));
    const ControlList second(page.browser->GetHTMLControls(CONTROL_TEXT));
    QVERIFY(!(first.at(0) == second.at(0)));
    const KavraHTMLControl copy = first.at(0);
    QVERIFY(copy == first.at(0));
    QCOMPARE(copy.GetControlId(), second.at(0).GetControlId());

    // A handle kept across navigation answers for a detached element.
    page.listener.clear();
    page.browser->LoadURL(dataUrl("input/submitted.html").c_str());
    QVERIFY(page.session.pumpUntil([&] { return page.listener.has("OnLoadFinished(1)"); }));
    copy.GetControlText();
    copy.GetControlRect(nullptr, nullptr, nullptr, nullptr);
    QVERIFY(!copy.HasFocus());
}

void tst_Controls::controlRectAtZoom()
{
    LoadedPage page("input/elements.html");
    QVERIFY(page.loaded);
    const ControlList divs(page.browser->GetHTMLControls(CONTROL_DIV));
    QCOMPARE(controlRect(divs.at(0)), QRect(30, 60, 100, 40));
    page.browser->SetZoom(200);
    QCOMPARE(controlRect(divs.at(0)), QRect(30, 60, 100, 40));
    // The element covers twice the surface pixels now.
    QCOMPARE(page.browser->HitTest(30 * 2 + 150, 60 * 2 + 50).GetControlId(), std::string("box"));
    page.browser->SetZoom(0);
    QCOMPARE(controlRect(divs.at(0)), QRect(30, 60, 100, 40));
}

void tst_Controls::hitTest()
{
    LoadedPage page("input/links.html");
    QVERIFY(page.loaded);
    const QRect link = page.rectOf("#go");
    const KavraHTMLControl onLink = page.browser->HitTest(link.center().x(), link.center().y());
    QCOMPARE(onLink.GetControlType(), CONTROL_LINK);
    QCOMPARE(onLink.GetControlId(), std::string("go"));
    QVERIFY(onLink.IsClickable());
    QVERIFY(near(controlRect(onLink), link));
    // The zoom rectangle is the block around the link, the paragraph.
    QVERIFY(near(zoomRect(onLink), page.rectOf("#block > p")));

    const QRect block = page.rectOf("#block");
    const KavraHTMLControl beside = page.browser->HitTest(block.right() - 5, block.bottom() - 5);
    QCOMPARE(beside.GetControlType(), CONTROL_DIV);
    QVERIFY(!beside.IsClickable());
    QCOMPARE(zoomRect(beside), block);

    // Off the page the engine still answers with the document's body.
    const KavraHTMLControl outside = page.browser->HitTest(-50, -50);
    QCOMPARE(outside.GetControlType(), CONTROL_OTHER);
    QVERIFY(!outside.IsClickable());
    QCOMPARE(outside.GetControlId(), std::string());

    // View coordinates: after scrolling, the same surface point is another
    // place of the page.
    page.js("document.body.style.height = \"3000px\"; document.body.offsetHeight");
    page.browser->ScrollBy(0, link.top());
    QCOMPARE(page.browser->HitTest(link.center().x(), link.height() / 2).GetControlId(),
        std::string("go"));
}

void tst_Controls::hitTestInFrame()
{
    LoadedPage page("input/frames.html");
    QVERIFY(page.loaded);
    QVERIFY(page.session.pumpUntil([&] {
        return page.js("document.getElementById(\"inner\").contentDocument"
                       ".getElementById(\"agree\") != null")
            == "true";
    }));
    const KavraHTMLControl secret = page.browser->HitTest(40 + 20, 30 + 90 + 10);
    QCOMPARE(secret.GetControlType(), CONTROL_PASSWORD);
    QCOMPARE(controlRect(secret), QRect(50, 120, 200, 24));
}

void tst_Controls::clickChecksCheckbox()
{
    LoadedPage page("input/form.html");
    QVERIFY(page.loaded);
    page.browser->MouseClick(20, 140, 0);
    QCOMPARE(page.js("document.getElementById(\"agree\").checked"), QString("true"));
    QCOMPARE(page.listener.clickedControls.size(), size_t(1));
    const KavraHTMLControl clicked = page.listener.clickedControls.at(0);
    QCOMPARE(clicked.GetControlType(), CONTROL_CHECKBOX);
    QVERIFY(clicked.IsControlSelected());
    QVERIFY(!clicked.IsClickable());

    page.browser->MouseClick(20, 140, 0);
    QCOMPARE(page.js("document.getElementById(\"agree\").checked"), QString("false"));
    QVERIFY(!clicked.IsControlSelected());
    // Each click hands out its own handle.
    QCOMPARE(page.listener.clickedControls.size(), size_t(2));
    QVERIFY(!(page.listener.clickedControls.at(0) == page.listener.clickedControls.at(1)));
}

void tst_Controls::clickOnNavigatingLink()
{
    LoadedPage page("input/links.html");
    QVERIFY(page.loaded);
    const QPoint center = page.rectOf("#go").center();
    page.listener.clear();
    page.browser->MouseClick(center.x(), center.y(), 0);
    QCOMPARE(page.listener.count("OnHTMLControlClicked"), 1);
    const KavraHTMLControl link = page.listener.clickedControls.at(0);
    QVERIFY(link.IsClickable());
    QVERIFY(page.session.pumpUntil([&] { return page.listener.has("OnLoadFinished(1)"); }));
    QVERIFY(page.browser->GetURL().find("input/submitted.html") != std::string::npos);
    QVERIFY(link.IsClickable());
    QCOMPARE(page.js("document.title"), QString("submitted"));
}

void tst_Controls::clickThenType()
{
    LoadedPage page("input/form.html");
    QVERIFY(page.loaded);
    page.browser->MouseClick(100, 60, 0);
    page.type("typed");
    const KavraHTMLControl clicked = page.listener.clickedControls.at(0);
    QVERIFY(clicked.HasFocus());
    QCOMPARE(clicked.GetControlId(), std::string("second"));
    QCOMPARE(clicked.GetControlText(), std::string("typed"));
}

void tst_Controls::clickReachesListenersInOrder()
{
    std::vector<std::string> journal;
    RecordingListener first("first", &journal);
    RecordingListener second("second", &journal);
    HostSession session;
    IKavraBrowser *browser = session.createBrowser();
    browser->AddListener(&first);
    browser->AddListener(&second);
    QVERIFY(loadAndWait(session, browser, dataUrl("input/form.html")));
    journal.clear();
    browser->MouseClick(20, 140, 0);
    browser->MouseClick(100, 20, 0);
    QCOMPARE(journal,
        (std::vector<std::string> { "first:OnHTMLControlClicked()", "second:OnHTMLControlClicked()",
            "first:OnHTMLControlClicked()", "second:OnHTMLControlClicked()" }));
    // Both listeners saw the same handle for one click.
    QVERIFY(first.clickedControls.at(0) == second.clickedControls.at(0));
    QCOMPARE(first.clickedControls.at(1).GetControlId(), std::string("first"));
}

void tst_Controls::caretAtEndThenType()
{
    LoadedPage page("input/form.html");
    QVERIFY(page.loaded);
    page.js("document.getElementById(\"first\").value = \"abcd\\u00e9\"");
    const ControlList list(page.browser->GetHTMLControls(CONTROL_TEXT));
    const KavraHTMLControl &first = list.at(0);
    QCOMPARE(first.GetControlText(), std::string("abcd\xc3\xa9"));
    first.Focus();
    QVERIFY(first.HasFocus());
    page.js("document.getElementById(\"first\").setSelectionRange(1, 1)");
    first.SetCaretAtEndOfControl();
    page.type("!");
    QCOMPARE(first.GetControlText(), std::string("abcd\xc3\xa9!"));
}

void tst_Controls::focusNextAndPrevious()
{
    LoadedPage page("input/form.html");
    QVERIFY(page.loaded);
    const ControlList list(page.browser->GetHTMLControls(CONTROL_TEXT));
    auto focused = [&]() -> std::string {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list.at(i).HasFocus())
                return list.at(i).GetControlId();
        }
        return std::string();
    };
    QCOMPARE(focused(), std::string());
    for (const char *id : { "first", "second", "secret", "agree" }) {
        QVERIFY(page.browser->FocusNext());
        QCOMPARE(focused(), std::string(id));
    }
    // Past the last one the focus leaves the page, as Tab does.
    QVERIFY(!page.browser->FocusNext());
    QCOMPARE(focused(), std::string());
    QVERIFY(page.browser->FocusPrevious());
    QCOMPARE(focused(), std::string("agree"));
    QVERIFY(page.browser->FocusPrevious());
    QCOMPARE(focused(), std::string("secret"));
}

KAVRA_HOST_TEST_MAIN(tst_Controls)

#include "tst_controls.moc"
