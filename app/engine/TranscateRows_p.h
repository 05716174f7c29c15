#pragma once

// What the smoothing's SSE2 and AVX2 files share: the per-pixel rules for the ends of rows and
// both passes, written over a register type V of 16-bit lanes that each file supplies.
// Internal to each file that includes it, so that the copy compiled for AVX2 never stands in
// for the other.
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Nurvo::TranscateRows {

namespace {

constexpr int Reach = 6; // window offsets -6 to 6

// (sum + k/2) / k through float, truncated: the quotient the scalar loops take.
inline std::int32_t roundedMean(std::int32_t sum, std::int32_t taken)
{
    return std::int32_t(float(sum + (taken >> 1)) / float(taken));
}

template <int C>
void verticalPixel(const std::uint8_t* const* planes, const std::uint16_t* const* means, std::ptrdiff_t stride,
                   int x, int y, int rows, int maxDistance, std::uint8_t* output)
{
    const std::ptrdiff_t at = std::ptrdiff_t(y) * stride + x;
    std::int32_t taken = 1;
    std::int32_t sum[C];
    for (int c = 0; c < C; ++c)
        sum[c] = means[c][at];
    for (int o = -Reach; o <= Reach; ++o) {
        const int yo = y + o;
        if (o == 0 || yo < 0 || yo >= rows)
            continue;
        const std::ptrdiff_t other = std::ptrdiff_t(yo) * stride + x;
        std::int32_t d = C * o * o;
        for (int c = 0; c < C; ++c) {
            const std::int32_t t = std::int32_t(planes[c][other]) - std::int32_t(planes[c][at]);
            d += t * t;
        }
        if (d <= maxDistance) {
            ++taken;
            for (int c = 0; c < C; ++c)
                sum[c] += means[c][other];
        }
    }
    for (int c = 0; c < C; ++c)
        output[std::ptrdiff_t(x) * C + c] = std::uint8_t(roundedMean(sum[c], taken));
}

// All-ones lanes where the summed distance is at most maxDistance. Squares of byte differences
// are exact in unsigned 16 bits and the saturating sum stays above any limit once it passes
// 65535, so the test is the one of 32-bit sums.
template <class V, int C>
inline typename V::Reg takenMask(const typename V::Reg* centre, const typename V::Reg* other, int offset,
                                 typename V::Reg limit)
{
    typename V::Reg d = V::set1(short(C * offset * offset));
    for (int c = 0; c < C; ++c) {
        const typename V::Reg t = V::sub(other[c], centre[c]);
        d = V::addsu(d, V::mullo(t, t));
    }
    return V::atMost(d, limit);
}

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

// Offsets +O and -O of the V::Lanes pixels at x. pair holds the previous block's masks for +O
// on entry and this block's on return; the first block has no previous one and measures -O
// itself. A pair's distance is the same from either end, so each is computed once, for its
// left pixel, and V::pairsEndingHere shifts the masks of (x + i, x + i + O) of this block and
// the one before into those of (x - O + i, x + i).
template <class V, int C, int O, bool First>
inline void offsetPair(const std::uint8_t* const* planes, int x, const typename V::Reg* centre,
                       typename V::Reg limit, typename V::Reg& pair, typename V::Reg& taken, typename V::Reg* sum)
{
    using Reg = typename V::Reg;
    Reg ahead[C], behind[C];
    for (int c = 0; c < C; ++c) {
        ahead[c] = V::widen(planes[c] + x + O);
        behind[c] = V::widen(planes[c] + x - O);
    }
    const Reg forward = takenMask<V, C>(centre, ahead, O, limit);
    const Reg backward =
        First ? takenMask<V, C>(centre, behind, O, limit) : V::template pairsEndingHere<O>(pair, forward);
    pair = forward;
    taken = V::sub(V::sub(taken, forward), backward);
    for (int c = 0; c < C; ++c)
        sum[c] = V::add(V::add(sum[c], V::both(forward, ahead[c])), V::both(backward, behind[c]));
}

template <class V, int C, bool First, int... O>
inline void allOffsets(std::integer_sequence<int, O...>, const std::uint8_t* const* planes, int x,
                       const typename V::Reg* centre, typename V::Reg limit, typename V::Reg* pairs,
                       typename V::Reg& taken, typename V::Reg* sum)
{
    (offsetPair<V, C, O + 1, First>(planes, x, centre, limit, pairs[O], taken, sum), ...);
}

// The horizontal pass (TranscateRows.h), V::Lanes pixels at a time where the whole window lies
// inside the row, the rest pixel by pixel.
template <class V, int C>
void horizontalWith(const std::uint8_t* const* planes, int width, int maxDistance, std::uint16_t* const* means)
{
    using Reg = typename V::Reg;
    constexpr int Lanes = V::Lanes;
    const Reg limit = V::set1(short(maxDistance));
    const int first = Reach;
    const int end = width - Reach - Lanes + 1; // last start + 1
    int x = 0;
    for (; x < first && x < width; ++x)
        horizontalPixel<C>(planes, width, x, maxDistance, means);
    Reg pairs[Reach] = {}; // per offset o: the masks of (x + i, x + i + o) of the last block
    const auto offsets = std::make_integer_sequence<int, Reach>();
    for (; x < end; x += Lanes) {
        Reg centre[C], sum[C];
        for (int c = 0; c < C; ++c)
            sum[c] = centre[c] = V::widen(planes[c] + x);
        Reg taken = V::set1(1);
        if (x == first)
            allOffsets<V, C, true>(offsets, planes, x, centre, limit, pairs, taken, sum);
        else
            allOffsets<V, C, false>(offsets, planes, x, centre, limit, pairs, taken, sum);
        const typename V::Reciprocals r = V::reciprocals(taken);
        for (int c = 0; c < C; ++c)
            V::storeWords(sum[c], taken, r, means[c] + x);
    }
    for (; x < width; ++x)
        horizontalPixel<C>(planes, width, x, maxDistance, means);
}

// Columns of a strip: the window's 13 rows of every channel stay in the cache while the strip
// goes down the block, where whole rows of a wide image would not.
constexpr int StripWidth = 128;

// The vertical pass (TranscateRows.h), V::Lanes pixels at a time, the ends of rows pixel by pixel.
template <class V, int C>
void verticalWith(const std::uint8_t* const* planes, const std::uint16_t* const* means, int width,
                  std::ptrdiff_t stride, int yBegin, int yEnd, int rows, int maxDistance, std::uint8_t* output)
{
    using Reg = typename V::Reg;
    constexpr int Lanes = V::Lanes;
    const Reg limit = V::set1(short(maxDistance));
    const int vectorEnd = width - width % Lanes;
    // Per offset o and row y % Slots: the strip's masks of the pairs (y, y + o), measured as
    // row y's offset +o and read again as row y + o's offset -o. Rows above yBegin were not
    // measured here; their pairs are measured from below.
    constexpr int Slots = 8;
    static_assert(Slots > Reach, "a row's masks stay until the farthest row below has read them");
    Reg pairs[Reach][Slots][StripWidth / Lanes];
    for (int x0 = 0; x0 < vectorEnd; x0 += StripWidth) {
        const int x1 = x0 + StripWidth < vectorEnd ? x0 + StripWidth : vectorEnd;
        for (int y = yBegin; y < yEnd; ++y) {
            const std::ptrdiff_t row = std::ptrdiff_t(y) * stride;
            std::uint8_t* const outRow = output + std::ptrdiff_t(y - yBegin) * width * C;
            for (int x = x0, v = 0; x < x1; x += Lanes, ++v) {
                Reg centre[C], sum[C];
                for (int c = 0; c < C; ++c) {
                    centre[c] = V::widen(planes[c] + row + x);
                    sum[c] = V::load(means[c] + row + x);
                }
                Reg taken = V::set1(1);
                for (int o = 1; o <= Reach; ++o) {
                    if (y + o < rows) {
                        const std::ptrdiff_t other = row + o * stride + x;
                        Reg neighbour[C];
                        for (int c = 0; c < C; ++c)
                            neighbour[c] = V::widen(planes[c] + other);
                        const Reg mask = takenMask<V, C>(centre, neighbour, o, limit);
                        pairs[o - 1][y % Slots][v] = mask;
                        taken = V::sub(taken, mask);
                        for (int c = 0; c < C; ++c)
                            sum[c] = V::add(sum[c], V::both(mask, V::load(means[c] + other)));
                    }
                    const int above = y - o;
                    if (above >= 0) {
                        const std::ptrdiff_t other = row - o * stride + x;
                        Reg mask;
                        if (above >= yBegin) {
                            mask = pairs[o - 1][above % Slots][v];
                        } else {
                            Reg neighbour[C];
                            for (int c = 0; c < C; ++c)
                                neighbour[c] = V::widen(planes[c] + other);
                            mask = takenMask<V, C>(centre, neighbour, o, limit);
                        }
                        taken = V::sub(taken, mask);
                        for (int c = 0; c < C; ++c)
                            sum[c] = V::add(sum[c], V::both(mask, V::load(means[c] + other)));
                    }
                }
                alignas(32) std::uint8_t bytes[C][Lanes];
                const typename V::Reciprocals r = V::reciprocals(taken);
                for (int c = 0; c < C; ++c)
                    V::storeMeans(sum[c], taken, r, bytes[c]);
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

} // namespace Nurvo::TranscateRows
