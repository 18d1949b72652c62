#include "KavraHTMLControl.h"

#include "core/StringBridge.h"
#include "core/engine/KavraHTMLControlPrivate.h"
#include "core/page/SharedRecord.h"

namespace KAVRA {

using StringBridge::fromLatin1;
using StringBridge::toLatin1;
using StringBridge::toUtf8;

namespace {

using Kind = KavraHTMLControlPrivate::Kind;

// This contract's number for each kind, in the order of the kinds.
const ControlType ControlTypes[] = { CONTROL_TEXT, CONTROL_TEXTAREA, CONTROL_LABEL, CONTROL_SELECT,
    CONTROL_BUTTON, CONTROL_RADIO, CONTROL_CHECKBOX, CONTROL_LINK, CONTROL_PASSWORD, CONTROL_IMAGE,
    CONTROL_EMBED, CONTROL_DIV, CONTROL_OBJECT, CONTROL_OTHER };
static_assert(sizeof ControlTypes / sizeof *ControlTypes == KavraHTMLControlPrivate::KindCount,
    "every kind has a control type");

} // namespace

KAVRA_SHARED_HANDLE_MEMBERS(KavraHTMLControl, KavraHTMLControlPrivate, const)

ControlType KavraHTMLControl::GetControlType() const
{
    return ControlTypes[int(d->kind())];
}

void KavraHTMLControl::GetControlRect(int *x, int *y, int *width, int *height) const
{
    KavraHTMLControlPrivate::writeRect(d->rect(), x, y, width, height);
}

void KavraHTMLControl::GetZoomRect(int *x, int *y, int *width, int *height) const
{
    KavraHTMLControlPrivate::writeRect(d->zoomRect(), x, y, width, height);
}

std::string KavraHTMLControl::GetControlId() const
{
    return toUtf8(d->id());
}

std::string KavraHTMLControl::GetControlText() const
{
    return toUtf8(d->text());
}

void KavraHTMLControl::SetCaretAtEndOfControl() const
{
    d->setCaretAtEnd();
}

bool KavraHTMLControl::IsControlSelected() const
{
    return d->isChecked();
}

bool KavraHTMLControl::IsClickable() const
{
    return d->isClickable();
}

void KavraHTMLControl::Focus() const
{
    d->focus();
}

bool KavraHTMLControl::HasFocus() const
{
    return d->hasFocus();
}

std::string KavraHTMLControl::GetStyleProperty(std::string name) const
{
    return toLatin1(d->styleProperty(fromLatin1(name)));
}

void KavraHTMLControl::SetStyleProperty(std::string name, std::string value) const
{
    d->setStyleProperty(fromLatin1(name), fromLatin1(value));
}

bool KavraHTMLControl::ConvertKavraTypeToQTagAndType(
    ControlType type, std::string &tag, std::string &inputType)
{
    inputType.clear();
    for (int kind = 0; kind < KavraHTMLControlPrivate::KindCount; ++kind) {
        if (ControlTypes[kind] != type)
            continue;
        const KavraHTMLControlPrivate::KindTag found = KavraHTMLControlPrivate::tagOf(Kind(kind));
        if (!found.tag)
            return false;
        tag = found.tag;
        if (found.inputType)
            inputType = found.inputType;
        return true;
    }
    return false;
}

} // namespace KAVRA
