#pragma once

#include <cstdint>

namespace Nurvo::CMM {

struct mat33real_t;

// Signed 15.16 fixed point (1.0 = 65536).
struct vec3fixed_t
{
    int32_t v[3] = {0, 0, 0};

    int32_t& operator[](int i) { return v[i]; }
    int32_t operator[](int i) const { return v[i]; }
};

struct mat33fixed_t
{
    int32_t m[3][3] = {{65536, 0, 0}, {0, 65536, 0}, {0, 0, 65536}};

    static mat33fixed_t Identity() { return mat33fixed_t(); }

    // Every entry round(value * 65536), saturated to 32 bits.
    mat33fixed_t& operator=(const mat33real_t& r);
    // Rows summed in 64 bits, + 0x8000, >> 16; the low 32 bits are kept.
    vec3fixed_t operator*(const vec3fixed_t& v) const;
    // True when every entry differs by at most `tolerance` (in units of 1.0).
    bool IsEqual(const mat33fixed_t& other, float tolerance) const;

    bool operator==(const mat33fixed_t& o) const;
    bool operator!=(const mat33fixed_t& o) const { return !(*this == o); }
};

} // namespace Nurvo::CMM
