#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <emmintrin.h>

namespace Nurvo::DataStorage {

// Screen: B(Cb, Cs) = Cb + Cs - Cb * Cs; with it the source-over numerator reduces to
// bC + sC - bC * sC, formed in that short form.
struct internalFuncScreen
{
    template <class L>
    static L numerator(L bC, L sC, L /*ab*/, L /*as*/)
    {
        const L zero(0.0f);
        const L b = bC + zero;
        const L s = sC + zero;
        return (b + s) - ((s * b) + zero);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct ScreenFn<InstructionSetSse2> : internalFuncScreen
{
    // B(Cb, Cs) - Cb on the 0..255 scale, Cs * (255 - Cb) / 255, as a product of 16-bit lanes
    // holding 0..255 and its factor: the fused kernel's full-opacity weights road.
    static __m128i unitOffset(__m128i b, __m128i s)
    {
        return _mm_mullo_epi16(s, _mm_sub_epi16(_mm_set1_epi16(255), b));
    }
    static constexpr float kUnitOffsetScale = 1.0f / 255.0f;
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_screen
    : public DataProcessing_combiner_fn<internalFuncScreen, Simd::ScreenFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
