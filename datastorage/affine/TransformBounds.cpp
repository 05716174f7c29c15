/*
 * Computes which source pixels a target rectangle can draw on, by mapping its corners through the
 * target-to-source matrix and boxing them in integers. The nearest, bilinear and bicubic entry
 * points share one calculation, so none adds a margin for its filter.
 */
#include "datastorage/affine/AffineTransform.h"

#include <algorithm>

namespace Nurvo::DataStorage {

namespace {

// Truncation toward zero that cannot overflow: NaN gives 0, magnitudes stop at 2^30.
int truncToInt(double v)
{
    constexpr double kLimit = 1073741824.0;
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (!(v == v))
        return 0;
    if (v > kLimit)
        return int(kLimit);
    if (v < -kLimit)
        return -int(kLimit);
    return int(v);
}

RectT<int> sourceBounds(const RectT<int>& r, const tAffineTransform<double>& m)
{
    using Point = PointT<double>;
    const double x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
    const Point p00(m.mapX(x0, y0), m.mapY(x0, y0));
    Point p11(m.mapX(x1, y1), m.mapY(x1, y1));
    const Point p10(m.mapX(x1, y0), m.mapY(x1, y0));
    const Point p01(m.mapX(x0, y1), m.mapY(x0, y1));
    // A degenerate diagonal still spans a (tiny) box.
    if (p11.x == p00.x)
        p11.x += 1e-5;
    if (p11.y == p00.y)
        p11.y += 1e-5;
    // The box starts from one diagonal, put in order because a rotation or mirror can swap its
    // ends; the other two corners then widen it.
    RectT<double> box(std::min(p00.x, p11.x), std::min(p00.y, p11.y), std::max(p00.x, p11.x),
                      std::max(p00.y, p11.y));
    box.contain(p10);
    box.contain(p01);
    // The far edges are exclusive: 5.7 and 5.0 both give 6. The 2^30 limit leaves room for the
    // added 1.
    return {truncToInt(box.x0), truncToInt(box.y0), truncToInt(box.x1) + 1, truncToInt(box.y1) + 1};
}

} // namespace

RectT<int> nearestTransformBounds(const RectT<int>& targetRect, const tAffineTransform<double>& targetToSource)
{
    return sourceBounds(targetRect, targetToSource);
}

RectT<int> bilinearTransformBounds(const RectT<int>& targetRect, const tAffineTransform<double>& targetToSource)
{
    return sourceBounds(targetRect, targetToSource);
}

RectT<int> bicubicTransformBounds(const RectT<int>& targetRect, const tAffineTransform<double>& targetToSource)
{
    return sourceBounds(targetRect, targetToSource);
}

} // namespace Nurvo::DataStorage
