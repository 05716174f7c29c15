#pragma once

// The SSE2 form of the fast roads' packing: four 16-bit results held in 32-bit lanes become the
// stored samples of a rule, with the bytes RoadDetail::Pack gives. Private to the SSE2 roads.
#include "FastRoad_p.h"

#include <emmintrin.h>

#include <cstdint>

namespace Nurvo::CMM::RoadDetail {

// Lanes 0..3 (each 0..0xFFFF) packed by rule P; the samples come back in the low bytes of the
// result, lane 0 lowest (8-bit rules: four bytes; 16-bit rules: four words).
template <ePack P>
inline uint64_t PackLanes(__m128i w)
{
    const __m128i zero = _mm_setzero_si128();
    if constexpr (P == ePack::U8) {
        // (w + 127) / 257 = (w + 127) * 65281 >> 24, exact below 65663; the product is formed
        // modulo 2^32, where it fits.
        const __m128i v = _mm_add_epi32(w, _mm_set1_epi32(127));
        const __m128i product = _mm_add_epi32(_mm_sub_epi32(_mm_slli_epi32(v, 16), _mm_slli_epi32(v, 8)), v);
        const __m128i q = _mm_srli_epi32(product, 24);
        return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(q, zero), zero)));
    } else if constexpr (P == ePack::LabU8) {
        // (w + 127) / 256, 256 saturating to 255 in the byte pack.
        const __m128i q = _mm_srli_epi32(_mm_add_epi32(w, _mm_set1_epi32(127)), 8);
        return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(q, zero), zero)));
    } else {
        __m128i v = w;
        if constexpr (P == ePack::LabU16) {
            // w x 257 / 256 rounded, 0xFFFF above 0xFF00.
            const __m128i scaled =
                _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(w, 8), w), _mm_set1_epi32(128)), 8);
            const __m128i over = _mm_cmpgt_epi32(w, _mm_set1_epi32(0xFF00));
            v = _mm_or_si128(_mm_andnot_si128(over, scaled), _mm_and_si128(over, _mm_set1_epi32(0xFFFF)));
        }
        // 0..0xFFFF to 16-bit lanes: saturation is exact around 0x8000.
        const __m128i half = _mm_set1_epi32(0x8000);
        const __m128i packed = _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(v, half), zero),
                                             _mm_set1_epi16(int16_t(0x8000)));
        return uint64_t(_mm_cvtsi128_si64(packed));
    }
}

} // namespace Nurvo::CMM::RoadDetail
