/*
 * Blurs a rectangle of one channel, or of a set of a plane's channels, as two one-dimensional
 * passes through a transposed float temporary. BlurWork works out once which samples the result
 * depends on and allocates the temporary and the buffers; passPair overwrites them on each run, so
 * channels sharing one BlurWork must go one after another. The plane version can weight the other
 * channels by Alpha, and then first blurs a float copy of Alpha through the single-channel
 * version. Bounds that do not start on the 64-pixel tile grid lead to no blur.
 */
#pragma once

// Template bodies of the channel and plane blur; included only by the blur factory sources.

#include "datastorage/pixel/SampleTypes.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/raster/TileBlur.h"
#include "datastorage/raster/TileBlurStrip_impl.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace Nurvo::DataStorage {

namespace BlurDetail {

using namespace ns_cltBlur;

// Saturates instead of wrapping, so an edge pushed past the int range still gives a valid
// rectangle to cut to the bounds.
inline int clampToInt(std::int64_t v)
{
    return int(std::min<std::int64_t>(std::max<std::int64_t>(v, INT32_MIN), INT32_MAX));
}

// The areas of one blur and the memory that all its channels share.
template <class T>
struct BlurWork
{
    TB_AlgData2D alg;
    RectT<int> bounds;
    RectT<int> written; // R = rect & bounds
    RectT<int> needed;  // E: every source sample R depends on
    RectT<int> tiles;   // tile rectangle of E
    PointT<int> offset; // working area's corner relative to bounds
    RectT<int> tmpRect; // the transposed temporary, (0, 0, A height, A width)
    DataChannel temp;
    std::unique_ptr<TB_Cache<T>> cache;

    // Expects b to start on the tile grid and rect & b to be non-empty; both callers check this
    // first.
    BlurWork(const PointT<float>& sigma, const RectT<int>& rect, const RectT<int>& b)
        : alg(sigma.x, sigma.y, 3), bounds(b), written(rect & b)
    {
        // Three radii on each side, in 64 bits so the sums cannot overflow: with a radius of 10,
        // written x from 100 to 200 needs 70 to 230.
        const std::int64_t rx = 3 * std::int64_t(alg.horizontal.radius);
        const std::int64_t ry = 3 * std::int64_t(alg.vertical.radius);
        needed = RectT<int>(clampToInt(written.x0 - rx), clampToInt(written.y0 - ry), clampToInt(written.x1 + rx),
                            clampToInt(written.y1 + ry)) &
                 bounds;
        // Rounds outwards to whole tiles: needed x from 70 to 230 gives tiles 1 to 4, which is
        // pixels 64 to 256.
        tiles = RectT<int>(needed.x0 / 64, needed.y0 / 64, (needed.x1 + 63) / 64, (needed.y1 + 63) / 64);
        if (tiles.x1 == tiles.x0)
            ++tiles.x1;
        if (tiles.y1 == tiles.y0)
            ++tiles.y1;
        // The cut can shorten only the right and bottom edges, because the bounds start on the
        // grid; offset therefore stays a multiple of 64.
        const RectT<int> area = RectT<int>(64 * tiles.x0, 64 * tiles.y0, 64 * tiles.x1, 64 * tiles.y1) & bounds;
        offset = PointT<int>(area.x0 - bounds.x0, area.y0 - bounds.y0);
        tmpRect = RectT<int>(0, 0, area.height(), area.width());
        temp = DataChannel(SizeT<int>(area.height(), area.width()), TypeF32);
        const int longer = std::max(bounds.width(), bounds.height());
        // Sized by the longer side, rounded up to a multiple of 4 (101 gives 104), because the
        // same buffers serve both directions.
        cache = std::make_unique<TB_Cache<T>>(64 * (4 * ((longer - 1) / 4) + 4), tiles);
    }

    // Blur along y into the temporary, then along x into dst. The first call reads all of E
    // before the second writes anything, so dst may be src.
    void passPair(const DataChannel* src, DataChannel* dst, const DataChannel* srcWeight,
                  const DataChannel* dstWeight, ProgressData* progress, bool clamp)
    {
        ProgressDataIsolation isolation(progress);
        if (progress) {
            if (progress->isCanceled())
                return;
            progress->setComplexity(0.5);
        }
        TB_Cache<T>& c = *cache;
        TB_VPass<T, float>(src, &temp, srcWeight, nullptr, alg.vertical, c.work, c.staging, c.work, c.aux, needed,
                           tmpRect, bounds, offset, progress, false);
        if (progress) {
            // Stopping here leaves dst untouched, since the first pass wrote its result to temp.
            if (progress->isCanceled())
                return;
            progress->setComplexity(0.5);
        }
        // The temporary is transposed, so the same vertical routine now runs along the image's x
        // and turns the result upright. The offset swaps axes and sign to lead back from the
        // working area to bounds: (64, 128) becomes (-128, -64).
        TB_VPass<float, T>(&temp, dst, nullptr, dstWeight, alg.horizontal, c.work, c.work, c.staging, c.aux, tmpRect,
                           written, tmpRect, PointT<int>(-offset.y, -offset.x), progress, clamp);
    }
};

// Bounds cut to the channel; empty when they do not start on the tile grid.
inline RectT<int> usableBounds(const RectT<int>& bounds, const SizeT<int>& size)
{
    const RectT<int> b = bounds & RectT<int>(size);
    // A start of 128 passes; 100 leaves 36 in the low six bits, and the callers then return on the
    // empty intersection.
    if ((b.x0 & 63) || (b.y0 & 63))
        return RectT<int>();
    return b;
}

} // namespace BlurDetail

template <class T>
void Bluring_CLT(const DataChannel* src, DataChannel* dst, const PointT<float>& sigma, const RectT<int>& rect,
                 const RectT<int>& bounds, ProgressData* progress, bool clamp)
{
    constexpr ChannelType type = channelTypeOf<T>();
    if (!src || !dst || src->type() != type || dst->type() != type || src->size() != dst->size())
        return;
    // One positive sigma is enough to take the blur path, where both passes run.
    if (sigma.x <= 0.0f && sigma.y <= 0.0f) {
        if (dst != src)
            dst->copy(*src, rect, rect.origin());
        return;
    }
    const RectT<int> b = BlurDetail::usableBounds(bounds, src->size());
    if ((rect & b).isEmpty())
        return;
    BlurDetail::BlurWork<T> work(sigma, rect, b);
    work.passPair(src, dst, nullptr, nullptr, progress, clamp);
}

template <class T, class S, class D>
void Bluring_CLT(const S* src, D* dst, const PointT<float>& sigma, const RectT<int>& rect, const ChannelSet& channels,
                 const RectT<int>& bounds, ProgressData* progress, bool clamp, bool alphaWeighted)
{
    static_assert(std::is_same_v<S, PixelPlane> && std::is_same_v<D, PixelPlane>);
    constexpr ChannelType type = channelTypeOf<T>();
    if (!src || !dst || src->size() != dst->size())
        return;
    ProgressDataIsolation isolation(progress);
    if (sigma.x <= 0.0f && sigma.y <= 0.0f) {
        copy(*dst, *src, channels, rect, rect.origin());
        return;
    }
    const RectT<int> b = BlurDetail::usableBounds(bounds, src->size());
    if ((rect & b).isEmpty())
        return;

    ChannelSet set = channels;
    BlurDetail::BlurWork<T> work(sigma, rect, b);
    const bool hasAlpha = src->hasChannel(Alpha) && dst->hasChannel(Alpha);

    bool weighting = alphaWeighted && hasAlpha;
    if (set.count() == 1 && set.contains(Alpha))
        weighting = false;
    bool alphaDropped = false;
    // Tested over needed because the margin samples contribute too. Equal weights cancel out, so a
    // plain blur will do, and a uniform Alpha needs no blur itself.
    if (weighting && src->channelReadOnly(Alpha)->isMonotone(work.needed, nullptr)) {
        weighting = false;
        set.removeChannel(Alpha);
        alphaDropped = true;
    }
    const DataChannel* srcAlpha = weighting ? src->channelReadOnly(Alpha) : nullptr;
    // Weights are read as T, so an Alpha of another type means an unweighted blur.
    if (weighting && srcAlpha->type() != type)
        weighting = false, srcAlpha = nullptr;

    // With weighting, Alpha itself receives the blurred alpha at the end; blurring it in the
    // loop would also change the weights of the channels after it when dst is src.
    if (weighting)
        set.removeChannel(Alpha);
    // Three colour channels with weighting give 0.25 each, the fourth part being the blur of
    // Alpha.
    const double share = 1.0 / double(set.count() + (weighting ? 1 : 0));

    DataChannel blurredAlpha;
    if (weighting) {
        blurredAlpha = DataChannel(src->size(), TypeF32);
        if (progress) {
            progress->setComplexity(share);
            if (progress->isCanceled())
                return;
        }
        // Copying needed is enough: the nested call has the same sigma, rectangle and bounds, so
        // it reads the same area.
        blurredAlpha.copy(*srcAlpha, work.needed, work.needed.origin());
        Bluring_CLT<float>(&blurredAlpha, &blurredAlpha, sigma, work.written, b, progress, clamp);
    }

    for (Channel id : set) {
        if (progress) {
            progress->setComplexity(share);
            if (progress->isCanceled())
                return;
        }
        if (!src->hasChannel(id) || !dst->hasChannel(id))
            continue;
        const DataChannel* from = src->channelReadOnly(work.needed, id);
        if (from->type() != type || dst->channelType(id) != type)
            continue;
        DataChannel* to = dst->channelReadWrite(work.written, id);
        work.passPair(from, to, srcAlpha, weighting ? &blurredAlpha : nullptr, progress, clamp);
    }
    // A cancel during the last channel ends the loop normally, so it is checked again before Alpha
    // is written.
    if (progress && progress->isCanceled())
        return;

    if (weighting)
        dst->channelReadWrite(work.written, Alpha)->copy(blurredAlpha, work.written, work.written.origin());
    else if (hasAlpha && channels.contains(Alpha) && alphaDropped && dst != src)
        dst->channelReadWrite(work.written, Alpha)->copy(*src->channelReadOnly(Alpha), work.written, work.written.origin());
}

} // namespace Nurvo::DataStorage
