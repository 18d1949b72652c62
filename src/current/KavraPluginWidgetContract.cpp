// The members as the contract declares them, without const (IsFullScreen is
// const there too and has no second form). Hosts compiled against those
// declarations link to these; the library's own callers, and listeners given
// handles by const reference, use the const forms.
#include "KavraPluginWidget.h"

#include <utility>

namespace KAVRA {

KavraPluginWidgetPrivate *KavraPluginWidget::data()
{
    return std::as_const(*this).data();
}

void *KavraPluginWidget::GetHandle()
{
    return std::as_const(*this).GetHandle();
}

int KavraPluginWidget::GetX()
{
    return std::as_const(*this).GetX();
}

int KavraPluginWidget::GetY()
{
    return std::as_const(*this).GetY();
}

int KavraPluginWidget::GetWidth()
{
    return std::as_const(*this).GetWidth();
}

int KavraPluginWidget::GetHeight()
{
    return std::as_const(*this).GetHeight();
}

int KavraPluginWidget::GetZIndex()
{
    return std::as_const(*this).GetZIndex();
}

std::string KavraPluginWidget::GetMimeType()
{
    return std::as_const(*this).GetMimeType();
}

std::string KavraPluginWidget::GetID()
{
    return std::as_const(*this).GetID();
}

std::string KavraPluginWidget::GetName()
{
    return std::as_const(*this).GetName();
}

std::string KavraPluginWidget::GetTagName()
{
    return std::as_const(*this).GetTagName();
}

std::string KavraPluginWidget::GetAttribute(const char *name)
{
    return std::as_const(*this).GetAttribute(name);
}

void KavraPluginWidget::SetAttribute(const char *name, const char *value)
{
    std::as_const(*this).SetAttribute(name, value);
}

bool KavraPluginWidget::HasAttribute(const char *name)
{
    return std::as_const(*this).HasAttribute(name);
}

std::string KavraPluginWidget::ExecuteJS(const char *script)
{
    return std::as_const(*this).ExecuteJS(script);
}

void KavraPluginWidget::SetFocus(bool focus)
{
    std::as_const(*this).SetFocus(focus);
}

void KavraPluginWidget::SetUserData(void *userData)
{
    std::as_const(*this).SetUserData(userData);
}

void *KavraPluginWidget::GetUserData()
{
    return std::as_const(*this).GetUserData();
}

void KavraPluginWidget::SetFullScreen(bool fullScreen, bool copy, bool reserved)
{
    std::as_const(*this).SetFullScreen(fullScreen, copy, reserved);
}

bool KavraPluginWidget::IsVisible()
{
    return std::as_const(*this).IsVisible();
}

bool KavraPluginWidget::IsDirty()
{
    return std::as_const(*this).IsDirty();
}

const unsigned char *KavraPluginWidget::GetPixelData()
{
    return std::as_const(*this).GetPixelData();
}

int KavraPluginWidget::GetStride()
{
    return std::as_const(*this).GetStride();
}

unsigned int KavraPluginWidget::GetPixelRGBA(int x, int y)
{
    return std::as_const(*this).GetPixelRGBA(x, y);
}

void KavraPluginWidget::MouseMove(int x, int y, int reserved)
{
    std::as_const(*this).MouseMove(x, y, reserved);
}

void KavraPluginWidget::MouseDown(int x, int y, int reserved)
{
    std::as_const(*this).MouseDown(x, y, reserved);
}

void KavraPluginWidget::MouseUp(int x, int y, int reserved)
{
    std::as_const(*this).MouseUp(x, y, reserved);
}

void KavraPluginWidget::MouseClick(int x, int y, int reserved)
{
    std::as_const(*this).MouseClick(x, y, reserved);
}

void KavraPluginWidget::HandleKey(int key, int modifiers)
{
    std::as_const(*this).HandleKey(key, modifiers);
}

void KavraPluginWidget::Dump()
{
    std::as_const(*this).Dump();
}

} // namespace KAVRA
