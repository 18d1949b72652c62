// The members as the contract declares them, without const. Hosts compiled
// against those declarations link to these; the library's own callers, and
// listeners given handles by const reference, use the const forms.
#include "KavraHTMLControl.h"

#include <utility>

namespace KAVRA {

KavraHTMLControlPrivate *KavraHTMLControl::data()
{
    return std::as_const(*this).data();
}

ControlType KavraHTMLControl::GetControlType()
{
    return std::as_const(*this).GetControlType();
}

void KavraHTMLControl::GetControlRect(int *x, int *y, int *width, int *height)
{
    std::as_const(*this).GetControlRect(x, y, width, height);
}

void KavraHTMLControl::GetZoomRect(int *x, int *y, int *width, int *height)
{
    std::as_const(*this).GetZoomRect(x, y, width, height);
}

std::string KavraHTMLControl::GetControlId()
{
    return std::as_const(*this).GetControlId();
}

std::string KavraHTMLControl::GetControlText()
{
    return std::as_const(*this).GetControlText();
}

void KavraHTMLControl::SetCaretAtEndOfControl()
{
    std::as_const(*this).SetCaretAtEndOfControl();
}

bool KavraHTMLControl::IsControlSelected()
{
    return std::as_const(*this).IsControlSelected();
}

bool KavraHTMLControl::IsClickable()
{
    return std::as_const(*this).IsClickable();
}

void KavraHTMLControl::Focus()
{
    std::as_const(*this).Focus();
}

bool KavraHTMLControl::HasFocus()
{
    return std::as_const(*this).HasFocus();
}

std::string KavraHTMLControl::GetStyleProperty(std::string name)
{
    return std::as_const(*this).GetStyleProperty(std::move(name));
}

void KavraHTMLControl::SetStyleProperty(std::string name, std::string value)
{
    std::as_const(*this).SetStyleProperty(std::move(name), std::move(value));
}

} // namespace KAVRA
