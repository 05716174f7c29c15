#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <emmintrin.h>

namespace Nurvo::DataStorage {

// Exclusion: B(Cb, Cs) = Cb + Cs - 2 * Cb * Cs, built from the premultiplied colours alone:
// the source-over terms, then (sC * -2) * bC + (ab * sC + as * bC). The shorter bC + sC -
// 2 * bC * sC rounds differently, and ab * as is never formed.
struct internalFuncExclusion
{
    template <class L>
    static L numerator(L bC, L sC, L ab, L as)
    {
        const L zero(0.0f);
        const L b = bC + zero;
        const L s = sC + zero;
        const L mixed = ((ab * s) + zero) + ((as * b) + zero);
        return Combiners::sourceOverTerms(b, s, ab, as) + (((s * L(-2.0f)) * b) + mixed);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct ExclusionFn<InstructionSetSse2> : internalFuncExclusion
{
    // B(Cb, Cs) - Cb on the 0..255 scale, Cs * (255 - 2 Cb) / 255, as the factors of a signed
    // product of 16-bit lanes holding 0..255 and its constant: the fused kernel's weights road.
    static void unitFactors(__m128i b, __m128i s, __m128i& f, __m128i& g)
    {
        f = s;
        g = _mm_sub_epi16(_mm_set1_epi16(255), _mm_add_epi16(b, b));
    }
    static constexpr float kUnitOffsetScale = 1.0f / 255.0f;
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_exclusion
    : public DataProcessing_combiner_fn<internalFuncExclusion, Simd::ExclusionFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
