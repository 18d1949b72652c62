// Plugin widgets as a host meets them: announced when the engine creates a
// plugin for an embed or object element of a claimed type, listed, read,
// shown full screen, and reported when their area is painted.
#include "HostHarness.h"
#include "RecordingListener.h"

#include <Kavra.h>

#include <QApplication>
#include <QWidget>
#include <QtTest>

#include <map>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// The fixtures' background, rgb(10, 120, 200), as premultiplied BGRA bytes.
const unsigned char PageBgra[4] = { 200, 120, 10, 255 };

std::map<std::string, KavraPluginWidget> byId(const std::vector<KavraPluginWidget> &widgets)
{
    std::map<std::string, KavraPluginWidget> result;
    for (const KavraPluginWidget &widget : widgets)
        result.emplace(widget.GetID(), widget);
    return result;
}

struct PluginPage
{
    explicit PluginPage(const std::string &fixture)
    {
        browser = session.createBrowser(640, 480);
        browser->AddListener(&listener);
        loaded = loadAndWait(session, browser, dataUrl(fixture));
    }

    RecordingListener listener;
    HostSession session;
    IKavraBrowser *browser = nullptr;
    bool loaded = false;
};

} // namespace

class tst_Plugins : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void identicalEmbedsInDocumentOrder();
    void onlyClaimedTypesBecomeWidgets();
    void elementsTypedByTheirFileOnly();
    void pluginInAFrame();
    void newPageEmptiesTheList();
    void copiesShareUserData();
    void elementAnswers_data();
    void elementAnswers();
    void attributesAndScript();
    void noPixelsOfTheirOwn();
    void defaultWidgetOnlyStoresTheFlag();
    void widgetOutlivesItsBrowser();
    void fullScreenMovesBetweenWidgets();
    void pluginDirtyFollowsEachListenersDirty();
};

void tst_Plugins::identicalEmbedsInDocumentOrder()
{
    PluginPage page("plugins/twins.html");
    QVERIFY(page.loaded);
    QCOMPARE(page.listener.count("OnPluginCreated"), 2);
    const std::vector<KavraPluginWidget> widgets = page.browser->GetPluginWidgets();
    QCOMPARE(widgets.size(), size_t(2));
    QVERIFY(widgets[0] == page.listener.createdPlugins[0]);
    QVERIFY(widgets[1] == page.listener.createdPlugins[1]);
    // Two embeds the factory cannot tell apart go to the elements in
    // document order, one each.
    const char *index = "Array.prototype.indexOf.call(document.embeds, this)";
    QCOMPARE(widgets[0].ExecuteJS(index), std::string("0"));
    QCOMPARE(widgets[1].ExecuteJS(index), std::string("1"));
    QVERIFY(widgets[0].GetHandle());
    QVERIFY(widgets[1].GetHandle());
    QVERIFY(widgets[0].GetHandle() != widgets[1].GetHandle());
    // The engine shows its plugin widgets; none of them may become a window.
    for (QWidget *window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), window->metaObject()->className());
}

void tst_Plugins::onlyClaimedTypesBecomeWidgets()
{
    PluginPage page("plugins/page.html");
    QVERIFY(page.loaded);
    std::vector<std::string> ids;
    for (const KavraPluginWidget &widget : page.browser->GetPluginWidgets())
        ids.push_back(widget.GetID());
    const std::vector<std::string> expected { "movie", "raised", "hidden", "below", "outside",
        "player" };
    QCOMPARE(ids, expected);
    QCOMPARE(page.listener.count("OnPluginCreated"), 6);
}

void tst_Plugins::elementsTypedByTheirFileOnly()
{
    PluginPage page("plugins/typeless.html");
    QVERIFY(page.loaded);
    std::vector<std::string> ids;
    std::vector<std::string> types;
    for (const KavraPluginWidget &widget : page.browser->GetPluginWidgets()) {
        ids.push_back(widget.GetID());
        types.push_back(widget.GetMimeType());
    }
    // .xap is no type the system's database knows: the engine loads it as a
    // frame and never offers it as a plugin.
    const std::vector<std::string> expectedIds { "movie", "clip", "quicktime", "media" };
    QCOMPARE(ids, expectedIds);
    // Each reports the type its file stands for.
    const std::vector<std::string> expectedTypes { "application/x-shockwave-flash",
        "application/x-shockwave-flash", "video/quicktime", "video/x-ms-asf" };
    QCOMPARE(types, expectedTypes);
}

void tst_Plugins::pluginInAFrame()
{
    PluginPage page("plugins/frames.html");
    QVERIFY(page.loaded);
    QVERIFY(page.session.pumpUntil([&] { return page.listener.count("OnPluginCreated") == 1; }));
    const std::vector<KavraPluginWidget> widgets = page.browser->GetPluginWidgets();
    QCOMPARE(widgets.size(), size_t(1));
    QCOMPARE(widgets[0].GetID(), std::string("framed"));
    // Page coordinates: the frame's position plus the element's in the frame.
    QCOMPARE(widgets[0].GetX(), 55);
    QCOMPARE(widgets[0].GetY(), 47);
    QCOMPARE(widgets[0].GetWidth(), 80);
    QCOMPARE(widgets[0].GetHeight(), 40);
}

void tst_Plugins::newPageEmptiesTheList()
{
    PluginPage page("plugins/page.html");
    QVERIFY(page.loaded);
    const KavraPluginWidget kept = page.browser->GetPluginWidgets().at(0);
    QCOMPARE(kept.GetWidth(), 120);
    QVERIFY(loadAndWait(page.session, page.browser, dataUrl("plugins/empty.html")));
    QVERIFY(page.browser->GetPluginWidgets().empty());
    // The kept copy answers for an element that is no longer in a page.
    QCOMPARE(kept.GetX(), 0);
    QCOMPARE(kept.GetWidth(), 0);
    QCOMPARE(kept.GetHeight(), 0);
    QCOMPARE(kept.ExecuteJS("this.id"), std::string());
    // Without a frame only the style steps answer, and a detached element
    // has no style that hides it.
    QVERIFY(kept.IsVisible());
    kept.SetFocus(false);
    QVERIFY(kept.IsDirty());
}

void tst_Plugins::copiesShareUserData()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480);
    RecordingListener listener;
    int tag = 0;
    listener.onCall = [&](const std::string &name) {
        if (name == "OnPluginCreated")
            listener.createdPlugins.back().SetUserData(&tag);
    };
    browser->AddListener(&listener);
    QVERIFY(loadAndWait(session, browser, dataUrl("plugins/twins.html")));
    const std::vector<KavraPluginWidget> first = browser->GetPluginWidgets();
    const std::vector<KavraPluginWidget> second = browser->GetPluginWidgets();
    QCOMPARE(first.size(), size_t(2));
    QCOMPARE(first[0].GetUserData(), static_cast<void *>(&tag));
    QCOMPARE(first[1].GetUserData(), static_cast<void *>(&tag));
    QVERIFY(first[0] == second[0]);
    QVERIFY(first[1] == second[1]);
    QVERIFY(!(first[0] == second[1]));
    second[0].SetUserData(nullptr);
    QVERIFY(!first[0].GetUserData());
}

void tst_Plugins::elementAnswers_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("zIndex");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("mimeType");

    const QString kavra = QStringLiteral("application/x-kavra-plugin");
    QTest::newRow("in-view") << "movie" << QRect(10, 20, 120, 60) << 0 << true << "EMBED" << kavra;
    QTest::newRow("z-index") << "raised" << QRect(200, 20, 100, 50) << 5 << true << "EMBED"
                             << kavra;
    QTest::newRow("visibility-hidden")
        << "hidden" << QRect(320, 20, 100, 50) << 0 << false << "EMBED" << kavra;
    QTest::newRow("scrolled-out-of-view")
        << "below" << QRect(10, 3000, 100, 50) << 0 << true << "EMBED" << kavra;
    QTest::newRow("outside-the-document")
        << "outside" << QRect(-500, -500, 100, 50) << 0 << false << "EMBED" << kavra;
    QTest::newRow("object") << "player" << QRect(440, 20, 100, 50) << 0 << true << "OBJECT"
                            << "application/x-shockwave-flash";
}

void tst_Plugins::elementAnswers()
{
    QFETCH(QString, id);
    QFETCH(QRect, rect);
    QFETCH(int, zIndex);
    QFETCH(bool, visible);
    QFETCH(QString, tag);
    QFETCH(QString, mimeType);

    PluginPage page("plugins/page.html");
    QVERIFY(page.loaded);
    const auto widgets = byId(page.browser->GetPluginWidgets());
    const auto found = widgets.find(id.toStdString());
    QVERIFY(found != widgets.end());
    const KavraPluginWidget &widget = found->second;
    QCOMPARE(QRect(widget.GetX(), widget.GetY(), widget.GetWidth(), widget.GetHeight()), rect);
    QCOMPARE(widget.GetZIndex(), zIndex);
    QCOMPARE(widget.IsVisible(), visible);
    QCOMPARE(QString::fromStdString(widget.GetTagName()), tag);
    QCOMPARE(QString::fromStdString(widget.GetMimeType()), mimeType);
}

void tst_Plugins::attributesAndScript()
{
    PluginPage page("plugins/page.html");
    QVERIFY(page.loaded);
    const KavraPluginWidget movie = byId(page.browser->GetPluginWidgets()).at("movie");
    QCOMPARE(movie.GetName(), std::string("movie-name"));
    QVERIFY(movie.HasAttribute("SRC"));
    QVERIFY(movie.HasAttribute("src"));
    QVERIFY(!movie.HasAttribute("data"));
    QCOMPARE(movie.GetAttribute("src"), std::string("movie.swf"));
    QCOMPARE(movie.GetAttribute("missing"), std::string());
    movie.SetAttribute("data-state", nullptr);
    QVERIFY(movie.HasAttribute("data-state"));
    QCOMPARE(movie.GetAttribute("data-state"), std::string());
    movie.SetAttribute("data-state", "playing");
    QCOMPARE(page.browser->ExecuteJavaScript("document.getElementById('movie').dataset.state"),
        std::string("playing"));
    QCOMPARE(movie.ExecuteJS("this.id + ':' + this.getAttribute('data-state')"),
        std::string("movie:playing"));
    QCOMPARE(movie.ExecuteJS("this.nonsense("), std::string());
    // The list keeps the live element: it answers for the page as it is now.
    page.browser->ExecuteJavaScript("document.getElementById('movie').style.left = '30px'");
    QVERIFY(page.session.pumpUntil([&] { return movie.GetX() == 30; }, 2000));
}

void tst_Plugins::noPixelsOfTheirOwn()
{
    PluginPage page("plugins/page.html");
    QVERIFY(page.loaded);
    for (const KavraPluginWidget &widget : page.browser->GetPluginWidgets()) {
        QVERIFY(!widget.GetPixelData());
        QCOMPARE(widget.GetStride(), 0);
        QCOMPARE(widget.GetPixelRGBA(0, 0), 0u);
        QVERIFY(widget.IsDirty());
        QVERIFY(widget.IsDirty());
    }
}

void tst_Plugins::defaultWidgetOnlyStoresTheFlag()
{
    const KavraPluginWidget widget;
    QVERIFY(!widget.IsFullScreen());
    widget.SetFullScreen(true, true, false);
    QVERIFY(widget.IsFullScreen());
    widget.SetFullScreen(false, false, false);
    QVERIFY(!widget.IsFullScreen());
    QVERIFY(!widget.GetHandle());
    QCOMPARE(widget.GetWidth(), 0);
    QCOMPARE(widget.GetID(), std::string());
    QVERIFY(!widget.HasAttribute("id"));
    QCOMPARE(widget.ExecuteJS("1 + 1"), std::string());
}

void tst_Plugins::widgetOutlivesItsBrowser()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480);
    QVERIFY(loadAndWait(session, browser, dataUrl("plugins/twins.html")));
    const KavraPluginWidget kept = browser->GetPluginWidgets().at(0);
    session.destroyBrowser(browser);
    session.manager().PumpEvents();
    // With its browser gone the widget only keeps its own flag.
    kept.SetFullScreen(true, true, false);
    QVERIFY(kept.IsFullScreen());
    kept.SetFullScreen(false, false, false);
    QVERIFY(!kept.IsFullScreen());
}

void tst_Plugins::fullScreenMovesBetweenWidgets()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("plugins/page.html").c_str());

    enum { Loading, Restoring, Done } phase = Loading;
    KavraPluginWidget a, b;
    int pageStride = 0, strideOfA = 0, strideOfB = 0;
    unsigned char *pageData = nullptr;
    bool aDataDiffers = false, clearedOnLeave = false, bStillFlagged = false, aFlagged = true;
    listener.onCall = [&](const std::string &name) {
        if (name != "OnDirty" || listener.count("OnLoadFinished") == 0)
            return;
        if (phase == Loading && pixelIs(browser, 600, 400, PageBgra)) {
            pageStride = browser->GetSurfaceStride();
            pageData = browser->GetSurfaceData();
            const auto widgets = byId(browser->GetPluginWidgets());
            a = widgets.at("movie");
            b = widgets.at("raised");
            a.SetFullScreen(true, false, false);
            strideOfA = browser->GetSurfaceStride();
            aDataDiffers = browser->GetSurfaceData() && browser->GetSurfaceData() != pageData;
            b.SetFullScreen(true, false, false);
            strideOfB = browser->GetSurfaceStride();
            a.SetFullScreen(false, false, false);
            // Leaving clears the page surface until the next paint.
            clearedOnLeave
                = browser->GetSurfaceData() == pageData && !pixelIs(browser, 600, 400, PageBgra);
            phase = Restoring;
        } else if (phase == Restoring && pixelIs(browser, 600, 400, PageBgra)) {
            bStillFlagged = b.IsFullScreen();
            aFlagged = a.IsFullScreen();
            phase = Done;
        }
    };
    QVERIFY(session.runUntil([&] { return phase == Done; }));
    QCOMPARE(pageStride, 640 * 4);
    QCOMPARE(strideOfA, 120 * 4);
    QVERIFY(aDataDiffers);
    QCOMPARE(strideOfB, 100 * 4);
    QVERIFY(clearedOnLeave);
    QVERIFY(bStillFlagged);
    QVERIFY(!aFlagged);
}

void tst_Plugins::pluginDirtyFollowsEachListenersDirty()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480);
    std::vector<std::string> journal;
    RecordingListener first("a", &journal), second("b", &journal);
    browser->AddListener(&first);
    browser->AddListener(&second);
    browser->LoadURL(dataUrl("plugins/dirty.html").c_str());

    enum { Loading, SpotChanged, PageChanged, Done } phase = Loading;
    int quiet = 0;
    std::vector<std::string> spotJournal, pageJournal;
    std::vector<std::string> dirtyIds;
    const bool ok = session.runUntil([&] {
        switch (phase) {
        case Loading:
            // A quiet spell after the first paint of the loaded page.
            if (first.count("OnLoadFinished") == 0 || !pixelIs(browser, 600, 400, PageBgra))
                return false;
            if (++quiet < 40)
                return false;
            journal.clear();
            browser->ExecuteJavaScript("document.getElementById('spot').style.background = 'red'");
            phase = SpotChanged;
            return false;
        case SpotChanged:
            if (second.count("OnDirty") == 0 || journal.empty() || journal.back() != "b:OnDirty()")
                return false;
            spotJournal = journal;
            journal.clear();
            first.dirtyPlugins.clear();
            second.dirtyPlugins.clear();
            browser->ExecuteJavaScript("document.body.style.background = 'rgb(0, 200, 0)'");
            phase = PageChanged;
            return false;
        case PageChanged:
            if (journal.size() < 4)
                return false;
            pageJournal.assign(journal.begin(), journal.begin() + 4);
            for (const KavraPluginWidget &widget : second.dirtyPlugins)
                dirtyIds.push_back(widget.GetID());
            phase = Done;
            return true;
        case Done:
            return true;
        }
        return false;
    });
    QVERIFY(ok);
    // A paint away from the plugin reports no plugin.
    for (const std::string &entry : spotJournal)
        QVERIFY2(entry.find("OnPluginDirty") == std::string::npos, entry.c_str());
    const std::vector<std::string> expected { "a:OnDirty()", "a:OnPluginDirty()", "b:OnDirty()",
        "b:OnPluginDirty()" };
    QCOMPARE(pageJournal, expected);
    // The far plugin lies outside the painted viewport.
    QCOMPARE(dirtyIds, std::vector<std::string> { "near" });
}

KAVRA_HOST_TEST_MAIN(tst_Plugins)
#include "tst_plugins.moc"
