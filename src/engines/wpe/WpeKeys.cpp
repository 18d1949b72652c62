#include "WpeKeys.h"

#include <wpe/wpe.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace KAVRA {

uint32_t WpeKeys::keySymbol(const QKeyEvent &event)
{
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    switch (event.key()) {
    case Qt::Key_Backspace:
        return XKB_KEY_BackSpace;
    case Qt::Key_Tab:
        return XKB_KEY_Tab;
    case Qt::Key_Return:
        return XKB_KEY_Return;
    case Qt::Key_Enter:
        return XKB_KEY_KP_Enter;
    case Qt::Key_Escape:
        return XKB_KEY_Escape;
    case Qt::Key_Delete:
        return XKB_KEY_Delete;
    case Qt::Key_Up:
        return XKB_KEY_Up;
    case Qt::Key_Down:
        return XKB_KEY_Down;
    case Qt::Key_Left:
        return XKB_KEY_Left;
    case Qt::Key_Right:
        return XKB_KEY_Right;
    case Qt::Key_Insert:
        return XKB_KEY_Insert;
    case Qt::Key_Home:
        return XKB_KEY_Home;
    case Qt::Key_End:
        return XKB_KEY_End;
    case Qt::Key_PageUp:
        return XKB_KEY_Page_Up;
    case Qt::Key_PageDown:
        return XKB_KEY_Page_Down;
    default:
        break;
    }
    const QString text = event.text();
    if (text.size() != 1)
        return 0;
    const ushort c = text.at(0).unicode();
    if (keypad) {
        if (c >= '0' && c <= '9')
            return XKB_KEY_KP_0 + (c - '0');
        switch (c) {
        case '.':
            return XKB_KEY_KP_Decimal;
        case '/':
            return XKB_KEY_KP_Divide;
        case '*':
            return XKB_KEY_KP_Multiply;
        case '-':
            return XKB_KEY_KP_Subtract;
        case '+':
            return XKB_KEY_KP_Add;
        case '=':
            return XKB_KEY_KP_Equal;
        default:
            return 0;
        }
    }
    // The printable Latin-1 characters are their own key symbols.
    if ((c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff))
        return c;
    return 0;
}

uint32_t WpeKeys::modifiers(Qt::KeyboardModifiers modifiers)
{
    uint32_t result = 0;
    if (modifiers & Qt::ControlModifier)
        result |= wpe_input_keyboard_modifier_control;
    if (modifiers & Qt::ShiftModifier)
        result |= wpe_input_keyboard_modifier_shift;
    if (modifiers & Qt::AltModifier)
        result |= wpe_input_keyboard_modifier_alt;
    if (modifiers & Qt::MetaModifier)
        result |= wpe_input_keyboard_modifier_meta;
    return result;
}

} // namespace KAVRA
