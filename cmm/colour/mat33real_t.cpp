/*
 * Multiplies and inverts 3 by 3 float matrices. Vectors are columns, so in a * b the matrix b acts
 * first. Products are built in a fresh object, which lets a caller assign the result over an
 * operand.
 */
#include "mat33real_t.h"

#include "sCIEXYZ.h"

#include <cmath>
#include <utility>

namespace Nurvo::CMM {

mat33real_t mat33real_t::Diagonal(float a, float b, float c)
{
    mat33real_t r;
    r.m[0][0] = a;
    r.m[1][1] = b;
    r.m[2][2] = c;
    return r;
}

mat33real_t mat33real_t::operator*(const mat33real_t& o) const
{
    mat33real_t r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

sCIEXYZ mat33real_t::operator*(const sCIEXYZ& v) const
{
    return sCIEXYZ{m[0][0] * v.X + m[0][1] * v.Y + m[0][2] * v.Z,
                   m[1][0] * v.X + m[1][1] * v.Y + m[1][2] * v.Z,
                   m[2][0] * v.X + m[2][1] * v.Y + m[2][2] * v.Z};
}

vec3real_t mat33real_t::operator*(const vec3real_t& v) const
{
    vec3real_t r;
    for (int i = 0; i < 3; ++i)
        r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

// Gauss-Jordan elimination: the row operations that turn the copy a into the identity turn inv
// into the inverse. On false, inv is left half worked.
bool mat33real_t::InverseTo(mat33real_t& inv) const
{
    mat33real_t a = *this;
    inv = Identity();
    for (int c = 0; c < 3; ++c) {
        int pivotRow = c;
        // Choosing the largest entry of the column as pivot limits rounding error and gets past a
        // zero on the diagonal.
        for (int r = c + 1; r < 3; ++r)
            if (std::fabs(a.m[r][c]) > std::fabs(a.m[pivotRow][c]))
                pivotRow = r;
        if (pivotRow != c) {
            for (int j = 0; j < 3; ++j) {
                std::swap(a.m[c][j], a.m[pivotRow][j]);
                std::swap(inv.m[c][j], inv.m[pivotRow][j]);
            }
        }
        float pivot = a.m[c][c];
        // Written as a negated comparison so that a NaN pivot is refused as well.
        if (!(std::fabs(pivot) > 1e-6f))
            return false;
        for (int j = 0; j < 3; ++j) {
            a.m[c][j] /= pivot;
            inv.m[c][j] /= pivot;
        }
        for (int r = 0; r < 3; ++r) {
            if (r == c)
                continue;
            // Saved first, because the loop clears a.m[r][c] when j reaches c.
            float f = a.m[r][c];
            for (int j = 0; j < 3; ++j) {
                a.m[r][j] -= f * a.m[c][j];
                inv.m[r][j] -= f * inv.m[c][j];
            }
        }
    }
    return true;
}

} // namespace Nurvo::CMM
