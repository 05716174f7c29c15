#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <emmintrin.h>

namespace Nurvo::DataStorage {

// Hard Light: B(Cb, Cs) = Multiply(Cb, 2 Cs) where Cs <= 1/2, else Screen(Cb, 2 Cs - 1). Its term
// ab * as * B from the premultiplied colours, without a division: the multiply form 2 * (bC * sC)
// where as >= 2 * sC, else the screen form ab * as - 2 * ((as - sC) * (ab - bC)). The tie takes
// the multiply form, as Cs <= 1/2 does, and a NaN the screen form; the two forms agree at the tie
// only in exact arithmetic, so both roads make this one test.
struct internalFuncHardLight
{
    template <class L>
    static L numerator(L bC, L sC, L ab, L as)
    {
        const L two(2.0f);
        const L multiplied = two * (bC * sC);
        const L screened = (ab * as) - (two * ((as - sC) * (ab - bC)));
        return Combiners::sourceOverTerms(bC, sC, ab, as)
               + Combiners::Lanes::select(as >= sC + sC, multiplied, screened);
    }
};

namespace Simd {

// B(Cb, Cs) - Cb of Hard Light and of Overlay on the 0..255 scale, (2 Cs - 255) * Cb / 255 in the
// multiply form and (2 Cs - 255) * (255 - Cb) / 255 where `screened` is set, as the factors of a
// signed product of 16-bit lanes holding 0..255 and its constant: the fused kernel's weights road.
// The two modes differ only in which colour sets `screened`. On 0..255, 255 - Cb is Cb ^ 255, so
// the screen form's factor costs a mask and an exclusive or, not a select.
inline void signedProductFactors(__m128i b, __m128i s, __m128i screened, __m128i& f, __m128i& g)
{
    const __m128i m255 = _mm_set1_epi16(255);
    f = _mm_xor_si128(b, _mm_and_si128(screened, m255));
    g = _mm_sub_epi16(_mm_add_epi16(s, s), m255);
}

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct HardLightFn<InstructionSetSse2> : internalFuncHardLight
{
    // The screen form where Cs > 127.
    static void unitFactors(__m128i b, __m128i s, __m128i& f, __m128i& g)
    {
        signedProductFactors(b, s, _mm_cmpgt_epi16(s, _mm_set1_epi16(127)), f, g);
    }
    static constexpr float kUnitOffsetScale = 1.0f / 255.0f;
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_hard_light
    : public DataProcessing_combiner_fn<internalFuncHardLight, Simd::HardLightFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
