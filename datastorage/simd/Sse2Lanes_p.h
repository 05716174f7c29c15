#pragma once

#include <emmintrin.h>

// Four single-precision lanes with the operators of a float, so that an arithmetic text written
// over a lane type (the mode numerators of the layer combiners) runs unchanged on SSE2: each
// operator is the one instruction that rounds as the scalar operation does, lane by lane.
// SSE2 only: no later instruction may appear here.
namespace Nurvo::DataStorage::Simd::Sse2 {

// A comparison of four lanes: all ones where it holds, zero elsewhere (NaN never holds).
struct LaneMask
{
    __m128 m;
};

struct Lanes4
{
    __m128 v;

    Lanes4(__m128 lanes) : v(lanes) {}
    explicit Lanes4(float x) : v(_mm_set1_ps(x)) {}

    // a where the mask is set, b elsewhere: the lane type's counterpart of `mask ? a : b`.
    static Lanes4 select(const LaneMask& mask, const Lanes4& a, const Lanes4& b)
    {
        return _mm_or_ps(_mm_and_ps(mask.m, a.v), _mm_andnot_ps(mask.m, b.v));
    }

    // a < b ? a : b and a > b ? a : b lane by lane, as minps and maxps take them (b on NaN).
    static Lanes4 min(const Lanes4& a, const Lanes4& b) { return _mm_min_ps(a.v, b.v); }
    static Lanes4 max(const Lanes4& a, const Lanes4& b) { return _mm_max_ps(a.v, b.v); }

    // The correctly rounded root, never the reciprocal estimate.
    static Lanes4 sqrt(const Lanes4& x) { return _mm_sqrt_ps(x.v); }
};

inline Lanes4 operator+(const Lanes4& a, const Lanes4& b) { return _mm_add_ps(a.v, b.v); }
inline Lanes4 operator-(const Lanes4& a, const Lanes4& b) { return _mm_sub_ps(a.v, b.v); }
inline Lanes4 operator*(const Lanes4& a, const Lanes4& b) { return _mm_mul_ps(a.v, b.v); }
inline Lanes4 operator/(const Lanes4& a, const Lanes4& b) { return _mm_div_ps(a.v, b.v); }
inline LaneMask operator<(const Lanes4& a, const Lanes4& b) { return {_mm_cmplt_ps(a.v, b.v)}; }
inline LaneMask operator>(const Lanes4& a, const Lanes4& b) { return {_mm_cmpgt_ps(a.v, b.v)}; }
inline LaneMask operator>=(const Lanes4& a, const Lanes4& b) { return {_mm_cmpge_ps(a.v, b.v)}; }
inline LaneMask operator==(const Lanes4& a, const Lanes4& b) { return {_mm_cmpeq_ps(a.v, b.v)}; }

inline bool none(const LaneMask& mask) { return _mm_movemask_ps(mask.m) == 0; }

} // namespace Nurvo::DataStorage::Simd::Sse2
