#include "engines/qtwebkit/KavraPluginWidgetPrivate.h"

#include "engines/qtwebkit/KavraHTMLControlPrivate.h"
#include "engines/qtwebkit/PluginDetector.h"

#include <QUrl>
#include <QWebFrame>
#include <QWebPage>

namespace KAVRA {

KavraPluginWidgetPrivate::KavraPluginWidgetPrivate(
    const QWebElement &element, QObject *browser, void *pluginHandle)
    : element(element)
    , browser(browser)
    , pluginHandle(pluginHandle)
{ }

QRect KavraPluginWidgetPrivate::pageRect() const
{
    return KavraHTMLControlPrivate::mapElementRect(
        element, element.geometry(), KavraHTMLControlPrivate::PageCoordinates);
}

int KavraPluginWidgetPrivate::zIndex() const
{
    bool ok = false;
    const int z = element.styleProperty(QStringLiteral("z-index"), QWebElement::ComputedStyle)
                      .toInt(&ok, 10);
    return ok ? z : 0;
}

QString KavraPluginWidgetPrivate::attribute(const QString &name) const
{
    return element.attribute(name);
}

bool KavraPluginWidgetPrivate::hasAttribute(const QString &name) const
{
    for (const QString &attribute : element.attributeNames()) {
        if (attribute.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void KavraPluginWidgetPrivate::setAttribute(const QString &name, const QString &value)
{
    element.setAttribute(name, value.isNull() ? QString(QLatin1String("")) : value);
}

QString KavraPluginWidgetPrivate::tagName() const
{
    return element.tagName();
}

QString KavraPluginWidgetPrivate::evaluateScript(const QString &script)
{
    return element.evaluateJavaScript(script).toString();
}

QString KavraPluginWidgetPrivate::mimeType() const
{
    const QString type = element.attribute(QStringLiteral("type"));
    if (!type.isEmpty())
        return type;
    // An element typed by its file only became a widget for the type its
    // file stands for.
    const bool object
        = element.localName().compare(QLatin1String("object"), Qt::CaseInsensitive) == 0;
    const QString file = element.attribute(object ? QStringLiteral("data") : QStringLiteral("src"));
    const QWebFrame *frame = element.webFrame();
    const QUrl url = frame ? frame->baseUrl().resolved(QUrl(file)) : QUrl(file);
    return PluginDetector::claimedType(QString(), url);
}

void KavraPluginWidgetPrivate::setFocus(bool focus)
{
    if (focus) {
        element.setFocus();
        return;
    }
    QWebFrame *frame = element.webFrame();
    if (frame && frame->page() && frame->page()->mainFrame())
        frame->page()->mainFrame()->setFocus();
}

bool KavraPluginWidgetPrivate::isVisible() const
{
    if (QWebFrame *frame = element.webFrame()) {
        if (!QRect(QPoint(0, 0), frame->contentsSize()).intersects(element.geometry()))
            return false;
    }
    if (element.styleProperty(QStringLiteral("display"), QWebElement::ComputedStyle)
        == QLatin1String("none"))
        return false;
    return element.styleProperty(QStringLiteral("visibility"), QWebElement::ComputedStyle)
        != QLatin1String("hidden");
}

const unsigned char *KavraPluginWidgetPrivate::pixelData() const
{
    if (!pixelImage || pixelImage->isNull())
        return nullptr;
    const QRect rect = KavraHTMLControlPrivate::mapElementRect(
        element, element.geometry(), KavraHTMLControlPrivate::ViewCoordinates);
    if (!pixelImage->rect().contains(rect.topLeft()))
        return nullptr;
    return pixelImage->constBits() + rect.top() * pixelImage->bytesPerLine() + rect.left() * 4;
}

int KavraPluginWidgetPrivate::stride() const
{
    return pixelImage ? pixelImage->bytesPerLine() : 0;
}

unsigned int KavraPluginWidgetPrivate::pixelRGBA(int x, int y) const
{
    if (!pixelImage)
        return 0;
    QPoint point(x, y);
    if (QWebFrame *frame = element.webFrame())
        point += element.geometry().topLeft() - frame->scrollPosition();
    if (!pixelImage->rect().contains(point))
        return 0;
    return pixelImage->pixel(point);
}

} // namespace KAVRA
