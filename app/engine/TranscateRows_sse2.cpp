#include "app/engine/TranscateRows.h"
#include "app/engine/TranscateRows_p.h"

#include <emmintrin.h>

#include <utility>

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
    // The eight rounded means as bytes.
    static void storeMeans(Reg sum, Reg taken, const Reciprocals& r, std::uint8_t* bytes)
    {
        __m128i low, high;
        means8(sum, taken, r, low, high);
        const __m128i words = _mm_packs_epi32(low, high);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), _mm_packus_epi16(words, words));
    }
};

template <int C>
void horizontalPixel(const std::uint8_t* const* planes, int width, int x, int maxDistance,
                     std::uint16_t* const* means)
{
    std::int32_t taken = 1;
    std::int32_t sum[C];
    for (int c = 0; c < C; ++c)
        sum[c] = planes[c][x];
    for (int o = -Reach; o <= Reach; ++o) {
        const int xo = x + o;
        if (o == 0 || xo < 0 || xo >= width)
            continue;
        std::int32_t d = C * o * o;
        for (int c = 0; c < C; ++c) {
            const std::int32_t t = std::int32_t(planes[c][xo]) - std::int32_t(planes[c][x]);
            d += t * t;
        }
        if (d <= maxDistance) {
            ++taken;
            for (int c = 0; c < C; ++c)
                sum[c] += planes[c][xo];
        }
    }
    for (int c = 0; c < C; ++c)
        means[c][x] = std::uint16_t(roundedMean(sum[c], taken));
}

// The masks of the pairs (x - O + i, x + i), i = 0..7, from those of the pairs (x + i, x + i + O)
// of this block (cur) and of the block before it (prev): a pair's distance is the same from
// either end, so each is computed once, for its left pixel.
template <int O>
inline __m128i pairsEndingHere(__m128i prev, __m128i cur)
{
    return _mm_or_si128(_mm_slli_si128(cur, 2 * O), _mm_srli_si128(prev, 16 - 2 * O));
}

// Offsets +O and -O of the eight pixels at x. pair holds the previous block's masks for +O on
// entry and this block's on return; the first block has no previous one and measures -O itself.
template <int C, int O, bool First>
inline void offsetPair(const std::uint8_t* const* planes, int x, const __m128i* centre, __m128i limit,
                       __m128i& pair, __m128i& taken, __m128i* sum)
{
    __m128i ahead[C], behind[C];
    for (int c = 0; c < C; ++c) {
        ahead[c] = widen8(planes[c] + x + O);
        behind[c] = widen8(planes[c] + x - O);
    }
    const __m128i forward = takenMask<Sse2Lanes, C>(centre, ahead, O, limit);
    const __m128i backward = First ? takenMask<Sse2Lanes, C>(centre, behind, O, limit) : pairsEndingHere<O>(pair, forward);
    pair = forward;
    taken = _mm_sub_epi16(_mm_sub_epi16(taken, forward), backward);
    for (int c = 0; c < C; ++c)
        sum[c] = _mm_add_epi16(_mm_add_epi16(sum[c], _mm_and_si128(forward, ahead[c])),
                               _mm_and_si128(backward, behind[c]));
}

template <int C, bool First, int... O>
inline void allOffsets(std::integer_sequence<int, O...>, const std::uint8_t* const* planes, int x,
                       const __m128i* centre, __m128i limit, __m128i* pairs, __m128i& taken, __m128i* sum)
{
    (offsetPair<C, O + 1, First>(planes, x, centre, limit, pairs[O], taken, sum), ...);
}

template <int C>
void horizontal(const std::uint8_t* const* planes, int width, int maxDistance, std::uint16_t* const* means)
{
    const __m128i limit = _mm_set1_epi16(short(maxDistance));
    // Eight pixels at x whose whole window lies inside the row.
    const int first = Reach;
    const int end = width - Reach - Lanes + 1; // last start + 1
    int x = 0;
    for (; x < first && x < width; ++x)
        horizontalPixel<C>(planes, width, x, maxDistance, means);
    __m128i pairs[Reach] = {}; // per offset o: the masks of (x + i, x + i + o) of the last block
    const auto offsets = std::make_integer_sequence<int, Reach>();
    for (; x < end; x += Lanes) {
        __m128i centre[C], sum[C];
        for (int c = 0; c < C; ++c)
            sum[c] = centre[c] = widen8(planes[c] + x);
        __m128i taken = _mm_set1_epi16(1);
        if (x == first)
            allOffsets<C, true>(offsets, planes, x, centre, limit, pairs, taken, sum);
        else
            allOffsets<C, false>(offsets, planes, x, centre, limit, pairs, taken, sum);
        const Reciprocals r = reciprocalsOf(taken);
        for (int c = 0; c < C; ++c) {
            __m128i low, high;
            means8(sum[c], taken, r, low, high);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(means[c] + x), _mm_packs_epi32(low, high));
        }
    }
    for (; x < width; ++x)
        horizontalPixel<C>(planes, width, x, maxDistance, means);
}

} // namespace

bool supported(int channels)
{
    return channels >= 1 && channels <= 4;
}

void horizontalSse2(const std::uint8_t* const* planes, int channels, int width, int maxDistance,
                    std::uint16_t* const* means)
{
    switch (channels) {
    case 1: horizontal<1>(planes, width, maxDistance, means); break;
    case 2: horizontal<2>(planes, width, maxDistance, means); break;
    case 3: horizontal<3>(planes, width, maxDistance, means); break;
    case 4: horizontal<4>(planes, width, maxDistance, means); break;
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
