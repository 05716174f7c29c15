/*
 * Plans and carries out moves and transforms of channel rasters. The planning functions work out
 * size, offset and position in 64-bit integers or doubles and refuse, with a message, whatever
 * would not fit. RefittedChannel and TransformChannel then do the pixel work from such a plan.
 * Raster offsets from FitRasterGeometry are multiples of 64, so that raster tiles coincide with
 * document tiles.
 */
#include "document/model/RasterGeometry.h"

#include "datastorage/affine/AffineTransform.h"
#include "datastorage/affine/TransformedBounds.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/outline/OpacityBounds.h"
#include "datastorage/pixel/ProgressData.h"
#include "document/model/sDocXForm.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Nurvo::Document {

using DataStorage::DataChannel;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

namespace {

bool fitsInt(long long v)
{
    return v >= INT_MIN && v <= INT_MAX;
}

// A channel indexes its tiles with int and refuses larger grids by throwing.
bool tileGridFits(long long width, long long height)
{
    // Partial tiles count as whole ones: a width of 65 takes 2 tiles.
    return ((width + 63) / 64) * ((height + 63) / 64) <= INT_MAX;
}

long long alignDown64(long long v)
{
    // The double remainder makes the result non-negative for negative input: -10 % 64 is -10, plus
    // 64 is 54, and -10 - 54 gives -64.
    return v - (((v % 64) + 64) % 64);
}

// Gives every empty rectangle one form, so that stored bounds compare equal whatever way they
// became empty.
RectT<int> normalisedEmpty(const RectT<int>& r)
{
    return r.isEmpty() ? RectT<int>(0, 0, 0, 0) : r;
}

} // namespace

// The sum is formed in 64 bits, where two ints cannot overflow, and `out` is left untouched on
// failure.
bool AddOffset(const PointT<int>& a, const PointT<int>& delta, PointT<int>& out)
{
    const long long x = (long long)a.x + delta.x;
    const long long y = (long long)a.y + delta.y;
    if (!fitsInt(x) || !fitsInt(y)) {
        qCritical("Raster offset out of range ( %d, %d ) + ( %d, %d )\n", a.x, a.y, delta.x, delta.y);
        return false;
    }
    out = PointT<int>(int(x), int(y));
    return true;
}

// `size` goes in as the document size and comes out as the raster size. The three outputs are
// written only on success, after every check.
bool FitRasterGeometry(const RectT<int>& bounds, const SizeT<int>& rasterSize, const PointT<int>& offset, bool clip,
                       SizeT<int>& size, PointT<int>& newOffset, PointT<int>& position)
{
    // Empty bounds make the whole old raster count as content, so an unclipped raster still makes
    // room for its full extent.
    const RectT<int> content = bounds.isEmpty() ? RectT<int>(0, 0, rasterSize.width, rasterSize.height) : bounds;
    const long long X0 = (long long)content.x0 + offset.x;
    const long long Y0 = (long long)content.y0 + offset.y;
    const long long X1 = (long long)offset.x + content.x1;
    const long long Y1 = (long long)offset.y + content.y1;
    const long long docW = size.width;
    const long long docH = size.height;

    long long ox = 0, oy = 0, w = docW, h = docH;
    if (!clip) {
        const bool contentEmpty = X1 <= X0 || Y1 <= Y0;
        if (!contentEmpty && docW > 0 && docH > 0) {
            // The raster becomes the union of document and content. With a document 100 wide and
            // content from x = -10 to 50, ox is -10 and w is 100 + 10 = 110.
            ox = std::min(X0, 0LL);
            oy = std::min(Y0, 0LL);
            w = std::max(docW, X1) - ox;
            h = std::max(docH, Y1) - oy;
        } else if (!contentEmpty) {
            // Without a document area the raster covers just the content.
            ox = X0;
            oy = Y0;
            w = X1 - X0;
            h = Y1 - Y0;
        }
    }
    // Position of the content inside the raster. It turns negative when clipping cuts content that
    // starts left of or above the document.
    long long px = X0 - ox;
    long long py = Y0 - oy;
    // Raster tiles line up with document tiles.
    const long long dx = ox - alignDown64(ox);
    // Moving the origin down to a tile edge has to widen the raster and shift the content by the
    // same amount. Continuing the example, ox = -10 gives dx = 54, so ox becomes -64, w 164 and px
    // 54, and the content still lands at -64 + 54 = -10.
    const long long dy = oy - alignDown64(oy);
    ox -= dx;
    oy -= dy;
    w += dx;
    h += dy;
    px += dx;
    py += dy;
    if (!fitsInt(ox) || !fitsInt(oy) || !fitsInt(w) || !fitsInt(h) || !fitsInt(px) || !fitsInt(py) ||
        !tileGridFits(w, h)) {
        qCritical("FitRasterGeometry: the raster would not fit ( offset %d, %d, raster %d x %d )\n", offset.x,
                  offset.y, rasterSize.width, rasterSize.height);
        return false;
    }
    size = SizeT<int>(int(w), int(h));
    newOffset = PointT<int>(int(ox), int(oy));
    position = PointT<int>(int(px), int(py));
    return true;
}

bool PlanRasterRefit(const RectT<int>& bounds, const SizeT<int>& rasterSize, const PointT<int>& currentOffset,
                     const PointT<int>& targetOffset, bool clip, const SizeT<int>& documentSize, RasterRefit& refit)
{
    SizeT<int> size = documentSize;
    PointT<int> offset;
    PointT<int> position;
    if (!FitRasterGeometry(bounds, rasterSize, targetOffset, clip, size, offset, position))
        return false;
    const PointT<int> contentOrigin = bounds.isEmpty() ? PointT<int>(0, 0) : bounds.origin();
    refit.size = size;
    refit.offset = offset;
    refit.position = position;
    // A raster of the right size and offset still counts as changed when its content would sit
    // elsewhere inside it.
    refit.changed = size != rasterSize || offset != currentOffset || position != contentOrigin;
    RectT<int> moved;
    if (!bounds.isEmpty()) {
        moved = RectT<int>(position, bounds.size());
        // With clip the raster is exactly the document, so bounds reaching beyond it are cut to
        // what the raster can hold.
        if (clip)
            moved &= RectT<int>(0, 0, documentSize.width, documentSize.height);
    }
    refit.bounds = normalisedEmpty(moved);
    return true;
}

SharedPtr<DataChannel> RefittedChannel(const DataChannel& source, const RectT<int>& bounds, const RasterRefit& refit)
{
    SharedPtr<DataChannel> raster(new DataChannel(refit.size, source.type()));
    if (!bounds.isEmpty())
        raster->copy(source, bounds, refit.position);
    return raster;
}

bool PlanTransform(const RectT<int>& sourceBounds, const tAffineTransform<double>& sourceToDocument,
                   const sDocXForm& form, const SizeT<int>& documentSize, XFormStrategy strategy, TransformPlan& plan)
{
    // The mapping chains source to document, then to coordinates relative to the contents' corner,
    // then into the image. With contents.x0 = 30, a sample at document x = 42 enters
    // contentsToImage as 12.
    const tAffineTransform<double> toContents = combined(
        sourceToDocument, translationMatrix(-double(form.contents.x0), -double(form.contents.y0)));
    const tAffineTransform<double> forward = combined(toContents, form.contentsToImage);
    RectT<int> target;
    SizeT<int> size = documentSize;
    PointT<int> offset;
    PointT<int> position;
    TransformedBounds(sourceBounds, forward, strategy.testFlag(XFormClip), target, size, offset, position);
    if (target.isEmpty())
        return false; // refused, already logged
    if (!tileGridFits(size.width, size.height)) {
        qCritical("Transform: the raster would not fit ( %d x %d )\n", size.width, size.height);
        return false;
    }
    // Sampling runs backwards, from a raster position to the source position it takes its value
    // from, so the inverse is needed. A mapping that flattens the contents shows up as non-finite
    // elements and is refused below.
    const tAffineTransform<double> backward = inverted(forward);
    const double elements[6] = {backward.m11, backward.m12, backward.m21, backward.m22, backward.m31, backward.m32};
    for (double e : elements)
        if (!std::isfinite(e)) {
            qCritical("Transform: the mapping cannot be inverted\n");
            return false;
        }
    plan.size = size;
    plan.offset = offset;
    plan.target = RectT<int>(position, target.size());
    // Raster coordinates are first shifted by the raster's offset and then taken back into the
    // source.
    plan.rasterToSource = combined(translationMatrix(offset.x, offset.y), backward);
    // XFormBilinear matters only together with XFormFast: both give 1, fast alone gives 0, and
    // without XFormFast the method is 2.
    plan.method = strategy.testFlag(XFormFast) ? (strategy.testFlag(XFormBilinear) ? 1 : 0) : 2;
    return true;
}

// A source that already carries a form is placed by that form's matrix alone, and the offset is
// then ignored.
tAffineTransform<double> SourcePlacement(const sDocXForm& form, const PointT<int>& offset)
{
    return form.IsEmpty() ? translationMatrix(offset.x, offset.y) : form.contentsToImage;
}

RectT<int> MeasureBounds(const DataChannel& channel, const RectT<int>& rect)
{
    return normalisedEmpty(DataStorage::opacityBounds(channel, rect));
}

void RefreshWholeBounds(const DataChannel* raster, RectT<int>& bounds, std::atomic<int>& flags, int absent, int stale)
{
    if (raster && raster->width() > 0 && raster->height() > 0) {
        // The bounds are stored before the two bits are cleared, so a thread that sees them
        // cleared through an acquire load sees the new bounds as well.
        bounds = MeasureBounds(*raster, RectT<int>(raster->size()));
        flags.fetch_and(~(absent | stale), std::memory_order_acq_rel);
    } else if (!(flags.load(std::memory_order_acquire) & absent)) {
        flags.fetch_or(absent, std::memory_order_acq_rel);
        flags.fetch_and(~stale, std::memory_order_acq_rel);
        bounds = RectT<int>(0, 0, 0, 0);
    }
}

// `rebuilt` stays null both on failure and when nothing has to change, so callers need the return
// value and refit.changed to tell the cases apart.
bool RefitChannelRaster(const DataChannel& raster, const RectT<int>& bounds, const PointT<int>& currentOffset,
                        const PointT<int>& targetOffset, bool clip, const SizeT<int>& documentSize, RasterRefit& refit,
                        SharedPtr<DataChannel>& rebuilt)
{
    rebuilt.reset();
    if (!PlanRasterRefit(bounds, raster.size(), currentOffset, targetOffset, clip, documentSize, refit))
        return false;
    if (refit.changed)
        rebuilt = RefittedChannel(raster, bounds, refit);
    return true;
}

void ClearOutside(DataChannel& channel, const RectT<int>& keep)
{
    // Subtracting `keep` from the full area leaves a region of rectangles around it, and filling
    // with a null sample zeroes them without touching `keep`.
    Detail::tRegion<int> outside;
    outside = RectT<int>(channel.size());
    outside.Exclude(keep);
    for (const RectT<int>& r : outside)
        channel.fillRect(r, nullptr);
}

// On success `made` holds the new raster, or stays null when `current` was overwritten in place or
// the planned size is empty. `offset` is set before sampling, so it has changed even when sampling
// then fails or is cancelled.
bool TransformChannelRaster(SharedPtr<DataChannel>& current, const DataChannel& source, const RectT<int>& sourceBounds,
                            const sDocXForm& sourceForm, const PointT<int>& sourceOffset, const sDocXForm& form,
                            const SizeT<int>& documentSize, XFormStrategy strategy, DataStorage::ProgressData* progress,
                            SharedPtr<DataChannel>& made, PointT<int>& offset)
{
    made.reset();
    TransformPlan plan;
    if (form.IsEmpty() ||
        !PlanTransform(sourceBounds, SourcePlacement(sourceForm, sourceOffset), form, documentSize, strategy, plan))
        return false;
    offset = plan.offset;
    return plan.size.isEmpty() || TransformChannel(current, source, plan, progress, made);
}

bool TransformChannel(SharedPtr<DataChannel>& current, const DataChannel& source, const TransformPlan& plan,
                      DataStorage::ProgressData* progress, SharedPtr<DataChannel>& made)
{
    DataChannel* target = nullptr;
    // The existing raster is reused only when size and type match and no other holder would see
    // its pixels change. It must not be the source either, which is still being read while the
    // target is written.
    if (current && current->size() == plan.size && current->type() == source.type() && current.useCount() == 1 &&
        current.get() != &source) {
        // From here on the old content is being replaced, so after a false return `current` may be
        // cleared or only partly sampled.
        target = current.exclusiveData();
        // Everything but the sampled rectangle: whole tiles become the shared zero tile; the
        // strips inside the target's tiles must go too, or an earlier result would show there.
        ClearOutside(*target, plan.target);
    } else {
        made = new DataChannel(plan.size, source.type());
        target = made.get();
    }
    const bool done = DataStorage::affineTransform(source, *target, plan.target, plan.rasterToSource, plan.method,
                                                   progress);
    // A cancelled run reports false even if the sampling itself returned true.
    return done && !(progress && progress->isCanceled());
}

} // namespace Nurvo::Document
