/*
 * Inverts a rising 16-bit table: a binary search calls Eval016 until it returns y exactly, and
 * where the curve skips y, a line through the two neighbouring entries gives the input instead.
 */
#include "cLinearIpol1D.h"

#include "cmm/colour/FixedPoint.h"

#include <cmath>

namespace Nurvo::CMM {

uint16_t cLinearIpol1D::EvalReverse016(uint16_t y, const uint16_t* table) const
{
    const int d = m_domain;
    int zeros = 0;
    while (zeros < d && table[zeros] == 0)
        ++zeros;
    if (y == 0 && zeros == 0)
        return 0;
    int whites = 0;
    while (whites < d && table[d - whites] == 0xFFFF)
        ++whites;

    // lo, hi and mid hold the input plus one, so 0x10000 stands for input 0xFFFF.
    int lo = 1;
    int hi = 0x10000;
    if (zeros > 1 || whites > 1) {
        if (y == 0)
            return 0;
        // Starts just below the last leading zero entry: with 3 zeros and d = 255, lo is 2 * 257 -
        // 1 = 513.
        lo = zeros >= 2 ? int((int64_t(zeros - 1) * 0xFFFF) / d) - 1 : 1;
        hi = whites >= 2 ? int((int64_t(d - whites) * 0xFFFF) / d) + 1 : 0x10000;
    }

    int mid = 0;
    while (hi > lo) {
        mid = (lo + hi) / 2;
        // mid can only be 0 when the window starts at 0; the lookup then stays at input 0.
        uint16_t v = Eval016(uint16_t(mid > 0 ? mid - 1 : 0), table);
        if (v == y)
            return uint16_t(mid > 0 ? mid - 1 : 0);
        if (v > y)
            hi = mid - 1;
        else
            lo = mid + 1;
    }

    // Linear refinement between the two entries around the binary-search result.
    const int x = mid <= 0 ? 1 : mid;
    float t = float(x - 1) * 1.5259022e-05f * float(d);
    float c0 = std::floor(t);
    float c1 = std::ceil(t);
    if (c0 == c1)
        return uint16_t(x > 0xFFFF ? 0xFFFF : x);
    int i0 = int(c0);
    int i1 = int(c1);
    if (i1 > d)
        return uint16_t(x > 0xFFFF ? 0xFFFF : x);
    float x0 = c0 * 65535.0f / float(d);
    float x1 = c1 * 65535.0f / float(d);
    float slope = (float(table[i1]) - float(table[i0])) / (x1 - x0);
    if (std::fabs(slope) < 0.01f)
        return uint16_t(x > 0xFFFF ? 0xFFFF : x);
    // With entries 1000 at x0 = 2570 and 1514 at x1 = 2827 the slope is 2, so y = 1201 gives
    // 2670.5 before rounding.
    float g = (float(y) - (float(table[i0]) - x0 * slope)) / slope;
    return RoundToU16(double(g));
}

} // namespace Nurvo::CMM
