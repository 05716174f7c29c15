#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <emmintrin.h>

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
    // B(Cb, Cs) - Cb on the 0..255 scale from float lanes holding the colours (0..255):
    // min(255 * Cb / (255 - Cs), 255) - Cb. Cs = 255 divides by 1/2 instead, which gives the
    // rule's cases: 0 for a black bottom, the cap (B = 1) otherwise. The fused kernel's weights
    // road.
    static __m128 unitBlend(__m128 b, __m128 s)
    {
        const __m128 m255 = _mm_set1_ps(255.0f);
        const __m128 q = _mm_div_ps(_mm_mul_ps(b, m255), _mm_max_ps(_mm_sub_ps(m255, s), _mm_set1_ps(0.5f)));
        return _mm_sub_ps(_mm_min_ps(q, m255), b);
    }
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_color_dodge
    : public DataProcessing_combiner_fn<internalFuncColorDodge, Simd::ColorDodgeFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
