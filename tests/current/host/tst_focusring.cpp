// The focus ring a television user sees across the room: the library's own
// on pages that style no focus, dark and light, once the focus moves; the
// host's colour, width, offset or style sheet instead; the page's own focus
// style over either; and what becomes of input the library refuses.
#include "HostHarness.h"
#include "RecordingListener.h"

#include <Kavra.h>

#include <QImage>
#include <QRegularExpression>
#include <QtMath>
#include <QtTest>

#include <functional>
#include <string>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const int Right = 275;

// The tiles of tiles.html: 200 x 120 pixels at y 100, t0 at x 100, t1 at 400.
const QRect Tile0(100, 100, 200, 120);
const QRect Tile1(400, 100, 200, 120);
const QRgb DarkTile = qRgb(40, 44, 60);
const QRgb DarkPage = qRgb(16, 16, 24);
const QRgb LightTile = qRgb(224, 224, 224);
const QRgb LightPage = qRgb(255, 255, 255);

using Action = std::function<void(IKavraBrowser *)>;

} // namespace

Q_DECLARE_METATYPE(Action)

namespace {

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
        .copy()
        .convertToFormat(QImage::Format_RGB32);
}

// Loads tiles.html?query in a 1280 x 720 browser and captures the surface
// first as loaded, then after each action (beforeLoad acts before the load
// starts). An action's paint is known to be on the surface when a marker
// the page turns a new colour in the same turn shows it: the marker's change
// repaints the whole view, also when the action changes nothing else.
QList<QImage> captureAfter(
    const std::string &query, const QList<Action> &actions, const Action &beforeLoad = Action())
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(1280, 720);
    RecordingListener listener;
    browser->AddListener(&listener);
    if (beforeLoad)
        beforeLoad(browser);
    browser->LoadURL((dataUrl("focus/tiles.html") + "?" + query).c_str());
    QList<QImage> captures;
    std::vector<std::function<bool()>> steps;
    const int marks = actions.size() + 1;
    for (int i = 0; i < marks; ++i) {
        steps.push_back([&, i] {
            if (i == 0 && listener.count("OnLoadFinished") == 0)
                return false;
            if (i > 0)
                actions.at(i - 1)(browser);
            browser->ExecuteJavaScript(("mark(" + std::to_string(i + 1) + ")").c_str());
            return true;
        });
        steps.push_back([&, i] {
            const QImage surface = surfaceCopy(browser);
            if (surface.isNull() || surface.pixel(1250, 690) != qRgb(i + 1, 100, 200))
                return false;
            captures.append(surface);
            return true;
        });
    }
    if (!session.runSteps(steps))
        return QList<QImage>();
    return captures;
}

qreal luminance(QRgb colour)
{
    auto linear = [](int channel) {
        const qreal c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour))
        + 0.0722 * linear(qBlue(colour));
}

qreal contrast(QRgb a, QRgb b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The pixels from the middle of one side of the tile outward, 24 of them.
QVector<QRgb> outward(const QImage &image, const QRect &tile, int side)
{
    QVector<QRgb> line;
    const QPoint centre = tile.center();
    for (int i = 0; i < 24; ++i) {
        const QPoint point = side == 0 ? QPoint(tile.right() + 1 + i, centre.y())
            : side == 1                ? QPoint(tile.left() - 1 - i, centre.y())
            : side == 2                ? QPoint(centre.x(), tile.bottom() + 1 + i)
                                       : QPoint(centre.x(), tile.top() - 1 - i);
        line.append(image.pixel(point));
    }
    return line;
}

// The longest run of pixels along the line that changed from before and
// stand out of both colours by at least 4.5 : 1.
int longestContrastingRun(
    const QVector<QRgb> &before, const QVector<QRgb> &after, QRgb tile, QRgb page)
{
    int longest = 0;
    int run = 0;
    for (int i = 0; i < after.size(); ++i) {
        const bool ring = after.at(i) != before.at(i) && contrast(after.at(i), tile) >= 4.5
            && contrast(after.at(i), page) >= 4.5;
        run = ring ? run + 1 : 0;
        longest = qMax(longest, run);
    }
    return longest;
}

// The 32 pixels right of t0's right edge as runs, "8 ffcc00, 3 000000",
// without the page's own background after the last other colour.
QString profile(const QImage &image, QRgb page)
{
    QList<QPair<int, QRgb>> runs;
    const int y = Tile0.center().y();
    for (int x = Tile0.right() + 1; x <= Tile0.right() + 32; ++x) {
        const QRgb colour = image.pixel(x, y);
        if (!runs.isEmpty() && runs.last().second == colour)
            ++runs.last().first;
        else
            runs.append(qMakePair(1, colour));
    }
    if (!runs.isEmpty() && runs.last().second == page)
        runs.removeLast();
    QStringList text;
    for (const auto &run : runs)
        text << QStringLiteral("%1 %2").arg(run.first).arg(
            run.second & 0xffffff, 6, 16, QLatin1Char('0'));
    return text.join(QStringLiteral(", "));
}

Action focusNext()
{
    return [](IKavraBrowser *browser) { browser->FocusNext(); };
}

Action arrowRight()
{
    return [](IKavraBrowser *browser) {
        browser->SetSpatialNavigation(true);
        browser->KeyDown(Right, 0);
        browser->KeyUp(Right, 0);
    };
}

Action focusStyle(const char *color, int width, int offset, const char *styleSheet)
{
    const QByteArray colorText = color ? QByteArray(color) : QByteArray();
    const QByteArray sheetText = styleSheet ? QByteArray(styleSheet) : QByteArray();
    return [=](IKavraBrowser *browser) {
        browser->SetFocusStyle(color ? colorText.constData() : nullptr, width, offset,
            styleSheet ? sheetText.constData() : nullptr);
    };
}

const char RingProfile[] = "3 000000, 4 ffffff, 3 000000";

} // namespace

class tst_FocusRing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ringFollowsTheFocus_data();
    void ringFollowsTheFocus();
    void hostFocusStyle_data();
    void hostFocusStyle();
    void hostFocusStyleHoldsForLaterPages();
    void ringPaintedWithoutFurtherChange_data();
    void ringPaintedWithoutFurtherChange();
    void widthZeroLeavesTheEnginesOutline();
    void pagesOwnFocusStyleWins_data();
    void pagesOwnFocusStyleWins();
};

void tst_FocusRing::ringFollowsTheFocus_data()
{
    QTest::addColumn<QString>("look");
    QTest::addColumn<bool>("arrows");
    QTest::addColumn<QRgb>("tile");
    QTest::addColumn<QRgb>("page");
    QTest::newRow("dark page, arrows") << "dark" << true << DarkTile << DarkPage;
    QTest::newRow("dark page, FocusNext") << "dark" << false << DarkTile << DarkPage;
    QTest::newRow("light page, arrows") << "light" << true << LightTile << LightPage;
    QTest::newRow("light page, FocusNext") << "light" << false << LightTile << LightPage;
}

void tst_FocusRing::ringFollowsTheFocus()
{
    QFETCH(QString, look);
    QFETCH(bool, arrows);
    QFETCH(QRgb, tile);
    QFETCH(QRgb, page);
    const Action move = arrows ? arrowRight() : focusNext();
    const QList<QImage> shots = captureAfter(look.toStdString(), { move, move });
    QCOMPARE(shots.size(), 3);
    const QImage &unfocused = shots.at(0);
    const QImage &onFirst = shots.at(1);
    const QImage &onSecond = shots.at(2);
    QCOMPARE(unfocused.pixel(Tile0.center()), tile);
    QCOMPARE(unfocused.pixel(Tile0.right() + 1, Tile0.center().y()), page);

    const char *sides[] = { "right", "left", "bottom", "top" };
    for (int side = 0; side < 4; ++side) {
        const int ring = longestContrastingRun(
            outward(unfocused, Tile0, side), outward(onFirst, Tile0, side), tile, page);
        QVERIFY2(ring >= 3,
            qPrintable(QStringLiteral("%1 side of the focused tile: %2 pixels")
                           .arg(QLatin1String(sides[side]))
                           .arg(ring)));
        // The ring moved on with the focus: nothing of it stays.
        QCOMPARE(outward(onSecond, Tile0, side), outward(unfocused, Tile0, side));
        QVERIFY(longestContrastingRun(
                    outward(unfocused, Tile1, side), outward(onSecond, Tile1, side), tile, page)
            >= 3);
    }
    QCOMPARE(profile(onFirst, page), QString::fromLatin1(RingProfile));
    // The tile itself is left as the page drew it.
    QCOMPARE(onFirst.copy(Tile0), unfocused.copy(Tile0));
}

void tst_FocusRing::hostFocusStyle_data()
{
    QTest::addColumn<Action>("call");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("expected");
    // Each row's call follows SetFocusStyle("#ffcc00", 8, 0, null), whose
    // ring is kept when the call is refused.
    const QString yellow = QStringLiteral("8 ffcc00, 3 000000");
    QTest::newRow("colour and width") << focusStyle("#ffcc00", 8, 0, nullptr) << "" << yellow;
    QTest::newRow("short hex and offset") << focusStyle("#fc0", 4, 6, nullptr) << ""
                                          << "6 000000, 4 ffcc00, 3 000000";
    QTest::newRow("dark colour, white bands") << focusStyle("navy", 5, 0, nullptr) << ""
                                              << "5 000080, 3 ffffff";
    QTest::newRow("null and empty colour are white")
        << focusStyle("", 4, 3, nullptr) << "" << RingProfile;
    QTest::newRow("own style sheet") << focusStyle(
        "red", 4, 0, ":focus { outline: 6px solid rgb(0, 255, 0); outline-offset: 0 }")
                                     << ""
                                     << "6 00ff00";
    QTest::newRow("empty style sheet: the ring")
        << focusStyle(nullptr, 4, 3, "") << "" << RingProfile;
    QTest::newRow("huge width clamped")
        << focusStyle("red", 100000, 0, nullptr) << "width of 100000"
        << "16 ff0000, 3 000000";
    QTest::newRow("huge offset clamped") << focusStyle("red", 2, 1000, nullptr) << "offset of 1000"
                                         << "16 000000, 2 ff0000, 3 000000";
    QTest::newRow("negative offset is 0") << focusStyle("red", 4, -5, nullptr) << "offset of -5"
                                          << "4 ff0000, 3 000000";
    QTest::newRow("negative width refused")
        << focusStyle("red", -1, 0, nullptr) << "width of -1" << yellow;
    QTest::newRow("malformed colour refused")
        << focusStyle("not a colour", 4, 0, nullptr) << "not a colour" << yellow;
    QTest::newRow("CSS function refused")
        << focusStyle("rgb(255, 0, 0)", 4, 0, nullptr) << "is not a colour" << yellow;
    QTest::newRow("#aarrggbb refused")
        << focusStyle("#80ff0000", 4, 0, nullptr) << "is not a colour" << yellow;
    QTest::newRow("style sheet not UTF-8 refused")
        << focusStyle(nullptr, 0, 0, ":focus { outline: 6px solid red } \xff\xfe") << "not UTF-8"
        << yellow;
    static const QByteArray oversize
        = ":focus { outline: 6px solid red } " + QByteArray(65536, ' ');
    QTest::newRow("oversize style sheet refused")
        << focusStyle(nullptr, 0, 0, oversize.constData()) << "not UTF-8" << yellow;
}

void tst_FocusRing::hostFocusStyle()
{
    QFETCH(Action, call);
    QFETCH(QString, warning);
    QFETCH(QString, expected);
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(
                QStringLiteral("^KAVRA: SetFocusStyle: .*") + QRegularExpression::escape(warning)));
    const QList<QImage> shots
        = captureAfter("dark", { focusStyle("#ffcc00", 8, 0, nullptr), call, focusNext() });
    QCOMPARE(shots.size(), 4);
    QCOMPARE(profile(shots.at(3), DarkPage), expected);
}

void tst_FocusRing::hostFocusStyleHoldsForLaterPages()
{
    const QList<QImage> shots
        = captureAfter("light", { focusNext() }, focusStyle("#ffcc00", 8, 0, nullptr));
    QCOMPARE(shots.size(), 2);
    QCOMPARE(profile(shots.at(1), LightPage), QStringLiteral("8 ffcc00, 3 000000"));
}

void tst_FocusRing::ringPaintedWithoutFurtherChange_data()
{
    QTest::addColumn<bool>("arrows");
    QTest::newRow("FocusNext") << false;
    QTest::newRow("arrows") << true;
}

// The engine repaints a new outline late; but by itself, while the host
// pumps, with nothing else on the page changing.
void tst_FocusRing::ringPaintedWithoutFurtherChange()
{
    QFETCH(bool, arrows);
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(1280, 720);
    RecordingListener listener;
    browser->AddListener(&listener);
    browser->LoadURL((dataUrl("focus/tiles.html") + "?dark").c_str());
    const Action move = arrows ? arrowRight() : focusNext();
    QString seen;
    const bool shown = session.runSteps({
        [&] {
            const QImage surface = surfaceCopy(browser);
            return listener.count("OnLoadFinished") > 0 && !surface.isNull()
                && surface.pixel(Tile0.center()) == DarkTile;
        },
        [&] {
            move(browser);
            return true;
        },
        [&] {
            seen = profile(surfaceCopy(browser), DarkPage);
            return seen == QLatin1String(RingProfile);
        },
    });
    QVERIFY2(shown, qPrintable(seen));
}

void tst_FocusRing::widthZeroLeavesTheEnginesOutline()
{
    const QList<QImage> shots
        = captureAfter("light", { focusStyle(nullptr, 0, 0, nullptr), focusNext() });
    QCOMPARE(shots.size(), 3);
    // Nothing a viewer across the room would see: no pixel around the tile
    // stands out of the page.
    for (int side = 0; side < 4; ++side) {
        QCOMPARE(longestContrastingRun(outward(shots.at(0), Tile0, side),
                     outward(shots.at(2), Tile0, side), LightTile, LightPage),
            0);
    }
    // But the engine's faint dotted outline, not nothing at all.
    const QRect around = Tile0.adjusted(-12, -12, 12, 12);
    QVERIFY(shots.at(2).copy(around) != shots.at(0).copy(around));
}

void tst_FocusRing::pagesOwnFocusStyleWins_data()
{
    QTest::addColumn<QString>("look");
    QTest::addColumn<bool>("hostStyle");
    QTest::addColumn<QString>("expected");
    QTest::newRow("outline and shadow") << "dark+own" << false << "5 ff00ff";
    QTest::newRow("outline and shadow, host colour set") << "dark+own" << true << "5 ff00ff";
    QTest::newRow("outline none") << "dark+none" << false << "";
    QTest::newRow("outline none, host colour set") << "dark+none" << true << "";
    // The outline is the page's; the bands of the library's ring, which the
    // page did not style, show beyond it.
    QTest::newRow("outline only") << "dark+outline" << false << "5 ff00ff, 5 000000";
}

void tst_FocusRing::pagesOwnFocusStyleWins()
{
    QFETCH(QString, look);
    QFETCH(bool, hostStyle);
    QFETCH(QString, expected);
    QList<Action> actions;
    if (hostStyle)
        actions << focusStyle("#ffcc00", 8, 0, nullptr);
    actions << focusNext();
    const QList<QImage> shots = captureAfter(look.toStdString(), actions);
    QCOMPARE(shots.size(), actions.size() + 1);
    QCOMPARE(profile(shots.last(), DarkPage), expected);
}

KAVRA_HOST_TEST_MAIN(tst_FocusRing)
#include "tst_focusring.moc"
