#pragma once

#include "base/Geometry.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/plane/PixelPlane.h"

namespace Nurvo::DataStorage {

class PyramidPP;

// One level of a PyramidPP: a plane the owner fills itself, and the record of what in it is
// out of date. The record is repacked onto a coarser grid while it is fragmented (PackDirty),
// so region operations stay cheap; one pack step per region, a power of two from 64 up.
class PyramidLevelPP
{
public:
    // Indices into packSteps.
    enum PackIndex { PackAlpha = 0, PackMask = 1, PackSelection = 2, PackExtra = 3, PackColor = 4 };
    // A region holding more rectangles than this is repacked onto a doubled grid.
    static constexpr int MaxRectangles = 99;

    PyramidLevelPP() = default;

    // A new plane of the format, size and profile, dirty over its whole area; steps 64.
    void Init(PyramidPP* owner, int index, const SizeT<int>& size, const PixelFormat& format,
              const SmartPtr<CMM::cProfile>& profile);
    // Doubles the step of (and re-aligns) every region of more than 99 rectangles; halves the
    // step of the others, not below 64.
    void PackDirty();

    PyramidPP* owner() const { return owner_; }
    int index() const { return index_; }
    const PixelPlane& plane() const { return plane_; }
    PixelPlane& plane() { return plane_; }
    const ChannelsDirty& dirty() const { return dirty_; }
    int packStep(PackIndex which) const { return packSteps_[which]; }

private:
    friend class PyramidPP;

    PyramidPP* owner_ = nullptr;
    int index_ = 0;
    PixelPlane plane_;
    ChannelsDirty dirty_;
    int packSteps_[5] = {64, 64, 64, 64, 64};
};

} // namespace Nurvo::DataStorage
