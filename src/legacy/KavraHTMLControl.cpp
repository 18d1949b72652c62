#include "KavraHTMLControl.h"

#include "core/StringBridge.h"
#include "core/engine/KavraHTMLControlPrivate.h"
#include "core/page/SharedRecord.h"

namespace KAVRA {

namespace {

// This contract's number for each kind, in the order of the kinds: it has no
// numbers for images, embeds, divs and objects, which are other elements.
const ControlType ControlTypes[] = { CONTROL_TEXT, CONTROL_TEXTAREA, CONTROL_LABEL, CONTROL_SELECT,
    CONTROL_BUTTON, CONTROL_RADIO, CONTROL_CHECKBOX, CONTROL_LINK, CONTROL_PASSWORD, CONTROL_OTHER,
    CONTROL_OTHER, CONTROL_OTHER, CONTROL_OTHER, CONTROL_OTHER };
static_assert(sizeof ControlTypes / sizeof *ControlTypes == KavraHTMLControlPrivate::KindCount,
    "every kind has a control type");

} // namespace

KAVRA_SHARED_HANDLE_MEMBERS(KavraHTMLControl, KavraHTMLControlPrivate, )

ControlType KavraHTMLControl::GetControlType()
{
    return ControlTypes[int(d->kind())];
}

void KavraHTMLControl::GetControlRect(int *x, int *y, int *width, int *height)
{
    KavraHTMLControlPrivate::writeRect(d->rect(), x, y, width, height);
}

void KavraHTMLControl::GetZoomRect(int *x, int *y, int *width, int *height)
{
    KavraHTMLControlPrivate::writeRect(d->zoomRect(), x, y, width, height);
}

std::string KavraHTMLControl::GetControlId()
{
    return StringBridge::toUtf8(d->id());
}

std::string KavraHTMLControl::GetControlText()
{
    return StringBridge::toUtf8(d->text());
}

bool KavraHTMLControl::IsControlSelected()
{
    return d->isChecked();
}

} // namespace KAVRA
