// Drop-down select lists the host draws: the page's list reaches the events
// interface as data, the host's answer selects exactly as a user's pick
// would, and every answer the list cannot take (closed, stale, out of range,
// disabled, another browser's) is ignored. Without an events interface no
// list stays open and the keys step the value.
#include "HostHarness.h"
#include "LoadedPage.h"
#include "RecordingEvents.h"

#include <Kavra.h>

#include <QApplication>
#include <QWidget>
#include <QtTest>

#include <climits>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const int Enter = 13;
const int Down = 274;

// The fixture's lists, with events registered.
struct Lists : LoadedPage
{
    Lists()
        : LoadedPage("select/lists.html")
    {
        browser->SetEventHandler(&events);
    }

    // The host hears of the list at the next event pass.
    void clickFruit()
    {
        browser->MouseDown(150, 65, 0);
        browser->MouseUp(150, 65, 0);
        settle();
    }
    // Lists are announced, and the engine hears that one closed, at the next
    // event pass; only then does a click open it again.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            session.manager().PumpEvents();
    }
    int lastPopupId() const { return events.popups.empty() ? 0 : events.popups.back().popupId; }
    QString selectedIndex() { return js("String(document.getElementById('fruit').selectedIndex)"); }

    RecordingEvents events;
};

bool anyWindowShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            return true;
    }
    return false;
}

} // namespace

class tst_SelectPopup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listArrivesAsData();
    void answerSelectsAsAUserPick();
    void cancelLeavesTheValue();
    void answersTheListCannotTake_data();
    void answersTheListCannotTake();
    void answerForAnotherBrowsersList();
    void answerFromInsideTheEvent();
    void elementRemovedWhileOpen();
    void navigationWhileOpen();
    void handlerRemovedWhileTheListIsDelivered();
    void browserDestroyedWhileOpen();
    void browserClosedFromInsideTheEvent();
    void closedBeforeTheHostHeard();
    void enterOpensAFocusedDropDown();
    void scriptOpenedListFindsItsBrowser();
    void withoutHandlerNothingStaysOpen();
};

void tst_SelectPopup::listArrivesAsData()
{
    Lists page;
    QVERIFY(page.loaded);
    page.clickFruit();
    QCOMPARE(page.events.count("OnSelectPopupShown"), 1);
    QVERIFY(page.events.lastBrowser == page.browser);
    const KavraSelectPopup popup = page.events.popups.front();
    QVERIFY(popup.popupId > 0);
    QCOMPARE(popup.options.size(), size_t(5));
    const char *texts[]
        = { "Apple", "Banana", "Cherry", "\xd0\x94\xd0\xb0\xd1\x82\xd0\xb0 \xe2\x82\xac", "Lbl" };
    const char *groups[] = { "", "", "Grp", "Grp", "" };
    const bool disabled[] = { false, true, false, false, false };
    for (size_t i = 0; i < popup.options.size(); ++i) {
        QCOMPARE(popup.options[i].text, std::string(texts[i]));
        QCOMPARE(popup.options[i].group, std::string(groups[i]));
        QCOMPARE(popup.options[i].disabled, disabled[i]);
    }
    QCOMPARE(popup.selectedIndex, 2);
    QCOMPARE(QRect(popup.x, popup.y, popup.width, popup.height), QRect(50, 50, 200, 30));
    QCOMPARE(popup.element.GetControlType(), CONTROL_SELECT);
    QCOMPARE(popup.element.GetControlId(), std::string("fruit"));

    // Scrolled, the box is where the surface shows the element.
    page.browser->AnswerSelectPopup(popup.popupId, -1);
    page.settle();
    page.js("document.body.style.height = '2000px'; window.scrollTo(0, 40)");
    page.browser->MouseDown(150, 25, 0);
    page.browser->MouseUp(150, 25, 0);
    page.settle();
    QCOMPARE(page.events.count("OnSelectPopupShown"), 2);
    const KavraSelectPopup scrolled = page.events.popups.back();
    QCOMPARE(scrolled.y, 10);
    QVERIFY(scrolled.popupId > popup.popupId);
}

void tst_SelectPopup::answerSelectsAsAUserPick()
{
    Lists page;
    QVERIFY(page.loaded);
    page.clickFruit();
    page.browser->AnswerSelectPopup(page.lastPopupId(), 3);
    QCOMPARE(page.selectedIndex(), QStringLiteral("3"));
    QCOMPARE(page.browser->ExecuteJavaScript("document.getElementById('fruit').value"),
        std::string("\xd0\x94\xd0\xb0\xd1\x82\xd0\xb0 \xe2\x82\xac"));
    QCOMPARE(page.js("changes.join()"), QStringLiteral("3"));
    QCOMPARE(page.js("String(inputs)"), QStringLiteral("1"));
    // Closed by the answer: nothing more to hear, and it opens again.
    page.settle();
    QCOMPARE(page.events.count("OnSelectPopupHidden"), 0);
    page.browser->AnswerSelectPopup(page.lastPopupId(), 0);
    QCOMPARE(page.selectedIndex(), QStringLiteral("3"));
    page.clickFruit();
    QCOMPARE(page.events.count("OnSelectPopupShown"), 2);
    QCOMPARE(page.events.popups.back().selectedIndex, 3);
    page.browser->AnswerSelectPopup(page.lastPopupId(), 4);
    QCOMPARE(page.js("changes.join()"), QStringLiteral("3,4"));
}

void tst_SelectPopup::cancelLeavesTheValue()
{
    Lists page;
    QVERIFY(page.loaded);
    page.clickFruit();
    page.browser->AnswerSelectPopup(page.lastPopupId(), -1);
    QCOMPARE(page.selectedIndex(), QStringLiteral("2"));
    QCOMPARE(page.js("changes.join()"), QString());
    page.settle();
    page.clickFruit();
    QCOMPARE(page.events.count("OnSelectPopupShown"), 2);
}

void tst_SelectPopup::answersTheListCannotTake_data()
{
    QTest::addColumn<int>("idOffset");
    QTest::addColumn<int>("index");
    QTest::newRow("disabled option") << 0 << 1;
    QTest::newRow("one past the end") << 0 << 5;
    QTest::newRow("far out of range") << 0 << INT_MAX;
    QTest::newRow("negative, not -1") << 0 << -2;
    QTest::newRow("most negative") << 0 << INT_MIN;
    QTest::newRow("an earlier list's id") << -1 << 0;
    QTest::newRow("an id not given yet") << 1 << 0;
}

void tst_SelectPopup::answersTheListCannotTake()
{
    QFETCH(int, idOffset);
    QFETCH(int, index);
    Lists page;
    QVERIFY(page.loaded);
    // An earlier list, answered: its id is stale now.
    page.clickFruit();
    page.browser->AnswerSelectPopup(page.lastPopupId(), -1);
    page.settle();
    page.clickFruit();
    QCOMPARE(page.events.count("OnSelectPopupShown"), 2);
    const int id = page.lastPopupId();

    page.browser->AnswerSelectPopup(id + idOffset, index);
    QCOMPARE(page.selectedIndex(), QStringLiteral("2"));
    QCOMPARE(page.js("changes.join()"), QString());
    QCOMPARE(page.js("String(inputs)"), QStringLiteral("0"));
    // The list is still open and takes a proper answer.
    page.browser->AnswerSelectPopup(id, 0);
    QCOMPARE(page.js("changes.join()"), QStringLiteral("0"));
}

void tst_SelectPopup::answerForAnotherBrowsersList()
{
    Lists page;
    QVERIFY(page.loaded);
    IKavraBrowser *other = page.session.createBrowser(320, 240);
    page.clickFruit();
    other->AnswerSelectPopup(page.lastPopupId(), 0);
    QCOMPARE(page.js("changes.join()"), QString());
    page.browser->AnswerSelectPopup(page.lastPopupId(), 0);
    QCOMPARE(page.js("changes.join()"), QStringLiteral("0"));
}

void tst_SelectPopup::answerFromInsideTheEvent()
{
    Lists page;
    QVERIFY(page.loaded);
    page.events.onCall = [&](const std::string &name) {
        if (name == "OnSelectPopupShown")
            page.browser->AnswerSelectPopup(page.lastPopupId(), 4);
    };
    page.clickFruit();
    QCOMPARE(page.selectedIndex(), QStringLiteral("4"));
    QCOMPARE(page.js("changes.join()"), QStringLiteral("4"));
    page.settle();
    page.clickFruit();
    QCOMPARE(page.events.count("OnSelectPopupShown"), 2);
    QCOMPARE(page.events.count("OnSelectPopupHidden"), 0);
}

void tst_SelectPopup::elementRemovedWhileOpen()
{
    Lists page;
    QVERIFY(page.loaded);
    page.clickFruit();
    const int id = page.lastPopupId();
    page.js("var s = document.getElementById('fruit'); s.parentNode.removeChild(s)");
    page.settle();
    QCOMPARE(
        page.events.last("OnSelectPopupHidden"), "OnSelectPopupHidden(" + std::to_string(id) + ")");
    QCOMPARE(page.events.count("OnSelectPopupHidden"), 1);
    page.browser->AnswerSelectPopup(id, 0);
    QCOMPARE(page.js("changes.join()"), QString());
}

void tst_SelectPopup::navigationWhileOpen()
{
    Lists page;
    QVERIFY(page.loaded);
    page.clickFruit();
    const int id = page.lastPopupId();
    QVERIFY(loadAndWait(page.session, page.browser, dataUrl("select/other.html")));
    page.settle();
    QCOMPARE(page.events.count("OnSelectPopupHidden"), 1);
    QCOMPARE(
        page.events.last("OnSelectPopupHidden"), "OnSelectPopupHidden(" + std::to_string(id) + ")");
    page.browser->AnswerSelectPopup(id, 0);
    QCOMPARE(page.js("document.title"), QStringLiteral("other"));
}

void tst_SelectPopup::handlerRemovedWhileTheListIsDelivered()
{
    Lists page;
    QVERIFY(page.loaded);
    page.events.onCall = [&](const std::string &name) {
        if (name == "OnSelectPopupShown")
            page.browser->SetEventHandler(nullptr);
    };
    page.clickFruit();
    const int id = page.lastPopupId();
    page.settle();
    // Closed with the handler's going: the keys step the value again, and
    // the old list's id takes no answer.
    page.browser->AnswerSelectPopup(id, 0);
    QCOMPARE(page.js("changes.join()"), QString());
    page.browser->KeyDown(Down, 0);
    page.browser->KeyUp(Down, 0);
    QCOMPARE(page.selectedIndex(), QStringLiteral("3"));
    page.clickFruit();
    page.settle();
    QCOMPARE(page.events.count("OnSelectPopupShown"), 1);
    QCOMPARE(page.events.count("OnSelectPopupHidden"), 0);
    QVERIFY(!anyWindowShown());
}

void tst_SelectPopup::browserDestroyedWhileOpen()
{
    Lists page;
    QVERIFY(page.loaded);
    page.clickFruit();
    const int id = page.lastPopupId();
    IKavraBrowser *browser = page.browser;
    page.session.destroyBrowser(browser);
    page.browser = nullptr;
    page.settle();
    QCOMPARE(page.events.count("OnSelectPopupHidden"), 0);
    // A new browser's answer to the old id finds nothing.
    IKavraBrowser *next = page.session.createBrowser(320, 240);
    next->AnswerSelectPopup(id, 0);
    page.settle();
}

void tst_SelectPopup::browserClosedFromInsideTheEvent()
{
    Lists page;
    QVERIFY(page.loaded);
    page.events.onCall = [&](const std::string &name) {
        if (name == "OnSelectPopupShown")
            page.browser->Close();
    };
    page.clickFruit();
    page.settle();
    QCOMPARE(page.events.count("OnSelectPopupShown"), 1);
    // Closing the page closed the list; a closed browser tells its handler
    // nothing more, not even that.
    QCOMPARE(page.events.count("OnSelectPopupHidden"), 0);
    page.browser->AnswerSelectPopup(page.lastPopupId(), 0);
}

void tst_SelectPopup::closedBeforeTheHostHeard()
{
    Lists page;
    QVERIFY(page.loaded);
    // Opened and removed within one host call: the host hears of neither.
    page.js("document.getElementById('fruit').focus(); openNow('fruit');"
            " var s = document.getElementById('fruit'); s.parentNode.removeChild(s)");
    page.settle();
    QVERIFY(page.events.calls.empty());
    // Opened, then the browser destroyed before the next pass.
    page.browser->MouseDown(150, 165, 0);
    page.browser->MouseUp(150, 165, 0);
    page.session.destroyBrowser(page.browser);
    page.browser = nullptr;
    page.settle();
    QVERIFY(page.events.calls.empty());
}

void tst_SelectPopup::enterOpensAFocusedDropDown()
{
    Lists page;
    QVERIFY(page.loaded);
    page.js("document.getElementById('other').focus()");
    page.browser->KeyDown(Enter, 0);
    page.browser->KeyUp(Enter, 0);
    page.settle();
    QCOMPARE(page.events.count("OnSelectPopupShown"), 1);
    QCOMPARE(page.events.popups.back().element.GetControlId(), std::string("other"));
    QCOMPARE(page.events.popups.back().y, 150);
    page.browser->AnswerSelectPopup(page.lastPopupId(), 2);
    QCOMPARE(page.js("document.getElementById('other').value"), QStringLiteral("C"));

    // A list box opens nothing.
    page.settle();
    page.js("document.getElementById('multi').focus()");
    page.browser->KeyDown(Enter, 0);
    page.browser->KeyUp(Enter, 0);
    page.settle();
    QCOMPARE(page.events.count("OnSelectPopupShown"), 1);
}

void tst_SelectPopup::scriptOpenedListFindsItsBrowser()
{
    Lists first;
    QVERIFY(first.loaded);
    IKavraBrowser *second = first.session.createBrowser(640, 480);
    RecordingEvents secondEvents;
    second->SetEventHandler(&secondEvents);
    QVERIFY(loadAndWait(first.session, second, dataUrl("select/lists.html")));
    // Outside any host call: the list goes to the browser whose focused
    // select it covers.
    second->ExecuteJavaScript("openLater('other')");
    QVERIFY(first.session.pumpUntil([&] { return secondEvents.count("OnSelectPopupShown") > 0; }));
    QCOMPARE(first.events.count("OnSelectPopupShown"), 0);
    QVERIFY(secondEvents.lastBrowser == second);
    QCOMPARE(secondEvents.popups.back().element.GetControlId(), std::string("other"));
    second->AnswerSelectPopup(secondEvents.popups.back().popupId, 1);
    QCOMPARE(second->ExecuteJavaScript("document.getElementById('other').value"), std::string("B"));
}

void tst_SelectPopup::withoutHandlerNothingStaysOpen()
{
    LoadedPage page("select/lists.html");
    QVERIFY(page.loaded);
    page.browser->MouseDown(150, 65, 0);
    page.browser->MouseUp(150, 65, 0);
    for (int i = 0; i < 5; ++i)
        page.session.manager().PumpEvents();
    QVERIFY(!anyWindowShown());
    // The keys step the value, skipping the disabled option.
    page.js("document.getElementById('fruit').selectedIndex = 0");
    page.browser->KeyDown(Down, 0);
    page.browser->KeyUp(Down, 0);
    QCOMPARE(
        page.js("String(document.getElementById('fruit').selectedIndex)"), QStringLiteral("2"));
    // Enter opens nothing either.
    page.browser->KeyDown(Enter, 0);
    page.browser->KeyUp(Enter, 0);
    page.session.manager().PumpEvents();
    QVERIFY(!anyWindowShown());
}

KAVRA_HOST_TEST_MAIN(tst_SelectPopup)
#include "tst_selectpopup.moc"
