/*
 * Smooths one megatile in two passes: the margin rows are averaged first, then the piece's rows
 * are averaged down the columns from those horizontal results. The constructor picks the
 * instruction set and allocates one buffer pair per worker, and processMegatile takes the pair of
 * its own worker index. The input is split into channel planes first, because both passes measure
 * distances on it. In the row loops each offset then follows a fixed order: seed the distance, add
 * the channels, make the mask, add the masked samples.
 */
#pragma once

#include "app/engine/MegatileProcessing_impl.h"
#include "app/engine/Transcate_PP.h"
#include "app/engine/TranscateRows.h"

#include "base/InstructionTraits.h"
#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/pixel/ProgressData.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Nurvo {

namespace TranscateKernel {

// Row loops over channel-planar data, written so that the compiler turns them into SSE2: no
// branches, no aliasing (restrict), one operation per loop.

// (sum + k/2) / k for sums of at most 13 bytes: the float quotient is exact for a multiple
// of k and otherwise at least 1/13 away from the next integer, far beyond float rounding, so
// truncating it gives the integer quotient.
inline void roundedMeans(const std::int32_t* __restrict sum, const std::int32_t* __restrict taken,
                         std::int32_t* __restrict out, int n)
{
    // taken must be at least 1, which the callers ensure by counting the pixel itself first. A sum
    // of 10 over 4 samples gives (10 + 2) / 4 = 3, so a mean of 2.5 rounds up.
    for (int x = 0; x < n; ++x)
        out[x] = std::int32_t(float(sum[x] + (taken[x] >> 1)) / float(taken[x]));
}

inline void setAll(std::int32_t* __restrict dst, std::int32_t value, int n)
{
    for (int x = 0; x < n; ++x)
        dst[x] = value;
}

inline void widen(std::int32_t* __restrict dst, const std::uint8_t* __restrict src, int n)
{
    for (int x = 0; x < n; ++x)
        dst[x] = src[x];
}

inline void copyRow(std::int32_t* __restrict dst, const std::int32_t* __restrict src, int n)
{
    for (int x = 0; x < n; ++x)
        dst[x] = src[x];
}

// distance[x] += (b[x] - a[x])^2
inline void addSquaredDifference(std::int32_t* __restrict distance, const std::uint8_t* __restrict a,
                                 const std::uint8_t* __restrict b, int n)
{
    for (int x = 0; x < n; ++x) {
        const std::int32_t t = std::int32_t(b[x]) - std::int32_t(a[x]);
        // The distance is added to, not reset, so the caller has to seed it with the spatial term
        // before the first channel.
        distance[x] += t * t;
    }
}

// mask[x] = -1 where the neighbour is taken, 0 elsewhere; taken[x] counts it.
inline void takeMask(const std::int32_t* __restrict distance, std::int32_t* __restrict mask,
                     std::int32_t* __restrict taken, std::int32_t maxDistance, int n)
{
    for (int x = 0; x < n; ++x) {
        // The comparison gives 1 or 0, and negating it sets all bits or none. That serves both as
        // an AND mask and as a count, since subtracting -1 adds one.
        const std::int32_t m = -std::int32_t(distance[x] <= maxDistance);
        mask[x] = m;
        taken[x] -= m;
    }
}

inline void subtractMask(std::int32_t* __restrict taken, const std::int32_t* __restrict mask, int n)
{
    for (int x = 0; x < n; ++x)
        taken[x] -= mask[x];
}

inline void addMasked(std::int32_t* __restrict sum, const std::int32_t* __restrict mask,
                      const std::uint8_t* __restrict value, int n)
{
    for (int x = 0; x < n; ++x)
        sum[x] += mask[x] & std::int32_t(value[x]);
}

inline void addMasked(std::int32_t* __restrict sum, const std::int32_t* __restrict mask,
                      const std::int32_t* __restrict value, int n)
{
    for (int x = 0; x < n; ++x)
        sum[x] += mask[x] & value[x];
}

} // namespace TranscateKernel

template <class T, int Limit>
Transcate_PP<T, Limit>::Transcate_PP(const DataStorage::PixelPlane* source, DataStorage::PixelPlane* destination,
                                     const DataStorage::ChannelSet& channels, int threads)
    : MegatileProcessing<T, T>(source, destination, channels, threads)
{
    static_assert(sizeof(T) == 1, "the kernels and the exact float division assume byte samples");
    // For Limit 75 the bound is 75 * 75 - 1 = 5624, well under the 16-bit ceiling, so a saturated
    // distance still compares as too far.
    static_assert(MaxDistance < 65535, "the SSE2 road compares saturated 16-bit distances");
    // The SSE2 road in processMegatile keeps its row pointers in arrays of four, so the channel
    // count has to pass this test before that road is chosen.
    sse2_ = DataStorage::Simd::InstructionTraits::Current() == DataStorage::Simd::InstructionSetSse2 &&
            TranscateRows::supported(int(channels.count()));
    avx2_ = sse2_ && DataStorage::Simd::InstructionTraits::avx2();
    // Sized for a full buffer edge in both directions; a smaller megatile packs its planes closer
    // together and uses only the front of the buffer.
    const std::size_t entries = std::size_t(channels.count()) * MegatileBufferEdge * MegatileBufferEdge;
    for (int w = 0; w < this->threadCount(); ++w) {
        Buffers b;
        b.work = Detail::allocateMegatileBuffer(entries, sizeof(std::int32_t));
        b.planar = Detail::allocateMegatileBuffer(entries, sizeof(T));
        buffers_.push_back(std::move(b));
    }
}

template <class T, int Limit>
Transcate_PP<T, Limit>::~Transcate_PP() = default;

template <class T, int Limit>
bool Transcate_PP<T, Limit>::processMegatile(const Detail::RectT<int>& marginRect, const T* input,
                                             const Detail::RectT<int>& pieceRect, T* output,
                                             DataStorage::ProgressData* progress)
{
    using namespace TranscateKernel;
    using std::int32_t;
    using std::uint8_t;

    const int channels = int(this->channels().count());
    const int mw = marginRect.width();
    const int mh = marginRect.height();
    const int pw = pieceRect.width();
    const int ph = pieceRect.height();
    const int px = pieceRect.x0 - marginRect.x0;
    const int py = pieceRect.y0 - marginRect.y0;
    if (channels == 0 || pw <= 0 || ph <= 0)
        return true;
    // Channel c starts at c * plane in both work and planar, with rows mw apart. For a 100 x 80
    // margin rectangle plane is 8000, so channel 1 at x = 5, y = 2 lies at 8000 + 200 + 5 = 8205.
    const std::size_t plane = std::size_t(mw) * mh;
    Buffers& buffers = buffers_[std::size_t(this->workerIndex())];
    int32_t* const work = reinterpret_cast<int32_t*>(buffers.work.get());
    uint8_t* const planar = buffers.planar.get();

    if (progress)
        progress->setEstimate(mh + ph);

    // Channel-planar copy, so that every row loop runs over contiguous samples; in one pass over
    // the pixels where the split has a road for their layout.
    void* blocks[4] = {};
    for (int c = 0; c < channels && c < 4; ++c)
        blocks[c] = planar + std::size_t(c) * plane;
    if (!DataStorage::splitMemory2D(blocks, input, channels, 1, mw, mh, mw, mw * channels))
        for (std::size_t i = 0; i < plane; ++i)
            for (int c = 0; c < channels; ++c)
                planar[std::size_t(c) * plane + i] = input[i * std::size_t(channels) + std::size_t(c)];

    const int scratchWidth = mw > pw ? mw : pw;
    // Three helper rows and one sum row per channel. The larger width is used because the
    // horizontal pass fills mw columns and the vertical pass pw.
    std::vector<int32_t> scratch(std::size_t(scratchWidth) * std::size_t(3 + channels));
    int32_t* const distance = scratch.data();
    int32_t* const mask = distance + scratchWidth;
    int32_t* const taken = mask + scratchWidth;
    int32_t* const sums = taken + scratchWidth;
    const int32_t maxDistance = MaxDistance;

    // Returns false once the run is cancelled; the passes then stop at once, which can leave the
    // output partly written.
    auto rowDone = [progress] {
        if (!progress)
            return true;
        progress->addDone();
        return !progress->isCanceled();
    };

    if (sse2_) {
        std::uint16_t* const work16 = reinterpret_cast<std::uint16_t*>(buffers.work.get());
        const uint8_t* planes[4];
        std::uint16_t* rowMeans[4];
        const std::uint16_t* blockMeans[4];
        for (int c = 0; c < channels; ++c) {
            planes[c] = planar + c * plane;
            blockMeans[c] = work16 + c * plane;
        }
        for (int y = 0; y < mh; ++y) {
            const uint8_t* rowPlanes[4];
            for (int c = 0; c < channels; ++c) {
                rowPlanes[c] = planes[c] + std::size_t(y) * mw;
                rowMeans[c] = work16 + c * plane + std::size_t(y) * mw;
            }
            (avx2_ ? TranscateRows::horizontalAvx2 : TranscateRows::horizontalSse2)(rowPlanes, channels, mw,
                                                                                  maxDistance, rowMeans);
            if (!rowDone())
                return false;
        }
        // Only the columns are shifted to the piece. Row numbers stay relative to the margin
        // rectangle, so the vertical functions get y from py on and mh as the row limit.
        for (int c = 0; c < channels; ++c) {
            planes[c] += px;
            blockMeans[c] += px;
        }
        // Blocks of rows between the progress steps, each walked in column strips; a block
        // measures the pairs reaching above its first row again, so blocks are long.
        constexpr int BlockRows = 64;
        for (int y = py; y < py + ph; y += BlockRows) {
            const int end = std::min(y + BlockRows, py + ph);
            (avx2_ ? TranscateRows::verticalAvx2 : TranscateRows::verticalSse2)(
                planes, blockMeans, channels, pw, mw, y, end, mh, maxDistance, output + std::size_t(y - py) * pw * channels);
            // The rows of a finished block are reported one by one to match the estimate, so a
            // cancel takes effect only between blocks. A piece of 150 rows runs as 64, 64 and 22.
            for (int row = y; row < end; ++row)
                if (!rowDone())
                    return false;
        }
        return true;
    }

    // Horizontal pass over every margin row: the vertical pass needs the rows above and below
    // the piece. The distance between x and x + o serves both as offset +o of x and -o of x + o.
    for (int y = 0; y < mh; ++y) {
        const std::size_t row = std::size_t(y) * mw;
        setAll(taken, 1, mw);
        for (int c = 0; c < channels; ++c)
            widen(sums + std::size_t(c) * scratchWidth, planar + c * plane + row, mw);
        // Stopping at o < mw keeps n positive in rectangles narrower than the window.
        for (int o = 1; o <= MegatileMargin && o < mw; ++o) {
            const int n = mw - o;
            // With 3 channels and Limit 75, a grey step of 43 has colour distance 3 * 43 * 43 =
            // 5547. At offset 5 the total is 5547 + 75 = 5622, which is taken; at offset 6 it is
            // 5655 and refused, as the bound is 5624.
            setAll(distance, channels * o * o, n);
            for (int c = 0; c < channels; ++c) {
                const uint8_t* p = planar + c * plane + row;
                addSquaredDifference(distance, p, p + o, n);
            }
            takeMask(distance, mask, taken, maxDistance, n);
            // mask[x] stands for the pair x and x + o. takeMask has counted it for x and this
            // counts it for x + o; the two sums below likewise give each pixel the other's value.
            subtractMask(taken + o, mask, n);
            for (int c = 0; c < channels; ++c) {
                const uint8_t* p = planar + c * plane + row;
                int32_t* s = sums + std::size_t(c) * scratchWidth;
                addMasked(s, mask, p + o, n);
                addMasked(s + o, mask, p, n);
            }
        }
        for (int c = 0; c < channels; ++c)
            roundedMeans(sums + std::size_t(c) * scratchWidth, taken, work + c * plane + row, mw);
        if (!rowDone())
            return false;
    }

    // Vertical pass over the piece, on the horizontal results, weighted by the unfiltered input.
    int32_t* const means = distance; // free again once a row's sums are complete
    for (int y = py; y < py + ph; ++y) {
        const std::size_t row = std::size_t(y) * mw + std::size_t(px);
        setAll(taken, 1, pw);
        for (int c = 0; c < channels; ++c)
            copyRow(sums + std::size_t(c) * scratchWidth, work + c * plane + row, pw);
        // Rows outside the margin rectangle are neither added nor counted, so the mean near its
        // edge is simply taken over fewer samples.
        for (int o = -MegatileMargin; o <= MegatileMargin; ++o) {
            const int yo = y + o;
            if (o == 0 || yo < 0 || yo >= mh)
                continue;
            const std::size_t other = std::size_t(yo) * mw + std::size_t(px);
            setAll(distance, channels * o * o, pw);
            for (int c = 0; c < channels; ++c)
                addSquaredDifference(distance, planar + c * plane + row, planar + c * plane + other, pw);
            takeMask(distance, mask, taken, maxDistance, pw);
            for (int c = 0; c < channels; ++c)
                addMasked(sums + std::size_t(c) * scratchWidth, mask, work + c * plane + other, pw);
        }
        T* out = output + std::size_t(y - py) * pw * channels;
        for (int c = 0; c < channels; ++c) {
            roundedMeans(sums + std::size_t(c) * scratchWidth, taken, means, pw);
            // A rounded mean of bytes stays within 0 to 255, so the narrowing loses nothing.
            for (int x = 0; x < pw; ++x)
                out[std::size_t(x) * channels + c] = T(means[x]);
        }
        if (!rowDone())
            return false;
    }
    return true;
}

} // namespace Nurvo
