#include "KavraStyle.h"

#include <QStyleFactory>

namespace {

QStyle *createCleanlooks()
{
    // Qt 5 ships Cleanlooks as a plugin; Fusion is its successor when the
    // plugin is missing.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("cleanlooks")))
        return style;
    return QStyleFactory::create(QStringLiteral("fusion"));
}

} // namespace

KavraStyle::KavraStyle()
    : QProxyStyle(createCleanlooks())
{ }

KavraStyle::~KavraStyle() = default;

int KavraStyle::pixelMetric(
    PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_ScrollBarExtent)
        return 10;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
