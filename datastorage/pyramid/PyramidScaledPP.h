#pragma once

#include "base/Geometry.h"
#include "base/tRegion.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/PyramidLevelScaledPP.h"

#include <vector>

namespace Nurvo::DataStorage {

// A multi-resolution copy of one image whose reduced levels are rebuilt only where and when a
// consumer asks (PyramidLevelScaledPP::ValidateData). The owner writes level 0 and reports the
// changed area; the area, snapped to 64 pixels in level 0, is marked in every level at that
// level's scale. Levels without a palette average 2 x 2 blocks, indexed ones keep one sample.
//
// No lock: a pyramid is used by one thread at a time, its holder serialising access; copies
// share the planes' channels, which copy shared tiles before writing.
class PyramidScaledPP
{
public:
    // minLevelSize above 64 leaves out the levels below about that size.
    PyramidScaledPP(const PixelFormat& format, const SizeT<int>& size, const SmartPtr<CMM::cProfile>& profile,
                    int minLevelSize);
    PyramidScaledPP(const PyramidScaledPP& other);
    PyramidScaledPP& operator=(const PyramidScaledPP& other);

    void Init(SizeT<int> size, const PixelFormat& format, const SmartPtr<CMM::cProfile>& profile, int minLevelSize);
    void SetEmpty();
    void setProfile(const SmartPtr<CMM::cProfile>& profile);
    // Level 0's profile; an empty holder without levels.
    const SmartPtr<CMM::cProfile>& profile() const;

    // Changed area of level 0 for the channels of set. clearBase: level 0's record is emptied
    // (every channel, every area) and only the upper levels are marked.
    void InvalidateData(const tRegion<int>& region, const ChannelSet& set, bool clearBase);
    void InvalidateData(const ChannelsDirty& dirty, bool clearBase);

    int minLevelSize() const { return minLevelSize_; }
    const std::vector<PyramidLevelScaledPP>& levels() const { return levels_; }
    std::vector<PyramidLevelScaledPP>& levels() { return levels_; }

private:
    void repoint();

    int minLevelSize_ = 0;
    std::vector<PyramidLevelScaledPP> levels_;
};

} // namespace Nurvo::DataStorage
