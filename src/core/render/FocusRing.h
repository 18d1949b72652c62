// The focus indication a browser gives pages that style none. The engine's
// own is a one-pixel dotted outline, which a television viewer across the
// room does not see, least of all on the dark tiles media pages are made of.
// The ring is a style sheet in the user's place of the cascade: every rule of
// the page's own wins over it, so a page that styles its focused elements
// keeps its look, and the ring shows on every other.
#ifndef KAVRA_FOCUSRING_H
#define KAVRA_FOCUSRING_H

#include <QColor>
#include <QString>

namespace KAVRA {

class FocusRing
{
public:
    // The default: a white ring 4 pixels wide, 3 pixels off the element,
    // between black bands 3 pixels wide.
    FocusRing();

    // The host's choice (IKavraBrowser::SetFocusStyle); false, with a
    // warning naming caller, when refused, and then nothing changes. A
    // width or offset beyond its bound is clamped, with a warning.
    bool set(const char *color, int width, int offset, const char *styleSheet, const char *caller);

    // The style sheet the page gets below its own; empty for none.
    QString styleSheet() const;

private:
    QString m_hostStyleSheet;
    QColor m_color;
    int m_width;
    int m_offset;
};

} // namespace KAVRA

#endif
