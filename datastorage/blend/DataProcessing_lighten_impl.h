#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <emmintrin.h>

namespace Nurvo::DataStorage {

// Lighten: B(Cb, Cs) = max(Cb, Cs), as the larger of the cross products ab * sC and as * bC
// (equal, or unordered, gives as * bC).
struct internalFuncLighten
{
    template <class L>
    static L numerator(L bC, L sC, L ab, L as)
    {
        const L p = ab * sC;
        const L q = as * bC;
        return Combiners::sourceOverTerms(bC, sC, ab, as) + Combiners::Lanes::max(p, q);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct LightenFn<InstructionSetSse2> : internalFuncLighten
{
    // B(Cb, Cs) - Cb on the 0..255 scale, max(Cs - Cb, 0), in 16-bit lanes holding 0..255: the
    // fused kernel's full-opacity weights road.
    static __m128i unitOffset(__m128i b, __m128i s) { return _mm_max_epi16(_mm_sub_epi16(s, b), _mm_setzero_si128()); }
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_lighten
    : public DataProcessing_combiner_fn<internalFuncLighten, Simd::LightenFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
