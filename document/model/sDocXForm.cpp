/*
 * Turns the fields of a transform request into a matrix from contents to document coordinates and
 * its inverse. ContentsResize sets contents, pivot and translation and then rebuilds both
 * matrices; PivotInImage works from the fields alone, while ContentsToImage reads the stored
 * matrix. Code that changes a field directly must therefore call UpdateMatrices before using the
 * matrices.
 */
#include "document/model/sDocXForm.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::Document {

using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

namespace {

// Scales, shears and angles closer than this to their neutral value count as neutral.
constexpr double kTolerance = double(1e-6f);
constexpr double kDegreesToRadians = 0.017453292519943295;

bool hasScale(const sDocXForm& f)
{
    return std::fabs(f.scaleX - 1) > kTolerance || std::fabs(f.scaleY - 1) > kTolerance;
}

bool hasShear(const sDocXForm& f)
{
    return std::fabs(f.shearX) > kTolerance || std::fabs(f.shearY) > kTolerance;
}

bool hasRotation(const sDocXForm& f)
{
    return std::fabs(double(f.angle)) > kTolerance;
}

// T(-pivot) x Scale x Shear x Rotate: contents coordinates to pivot-centred, transformed ones.
tAffineTransform<double> aboutPivot(const sDocXForm& f)
{
    // Later factors act on the result of earlier ones, so the pivot must go to the origin first;
    // scaling or turning then leaves it fixed there.
    tAffineTransform<double> m = translationMatrix(-f.pivot.x, -f.pivot.y);
    if (hasScale(f))
        m = combined(m, tAffineTransform<double>(f.scaleX, 0, 0, f.scaleY, 0, 0));
    if (hasShear(f))
        m = combined(m, tAffineTransform<double>(1, f.shearY, f.shearX, 1, 0, 0));
    if (hasRotation(f)) {
        const double a = double(f.angle) * kDegreesToRadians;
        const double c = std::cos(a);
        const double s = std::sin(a);
        m = combined(m, tAffineTransform<double>(c, s, -s, c, 0, 0));
    }
    return m;
}

} // namespace

tAffineTransform<double> combined(const tAffineTransform<double>& a, const tAffineTransform<double>& b)
{
    // Takes the third columns as 0, 0, 1. The translation of a passes through the linear part of
    // b: moving by 10 and then scaling by 2 gives a shift of 20, the reverse order 10.
    return tAffineTransform<double>(a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22,
                                    a.m21 * b.m11 + a.m22 * b.m21, a.m21 * b.m12 + a.m22 * b.m22,
                                    a.m31 * b.m11 + a.m32 * b.m21 + b.m31, a.m31 * b.m12 + a.m32 * b.m22 + b.m32);
}

tAffineTransform<double> inverted(const tAffineTransform<double>& m)
{
    const double det = m.m11 * m.m22 - m.m12 * m.m21;
    const double i11 = m.m22 / det;
    const double i12 = -m.m12 / det;
    const double i21 = -m.m21 / det;
    const double i22 = m.m11 / det;
    // The new translation is the old one, negated, through the inverse linear part: scale 2 with
    // shift 10 gives scale 0.5 with shift -5, so 3 goes to 16 and back to 3.
    return tAffineTransform<double>(i11, i12, i21, i22, -(m.m31 * i11 + m.m32 * i21), -(m.m31 * i12 + m.m32 * i22));
}

tAffineTransform<double> translationMatrix(double dx, double dy)
{
    return tAffineTransform<double>(1, 0, 0, 1, dx, dy);
}

bool sDocXForm::IsEmpty() const
{
    return contents.isEmpty() && (contents.x1 < 0 || contents.y1 < 0);
}

void sDocXForm::ContentsResize(const PointT<int>& origin, const SizeT<int>& size)
{
    contents = RectT<int>(origin, size);
    pivot = PointT<double>(size.width * 0.5, size.height * 0.5);
    const PointT<double> p = PivotInImage();
    // Adds the origin to the pivot's place in the box: contents of 100 x 50 at (10, 20), turned by
    // 90 degrees, have their pivot at (25, 50) in the box and so a translation of (35, 70).
    translation = PointT<double>(p.x + origin.x, p.y + origin.y);
    UpdateMatrices();
}

PointT<double> sDocXForm::PivotInImage() const
{
    if (IsEmpty())
        return PointT<double>(0, 0);
    if (!hasScale(*this) && !hasShear(*this) && !hasRotation(*this))
        return pivot;
    const tAffineTransform<double> m = aboutPivot(*this);
    const double w = contents.width();
    const double h = contents.height();
    // All four corners are tried, since a turn, shear or negative scale can change which one is
    // leftmost or topmost.
    const double xs[4] = {0, w, 0, w};
    const double ys[4] = {0, 0, h, h};
    double minX = m.mapX(xs[0], ys[0]);
    double minY = m.mapY(xs[0], ys[0]);
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, m.mapX(xs[i], ys[i]));
        minY = std::min(minY, m.mapY(xs[i], ys[i]));
    }
    return PointT<double>(-minX, -minY);
}

void sDocXForm::UpdateMatrices()
{
    contentsToImage = combined(aboutPivot(*this), translationMatrix(translation.x, translation.y));
    imageToContents = inverted(contentsToImage);
}

RectT<double> sDocXForm::ContentsToImage(const RectT<double>& rect) const
{
    const double xs[4] = {rect.x0, rect.x1, rect.x0, rect.x1};
    const double ys[4] = {rect.y0, rect.y0, rect.y1, rect.y1};
    RectT<double> box;
    // Starts from a mapped corner, not from zero, or the box would be stretched to take in the
    // document origin.
    box.x0 = box.x1 = contentsToImage.mapX(xs[0], ys[0]);
    box.y0 = box.y1 = contentsToImage.mapY(xs[0], ys[0]);
    for (int i = 1; i < 4; ++i) {
        const double x = contentsToImage.mapX(xs[i], ys[i]);
        const double y = contentsToImage.mapY(xs[i], ys[i]);
        box.x0 = std::min(box.x0, x);
        box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y);
    }
    return box;
}

} // namespace Nurvo::Document
