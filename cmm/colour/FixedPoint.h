#pragma once

#include <cstdint>

// Saturating float-to-integer conversions shared by the encoders. "Round" is the engine's
// rule: add 0.5 to a non-negative value, subtract 0.5 from a negative one, truncate. NaN
// becomes 0, so no conversion of an out-of-range float is ever undefined.
namespace Nurvo::CMM {

inline int32_t RoundToInt32(double v)
{
    if (!(v == v))
        return 0;
    v = v < 0 ? v - 0.5 : v + 0.5;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return int32_t(v);
}

// Rounds and clamps to 0..65535.
inline uint16_t RoundToU16(double v)
{
    if (!(v > 0))
        return 0;
    v += 0.5;
    if (v >= 65535.0)
        return 0xFFFF;
    return uint16_t(v);
}

// 0..0xFFFF onto 0..0x10000 (15.16) and back, as the LUT stages and matrices use them.
inline int32_t ToFixedDomain(int32_t x)
{
    return x + (x + 0x7FFF) / 0xFFFF;
}

inline uint16_t FromFixedDomain(int64_t y)
{
    int64_t v = y - ((y + 0x7FFF) >> 16);
    return v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : uint16_t(v));
}

} // namespace Nurvo::CMM
