#pragma once

#include "base/Geometry.h"
#include "base/tRegion.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/DataPalette.h"
#include "datastorage/pixel/PixelFormat.h"

// Moving pixels into a DataPyramid and out of a pyramid or one of its levels, without colour
// management (the same rules as the plane data movement: memory layout, per-channel sample
// conversion, clipping, an absent Alpha reading as opaque). A pyramid is written and read
// through its base level; every write invalidates what it touches in the other levels and adds
// to the changed region, and nothing is announced until the caller's NotifyChanges, except by
// the whole-image fast paths, which share channel objects and notify by themselves. Reading a
// level derives exactly the tiles read. Run on the thread that writes the pyramid; reads may
// run on any thread.
namespace Nurvo::DataStorage {

class DataPyramid;
class PixelPlane;
class PyramidLevel;

// The channels of `set` both sides hold; rect of src lands with its top-left on point. A whole
// plane (or pyramid base) of the same size, sample type, profile object, palette presence and
// channel set is taken by a fast update.
void copy(DataPyramid& dst, const PixelPlane& src, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point);
void copy(DataPyramid& dst, const DataPyramid& src, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point);
// One channel into channel id. A channel of the base level's size and type whose rect stays in
// place replaces the whole channel object; only rect is invalidated and announced (the caller
// passes a channel that differs from the pyramid's only there).
void copy(DataPyramid& dst, const DataChannel& channel, Channel id, const RectT<int>& rect, const PointT<int>& point);
// region in destination coordinates: destination pixel p from source pixel p - offset.
void copy(DataPyramid& dst, const tRegion<int>& region, const DataChannel& channel, Channel id,
          const PointT<int>& offset);

// One pixel value (null: zeros) over an area, in every channel of format the pyramid holds.
void fill(DataPyramid& dst, const RectT<int>& rect, const void* pixel, const PixelFormat& format);
void fill(DataPyramid& dst, const tRegion<int>& region, const void* pixel, const PixelFormat& format);

// Interleaved memory: pixel (x, y) at (y - rect.y0) * stride + (x - rect.x0) * pixel size.
void setData(DataPyramid& dst, const RectT<int>& rect, const void* data, unsigned stride, const PixelFormat& format);
void getData(const DataPyramid& src, const RectT<int>& rect, void* data, unsigned stride, const PixelFormat& format);
void getData(const PyramidLevel& level, const RectT<int>& rect, void* data, unsigned stride, const PixelFormat& format);
// An indexed level as 32-bit palette colours (4 bytes per pixel).
void getData(const PyramidLevel& level, const RectT<int>& rect, void* data, unsigned stride, const DataPalette& palette);

// The channels of `set` from a level into a plane (same profile: no conversion). The whole
// level into a plane of its layout shares the level's channels.
void copy(PixelPlane& dst, const PyramidLevel& level, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point);

// A plane of a level's channels (brought up to date first, sharing their tiles), its size,
// palette and profile; of a pyramid: of its level 0, and an empty plane without levels.
// Stand-ins for the PixelPlane constructors from levels and pyramids.
PixelPlane planeOf(const PyramidLevel& level);
PixelPlane planeOf(const DataPyramid& pyramid);

} // namespace Nurvo::DataStorage
