#pragma once

#include "base/Geometry.h"
#include "base/tRegion.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/PyramidLevelPP.h"

#include <vector>

namespace Nurvo::DataStorage {

// A pyramid of plain pixel planes with a dirty record per level, for owners that render each
// level themselves (the scene graph's cached results, the viewport's textures). Nothing is
// derived: InvalidateData marks an area of level 0 dirty in every level at that level's scale,
// the owner redoes what is dirty and calls ClearDirty. Level sizes halve (rounded up) as in a
// DataPyramid; a top level size above 64 cuts off the levels below about that size.
//
// No lock: a pyramid and its records belong to one thread at a time; copies share the planes'
// channel objects, which the planes copy before writing.
class PyramidPP
{
public:
    PyramidPP() = default;
    PyramidPP(const PixelFormat& format, const SizeT<int>& size, const SmartPtr<CMM::cProfile>& profile,
              int topLevelSize);
    PyramidPP(const ChannelSet& set, ChannelType type, const SizeT<int>& size, const SmartPtr<CMM::cProfile>& profile,
              int topLevelSize);
    PyramidPP(const PyramidPP& other);
    PyramidPP& operator=(const PyramidPP& other);

    void Init(SizeT<int> size, const PixelFormat& format, const SmartPtr<CMM::cProfile>& profile, int topLevelSize);
    void swap(PyramidPP& other);
    // No levels afterwards.
    void SetEmpty();

    // Every plane takes the profile and becomes dirty over its whole area.
    void setProfile(const SmartPtr<CMM::cProfile>& profile);
    // The coarsest level whose scale 1 / 2^i is still at least `scale` (within 1e-6); the scale
    // becomes the remaining factor.
    int GetLevelForScale(double& scale) const;

    // Dirty marks; areas are in level-0 pixels, grown to the 64-pixel grid of level 0, clipped
    // to level 0 and scaled to each level.
    void InvalidateData(const ChannelSet& set);
    void InvalidateData(const RectT<int>& rect, const ChannelSet& set);
    void InvalidateData(const tRegion<int>& region, const ChannelSet& set);
    void InvalidateData(const ChannelsDirty& dirty);
    void ClearDirty();

    // Levels without the channel get it (zero) and mark it dirty everywhere.
    void addChannel(Channel c, int type);
    // Levels with the channel drop it and forget its dirty state (the colour channels share
    // one record: dropping one forgets all).
    void dropChannel(Channel c);

    int topLevelSize() const { return topLevelSize_; }
    const std::vector<PyramidLevelPP>& levels() const { return levels_; }
    std::vector<PyramidLevelPP>& levels() { return levels_; }

private:
    void repoint();

    int topLevelSize_ = 0;
    std::vector<PyramidLevelPP> levels_;
};

inline void swap(PyramidPP& a, PyramidPP& b)
{
    a.swap(b);
}

} // namespace Nurvo::DataStorage
