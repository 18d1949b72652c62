#ifndef KAVRA_KEYEVENTBUILDER_H
#define KAVRA_KEYEVENTBUILDER_H

#include <QEvent>
#include <QKeyEvent>
#include <QString>

#include <memory>

namespace KAVRA {

// Turns a host key code and host modifier bits into the Qt key event a page
// (normal mode) or a plugin widget (plugin mode) expects. Plugins were written
// against Windows virtual keys, so plugin mode hands them the arrows and the
// backspace as those codes in the text. Legacy mode is what hosts of the
// older contract were built against: letters carry their text alone (no key
// code), and keypad Enter is a keypad key.
class KeyEventBuilder
{
public:
    enum Mode { Normal, Plugin, Legacy };

    static Qt::KeyboardModifiers modifiers(int hostModifiers);
    static int qtKey(int hostCode);
    // Whether the code is a key of the keypad block.
    static bool isKeypad(int hostCode);
    static QString text(int hostCode);

    // The caller owns the event.
    static std::unique_ptr<QKeyEvent> create(
        QEvent::Type type, int hostCode, int hostModifiers, Mode mode);
};

} // namespace KAVRA

#endif
