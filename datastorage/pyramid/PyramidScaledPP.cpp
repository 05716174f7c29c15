/*
 * Owns the levels of a lazily reduced image and spreads change reports over them. No pixels are
 * computed here: InvalidateData aligns the reported area in level 0, records it there unless
 * clearBase is set, and marks the scaled area in the levels above, which are rebuilt when
 * validated. Validation reaches the level below through each level's owner pointer, so that
 * pointer must be corrected after every copy.
 */
#include "datastorage/pyramid/PyramidScaledPP.h"

#include "datastorage/pyramid/PyramidGeometry.h"

#include "cmm/profile/cProfile.h"

namespace Nurvo::DataStorage {

using namespace PyramidDetail;

PyramidScaledPP::PyramidScaledPP(const PixelFormat& format, const SizeT<int>& size,
                                 const SmartPtr<CMM::cProfile>& profile, int minLevelSize)
{
    Init(size, format, profile, minLevelSize);
}

PyramidScaledPP::PyramidScaledPP(const PyramidScaledPP& other)
    : minLevelSize_(other.minLevelSize_), levels_(other.levels_)
{
    repoint();
}

PyramidScaledPP& PyramidScaledPP::operator=(const PyramidScaledPP& other)
{
    if (&other != this) {
        PyramidScaledPP copy(other);
        std::swap(minLevelSize_, copy.minLevelSize_);
        levels_.swap(copy.levels_);
        // The levels swapped in point to the local copy, which is about to be destroyed.
        repoint();
    }
    return *this;
}

void PyramidScaledPP::repoint()
{
    for (PyramidLevelScaledPP& level : levels_)
        level.owner_ = this;
}

void PyramidScaledPP::Init(SizeT<int> size, const PixelFormat& format, const SmartPtr<CMM::cProfile>& profile,
                           int minLevelSize)
{
    minLevelSize_ = minLevelSize;
    const int count = levelCount(size, minLevelSize);
    // Built aside, so the old levels stay in place until all the new ones are ready.
    std::vector<PyramidLevelScaledPP> fresh(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        fresh[std::size_t(i)].Init(this, i, size, format, profile);
        size = halfSize(size);
    }
    levels_.swap(fresh);
}

void PyramidScaledPP::SetEmpty()
{
    levels_.clear();
}

void PyramidScaledPP::setProfile(const SmartPtr<CMM::cProfile>& profile)
{
    for (PyramidLevelScaledPP& level : levels_)
        level.plane_.setProfile(profile);
}

const SmartPtr<CMM::cProfile>& PyramidScaledPP::profile() const
{
    // Static, so the reference returned for an empty pyramid outlives the call.
    static const SmartPtr<CMM::cProfile> none;
    return levels_.empty() ? none : levels_[0].plane_.profile();
}

void PyramidScaledPP::InvalidateData(const tRegion<int>& region, const ChannelSet& set, bool clearBase)
{
    if (region.isEmpty() || set.isEmpty() || levels_.empty())
        return;
    const tRegion<int> area = alignedArea(region, levels_[0].plane_.size());
    if (area.isEmpty())
        return;
    // When Include returns false for level 0 the upper levels are not visited, so an area already
    // marked there has to be marked above as well. With clearBase there is no such test and the
    // upper levels are marked each time.
    if (clearBase)
        levels_[0].dirty_.clear();
    else if (!levels_[0].dirty_.Include(set, area))
        return;
    // For example, x 64..192 in level 0 becomes 32..96 in level 1 and 16..48 in level 2.
    for (std::size_t i = 1; i < levels_.size(); ++i)
        for (const RectT<int>& q : area)
            levels_[i].dirty_.Include(set, scaledDown(q, int(i)));
}

void PyramidScaledPP::InvalidateData(const ChannelsDirty& dirty, bool clearBase)
{
    if (dirty.channels.isEmpty() || levels_.empty())
        return;
    const ChannelsDirty area = alignedArea(dirty, levels_[0].plane_.size());
    if (area.channels.isEmpty())
        return;
    if (clearBase)
        levels_[0].dirty_.clear();
    else if (!levels_[0].dirty_.Include(area))
        return;
    // The colour channels share one region and are marked together; the special channels follow,
    // each with its own area.
    const ChannelSet colors = dirty.channels.filter(FilterColor);
    if (!colors.isEmpty() && !area.colorRegion.isEmpty())
        for (std::size_t i = 1; i < levels_.size(); ++i)
            for (const RectT<int>& q : area.colorRegion)
                levels_[i].dirty_.Include(colors, scaledDown(q, int(i)));
    for (int c = Alpha; c <= Extra; ++c) {
        if (!dirty.channels.contains(Channel(c)) || area[Channel(c)].isEmpty())
            continue;
        for (std::size_t i = 1; i < levels_.size(); ++i)
            for (const RectT<int>& q : area[Channel(c)])
                levels_[i].dirty_.Include(Channel(c), scaledDown(q, int(i)));
    }
}

} // namespace Nurvo::DataStorage
