// The largest view a browser gets, and so the largest surface: a television
// shows at most 3840 x 2160 pixels, and each pixel costs 4 bytes of surface
// (and of thumbnail and render host). A host that passes a size computed
// wrongly (32768 x 32768 is 4 GB) gets a view clamped to that bound, each
// side on its own, rather than an allocation that exhausts memory.
#ifndef KAVRA_SURFACEBOUNDS_H
#define KAVRA_SURFACEBOUNDS_H

#include <QSize>

namespace KAVRA {

const int MaxSurfaceWidth = 3840;
const int MaxSurfaceHeight = 2160;

// width x height with each side at most the bound; one beyond it warns,
// naming the operation (caller). Sides below the bound, negative and zero
// ones included, are left as they are.
QSize boundedSurfaceSize(int width, int height, const char *caller);

} // namespace KAVRA

#endif
