// What a key event types in kavra-viewer: its whole text, surrogate pairs and
// joined sequences included, without the control characters that Ctrl with a
// letter gives.
#include "SurfaceView.h"

#include <QtTest>

class tst_ViewerText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedText_data();
    void typedText();
};

void tst_ViewerText::typedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    const QString grinning = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Man, zero-width joiner, woman, joiner, girl: one family glyph.
    const QString family = QString::fromUtf8(
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    QTest::newRow("letter") << "a"
                            << "a";
    QTest::newRow("emoji, a surrogate pair") << grinning << grinning;
    QTest::newRow("joined emoji") << family << family;
    QTest::newRow("accent") << QString::fromUtf8("\xC3\xA9") << QString::fromUtf8("\xC3\xA9");
    QTest::newRow("several characters") << QString::fromUtf8("\xE3\x81\x8B\xE3\x81\xAA")
                                        << QString::fromUtf8("\xE3\x81\x8B\xE3\x81\xAA");
    QTest::newRow("Ctrl+A") << "\x01"
                            << "";
    QTest::newRow("control before text") << QString("\x1b") + grinning << grinning;
    QTest::newRow("delete") << "\x7f"
                            << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_ViewerText::typedText()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QCOMPARE(SurfaceView::typedText(text), typed);
}

QTEST_APPLESS_MAIN(tst_ViewerText)
#include "tst_viewertext.moc"
