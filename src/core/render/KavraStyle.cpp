#include "core/render/KavraStyle.h"

#include <QStyleFactory>

namespace {

QStyle *createStyle(const QString &name)
{
    // Qt 5 ships the Qt 4 styles as plugins; Fusion, their successor, stands
    // in when the plugin is missing.
    if (QStyle *style = QStyleFactory::create(name))
        return style;
    return QStyleFactory::create(QStringLiteral("fusion"));
}

} // namespace

KavraStyle::KavraStyle()
    : KavraStyle(QStringLiteral("cleanlooks"), 10)
{ }

KavraStyle::KavraStyle(const QString &baseStyle, int scrollBarExtent)
    : QProxyStyle(createStyle(baseStyle))
    , m_scrollBarExtent(scrollBarExtent)
{ }

KavraStyle::~KavraStyle() = default;

int KavraStyle::pixelMetric(
    PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_ScrollBarExtent)
        return m_scrollBarExtent;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
