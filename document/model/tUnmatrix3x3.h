#pragma once

#include "base/tAffineTransform.h"

namespace Nurvo::Document {

// The decomposition of an affine matrix (row-vector form) into translation, angle, scales and
// one shear, such that the linear part is Scale * Shear * Rotation(angle), the order in which
// sDocXForm composes them. The caller sets the defaults (0, 0, 0, 1, 1, 0, 0, 0, 0, 1); Do
// overwrites what it computes.
template <class T>
struct tUnmatrix3x3
{
    T translateX = 0;
    T translateY = 0;
    T angle = 0; // radians
    T scaleX = 1;
    T scaleY = 1;
    T shearX = 0;
    T shearY = 0;
    T perspective[3] = {0, 0, 1};

    // False, leaving the record as it was, for m33 = 0, a singular linear part or an element
    // that is not finite.
    bool Do(const tAffineTransform<T>& m);
};

extern template struct tUnmatrix3x3<double>;

} // namespace Nurvo::Document
