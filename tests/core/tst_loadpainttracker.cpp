// When OnLoadPainted is due, against a view whose paints and pending work
// the test sets: the answer comes two queued hops after the load, after the
// notice of the paint that shows it, never for a load that was replaced,
// and not at all when nobody is to hear it.
#include "core/render/LoadPaintTracker.h"

#include "UnitTestMain.h"

#include <QCoreApplication>
#include <QObject>

#include <vector>

using namespace KAVRA;

namespace {

class FakeView : public LoadPaintTracker::View
{
public:
    quint64 paintCount() const override { return paints; }
    bool paintPending() const override { return pending; }
    void layOut() override
    {
        ++layouts;
        // Laying out may report what the load still owed.
        if (layoutReports)
            pending = true;
    }

    quint64 paints = 0;
    bool pending = false;
    bool layoutReports = false;
    int layouts = 0;
};

// A tracker over a fake view, recording its answers; wanted says whether
// anybody is to hear them.
struct Tracked
{
    explicit Tracked(bool wanted = true)
        : wanted(wanted)
    {
        tracker.setView(&view);
    }

    bool wanted;
    QObject context;
    FakeView view;
    std::vector<bool> answers;
    LoadPaintTracker tracker { &context, [this] { return wanted; },
        [this](bool ok) { answers.push_back(ok); } };
};

// Runs every queued hop now.
void runQueued()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

} // namespace

class tst_LoadPaintTracker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answerComesAfterThePaintThatShowsTheLoad_data();
    void answerComesAfterThePaintThatShowsTheLoad();
    void noAnswerForAReplacedLoad();
    void oneAnswerWhenTheNextLoadEndsBeforeTheHops();
    void noAnswerWithoutAViewOrAnyoneToTell_data();
    void noAnswerWithoutAViewOrAnyoneToTell();
};

void tst_LoadPaintTracker::answerComesAfterThePaintThatShowsTheLoad_data()
{
    // Paints the view made and their notices delivered when the load
    // finishes, what is pending, and how many more notices it takes.
    QTest::addColumn<int>("paints");
    QTest::addColumn<int>("notified");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("layoutReports");
    QTest::addColumn<int>("noticesNeeded");
    QTest::newRow("surface shows it already") << 3 << 3 << false << false << 0;
    QTest::newRow("last paint's notice on its way") << 3 << 2 << false << false << 1;
    QTest::newRow("something pending") << 3 << 3 << true << false << 1;
    QTest::newRow("pending and a notice on its way") << 3 << 2 << true << false << 2;
    QTest::newRow("layout reports what was owed") << 3 << 3 << false << true << 1;
}

void tst_LoadPaintTracker::answerComesAfterThePaintThatShowsTheLoad()
{
    QFETCH(int, paints);
    QFETCH(int, notified);
    QFETCH(bool, pending);
    QFETCH(bool, layoutReports);
    QFETCH(int, noticesNeeded);
    Tracked t;
    FakeView &view = t.view;
    std::vector<bool> &answers = t.answers;
    LoadPaintTracker &tracker = t.tracker;
    view.paints = quint64(notified);
    tracker.skipPaintsSoFar();
    view.paints = quint64(paints);
    view.pending = pending;
    view.layoutReports = layoutReports;

    tracker.loadStarted();
    tracker.loadFinished(false);
    tracker.loadAnnounced();
    // Nothing before the hops, whatever the surface shows.
    QVERIFY(answers.empty());
    runQueued();
    QCOMPARE(view.layouts, 1);
    for (int i = 0; i < noticesNeeded; ++i) {
        QVERIFY2(answers.empty(), "answered before the paint that shows the load");
        tracker.paintNotified();
    }
    QCOMPARE(answers, std::vector<bool>({ false }));
    // Once only.
    tracker.paintNotified();
    runQueued();
    QCOMPARE(answers.size(), size_t(1));
}

void tst_LoadPaintTracker::noAnswerForAReplacedLoad()
{
    Tracked t;
    FakeView &view = t.view;
    std::vector<bool> &answers = t.answers;
    LoadPaintTracker &tracker = t.tracker;
    tracker.loadFinished(true);
    tracker.loadAnnounced();
    // The next load starts before the hops have run.
    tracker.loadStarted();
    runQueued();
    tracker.paintNotified();
    QVERIFY(answers.empty());
    QCOMPARE(view.layouts, 0);
    // Its own end is answered.
    tracker.loadFinished(true);
    tracker.loadAnnounced();
    runQueued();
    QCOMPARE(answers, std::vector<bool>({ true }));
}

void tst_LoadPaintTracker::oneAnswerWhenTheNextLoadEndsBeforeTheHops()
{
    Tracked t;
    FakeView &view = t.view;
    std::vector<bool> &answers = t.answers;
    LoadPaintTracker &tracker = t.tracker;
    tracker.loadFinished(false);
    tracker.loadAnnounced();
    tracker.loadStarted();
    tracker.loadFinished(true);
    tracker.loadAnnounced();
    runQueued();
    // The first load's hops find it replaced: only the second is worked out.
    QCOMPARE(view.layouts, 1);
    QCOMPARE(answers, std::vector<bool>({ true }));
}

void tst_LoadPaintTracker::noAnswerWithoutAViewOrAnyoneToTell_data()
{
    QTest::addColumn<bool>("wanted");
    QTest::addColumn<bool>("viewGone");
    QTest::newRow("nobody to tell") << false << false;
    QTest::newRow("view gone") << true << true;
}

void tst_LoadPaintTracker::noAnswerWithoutAViewOrAnyoneToTell()
{
    QFETCH(bool, wanted);
    QFETCH(bool, viewGone);
    Tracked t(wanted);
    FakeView &view = t.view;
    std::vector<bool> &answers = t.answers;
    LoadPaintTracker &tracker = t.tracker;
    tracker.loadFinished(true);
    tracker.loadAnnounced();
    if (viewGone)
        tracker.setView(nullptr);
    runQueued();
    tracker.paintNotified();
    QVERIFY(answers.empty());
    // Nothing was forced on the engine either.
    QCOMPARE(view.layouts, 0);
}

KAVRA_UNIT_TEST_MAIN(tst_LoadPaintTracker)

#include "tst_loadpainttracker.moc"
