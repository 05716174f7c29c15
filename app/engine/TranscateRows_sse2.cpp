#include "app/engine/TranscateRows.h"
#include "app/engine/TranscateRows_p.h"

#include <emmintrin.h>


namespace Nurvo::TranscateRows {

namespace {

constexpr int Lanes = 8; // 16-bit lanes of a register

// Eight bytes widened to 16-bit lanes.
inline __m128i widen8(const std::uint8_t* p)
{
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
}

inline __m128i load8(const std::uint16_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// 1/k of eight pixels' counts k (1 to 13), as two registers: shared by their channels' means.
struct Reciprocals
{
    __m128 low, high;
};

inline Reciprocals reciprocalsOf(__m128i taken)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128 one = _mm_set1_ps(1.0f);
    return {_mm_div_ps(one, _mm_cvtepi32_ps(_mm_unpacklo_epi16(taken, zero))),
            _mm_div_ps(one, _mm_cvtepi32_ps(_mm_unpackhi_epi16(taken, zero)))};
}

// Rounded means of eight pixels as two registers of 32-bit lanes: with n = sum + k/2, the
// integer quotient n / k as (n + 0.5) * (1/k) truncated. The exact (n + 0.5) / k lies at least
// 0.5/13 from an integer, and n < 2^12 keeps the two roundings below 2^-10, so truncation
// gives the quotient the scalar loops take.
inline void means8(__m128i sum, __m128i taken, const Reciprocals& r, __m128i& low, __m128i& high)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128i numerator = _mm_add_epi16(sum, _mm_srli_epi16(taken, 1));
    low = _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(numerator, zero)), half), r.low));
    high =
        _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(numerator, zero)), half), r.high));
}

// The SSE2 register of the shared vertical pass.
struct Sse2Lanes
{
    using Reg = __m128i;
    using Reciprocals = TranscateRows::Reciprocals;
    static constexpr int Lanes = 8;

    static Reg set1(short v) { return _mm_set1_epi16(v); }
    static Reg widen(const std::uint8_t* p) { return widen8(p); }
    static Reg load(const std::uint16_t* p) { return load8(p); }
    static Reg add(Reg a, Reg b) { return _mm_add_epi16(a, b); }
    static Reg sub(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
    static Reg both(Reg a, Reg b) { return _mm_and_si128(a, b); }
    static Reg addsu(Reg a, Reg b) { return _mm_adds_epu16(a, b); }
    static Reg mullo(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
    static Reg atMost(Reg d, Reg limit) { return _mm_cmpeq_epi16(_mm_subs_epu16(d, limit), _mm_setzero_si128()); }
    static Reciprocals reciprocals(Reg taken) { return reciprocalsOf(taken); }
    // The masks of the pairs (x - O + i, x + i) from those of (x + i, x + i + O) of this block
    // and of the one before it.
    template <int O>
    static Reg pairsEndingHere(Reg prev, Reg cur)
    {
        return _mm_or_si128(_mm_slli_si128(cur, 2 * O), _mm_srli_si128(prev, 16 - 2 * O));
    }
    // The eight rounded means as words.
    static void storeWords(Reg sum, Reg taken, const Reciprocals& r, std::uint16_t* words)
    {
        __m128i low, high;
        means8(sum, taken, r, low, high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(words), _mm_packs_epi32(low, high));
    }
    // The eight rounded means as bytes.
    static void storeMeans(Reg sum, Reg taken, const Reciprocals& r, std::uint8_t* bytes)
    {
        __m128i low, high;
        means8(sum, taken, r, low, high);
        const __m128i words = _mm_packs_epi32(low, high);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), _mm_packus_epi16(words, words));
    }
};

} // namespace

bool supported(int channels)
{
    return channels >= 1 && channels <= 4;
}

void horizontalSse2(const std::uint8_t* const* planes, int channels, int width, int maxDistance,
                    std::uint16_t* const* means)
{
    switch (channels) {
    case 1: horizontalWith<Sse2Lanes, 1>(planes, width, maxDistance, means); break;
    case 2: horizontalWith<Sse2Lanes, 2>(planes, width, maxDistance, means); break;
    case 3: horizontalWith<Sse2Lanes, 3>(planes, width, maxDistance, means); break;
    case 4: horizontalWith<Sse2Lanes, 4>(planes, width, maxDistance, means); break;
    default: break;
    }
}

void verticalSse2(const std::uint8_t* const* planes, const std::uint16_t* const* means, int channels, int width,
                  std::ptrdiff_t stride, int yBegin, int yEnd, int rows, int maxDistance, std::uint8_t* output)
{
    switch (channels) {
    case 1: verticalWith<Sse2Lanes, 1>(planes, means, width, stride, yBegin, yEnd, rows, maxDistance, output); break;
    case 2: verticalWith<Sse2Lanes, 2>(planes, means, width, stride, yBegin, yEnd, rows, maxDistance, output); break;
    case 3: verticalWith<Sse2Lanes, 3>(planes, means, width, stride, yBegin, yEnd, rows, maxDistance, output); break;
    case 4: verticalWith<Sse2Lanes, 4>(planes, means, width, stride, yBegin, yEnd, rows, maxDistance, output); break;
    default: break;
    }
}

} // namespace Nurvo::TranscateRows
