#include "KavraPluginWidget.h"

#include "core/StringBridge.h"
#include "core/engine/KavraPluginWidgetPrivate.h"
#include "core/page/SharedRecord.h"
#include "legacy/KavraBrowser.h"
#include "legacy/NotImplemented.h"

namespace KAVRA {

using StringBridge::fromLatin1;
using StringBridge::toUtf8;

namespace {

// The source path as the diagnostic lines hosts know have always named it.
const char SourcePath[] = "src\\KavraPluginWidgetQt";

} // namespace

KAVRA_SHARED_HANDLE_MEMBERS(KavraPluginWidget, KavraPluginWidgetPrivate, )

void *KavraPluginWidget::GetHandle()
{
    // The handle stays in the record for SetFullScreen; hosts of this
    // contract never received it.
    notImplemented(SourcePath, 62, "KAVRA::KavraPluginWidget::GetHandle");
    return nullptr;
}

int KavraPluginWidget::GetX()
{
    return d->pageRect().x();
}

int KavraPluginWidget::GetY()
{
    return d->pageRect().y();
}

int KavraPluginWidget::GetWidth()
{
    return d->pageRect().width();
}

int KavraPluginWidget::GetHeight()
{
    return d->pageRect().height();
}

int KavraPluginWidget::GetZIndex()
{
    return d->zIndex();
}

std::string KavraPluginWidget::GetMimeType()
{
    return toUtf8(d->mimeType());
}

std::string KavraPluginWidget::GetID()
{
    return toUtf8(d->attribute(QStringLiteral("id")));
}

std::string KavraPluginWidget::GetName()
{
    return toUtf8(d->attribute(QStringLiteral("name")));
}

std::string KavraPluginWidget::GetTagName()
{
    return toUtf8(d->tagName());
}

std::string KavraPluginWidget::GetAttribute(const char *name)
{
    return toUtf8(d->attribute(fromLatin1(name)));
}

void KavraPluginWidget::SetAttribute(const char *name, const char *value)
{
    d->setAttribute(fromLatin1(name), fromLatin1(value));
}

bool KavraPluginWidget::HasAttribute(const char *name)
{
    return d->hasAttribute(fromLatin1(name));
}

void KavraPluginWidget::SetFocus(bool focus)
{
    d->setFocus(focus);
}

void KavraPluginWidget::SetUserData(void *userData)
{
    d->userData = userData;
}

void *KavraPluginWidget::GetUserData()
{
    return d->userData;
}

bool KavraPluginWidget::IsFullScreen() const
{
    return d->fullScreen;
}

void KavraPluginWidget::SetFullScreen(bool fullScreen)
{
    d->fullScreen = fullScreen;
    d->showFullScreen(fullScreen);
    if (KavraBrowser *browser = qobject_cast<KavraBrowser *>(d->browser.data()))
        browser->setFullScreenElement(fullScreen ? d : nullptr);
}

bool KavraPluginWidget::IsVisible()
{
    return d->isVisible();
}

bool KavraPluginWidget::IsDirty()
{
    notImplemented(SourcePath, 180, "KAVRA::KavraPluginWidget::IsDirty");
    return true;
}

const unsigned char *KavraPluginWidget::GetPixelData()
{
    return d->pixelData();
}

int KavraPluginWidget::GetStride()
{
    return d->stride();
}

unsigned int KavraPluginWidget::GetPixelRGBA(int x, int y)
{
    return d->pixelRGBA(x, y);
}

} // namespace KAVRA
