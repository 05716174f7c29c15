#pragma once

#include "base/Geometry.h"

#include <vector>

namespace Nurvo {
namespace GUI {

// The second derivatives of the natural cubic spline through points (x strictly increasing; the
// caller checks): 0 at both ends, the interior ones solving the spline's tridiagonal system in
// single precision. Only the three diagonals are kept, so a long list costs linear memory.
std::vector<float> SplineSecondDerivatives(const std::vector<Detail::PointT<float>>& points);

// Samples the natural cubic spline through `points` (unit square, x strictly increasing) at n
// positions into table[0 .. n - 1], scaled to the value range g (results 0 .. g - 1). Before the
// first point's x and after the last one's the table holds those points' values.
//
// The points come from camera files, so they are checked first: an empty list, coordinates
// outside [0, 1] or not numbers, x not strictly increasing, n or g below 1, g above 65536 or a
// table shorter than n give false and leave the table untouched.
bool SplineFunc(const std::vector<Detail::PointT<float>>& points, std::vector<unsigned short>& table, int n, int g);

} // namespace GUI
} // namespace Nurvo
