// SSE2 inner loops of the 2:1 reductions of 8-bit samples; the scalar rules beside the block
// walk (ScaleData_impl.h) are the reference they must match bit for bit.
#include "datastorage/resample/ScaleData_p.h"

#include <emmintrin.h>

namespace Nurvo::DataStorage::ResampleDetail {

// Each 16-bit lane holds one column pair of a row: its low byte plus its high byte is the pair's
// sum, so four masks and shifts give the block sums (at most 1020) without unpacking.
void halfAverageRowsU8Sse2(const unsigned char* top, const unsigned char* bottom, unsigned char* out, int count)
{
    const __m128i low = _mm_set1_epi16(0x00FF);
    for (int i = 0; i < count; i += 16) {
        const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * i));
        const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * i + 16));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 2 * i));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 2 * i + 16));
        __m128i s0 = _mm_add_epi16(_mm_add_epi16(_mm_and_si128(t0, low), _mm_srli_epi16(t0, 8)),
            _mm_add_epi16(_mm_and_si128(b0, low), _mm_srli_epi16(b0, 8)));
        __m128i s1 = _mm_add_epi16(_mm_add_epi16(_mm_and_si128(t1, low), _mm_srli_epi16(t1, 8)),
            _mm_add_epi16(_mm_and_si128(b1, low), _mm_srli_epi16(b1, 8)));
        s0 = _mm_srli_epi16(s0, 2);
        s1 = _mm_srli_epi16(s1, 2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(s0, s1));
    }
}

// Samples below 65536 always pick the top-right sample of a block: the high byte of each
// 16-bit lane of the top row.
void halfPickRowsU8Sse2(const unsigned char* top, unsigned char* out, int count)
{
    for (int i = 0; i < count; i += 16) {
        const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * i));
        const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * i + 16));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(_mm_srli_epi16(t0, 8), _mm_srli_epi16(t1, 8)));
    }
}

} // namespace Nurvo::DataStorage::ResampleDetail
