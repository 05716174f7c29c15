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
    // B(Cb, Cs) - Cb on the 0..255 scale, (2 Cs - 255) * Cb / 255 where Cb <= 127 and
    // (2 Cs - 255) * (255 - Cb) / 255 above, as the factors of a signed product of 16-bit lanes
    // holding 0..255 and its constant: the fused kernel's weights road.
    static void unitFactors(__m128i b, __m128i s, __m128i& f, __m128i& g)
    {
        const __m128i m255 = _mm_set1_epi16(255);
        const __m128i screened = _mm_cmpgt_epi16(b, _mm_set1_epi16(127));
        f = _mm_or_si128(_mm_and_si128(screened, _mm_sub_epi16(m255, b)), _mm_andnot_si128(screened, b));
        g = _mm_sub_epi16(_mm_add_epi16(s, s), m255);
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
