#include "KavraPluginWidget.h"

#include "core/StringBridge.h"
#include "core/engine/KavraPluginWidgetPrivate.h"
#include "core/page/SharedRecord.h"
#include "current/KavraBrowser.h"

namespace KAVRA {

using StringBridge::fromLatin1;
using StringBridge::toLatin1;
using StringBridge::toUtf8;

KAVRA_SHARED_HANDLE_MEMBERS(KavraPluginWidget, KavraPluginWidgetPrivate, const)

void *KavraPluginWidget::GetHandle() const
{
    return d->pluginHandle;
}

int KavraPluginWidget::GetX() const
{
    return d->pageRect().left();
}

int KavraPluginWidget::GetY() const
{
    return d->pageRect().top();
}

int KavraPluginWidget::GetWidth() const
{
    const QRect rect = d->pageRect();
    return rect.right() - rect.left() + 1;
}

int KavraPluginWidget::GetHeight() const
{
    const QRect rect = d->pageRect();
    return rect.bottom() - rect.top() + 1;
}

int KavraPluginWidget::GetZIndex() const
{
    return d->zIndex();
}

std::string KavraPluginWidget::GetMimeType() const
{
    return toUtf8(d->mimeType());
}

std::string KavraPluginWidget::GetID() const
{
    return toUtf8(d->attribute(QStringLiteral("id")));
}

std::string KavraPluginWidget::GetName() const
{
    return toUtf8(d->attribute(QStringLiteral("name")));
}

std::string KavraPluginWidget::GetTagName() const
{
    return toUtf8(d->tagName());
}

std::string KavraPluginWidget::GetAttribute(const char *name) const
{
    return toUtf8(d->attribute(fromLatin1(name)));
}

void KavraPluginWidget::SetAttribute(const char *name, const char *value) const
{
    d->setAttribute(fromLatin1(name), fromLatin1(value));
}

bool KavraPluginWidget::HasAttribute(const char *name) const
{
    return d->hasAttribute(fromLatin1(name));
}

std::string KavraPluginWidget::ExecuteJS(const char *script) const
{
    return toLatin1(d->evaluateScript(fromLatin1(script)));
}

void KavraPluginWidget::SetFocus(bool focus) const
{
    d->setFocus(focus);
}

void KavraPluginWidget::SetUserData(void *userData) const
{
    d->userData = userData;
}

void *KavraPluginWidget::GetUserData() const
{
    return d->userData;
}

bool KavraPluginWidget::IsFullScreen() const
{
    return d->fullScreen;
}

void KavraPluginWidget::SetFullScreen(bool fullScreen, bool copy, bool) const
{
    d->fullScreen = fullScreen;
    if (KavraBrowser *browser = qobject_cast<KavraBrowser *>(d->browser.data()))
        browser->setFullScreenElement(fullScreen ? d : nullptr, copy);
}

bool KavraPluginWidget::IsVisible() const
{
    return d->isVisible();
}

bool KavraPluginWidget::IsDirty() const
{
    return true;
}

const unsigned char *KavraPluginWidget::GetPixelData() const
{
    return d->pixelData();
}

int KavraPluginWidget::GetStride() const
{
    return d->stride();
}

unsigned int KavraPluginWidget::GetPixelRGBA(int x, int y) const
{
    return d->pixelRGBA(x, y);
}

// Plugin content is drawn by the engine into the browser's surface; these
// have no target of their own in this renderer.
void KavraPluginWidget::MouseMove(int, int, int) const { }
void KavraPluginWidget::MouseDown(int, int, int) const { }
void KavraPluginWidget::MouseUp(int, int, int) const { }
void KavraPluginWidget::MouseClick(int, int, int) const { }
void KavraPluginWidget::HandleKey(int, int) const { }
void KavraPluginWidget::Dump() const { }

} // namespace KAVRA
