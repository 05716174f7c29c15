#pragma once

#include <cstdint>

namespace Nurvo {

// A 2-D affine matrix held as the nine elements of a 3 x 3 matrix in row order, used in
// row-vector form: (x, y) maps to (x*m11 + y*m21 + m31, x*m12 + y*m22 + m32). m13, m23 and m33
// complete the square for callers that store them; the two words after them are carried along
// with every copy and read by nobody here.
template <class T>
struct tAffineTransform
{
    T m11 = 1, m12 = 0, m13 = 0;
    T m21 = 0, m22 = 1, m23 = 0;
    T m31 = 0, m32 = 0, m33 = 1;
    std::uint64_t word1 = 0;
    std::uint64_t word2 = 0;

    // The identity.
    constexpr tAffineTransform() = default;
    // The linear part and the translation (dx, dy) = (m31, m32).
    constexpr tAffineTransform(T a11, T a12, T a21, T a22, T dx, T dy)
        : m11(a11), m12(a12), m21(a21), m22(a22), m31(dx), m32(dy)
    {
    }

    constexpr T mapX(T x, T y) const { return x * m11 + y * m21 + m31; }
    constexpr T mapY(T x, T y) const { return x * m12 + y * m22 + m32; }
};

} // namespace Nurvo
