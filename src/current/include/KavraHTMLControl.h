// A value handle on one element of a page: form field, button, link, or
// anything a hit test lands on. Copies share one record and compare equal.
// Use handles only on the library's thread; the reference count is not atomic.
#ifndef KAVRA_KAVRAHTMLCONTROL_H
#define KAVRA_KAVRAHTMLCONTROL_H

#include "ControlType.h"
#include "KavraExport.h"

#include <string>

namespace KAVRA {

class KavraHTMLControlPrivate;

class KAVRA_EXPORT KavraHTMLControl
{
public:
    /// A handle on no element: every query answers empty, false or zero.
    KavraHTMLControl();
    /// Takes over the record's first reference when adopt is true, otherwise
    /// adds one.
    KavraHTMLControl(KavraHTMLControlPrivate *d, bool adopt);
    KavraHTMLControl(const KavraHTMLControl &other);
    KavraHTMLControl &operator=(const KavraHTMLControl &other);
    virtual ~KavraHTMLControl();

    KavraHTMLControlPrivate *data() const;
    /// True only for handles that share a record; two handles made
    /// separately for one element differ.
    bool operator==(const KavraHTMLControl &other) const;

    ControlType GetControlType() const;
    /// Page coordinates, unzoomed. Null pointers are skipped.
    void GetControlRect(int *x, int *y, int *width, int *height) const;
    /// The block around a hit-test point, or 0, 0, 1024, 768.
    void GetZoomRect(int *x, int *y, int *width, int *height) const;
    std::string GetControlId() const;
    /// The control's current value, UTF-8.
    std::string GetControlText() const;
    void SetCaretAtEndOfControl() const;
    bool IsControlSelected() const;
    /// True when the handle came from a hit test that landed in a link.
    bool IsClickable() const;
    void Focus() const;
    bool HasFocus() const;
    std::string GetStyleProperty(std::string name) const;
    void SetStyleProperty(std::string name, std::string value) const;

    /// The tag and input type used to look controls of a kind up; false for
    /// kinds that have no tag (the tag is then left unchanged).
    static bool ConvertKavraTypeToQTagAndType(
        ControlType type, std::string &tag, std::string &inputType);

private:
    KavraHTMLControlPrivate *d;
};

} // namespace KAVRA

#endif
