#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <emmintrin.h>

namespace Nurvo::DataStorage {

// Linear Dodge: B(Cb, Cs) = min(max(Cb + Cs, 0), 1) from the colours as read (NaN and -0 give
// +0), on both roads; its term is (B * ab) * as, added after the source-over terms.
struct internalFuncPlus
{
    template <class L>
    static L numerator(L bC, L sC, L ab, L as, L cb, L cs)
    {
        const L zero(0.0f);
        const L one(1.0f);
        const L b = Combiners::Lanes::min(one, Combiners::Lanes::max(cb + cs, zero));
        return Combiners::sourceOverTerms(bC, sC, ab, as) + ((b * ab) * as);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct PlusFn<InstructionSetSse2> : internalFuncPlus
{
    // B(Cb, Cs) - Cb on the 0..255 scale, min(Cs, 255 - Cb), in 16-bit lanes holding 0..255: the
    // fused kernel's full-opacity weights road.
    static __m128i unitOffset(__m128i b, __m128i s) { return _mm_min_epi16(s, _mm_sub_epi16(_mm_set1_epi16(255), b)); }
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_plus : public DataProcessing_combiner_fn<internalFuncPlus, Simd::PlusFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
