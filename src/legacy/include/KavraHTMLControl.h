// A value handle on one element of a page: form field, button, link, or
// anything a hit test lands on. Copies share one record and compare equal.
// Use handles only on the library's thread; the reference count is not atomic.
// Every query reads the live page: after the page changed, a handle answers
// for the element as it now is, or as a detached element (empty answers).
#ifndef KAVRA_KAVRAHTMLCONTROL_H
#define KAVRA_KAVRAHTMLCONTROL_H

#include "ControlType.h"
#include "KavraExport.h"

#include <string>

namespace KAVRA {

class KavraHTMLControlPrivate;

/// Made by IKavraBrowser::HitTest and handed to
/// IKavraBrowserListener::OnHTMLControlClicked. Listeners receive it by const
/// reference: copy the handle (cheap, it shares the record) to query it or to
/// keep it beyond the call.
class KAVRA_EXPORT KavraHTMLControl
{
public:
    /// A handle on no element: CONTROL_OTHER, empty texts, a 0 x 0 rectangle
    /// at 0, 0, false.
    KavraHTMLControl();
    /// The library's own constructor. Takes over the record's first reference
    /// when adopt is true, otherwise adds one.
    KavraHTMLControl(KavraHTMLControlPrivate *d, bool adopt);
    /// Shares the other handle's record.
    KavraHTMLControl(const KavraHTMLControl &other);
    /// Shares the other handle's record; self-assignment is safe.
    KavraHTMLControl &operator=(const KavraHTMLControl &other);
    /// Releases the record; the last handle destroys it.
    virtual ~KavraHTMLControl();

    /// The library's record; opaque to the host.
    KavraHTMLControlPrivate *data();
    /// True only for handles that share a record: two handles made separately
    /// for one element differ.
    bool operator==(const KavraHTMLControl &other) const;

    /// The element's kind; CONTROL_OTHER for anything that is not a form
    /// control, label or link.
    ControlType GetControlType();
    /// The element's rectangle in page pixels (document coordinates, unzoomed).
    /// Writes through each pointer that is not null.
    void GetControlRect(int *x, int *y, int *width, int *height);
    /// The rectangle to zoom onto, in page pixels: the block around the
    /// hit-test point, or 0, 0, 1024, 768 when there is none. Writes through
    /// each pointer that is not null.
    void GetZoomRect(int *x, int *y, int *width, int *height);
    /// The element's id attribute, UTF-8; empty when absent.
    std::string GetControlId();
    /// The control's current value (for a select, the selected option's),
    /// UTF-8; empty when there is none.
    std::string GetControlText();
    /// Whether a check box or radio button is checked.
    bool IsControlSelected();

private:
    KavraHTMLControlPrivate *d;
};

} // namespace KAVRA

#endif
