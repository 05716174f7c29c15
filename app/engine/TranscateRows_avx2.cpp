// The smoothing's passes on sixteen 16-bit lanes: the SSE2 road's rule per lane, so the same
// bytes. Compiled for AVX2 alone, its helpers internal to the file.
#include "app/engine/TranscateRows.h"
#include "app/engine/TranscateRows_p.h"

#include <immintrin.h>

namespace Nurvo::TranscateRows {

namespace {

__m256i widen16(const std::uint8_t* p)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

__m256i load16(const std::uint16_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// 1/k of the sixteen counts, pixels 0-7 and 8-15.
struct Reciprocals16
{
    __m256 low, high;
};

Reciprocals16 reciprocalsOf16(__m256i taken)
{
    const __m256 one = _mm256_set1_ps(1.0f);
    return {_mm256_div_ps(one, _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(taken)))),
            _mm256_div_ps(one, _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(taken, 1))))};
}

// The rounded means of sixteen pixels as words, in pixel order: (n + 0.5) * (1/k) truncated,
// with n = sum + k/2, lane by lane the SSE2 road's operations.
__m256i meanWords16(__m256i sum, __m256i taken, const Reciprocals16& r)
{
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256i numerator = _mm256_add_epi16(sum, _mm256_srli_epi16(taken, 1));
    const __m256i low = _mm256_cvttps_epi32(_mm256_mul_ps(
        _mm256_add_ps(_mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(numerator))), half), r.low));
    const __m256i high = _mm256_cvttps_epi32(_mm256_mul_ps(
        _mm256_add_ps(_mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(numerator, 1))), half),
        r.high));
    // Packing works within 128-bit halves: 0-3 8-11 | 4-7 12-15, put back in order.
    return _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
}

// The same as bytes.
__m128i means16(__m256i sum, __m256i taken, const Reciprocals16& r)
{
    const __m256i words = meanWords16(sum, taken, r);
    return _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
}

// The AVX2 register of the shared vertical pass.
struct Avx2Lanes
{
    using Reg = __m256i;
    using Reciprocals = Reciprocals16;
    static constexpr int Lanes = 16;

    static Reg set1(short v) { return _mm256_set1_epi16(v); }
    static Reg widen(const std::uint8_t* p) { return widen16(p); }
    static Reg load(const std::uint16_t* p) { return load16(p); }
    static Reg add(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
    static Reg sub(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
    static Reg both(Reg a, Reg b) { return _mm256_and_si256(a, b); }
    static Reg addsu(Reg a, Reg b) { return _mm256_adds_epu16(a, b); }
    static Reg mullo(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
    static Reg atMost(Reg d, Reg limit)
    {
        return _mm256_cmpeq_epi16(_mm256_subs_epu16(d, limit), _mm256_setzero_si256());
    }
    static Reciprocals reciprocals(Reg taken) { return reciprocalsOf16(taken); }
    // The masks of the pairs (x - O + i, x + i) from those of (x + i, x + i + O) of this block
    // and of the one before it: the halves' byte shift takes its bytes from the half before.
    template <int O>
    static Reg pairsEndingHere(Reg prev, Reg cur)
    {
        return _mm256_alignr_epi8(cur, _mm256_permute2x128_si256(prev, cur, 0x21), 16 - 2 * O);
    }
    static void storeWords(Reg sum, Reg taken, const Reciprocals& r, std::uint16_t* words)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(words), meanWords16(sum, taken, r));
    }
    static void storeMeans(Reg sum, Reg taken, const Reciprocals& r, std::uint8_t* bytes)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), means16(sum, taken, r));
    }
};

} // namespace

void horizontalAvx2(const std::uint8_t* const* planes, int channels, int width, int maxDistance,
                    std::uint16_t* const* means)
{
    switch (channels) {
    case 1: horizontalWith<Avx2Lanes, 1>(planes, width, maxDistance, means); break;
    case 2: horizontalWith<Avx2Lanes, 2>(planes, width, maxDistance, means); break;
    case 3: horizontalWith<Avx2Lanes, 3>(planes, width, maxDistance, means); break;
    case 4: horizontalWith<Avx2Lanes, 4>(planes, width, maxDistance, means); break;
    default: break;
    }
}

void verticalAvx2(const std::uint8_t* const* planes, const std::uint16_t* const* means, int channels, int width,
                  std::ptrdiff_t stride, int yBegin, int yEnd, int rows, int maxDistance, std::uint8_t* output)
{
    switch (channels) {
    case 1: verticalWith<Avx2Lanes, 1>(planes, means, width, stride, yBegin, yEnd, rows, maxDistance, output); break;
    case 2: verticalWith<Avx2Lanes, 2>(planes, means, width, stride, yBegin, yEnd, rows, maxDistance, output); break;
    case 3: verticalWith<Avx2Lanes, 3>(planes, means, width, stride, yBegin, yEnd, rows, maxDistance, output); break;
    case 4: verticalWith<Avx2Lanes, 4>(planes, means, width, stride, yBegin, yEnd, rows, maxDistance, output); break;
    default: break;
    }
}

} // namespace Nurvo::TranscateRows
