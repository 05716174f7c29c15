/*
 * Brings a reduced pyramid level up to date on demand by halving tiles of the level below it. Each
 * ValidateData overload ends in rebuild, which tests the level's dirty marks, has the level below
 * validate the matching block and then scales from it, so a request descends until it meets an
 * area without marks or level 0. rebuild only reads this level's marks; its callers remove them
 * once the last channel that needs them is done.
 */
#include "datastorage/pyramid/PyramidLevelScaledPP.h"

#include "datastorage/pyramid/PyramidGeometry.h"
#include "datastorage/pyramid/PyramidScaledPP.h"
#include "datastorage/resample/ScaleData.h"

#include "cmm/profile/cProfile.h"

namespace Nurvo::DataStorage {

using namespace PyramidDetail;

void PyramidLevelScaledPP::Init(PyramidScaledPP* owner, int level, const SizeT<int>& size, const PixelFormat& format,
                                const SmartPtr<CMM::cProfile>& profile)
{
    owner_ = owner;
    level_ = level;
    PixelPlane fresh(format, size, profile);
    plane_.swap(fresh);
    dirty_.Set(plane_.channelSet(FilterColor | FilterSpecial), RectT<int>(plane_.size()));
}

void PyramidLevelScaledPP::rebuild(const RectT<int>& r, Channel c, bool clearMarks) const
{
    if (level_ == 0 || !owner_ || r.isEmpty() || !dirty_[c].intersects(r))
        return;
    const PyramidLevelScaledPP& below = owner_->levels()[std::size_t(level_ - 1)];
    const RectT<int> belowRect(below.plane_.size());
    const TileRange range = tileRange(r);
    for (int ty = range.ty0; ty < range.ty1; ++ty)
        for (int tx = range.tx0; tx < range.tx1; ++tx) {
            const RectT<int> t = tileRect(tx, ty, plane_.size());
            // Levels halve with rounding up, so a doubled tile can overhang: a level 100 wide may
            // sit on one 199 wide, where tile 64..100 doubles to 128..200 and is cut to 128..199.
            RectT<int> s = doubledRect(t);
            if (!s.isEmpty())
                s &= belowRect;
            // Must come before the channel pointers are fetched, because validating the level
            // below can write to its plane. clearMarks travels down, so the block about to be read
            // loses its marks there too.
            below.ValidateData(s, c, clearMarks);
            DataChannel* to = plane_.channelReadWrite(c);
            const DataChannel* from = below.plane_.channelReadOnly(c);
            if (!to || !from)
                continue;
            if (plane_.palette())
                scaleData<HalfPick>(to, from, t, s);
            else
                scaleData<HalfAverage>(to, from, t, s);
        }
}

// Requests are clipped to the level first: a tile range taken from a rectangle that starts
// outside would skip tiles whose marks are removed all the same, leaving them stale.
const PixelPlane& PyramidLevelScaledPP::ValidateData(const RectT<int>& rect, Channel c, bool clearMarks) const
{
    const RectT<int> r = rect & RectT<int>(plane_.size());
    if (r.isEmpty())
        return plane_;
    rebuild(r, c, clearMarks);
    // Only after rebuild, which returns early once the marks are gone.
    if (clearMarks)
        dirty_.Exclude(c, r);
    return plane_;
}

const PixelPlane& PyramidLevelScaledPP::ValidateData(const tRegion<int>& region, Channel c, bool clearMarks) const
{
    const tRegion<int> area = region & RectT<int>(plane_.size());
    for (const RectT<int>& q : area)
        rebuild(q, c, clearMarks);
    if (clearMarks && !area.isEmpty())
        dirty_.Exclude(c, area);
    return plane_;
}

template <class Area>
void PyramidLevelScaledPP::validateSet(const Area& area, const ChannelSet& set) const
{
    const ChannelSet colors = set.filter(FilterColor);
    // Each colour channel is finished over the whole area before the next begins. Dropping the
    // shared marks after Red would make rebuild return early for Green and Blue and leave them
    // old, on this level and on those below.
    for (Channel c : colors)
        ValidateData(area, c, c == colors.last());
    for (int c = Alpha; c <= Extra; ++c)
        if (set.contains(Channel(c)))
            ValidateData(area, Channel(c), true);
}

const PixelPlane& PyramidLevelScaledPP::ValidateData(const RectT<int>& rect, const ChannelSet& set) const
{
    validateSet(rect, set);
    return plane_;
}

const PixelPlane& PyramidLevelScaledPP::ValidateData(const tRegion<int>& region, const ChannelSet& set) const
{
    validateSet(region, set);
    return plane_;
}

const PixelPlane& PyramidLevelScaledPP::ValidateData(const ChannelsDirty& d) const
{
    // A copy: d may be this level's own record, which the validation changes.
    const ChannelsDirty wanted(d);
    const ChannelSet colors = wanted.channels.filter(FilterColor);
    for (Channel c : colors)
        ValidateData(wanted.colorRegion, c, c == colors.last());
    for (int c = Alpha; c <= Extra; ++c)
        if (wanted.channels.contains(Channel(c)))
            ValidateData(wanted[Channel(c)], Channel(c), true);
    return plane_;
}

} // namespace Nurvo::DataStorage
