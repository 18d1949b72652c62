// Pixels as a host reads them: surface, stride, change notification,
// thumbnails. Painting needs RunEventLoop, so each scenario has its own
// session.
#include "HostHarness.h"
#include "RecordingListener.h"
#include "StderrCapture.h"

#include <Kavra.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

// Counts the paint events of the render host's viewport: one per pass of
// the hidden view, whichever browsers it paints.
class PassCounter : public QObject
{
public:
    PassCounter()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (QGraphicsView *view = qobject_cast<QGraphicsView *>(widget))
                view->viewport()->installEventFilter(this);
        }
    }
    int passes = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        passes += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

class tst_Rendering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pumpingAloneNeverPaints();
    void runEventLoopPaintsRealPixels();
    void oneDirtyPerListenerPerPaintInOrder();
    void surfaceIsCappedByTheRenderHost();
    void resizeKeepsTheSurface();
    void onlyTheChangedBrowserIsNotified();
    void animationReachesTheHostAtFrameRate();
    void idleBrowserStaysIdle();
    void oneViewPassPerChangeWithTheSamePixels();
    void thumbnailIsAScaledJpeg();
    void thumbnailFailureIsReported();
};

void tst_Rendering::pumpingAloneNeverPaints()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480);
    RecordingListener listener;
    browser->AddListener(&listener);
    QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
    for (int i = 0; i < 50; ++i)
        session.manager().PumpEvents();
    QCOMPARE(listener.count("OnDirty"), 0);
    QCOMPARE(browser->GetSurfaceStride(), 0);
    QVERIFY(!browser->GetSurfaceData());
}

void tst_Rendering::runEventLoopPaintsRealPixels()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("solid.html").c_str());
    bool painted = false;
    int stride = 0;
    listener.onCall = [&](const std::string &name) {
        if (name == "OnDirty" && listener.count("OnLoadFinished") > 0
            && pixelIs(browser, 320, 240, SolidBgra)) {
            painted = pixelIs(browser, 0, 0, SolidBgra) && pixelIs(browser, 639, 479, SolidBgra);
            stride = browser->GetSurfaceStride();
        }
    };
    QVERIFY(session.runUntil([&] { return painted; }));
    QCOMPARE(stride, 640 * 4);
}

void tst_Rendering::oneDirtyPerListenerPerPaintInOrder()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    std::vector<std::string> journal;
    RecordingListener first("a", &journal), second("b", &journal);
    browser->AddListener(&first);
    browser->AddListener(&second);
    browser->LoadURL(dataUrl("solid.html").c_str());
    int changes = 0;
    int dirtyAtChange = 0;
    // Once the page has painted, change it three times, one change per
    // notification, and expect one OnDirty per change for each listener.
    second.onCall = [&](const std::string &name) {
        if (name != "OnDirty" || first.count("OnLoadFinished") == 0 || changes == 3)
            return;
        ++changes;
        dirtyAtChange = first.count("OnDirty");
        browser->ExecuteJavaScript(changes % 2 ? "document.body.style.background='red'"
                                               : "document.body.style.background='blue'");
    };
    QVERIFY(
        session.runUntil([&] { return changes == 3 && first.count("OnDirty") > dirtyAtChange; }));
    QCOMPARE(first.count("OnDirty"), second.count("OnDirty"));
    // Each listener hears its own call before the next listener is called.
    std::vector<std::string> dirties;
    for (const std::string &entry : journal) {
        if (entry.find("OnDirty") != std::string::npos)
            dirties.push_back(entry.substr(0, 1));
    }
    for (size_t i = 0; i < dirties.size(); ++i)
        QCOMPARE(dirties[i], std::string(i % 2 ? "b" : "a"));
}

void tst_Rendering::surfaceIsCappedByTheRenderHost()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(1920, 1080);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("solid.html").c_str());
    int stride = 0;
    listener.onCall = [&](const std::string &name) {
        if (name == "OnDirty")
            stride = browser->GetSurfaceStride();
    };
    QVERIFY(session.runUntil([&] { return stride != 0; }));
    QCOMPARE(stride, 1280 * 4);
}

void tst_Rendering::resizeKeepsTheSurface()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(640, 480);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("solid.html").c_str());
    int width = 0, height = 0, stride = 0;
    bool resized = false;
    listener.onCall = [&](const std::string &name) {
        if (name == "OnDirty" && !resized) {
            resized = true;
            browser->Resize(800, 600);
            width = browser->GetWidth();
            height = browser->GetHeight();
        } else if (name == "OnDirty") {
            stride = browser->GetSurfaceStride();
        }
    };
    QVERIFY(session.runUntil([&] { return stride != 0; }));
    QCOMPARE(width, 800);
    QCOMPARE(height, 600);
    QCOMPARE(stride, 2560);
}

void tst_Rendering::onlyTheChangedBrowserIsNotified()
{
    HostSession session;
    IKavraBrowser *left = session.createBrowser(320, 240);
    IKavraBrowser *right = session.createBrowser(320, 240);
    RecordingListener leftListener, rightListener;
    left->AddListener(&leftListener);
    right->AddListener(&rightListener);
    left->LoadURL(dataUrl("solid.html").c_str());
    right->LoadURL(dataUrl("solid.html").c_str());
    enum { Loading, Settling, Changed } phase = Loading;
    int settleTicks = 0;
    int rightDirtyBefore = 0;
    const bool ok = session.runUntil([&] {
        switch (phase) {
        case Loading:
            if (leftListener.count("OnDirty") && rightListener.count("OnDirty"))
                phase = Settling;
            return false;
        case Settling:
            // A quiet spell, so that the first paints are all delivered.
            if (++settleTicks < 40)
                return false;
            rightDirtyBefore = rightListener.count("OnDirty");
            leftListener.clear();
            left->ExecuteJavaScript("document.body.style.background='rgb(0, 255, 0)'");
            phase = Changed;
            settleTicks = 0;
            return false;
        case Changed:
            return leftListener.count("OnDirty") > 0 && ++settleTicks > 20;
        }
        return false;
    });
    QVERIFY(ok);
    QCOMPARE(rightListener.count("OnDirty"), rightDirtyBefore);
}

void tst_Rendering::animationReachesTheHostAtFrameRate()
{
    // A 50 ms blind sleep after every idle pass capped this at 20 per second.
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("animated.html").c_str());
    QElapsedTimer window;
    int dirtyAtStart = 0;
    int dirtyInWindow = 0;
    QVERIFY(session.runUntil([&] {
        if (!window.isValid()) {
            if (listener.count("OnDirty") == 0)
                return false;
            window.start();
            dirtyAtStart = listener.count("OnDirty");
            return false;
        }
        dirtyInWindow = listener.count("OnDirty") - dirtyAtStart;
        return window.elapsed() >= 1000;
    }));
    QVERIFY2(dirtyInWindow * 1000 > 25 * window.elapsed(),
        qPrintable(QStringLiteral("%1 OnDirty in %2 ms").arg(dirtyInWindow).arg(window.elapsed())));
}

void tst_Rendering::idleBrowserStaysIdle()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL(dataUrl("solid.html").c_str());
    // Once the page has painted and then been quiet for a while, a quiet
    // half second inside RunEventLoop: no paint reaches the host, and the
    // waiting loop does not spin.
    QuietWatch quiet(listener);
    QElapsedTimer window;
    int dirtyAtStart = 0;
    int dirtyInWindow = 0;
    qint64 cpuAtStart = 0;
    qint64 cpuInWindow = 0;
    const auto cpuMs = [] {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    };
    QVERIFY(session.runUntil([&] {
        if (!window.isValid()) {
            if (listener.count("OnLoadFinished") == 0 || listener.count("OnDirty") == 0
                || !quiet.reached())
                return false;
            window.start();
            dirtyAtStart = listener.count("OnDirty");
            cpuAtStart = cpuMs();
        }
        dirtyInWindow = listener.count("OnDirty") - dirtyAtStart;
        cpuInWindow = cpuMs() - cpuAtStart;
        return window.elapsed() >= 500;
    }));
    QCOMPARE(dirtyInWindow, 0);
    QVERIFY2(cpuInWindow < window.elapsed() / 2,
        qPrintable(QStringLiteral("%1 ms CPU in %2 ms").arg(cpuInWindow).arg(window.elapsed())));
}

void tst_Rendering::oneViewPassPerChangeWithTheSamePixels()
{
    // Each state of the page is reached by a small change in one browser and
    // painted in full by a fresh load in another: the surfaces must agree to
    // the byte, and each change must cost exactly one pass of the view.
    const int States = 4;
    const int QuietMs = 150;
    HostSession session;
    IKavraBrowser *changed = session.createBrowser(320, 240);
    // After the first browser: a second session builds its render host then.
    PassCounter counter;
    RecordingListener changedListener;
    changed->AddListener(&changedListener);
    changed->LoadURL(dataUrl("boxes.html").c_str());
    IKavraBrowser *reference = nullptr;
    RecordingListener referenceListener;

    QList<QByteArray> incremental, full;
    QVector<int> passesPerChange, dirtyPerChange;
    int state = 0;
    int passesAtChange = 0, dirtyAtChange = 0;
    QuietWatch changedQuiet(changedListener, QuietMs), referenceQuiet(referenceListener, QuietMs);
    // Calls act once the browser has painted and then stayed quiet.
    const auto settled = [](RecordingListener &listener, QuietWatch &quiet) {
        return listener.count("OnLoadFinished") > 0 && listener.count("OnDirty") > 0
            && quiet.reached();
    };
    QVERIFY(session.runUntil(
        [&] {
            if (state <= States) {
                // The change's own paint first, then the quiet after it: a
                // machine under load may take longer than the quiet period
                // to paint at all.
                if (state > 0 && changedListener.count("OnDirty") == dirtyAtChange)
                    return false;
                if (!settled(changedListener, changedQuiet))
                    return false;
                if (state > 0) {
                    passesPerChange << counter.passes - passesAtChange;
                    dirtyPerChange << changedListener.count("OnDirty") - dirtyAtChange;
                    incremental << surfaceBytes(changed);
                }
                if (++state > States)
                    return false;
                passesAtChange = counter.passes;
                dirtyAtChange = changedListener.count("OnDirty");
                changed->ExecuteJavaScript(QByteArray("show(" + QByteArray::number(state) + ")"));
                return false;
            }
            if (!reference) {
                reference = session.createBrowser(320, 240);
                reference->AddListener(&referenceListener);
            } else if (settled(referenceListener, referenceQuiet)) {
                full << surfaceBytes(reference);
                referenceListener.clear();
                referenceQuiet.restart();
            } else if (referenceListener.count("OnLoadStarted") > 0) {
                return false;
            }
            if (full.size() == States)
                return true;
            const std::string url = dataUrl("boxes.html") + "#" + std::to_string(full.size() + 1);
            reference->LoadURL(url.c_str());
            return false;
        },
        30000));
    const auto text = [](const QVector<int> &counts) {
        QStringList items;
        for (int count : counts)
            items << QString::number(count);
        return items.join(QLatin1Char(' '));
    };
    QVERIFY2(passesPerChange == QVector<int>(States, 1), qPrintable(text(passesPerChange)));
    QVERIFY2(dirtyPerChange == QVector<int>(States, 1), qPrintable(text(dirtyPerChange)));
    QCOMPARE(full.size(), States);
    for (int i = 0; i < States; ++i) {
        QVERIFY(!incremental[i].isEmpty());
        QVERIFY2(incremental[i] == full[i], qPrintable(QStringLiteral("state %1").arg(i + 1)));
        if (i > 0)
            QVERIFY2(incremental[i] != incremental[i - 1], "a change that changed no pixel");
    }
}

void tst_Rendering::thumbnailIsAScaledJpeg()
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + QStringLiteral("/thumb.png")).toStdString();
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(1280, 720);
    QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
    // Rendered from the page, so no painting pass is needed.
    browser->SaveThumbnail(file.c_str(), 160, 160);
    QImageReader reader(QString::fromStdString(file));
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(160, 90));
    const QRgb centre = image.pixel(80, 45);
    QVERIFY(qAbs(qRed(centre) - 10) < 8 && qAbs(qGreen(centre) - 120) < 8
        && qAbs(qBlue(centre) - 200) < 8);
}

void tst_Rendering::thumbnailFailureIsReported()
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(320, 240);
    QVERIFY(loadAndWait(session, browser, dataUrl("solid.html")));
    StderrCapture capture;
    browser->SaveThumbnail("/nonexistent-folder/thumb.jpg", 100, 100);
    browser->SaveThumbnail(nullptr, 100, 100);
    QCOMPARE(capture.text().count("Thumbnail save failure\n"), 2);
}

KAVRA_HOST_TEST_MAIN(tst_Rendering)
#include "tst_rendering.moc"
