#pragma once

// The per-pixel rule of the smoothing's row kernels, for the ends of rows, shared by the SSE2
// and the AVX2 files. Internal to each file that includes it, so that the copy compiled for
// AVX2 never stands in for the other.
#include <cstddef>
#include <cstdint>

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

} // namespace

} // namespace Nurvo::TranscateRows
