#pragma once

#include "base/Geometry.h"
#include "base/tRegion.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"

namespace Nurvo::DataStorage {

class PyramidScaledPP;

// One level of a PyramidScaledPP: a plane and the record of the area of each channel that is
// out of date. Validation recomputes, for a requested rectangle, the 64 x 64 tiles it touches
// from the 128 x 128 blocks of the level below, after validating those first. It is const: the
// plane and the record change under const access, for the one thread that uses the pyramid.
class PyramidLevelScaledPP
{
public:
    PyramidLevelScaledPP() = default;

    // A new plane of the format, size and profile, marked dirty over its whole area for its
    // colour and special channels.
    void Init(PyramidScaledPP* owner, int level, const SizeT<int>& size, const PixelFormat& format,
              const SmartPtr<CMM::cProfile>& profile);

    // Channel c up to date within the area (clipped to the level); clearMarks removes the area
    // from c's marks afterwards. Level 0 is the source: there only the marks change.
    const PixelPlane& ValidateData(const RectT<int>& rect, Channel c, bool clearMarks) const;
    const PixelPlane& ValidateData(const tRegion<int>& region, Channel c, bool clearMarks) const;
    // Every channel 1 to 16 of the set: the colour channels share one record, so its marks go
    // only with the last colour channel.
    const PixelPlane& ValidateData(const RectT<int>& rect, const ChannelSet& set) const;
    const PixelPlane& ValidateData(const tRegion<int>& region, const ChannelSet& set) const;
    // Every channel listed in d over its own area in d.
    const PixelPlane& ValidateData(const ChannelsDirty& d) const;

    PyramidScaledPP* owner() const { return owner_; }
    int level() const { return level_; }
    const PixelPlane& plane() const { return plane_; }
    // The owner writes level 0 through this and then reports the area with InvalidateData.
    PixelPlane& plane() { return plane_; }
    const ChannelsDirty& dirty() const { return dirty_; }

private:
    friend class PyramidScaledPP;

    // Recomputes the tiles of r (clipped) when c's marks meet it; no marks removed.
    void rebuild(const RectT<int>& r, Channel c, bool clearMarks) const;
    template <class Area>
    void validateSet(const Area& area, const ChannelSet& set) const;

    PyramidScaledPP* owner_ = nullptr;
    int level_ = 0;
    mutable PixelPlane plane_;
    mutable ChannelsDirty dirty_;
};

} // namespace Nurvo::DataStorage
