// Pixels as a legacy host reads them: painted while it only pumps, into the
// library's surface or the host's own memory, with OnDirty per listener per
// render step and the host's control over when page changes are painted.
#include "HostHarness.h"
#include "LoadedPage.h"
#include "MessageCapture.h"
#include "RecordingListener.h"
#include "SurfaceBoundRows.h"

#include <Kavra.h>

#include <QSize>
#include <QStringList>
#include <QtTest>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// The background of the solid and marks fixtures, rgb(10, 120, 200), as a
// premultiplied ARGB32 pixel, and the marks' red.
const uint32_t Solid = 0xff0a78c8;
const uint32_t Red = 0xffff0000;
// A value no fixture paints: where it survives, nothing was painted.
const uint32_t Marker = 0x12345678;

uint32_t pixel(IKavraBrowser *browser, int x, int y)
{
    uint32_t value = 0;
    std::memcpy(&value, browser->GetSurfaceData() + y * browser->GetSurfaceStride() + x * 4, 4);
    return value;
}

void setPixel(IKavraBrowser *browser, int x, int y, uint32_t value)
{
    std::memcpy(browser->GetSurfaceData() + y * browser->GetSurfaceStride() + x * 4, &value, 4);
}

// A browser on a loaded fixture page, painted and quiet, with no calls
// recorded yet.
struct PaintedPage : LoadedPage
{
    explicit PaintedPage(const std::string &fixture, int width = 320, int height = 240)
        : LoadedPage(fixture, width, height)
    {
        // Quiet for a while after the load's renders, so that what a test
        // records comes from its own calls.
        QuietWatch quiet(listener, 100);
        loaded = loaded
            && session.pumpUntil([&] { return listener.count("OnDirty") > 0 && quiet.reached(); });
        listener.clear();
    }
};

} // namespace

class tst_LegacyRendering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pumpingAlonePaints();
    void changesOfOnePassAreOneRender();
    void throttle_data();
    void throttle();
    void leavingTheThrottleRendersAtOnce();
    void repaintTrackingOffStillScrolls();
    void scrollMovesKeptRowsAndRendersTheStrip();
    void resizeKeepsALargeEnoughSurface();
    void sizesBeyondTheBoundAreClamped_data();
    void sizesBeyondTheBoundAreClamped();
    void paintsIntoTheHostsMemory();
    void nullHostSurface();
    void repaintNotifiesEachListenerWithItsPlugins();
    void noNativeHandle();
};

void tst_LegacyRendering::pumpingAlonePaints()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240, false);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("solid.html").c_str());
    QVERIFY(session.pumpUntil(
        [&] { return listener.count("OnLoadFinished") > 0 && pixel(browser, 319, 239) == Solid; }));
    QVERIFY(listener.count("OnDirty") > 0);
    QCOMPARE(pixel(browser, 0, 0), Solid);
}

void tst_LegacyRendering::changesOfOnePassAreOneRender()
{
    PaintedPage page("legacy/marks.html");
    QVERIFY(page.loaded);
    std::vector<std::string> journal;
    RecordingListener first("first", &journal);
    RecordingListener second("second", &journal);
    page.browser->RemoveListener(&page.listener);
    page.browser->AddListener(&first);
    page.browser->AddListener(&second);
    // Inside the marks' bounding box but on none of them; and outside it.
    setPixel(page.browser, 80, 80, Marker);
    setPixel(page.browser, 115, 5, Marker);
    setPixel(page.browser, 5, 115, Marker);

    page.browser->ExecuteJavaScript("mark()");
    QVERIFY(page.session.pumpUntil([&] { return !journal.empty(); }));
    QVERIFY(page.session.quietFor(100, [&] { return journal.size() > 2; }));
    QCOMPARE(journal, (std::vector<std::string> { "first:OnDirty()", "second:OnDirty()" }));
    // One render of the box around (0, 0, 10, 10), (100, 100, 10, 10) and
    // (50, 0, 10, 10).
    QCOMPARE(pixel(page.browser, 80, 80), Solid);
    QCOMPARE(pixel(page.browser, 115, 5), Marker);
    QCOMPARE(pixel(page.browser, 5, 115), Marker);
    QCOMPARE(pixel(page.browser, 5, 5), Red);
    QCOMPARE(pixel(page.browser, 55, 5), Red);
    QCOMPARE(pixel(page.browser, 105, 109), Red);
}

void tst_LegacyRendering::throttle_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("lower case") << QByteArray("throttlefps");
    QTest::newRow("upper case") << QByteArray("THROTTLEFPS");
    QTest::newRow("mixed case") << QByteArray("ThRoTtLeFpS");
}

void tst_LegacyRendering::throttle()
{
    QFETCH(QByteArray, key);
    PaintedPage page("solid.html");
    QVERIFY(page.loaded);
    page.browser->SetConfig(key.constData(), 25);
    // The page changes every few milliseconds; 25 renders a second at most.
    page.browser->ExecuteJavaScript(
        "var n = 0; setInterval(function () {"
        " document.body.style.background = 'rgb(' + (++n % 256) + ',0,0)'"
        " }, 4)");
    // No more than 12 renders in the 400 ms after the first.
    QVERIFY(page.session.pumpUntil([&] { return page.listener.count("OnDirty") > 0; }));
    const bool throttled
        = page.session.quietFor(400, [&] { return page.listener.count("OnDirty") > 12; });
    QVERIFY2(throttled, QByteArray::number(page.listener.count("OnDirty")).constData());
}

void tst_LegacyRendering::leavingTheThrottleRendersAtOnce()
{
    PaintedPage page("legacy/marks.html");
    QVERIFY(page.loaded);
    // One render a second: the change waits in the collector.
    page.browser->SetConfig("throttlefps", 1);
    QVERIFY(page.session.quietFor(50, [&] { return page.listener.count("OnDirty") > 0; }));
    page.browser->ExecuteJavaScript("mark()");
    QVERIFY(page.session.quietFor(100, [&] { return page.listener.count("OnDirty") > 0; }));
    QCOMPARE(pixel(page.browser, 5, 5), Solid);
    // Back to immediate: what was collected is rendered inside the call.
    page.browser->SetConfig("throttlefps", 0);
    QCOMPARE(page.listener.count("OnDirty"), 1);
    QCOMPARE(pixel(page.browser, 5, 5), Red);
    // And the next change on the next passes.
    page.browser->ExecuteJavaScript("document.getElementById('a').style.background = 'rgb(0,0,0)'");
    QVERIFY(page.session.pumpUntil([&] { return pixel(page.browser, 5, 5) == 0xff000000; }, 1000));
}

void tst_LegacyRendering::repaintTrackingOffStillScrolls()
{
    PaintedPage page("legacy/stripes.html", 640, 480);
    QVERIFY(page.loaded);
    const uint32_t bottom = pixel(page.browser, 10, 470);
    page.browser->SetConfig("EnableRepaint", false);
    // The bands at page rows 40 and 480 turn red (the body's first child is
    // its script).
    page.browser->ExecuteJavaScript("document.body.children[3].style.background = 'rgb(255,0,0)';"
                                    "document.body.children[25].style.background = 'rgb(255,0,0)'");
    QVERIFY(page.session.quietFor(150, [&] { return page.listener.count("OnDirty") > 0; }));
    QVERIFY(pixel(page.browser, 10, 45) != Red);

    // A scroll moves the pixels as they were painted and renders the strip
    // it exposes from the page as it is now.
    page.browser->ScrollBy(0, 40);
    QVERIFY(page.session.pumpUntil([&] { return page.listener.count("OnDirty") > 0; }));
    QCOMPARE(pixel(page.browser, 10, 430), bottom);
    QCOMPARE(pixel(page.browser, 10, 445), Red);
    QVERIFY(pixel(page.browser, 10, 5) != Red);

    // On again: the whole surface at once, inside the call.
    page.listener.clear();
    page.browser->SetConfig("enablerepaint", true);
    QCOMPARE(page.listener.names(), std::vector<std::string> { "OnDirty" });
    QCOMPARE(pixel(page.browser, 10, 5), Red);
}

void tst_LegacyRendering::scrollMovesKeptRowsAndRendersTheStrip()
{
    PaintedPage page("legacy/stripes.html", 640, 480);
    QVERIFY(page.loaded);
    std::vector<uint32_t> host(640 * 480);
    page.browser->SetGlobalSurface(host.data());
    page.browser->Repaint();
    // Rows the page never shows: whatever still holds them was moved.
    for (int y = 0; y < 480; ++y)
        host[size_t(y) * 640] = Marker - uint32_t(y);
    page.listener.clear();

    page.browser->ScrollBy(0, 40);
    QVERIFY(page.session.pumpUntil([&] { return page.listener.count("OnDirty") > 0; }));
    QVERIFY(page.session.quietFor(50, [&] { return page.listener.count("OnDirty") > 1; }));
    QCOMPARE(page.listener.names(), std::vector<std::string> { "OnDirty" });
    int moved = 0;
    for (int y = 0; y < 440; ++y)
        moved += host[size_t(y) * 640] == Marker - uint32_t(y + 40) ? 1 : 0;
    QCOMPARE(moved, 440);
    int rendered = 0;
    for (int y = 440; y < 480; ++y)
        rendered += host[size_t(y) * 640] == host[size_t(y) * 640 + 1] ? 1 : 0;
    QCOMPARE(rendered, 40);
}

void tst_LegacyRendering::resizeKeepsALargeEnoughSurface()
{
    PaintedPage page("solid.html", 640, 480);
    QVERIFY(page.loaded);
    QCOMPARE(page.browser->GetSurfaceStride(), 2560);
    const struct
    {
        int width, height, stride;
    } steps[] = { { 1024, 768, 4096 }, { 800, 600, 4096 }, { 1200, 600, 4800 }, { 0, 0, 4800 },
        { -5, -7, 4800 }, { 100, INT_MIN, 4800 } };
    for (const auto &step : steps) {
        page.listener.clear();
        page.browser->Resize(step.width, step.height);
        QCOMPARE(page.browser->GetSurfaceStride(), step.stride);
        // Each resize renders the new view before it returns.
        QCOMPARE(page.listener.names(), std::vector<std::string> { "OnDirty" });
        int width = -1;
        int height = -1;
        page.browser->GetScrollPosition(nullptr, nullptr, &width, &height);
        QCOMPARE(width, qMax(step.width, 0));
        QCOMPARE(height, qMax(step.height, 0));
    }
    page.browser->Resize(800, 600);
    QCOMPARE(pixel(page.browser, 799, 599), Solid);
}

void tst_LegacyRendering::sizesBeyondTheBoundAreClamped_data()
{
    addSurfaceBoundRows();
}

void tst_LegacyRendering::sizesBeyondTheBoundAreClamped()
{
    QFETCH(bool, throughInit);
    QFETCH(QSize, asked);
    QFETCH(QSize, view);
    MessageCapture messages;
    // Init's size is the one asked; Resize's comes after a 320 x 240 Init,
    // whose surface stays when the view is given no size.
    // A view of no size never paints: its load is what is waited for.
    const int initWidth = throughInit ? asked.width() : 320;
    const int initHeight = throughInit ? asked.height() : 240;
    std::unique_ptr<LoadedPage> holder(throughInit && view.isEmpty()
            ? new LoadedPage("solid.html", initWidth, initHeight)
            : new PaintedPage("solid.html", initWidth, initHeight));
    LoadedPage &page = *holder;
    QVERIFY(page.loaded);
    if (!throughInit)
        page.browser->Resize(asked.width(), asked.height());

    int width = -1;
    int height = -1;
    page.browser->GetScrollPosition(nullptr, nullptr, &width, &height);
    QCOMPARE(QSize(width, height), view);
    const QStringList warnings = messages.lines(QtWarningMsg).filter("KAVRA: ");
    if (view == asked.expandedTo(QSize(0, 0))) {
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    } else {
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(throughInit ? "Init" : "Resize"),
            qPrintable(warnings.first()));
    }
    if (view.isEmpty()) {
        QCOMPARE(page.browser->GetSurfaceStride(), throughInit ? 0 : 320 * 4);
        return;
    }
    QCOMPARE(page.browser->GetSurfaceStride(), view.width() * 4);
    // The surface holds the whole view: its last pixel was painted (a
    // smaller buffer shows in the sanitizer build).
    QVERIFY(page.session.pumpUntil(
        [&] { return pixel(page.browser, view.width() - 1, view.height() - 1) == Solid; }));
}

void tst_LegacyRendering::paintsIntoTheHostsMemory()
{
    PaintedPage page("solid.html", 320, 240);
    QVERIFY(page.loaded);
    std::vector<uint32_t> host(320 * 240, Marker);
    page.browser->SetGlobalSurface(host.data());
    QCOMPARE(static_cast<void *>(page.browser->GetSurfaceData()), static_cast<void *>(host.data()));
    QCOMPARE(page.browser->GetSurfaceStride(), 1280);
    page.browser->ExecuteJavaScript("document.body.style.background = 'rgb(255,0,0)'");
    QVERIFY(page.session.pumpUntil([&] { return host.back() == Red; }));
    QCOMPARE(host.front(), Red);

    // Every resize lays the surface over the same memory at the new size.
    std::fill(host.begin(), host.end(), Marker);
    page.browser->Resize(160, 120);
    QCOMPARE(static_cast<void *>(page.browser->GetSurfaceData()), static_cast<void *>(host.data()));
    QCOMPARE(page.browser->GetSurfaceStride(), 640);
    QCOMPARE(host[160 * 120 - 1], Red);
    QCOMPARE(host[160 * 120], Marker);
}

void tst_LegacyRendering::nullHostSurface()
{
    PaintedPage page("solid.html", 320, 240);
    QVERIFY(page.loaded);
    page.browser->SetGlobalSurface(nullptr);
    QVERIFY(!page.browser->GetSurfaceData());
    QCOMPARE(page.browser->GetSurfaceStride(), 0);
    // Nothing to paint into, but the host still hears of every render: the
    // Repaint's inside the call, the scroll's and the change's on a pass.
    page.browser->Repaint();
    QCOMPARE(page.listener.count("OnDirty"), 1);
    page.browser->ScrollBy(0, 10);
    page.browser->ExecuteJavaScript("document.body.style.background = 'rgb(255,0,0)'");
    QVERIFY(page.session.pumpUntil([&] { return page.listener.count("OnDirty") >= 2; }));
    // The next Resize gives the browser memory of its own again.
    page.browser->Resize(100, 100);
    QVERIFY(page.browser->GetSurfaceData());
    QCOMPARE(pixel(page.browser, 99, 99), Red);
}

void tst_LegacyRendering::repaintNotifiesEachListenerWithItsPlugins()
{
    PaintedPage page("legacy/videos.html", 640, 480);
    QVERIFY(page.loaded);
    QCOMPARE(page.browser->GetPluginWidgets().size(), size_t(3));
    std::vector<std::string> journal;
    RecordingListener first("first", &journal);
    RecordingListener second("second", &journal);
    page.browser->AddListener(&first);
    page.browser->AddListener(&second);
    page.browser->RemoveListener(&page.listener);
    page.browser->Repaint();
    const std::vector<std::string> expected { "first:OnDirty()", "first:OnPluginDirty()",
        "first:OnPluginDirty()", "first:OnPluginDirty()", "second:OnDirty()",
        "second:OnPluginDirty()", "second:OnPluginDirty()", "second:OnPluginDirty()" };
    QCOMPARE(journal, expected);
    // A scroll tells of the pixels alone.
    journal.clear();
    page.browser->ScrollBy(0, 10);
    QVERIFY(page.session.pumpUntil([&] { return journal.size() >= 2; }));
    QCOMPARE(journal, (std::vector<std::string> { "first:OnDirty()", "second:OnDirty()" }));
}

void tst_LegacyRendering::noNativeHandle()
{
    PaintedPage page("solid.html", 64, 64);
    MessageCapture messages;
    QVERIFY(!page.browser->GetBrowserNativeHandle());
    QVERIFY(!page.browser->GetBrowserNativeHandle());
    const QStringList warnings = messages.lines(QtWarningMsg);
    QCOMPARE(warnings.size(), 2);
    QVERIFY(warnings.first().contains(QLatin1String("GetSurfaceData")));
    QVERIFY(warnings.first().contains(QLatin1String("GetSurfaceStride")));
}

KAVRA_HOST_TEST_MAIN(tst_LegacyRendering)
#include "tst_legacy_rendering.moc"
