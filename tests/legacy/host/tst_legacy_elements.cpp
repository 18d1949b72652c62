// The page's elements as a host of the older contract reaches them: controls
// under a point, pop-up windows the host serves with browsers of its own,
// video elements as plugin widgets reading the browser's surface, the
// full-screen switch, the page's dialogs and the inspector.
#include "HostHarness.h"
#include "LoadedPage.h"
#include "MessageCapture.h"
#include "RecordingListener.h"
#include "TestServer.h"

#include <Kavra.h>

#include <QtTest>

#include <cstring>
#include <memory>

using namespace KAVRA;
using namespace KAVRA::Test;

Q_DECLARE_METATYPE(KAVRA::ControlType)

namespace {

const unsigned char Blue[] = { 255, 0, 0, 255 };
const unsigned char Red[] = { 0, 0, 255, 255 };

// The "not implemented!" line of a plugin widget's operation.
QString widgetLine(int line, const char *function)
{
    return QStringLiteral("src\\KavraPluginWidgetQt   %1   %2  not implemented!")
        .arg(line)
        .arg(QLatin1String(function));
}

// An opener whose body runs the handler when clicked anywhere.
QByteArray clickPage(const QByteArray &onclick)
{
    return "<html style='height:100%'><head><title>opener</title></head>"
           "<body style='margin:0;height:100%' onclick=\""
        + onclick + "\"></body></html>";
}

// Recorded calls as a list QtTest can show.
QStringList listOf(const std::vector<std::string> &calls)
{
    QStringList list;
    for (const std::string &call : calls)
        list << QString::fromStdString(call);
    return list;
}

// A few passes, for what would happen soon after an event if at all.
void settle(HostSession &session)
{
    int passes = 0;
    session.pumpUntil([&] { return ++passes > 25; });
}

} // namespace

class tst_LegacyElements : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void hitTestKinds_data();
    void hitTestKinds();
    void clickTellsEveryListenerTheControl();
    void popupServedByTheHost_data();
    void popupServedByTheHost();
    void openerDestroyedFromItsOwnRequest();
    void modalDialogServed();
    void videoWidgets();
    void videosOnAFailedLoadToo();
    void fullScreenSwitch();
    void fullScreenWithoutItsBrowser();
    void videoRemovedWhileHeld();
    void dialogsAndConsole();
    void chooseFileTakesTheFirstAnswer();
    void userAgentAsSet_data();
    void userAgentAsSet();
    void hiddenInspectorSaysSo_data();
    void hiddenInspectorSaysSo();
};

void tst_LegacyElements::initTestCase()
{
    // The test servers need the application object, which the library makes
    // and leaves alive.
    HostSession session;
}

void tst_LegacyElements::hitTestKinds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<KAVRA::ControlType>("type");
    QTest::addColumn<QString>("tag");
    QTest::newRow("text input") << "text" << CONTROL_TEXT << "INPUT";
    QTest::newRow("password, type in capitals")
        << "untyped-password" << CONTROL_PASSWORD << "INPUT";
    QTest::newRow("checkbox") << "checkbox" << CONTROL_CHECKBOX << "INPUT";
    QTest::newRow("radio") << "radio" << CONTROL_RADIO << "INPUT";
    QTest::newRow("submit") << "submit" << CONTROL_BUTTON << "INPUT";
    QTest::newRow("search input") << "search" << CONTROL_TEXT << "INPUT";
    QTest::newRow("button element") << "button" << CONTROL_BUTTON << "BUTTON";
    QTest::newRow("select") << "select" << CONTROL_SELECT << "SELECT";
    QTest::newRow("textarea") << "textarea" << CONTROL_TEXTAREA << "TEXTAREA";
    QTest::newRow("label") << "label" << CONTROL_LABEL << "LABEL";
    QTest::newRow("link") << "link" << CONTROL_LINK << "A";
    // The older contract has no numbers for these: they are other elements.
    QTest::newRow("img") << "img" << CONTROL_OTHER << "IMG";
    QTest::newRow("embed") << "embed" << CONTROL_OTHER << "EMBED";
    QTest::newRow("object") << "object" << CONTROL_OTHER << "OBJECT";
    QTest::newRow("div") << "div" << CONTROL_OTHER << "DIV";
    QTest::newRow("span") << "span" << CONTROL_OTHER << "SPAN";
    QTest::newRow("video") << "video" << CONTROL_OTHER << "VIDEO";
    // Around everything: the document's own element.
    QTest::newRow("the page") << QString() << CONTROL_OTHER << "HTML";
}

void tst_LegacyElements::hitTestKinds()
{
    QFETCH(QString, id);
    QFETCH(KAVRA::ControlType, type);
    QFETCH(QString, tag);
    LoadedPage page("legacy/controls.html", 640, 480);
    QVERIFY(page.loaded);
    QPoint point(630, 470);
    if (!id.isEmpty()) {
        const QRect rect = page.rectOf(QLatin1Char('#') + id);
        QVERIFY(!rect.isEmpty());
        point = rect.topLeft() + QPoint(3, 3);
    }
    MessageCapture messages;
    KavraHTMLControl control = page.browser->HitTest(point.x(), point.y());
    QCOMPARE(messages.lines(QtDebugMsg), QStringList { QStringLiteral("Hit test on ") + tag });
    QCOMPARE(control.GetControlType(), type);
    QCOMPARE(QString::fromStdString(control.GetControlId()), id);
    // A copy shares the record; another hit test makes another.
    KavraHTMLControl copy(control);
    QVERIFY(copy == control);
    QVERIFY(!(page.browser->HitTest(point.x(), point.y()) == control));
}

void tst_LegacyElements::clickTellsEveryListenerTheControl()
{
    LoadedPage page("legacy/controls.html", 640, 480);
    QVERIFY(page.loaded);
    std::vector<std::string> journal;
    RecordingListener first("first", &journal);
    RecordingListener second("second", &journal);
    page.browser->AddListener(&first);
    page.browser->AddListener(&second);
    const QRect link = page.rectOf(QStringLiteral("#link"));
    MessageCapture messages;
    page.browser->MouseClick(link.x() + 3, link.y() + 3, 0);
    // One hit test for the click, before anything of it happened.
    QCOMPARE(messages.lines(QtDebugMsg), QStringList { QStringLiteral("Hit test on A") });
    QCOMPARE(listOf(journal).filter(QStringLiteral("OnHTMLControlClicked")),
        (QStringList { "first:OnHTMLControlClicked()", "second:OnHTMLControlClicked()" }));
    QCOMPARE(first.clickedControls.front().GetControlType(), CONTROL_LINK);
    QVERIFY(first.clickedControls.front() == second.clickedControls.front());
    int width = 0;
    first.clickedControls.front().GetControlRect(nullptr, nullptr, &width, nullptr);
    QCOMPARE(width, link.width());
}

// Each letter is what one listener answers OnNewWindowRequested with: N null,
// B a browser it creates there and then, S the asking browser, D a browser
// already destroyed, M a browser of another manager, I an inspector, C a
// closed browser.
void tst_LegacyElements::popupServedByTheHost_data()
{
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("click");
    QTest::addColumn<int>("asked"); // how many listeners were asked
    QTest::addColumn<int>("shownBy"); // whose browser shows the window; -1: none
    QTest::addColumn<bool>("modal");

    const QByteArray open("window.w = window.open('/popup?1')");
    QTest::newRow("no listeners") << QByteArray() << open << true << 0 << -1 << false;
    QTest::newRow("only null answers") << QByteArray("NN") << open << true << 2 << -1 << false;
    QTest::newRow("a browser made for it") << QByteArray("B") << open << true << 1 << 0 << false;
    QTest::newRow("the first browser ends the walk")
        << QByteArray("NBB") << open << true << 2 << 1 << false;
    QTest::newRow("a link with a target")
        << QByteArray("B")
        << QByteArray("var a = document.createElement('a');"
                      " a.href = '/popup?1'; a.target = '_blank'; a.click()")
        << true << 1 << 0 << false;
    QTest::newRow("modal dialog, no answer")
        << QByteArray("N") << QByteArray("window.w = window.showModalDialog('/popup?1')") << true
        << 1 << -1 << true;
    // Scripts may not open windows on their own: nobody is asked.
    QTest::newRow("no click") << QByteArray("B") << open << false << 0 << -1 << false;
    // Answers that cannot show a window end the walk and open none.
    QTest::newRow("the asking browser") << QByteArray("SB") << open << true << 1 << -1 << false;
    QTest::newRow("a destroyed browser") << QByteArray("DB") << open << true << 1 << -1 << false;
    QTest::newRow("another manager's browser")
        << QByteArray("M") << open << true << 1 << -1 << false;
    QTest::newRow("an inspector") << QByteArray("I") << open << true << 1 << -1 << false;
    QTest::newRow("a closed browser") << QByteArray("C") << open << true << 1 << -1 << false;
}

void tst_LegacyElements::popupServedByTheHost()
{
    QFETCH(QByteArray, answers);
    QFETCH(QByteArray, script);
    QFETCH(bool, click);
    QFETCH(int, asked);
    QFETCH(int, shownBy);
    QFETCH(bool, modal);

    // Declared before the sessions, so that they outlive the browsers.
    std::vector<std::unique_ptr<RecordingListener>> listeners;
    RecordingListener popupListener;
    TestServer server;
    QVERIFY(server.start());
    server.route("/opener", HttpResponse::html(clickPage(script)));
    server.route("/popup", HttpResponse::html("<title>popup</title>"));
    HostSession other;
    HostSession session;
    IKavraBrowser *opener = session.createBrowser(320, 240, false);
    QVERIFY(loadAndWait(session, opener, server.url("/opener").toStdString()));

    IKavraBrowser *destroyed = session.manager().CreateBrowser();
    session.manager().DestroyBrowser(destroyed);
    IKavraBrowser *closed = session.createBrowser(64, 64, false);
    closed->Close();
    IKavraBrowser *inspected = session.createBrowser(64, 64, false);
    IKavraBrowser *inspector = inspected->CreateInspector(false);
    std::vector<IKavraBrowser *> created(size_t(answers.size()), nullptr);
    for (int i = 0; i < answers.size(); ++i) {
        listeners.emplace_back(new RecordingListener);
        RecordingListener *listener = listeners.back().get();
        const char kind = answers.at(i);
        listener->onCall = [&, listener, kind, i](const std::string &name) {
            if (name != "OnNewWindowRequested")
                return;
            switch (kind) {
            case 'B':
                created[size_t(i)] = session.createBrowser(320, 240, false);
                created[size_t(i)]->AddListener(&popupListener);
                listener->newWindowAnswer = created[size_t(i)];
                break;
            case 'S':
                listener->newWindowAnswer = opener;
                break;
            case 'D':
                listener->newWindowAnswer = destroyed;
                break;
            case 'M':
                listener->newWindowAnswer = other.createBrowser(64, 64, false);
                break;
            case 'I':
                listener->newWindowAnswer = inspector;
                break;
            case 'C':
                listener->newWindowAnswer = closed;
                break;
            }
        };
        opener->AddListener(listener);
    }

    if (click)
        opener->MouseClick(160, 120, 0);
    else
        opener->ExecuteJavaScript(script.constData());
    for (int i = 0; i < answers.size(); ++i) {
        const std::vector<std::string> expected = i < asked
            ? std::vector<std::string> { modal ? "OnNewWindowRequested(1)"
                                               : "OnNewWindowRequested(0)" }
            : std::vector<std::string>();
        std::vector<std::string> windowCalls;
        for (const std::string &call : listeners[size_t(i)]->calls) {
            if (call.rfind("OnNewWindowRequested", 0) == 0)
                windowCalls.push_back(call);
        }
        QCOMPARE(listOf(windowCalls), listOf(expected));
    }

    if (shownBy < 0) {
        settle(session);
        QVERIFY(server.requestsFor("/popup").isEmpty());
        QVERIFY(popupListener.calls.empty());
        if (!modal)
            QCOMPARE(opener->ExecuteJavaScript("String(!window.w)"), std::string("true"));
    } else {
        IKavraBrowser *popup = created[size_t(shownBy)];
        QVERIFY(popup);
        QVERIFY(session.pumpUntil([&] { return popupListener.has("OnLoadFinished(1)"); }));
        QCOMPARE(popup->GetURL(), server.url("/popup?1").toStdString());
        QCOMPARE(popup->ExecuteJavaScript("document.title"), std::string("popup"));
        QCOMPARE(server.requestsFor("/popup").size(), 1);
        // The pop-up paints into its own surface, as any browser does.
        QVERIFY(popupListener.has("OnDirty()"));
        // The script holds the window; the host closes it, and the script's
        // object outlives it.
        const bool opened = script.contains("window.open");
        if (opened)
            QCOMPARE(opener->ExecuteJavaScript("String(window.w)"), std::string("[object Window]"));
        session.destroyBrowser(popup);
        if (opened)
            QCOMPARE(opener->ExecuteJavaScript("String(window.w.closed)"), std::string("true"));
    }
    // The opener stays where it was and goes on working.
    QCOMPARE(opener->GetURL(), server.url("/opener").toStdString());
    QCOMPARE(opener->ExecuteJavaScript("1+1"), std::string("2"));
    delete inspector;
}

// The host gives the asking browser back from inside the request and still
// serves the window: the opener tells nothing more and goes on a later
// pass, the pop-up loads.
void tst_LegacyElements::openerDestroyedFromItsOwnRequest()
{
    RecordingListener listener;
    RecordingListener popupListener;
    TestServer server;
    QVERIFY(server.start());
    server.route("/opener", HttpResponse::html(clickPage("window.open('/popup')")));
    server.route("/popup", HttpResponse::html("<title>popup</title>"));
    HostSession session;
    IKavraBrowser *opener = session.createBrowser(320, 240, false);
    QVERIFY(loadAndWait(session, opener, server.url("/opener").toStdString()));
    IKavraBrowser *popup = nullptr;
    listener.onCall = [&](const std::string &name) {
        if (name != "OnNewWindowRequested")
            return;
        session.destroyBrowser(opener);
        popup = session.createBrowser(320, 240, false);
        popup->AddListener(&popupListener);
        listener.newWindowAnswer = popup;
    };
    opener->AddListener(&listener);
    opener->MouseClick(160, 120, 0);
    QVERIFY(listener.has("OnNewWindowRequested(0)"));
    QVERIFY(!listener.has("OnHTMLControlClicked()"));
    QVERIFY(session.pumpUntil([&] { return popupListener.has("OnLoadFinished(1)"); }));
    QCOMPARE(popup->GetURL(), server.url("/popup").toStdString());
}

// The engine runs a modal dialog in a loop of its own inside the host's
// click, which goes on pumping (listener calls, timers), until the browser
// that shows the dialog is destroyed; the dialog's own window.close() cannot
// end it, as the older listener has no operation that would tell the host.
void tst_LegacyElements::modalDialogServed()
{
    RecordingListener listener;
    RecordingListener dialogListener;
    TestServer server;
    QVERIFY(server.start());
    server.route("/opener",
        HttpResponse::html(clickPage("window.answer = window.showModalDialog('/dialog')")));
    server.route("/dialog",
        HttpResponse::html("<title>dialog</title>"
                           "<script>window.returnValue = 'yes'; window.close();</script>"));
    HostSession session;
    IKavraBrowser *opener = session.createBrowser(320, 240, false);
    QVERIFY(loadAndWait(session, opener, server.url("/opener").toStdString()));
    IKavraBrowser *dialog = nullptr;
    listener.onCall = [&](const std::string &name) {
        if (name != "OnNewWindowRequested")
            return;
        dialog = session.createBrowser(320, 240, false);
        dialog->AddListener(&dialogListener);
        listener.newWindowAnswer = dialog;
    };
    std::string dialogUrl;
    dialogListener.onCall = [&](const std::string &name) {
        if (name != "OnLoadFinished")
            return;
        dialogUrl = dialog->GetURL();
        session.destroyBrowser(dialog);
    };
    opener->AddListener(&listener);
    opener->MouseClick(160, 120, 0);
    QVERIFY(listener.has("OnNewWindowRequested(1)"));
    // The dialog's close stopped its load.
    QVERIFY(dialogListener.has("OnLoadFinished(0)"));
    QCOMPARE(dialogUrl, server.url("/dialog").toStdString());
    QCOMPARE(opener->ExecuteJavaScript("String(window.answer)"), std::string("yes"));
}

void tst_LegacyElements::videoWidgets()
{
    LoadedPage page("legacy/videos.html", 640, 480);
    QVERIFY(page.loaded);
    std::vector<KavraPluginWidget> widgets = page.browser->GetPluginWidgets();
    QCOMPARE(widgets.size(), size_t(3));
    // The handle is the library's own; hosts of this contract never get it.
    for (KavraPluginWidget &widget : widgets) {
        MessageCapture messages;
        QVERIFY(!widget.GetHandle());
        QVERIFY(widget.IsDirty());
        QCOMPARE(messages.lines(QtDebugMsg),
            (QStringList { widgetLine(62, "KAVRA::KavraPluginWidget::GetHandle"),
                widgetLine(180, "KAVRA::KavraPluginWidget::IsDirty") }));
    }
    KavraPluginWidget &first = widgets[1];
    QCOMPARE(first.GetTagName(), std::string("VIDEO"));
    QCOMPARE(first.GetX(), 10);
    QCOMPARE(first.GetWidth(), 160);
    QVERIFY(first.IsVisible());
    // Its pixels are the surface's at its corner, and follow the scroll.
    const int stride = page.browser->GetSurfaceStride();
    QCOMPARE(first.GetStride(), stride);
    const unsigned char *surface = page.browser->GetSurfaceData();
    QCOMPARE(static_cast<const void *>(first.GetPixelData()),
        static_cast<const void *>(surface + 10 * stride + 10 * 4));
    page.browser->SetScrollPosition(0, 5);
    QVERIFY(page.session.pumpUntil([&] { return page.scrollPosition() == QPoint(0, 5); }));
    QCOMPARE(static_cast<const void *>(first.GetPixelData()),
        static_cast<const void *>(surface + 5 * stride + 10 * 4));
    quint32 corner = 0;
    std::memcpy(&corner, surface + 5 * stride + 10 * 4, sizeof corner);
    QCOMPARE(first.GetPixelRGBA(0, 0), corner);
    // Scrolled above the view, the corner is off the surface: no address.
    page.browser->SetScrollPosition(0, 200);
    QVERIFY(page.session.pumpUntil([&] { return page.scrollPosition() == QPoint(0, 200); }));
    QVERIFY(!first.GetPixelData());
    QVERIFY(widgets[2].GetPixelData());

    // Over the host's own memory, the widgets read it; with no surface at
    // all they have no pixels.
    std::vector<unsigned char> memory(640 * 480 * 4);
    page.browser->SetGlobalSurface(memory.data());
    QCOMPARE(widgets[2].GetStride(), 640 * 4);
    QCOMPARE(static_cast<const void *>(widgets[2].GetPixelData()),
        static_cast<const void *>(memory.data() + 100 * 640 * 4 + 10 * 4));
    page.browser->SetGlobalSurface(nullptr);
    QVERIFY(!widgets[2].GetPixelData());
    QCOMPARE(widgets[2].GetStride(), 0);
    QCOMPARE(widgets[2].GetPixelRGBA(0, 0), 0u);
    page.browser->Resize(640, 480);
    QVERIFY(widgets[2].GetPixelData());

    // Null and empty names and values: empty answers, nothing set.
    KavraPluginWidget &video = widgets[2];
    for (const char *text : { static_cast<const char *>(nullptr), "" }) {
        QCOMPARE(video.GetAttribute(text), std::string());
        QVERIFY(!video.HasAttribute(text));
        video.SetAttribute(text, text);
        video.SetAttribute("data-host", text);
        QCOMPARE(video.GetAttribute("data-host"), std::string());
        QVERIFY(video.HasAttribute("DATA-HOST"));
    }
    video.SetAttribute("data-host", "\xe9");
    QCOMPARE(video.GetAttribute("data-host"), std::string("\xc3\xa9"));
}

void tst_LegacyElements::videosOnAFailedLoadToo()
{
    // The page stops its own load: it ends not ok, with both videos parsed.
    LoadedPage page("legacy/stopped.html");
    RecordingListener &listener = page.listener;
    QVERIFY(!page.loaded);
    std::vector<std::string> names = listener.names();
    names.erase(std::remove_if(names.begin(), names.end(),
                    [](const std::string &n) {
                        return n != "OnPluginCreated" && n != "OnLoadFinished"
                            && n != "OnLoadStarted";
                    }),
        names.end());
    QCOMPARE(listOf(names),
        (QStringList { "OnLoadStarted", "OnPluginCreated", "OnPluginCreated", "OnLoadFinished" }));
    QVERIFY(listener.has("OnLoadFinished(0)"));
    QCOMPARE(listener.createdPlugins.at(0).GetID(), std::string("first"));
    QCOMPARE(page.browser->GetPluginWidgets().size(), size_t(2));
}

void tst_LegacyElements::fullScreenSwitch()
{
    LoadedPage page("legacy/fullscreen.html", 640, 480);
    QVERIFY(page.loaded);
    page.browser->Repaint();
    QVERIFY(pixelIs(page.browser, 5, 5, Blue));
    QVERIFY(pixelIs(page.browser, 110, 70, Red));
    KavraPluginWidget video = page.listener.createdPlugins.at(0);
    std::vector<std::string> journal;
    RecordingListener first("first", &journal);
    RecordingListener second("second", &journal);
    page.browser->RemoveListener(&page.listener);
    page.browser->AddListener(&first);
    page.browser->AddListener(&second);

    // Entering renders nothing at once; the next render shows the element
    // alone at the surface's corner.
    video.SetFullScreen(true);
    QVERIFY(journal.empty());
    QVERIFY(video.IsFullScreen());
    QVERIFY(page.browser->GetPluginWidgets().front().IsFullScreen());
    QCOMPARE(page.js("document.getElementById('v').getAttribute('data-kavra-fullscreen')"),
        QStringLiteral("true"));
    page.browser->Repaint();
    QVERIFY(pixelIs(page.browser, 0, 0, Red));
    QVERIFY(pixelIs(page.browser, 159, 89, Red));

    // Leaving repaints the page at once, then tells everyone once more.
    journal.clear();
    video.SetFullScreen(false);
    QCOMPARE(listOf(journal),
        (QStringList { "first:OnDirty()", "first:OnPluginDirty()", "second:OnDirty()",
            "second:OnPluginDirty()", "first:OnDirty()", "second:OnDirty()" }));
    QVERIFY(first.dirtyPlugins.front() == video);
    QVERIFY(!video.IsFullScreen());
    QVERIFY(pixelIs(page.browser, 0, 0, Blue));
    QVERIFY(pixelIs(page.browser, 110, 70, Red));
    QCOMPARE(page.js("document.getElementById('v').hasAttribute('data-kavra-fullscreen')"),
        QStringLiteral("false"));
}

void tst_LegacyElements::fullScreenWithoutItsBrowser()
{
    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240, false);
    browser->AddListener(&listener);
    QVERIFY(loadAndWait(session, browser, dataUrl("legacy/fullscreen.html")));
    KavraPluginWidget video = listener.createdPlugins.at(0);
    session.destroyBrowser(browser);
    listener.clear();
    // Only the flag changes; the widget answers as a detached element.
    video.SetFullScreen(true);
    QVERIFY(video.IsFullScreen());
    video.SetFullScreen(false);
    QVERIFY(!video.IsFullScreen());
    QVERIFY(listener.calls.empty());
    QCOMPARE(video.GetWidth(), 0);
    // Reads of the surface the widget still shares (the sanitizer build
    // checks them).
    video.GetPixelData();
    video.GetPixelRGBA(0, 0);
    QVERIFY(video.IsDirty());
}

void tst_LegacyElements::videoRemovedWhileHeld()
{
    LoadedPage page("legacy/fullscreen.html", 640, 480);
    QVERIFY(page.loaded);
    KavraPluginWidget video = page.browser->GetPluginWidgets().at(0);
    page.js("document.getElementById('v').remove()");
    QCOMPARE(page.js("document.getElementsByTagName('video').length"), QStringLiteral("0"));
    QCOMPARE(video.GetTagName(), std::string("VIDEO"));
    QCOMPARE(video.GetID(), std::string("v"));
    QCOMPARE(video.GetWidth(), 0);
    video.GetPixelData();
    video.GetPixelRGBA(1, 1);
    // Full screen on an element no longer in the page: the render of it
    // paints nothing, and leaving shows the page without it.
    video.SetFullScreen(true);
    page.browser->Repaint();
    video.SetFullScreen(false);
    QVERIFY(pixelIs(page.browser, 110, 70, Blue));
    // A load of the page again announces the new element only.
    page.listener.clear();
    QVERIFY(loadAndWait(page.session, page.browser, dataUrl("legacy/fullscreen.html")));
    QCOMPARE(page.listener.createdPlugins.size(), size_t(1));
    QVERIFY(!(page.listener.createdPlugins.front() == video));
}

void tst_LegacyElements::dialogsAndConsole()
{
    std::vector<std::string> journal;
    RecordingListener first("first", &journal);
    RecordingListener second("second", &journal);
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(64, 64, false);
    QVERIFY(loadAndWait(session, browser, "about:blank"));
    browser->AddListener(&first);
    browser->AddListener(&second);

    browser->ExecuteJavaScript("alert('\\u00e9')");
    QCOMPARE(listOf(journal),
        (QStringList {
            "first:OnJavaScriptAlert(\xc3\xa9)", "second:OnJavaScriptAlert(\xc3\xa9)" }));
    journal.clear();
    second.confirmAnswer = true;
    QCOMPARE(browser->ExecuteJavaScript("String(confirm('sure?'))"), std::string("true"));
    QCOMPARE(listOf(journal),
        (QStringList { "first:OnJavaScriptConfirm(sure?)", "second:OnJavaScriptConfirm(sure?)" }));
    // The first listener's text without its acceptance counts for nothing.
    journal.clear();
    first.promptAnswer = "ignored";
    second.promptAccepts = true;
    QCOMPARE(browser->ExecuteJavaScript("String(prompt('name?', 'x'))"), std::string(""));
    QCOMPARE(listOf(journal),
        (QStringList {
            "first:OnJavaScriptPrompt(name?,x,0)", "second:OnJavaScriptPrompt(name?,x,0)" }));
    second.promptAccepts = false;
    QCOMPARE(browser->ExecuteJavaScript("String(prompt('again?'))"), std::string("null"));
    journal.clear();
    browser->ExecuteJavaScript("console.log('to the host')");
    QCOMPARE(first.count("OnJavaScriptConsoleMessage"), 1);
    QVERIFY(first.calls.back().rfind("OnJavaScriptConsoleMessage(to the host,", 0) == 0);
    QCOMPARE(journal.size(), size_t(2));
}

void tst_LegacyElements::chooseFileTakesTheFirstAnswer()
{
    RecordingListener first;
    RecordingListener second;
    TestServer server;
    QVERIFY(server.start());
    server.route("/file",
        HttpResponse::html("<html><body style='margin:0'><input type='file' id='f' "
                           "style='position:absolute;left:0;top:0;width:300px;height:60px'>"
                           "</body></html>"));
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240, false);
    QVERIFY(loadAndWait(session, browser, server.url("/file").toStdString()));
    first.chooseFileAnswer = dataPath("hooks/upload.txt");
    second.chooseFileAnswer = dataPath("hooks/other.txt");
    browser->AddListener(&first);
    browser->AddListener(&second);
    browser->MouseClick(150, 30, 0);
    settle(session);
    QVERIFY(first.has("OnChooseFile()"));
    QCOMPARE(second.count("OnChooseFile"), 0);
    QCOMPARE(browser->ExecuteJavaScript("document.getElementById('f').files[0].name"),
        std::string("upload.txt"));
}

void tst_LegacyElements::userAgentAsSet_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("agent");
    QTest::newRow("the host's") << true << QByteArray("Agent/1.0 (\xe9)");
    QTest::newRow("null: the engine's own") << true << QByteArray();
    QTest::newRow("never set") << false << QByteArray();
}

void tst_LegacyElements::userAgentAsSet()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, agent);
    TestServer server;
    QVERIFY(server.start());
    server.route("/ua", HttpResponse::html("<title>ua</title>"));
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(64, 64, false);
    if (set) {
        browser->SetUserAgent("something else");
        browser->SetUserAgent(agent.isNull() ? nullptr : agent.constData());
    }
    QVERIFY(loadAndWait(session, browser, server.url("/ua").toStdString()));
    const QByteArray sent = server.requestsFor("/ua").value(0).headers.value("user-agent");
    const QString seen = QString::fromStdString(browser->ExecuteJavaScript("navigator.userAgent"));
    if (agent.isNull()) {
        QVERIFY2(sent.contains("AppleWebKit"), sent.constData());
    } else {
        // Latin-1 in, Latin-1 on the wire.
        QCOMPARE(sent, agent);
        QCOMPARE(seen, QString::fromLatin1(agent));
    }
}

void tst_LegacyElements::hiddenInspectorSaysSo_data()
{
    QTest::addColumn<bool>("show");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("hidden") << false
                            << QStringList { QStringLiteral(
                                   "src\\InspectorBrowser   15   "
                                   "InspectorBrowser::InspectorBrowser  not implemented!") };
    QTest::newRow("shown") << true << QStringList();
}

void tst_LegacyElements::hiddenInspectorSaysSo()
{
    QFETCH(bool, show);
    QFETCH(QStringList, lines);
    LoadedPage page("solid.html", 64, 64);
    QVERIFY(page.loaded);
    MessageCapture messages;
    IKavraBrowser *inspector = page.browser->CreateInspector(show);
    QVERIFY(inspector);
    QCOMPARE(messages.lines(QtDebugMsg), lines);
    delete inspector;
}

KAVRA_HOST_TEST_MAIN(tst_LegacyElements)
#include "tst_legacy_elements.moc"
