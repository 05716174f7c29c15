// The vertical pass of TranscateRows_sse2.cpp on sixteen 16-bit lanes: the same rule per lane,
// so the same bytes. Compiled for AVX2 alone, its helpers internal to the file.
#include "app/engine/TranscateRows.h"
#include "app/engine/TranscateRows_p.h"

#include <immintrin.h>

namespace Nurvo::TranscateRows {

namespace {

constexpr int Lanes = 16;

__m256i widen16(const std::uint8_t* p)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

__m256i load16(const std::uint16_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// As the SSE2 road: saturated 16-bit sums of exact squares, compared with the limit.
template <int C>
__m256i takenMask16(const __m256i* centre, const __m256i* other, int offset, __m256i limit)
{
    __m256i d = _mm256_set1_epi16(short(C * offset * offset));
    for (int c = 0; c < C; ++c) {
        const __m256i t = _mm256_sub_epi16(other[c], centre[c]);
        d = _mm256_adds_epu16(d, _mm256_mullo_epi16(t, t));
    }
    return _mm256_cmpeq_epi16(_mm256_subs_epu16(d, limit), _mm256_setzero_si256());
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

// The rounded means of sixteen pixels as bytes, in pixel order: (n + 0.5) * (1/k) truncated,
// with n = sum + k/2, lane by lane the SSE2 road's operations.
__m128i means16(__m256i sum, __m256i taken, const Reciprocals16& r)
{
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256i numerator = _mm256_add_epi16(sum, _mm256_srli_epi16(taken, 1));
    const __m256i low = _mm256_cvttps_epi32(_mm256_mul_ps(
        _mm256_add_ps(_mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(numerator))), half), r.low));
    const __m256i high = _mm256_cvttps_epi32(_mm256_mul_ps(
        _mm256_add_ps(_mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(numerator, 1))), half),
        r.high));
    // Packing works within 128-bit halves: 0-3 8-11 | 4-7 12-15, put back in order.
    const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
    return _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
}

constexpr int StripWidth = 128;

template <int C>
void verticalAvx2Of(const std::uint8_t* const* planes, const std::uint16_t* const* means, int width,
                    std::ptrdiff_t stride, int yBegin, int yEnd, int rows, int maxDistance, std::uint8_t* output)
{
    const __m256i limit = _mm256_set1_epi16(short(maxDistance));
    const int vectorEnd = width - width % Lanes;
    // Per offset o and row y % Slots: the strip's masks of the pairs (y, y + o), as on the SSE2
    // road.
    constexpr int Slots = 8;
    static_assert(Slots > Reach, "a row's masks stay until the farthest row below has read them");
    __m256i pairs[Reach][Slots][StripWidth / Lanes];
    for (int x0 = 0; x0 < vectorEnd; x0 += StripWidth) {
        const int x1 = x0 + StripWidth < vectorEnd ? x0 + StripWidth : vectorEnd;
        for (int y = yBegin; y < yEnd; ++y) {
            const std::ptrdiff_t row = std::ptrdiff_t(y) * stride;
            std::uint8_t* const outRow = output + std::ptrdiff_t(y - yBegin) * width * C;
            for (int x = x0, v = 0; x < x1; x += Lanes, ++v) {
                __m256i centre[C], sum[C];
                for (int c = 0; c < C; ++c) {
                    centre[c] = widen16(planes[c] + row + x);
                    sum[c] = load16(means[c] + row + x);
                }
                __m256i taken = _mm256_set1_epi16(1);
                for (int o = 1; o <= Reach; ++o) {
                    if (y + o < rows) {
                        const std::ptrdiff_t other = row + o * stride + x;
                        __m256i neighbour[C];
                        for (int c = 0; c < C; ++c)
                            neighbour[c] = widen16(planes[c] + other);
                        const __m256i mask = takenMask16<C>(centre, neighbour, o, limit);
                        pairs[o - 1][y % Slots][v] = mask;
                        taken = _mm256_sub_epi16(taken, mask);
                        for (int c = 0; c < C; ++c)
                            sum[c] = _mm256_add_epi16(sum[c], _mm256_and_si256(mask, load16(means[c] + other)));
                    }
                    const int above = y - o;
                    if (above >= 0) {
                        const std::ptrdiff_t other = row - o * stride + x;
                        __m256i mask;
                        if (above >= yBegin) {
                            mask = pairs[o - 1][above % Slots][v];
                        } else {
                            __m256i neighbour[C];
                            for (int c = 0; c < C; ++c)
                                neighbour[c] = widen16(planes[c] + other);
                            mask = takenMask16<C>(centre, neighbour, o, limit);
                        }
                        taken = _mm256_sub_epi16(taken, mask);
                        for (int c = 0; c < C; ++c)
                            sum[c] = _mm256_add_epi16(sum[c], _mm256_and_si256(mask, load16(means[c] + other)));
                    }
                }
                alignas(16) std::uint8_t bytes[C][Lanes];
                const Reciprocals16 r = reciprocalsOf16(taken);
                for (int c = 0; c < C; ++c)
                    _mm_store_si128(reinterpret_cast<__m128i*>(bytes[c]), means16(sum[c], taken, r));
                std::uint8_t* out = outRow + std::ptrdiff_t(x) * C;
                for (int i = 0; i < Lanes; ++i)
                    for (int c = 0; c < C; ++c)
                        out[i * C + c] = bytes[c][i];
            }
        }
    }
    for (int y = yBegin; y < yEnd; ++y)
        for (int x = vectorEnd; x < width; ++x)
            verticalPixel<C>(planes, means, stride, x, y, rows, maxDistance,
                             output + std::ptrdiff_t(y - yBegin) * width * C);
}

} // namespace

void verticalAvx2(const std::uint8_t* const* planes, const std::uint16_t* const* means, int channels, int width,
                  std::ptrdiff_t stride, int yBegin, int yEnd, int rows, int maxDistance, std::uint8_t* output)
{
    switch (channels) {
    case 1: verticalAvx2Of<1>(planes, means, width, stride, yBegin, yEnd, rows, maxDistance, output); break;
    case 2: verticalAvx2Of<2>(planes, means, width, stride, yBegin, yEnd, rows, maxDistance, output); break;
    case 3: verticalAvx2Of<3>(planes, means, width, stride, yBegin, yEnd, rows, maxDistance, output); break;
    case 4: verticalAvx2Of<4>(planes, means, width, stride, yBegin, yEnd, rows, maxDistance, output); break;
    default: break;
    }
}

} // namespace Nurvo::TranscateRows
