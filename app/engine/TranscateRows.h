#pragma once

#include <cstddef>
#include <cstdint>

namespace Nurvo::TranscateRows {

// The SSE2 road of the edge-preserving smoothing (Transcate_PP<unsigned char, Limit>): each
// call runs one row of a pass with every offset of the 13-tap window fused into one walk over
// the row, in 16-bit lanes, and gives the bytes of the scalar row loops. Channel counts 1 to 4
// only (supported() tells); ends of rows go through a per-pixel loop of the same rule.

bool supported(int channels);

// Horizontal pass over one row of `width` pixels: planes[c] is channel c of the unfiltered
// row, means[c] receives its rounded means (16 bits are plenty for means of bytes and halve
// what the vertical pass reads).
void horizontalSse2(const std::uint8_t* const* planes, int channels, int width, int maxDistance,
                    std::uint16_t* const* means);

// Vertical pass over `width` pixels of rows yBegin .. yEnd - 1 of a margin block of `rows`
// rows: planes[c] and means[c] point at the first pixel of row 0 of channel c in the
// unfiltered input and in the horizontal results, rows `stride` pixels apart. Writes the rows'
// `channels` interleaved bytes to output, rows packed. Walks the block in column strips.
void verticalSse2(const std::uint8_t* const* planes, const std::uint16_t* const* means, int channels, int width,
                  std::ptrdiff_t stride, int yBegin, int yEnd, int rows, int maxDistance, std::uint8_t* output);
// The same sixteen pixels at a time; only where InstructionTraits::avx2().
void horizontalAvx2(const std::uint8_t* const* planes, int channels, int width, int maxDistance,
                    std::uint16_t* const* means);
void verticalAvx2(const std::uint8_t* const* planes, const std::uint16_t* const* means, int channels, int width,
                  std::ptrdiff_t stride, int yBegin, int yEnd, int rows, int maxDistance, std::uint8_t* output);

} // namespace Nurvo::TranscateRows
