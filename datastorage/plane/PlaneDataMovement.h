#pragma once

#include "base/Geometry.h"
#include "base/tRegion.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"

// Moving pixels into and out of a PixelPlane without colour management: copies from another
// plane or a single channel, fills with one pixel, and interleaved memory in a PixelFormat.
// Samples are converted between channel types on the way; channels that a plane lacks are
// skipped (only getData stands in for a missing Alpha: it reads as opaque). Areas are clipped
// to both sides. A destination channel is taken write-only (a shared one is replaced rather than
// copied) only when the area that will really be written is the whole plane, and read-write
// otherwise. The colour-managed copies between profiles build on these.
namespace Nurvo::DataStorage {

// The channels of `set` both planes hold; rect of src lands with its top-left on point. A whole
// plane copied into one of the same size, sample type, profile object, palette presence and
// channel set (exactly `set`) makes dst share src's channels, profile and palette.
void copy(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point);
// Every rectangle of region (source coordinates) lands moved by offset.
void copy(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set, const tRegion<int>& region,
          const PointT<int>& offset);
// One channel into slot id of dst (nothing when dst lacks it), same geometry as above.
void copy(PixelPlane& dst, const DataChannel& channel, Channel id, const RectT<int>& rect, const PointT<int>& point);
void copy(PixelPlane& dst, const DataChannel& channel, Channel id, const tRegion<int>& region,
          const PointT<int>& offset);
// region in destination coordinates: destination pixel p receives source pixel p - offset.
void copy(PixelPlane& dst, const tRegion<int>& region, const DataChannel& channel, Channel id,
          const PointT<int>& offset);
// For every dirty id both planes hold, that id's region (destination coordinates) is taken from
// source pixel p - offset. Ids without a region (17 to 24) copy nothing.
void copy(PixelPlane& dst, const ChannelsDirty& dirty, const PixelPlane& src, const PointT<int>& offset);

// Every channel of format that the plane holds takes, over the area, its sample of `pixel` (one
// pixel in format, converted to the channel's type); a null pixel fills zeros. The dirty form
// fills each listed id over its own region.
void fill(PixelPlane& plane, const RectT<int>& rect, const void* pixel, const PixelFormat& format);
void fill(PixelPlane& plane, const tRegion<int>& region, const void* pixel, const PixelFormat& format);
void fill(PixelPlane& plane, const ChannelsDirty& dirty, const void* pixel, const PixelFormat& format);

// Interleaved memory: pixel (x, y) at (y - rect.y0) * stride + (x - rect.x0) * pixel size, each
// sample at its position's offset in its position's type. rect is the caller's, unclipped; bytes
// of pixels outside the plane and of positions with channel 0 are neither read nor written.
void getData(const PixelPlane& plane, const RectT<int>& rect, void* data, unsigned stride, const PixelFormat& format);
void setData(PixelPlane& plane, const RectT<int>& rect, const void* data, unsigned stride, const PixelFormat& format);

} // namespace Nurvo::DataStorage
