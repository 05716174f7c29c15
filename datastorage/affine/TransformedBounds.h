#pragma once

#include "base/Geometry.h"
#include "base/tAffineTransform.h"

namespace Nurvo::Document {

// Where the forward image of rect lands and the raster that receives it. bounds: the integer
// box of the four mapped corners (extremes within 1e-6 of an integer snap to it; a zero extent
// grows to one pixel). With keepCanvas the raster is the canvas itself (origin (0, 0), size as
// given); otherwise it grows to hold both the canvas (0, 0, canvasSize) and bounds, or is bounds
// alone for an empty canvas. The raster's origin is then aligned down to a multiple of 64, the
// amount added to canvasSize and position; origin + position is bounds' top-left.
// A matrix that is not finite or maps a corner farther than 2^26 pixels away, or a raster that
// would not fit in int, is refused with a critical log line: bounds, origin and position become
// zero and canvasSize stays.
void TransformedBounds(const Detail::RectT<int>& rect, const tAffineTransform<double>& forward, bool keepCanvas,
                       Detail::RectT<int>& bounds, Detail::SizeT<int>& canvasSize, Detail::PointT<int>& origin,
                       Detail::PointT<int>& position);

} // namespace Nurvo::Document
