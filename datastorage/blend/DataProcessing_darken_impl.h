#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <emmintrin.h>

namespace Nurvo::DataStorage {

// Darken: B(Cb, Cs) = min(Cb, Cs), as the smaller of the cross products ab * sC and as * bC
// (equal, or unordered, gives as * bC), so that no colour is multiplied by both alphas at once.
struct internalFuncDarken
{
    template <class L>
    static L numerator(L bC, L sC, L ab, L as)
    {
        const L p = ab * sC;
        const L q = as * bC;
        return Combiners::sourceOverTerms(bC, sC, ab, as) + Combiners::Lanes::min(p, q);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct DarkenFn<InstructionSetSse2> : internalFuncDarken
{
    // B(Cb, Cs) - Cb on the 0..255 scale, min(Cs - Cb, 0), in 16-bit lanes holding 0..255: the
    // fused kernel's full-opacity weights road.
    static __m128i unitOffset(__m128i b, __m128i s) { return _mm_min_epi16(_mm_sub_epi16(s, b), _mm_setzero_si128()); }
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_darken
    : public DataProcessing_combiner_fn<internalFuncDarken, Simd::DarkenFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
