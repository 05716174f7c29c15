/*
 * Shrinks images by whole factors, replacing each block of source samples with its mean. The
 * channel form walks the destination tiles, fetches the matching source rows in bands and keeps
 * one running sum per destination column until a block's last row has been added. The packed form
 * does the same straight from memory, one destination row at a time with one sum per pixel and
 * channel. Both check sizes and factors before writing, which guarantees that a block holds at
 * least one sample. Cancellation is polled between finished tiles or rows.
 */
#pragma once

// Box reduction by integer factors; included only by the resample factory files.

#include "datastorage/channel/DataChannel.h"
#include "datastorage/resample/ImageRescale.h"
#include "datastorage/resample/ImageRescale_p.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Nurvo::DataStorage {

namespace ResampleDetail {

// Integer boxes sum in 64 bits, so no factor can overflow them; float boxes sum in single
// precision, row by row from the left.
template <class T> using BoxSum = std::conditional_t<std::is_integral_v<T>, std::uint64_t, float>;

// `count` must not be 0. Adding half the count makes the truncating division round halves up: four
// samples summing to 10 give (10 + 2) / 4 = 3, while a sum of 9 gives 11 / 4 = 2.
template <class T> inline T boxMean(BoxSum<T> sum, std::uint64_t count)
{
    if constexpr (std::is_integral_v<T>)
        return T((sum + count / 2) / count);
    else
        return sum / float(count);
}

// Samples read per source fetch at most: with huge factors a destination tile's whole source
// block would not fit in memory, so its rows are fetched in bands of this size.
constexpr long long kBoxFetchSamples = 1 << 20;

} // namespace ResampleDetail

template <class T>
void reduceBoxed(const DataChannel* src, DataChannel* dst, int factorX, int factorY, ProgressData* progress)
{
    using namespace ResampleDetail;
    const ProgressDataIsolation isolation(progress);
    if (!src || !dst || src == dst) {
        qCritical("reduceBoxed(): needs two different channels\n");
        return;
    }
    // The tile memory is cast to T* and the fetch buffer is sized in T below, so both channels
    // must really store T.
    if (src->type() != channelTypeOf<T>() || dst->type() != channelTypeOf<T>()) {
        qCritical("reduceBoxed(): channel types %d / %d, expected %d\n", src->type(), dst->type(), channelTypeOf<T>());
        return;
    }
    const int sw = src->width();
    const int sh = src->height();
    if (!checkBoxed(dst->width(), dst->height(), sw, sh, factorX, factorY, "reduceBoxed"))
        return;
    if (progress)
        progress->setEstimate(std::max(1, dst->tilesAcross()) * std::max(1, dst->tilesDown()));

    std::vector<T> fetched;
    // One sum per column of a destination tile, reused from block row to block row and therefore
    // cleared after each.
    BoxSum<T> sums[TileSide];
    for (int index = 0; index < dst->tileCount(); ++index) {
        const RectT<int> rect = dst->tileValidRect(index);
        if (rect.isEmpty())
            continue;
        DataChannel::TileReadWrite writer(dst, index, DataChannel::QuickProbe);
        T* out = static_cast<T*>(writer.data());
        const int w = rect.width();
        // Tile edge times factor is formed in 64 bits because it can exceed int before it is
        // clipped to the source width. checkBoxed() ensures that the tile starts inside the
        // source, so rowLen is at least 1 and can be divided by.
        const long long sx0 = (long long)rect.x0 * factorX;
        const long long sx1 = std::min<long long>(sw, (long long)rect.x1 * factorX);
        const long long rowLen = sx1 - sx0;
        // Destination rows whose source rows are fetched together (at least one; a box taller
        // than a fetch is read in several).
        const long long chunkRows = std::max<long long>(1, kBoxFetchSamples / rowLen);
        // A row length of 1024 allows 1024 source rows per fetch: factor 8 lets 128 destination
        // rows share one, capped at the tile's height. Factor 2000 gives 1024 / 2000 = 0, raised
        // to 1, and that single row's box is then read as bands of 1024 and 976 rows.
        const int group = int(std::max<long long>(1, std::min<long long>(rect.height(), chunkRows / factorY)));
        for (int y = rect.y0; y < rect.y1; y += group) {
            const int yEnd = std::min(rect.y1, y + group);
            const long long r0 = (long long)y * factorY;
            const long long r1 = std::min<long long>(sh, (long long)yEnd * factorY);
            // Fetch [r0, r1) in bands, adding every source row to its destination row's sums.
            int dy = y;
            long long boxEnd = std::min<long long>(sh, r0 + factorY);
            // Cleared before the band loop and not inside it, because a box taller than a band
            // carries its partial sums into the next one.
            std::fill(sums, sums + w, BoxSum<T>(0));
            for (long long band = r0; band < r1;) {
                const long long bandEnd = std::min(r1, band + chunkRows);
                fetched.resize(std::size_t((bandEnd - band) * rowLen));
                getData(*src, RectT<int>(int(sx0), int(band), int(sx1), int(bandEnd)), fetched.data(),
                    unsigned(rowLen * (long long)sizeof(T)));
                for (long long r = band; r < bandEnd; ++r) {
                    const T* row = fetched.data() + (r - band) * rowLen;
                    for (int i = 0; i < w; ++i) {
                        const long long c0 = (long long)i * factorX;
                        const long long c1 = std::min<long long>(rowLen, c0 + factorX);
                        BoxSum<T> s = sums[i];
                        for (long long c = c0; c < c1; ++c)
                            s += row[c];
                        sums[i] = s;
                    }
                    // boxEnd is clipped to the source height, so the last box closes too when it
                    // is cut short. With 10 source rows and factor 4 the boxes end at rows 4, 8
                    // and 10, and the last one counts 10 - 8 = 2 rows.
                    if (r + 1 == boxEnd) {
                        // The box rows of destination row dy are complete.
                        const std::uint64_t rows = std::uint64_t(boxEnd - (long long)dy * factorY);
                        // Tile rows lie TileSide samples apart even where the valid rectangle is
                        // narrower; the masks turn image coordinates into positions inside the
                        // tile.
                        T* d = out + (dy & TileMask) * TileSide + (rect.x0 & TileMask);
                        for (int i = 0; i < w; ++i) {
                            const long long c0 = (long long)i * factorX;
                            // The right edge is cut the same way: a row length of 10 with factor 4
                            // leaves 2 columns for i = 2, so the divisor is the number of samples
                            // really summed.
                            const std::uint64_t cols = std::uint64_t(std::min<long long>(rowLen, c0 + factorX) - c0);
                            d[i] = boxMean<T>(sums[i], rows * cols);
                        }
                        ++dy;
                        boxEnd = std::min<long long>(sh, (long long)dy * factorY + factorY);
                        std::fill(sums, sums + w, BoxSum<T>(0));
                    }
                }
                band = bandEnd;
            }
        }
        // The tile is closed before the cancel test, so a stop takes effect only between whole
        // tiles.
        writer.done();
        if (stopOrStep(progress))
            return;
    }
}

template <class T, int Channels>
void reduceBoxed(T* dst, int dw, int dh, const T* src, int sw, int sh, int factorX, int factorY, ProgressData* progress)
{
    using namespace ResampleDetail;
    static_assert(std::is_integral_v<T>, "the packed form holds 8-bit samples");
    const ProgressDataIsolation isolation(progress);
    // The buffer check runs first and short-circuits, so a refused call logs one line only.
    if (!checkBuffers(dst, dw, dh, src, sw, sh, "reduceBoxed")
        || !checkBoxed(dw, dh, sw, sh, factorX, factorY, "reduceBoxed"))
        return;
    if (progress)
        progress->setEstimate(dh);
    // Laid out like a packed destination row, with the sums of pixel x starting at x * Channels;
    // 64-bit entries match the BoxSum that boxMean() takes for integer samples.
    std::vector<std::uint64_t> sums(std::size_t(dw) * Channels);
    for (int y = 0; y < dh; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const long long r0 = (long long)y * factorY;
        const long long r1 = std::min<long long>(sh, r0 + factorY);
        for (long long r = r0; r < r1; ++r) {
            const T* row = src + std::size_t(r) * std::size_t(sw) * Channels;
            for (int x = 0; x < dw; ++x) {
                const long long c0 = (long long)x * factorX;
                const long long c1 = std::min<long long>(sw, c0 + factorX);
                std::uint64_t* s = &sums[std::size_t(x) * Channels];
                for (long long c = c0; c < c1; ++c)
                    for (int k = 0; k < Channels; ++k)
                        s[k] += row[std::size_t(c) * Channels + k];
            }
        }
        T* d = dst + std::size_t(y) * std::size_t(dw) * Channels;
        for (int x = 0; x < dw; ++x) {
            const long long c0 = (long long)x * factorX;
            // Counts pixels, not bytes, since each channel has its own sum. For 5 source columns
            // and factors 2 x 2, pixel x = 2 owns one column, so n is 2 when both rows exist.
            const std::uint64_t n = std::uint64_t(std::min<long long>(sw, c0 + factorX) - c0) * std::uint64_t(r1 - r0);
            for (int k = 0; k < Channels; ++k)
                d[std::size_t(x) * Channels + k] = boxMean<T>(sums[std::size_t(x) * Channels + k], n);
        }
        if (stopOrStep(progress))
            return;
    }
}

} // namespace Nurvo::DataStorage
