#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <emmintrin.h>

namespace Nurvo::DataStorage {

// Subtract: B(Cb, Cs) = Cb - Cs where Cb > Cs, otherwise 0 (equal or unordered colours too), so
// B is never negative. On complemented data it is max(Cs - Cb, 0): `inverted` reverses the mode.
struct internalFuncSubtract
{
    template <class L>
    static L numerator(L bC, L sC, L ab, L as, L cb, L cs)
    {
        const L blend = Combiners::Lanes::select(cb > cs, cb - cs, L(0.0f));
        return Combiners::blendTermNumerator(blend, bC, sC, ab, as);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct SubtractFn<InstructionSetSse2> : internalFuncSubtract
{
    // B(Cb, Cs) - Cb on the 0..255 scale, -min(Cs, Cb), in 16-bit lanes holding 0..255: the fused
    // kernel's full-opacity weights road.
    static __m128i unitOffset(__m128i b, __m128i s) { return _mm_sub_epi16(_mm_setzero_si128(), _mm_min_epi16(s, b)); }
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_subtract
    : public DataProcessing_combiner_fn<internalFuncSubtract, Simd::SubtractFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
