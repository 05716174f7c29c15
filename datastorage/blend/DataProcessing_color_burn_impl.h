#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <emmintrin.h>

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
    // B(Cb, Cs) - Cb on the 0..255 scale from float lanes holding the colours (0..255):
    // (255 - Cb) - min(255 * (255 - Cb) / Cs, 255). Cs = 0 divides by 1/2 instead, which gives the
    // rule's cases: 0 - 0 for a white bottom (B = 1), and the cap (B = 0) otherwise. The fused
    // kernel's weights road.
    static __m128 unitBlend(__m128 b, __m128 s)
    {
        const __m128 m255 = _mm_set1_ps(255.0f);
        const __m128 light = _mm_sub_ps(m255, b);
        const __m128 q = _mm_div_ps(_mm_mul_ps(light, m255), _mm_max_ps(s, _mm_set1_ps(0.5f)));
        return _mm_sub_ps(light, _mm_min_ps(q, m255));
    }
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_color_burn
    : public DataProcessing_combiner_fn<internalFuncColorBurn, Simd::ColorBurnFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
