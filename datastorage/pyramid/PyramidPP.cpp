/*
 * Keeps a stack of separately rendered planes and records which parts their owner has to redo.
 * Init sizes the levels by repeated halving; the InvalidateData overloads that take an area snap
 * it to the level 0 grid, clip it there, mark its scaled counterpart in each level and call
 * PackDirty where the marks changed. Every level holds a pointer back to its pyramid, so copying
 * and swapping end in repoint.
 */
#include "datastorage/pyramid/PyramidPP.h"

#include "datastorage/pyramid/PyramidGeometry.h"

#include "cmm/profile/cProfile.h"

namespace Nurvo::DataStorage {

using namespace PyramidDetail;

PyramidPP::PyramidPP(const PixelFormat& format, const SizeT<int>& size, const SmartPtr<CMM::cProfile>& profile,
                     int topLevelSize)
{
    Init(size, format, profile, topLevelSize);
}

PyramidPP::PyramidPP(const ChannelSet& set, ChannelType type, const SizeT<int>& size,
                     const SmartPtr<CMM::cProfile>& profile, int topLevelSize)
{
    Init(size, PixelFormat(set, type), profile, topLevelSize);
}

PyramidPP::PyramidPP(const PyramidPP& other) : topLevelSize_(other.topLevelSize_), levels_(other.levels_)
{
    // The copied levels still carry the other pyramid as their owner.
    repoint();
}

PyramidPP& PyramidPP::operator=(const PyramidPP& other)
{
    if (&other != this) {
        // Copying first leaves this pyramid untouched if the copy throws; the old levels go when
        // copy is destroyed.
        PyramidPP copy(other);
        swap(copy);
    }
    return *this;
}

void PyramidPP::Init(SizeT<int> size, const PixelFormat& format, const SmartPtr<CMM::cProfile>& profile,
                     int topLevelSize)
{
    const int count = levelCount(size, topLevelSize);
    topLevelSize_ = topLevelSize;
    levels_.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // size is a by-value parameter halved on each turn, so a 1000 x 600 base is followed by
        // 500 x 300 and 250 x 150. Levels kept by the resize are initialised again like the new
        // ones.
        levels_[std::size_t(i)].Init(this, i, size, format, profile);
        size = halfSize(size);
    }
}

void PyramidPP::repoint()
{
    for (PyramidLevelPP& level : levels_)
        level.owner_ = this;
}

void PyramidPP::swap(PyramidPP& other)
{
    std::swap(topLevelSize_, other.topLevelSize_);
    levels_.swap(other.levels_);
    // Exchanging the vectors takes the levels along with their old owner pointers, so both sides
    // need correcting.
    repoint();
    other.repoint();
}

void PyramidPP::SetEmpty()
{
    levels_.clear();
}

void PyramidPP::setProfile(const SmartPtr<CMM::cProfile>& profile)
{
    if (levels_.empty())
        return;
    // Level 0 supplies the channel set for all levels, hence the return above when there are none.
    const ChannelSet set = levels_[0].plane_.channelSet(FilterColor | FilterSpecial);
    for (PyramidLevelPP& level : levels_) {
        level.plane_.setProfile(profile);
        level.dirty_.Set(set, RectT<int>(level.plane_.size()));
        for (int& step : level.packSteps_)
            step = 64;
    }
}

int PyramidPP::GetLevelForScale(double& scale) const
{
    // With three or more levels, a scale of 0.3 picks level 1 (0.5), since level 2 (0.25) would be
    // too coarse, and leaves 0.6 in scale.
    return levelForScale(scale, int(levels_.size()));
}

namespace {

// The pack steps a mark of `set` resets.
void resetSteps(int* steps, const ChannelSet& set)
{
    if (!set.filter(FilterColor).isEmpty())
        steps[PyramidLevelPP::PackColor] = 64;
    // Indexed by c - Alpha, so the entries must stay in the order of the channels from Alpha to
    // Extra.
    const PyramidLevelPP::PackIndex special[] = {PyramidLevelPP::PackAlpha, PyramidLevelPP::PackMask,
                                                 PyramidLevelPP::PackSelection, PyramidLevelPP::PackExtra};
    for (int c = Alpha; c <= Extra; ++c)
        if (set.contains(Channel(c)))
            steps[special[c - Alpha]] = 64;
}

} // namespace

void PyramidPP::InvalidateData(const ChannelSet& set)
{
    if (set.isEmpty())
        return;
    for (PyramidLevelPP& level : levels_) {
        level.dirty_.Set(set, RectT<int>(level.plane_.size()));
        resetSteps(level.packSteps_, set);
    }
}

void PyramidPP::InvalidateData(const RectT<int>& rect, const ChannelSet& set)
{
    if (rect.isEmpty() || set.isEmpty() || levels_.empty())
        return;
    // In a level 0 that is 100 pixels wide, x 70..90 grows to 64..128 and is then clipped to
    // 64..100.
    const RectT<int> area = alignOut(rect) & RectT<int>(levels_[0].plane_.size());
    if (area.isEmpty())
        return;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        PyramidLevelPP& level = levels_[i];
        if (level.dirty_.Include(set, i == 0 ? area : scaledDown(area, int(i))))
            level.PackDirty();
    }
}

void PyramidPP::InvalidateData(const tRegion<int>& region, const ChannelSet& set)
{
    if (region.isEmpty() || set.isEmpty() || levels_.empty())
        return;
    const tRegion<int> area = alignedArea(region, levels_[0].plane_.size());
    if (area.isEmpty())
        return;
    if (levels_[0].dirty_.Include(set, area))
        levels_[0].PackDirty();
    for (std::size_t i = 1; i < levels_.size(); ++i) {
        bool changed = false;
        // The |= operator always evaluates its right side, so each rectangle is recorded even when
        // changed is already true.
        for (const RectT<int>& r : area)
            changed |= levels_[i].dirty_.Include(set, scaledDown(r, int(i)));
        if (changed)
            levels_[i].PackDirty();
    }
}

void PyramidPP::InvalidateData(const ChannelsDirty& dirty)
{
    if (dirty.channels.isEmpty() || levels_.empty())
        return;
    const ChannelsDirty area = alignedArea(dirty, levels_[0].plane_.size());
    if (area.channels.isEmpty())
        return;
    if (levels_[0].dirty_.Include(area))
        levels_[0].PackDirty();
    // One flag covers all the upper levels and channels: a change in any of them leads to
    // PackDirty on every level above 0.
    bool changed = false;
    const ChannelSet colors = dirty.channels.filter(FilterColor);
    if (!colors.isEmpty() && !area.colorRegion.isEmpty() && levels_.size() >= 2)
        for (std::size_t i = 1; i < levels_.size(); ++i)
            for (const RectT<int>& r : area.colorRegion)
                changed |= levels_[i].dirty_.Include(colors, scaledDown(r, int(i)));
    for (int c = Alpha; c <= Extra; ++c) {
        if (!dirty.channels.contains(Channel(c)))
            continue;
        for (std::size_t i = 1; i < levels_.size(); ++i)
            for (const RectT<int>& r : area[Channel(c)])
                changed |= levels_[i].dirty_.Include(Channel(c), scaledDown(r, int(i)));
    }
    if (changed)
        for (std::size_t i = 1; i < levels_.size(); ++i)
            levels_[i].PackDirty();
}

void PyramidPP::ClearDirty()
{
    // The pack steps stay as they are.
    for (PyramidLevelPP& level : levels_)
        level.dirty_.clear();
}

void PyramidPP::addChannel(Channel c, int type)
{
    for (PyramidLevelPP& level : levels_) {
        // A level that already has the channel keeps its pixels and marks.
        if (level.plane_.hasChannel(c))
            continue;
        level.plane_.addChannel(c, type);
        level.dirty_.Include(c, RectT<int>(level.plane_.size()));
    }
}

void PyramidPP::dropChannel(Channel c)
{
    for (PyramidLevelPP& level : levels_) {
        if (!level.plane_.hasChannel(c))
            continue;
        level.plane_.dropChannel(c);
        level.dirty_.clear(c);
    }
}

} // namespace Nurvo::DataStorage
