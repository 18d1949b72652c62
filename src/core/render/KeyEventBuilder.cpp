#include "core/render/KeyEventBuilder.h"

namespace KAVRA {

namespace {

// The host's keypad and navigation block, from 256 on.
const int KeypadFirst = 256;
const int KeypadLast = 281;

const Qt::Key KeypadKeys[KeypadLast - KeypadFirst + 1] = {
    Qt::Key_0, Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7,
    Qt::Key_8, Qt::Key_9, // 256 to 265
    Qt::Key_Period, Qt::Key_Slash, Qt::Key_Asterisk, Qt::Key_Minus, Qt::Key_Plus, // 266 to 270
    Qt::Key_Enter, Qt::Key_Equal, // 271, 272
    Qt::Key_Up, Qt::Key_Down, Qt::Key_Right, Qt::Key_Left, // 273 to 276
    Qt::Key_Insert, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, // 277 to 281
};

// What the keypad keys type: the digit or operator printed on the key, a
// carriage return for Enter (as the main Return key types), nothing for the
// navigation keys. Taking the host code as a character instead would type
// U+0100 and up, which no page expects.
const char KeypadText[] = "0123456789./*-+\r=";
const int KeypadTextLength = int(sizeof(KeypadText)) - 1;

// Windows virtual-key codes of the arrows, which plugins read from the text.
const ushort PluginLeft = 37;
const ushort PluginUp = 38;
const ushort PluginRight = 39;
const ushort PluginDown = 40;
// The host's arrows 273 to 276: up, down, right, left.
const ushort PluginArrows[] = { PluginUp, PluginDown, PluginRight, PluginLeft };

} // namespace

Qt::KeyboardModifiers KeyEventBuilder::modifiers(int hostModifiers)
{
    Qt::KeyboardModifiers result = Qt::NoModifier;
    if (hostModifiers & 0x03)
        result |= Qt::ControlModifier;
    if (hostModifiers & 0x0C)
        result |= Qt::AltModifier;
    if (hostModifiers & 0x30)
        result |= Qt::ShiftModifier;
    if (hostModifiers & 0x40)
        result |= Qt::MetaModifier;
    return result;
}

int KeyEventBuilder::qtKey(int hostCode)
{
    switch (hostCode) {
    case 8:
        return Qt::Key_Backspace;
    case 9:
        return Qt::Key_Tab;
    case 10:
    case 13:
        return Qt::Key_Return;
    case 27:
        return Qt::Key_Escape;
    case 127:
        return Qt::Key_Delete;
    default:
        break;
    }
    if (hostCode >= '0' && hostCode <= '9')
        return Qt::Key_0 + (hostCode - '0');
    if (hostCode >= 'A' && hostCode <= 'Z')
        return hostCode;
    if (hostCode >= 'a' && hostCode <= 'z')
        return hostCode - 32;
    if (hostCode >= KeypadFirst && hostCode <= KeypadLast)
        return KeypadKeys[hostCode - KeypadFirst];
    return 0;
}

bool KeyEventBuilder::isKeypad(int hostCode)
{
    return (hostCode >= 256 && hostCode <= 270) || (hostCode >= 272 && hostCode <= 276);
}

QString KeyEventBuilder::text(int hostCode)
{
    if (hostCode >= 0 && hostCode <= 255)
        return QString(QChar(ushort(hostCode)));
    if (hostCode >= KeypadFirst && hostCode < KeypadFirst + KeypadTextLength)
        return QString(QLatin1Char(KeypadText[hostCode - KeypadFirst]));
    return QString();
}

std::unique_ptr<QKeyEvent> KeyEventBuilder::create(
    QEvent::Type type, int hostCode, int hostModifiers, Mode mode)
{
    const Qt::KeyboardModifiers hostBits = modifiers(hostModifiers);
    int key = qtKey(hostCode);
    Qt::KeyboardModifiers eventModifiers = hostBits;
    if (isKeypad(hostCode))
        eventModifiers |= Qt::KeypadModifier;
    QString eventText = text(hostCode);

    if (mode == Legacy) {
        if ((hostCode >= 'A' && hostCode <= 'Z') || (hostCode >= 'a' && hostCode <= 'z'))
            key = 0;
        else if (hostCode == 271)
            eventModifiers |= Qt::KeypadModifier;
    }

    if (mode == Plugin) {
        switch (hostCode) {
        case 8:
            key = 0;
            eventText = QString(QChar(ushort(8)));
            eventModifiers = hostBits;
            break;
        case PluginLeft:
        case PluginUp:
        case PluginRight:
        case PluginDown:
            key = hostCode;
            eventText = QString(QChar(ushort(0)));
            eventModifiers = hostBits;
            break;
        case 273:
        case 274:
        case 275:
        case 276:
            key = 0;
            eventText = QString(QChar(PluginArrows[hostCode - 273]));
            eventModifiers = hostBits;
            break;
        default:
            break;
        }
    }

    return std::make_unique<QKeyEvent>(
        type, key, eventModifiers, 0u, 0u, 0u, eventText, false, ushort(1));
}

} // namespace KAVRA
