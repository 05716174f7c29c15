#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <immintrin.h>

namespace Nurvo::DataStorage {

// Color Burn: B(Cb, Cs) = 1 - min(1, (1 - Cb) / Cs) where the premultiplied top sC is not 0 (NaN
// counts as not 0), else 1 for a white bottom (bC exactly ab) and 0 otherwise. The B term is
// formed as p - m * p after the other terms (p = ab * as), not folded into p * (1 - m).
struct internalFuncColorBurn
{
    template <class L>
    static L numerator(L bC, L sC, L ab, L as, L cb, L cs)
    {
        using Combiners::Lanes::select;
        const L zero(0.0f);
        const L one(1.0f);
        const L p = ab * as;
        const auto noTop = sC == zero;
        // Lanes that take no quotient divide by 1, so none makes an infinity or a NaN.
        const L q = (one - cb) / select(noTop, one, cs);
        const L m = Combiners::Lanes::min(one, q);
        const L covered = (Combiners::sourceOverTerms(bC, sC, ab, as) + p) - (m * p);
        const L bottom = (one - as) * bC;
        return select(noTop, select(bC == ab, bottom + p, bottom), covered);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct ColorBurnFn<InstructionSetSse2> : internalFuncColorBurn
{
    // B(Cb, Cs) - Cb for the fused kernel's weights road, from float lanes holding the colours
    // (0..255), times kUnitOffsetScale: (1 - cb) - min(1, (1 - cb) / cs) with the rule's own cb,
    // cs (x * S8) and division, since near a white bottom 1 - cb carries cb's rounding 255 / Cs
    // times over. One division per four lanes costs less than a load per lane from a table of
    // every colour pair (256 KiB, beyond the first-level cache). Cs = 0 divides by the least
    // normal float, so that every bottom but a white one (1 - cb = 0, B = 1) takes the cap, B = 0.
    static __m128 unitBlend(__m128 b, __m128 s)
    {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 s8 = _mm_set1_ps(1.0f / 255.0f);
        const __m128 cs = _mm_max_ps(_mm_mul_ps(s, s8), _mm_set1_ps(0x1p-126f));
        const __m128 rest = _mm_sub_ps(one, _mm_mul_ps(b, s8));
        return _mm_sub_ps(rest, _mm_min_ps(_mm_div_ps(rest, cs), one));
    }
    // unitBlend on eight lanes, the same operations (the AVX2 road).
    [[gnu::target("avx2")]] static __m256 unitBlendWide(__m256 b, __m256 s)
    {
        const __m256 one = _mm256_set1_ps(1.0f);
        const __m256 s8 = _mm256_set1_ps(1.0f / 255.0f);
        const __m256 cs = _mm256_max_ps(_mm256_mul_ps(s, s8), _mm256_set1_ps(0x1p-126f));
        const __m256 rest = _mm256_sub_ps(one, _mm256_mul_ps(b, s8));
        return _mm256_sub_ps(rest, _mm256_min_ps(_mm256_div_ps(rest, cs), one));
    }
    static constexpr float kUnitOffsetScale = 255.0f;
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_color_burn
    : public DataProcessing_combiner_fn<internalFuncColorBurn, Simd::ColorBurnFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
