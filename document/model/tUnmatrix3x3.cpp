#include "document/model/tUnmatrix3x3.h"

#include <cmath>

namespace Nurvo::Document {

namespace {

constexpr double kTolerance = double(1e-6f);

struct Vec
{
    double x;
    double y;
};

double length(const Vec& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Divides v by its length, or makes it 0 when that length is (almost) 0.
void normalise(Vec& v, double len)
{
    if (std::fabs(len) <= kTolerance) {
        v = Vec{0, 0};
    } else {
        v.x /= len;
        v.y /= len;
    }
}

// Gram-Schmidt on two rows: `first` normalised (its length in firstScale), the part of `second`
// along it removed, then `second` normalised; the shear is that part over secondScale.
void orthogonalise(Vec& first, Vec& second, double& firstScale, double& shear, double& secondScale)
{
    firstScale = length(first);
    normalise(first, firstScale);
    shear = first.x * second.x + first.y * second.y;
    second.x -= shear * first.x;
    second.y -= shear * first.y;
    secondScale = length(second);
    normalise(second, secondScale);
    shear /= secondScale;
}

} // namespace

template <class T>
bool tUnmatrix3x3<T>::Do(const tAffineTransform<T>& matrix)
{
    tAffineTransform<T> m = matrix;
    const T all[9] = {m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33};
    for (T v : all)
        if (!std::isfinite(double(v)))
            return false;
    if (m.m33 == 0)
        return false;
    if (m.m33 != 1) {
        const T s = m.m33;
        m.m11 /= s, m.m12 /= s, m.m13 /= s;
        m.m21 /= s, m.m22 /= s, m.m23 /= s;
        m.m31 /= s, m.m32 /= s, m.m33 = 1;
    }
    const double det = double(m.m11) * m.m22 - double(m.m12) * m.m21;
    if (det == 0 || !std::isfinite(det))
        return false;
    Vec r0{double(m.m11), double(m.m12)};
    Vec r1{double(m.m21), double(m.m22)};
    double sx, sy, shx = 0, shy = 0;
    // A second row off both axes: the first row keeps its direction and the second takes the
    // shear; otherwise the other way round.
    if (std::fabs(r1.x) > kTolerance && std::fabs(r1.y) > kTolerance)
        orthogonalise(r0, r1, sx, shx, sy);
    else
        orthogonalise(r1, r0, sy, shy, sx);
    if (r0.x * r1.y - r0.y * r1.x < 0) {
        // A reflection: one scale takes the sign. The shear of the order used changes sign with
        // it in both branches; only then does the record reproduce the matrix.
        if (r0.x > 0) {
            r1.x = -r1.x;
            r1.y = -r1.y;
            sy = -sy;
        } else {
            sx = -sx;
            r0.x = -r0.x;
            r0.y = -r0.y;
        }
        shx = -shx;
        shy = -shy;
    }
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(shx) || !std::isfinite(shy))
        return false;
    if (m.m13 != 0 || m.m23 != 0) {
        perspective[0] = 0;
        perspective[1] = 0;
        perspective[2] = 1;
    }
    translateX = m.m31;
    translateY = m.m32;
    scaleX = T(sx);
    scaleY = T(sy);
    shearX = T(shx);
    shearY = T(shy);
    angle = T(-std::atan2(r1.x, r1.y));
    return true;
}

template struct tUnmatrix3x3<double>;

} // namespace Nurvo::Document
