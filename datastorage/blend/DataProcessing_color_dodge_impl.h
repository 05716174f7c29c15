#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <immintrin.h>

namespace Nurvo::DataStorage {

// Color Dodge: B(Cb, Cs) = min(1, Cb / (1 - Cs)) where as > sC (for as > 0, Cs below 1; false on
// NaN); elsewhere B is 0 for a black bottom (bC exactly 0), whose numerator is the top term
// alone, and 1 otherwise. The B term is added last.
struct internalFuncColorDodge
{
    template <class L>
    static L numerator(L bC, L sC, L ab, L as, L cb, L cs)
    {
        using Combiners::Lanes::select;
        const L zero(0.0f);
        const L one(1.0f);
        const L p = ab * as;
        const auto quotient = as > sC;
        // Lanes that take no quotient divide by 1, so none makes an infinity or a NaN.
        const L t = cb / select(quotient, one - cs, one);
        const L b = Combiners::Lanes::min(one, t);
        const L terms = Combiners::sourceOverTerms(bC, sC, ab, as);
        const L full = select(bC == zero, (one - ab) * sC, p + terms);
        return select(quotient, terms + (p * b), full);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct ColorDodgeFn<InstructionSetSse2> : internalFuncColorDodge
{
    // B(Cb, Cs) - Cb for the fused kernel's weights road, from float lanes holding the colours
    // (0..255), times kUnitOffsetScale: min(1, cb / (1 - cs)) - cb with the rule's own cb, cs
    // (x * S8) and division, since near a white top 1 - cs carries cs's rounding. A white top
    // (1 - cs = 0) divides by the least normal float, so that every bottom but a black one takes
    // the cap, B = 1.
    static __m128 unitBlend(__m128 b, __m128 s)
    {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 s8 = _mm_set1_ps(1.0f / 255.0f);
        const __m128 cb = _mm_mul_ps(b, s8);
        const __m128 rest = _mm_max_ps(_mm_sub_ps(one, _mm_mul_ps(s, s8)), _mm_set1_ps(0x1p-126f));
        return _mm_sub_ps(_mm_min_ps(_mm_div_ps(cb, rest), one), cb);
    }
    // unitBlend on eight lanes, the same operations (the AVX2 road).
    [[gnu::target("avx2")]] static __m256 unitBlendWide(__m256 b, __m256 s)
    {
        const __m256 one = _mm256_set1_ps(1.0f);
        const __m256 s8 = _mm256_set1_ps(1.0f / 255.0f);
        const __m256 cb = _mm256_mul_ps(b, s8);
        const __m256 rest = _mm256_max_ps(_mm256_sub_ps(one, _mm256_mul_ps(s, s8)), _mm256_set1_ps(0x1p-126f));
        return _mm256_sub_ps(_mm256_min_ps(_mm256_div_ps(cb, rest), one), cb);
    }
    static constexpr float kUnitOffsetScale = 255.0f;
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_color_dodge
    : public DataProcessing_combiner_fn<internalFuncColorDodge, Simd::ColorDodgeFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
