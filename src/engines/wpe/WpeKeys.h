#ifndef KAVRA_WPEKEYS_H
#define KAVRA_WPEKEYS_H

#include <QKeyEvent>

#include <cstdint>

namespace KAVRA {

// Qt's key events as WPE takes them: an XKB key symbol and WPE's modifier
// bits.
class WpeKeys
{
public:
    // 0 for a key WPE has no symbol for.
    static uint32_t keySymbol(const QKeyEvent &event);
    static uint32_t modifiers(Qt::KeyboardModifiers modifiers);
};

} // namespace KAVRA

#endif
