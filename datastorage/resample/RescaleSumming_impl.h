/*
 * Shrinks images by area weighting, once for planes made of tiles and once for packed interleaved
 * buffers. Both entry points check their arguments, refuse to enlarge, and build one table per
 * axis saying where each source pixel lands and how it splits. Source samples are then spread into
 * a float accumulator, which is normalised and stored. When alpha takes part it must go first: its
 * pass leaves the average alpha that the other channels of the same tile or image are divided by.
 */
#pragma once

// Area-weighted reduction; included only by the resample factory files.
//
// Every source pixel covers 1 / bx destination columns and 1 / by destination rows (bx, by <= 1),
// so it falls into at most 2 x 2 destination pixels: its column starts in destination column
// start[sx], of which it fills `share` (at most 1); the rest, 1 - share, lies in the next one.

#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/resample/ImageRescale.h"
#include "datastorage/resample/ImageRescale_p.h"
#include "datastorage/resample/ResampleRules_p.h"

#include <QtGlobal>

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace Nurvo::DataStorage {

namespace ResampleDetail {

// With s = 4 and b = 0.75 the positions are 0, 0.75, 1.5, 2.25, giving start 0, 0, 1, 2 and share
// 1, 1/3, 2/3, 1. Each destination column then collects a weight of 4/3, which is 1 / b.
struct SumTable
{
    std::vector<int> start;
    std::vector<float> share;

    // s source samples onto a destination axis of scale b = float(d) / float(s).
    SumTable(int s, float b)
        : start(std::size_t(s))
        , share(std::size_t(s))
    {
        for (int i = 0; i < s; ++i) {
            const float p = float(i) * b;
            const int first = int(p);
            // The distance to the next destination boundary, measured in source pixels. It exceeds
            // 1 when the pixel ends before that boundary, hence the cap below, which keeps 1 -
            // share from going negative.
            const float part = (float(first + 1) - p) / b;
            start[std::size_t(i)] = first;
            share[std::size_t(i)] = part < 1.0f ? part : 1.0f;
        }
    }
};

template <class T> inline T storeSummed(float v, bool clampToUnit)
{
    if constexpr (std::is_integral_v<T>)
        return roundClamp<T>(v);
    else
        return clampToUnit ? clampUnit(v) : v;
}

// Spreads sample v of a source pixel into a destination block of `stride`-wide rows, whose
// valid part is w x h: (dx, dy) is the pixel's start relative to the block.
inline void spread(float* acc, int stride, int w, int h, int dx, int dy, float wx, float wy, float v)
{
    // The block may be one tile of a larger image, so each of the four targets is tested by
    // itself. A pixel with dy = -1 starts in the row above the block and still adds its remainder
    // to row 0; a remainder past the last row or column is dropped.
    const bool row0 = dy >= 0 && dy < h;
    const bool row1 = dy + 1 >= 0 && dy + 1 < h;
    if (dx >= 0 && dx < w) {
        if (row0)
            acc[dy * stride + dx] += (wx * v) * wy;
        if (row1)
            acc[(dy + 1) * stride + dx] += (wx * v) * (1.0f - wy);
    }
    if (dx + 1 >= 0 && dx + 1 < w) {
        if (row0)
            acc[dy * stride + dx + 1] += ((1.0f - wx) * v) * wy;
        if (row1)
            acc[(dy + 1) * stride + dx + 1] += ((1.0f - wx) * v) * (1.0f - wy);
    }
}

// The summed value of an accumulator entry: acc * bx * by for alpha and unweighted channels,
// divided by the average alpha (as a fraction of full scale) for weighted ones, 0 where no
// alpha reached the pixel.
inline float summedValue(float acc, float bx, float by, bool weighted, float coverage)
{
    // An entry gathers about 1 / (bx * by) source pixels, so this product turns the sum into an
    // average: halving both axes of a flat 100 gives acc = 400, and 400 * 0.5 * 0.5 = 100.
    const float v = (acc * bx) * by;
    if (!weighted)
        return v;
    // Equal areas of 200 at full alpha and 50 at zero alpha average to 100 after weighting;
    // divided by a coverage of 0.5 this gives 200, so the transparent sample has no influence. The
    // threshold avoids dividing by zero or a tiny rounding remainder.
    return coverage < 1e-6f ? 0.0f : v / coverage;
}

// Works one destination tile at a time, with all channels inside the tile loop, so that one tile
// of `coverage` is enough. `work` must not be empty, because the first output channel supplies the
// tile layout for all of them.
template <class T>
void sumPlane(const PixelPlane& src, PixelPlane& dst, const ChannelSet& work, ProgressData* progress, bool clampToUnit)
{
    constexpr float kFull = fullScale<T>();
    const int sw = src.width();
    const int sh = src.height();
    const int dw = dst.width();
    const int dh = dst.height();
    const float bx = float(dw) / float(sw);
    const float by = float(dh) / float(sh);
    const SumTable cols(sw, bx);
    const SumTable rows(sh, by);

    // Alpha first, so that its average is known before the colour channels of the same tile.
    std::vector<Channel> order = channelList(work);
    const bool weighting = work.contains(Alpha);
    if (weighting)
        std::iter_swap(order.begin(), std::find(order.begin(), order.end(), Alpha));
    const int n = int(order.size());
    std::vector<const DataChannel*> in(static_cast<std::size_t>(n));
    std::vector<DataChannel*> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        in[std::size_t(i)] = src.channelReadOnly(order[std::size_t(i)]);
        out[std::size_t(i)] = dst.channelReadWrite(order[std::size_t(i)]);
    }
    const DataChannel* alpha = weighting ? src.channelReadOnly(Alpha) : nullptr;
    const DataChannel& geometry = *out[0];
    if (progress)
        progress->setEstimate(geometry.tileCount() * n);

    std::vector<float> acc(TileElements);
    std::vector<float> coverage(TileElements);
    for (int index = 0; index < geometry.tileCount(); ++index) {
        const RectT<int> rect = geometry.tileValidRect(index);
        const int tw = rect.width();
        const int th = rect.height();
        // The source pixels that can reach the tile, one pixel of margin on each side.
        const int c0 = int(std::max<long long>(0, (long long)sw * rect.x0 / dw - 1));
        // The product is formed in 64 bits and rounded up. For sw = 300, dw = 100 and a tile
        // spanning columns 64 to 100, the range is 191 to 300. Pixels taken in needlessly cost
        // only time, since spread() drops what misses the tile.
        const int c1 = int(std::min<long long>(sw, ((long long)sw * rect.x1 + dw - 1) / dw + 1));
        const int r0 = int(std::max<long long>(0, (long long)sh * rect.y0 / dh - 1));
        const int r1 = int(std::min<long long>(sh, ((long long)sh * rect.y1 + dh - 1) / dh + 1));
        for (int ci = 0; ci < n; ++ci) {
            const bool weigh = weighting && order[std::size_t(ci)] != Alpha;
            const DataChannel& channel = *in[std::size_t(ci)];
            std::fill(acc.begin(), acc.end(), 0.0f);
            DataChannel::TileReadOnly reader(&channel, -1);
            DataChannel::TileReadOnly alphaReader(weigh ? alpha : nullptr, -1);
            // Row by row across the source tiles, so that every destination pixel adds its
            // contributions in the order of the source rows.
            for (int sy = r0; sy < r1; ++sy) {
                const int dy = rows.start[std::size_t(sy)] - rect.y0;
                // A row starting just above the tile (dy = -1) is kept, because its second part
                // can fall into the tile's first row.
                if (dy + 1 < 0 || dy >= th)
                    continue;
                const float wy = rows.share[std::size_t(sy)];
                const int rowOffset = (sy & TileMask) * TileSide;
                for (int sx = c0; sx < c1;) {
                    // Each run ends at a source tile border, as `s` and `a` point into a single
                    // tile. The inner loop advances sx, which is why the outer one has no
                    // increment.
                    const int tileEnd = std::min(c1, (sx & ~TileMask) + TileSide);
                    const int sIndex = channel.tileIndex(sx >> TileShift, sy >> TileShift);
                    reader.switchTo(sIndex);
                    const T* s = static_cast<const T*>(reader.data()) + rowOffset;
                    const T* a = nullptr;
                    if (weigh) {
                        // The colour channel's tile index is reused for alpha, which relies on
                        // both source channels having the same tile layout.
                        alphaReader.switchTo(sIndex);
                        a = static_cast<const T*>(alphaReader.data()) + rowOffset;
                    }
                    for (; sx < tileEnd; ++sx) {
                        float v = float(s[sx & TileMask]);
                        if (weigh)
                            v = v * float(a[sx & TileMask]) / kFull;
                        spread(acc.data(), TileSide, tw, th, cols.start[std::size_t(sx)] - rect.x0, dy,
                            cols.share[std::size_t(sx)], wy, v);
                    }
                }
            }
            DataChannel::TileReadWrite writer(out[std::size_t(ci)], index, DataChannel::QuickProbe);
            T* d = static_cast<T*>(writer.data());
            const bool isAlpha = weighting && !weigh;
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x) {
                    const int e = y * TileSide + x;
                    const float value = summedValue(acc[std::size_t(e)], bx, by, weigh, coverage[std::size_t(e)]);
                    // Taken before rounding to T, so that colours are divided by the exact average
                    // and not by the stored alpha.
                    if (isAlpha)
                        coverage[std::size_t(e)] = value / kFull;
                    // The accumulator is addressed relative to the valid rectangle, the tile by
                    // image coordinates masked to the tile.
                    d[((rect.y0 + y) & TileMask) * TileSide + ((rect.x0 + x) & TileMask)]
                        = storeSummed<T>(value, clampToUnit);
                }
            writer.done();
            // One step per tile and channel, matching the estimate. On cancelling, tiles already
            // written stay in dst.
            if (progress) {
                progress->addDone();
                if (progress->isCanceled())
                    return;
            }
        }
    }
}

} // namespace ResampleDetail

template <class T, class Src, class Dst>
void rescaleSumming(const Src& src, Dst& dst, ProgressData* progress, bool clampToUnit)
{
    using namespace ResampleDetail;
    static_assert(std::is_same_v<Src, PixelPlane> && std::is_same_v<Dst, PixelPlane>);
    const ProgressDataIsolation isolation(progress);
    if (!checkPlanes(&src, &dst, "rescaleSumming"))
        return;
    // An enlarged pixel could cover more than two destination columns, while the table records
    // only two, so gaps would remain. Equal sizes pass and give a share of 1 throughout.
    if (dst.width() > src.width() || dst.height() > src.height()) {
        qCritical("rescaleSumming(): cannot enlarge %d x %d to %d x %d\n", src.width(), src.height(), dst.width(),
            dst.height());
        return;
    }
    ChannelSet work = rescaleChannels(src, dst, channelTypeOf<T>(), "rescaleSumming");
    fillUniformChannels(src, dst, work);
    // Only channels still in the set are summed. If alpha is not among them, the colours get plain
    // unweighted averages.
    if (!work.isEmpty())
        sumPlane<T>(src, dst, work, progress, clampToUnit);
}

// Packed form: Channels interleaved samples per pixel and no padding between rows. Each channel
// makes a full pass over the source into an accumulator as large as the destination. The unnamed
// flag is ignored, and an alphaIndex outside 0 .. Channels - 1 turns weighting off.
template <class T, int Channels>
void rescaleSumming(T* dst, int dw, int dh, const T* src, int sw, int sh, ProgressData* progress, bool, int alphaIndex)
{
    using namespace ResampleDetail;
    static_assert(std::is_integral_v<T>, "the packed form holds 8-bit samples");
    const ProgressDataIsolation isolation(progress);
    if (!checkBuffers(dst, dw, dh, src, sw, sh, "rescaleSumming"))
        return;
    if (dw > sw || dh > sh) {
        qCritical("rescaleSumming(): cannot enlarge %d x %d to %d x %d\n", sw, sh, dw, dh);
        return;
    }
    constexpr float kFull = fullScale<T>();
    const float bx = float(dw) / float(sw);
    const float by = float(dh) / float(sh);
    const SumTable cols(sw, bx);
    const SumTable rows(sh, by);
    const bool weighting = alphaIndex >= 0 && alphaIndex < Channels;
    int order[Channels];
    for (int c = 0; c < Channels; ++c)
        order[c] = c;
    // Brings alpha to the front: with four channels and alphaIndex 3 the order becomes 3, 1, 2, 0.
    if (weighting)
        std::swap(order[0], order[alphaIndex]);
    if (progress)
        progress->setEstimate(Channels * sh);
    const std::size_t pixels = std::size_t(dw) * std::size_t(dh);
    std::vector<float> acc(pixels);
    std::vector<float> coverage(weighting ? pixels : 0);
    for (int c : order) {
        const bool weigh = weighting && c != alphaIndex;
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (int sy = 0; sy < sh; ++sy) {
            const T* row = src + std::size_t(sy) * std::size_t(sw) * Channels;
            const int dy = rows.start[std::size_t(sy)];
            const float wy = rows.share[std::size_t(sy)];
            for (int sx = 0; sx < sw; ++sx) {
                float v = float(row[std::size_t(sx) * Channels + c]);
                if (weigh)
                    v = v * float(row[std::size_t(sx) * Channels + alphaIndex]) / kFull;
                spread(acc.data(), dw, dw, dh, cols.start[std::size_t(sx)], dy, cols.share[std::size_t(sx)], wy, v);
            }
            if (progress) {
                progress->addDone();
                // Cancelling here leaves the current channel unwritten in dst, while channels
                // finished earlier are already stored.
                if (progress->isCanceled())
                    return;
            }
        }
        for (std::size_t e = 0; e < pixels; ++e) {
            // `coverage` is empty without weighting and not yet filled during the alpha pass, so
            // it is read only for weighted channels.
            const float value = summedValue(acc[e], bx, by, weigh, weigh ? coverage[e] : 0.0f);
            if (weighting && !weigh)
                coverage[e] = value / kFull;
            dst[e * Channels + std::size_t(c)] = storeSummed<T>(value, false);
        }
    }
}

} // namespace Nurvo::DataStorage
