// The scripts and symbols a television shows, as the surface shows them:
// text of each reaches the surface in glyphs of its own (not the one box a
// missing glyph is drawn as), and emoji in colour.
#include "HostHarness.h"
#include "RecordingEvents.h"

#include <Kavra.h>

#include <QtTest>

using namespace KAVRA;
using namespace KAVRA::Test;

namespace {

const int Width = 240;
const int Height = 80;

// The surface once text (white background, 48 px) was painted: its rows,
// empty when the page was not painted in time.
QByteArray paintedText(const QString &text)
{
    HostSession session;
    IKavraBrowser *browser = session.createBrowser(Width, Height);
    RecordingEvents events;
    browser->SetEventHandler(&events);
    const QByteArray page = "<html><head><meta charset='utf-8'></head>"
                            "<body style='margin:0;background:#fff;font-size:48px;line-height:1'>"
        + text.toUtf8() + "</body></html>";
    browser->LoadURL(("data:text/html;charset=utf-8;base64," + page.toBase64()).constData());
    QByteArray pixels;
    session.runUntil([&] {
        if (events.count("OnLoadPainted") == 0)
            return false;
        pixels = surfaceBytes(browser);
        return true;
    });
    return pixels;
}

// Pixels other than the white background, and those of them in colour.
struct Ink
{
    int inked = 0;
    int coloured = 0;
};

Ink inkOf(const QByteArray &pixels)
{
    Ink ink;
    for (int i = 0; i + 3 < pixels.size(); i += 4) {
        const int blue = uchar(pixels[i]), green = uchar(pixels[i + 1]), red = uchar(pixels[i + 2]);
        if (blue < 200 || green < 200 || red < 200)
            ++ink.inked;
        if (qMax(qMax(red, green), blue) - qMin(qMin(red, green), blue) > 80)
            ++ink.coloured;
    }
    return ink;
}

} // namespace

class tst_Fonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void glyphsOfTheirOwn_data();
    void glyphsOfTheirOwn();
    void emojiInColour_data();
    void emojiInColour();
};

void tst_Fonts::glyphsOfTheirOwn_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("Chinese ideographs") << QStringLiteral("漢字") << QStringLiteral("中文");
    QTest::newRow("Japanese kana") << QStringLiteral("かな") << QStringLiteral("カナ");
    QTest::newRow("Korean hangul") << QStringLiteral("한글") << QStringLiteral("조선");
}

void tst_Fonts::glyphsOfTheirOwn()
{
    QFETCH(QString, first);
    QFETCH(QString, second);

    // Two missing glyphs are the same box; two present ones differ.
    const QByteArray one = paintedText(first);
    const QByteArray other = paintedText(second);
    QVERIFY(!one.isEmpty() && !other.isEmpty());
    QVERIFY(inkOf(one).inked > 100);
    QVERIFY(inkOf(other).inked > 100);
    QVERIFY(one != other);
}

void tst_Fonts::emojiInColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("red apple, page's own font") << QStringLiteral("🍎");
    QTest::newRow("rocket, page's own font") << QStringLiteral("🚀");
    // The emoticons of DejaVu Sans, the default font, come in its outlines
    // unless the page names the emoji font (docs/media.md).
    QTest::newRow("grinning face, emoji font named")
        << QStringLiteral("<span style=\"font-family:'Noto Color Emoji'\">😀</span>");
}

void tst_Fonts::emojiInColour()
{
    QFETCH(QString, text);

    const Ink ink = inkOf(paintedText(text));
    QVERIFY2(ink.coloured > 200,
        qPrintable(
            QStringLiteral("%1 of %2 inked pixels in colour").arg(ink.coloured).arg(ink.inked)));
}

KAVRA_HOST_TEST_MAIN(tst_Fonts)

#include "tst_fonts.moc"
