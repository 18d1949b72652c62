#include "core/engine/KavraPluginWidgetPrivate.h"

namespace KAVRA {

QString KavraPluginWidgetPrivate::attribute(const QString &) const
{
    return QString();
}

bool KavraPluginWidgetPrivate::hasAttribute(const QString &) const
{
    return false;
}

void KavraPluginWidgetPrivate::setAttribute(const QString &, const QString &) { }

QString KavraPluginWidgetPrivate::evaluateScript(const QString &)
{
    return QString();
}

void KavraPluginWidgetPrivate::setFocus(bool) { }

void KavraPluginWidgetPrivate::showFullScreen(bool) { }

const unsigned char *KavraPluginWidgetPrivate::pixelData() const
{
    if (!pixelImage || pixelImage->isNull())
        return nullptr;
    const QRect rect = viewRect();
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
    const QPoint point = QPoint(x, y) + viewOrigin();
    if (!pixelImage->rect().contains(point))
        return 0;
    return pixelImage->pixel(point);
}

} // namespace KAVRA
