#pragma once

#include "base/Geometry.h"
#include "base/SharedPtr.h"
#include "base/tAffineTransform.h"
#include "document/model/XFormStrategy.h"

#include <atomic>

namespace Nurvo::DataStorage {
class DataChannel;
class ProgressData;
}

// Placement of the rasters of selections, masks and raster layers in the document: where a
// raster goes when it is moved, validated or transformed. Rasters cover the document and their
// content, and their offsets are multiples of 64 so that their tiles line up with the
// document's. All sums are made in 64 bits: a placement that would not fit in int (a raster
// put near +-2^31 by a file), or a raster of more tiles than a channel can index, is refused
// with a critical message, and the caller leaves its object as it was.
namespace Nurvo::Document {

struct sDocXForm;

// Where the content of a raster goes when its placement is normalised. bounds: the content in
// raster coordinates (empty: the whole raster); offset: the raster's (new) document offset;
// size: in, the document size; out, the new raster size. newOffset: the new raster's offset;
// position: where the content's top-left lands in it. False when refused.
bool FitRasterGeometry(const Detail::RectT<int>& bounds, const Detail::SizeT<int>& rasterSize,
                       const Detail::PointT<int>& offset, bool clip, Detail::SizeT<int>& size,
                       Detail::PointT<int>& newOffset, Detail::PointT<int>& position);

// a + delta, false (with a critical message) when a coordinate leaves int.
bool AddOffset(const Detail::PointT<int>& a, const Detail::PointT<int>& delta, Detail::PointT<int>& out);

// A re-fit planned by FitRasterGeometry against the raster's present placement.
struct RasterRefit
{
    Detail::SizeT<int> size;
    Detail::PointT<int> offset;
    Detail::PointT<int> position;
    // The content's bounds in the new raster (clipped to the document when clipping); empty
    // bounds are (0, 0, 0, 0).
    Detail::RectT<int> bounds;
    // False when size, offset and content position are what the raster already has.
    bool changed = false;
};

// bounds: the content in raster coordinates (empty: the whole raster counts for the geometry,
// nothing is copied). currentOffset: where the raster is; targetOffset: where it goes.
bool PlanRasterRefit(const Detail::RectT<int>& bounds, const Detail::SizeT<int>& rasterSize,
                     const Detail::PointT<int>& currentOffset, const Detail::PointT<int>& targetOffset, bool clip,
                     const Detail::SizeT<int>& documentSize, RasterRefit& refit);

// A new channel of the re-fit's size and the source's sample type (8-bit for every mask and
// selection raster) holding `bounds` of `source` at the content position.
SharedPtr<DataStorage::DataChannel> RefittedChannel(const DataStorage::DataChannel& source,
                                                    const Detail::RectT<int>& bounds, const RasterRefit& refit);

// A transform of a raster planned from its source and the request.
struct TransformPlan
{
    Detail::SizeT<int> size;
    Detail::PointT<int> offset;
    // Where the sampled content goes in the new raster.
    Detail::RectT<int> target;
    // New raster pixel to source raster coordinates.
    tAffineTransform<double> rasterToSource;
    // 0 nearest, 1 bilinear, 2 bicubic.
    int method = 2;
};

// sourceBounds: the source content in source raster coordinates; sourceToDocument: the source
// raster's placement (its own request's contents-to-image). False, with a critical message,
// when the target cannot be placed or the mapping cannot be inverted.
bool PlanTransform(const Detail::RectT<int>& sourceBounds, const tAffineTransform<double>& sourceToDocument,
                   const sDocXForm& form, const Detail::SizeT<int>& documentSize, XFormStrategy strategy,
                   TransformPlan& plan);

// The source placement of a transform: the contents-to-image of the source's own request, or a
// translation by the source's offset when that request is empty.
tAffineTransform<double> SourcePlacement(const sDocXForm& form, const Detail::PointT<int>& offset);

// opacityBounds with every empty answer as (0, 0, 0, 0).
Detail::RectT<int> MeasureBounds(const DataStorage::DataChannel& channel, const Detail::RectT<int>& rect);

// The whole-raster refresh of cached bounds kept with two bits of a flag word: a raster of
// positive size is measured and both bits cleared; without one the bounds become empty and
// `absent` is set (stale cleared), unless `absent` was already set, so that the next request
// measures again once a raster is there. The caller holds its cache lock.
void RefreshWholeBounds(const DataStorage::DataChannel* raster, Detail::RectT<int>& bounds, std::atomic<int>& flags,
                        int absent, int stale);

// Re-fits a one-channel raster (selection raster or mask) whose content is `bounds`: false when
// refused; otherwise `rebuilt` is the new raster when the geometry changed (null when not), and
// `refit` its placement.
bool RefitChannelRaster(const DataStorage::DataChannel& raster, const Detail::RectT<int>& bounds,
                        const Detail::PointT<int>& currentOffset, const Detail::PointT<int>& targetOffset, bool clip,
                        const Detail::SizeT<int>& documentSize, RasterRefit& refit,
                        SharedPtr<DataStorage::DataChannel>& rebuilt);

// Clears to 0 every element of the channel outside `keep`.
void ClearOutside(DataStorage::DataChannel& channel, const Detail::RectT<int>& keep);

// The common steps of transforming a one-channel raster (selection raster or mask) of `source`
// placed by sourceForm (its own request) or sourceOffset. False when there is nothing to store
// (refused or cancelled); otherwise the caller stores `made` when it is not null (else the
// raster was written in place, or the target is empty), then `offset`, and clears its changed bit.
bool TransformChannelRaster(SharedPtr<DataStorage::DataChannel>& current, const DataStorage::DataChannel& source,
                            const Detail::RectT<int>& sourceBounds, const sDocXForm& sourceForm,
                            const Detail::PointT<int>& sourceOffset, const sDocXForm& form,
                            const Detail::SizeT<int>& documentSize, XFormStrategy strategy,
                            DataStorage::ProgressData* progress, SharedPtr<DataStorage::DataChannel>& made,
                            Detail::PointT<int>& offset);

// Samples a one-channel raster (selection raster or mask) for a plan into `current` when that holder
// can be reused (it has the new size, nobody else holds it and it is not `source`), else into a
// new channel returned in `made`. False when sampling was cancelled or refused: then nothing
// is to be stored, although a reused raster may be partly written.
bool TransformChannel(SharedPtr<DataStorage::DataChannel>& current, const DataStorage::DataChannel& source,
                      const TransformPlan& plan, DataStorage::ProgressData* progress,
                      SharedPtr<DataStorage::DataChannel>& made);

} // namespace Nurvo::Document
