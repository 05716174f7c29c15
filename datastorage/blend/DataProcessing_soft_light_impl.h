#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <emmintrin.h>

#include <array>
#include <cmath>

namespace Nurvo::DataStorage {

// Soft Light: B(Cb, Cs) = Cb - (1 - 2 Cs) Cb (1 - Cb) where Cs <= 1/2, else
// Cb + (2 Cs - 1) (D(Cb) - Cb), with D the cubic ((16 Cb - 12) Cb + 4) Cb up to Cb = 1/4 and
// sqrt(Cb) above. With K = ab * as * (2 Cs - 1) the term ab * as * (B - Cb) is, by case:
//  - as >= 2 * sC (Cs <= 1/2, and every as = 0): (1 - Cb) * (K * Cb);
//  - else ab >= 4 * bC (Cb <= 1/4, and every ab = 0): ((Cb - 1)(16 Cb + 4) + 7) * (K * Cb), the
//    cubic's D(Cb) - Cb being that factor times Cb;
//  - else K * (sqrt(Cb) - Cb).
// Both roads choose by these inclusive tests (a NaN fails them). At the ties the neighbouring
// cases agree, and at ab = 0 a negative float Cb takes the cubic, whose K is 0, rather than the
// root of a negative number. All three are formed in every lane and one is selected, so a NaN
// root that no case selects leaves no trace.
struct internalFuncSoftLight
{
    // p and q are the premultiplied colours bC and sC.
    template <class L>
    static L numerator(L p, L q, L ab, L as, L cb, L /*cs*/)
    {
        const L one(1.0f);
        const L q2 = q + q;
        const L k = (q2 - as) * ab;
        const L kcb = k * cb;
        const L darkened = (one - cb) * kcb;
        const L cubic = (((cb + L(-1.0f)) * ((cb * L(16.0f)) + L(4.0f))) + L(7.0f)) * kcb;
        const L root = k * (Combiners::Lanes::sqrt(cb) - cb);
        const L term = Combiners::Lanes::select(as >= q2, darkened,
                                                Combiners::Lanes::select(ab >= p * L(4.0f), cubic, root));
        return Combiners::sourceOverTerms(p, q, ab, as) + ((p * as) + term);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct SoftLightFn<InstructionSetSse2> : internalFuncSoftLight
{
    // B(Cb, Cs) - Cb on the 0..255 scale for the fused kernel's weights road: 2 Cs - 255 times a
    // function of c = Cb / 255 alone, by the rule's cases, so its table has 512 entries and stays
    // in the first-level cache, where one of every colour pair (256 KiB) did not. Entry c * 255:
    // c (1 - c), for Cs <= 127; 256 + c * 255: D(c) - c, for Cs > 127, D the cubic up to Cb = 63
    // and the root above. The factor enters as f * 65536.
    static void unitTableTerm(__m128i b, __m128i s, __m128i& index, __m128i& factor)
    {
        index = _mm_or_si128(b, _mm_slli_epi16(_mm_and_si128(s, _mm_set1_epi16(0x80)), 1));
        factor = _mm_sub_epi16(_mm_add_epi16(s, s), _mm_set1_epi16(255));
    }
    static const float* unitTable()
    {
        static const std::array<float, 512> table = [] {
            std::array<float, 512> t{};
            for (int b = 0; b < 256; ++b) {
                const double c = b / 255.0;
                const double d = b <= 63 ? ((16.0 * c - 12.0) * c + 4.0) * c : std::sqrt(c);
                t[std::size_t(b)] = float(c * (1.0 - c));
                t[std::size_t(256 + b)] = float(d - c);
            }
            return t;
        }();
        return table.data();
    }
    static constexpr float kUnitOffsetScale = 1.0f / 65536.0f;
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_soft_light
    : public DataProcessing_combiner_fn<internalFuncSoftLight, Simd::SoftLightFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
