#include "UnitTestMain.h"

#include "core/render/KeyEventBuilder.h"

using KAVRA::KeyEventBuilder;

class tst_KeyEventBuilder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void build_data();
    void build();
    void modifiers_data();
    void modifiers();
    void eventShape();
};

void tst_KeyEventBuilder::build_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("hostModifiers");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");

    const int normal = KeyEventBuilder::Normal;
    const int plugin = KeyEventBuilder::Plugin;
    const int legacy = KeyEventBuilder::Legacy;
    const int keypad = Qt::KeypadModifier;
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    const QString none;
    const QString nul(QChar(ushort(0)));

    // Codes 0 to 255: the Latin-1 character, whatever the key.
    QTest::newRow("a") << normal << 97 << 0 << int(Qt::Key_A) << 0 << "a";
    QTest::newRow("a-shift-keeps-lowercase")
        << normal << 97 << 0x10 << int(Qt::Key_A) << shift << "a";
    QTest::newRow("A") << normal << 65 << 0x20 << int(Qt::Key_A) << shift << "A";
    QTest::newRow("z") << normal << 122 << 0 << int(Qt::Key_Z) << 0 << "z";
    QTest::newRow("0") << normal << 48 << 0 << int(Qt::Key_0) << 0 << "0";
    QTest::newRow("9") << normal << 57 << 0 << int(Qt::Key_9) << 0 << "9";
    QTest::newRow("backspace") << normal << 8 << 0 << int(Qt::Key_Backspace) << 0
                               << QString(QChar(ushort(8)));
    QTest::newRow("tab") << normal << 9 << 0 << int(Qt::Key_Tab) << 0 << "\t";
    QTest::newRow("line-feed-is-return") << normal << 10 << 0 << int(Qt::Key_Return) << 0 << "\n";
    QTest::newRow("return") << normal << 13 << 0 << int(Qt::Key_Return) << 0 << "\r";
    QTest::newRow("escape") << normal << 27 << 0 << int(Qt::Key_Escape) << 0
                            << QString(QChar(ushort(27)));
    QTest::newRow("delete") << normal << 127 << 0 << int(Qt::Key_Delete) << 0
                            << QString(QChar(ushort(127)));
    QTest::newRow("space-has-no-key") << normal << 32 << 0 << 0 << 0 << " ";
    QTest::newRow("punctuation-has-no-key") << normal << 64 << 0 << 0 << 0 << "@";
    QTest::newRow("nul") << normal << 0 << 0 << 0 << 0 << nul;
    QTest::newRow("latin1-e-acute") << normal << 0xE9 << 0 << 0 << 0 << QString(QChar(0xE9));
    QTest::newRow("latin1-255") << normal << 255 << 0 << 0 << 0 << QString(QChar(0xFF));

    // The keypad and navigation block.
    QTest::newRow("kp-0") << normal << 256 << 0 << int(Qt::Key_0) << keypad << "0";
    QTest::newRow("kp-9") << normal << 265 << 0 << int(Qt::Key_9) << keypad << "9";
    QTest::newRow("kp-period") << normal << 266 << 0 << int(Qt::Key_Period) << keypad << ".";
    QTest::newRow("kp-slash") << normal << 267 << 0 << int(Qt::Key_Slash) << keypad << "/";
    QTest::newRow("kp-asterisk") << normal << 268 << 0 << int(Qt::Key_Asterisk) << keypad << "*";
    QTest::newRow("kp-minus") << normal << 269 << 0 << int(Qt::Key_Minus) << keypad << "-";
    QTest::newRow("kp-plus-ctrl") << normal << 270 << 0x01 << int(Qt::Key_Plus) << (keypad | ctrl)
                                  << "+";
    QTest::newRow("kp-enter-no-keypad-bit")
        << normal << 271 << 0 << int(Qt::Key_Enter) << 0 << "\r";
    QTest::newRow("kp-equal") << normal << 272 << 0 << int(Qt::Key_Equal) << keypad << "=";
    QTest::newRow("up") << normal << 273 << 0 << int(Qt::Key_Up) << keypad << none;
    QTest::newRow("down") << normal << 274 << 0 << int(Qt::Key_Down) << keypad << none;
    QTest::newRow("right") << normal << 275 << 0 << int(Qt::Key_Right) << keypad << none;
    QTest::newRow("left-shift") << normal << 276 << 0x10 << int(Qt::Key_Left) << (keypad | shift)
                                << none;
    QTest::newRow("insert") << normal << 277 << 0 << int(Qt::Key_Insert) << 0 << none;
    QTest::newRow("home") << normal << 278 << 0 << int(Qt::Key_Home) << 0 << none;
    QTest::newRow("end") << normal << 279 << 0 << int(Qt::Key_End) << 0 << none;
    QTest::newRow("page-up") << normal << 280 << 0 << int(Qt::Key_PageUp) << 0 << none;
    QTest::newRow("page-down") << normal << 281 << 0 << int(Qt::Key_PageDown) << 0 << none;

    // Outside every table: no key, no text.
    QTest::newRow("282") << normal << 282 << 0 << 0 << 0 << none;
    QTest::newRow("1000") << normal << 1000 << 0 << 0 << 0 << none;
    QTest::newRow("negative") << normal << -1 << 0 << 0 << 0 << none;
    QTest::newRow("int-min") << normal << INT_MIN << 0 << 0 << 0 << none;
    QTest::newRow("int-max") << normal << INT_MAX << 0x7F << 0
                             << int(ctrl | Qt::AltModifier | shift | Qt::MetaModifier) << none;
    QTest::newRow("65536-not-cut-to-nul") << normal << 0x10000 << 0 << 0 << 0 << none;

    // Plugin mode: only these codes differ.
    QTest::newRow("plugin-backspace")
        << plugin << 8 << 0x02 << 0 << ctrl << QString(QChar(ushort(8)));
    QTest::newRow("plugin-37") << plugin << 37 << 0 << 37 << 0 << nul;
    QTest::newRow("plugin-38") << plugin << 38 << 0 << 38 << 0 << nul;
    QTest::newRow("plugin-39") << plugin << 39 << 0 << 39 << 0 << nul;
    QTest::newRow("plugin-40-shift") << plugin << 40 << 0x10 << 40 << shift << nul;
    QTest::newRow("plugin-left") << plugin << 276 << 0 << 0 << 0 << QString(QChar(ushort(37)));
    QTest::newRow("plugin-up") << plugin << 273 << 0 << 0 << 0 << QString(QChar(ushort(38)));
    QTest::newRow("plugin-right") << plugin << 275 << 0 << 0 << 0 << QString(QChar(ushort(39)));
    QTest::newRow("plugin-down-alt")
        << plugin << 274 << 0x04 << 0 << int(Qt::AltModifier) << QString(QChar(ushort(40)));
    QTest::newRow("plugin-a-as-normal") << plugin << 97 << 0 << int(Qt::Key_A) << 0 << "a";
    QTest::newRow("plugin-kp-5-as-normal") << plugin << 261 << 0 << int(Qt::Key_5) << keypad << "5";
    QTest::newRow("plugin-return-as-normal")
        << plugin << 13 << 0 << int(Qt::Key_Return) << 0 << "\r";
    QTest::newRow("plugin-home-as-normal") << plugin << 278 << 0 << int(Qt::Key_Home) << 0 << none;
    QTest::newRow("normal-37-is-percent-text") << normal << 37 << 0 << 0 << 0 << "%";

    // Legacy mode: letters are text alone, keypad Enter is a keypad key.
    QTest::newRow("legacy-a") << legacy << 97 << 0 << 0 << 0 << "a";
    QTest::newRow("legacy-z-shift") << legacy << 122 << 0x10 << 0 << shift << "z";
    QTest::newRow("legacy-A") << legacy << 65 << 0 << 0 << 0 << "A";
    QTest::newRow("legacy-Z") << legacy << 90 << 0 << 0 << 0 << "Z";
    QTest::newRow("legacy-kp-enter") << legacy << 271 << 0 << int(Qt::Key_Enter) << keypad << "\r";
    QTest::newRow("legacy-kp-enter-ctrl")
        << legacy << 271 << 0x01 << int(Qt::Key_Enter) << (keypad | ctrl) << "\r";
    QTest::newRow("legacy-digit-as-normal") << legacy << 48 << 0 << int(Qt::Key_0) << 0 << "0";
    QTest::newRow("legacy-at-as-normal") << legacy << 64 << 0 << 0 << 0 << "@";
    QTest::newRow("legacy-91-as-normal") << legacy << 91 << 0 << 0 << 0 << "[";
    QTest::newRow("legacy-return-as-normal")
        << legacy << 13 << 0 << int(Qt::Key_Return) << 0 << "\r";
    QTest::newRow("legacy-kp-5-as-normal") << legacy << 261 << 0 << int(Qt::Key_5) << keypad << "5";
    QTest::newRow("legacy-up-as-normal") << legacy << 273 << 0 << int(Qt::Key_Up) << keypad << none;
    QTest::newRow("legacy-backspace-as-normal")
        << legacy << 8 << 0 << int(Qt::Key_Backspace) << 0 << QString(QChar(ushort(8)));
    QTest::newRow("legacy-37-as-normal") << legacy << 37 << 0 << 0 << 0 << "%";
}

void tst_KeyEventBuilder::build()
{
    QFETCH(int, mode);
    QFETCH(int, code);
    QFETCH(int, hostModifiers);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);

    for (QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
        const std::unique_ptr<QKeyEvent> event
            = KeyEventBuilder::create(type, code, hostModifiers, KeyEventBuilder::Mode(mode));
        QCOMPARE(event->type(), type);
        QCOMPARE(event->key(), key);
        QCOMPARE(int(event->modifiers()), modifiers);
        QCOMPARE(event->text(), text);
    }
}

void tst_KeyEventBuilder::modifiers_data()
{
    QTest::addColumn<int>("hostModifiers");
    QTest::addColumn<int>("expected");

    QTest::newRow("none") << 0 << 0;
    QTest::newRow("ctrl-left") << 0x01 << int(Qt::ControlModifier);
    QTest::newRow("ctrl-right") << 0x02 << int(Qt::ControlModifier);
    QTest::newRow("ctrl-both") << 0x03 << int(Qt::ControlModifier);
    QTest::newRow("alt-left") << 0x04 << int(Qt::AltModifier);
    QTest::newRow("alt-right") << 0x08 << int(Qt::AltModifier);
    QTest::newRow("shift-left") << 0x10 << int(Qt::ShiftModifier);
    QTest::newRow("shift-right") << 0x20 << int(Qt::ShiftModifier);
    QTest::newRow("meta") << 0x40 << int(Qt::MetaModifier);
    QTest::newRow("0x80-ignored") << 0x80 << 0;
    QTest::newRow("high-bits-ignored") << int(0xFFFFFF00) << 0;
    QTest::newRow("ctrl-shift-and-noise")
        << (0x100 | 0x80 | 0x20 | 0x01) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("all") << 0xFF
                         << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier
                                | Qt::MetaModifier);
}

void tst_KeyEventBuilder::modifiers()
{
    QFETCH(int, hostModifiers);
    QFETCH(int, expected);
    QCOMPARE(int(KeyEventBuilder::modifiers(hostModifiers)), expected);
}

void tst_KeyEventBuilder::eventShape()
{
    const std::unique_ptr<QKeyEvent> event
        = KeyEventBuilder::create(QEvent::KeyPress, 97, 0, KeyEventBuilder::Normal);
    QCOMPARE(event->nativeScanCode(), 0u);
    QCOMPARE(event->nativeVirtualKey(), 0u);
    QCOMPARE(event->nativeModifiers(), 0u);
    QVERIFY(!event->isAutoRepeat());
    QCOMPARE(event->count(), 1);
}

KAVRA_UNIT_TEST_MAIN(tst_KeyEventBuilder)

#include "tst_keyeventbuilder.moc"
