#pragma once

#include "datastorage/blend/DataProcessing_combiner_fn_impl.h"

#include <immintrin.h>

namespace Nurvo::DataStorage {

// Divide: B(Cb, Cs) = Cb / Cs where Cb < Cs, otherwise 1 (Cs = 0, equal and unordered colours
// among them). The quotient is formed in every lane and dropped where it does not apply, so the
// lanes need no branch; a division by 0 there gives an infinity or NaN that is never used.
struct internalFuncDivide
{
    template <class L>
    static L numerator(L bC, L sC, L ab, L as, L cb, L cs)
    {
        const L blend = Combiners::Lanes::select(cb < cs, cb / cs, L(1.0f));
        return Combiners::blendTermNumerator(blend, bC, sC, ab, as);
    }
};

namespace Simd {

// The SSE2 combiners run the same numerator on four lanes at a time.
template <>
struct DivideFn<InstructionSetSse2> : internalFuncDivide
{
    // B(Cb, Cs) - Cb on the 0..255 scale from float lanes holding the colours (0..255):
    // min(255 * Cb / Cs, 255) - Cb, the quotient reaching 255 exactly where Cb >= Cs and a NaN
    // (Cb = Cs = 0) taking 255 from minps. The fused kernel's weights road.
    static __m128 unitBlend(__m128 b, __m128 s)
    {
        const __m128 m255 = _mm_set1_ps(255.0f);
        return _mm_sub_ps(_mm_min_ps(_mm_div_ps(_mm_mul_ps(b, m255), s), m255), b);
    }
    // unitBlend on eight lanes, the same operations (the AVX2 road).
    [[gnu::target("avx2")]] static __m256 unitBlendWide(__m256 b, __m256 s)
    {
        const __m256 m255 = _mm256_set1_ps(255.0f);
        return _mm256_sub_ps(_mm256_min_ps(_mm256_div_ps(_mm256_mul_ps(b, m255), s), m255), b);
    }
};

} // namespace Simd

template <ChannelType R, ChannelType X1, ChannelType A1, ChannelType X2, ChannelType A2>
class DataProcessing_divide
    : public DataProcessing_combiner_fn<internalFuncDivide, Simd::DivideFn, R, X1, A1, X2, A2>
{
};

} // namespace Nurvo::DataStorage
