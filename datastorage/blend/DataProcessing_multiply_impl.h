#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <emmintrin.h>

namespace Nurvo::DataStorage {

// Multiply: B(Cb, Cs) = Cb * Cs, as the product of the premultiplied colours bC * sC (not
// (ab * as) * (Cb * Cs), which rounds differently).
struct internalFuncMultiply
{
    template <class L>
    static L numerator(L bC, L sC, L ab, L as)
    {
        const L zero(0.0f);
        const L b = bC + zero;
        const L s = sC + zero;
        return Combiners::sourceOverTerms(b, s, ab, as) + ((b * s) + zero);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct MultiplyFn<InstructionSetSse2> : internalFuncMultiply
{
    // B(Cb, Cs) - Cb on the 0..255 scale, -Cb * (255 - Cs) / 255, as a product of 16-bit lanes
    // holding 0..255 and its factor: the fused kernel's full-opacity weights road.
    static __m128i unitOffset(__m128i b, __m128i s)
    {
        return _mm_mullo_epi16(b, _mm_sub_epi16(_mm_set1_epi16(255), s));
    }
    static constexpr float kUnitOffsetScale = -1.0f / 255.0f;
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_multiply
    : public DataProcessing_combiner_fn<internalFuncMultiply, Simd::MultiplyFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
