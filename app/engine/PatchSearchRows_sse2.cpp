/*
 * Row loops in SSE2 for building the float pyramid and for the band distances. PatchSearch.cpp
 * calls them only after testing the instruction set at run time. Loads and stores on the callers'
 * rows are unaligned, because a candidate block may start at any pixel, and lengths that are no
 * multiple of the vector step end in a scalar tail.
 */
#include "app/engine/PatchSearchRows.h"

#include <emmintrin.h>

#include <cstddef>

namespace Nurvo::PatchSearchRows {

void widenSse2(const unsigned char* bytes, int n, float* out)
{
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        // Interleaving with zero extends unsigned bytes to 16 and then 32 bits, so 255 stays 255
        // before the conversion to float.
        const __m128i lo = _mm_unpacklo_epi8(b, zero);
        const __m128i hi = _mm_unpackhi_epi8(b, zero);
        _mm_storeu_ps(out + i, _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero)));
        _mm_storeu_ps(out + i + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero)));
        _mm_storeu_ps(out + i + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero)));
        _mm_storeu_ps(out + i + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero)));
    }
    for (; i < n; ++i)
        out[i] = bytes[i];
}

void halveRowsSse2(const float* r0, const float* r1, int w, float* out)
{
    const __m128 quarter = _mm_set1_ps(0.25f); // x / 4 and x * 0.25 are the same float
    for (int x = 0; x < w; ++x) {
        // One output pixel consumes two input pixels of four floats, hence the step of 8; a + 4 is
        // the right-hand neighbour. The additions keep the scalar order.
        const float* a = r0 + 8 * std::size_t(x);
        const float* b = r1 + 8 * std::size_t(x);
        const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_loadu_ps(a), _mm_loadu_ps(a + 4)), _mm_loadu_ps(b)),
                                      _mm_loadu_ps(b + 4));
        _mm_storeu_ps(out + 4 * std::size_t(x), _mm_mul_ps(sum, quarter));
    }
}

std::uint64_t squaredDifferenceBytesSse2(const unsigned char* a, const unsigned char* b, int n)
{
    const __m128i zero = _mm_setzero_si128();
    std::uint64_t total = 0;
    int i = 0;
    // A 32-bit lane adds four squares of at most 255^2 per 16 bytes: 4096 blocks stay below 2^31.
    while (i + 16 <= n) {
        const int end = i + 16 * 4096 < n ? i + 16 * 4096 : n;
        __m128i lanes = zero;
        for (; i + 16 <= end; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            // Differences lie in -255 .. 255 and fit signed 16 bits. The madd of a vector with
            // itself squares them and adds neighbours in pairs.
            const __m128i lo = _mm_sub_epi16(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero));
            const __m128i hi = _mm_sub_epi16(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero));
            lanes = _mm_add_epi32(lanes, _mm_add_epi32(_mm_madd_epi16(lo, lo), _mm_madd_epi16(hi, hi)));
        }
        // Emptying the lanes into 64 bits after each run lets the row be longer than one run: 4 *
        // 65025 * 4096 = 1065369600 is the most a lane holds.
        alignas(16) std::uint32_t parts[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(parts), lanes);
        total += std::uint64_t(parts[0]) + parts[1] + parts[2] + parts[3];
    }
    for (; i < n; ++i) {
        const int d = int(a[i]) - int(b[i]);
        total += std::uint64_t(d * d);
    }
    return total;
}

double squaredDifferenceExactSse2(const float* a, const float* b, int n)
{
    __m128d s0 = _mm_setzero_pd();
    __m128d s1 = _mm_setzero_pd();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 d = _mm_sub_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i));
        const __m128d lo = _mm_cvtps_pd(d);
        // The conversion takes only the two lower floats, so the upper pair is moved down first.
        const __m128d hi = _mm_cvtps_pd(_mm_movehl_ps(d, d));
        s0 = _mm_add_pd(s0, _mm_mul_pd(lo, lo));
        s1 = _mm_add_pd(s1, _mm_mul_pd(hi, hi));
    }
    alignas(16) double parts[2];
    _mm_store_pd(parts, _mm_add_pd(s0, s1));
    double sum = parts[0] + parts[1];
    for (; i < n; ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    return sum;
}

} // namespace Nurvo::PatchSearchRows
