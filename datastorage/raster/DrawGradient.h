#pragma once

#include "base/tRegion.h"

namespace Nurvo::DataStorage {

class DataChannel;
class GradientData;
class PixelPlane;
class ProgressData;
struct GradientOverlayPoints;

// Evaluates the gradient at every pixel of region (where the mask, if any, is not zero) and
// writes every channel of the plane: colour channels from the stops' colours, Alpha from their
// opacities. `level`: the plane is 1 / 2^level of the size the points refer to. The plane's
// sample type picks the instance (8-bit, 16-bit, float, double); other types, an empty region,
// a gradient without stops or a mask of another size draw nothing. Pixels outside the region or
// under a zero mask sample keep their values, also in channels the plane shares with others.
// A set cancel flag stops after the current tile.
void DrawGradient(PixelPlane* plane, const GradientData& gradient, const GradientOverlayPoints& points,
                  const ::Nurvo::Detail::tRegion<int>& region, const DataChannel* mask, int level, ProgressData* progress);

} // namespace Nurvo::DataStorage
