/*
 * Blurs one axis of a channel, one strip of 64 columns at a time. For each strip TB_VPass has
 * TB_GetData sort the tiles by their flags and load those that need computing as floats, runs the
 * box passes back and forth between the two work buffers, and lets TB_SetData store the last,
 * transposed output. Buffers, flags and running sums are reused by the next strip, so a strip must
 * be read, passed and stored before another one starts. Every buffer position assumes that tile t
 * of the strip begins at row 64 t.
 */
#pragma once

// Template bodies of the strip passes; included only by the blur factory sources.

#include "base/InstructionTraits.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/raster/TileBlurStrip.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Nurvo::DataStorage::ns_cltBlur {

// How a sample type enters and leaves the float buffers. Samples keep their own scale
// (0..255, 0..65535, float as stored); weights are in the sample type too.
template <class T>
struct TB_SampleRule
{
    static constexpr bool isFloat = std::is_same_v<T, float>;
    static constexpr float maximum = std::is_same_v<T, unsigned char> ? 255.0f : 65535.0f;

    // The weighted value of a whole uniform tile. Integer weights are relative to maximum: for
    // bytes, w = 128 and v = 200 give 128 * 200 / 255, about 100.4.
    static float uniformWeighted(T w, T v)
    {
        if constexpr (isFloat)
            return w * v;
        else
            return float(w) * float(v) / maximum;
    }
    // The per-sample form multiplies by the rounded reciprocal of maximum instead of dividing, so
    // its last bits can differ from uniformWeighted.
    static float readWeighted(T w, T v)
    {
        if constexpr (isFloat)
            return v * w;
        else if constexpr (std::is_same_v<T, unsigned char>)
            return (float(w) * float(v)) * 0.003921568859368563f;
        else
            return (float(w) * float(v)) * 1.5259021893143654e-05f;
    }
    // Integers: round half away from zero, then saturate (NaN gives 0). Float: limited to
    // 0..1 (NaN gives 0) only with clamp.
    static T store(float v, bool clamp)
    {
        if constexpr (isFloat) {
            if (!clamp)
                return v;
            return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f;
        } else {
            const float r = v < 0.0f ? v - 0.5f : v + 0.5f;
            // Written as a negation so that NaN, which fails every comparison, also ends here.
            // With the test below, the int conversion sees only values from 1 to under maximum.
            if (!(r >= 1.0f))
                return T(0);
            if (r >= maximum)
                return T(maximum);
            // Truncation completes the rounding: 254.4 becomes 254.9 and then 254, while 254.5 has
            // already saturated to 255.
            return T(int(r));
        }
    }
};

namespace StripDetail {

// TB_VPass asks once per call, so all slabs of a call go through the same version of the kernel.
inline bool useSse()
{
    return Check_SSEAvailable() && !Simd::InstructionTraits::forceScalar();
}

// Row r of rect goes to buffer position at + 64 r.
template <class T>
void TB_ActuallyGetData(const DataChannel* src, const DataChannel* srcWeight, TB_IOData<float>& work,
                        TB_IOData<T>& staging, const RectT<int>& rect, std::ptrdiff_t at)
{
    if (rect.isEmpty())
        return;
    const int w = rect.width();
    const int h = rect.height();
    float* out = work.buffer0 + at;
    if constexpr (std::is_same_v<T, float>) {
        getData(*src, rect, out, 64 * sizeof(float));
        if (srcWeight) {
            // buffer1 can hold the weights because the strip is read before the first pass writes
            // there.
            float* weight = work.buffer1 + at;
            getData(*srcWeight, rect, weight, 64 * sizeof(float));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    out[y * 64 + x] = TB_SampleRule<float>::readWeighted(weight[y * 64 + x], out[y * 64 + x]);
        }
    } else {
        T* samples = staging.buffer0 + at;
        getData(*src, rect, samples, 64 * sizeof(T));
        if (srcWeight) {
            T* weight = staging.buffer1 + at;
            getData(*srcWeight, rect, weight, 64 * sizeof(T));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    out[y * 64 + x] = TB_SampleRule<T>::readWeighted(weight[y * 64 + x], samples[y * 64 + x]);
        } else {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    out[y * 64 + x] = float(samples[y * 64 + x]);
        }
    }
}

// Reads one strip into work.buffer0 (64 floats per row) and sets the tile flags.
template <class T>
void TB_GetData(const DataChannel* src, const DataChannel* srcWeight, const RectT<int>& bounds,
                TB_IOData<float>& work, TB_IOData<T>& staging, TB_AuxData& aux, int tileColumn,
                const RectT<int>& tileRect, const TB_AlgData& alg)
{
    using Rule = TB_SampleRule<T>;
    const int rows = tileRect.height();
    bool previousUniform = false;
    float previous = 0.0f;
    bool anyUniform = false;
    for (int t = 0; t < rows; ++t) {
        // The same index is used on srcWeight, which must therefore share the tile grid of src.
        const int e = (tileRect.y0 + t) * src->tilesAcross() + tileColumn;
        bool uniform = false;
        float value = 0.0f;
        bool weightKnown = true;
        T w = T(Rule::isFloat ? 1.0f : Rule::maximum);
        if (srcWeight) {
            weightKnown = srcWeight->isTileMonotone(e);
            if (weightKnown)
                srcWeight->getTileMonotoneValue(e, &w);
        }
        if (weightKnown) {
            // A zero weight makes the tile a uniform 0 whatever its samples are, so src need not
            // be uniform here.
            if (w == T(0)) {
                uniform = true;
            } else if (src->isTileMonotone(e)) {
                T v;
                src->getTileMonotoneValue(e, &v);
                uniform = true;
                value = srcWeight ? Rule::uniformWeighted(w, v) : float(v);
            }
        }
        // A step between neighbouring uniform tiles must be blurred: read the second one.
        if (uniform && previousUniform && std::fabs(value - previous) > 1e-6f)
            uniform = false;
        if (uniform) {
            aux.uniformValues[std::size_t(t)] = value;
            previous = value;
            anyUniform = true;
        }
        // Taken after the demotion above: for uniform tiles of 10, 50 and 50 the second is read
        // and the third stays uniform. Neighbours that are both flagged thus agree within 1e-6.
        previousUniform = uniform;
        aux.uniformTiles[std::size_t(t)] = uniform;
    }

    const RectT<int> strip = RectT<int>(64 * tileColumn, 64 * tileRect.y0, 64 * tileColumn + 64, 64 * tileRect.y1) & bounds;
    // Without a uniform tile the whole strip is read at once. The copies set the other two flag
    // lists to false, clearing what the previous strip left in them.
    if (!anyUniform) {
        std::copy_n(aux.uniformTiles.begin(), rows, aux.skipTiles.begin());
        std::copy_n(aux.uniformTiles.begin(), rows, aux.idleTiles.begin());
        TB_ActuallyGetData<T>(src, srcWeight, work, staging, strip, 0);
        return;
    }
    // With both reaches 1 and only tile 3 of 0..6 not uniform, the skip tiles are 0, 1, 5 and 6,
    // and the idle ones 0 and 6. Tiles 1 and 5 are not computed but are still filled below,
    // because the passes over tiles 2 and 4 read them.
    ExpandMonotone(aux.skipTiles, aux.uniformTiles, rows, alg.tilesAllPasses);
    ExpandMonotone(aux.idleTiles, aux.skipTiles, rows, alg.tilesPerPass);
    for (int t = 0; t < rows; ++t) {
        const int y0 = 64 * (tileRect.y0 + t);
        const RectT<int> tile = RectT<int>(64 * tileColumn, y0, 64 * tileColumn + 64, y0 + 64) & bounds;
        if (tile.isEmpty())
            continue;
        if (!aux.uniformTiles[std::size_t(t)]) {
            // A tile takes 64 rows of 64 floats, hence 4096 per tile.
            TB_ActuallyGetData<T>(src, srcWeight, work, staging, tile, std::ptrdiff_t(4096) * t);
        } else if (!aux.idleTiles[std::size_t(t)]) {
            const float value = aux.uniformValues[std::size_t(t)];
            for (int y = 0; y < tile.height(); ++y)
                std::fill_n(work.buffer0 + std::ptrdiff_t(64 * t + y) * 64, tile.width(), value);
        }
    }
}

// Writes rect from work.buffer1, sample (c, r) at at + c + r * stride.
template <class T>
void TB_ActuallySetData(DataChannel* dst, const DataChannel* dstWeight, TB_IOData<float>& work,
                        TB_IOData<T>& staging, const RectT<int>& rect, std::ptrdiff_t at, int stride, bool clamp)
{
    if (rect.isEmpty())
        return;
    const int w = rect.width();
    const int h = rect.height();
    float* result = work.buffer1 + at;
    if (dstWeight) {
        // The passes are over, so buffer0, their former input, can take the weights in the layout
        // of the result.
        float* weight = work.buffer0 + at;
        getData(*dstWeight, rect, weight, unsigned(stride) * sizeof(float));
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const float wv = weight[std::ptrdiff_t(r) * stride + c];
                // Where the weight is practically zero the result stays undivided, which avoids
                // infinities and NaN.
                if (std::fabs(wv) > 1e-6f)
                    result[std::ptrdiff_t(r) * stride + c] /= wv;
            }
    }
    if constexpr (std::is_same_v<T, float>) {
        if (clamp)
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c) {
                    float& v = result[std::ptrdiff_t(r) * stride + c];
                    v = TB_SampleRule<float>::store(v, true);
                }
        setData(*dst, rect, result, unsigned(stride) * sizeof(float));
    } else {
        T* out = staging.buffer1 + at;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                out[std::ptrdiff_t(r) * stride + c] = TB_SampleRule<T>::store(result[std::ptrdiff_t(r) * stride + c], clamp);
        setData(*dst, rect, out, unsigned(stride) * sizeof(T));
    }
}

// Stores one finished strip. Tiles that were computed go out from work.buffer1; a skip tile was
// never computed, and since the box weights sum to 1 its result is simply its uniform value,
// divided by the weight where there is one.
template <class T>
void TB_SetData(DataChannel* dst, const DataChannel* dstWeight, TB_IOData<float>& work, TB_IOData<T>& staging,
                TB_AuxData& aux, int tileColumn, const RectT<int>& tileRect, int stride, const PointT<int>& offset,
                const RectT<int>& dstRegion, bool clamp)
{
    const int rows = tileRect.height();
    for (int t = 0; t < rows; ++t) {
        // Source tile column 2, row 5 with offset (64, 128) lands in column 5 - 2 = 3, row 2 - 1 =
        // 1. The offset counts in whole tiles, as the division drops any remainder.
        const int column = tileRect.y0 + t - offset.y / 64;
        const int row = tileColumn - offset.x / 64;
        const RectT<int> tile(64 * column, 64 * row, 64 * column + 64, 64 * row + 64);
        const RectT<int> part = tile & dstRegion;
        // Tile t starts at column 64 t of the transposed buffer. For t = 1, stride 256 and a part
        // 10 columns and 2 rows into its tile, at is 64 + 10 + 512 = 586.
        const std::ptrdiff_t at = std::ptrdiff_t(64) * t + (part.x0 - tile.x0) + std::ptrdiff_t(part.y0 - tile.y0) * stride;
        if (!aux.skipTiles[std::size_t(t)]) {
            TB_ActuallySetData<T>(dst, dstWeight, work, staging, part, at, stride, clamp);
            continue;
        }
        float value = aux.uniformValues[std::size_t(t)];
        const int d = row * dst->tilesAcross() + column;
        if (dstWeight) {
            // A varying weight needs a division per sample, so the value is spread over buffer1
            // and stored like a computed tile.
            if (!dstWeight->isTileMonotone(d)) {
                for (int r = 0; r < part.height(); ++r)
                    std::fill_n(work.buffer1 + at + std::ptrdiff_t(r) * stride, std::max(part.width(), 0), value);
                TB_ActuallySetData<T>(dst, dstWeight, work, staging, part, at, stride, clamp);
                continue;
            }
            float w;
            dstWeight->getTileMonotoneValue(d, &w);
            if (std::fabs(w) > 1e-6f)
                value /= w;
        }
        const T stored = TB_SampleRule<T>::store(value, clamp);
        // Filling by index affects a whole tile, so it is kept for tiles lying entirely inside
        // dstRegion and the channel. In a channel 100 wide, the tile at x = 64 takes the fillRect
        // path.
        if (dstRegion.contains(tile) && dst->isValidTile(d) && RectT<int>(dst->size()).contains(tile))
            dst->tileFill(d, &stored);
        else if (!part.isEmpty())
            dst->fillRect(part, &stored);
    }
}

} // namespace StripDetail

template <class T>
TB_Cache<T>::TB_Cache(int size, const RectT<int>& tileRect)
{
    const std::size_t n = std::size_t(std::max(size, 0));
    work.buffer0 = TB_AlignedArray<float>(n);
    work.buffer1 = TB_AlignedArray<float>(n);
    // One running sum per strip column; a strip has at most 64, hence the minimum.
    aux.accumulators = TB_AlignedArray<float>(std::max<std::size_t>(n, 64));
    if constexpr (!std::is_same_v<T, float>) {
        staging.buffer0 = TB_AlignedArray<T>(n);
        staging.buffer1 = TB_AlignedArray<T>(n);
    }
    // One axis walks the tile rows and the other the tile columns, so the longer side serves both:
    // 10 by 4 tiles need 10 flags.
    const std::size_t flags = std::size_t(std::max({tileRect.width(), tileRect.height(), 0}));
    aux.uniformTiles.assign(flags, false);
    aux.skipTiles.assign(flags, false);
    aux.idleTiles.assign(flags, false);
    aux.uniformValues.assign(flags, 0.0f);
}

template <class Src, class Dst>
void TB_VPass(const DataChannel* src, DataChannel* dst, const DataChannel* srcWeight, const DataChannel* dstWeight,
              const TB_AlgData& alg, TB_IOData<float>& work, TB_IOData<Src>& srcStaging, TB_IOData<Dst>& dstStaging,
              TB_AuxData& aux, const RectT<int>& srcRegion, const RectT<int>& dstRegion, const RectT<int>& bounds,
              const PointT<int>& offset, ProgressData* progress, bool clamp)
{
    ProgressDataIsolation isolation(progress);
    RectT<int> tiles(srcRegion.x0 / 64, srcRegion.y0 / 64, (srcRegion.x1 + 63) / 64, (srcRegion.y1 + 63) / 64);
    // An empty region at 0 would give no tiles; it is widened to one, and clipping to bounds then
    // decides whether there is work.
    if (tiles.x1 == tiles.x0)
        ++tiles.x1;
    if (tiles.y1 == tiles.y0)
        ++tiles.y1;
    if (progress) {
        if (progress->isCanceled())
            return;
        progress->setEstimate(alg.passes * tiles.width() * tiles.height());
    }
    const bool sse = StripDetail::useSse();
    // The height rounded up to a multiple of 4, as the SSE kernel requires of its strides: 130
    // gives 4 * 32 + 4 = 132.
    const int stride = 4 * ((bounds.height() - 1) / 4) + 4;
    const int slabs = tiles.height();

    for (int tx = tiles.x0; tx < tiles.x1; ++tx) {
        const RectT<int> strip = RectT<int>(64 * tx, 64 * tiles.y0, 64 * tx + 64, 64 * tiles.y1) & bounds;
        const int rowCount = strip.height();
        const int columnCount = strip.width();
        if (rowCount <= 0 || columnCount <= 0)
            continue;
        StripDetail::TB_GetData<Src>(src, srcWeight, bounds, work, srcStaging, aux, tx, tiles, alg);

        for (int p = 0; p < alg.passes; ++p) {
            // Even passes write buffer1 and odd ones buffer0. TB_SetData takes the result from
            // buffer1, so the pass count has to be odd, as with 3.
            const float* in = (p & 1) ? work.buffer1 : work.buffer0;
            float* out = (p & 1) ? work.buffer0 : work.buffer1;
            const bool lastPass = p == alg.passes - 1;
            // Only the last pass transposes, and its rows then run along the strip; earlier passes
            // keep 64 floats per row.
            const int outStride = lastPass ? stride : 64;
            bool started = false;
            for (int k = 0; k < slabs; ++k) {
                if (aux.skipTiles[std::size_t(k)]) {
                    // The next pass reads these rows unless the tile is idle; the last pass
                    // leaves skip tiles to TB_SetData.
                    if (!lastPass && !aux.idleTiles[std::size_t(k)]) {
                        const float value = aux.uniformValues[std::size_t(k)];
                        for (int i = 64 * k; i < std::min(64 * k + 64, rowCount); ++i)
                            std::fill_n(out + std::ptrdiff_t(i) * 64, columnCount, value);
                    }
                } else if (64 * k < rowCount) {
                    // The sums are started once per pass, at the first slab that is computed, and
                    // then run on. A later skip tile leaves them as they are, which relies on the
                    // output being constant across it.
                    if (!started) {
                        TB_StartAccumulators(in, aux.accumulators, alg, 64 * k, rowCount, columnCount, 64);
                        started = true;
                    }
                    if (sse)
                        TB_ProcessTile_SSE(in, out, aux.accumulators, alg, k, rowCount, columnCount, 64, outStride, lastPass);
                    else
                        TB_ProcessTile(in, out, aux.accumulators, alg, k, rowCount, columnCount, 64, outStride, lastPass);
                }
                if (progress) {
                    if (progress->isCanceled())
                        return;
                    progress->addDone();
                }
            }
        }
        StripDetail::TB_SetData<Dst>(dst, dstWeight, work, dstStaging, aux, tx, tiles, stride, offset, dstRegion, clamp);
    }
}

} // namespace Nurvo::DataStorage::ns_cltBlur
