#pragma once

#include "datastorage/blend/DataProcessing_hard_light_impl.h"

#include <emmintrin.h>

namespace Nurvo::DataStorage {

// Overlay: Hard Light with the two colours exchanged, B(Cb, Cs) = HardLight(Cs, Cb); the bottom
// decides, the multiply form where ab >= 2 * bC (Cb <= 1/2). The source-over terms are symmetric,
// so the exchanged Hard Light numerator is Overlay's, operation for operation.
struct internalFuncOverlay
{
    template <class L>
    static L numerator(L bC, L sC, L ab, L as)
    {
        return internalFuncHardLight::numerator(sC, bC, as, ab);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct OverlayFn<InstructionSetSse2> : internalFuncOverlay
{
    // Hard Light's factors with the screen form where Cb > 127.
    static void unitFactors(__m128i b, __m128i s, __m128i& f, __m128i& g)
    {
        signedProductFactors(b, s, _mm_cmpgt_epi16(b, _mm_set1_epi16(127)), f, g);
    }
    static constexpr float kUnitOffsetScale = 1.0f / 255.0f;
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_overlay
    : public DataProcessing_combiner_fn<internalFuncOverlay, Simd::OverlayFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
