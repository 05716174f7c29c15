#pragma once

#include "base/Geometry.h"
#include "base/tRegion.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ChannelSet.h"

namespace Nurvo::DataStorage {

// Which channels of a plane or pyramid level are out of date, and where. The colour channels
// (1 to 12) always change together and share one region; Alpha, Mask, Selection and Extra keep
// one each; other ids can be listed but have no region. Operations that add or remove area
// answer whether any region changed, so callers stop propagating when nothing new was marked.
//
// The removing operations keep a group listed only while its region is not empty; the adding
// ones list every channel they are given. Set() drops channels from the list without emptying
// their regions, and ClipTo(rectangle) leaves the regions of unlisted special channels alone:
// TotalDirty() without a set still counts such area.
//
// The fields are public for reading; change them only through the operations. A value: copied
// and swapped whole, used by one thread at a time.
class ChannelsDirty
{
public:
    using Region = Nurvo::Detail::tRegion<int>;
    using Rect = Nurvo::Detail::RectT<int>;

    ChannelsDirty() = default;
    ChannelsDirty(const ChannelsDirty&) = default;
    ChannelsDirty(ChannelsDirty&&) noexcept = default;
    ChannelsDirty& operator=(const ChannelsDirty&) = default;
    ChannelsDirty& operator=(ChannelsDirty&&) noexcept = default;
    // set's channels over region; empty when region is (built for Region).
    template <class Area>
    ChannelsDirty(const ChannelSet& set, const Area& region);

    void swap(ChannelsDirty& other) noexcept;

    // The region of c; a shared empty region for ids without one.
    const Region& operator[](Channel c) const;

    // Adding (built for Rect and Region). Only ids 1 to 16 have area, so a lone other id adds
    // nothing; in a set it is listed all the same.
    template <class Area>
    bool Include(Channel c, const Area& area);
    template <class Area>
    bool Include(const ChannelSet& set, const Area& area);
    bool Include(const ChannelsDirty& other);
    // The listed channels become set and the regions of its groups become r; the regions of
    // the other groups stay. An empty r is clear(set). Built for Rect.
    template <class Area>
    void Set(const ChannelSet& set, const Area& r);

    // Removing (built for Rect and Region): only from groups that are listed and given.
    template <class Area>
    bool Exclude(Channel c, const Area& area);
    template <class Area>
    bool Exclude(const ChannelSet& set, const Area& area);
    bool Exclude(const ChannelsDirty& other);

    void clear();
    // A colour id clears the whole colour group; ids without a region do nothing.
    void clear(Channel c);
    // Drops the listed channels of set (colour channels of the record outside set stay listed,
    // even though the shared colour region is emptied).
    void clear(const ChannelSet& set);

    // Snaps every non-empty region to the grid of step (a power of two); the list stays.
    void AlignTo(int step, bool clip);
    // Built for Rect.
    template <class Area>
    void ClipTo(const Area& r);
    void ClipTo(const ChannelsDirty& other);

    // Union of all five regions, listed or not.
    Region TotalDirty() const;
    // Union of the regions of the channels of set that are listed.
    Region TotalDirty(const ChannelSet& set) const;

    ChannelSet channels;
    Region colorRegion;
    Region alphaRegion;
    Region maskRegion;
    Region selectionRegion;
    Region extraRegion;

private:
    Region* regionOf(int c);
    void dropColor();
    void dropSpecial(int c);
};

inline void swap(ChannelsDirty& a, ChannelsDirty& b) noexcept
{
    a.swap(b);
}

} // namespace Nurvo::DataStorage
