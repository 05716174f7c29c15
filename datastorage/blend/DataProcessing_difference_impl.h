#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <emmintrin.h>

namespace Nurvo::DataStorage {

// Difference: B(Cb, Cs) = |Cb - Cs|, entering as Cb + Cs - 2 * min(Cb, Cs): with the source-over
// terms the numerator reduces to bC + sC - 2 * min(ab * sC, as * bC), so neither an absolute
// value nor the product ab * as is formed. Equal, or unordered, cross products give as * bC.
struct internalFuncDifference
{
    template <class L>
    static L numerator(L bC, L sC, L ab, L as)
    {
        const L zero(0.0f);
        const L b = bC + zero;
        const L s = sC + zero;
        const L sum = b + s;
        const L qs = (s * ab) + zero;
        const L qb = (b * as) + zero;
        return (Combiners::Lanes::min(qs, qb) * L(-2.0f)) + sum;
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct DifferenceFn<InstructionSetSse2> : internalFuncDifference
{
    // B(Cb, Cs) - Cb on the 0..255 scale, |Cs - Cb| - Cb, in 16-bit lanes holding 0..255: the fused
    // kernel's full-opacity weights road.
    static __m128i unitOffset(__m128i b, __m128i s)
    {
        return _mm_sub_epi16(_mm_max_epi16(_mm_sub_epi16(s, b), _mm_sub_epi16(b, s)), b);
    }
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_difference
    : public DataProcessing_combiner_fn<internalFuncDifference, Simd::DifferenceFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
