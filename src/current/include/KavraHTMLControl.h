/// \file
/// A value handle on one element of a page: form field, button, link, or
/// anything a hit test lands on. Copies share one record and compare equal.
/// Use handles only on the library's thread; the reference count is not atomic.
#ifndef KAVRA_KAVRAHTMLCONTROL_H
#define KAVRA_KAVRAHTMLCONTROL_H

#include "ControlType.h"
#include "KavraExport.h"

#include <string>

namespace KAVRA {

class KavraHTMLControlPrivate;

/// One page element, as IKavraBrowser::HitTest, IKavraBrowser::GetHTMLControls
/// and IKavraBrowserListener::OnHTMLControlClicked hand it out.
///
/// The handle holds the live element, not a copy of its data: every query
/// reads the page as it is now. After the element left its page (the page
/// changed or navigated, or its browser went) it answers for an element in no
/// page: a zero rectangle, no focus, empty script results. A handle stays
/// valid for as long as the host keeps it, also after its browser was
/// destroyed. A handle on no element answers CONTROL_OTHER, empty strings,
/// zero rectangles and false, and its actions do nothing.
///
/// Every operation runs on the library's thread and may be called from inside
/// any listener, events or timer callback. The script-reading operations
/// (GetControlText, SetCaretAtEndOfControl, IsControlSelected) run page
/// script synchronously, which may itself call the listeners (console
/// messages, dialogs).
///
/// Hosts built against the original declarations, whose members (but
/// operator==) are not const, link to the contract forms at the end of the
/// class; each does exactly what its const form does.
class KAVRA_EXPORT KavraHTMLControl
{
public:
    /// A handle on no element: every query answers empty, false or zero.
    KavraHTMLControl();
    /// Wraps a record of the library's own making. Takes over the record's
    /// first reference when adopt is true, otherwise adds one. Hosts have no
    /// records to pass; d must not be null.
    KavraHTMLControl(KavraHTMLControlPrivate *d, bool adopt);
    /// Shares the other handle's record.
    KavraHTMLControl(const KavraHTMLControl &other);
    /// Shares the other handle's record and lets go of the old one;
    /// assigning a handle to itself is safe.
    KavraHTMLControl &operator=(const KavraHTMLControl &other);
    /// Releases the record; the last handle on it frees it.
    virtual ~KavraHTMLControl();

    /// The shared record, owned by the handles that share it; never null.
    /// Only the library can read it.
    KavraHTMLControlPrivate *data() const;
    /// True only for handles that share a record (copies of one another);
    /// two handles made separately for one element differ.
    bool operator==(const KavraHTMLControl &other) const;

    /// The kind of the element: inputs by their type attribute (missing and
    /// unknown types are CONTROL_TEXT), other elements by their tag;
    /// CONTROL_OTHER for any other element and for a handle on no element.
    ControlType GetControlType() const;
    /// The element's rectangle in page coordinates: pixels of the main
    /// frame's document (not moved by its scrolling; inner frames' positions
    /// and scrolling applied), unzoomed, so IKavraBrowser::SetZoom does not
    /// change them. Each pointer may be null and is then skipped. A handle on
    /// no element writes 0, 0, 0, 0.
    void GetControlRect(int *x, int *y, int *width, int *height) const;
    /// The rectangle a host zooms onto, in the units of GetControlRect: the
    /// block element around the point of the hit test that made this handle
    /// (not the control itself), or 0, 0, 1024, 768 for handles that did not
    /// come from a hit test. Each pointer may be null and is then skipped.
    void GetZoomRect(int *x, int *y, int *width, int *height) const;
    /// The element's id attribute as UTF-8; empty when it has none.
    std::string GetControlId() const;
    /// The control's current value as UTF-8 (its value property, else its
    /// value attribute; for a select element the selected option's value);
    /// empty when it has neither.
    std::string GetControlText() const;
    /// Puts the caret (an empty selection) at the end of the control's
    /// value. Does nothing for elements without a text selection.
    void SetCaretAtEndOfControl() const;
    /// The checked state: the checked property where the element has one,
    /// otherwise whether its checked attribute is non-empty.
    bool IsControlSelected() const;
    /// True when the handle came from a hit test whose point lies in a link;
    /// always false for handles from GetHTMLControls.
    bool IsClickable() const;
    /// Gives the element keyboard focus; keys from IKavraBrowser::KeyDown go
    /// to it from then on.
    void Focus() const;
    /// Whether the element has keyboard focus.
    bool HasFocus() const;
    /// The element's computed value of the style property name (a CSS
    /// property such as "left", read as Latin-1), as Latin-1; empty for an
    /// unknown property.
    std::string GetStyleProperty(std::string name) const;
    /// Sets the style property name to value in the element's inline style
    /// (both read as Latin-1); the page repaints as needed.
    void SetStyleProperty(std::string name, std::string value) const;

    /// The tag name and input type IKavraBrowser::GetHTMLControls looks a
    /// kind up by: for example CONTROL_PASSWORD gives "input" and "password",
    /// CONTROL_LINK "a" and "". inputType is always emptied first. Returns
    /// false, leaving tag unchanged, for kinds without a tag (CONTROL_OBJECT,
    /// CONTROL_OTHER and values that name no kind). Needs no library state.
    static bool ConvertKavraTypeToQTagAndType(
        ControlType type, std::string &tag, std::string &inputType);

    /// \name Contract forms
    /// The members as hosts built against the original declarations call
    /// them: without const.
    //@{
    /// Does exactly what the const form of the same name does.
    KavraHTMLControlPrivate *data();
    ControlType GetControlType();
    void GetControlRect(int *x, int *y, int *width, int *height);
    void GetZoomRect(int *x, int *y, int *width, int *height);
    std::string GetControlId();
    std::string GetControlText();
    void SetCaretAtEndOfControl();
    bool IsControlSelected();
    bool IsClickable();
    void Focus();
    bool HasFocus();
    std::string GetStyleProperty(std::string name);
    void SetStyleProperty(std::string name, std::string value);
    //@}

private:
    KavraHTMLControlPrivate *d;
};

} // namespace KAVRA

#endif
