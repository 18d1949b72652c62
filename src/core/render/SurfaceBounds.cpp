#include "core/render/SurfaceBounds.h"

#include <QtGlobal>

namespace KAVRA {

QSize boundedSurfaceSize(int width, int height, const char *caller)
{
    const QSize bounded(qMin(width, MaxSurfaceWidth), qMin(height, MaxSurfaceHeight));
    if (bounded != QSize(width, height))
        qWarning("KAVRA: %s(%d, %d) is beyond the largest surface of %d x %d; the view is %d x %d",
            caller, width, height, MaxSurfaceWidth, MaxSurfaceHeight, bounded.width(),
            bounded.height());
    return bounded;
}

} // namespace KAVRA
