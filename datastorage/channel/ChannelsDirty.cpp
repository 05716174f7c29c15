/*
 * Tracks out-of-date area per channel group: a list of channels next to five regions, one shared
 * by the colour channels and one for each special channel. An operation splits its channel set
 * into the colour part, handled once, and the special channels, handled one by one through
 * regionOf(). The small overloads at the top do the region work for a rectangle or a whole region,
 * so one template body serves both. The list and the regions are separate state, so each operation
 * has to update both. The instantiations at the end decide which template forms other files can
 * link to.
 */
#include "datastorage/channel/ChannelsDirty.h"

#include <utility>

namespace Nurvo::DataStorage {

namespace {

using Region = ChannelsDirty::Region;
using Rect = ChannelsDirty::Rect;

bool hasColor(const ChannelSet& set)
{
    return set.filter(FilterColor).count() > 0;
}

// Callers dereference regionOf() for the channels returned here without a null test, so the filter
// has to yield only ids that regionOf() maps to a region.
ChannelSet specials(const ChannelSet& set)
{
    return set.filter(FilterSpecial);
}

// Works on a copy because &= changes its left side, and callers pass the record's own list as
// `listed`.
ChannelSet listedOf(const ChannelSet& listed, const ChannelSet& given)
{
    ChannelSet t = listed;
    t &= given;
    return t;
}

// The region steps every operation shares, for a rectangle or a whole region. Rectangles are
// taken by value: the caller's rectangle may live inside the region being cut.
bool includeInto(Region& target, Rect r)
{
    return target.Include(r);
}

// A whole region: an empty target takes a copy at once instead of inserting rectangle by rectangle.
bool includeInto(Region& target, const Region& source)
{
    // A region joined with itself gains nothing, and walking its rectangles while inserting into
    // it would change the sequence being walked.
    if (source.isEmpty() || &source == &target)
        return false;
    if (target.isEmpty()) {
        target = source;
        return true;
    }
    // The loop inserts each rectangle even after one has reported a change; `changed` only
    // collects the answers.
    bool changed = false;
    for (const Rect& r : source)
        changed |= target.Include(r);
    return changed;
}

bool removeFrom(Region& target, Rect r)
{
    return target.Exclude(r);
}

bool removeFrom(Region& target, const Region& source)
{
    if (source.isEmpty())
        return false;
    // Subtracting a region from itself leaves nothing. It is cleared directly because the loop
    // below would cut the very rectangles it is walking.
    if (&source == &target) {
        target.clear();
        return true;
    }
    bool changed = false;
    for (const Rect& r : source)
        changed |= target.Exclude(r);
    return changed;
}

void assign(Region& target, const Region& source)
{
    target = source;
}

void assign(Region& target, Rect r)
{
    target = r;
}

// Operations over several groups read their argument once per group. An argument that lives
// in this record (a rectangle of one of its regions, or one of the regions itself) could change
// or move under them, so it is held by value for the call.
const Rect& stableArea(const ChannelsDirty&, const Rect& r, Rect& held)
{
    held = r;
    return held;
}

// Compares addresses, not contents: a region from outside the record is returned as it is, without
// a copy. The result may refer to `held`, so `held` must live as long as the result is used.
const Region& stableArea(const ChannelsDirty& d, const Region& r, Region& held)
{
    for (const Region* own : {&d.colorRegion, &d.alphaRegion, &d.maskRegion, &d.selectionRegion, &d.extraRegion}) {
        if (&r == own) {
            held = r;
            return held;
        }
    }
    return r;
}

bool isEmptyArea(const Rect& r)
{
    return r.isEmpty();
}

bool isEmptyArea(const Region& r)
{
    return r.isEmpty();
}

} // namespace

// Returns null for an id that has no region, so a caller must either test the result or pass only
// colour and special ids.
Region* ChannelsDirty::regionOf(int c)
{
    if (c >= Gray && c <= Indexed)
        return &colorRegion;
    switch (c) {
    case Alpha:
        return &alphaRegion;
    case Mask:
        return &maskRegion;
    case Selection:
        return &selectionRegion;
    case Extra:
        return &extraRegion;
    default:
        return nullptr;
    }
}

const Region& ChannelsDirty::operator[](Channel c) const
{
    // Immutable and built on first use, so concurrent readers of different records agree.
    static const Region none;
    // regionOf() only picks an address and changes nothing, and the result leaves here as const,
    // so casting const away does not open the record to writes.
    const Region* r = const_cast<ChannelsDirty*>(this)->regionOf(c);
    return r ? *r : none;
}

// Removes the listing only; emptying colorRegion is left to the caller.
void ChannelsDirty::dropColor()
{
    channels -= channels.filter(FilterColor);
}

void ChannelsDirty::dropSpecial(int c)
{
    channels.removeChannel(Channel(c));
}

// The record starts empty, so the regions are assigned rather than merged, and groups that `set`
// does not name keep empty regions.
template <class Area>
ChannelsDirty::ChannelsDirty(const ChannelSet& set, const Area& region)
{
    if (isEmptyArea(region))
        return;
    channels |= set;
    if (hasColor(set))
        assign(colorRegion, region);
    for (Channel c : specials(set))
        assign(*regionOf(c), region);
}

void ChannelsDirty::swap(ChannelsDirty& other) noexcept
{
    std::swap(channels, other.channels);
    colorRegion.swap(other.colorRegion);
    alphaRegion.swap(other.alphaRegion);
    maskRegion.swap(other.maskRegion);
    selectionRegion.swap(other.selectionRegion);
    extraRegion.swap(other.extraRegion);
}

// Only one group is touched, so no held copy is needed: includeInto() takes a rectangle by value
// and turns away a region joined with itself. A colour id lists just that channel, although the
// area goes into the region all colours share.
template <class Area>
bool ChannelsDirty::Include(Channel c, const Area& area)
{
    if (isEmptyArea(area))
        return false;
    // Looked up before the id is listed, so an id without a region leaves the record unchanged.
    Region* target = regionOf(c);
    if (!target)
        return false;
    channels.addChannel(c);
    return includeInto(*target, area);
}

template <class Area>
bool ChannelsDirty::Include(const ChannelSet& set, const Area& given)
{
    if (isEmptyArea(given) || set.isEmpty())
        return false;
    Area held;
    const Area& area = stableArea(*this, given, held);
    // The list can grow even when the call answers false: the result speaks of regions only, and
    // the area may have been covered already.
    channels |= set;
    bool changed = false;
    if (hasColor(set))
        changed |= includeInto(colorRegion, area);
    for (Channel c : specials(set))
        changed |= includeInto(*regionOf(c), area);
    return changed;
}

// Merges the regions whether or not `other` lists their channels. Passing the record itself
// changes nothing, since includeInto() refuses a region joined with itself.
bool ChannelsDirty::Include(const ChannelsDirty& other)
{
    channels |= other.channels;
    bool changed = includeInto(colorRegion, other.colorRegion);
    changed |= includeInto(alphaRegion, other.alphaRegion);
    changed |= includeInto(maskRegion, other.maskRegion);
    changed |= includeInto(selectionRegion, other.selectionRegion);
    changed |= includeInto(extraRegion, other.extraRegion);
    return changed;
}

template <class Area>
void ChannelsDirty::Set(const ChannelSet& set, const Area& given)
{
    // This path keeps the listed channels outside `set`, whereas the path below replaces the whole
    // list.
    if (isEmptyArea(given)) {
        clear(set);
        return;
    }
    Area held;
    // Needed because a rectangle may sit inside colorRegion, which is overwritten before the
    // special regions read the same argument.
    const Area& r = stableArea(*this, given, held);
    channels = set;
    if (hasColor(set))
        assign(colorRegion, r);
    for (Channel c : specials(set))
        assign(*regionOf(c), r);
}

// With a listed colour id the cut applies to the shared region, so it affects the other listed
// colours too, and they are all unlisted together once that region is empty.
template <class Area>
bool ChannelsDirty::Exclude(Channel c, const Area& area)
{
    if (isEmptyArea(area) || !channels.contains(c))
        return false;
    Region* target = regionOf(c);
    if (!target)
        return false;
    // A listed group whose area is already gone only loses its listing.
    const bool changed = target->isEmpty() ? false : removeFrom(*target, area);
    if (target->isEmpty()) {
        if (target == &colorRegion)
            dropColor();
        else
            dropSpecial(c);
    }
    return changed;
}

template <class Area>
bool ChannelsDirty::Exclude(const ChannelSet& set, const Area& given)
{
    // A copy of the matching channels, so dropColor() and dropSpecial() can edit the list while
    // the loop below walks `t`. An empty area is not turned away here as in the single-channel
    // form: groups listed without area still lose their listing.
    const ChannelSet t = listedOf(channels, set);
    if (t.isEmpty())
        return false;
    Area held;
    const Area& area = stableArea(*this, given, held);
    bool changed = false;
    if (hasColor(t)) {
        if (!colorRegion.isEmpty())
            changed |= removeFrom(colorRegion, area);
        if (colorRegion.isEmpty())
            dropColor();
    }
    for (Channel c : specials(t)) {
        Region& region = *regionOf(c);
        if (!region.isEmpty())
            changed |= removeFrom(region, area);
        if (region.isEmpty())
            dropSpecial(c);
    }
    return changed;
}

// The record may be passed to itself: `t` is a separate copy and removeFrom() clears a region cut
// by itself, so every listed group ends empty and unlisted.
bool ChannelsDirty::Exclude(const ChannelsDirty& other)
{
    const ChannelSet t = listedOf(channels, other.channels);
    if (t.isEmpty())
        return false;
    bool changed = false;
    if (hasColor(t)) {
        if (!colorRegion.isEmpty())
            changed |= removeFrom(colorRegion, other.colorRegion);
        if (colorRegion.isEmpty())
            dropColor();
    }
    for (Channel c : specials(t)) {
        Region& region = *regionOf(c);
        if (!region.isEmpty())
            changed |= removeFrom(region, other[c]);
        if (region.isEmpty())
            dropSpecial(c);
    }
    return changed;
}

void ChannelsDirty::clear()
{
    channels.clear();
    colorRegion.clear();
    alphaRegion.clear();
    maskRegion.clear();
    selectionRegion.clear();
    extraRegion.clear();
}

void ChannelsDirty::clear(Channel c)
{
    Region* target = regionOf(c);
    if (!target)
        return;
    if (target == &colorRegion)
        dropColor();
    else
        dropSpecial(c);
    target->clear();
}

void ChannelsDirty::clear(const ChannelSet& set)
{
    // A group that is not listed keeps its region, even when `set` names it.
    const ChannelSet t = listedOf(channels, set);
    if (t.isEmpty())
        return;
    const ChannelSet colours = t.filter(FilterColor);
    if (colours.count() > 0) {
        channels -= colours;
        colorRegion.clear();
    }
    for (Channel c : specials(t)) {
        dropSpecial(c);
        regionOf(c)->clear();
    }
}

void ChannelsDirty::AlignTo(int step, bool clip)
{
    for (Region* r : {&colorRegion, &alphaRegion, &maskRegion, &selectionRegion, &extraRegion}) {
        if (!r->isEmpty())
            r->AlignTo(step, clip);
    }
}

template <class Area>
void ChannelsDirty::ClipTo(const Area& area)
{
    // With nothing listed the call ends here, even if some region still holds area.
    if (channels.isEmpty())
        return;
    if (isEmptyArea(area)) {
        clear();
        return;
    }
    // Held by value because the argument may be a rectangle of one of the regions clipped below.
    const Rect r = area;
    if (!colorRegion.isEmpty()) {
        colorRegion.ClipTo(r);
        if (colorRegion.isEmpty())
            dropColor();
    }
    // specials() returns its set by value, so dropSpecial() may change the list during the loop.
    for (Channel c : specials(channels)) {
        Region& region = *regionOf(c);
        if (region.isEmpty())
            continue;
        region.ClipTo(r);
        if (region.isEmpty())
            dropSpecial(c);
    }
}

void ChannelsDirty::ClipTo(const ChannelsDirty& other)
{
    if (channels.isEmpty())
        return;
    if (other.channels.isEmpty()) {
        clear();
        return;
    }
    // The lists are intersected first, and the result decides which regions are clipped. For
    // example, {1, 2, Alpha} clipped to {2, Mask} leaves {2}: the colour region is clipped to the
    // other's colour region and the alpha region is emptied.
    channels &= other.channels;
    if (hasColor(channels)) {
        colorRegion.ClipTo(other.colorRegion);
        if (colorRegion.isEmpty())
            dropColor();
    } else {
        colorRegion.clear();
    }
    // Walks the ids from Alpha to Extra rather than the list, because groups that are not listed
    // must be emptied here as well. Each of these ids has a region, so the dereference holds.
    for (int c = Alpha; c <= Extra; ++c) {
        Region& region = *regionOf(c);
        if (channels.contains(Channel(c))) {
            region.ClipTo(other[Channel(c)]);
            if (region.isEmpty())
                dropSpecial(c);
        } else {
            region.clear();
        }
    }
}

Region ChannelsDirty::TotalDirty() const
{
    Region total = colorRegion;
    total |= alphaRegion;
    total |= maskRegion;
    total |= selectionRegion;
    total |= extraRegion;
    return total;
}

Region ChannelsDirty::TotalDirty(const ChannelSet& set) const
{
    const ChannelSet t = listedOf(channels, set);
    Region total;
    if (t.isEmpty())
        return total;
    if (hasColor(t))
        total = colorRegion;
    for (Channel c : specials(t))
        total |= (*this)[c];
    return total;
}

// The template bodies exist only in this file, so using another combination of operation and area
// type elsewhere needs a further line here, or it will not link.
template ChannelsDirty::ChannelsDirty(const ChannelSet&, const Region&);
template bool ChannelsDirty::Include(Channel, const Rect&);
template bool ChannelsDirty::Include(Channel, const Region&);
template bool ChannelsDirty::Include(const ChannelSet&, const Rect&);
template bool ChannelsDirty::Include(const ChannelSet&, const Region&);
template void ChannelsDirty::Set(const ChannelSet&, const Rect&);
template bool ChannelsDirty::Exclude(Channel, const Rect&);
template bool ChannelsDirty::Exclude(Channel, const Region&);
template bool ChannelsDirty::Exclude(const ChannelSet&, const Rect&);
template bool ChannelsDirty::Exclude(const ChannelSet&, const Region&);
template void ChannelsDirty::ClipTo(const Rect&);

} // namespace Nurvo::DataStorage
