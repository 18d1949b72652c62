#include "KavraPluginWidget.h"

#include "KavraBrowserQt.h"
#include "StringBridge.h"
#include "page/KavraHTMLControlPrivate.h"
#include "page/KavraPluginWidgetPrivate.h"
#include "page/SharedRecord.h"

#include <QWebFrame>
#include <QWebPage>

namespace KAVRA {

using StringBridge::fromLatin1;
using StringBridge::toLatin1;
using StringBridge::toUtf8;

namespace {

QRect pageRect(const QWebElement &element)
{
    return KavraHTMLControlPrivate::mapElementRect(
        element, element.geometry(), KavraHTMLControlPrivate::PageCoordinates);
}

} // namespace

KavraPluginWidgetPrivate::KavraPluginWidgetPrivate(
    const QWebElement &element, KavraBrowser *browser, void *pluginHandle)
    : element(element)
    , browser(browser)
    , pluginHandle(pluginHandle)
{ }

KavraPluginWidget::KavraPluginWidget()
    : d(new KavraPluginWidgetPrivate)
{ }

KavraPluginWidget::KavraPluginWidget(KavraPluginWidgetPrivate *d, bool adopt)
    : d(adopt ? d : SharedRecord::acquire(d))
{ }

KavraPluginWidget::KavraPluginWidget(const KavraPluginWidget &other)
    : d(SharedRecord::acquire(other.d))
{ }

KavraPluginWidget &KavraPluginWidget::operator=(const KavraPluginWidget &other)
{
    SharedRecord::assign(d, other.d);
    return *this;
}

KavraPluginWidget::~KavraPluginWidget()
{
    SharedRecord::release(d);
}

KavraPluginWidgetPrivate *KavraPluginWidget::data() const
{
    return d;
}

bool KavraPluginWidget::operator==(const KavraPluginWidget &other) const
{
    return d == other.d;
}

void *KavraPluginWidget::GetHandle() const
{
    return d->pluginHandle;
}

int KavraPluginWidget::GetX() const
{
    return pageRect(d->element).left();
}

int KavraPluginWidget::GetY() const
{
    return pageRect(d->element).top();
}

int KavraPluginWidget::GetWidth() const
{
    const QRect rect = pageRect(d->element);
    return rect.right() - rect.left() + 1;
}

int KavraPluginWidget::GetHeight() const
{
    const QRect rect = pageRect(d->element);
    return rect.bottom() - rect.top() + 1;
}

int KavraPluginWidget::GetZIndex() const
{
    bool ok = false;
    const int z = d->element.styleProperty(QStringLiteral("z-index"), QWebElement::ComputedStyle)
                      .toInt(&ok, 10);
    return ok ? z : 0;
}

std::string KavraPluginWidget::GetMimeType() const
{
    return toUtf8(d->element.attribute(QStringLiteral("type")));
}

std::string KavraPluginWidget::GetID() const
{
    return toUtf8(d->element.attribute(QStringLiteral("id")));
}

std::string KavraPluginWidget::GetName() const
{
    return toUtf8(d->element.attribute(QStringLiteral("name")));
}

std::string KavraPluginWidget::GetTagName() const
{
    return toUtf8(d->element.tagName());
}

std::string KavraPluginWidget::GetAttribute(const char *name) const
{
    return toUtf8(d->element.attribute(fromLatin1(name)));
}

void KavraPluginWidget::SetAttribute(const char *name, const char *value) const
{
    d->element.setAttribute(fromLatin1(name), fromLatin1(value));
}

bool KavraPluginWidget::HasAttribute(const char *name) const
{
    const QString wanted = fromLatin1(name);
    for (const QString &attribute : d->element.attributeNames()) {
        if (attribute.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::string KavraPluginWidget::ExecuteJS(const char *script) const
{
    return toLatin1(d->element.evaluateJavaScript(fromLatin1(script)).toString());
}

void KavraPluginWidget::SetFocus(bool focus) const
{
    if (focus) {
        d->element.setFocus();
        return;
    }
    QWebFrame *frame = d->element.webFrame();
    if (frame && frame->page() && frame->page()->mainFrame())
        frame->page()->mainFrame()->setFocus();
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
    if (d->browser)
        d->browser->setFullScreenElement(fullScreen ? d->element : QWebElement(), copy);
}

bool KavraPluginWidget::IsVisible() const
{
    if (QWebFrame *frame = d->element.webFrame()) {
        if (!QRect(QPoint(0, 0), frame->contentsSize()).intersects(d->element.geometry()))
            return false;
    }
    if (d->element.styleProperty(QStringLiteral("display"), QWebElement::ComputedStyle)
        == QLatin1String("none"))
        return false;
    return d->element.styleProperty(QStringLiteral("visibility"), QWebElement::ComputedStyle)
        != QLatin1String("hidden");
}

bool KavraPluginWidget::IsDirty() const
{
    return true;
}

const unsigned char *KavraPluginWidget::GetPixelData() const
{
    if (!d->pixelImage || d->pixelImage->isNull())
        return nullptr;
    const QRect rect = KavraHTMLControlPrivate::mapElementRect(
        d->element, d->element.geometry(), KavraHTMLControlPrivate::ViewCoordinates);
    if (!d->pixelImage->rect().contains(rect.topLeft()))
        return nullptr;
    return d->pixelImage->constBits() + rect.top() * d->pixelImage->bytesPerLine()
        + rect.left() * 4;
}

int KavraPluginWidget::GetStride() const
{
    return d->pixelImage ? d->pixelImage->bytesPerLine() : 0;
}

unsigned int KavraPluginWidget::GetPixelRGBA(int x, int y) const
{
    if (!d->pixelImage)
        return 0;
    QPoint point(x, y);
    if (QWebFrame *frame = d->element.webFrame())
        point += d->element.geometry().topLeft() - frame->scrollPosition();
    if (!d->pixelImage->rect().contains(point))
        return 0;
    return d->pixelImage->pixel(point);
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
