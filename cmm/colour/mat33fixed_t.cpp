/*
 * Carries a float matrix over to 15.16 integers and applies it to vectors there. Assignment rounds
 * and saturates each entry, and the product and the tolerant comparison use unsigned arithmetic
 * where a signed sum or difference could overflow.
 */
#include "mat33fixed_t.h"

#include "FixedPoint.h"
#include "mat33real_t.h"

#include <cmath>

namespace Nurvo::CMM {

mat33fixed_t& mat33fixed_t::operator=(const mat33real_t& r)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = RoundToInt32(double(r.m[i][j] * 65536.0f));
    return *this;
}

vec3fixed_t mat33fixed_t::operator*(const vec3fixed_t& v) const
{
    vec3fixed_t r;
    for (int i = 0; i < 3; ++i) {
        // Summed modulo 2^64: bits 16..47 of the sum, which form the result, are exact, and
        // no signed overflow can occur whatever the operands.
        uint64_t sum = uint64_t(int64_t(m[i][0]) * v[0]) + uint64_t(int64_t(m[i][1]) * v[1])
            + uint64_t(int64_t(m[i][2]) * v[2]) + 0x8000u;
        // With m = 65536 (1.0) and v = 32768 (0.5) the sum is 0x80008000, and the shift returns
        // 32768.
        r[i] = int32_t(uint32_t(sum >> 16));
    }
    return r;
}

bool mat33fixed_t::IsEqual(const mat33fixed_t& o, float tolerance) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // A difference of 65 is 65 / 65536, about 0.00099, and so passes a tolerance of 0.001.
            int32_t diff = int32_t(uint32_t(m[i][j]) - uint32_t(o.m[i][j]));
            if (std::fabs(float(diff) / 65536.0f) > tolerance)
                return false;
        }
    return true;
}

bool mat33fixed_t::operator==(const mat33fixed_t& o) const
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (m[i][j] != o.m[i][j])
                return false;
    return true;
}

} // namespace Nurvo::CMM
