// How large a surface is and how a host learns it: GetSurfaceSize tells what
// GetSurfaceData holds, which by default is at most 1280 x 720 whatever the
// browser's size, and with BrowserManager::SetLargeSurfaces the whole of a
// full-HD page; and no host size, however wrong, makes a view or a surface
// beyond 3840 x 2160.
#include "HostHarness.h"
#include "MessageCapture.h"
#include "RecordingListener.h"
#include "SurfaceBoundRows.h"

#include <Kavra.h>

#include <QImage>
#include <QStringList>
#include <QtTest>

#include <climits>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const QRgb Magenta = qRgb(255, 0, 255);
const QRgb Red = qRgb(255, 0, 0);

QSize surfaceSize(IKavraBrowser *browser)
{
    int width = -1;
    int height = -1;
    browser->GetSurfaceSize(&width, &height);
    return QSize(width, height);
}

// The surface as GetSurfaceSize says to read it: every row of it is read,
// so a size beyond the buffer shows in the sanitizer build.
QImage surfaceCopy(IKavraBrowser *browser)
{
    const QSize size = surfaceSize(browser);
    const unsigned char *data = browser->GetSurfaceData();
    if (!data || size.isEmpty())
        return QImage();
    return QImage(data, size.width(), size.height(), browser->GetSurfaceStride(),
        QImage::Format_ARGB32_Premultiplied)
        .copy();
}

// Painted and loaded: the top-left corner square is there.
bool shows(IKavraBrowser *browser, const RecordingListener &listener)
{
    const QImage image = surfaceCopy(browser);
    return listener.count("OnLoadFinished") > 0 && !image.isNull() && image.pixel(5, 5) == Red;
}

} // namespace

class tst_LargeSurfaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultKeepsTheRenderHostSize();
    void fullHdBrowserGetsTheWholePage();
    void outgrownSurfaceIsReplaced();
    void nullPointersAreSkipped();
    void sizesBeyondTheBoundAreClamped_data();
    void sizesBeyondTheBoundAreClamped();
};

void tst_LargeSurfaces::defaultKeepsTheRenderHostSize()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(1920, 1080);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("surface/corners.html").c_str());
    QImage image;
    QSize view;
    int stride = 0;
    QVERIFY(session.runUntil([&] {
        image = surfaceCopy(browser);
        view = QSize(browser->GetWidth(), browser->GetHeight());
        stride = browser->GetSurfaceStride();
        return shows(browser, listener);
    }));
    QCOMPARE(view, QSize(1920, 1080));
    // Fewer rows than GetHeight: a host that read 1080 of them read past
    // the buffer.
    QCOMPARE(image.size(), QSize(1280, 720));
    QCOMPARE(stride, 1280 * 4);
}

void tst_LargeSurfaces::fullHdBrowserGetsTheWholePage()
{
    HostSession session;
    session.manager().SetLargeSurfaces(true);
    IKavraBrowser *small = session.createBrowser(320, 240);
    IKavraBrowser *browser = session.createBrowser(1920, 1080);
    RecordingListener listener;
    RecordingListener smallListener;
    browser->AddListener(&listener);
    small->AddListener(&smallListener);
    browser->LoadURL(dataUrl("surface/corners.html").c_str());
    small->LoadURL(dataUrl("surface/corners.html").c_str());
    QImage image;
    QImage smallImage;
    int stride = 0;
    QVERIFY(session.runUntil([&] {
        image = surfaceCopy(browser);
        smallImage = surfaceCopy(small);
        stride = browser->GetSurfaceStride();
        return shows(browser, listener) && shows(small, smallListener)
            && image.pixel(1910, 1070) == Magenta;
    }));
    QCOMPARE(image.size(), QSize(1920, 1080));
    QCOMPARE(stride, 1920 * 4);
    QCOMPARE(image.pixel(1910, 5), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(5, 1070), qRgb(0, 0, 255));
    // Each browser keeps a surface of its own size.
    QCOMPARE(smallImage.size(), QSize(320, 240));
    QCOMPARE(smallImage.pixel(315, 235), Magenta);
}

void tst_LargeSurfaces::outgrownSurfaceIsReplaced()
{
    HostSession session;
    session.manager().SetLargeSurfaces(true);
    IKavraBrowser *browser = session.createBrowser(800, 600);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("surface/corners.html").c_str());
    const unsigned char *firstData = nullptr;
    const unsigned char *secondData = nullptr;
    QImage image;
    QVERIFY(session.runSteps({
        [&] {
            image = surfaceCopy(browser);
            return shows(browser, listener) && image.pixel(795, 595) == Magenta;
        },
        [&] {
            firstData = browser->GetSurfaceData();
            browser->Resize(1920, 1080);
            return true;
        },
        [&] {
            image = surfaceCopy(browser);
            secondData = browser->GetSurfaceData();
            return image.size() == QSize(1920, 1080) && image.pixel(1910, 1070) == Magenta;
        },
    }));
    QVERIFY(secondData != firstData);
    QCOMPARE(image.pixel(5, 5), Red);
    // The old corner was painted over with the page's background.
    QCOMPARE(image.pixel(795, 595), qRgb(255, 255, 255));
}

void tst_LargeSurfaces::nullPointersAreSkipped()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(200, 100);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("surface/corners.html").c_str());
    int width = -1;
    int height = -1;
    QVERIFY(session.runUntil([&] {
        if (!shows(browser, listener))
            return false;
        browser->GetSurfaceSize(nullptr, &height);
        browser->GetSurfaceSize(&width, nullptr);
        browser->GetSurfaceSize(nullptr, nullptr);
        return true;
    }));
    QCOMPARE(width, 200);
    QCOMPARE(height, 100);
}

void tst_LargeSurfaces::sizesBeyondTheBoundAreClamped_data()
{
    addSurfaceBoundRows();
}

void tst_LargeSurfaces::sizesBeyondTheBoundAreClamped()
{
    QFETCH(bool, throughInit);
    QFETCH(QSize, asked);
    QFETCH(QSize, view);
    HostSession session;
    session.manager().SetLargeSurfaces(true);
    MessageCapture messages;
    IKavraBrowser *browser = throughInit ? session.createBrowser(asked.width(), asked.height())
                                         : session.createBrowser(320, 240);
    if (!throughInit)
        browser->Resize(asked.width(), asked.height());
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("surface/corners.html").c_str());

    QCOMPARE(QSize(browser->GetWidth(), browser->GetHeight()), view);
    const QStringList warnings = messages.lines(QtWarningMsg).filter("KAVRA: ");
    if (view == asked.expandedTo(QSize(0, 0))) {
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    } else {
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(throughInit ? "Init" : "Resize")
                && warnings.first().contains(
                    QStringLiteral("%1 x %2").arg(view.width()).arg(view.height())),
            qPrintable(warnings.first()));
    }

    if (view.isEmpty()) {
        // As before the bound: no surface at all.
        bool surface = true;
        int stride = -1;
        QVERIFY(session.runUntil([&] {
            surface = browser->GetSurfaceData();
            stride = browser->GetSurfaceStride();
            return listener.count("OnLoadFinished") > 0;
        }));
        QVERIFY(!surface);
        QCOMPARE(stride, 0);
        return;
    }
    // Every row of the surface is read: a buffer smaller than it says
    // shows in the sanitizer build.
    QImage image;
    int stride = 0;
    QVERIFY(session.runUntil([&] {
        image = surfaceCopy(browser);
        stride = browser->GetSurfaceStride();
        return shows(browser, listener) && image.size() == view
            && image.pixel(view.width() - 5, view.height() - 5) == Magenta;
    }));
    QCOMPARE(stride, view.width() * 4);
}

KAVRA_HOST_TEST_MAIN(tst_LargeSurfaces)
#include "tst_largesurfaces.moc"
