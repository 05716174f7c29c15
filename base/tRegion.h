#pragma once

#include "Geometry.h"

#include <cstddef>
#include <vector>

namespace Nurvo::Detail {

// A set of pixels held as a list of pairwise disjoint, never empty rectangles, plus a cached
// bounding box that is recomputed lazily. The list is neither sorted nor canonical: its order
// follows from the operations (new and merged rectangles are appended, the first piece of a
// split rectangle keeps its place), and callers read it by index, so the operations keep that
// order exactly. Regions stay small (tens of rectangles); everything is quadratic on purpose.
//
// tRegion<int> has every operation; tRegion<double> (frames of the print layout) has the
// rectangle list, assignment, clear/swap, Include, Exclude, localSubstract and BoundsBox only
// (the others are not instantiated for it and fail at link time).
template <class T>
class tRegion
{
public:
    using rect_type = RectT<T>;
    using container_type = std::vector<RectT<T>>;
    using const_iterator = typename container_type::const_iterator;

    tRegion() = default;
    tRegion(const tRegion&) = default;
    tRegion(tRegion&&) noexcept = default;
    tRegion& operator=(const tRegion&) = default;
    tRegion& operator=(tRegion&&) noexcept = default;
    // The region holding exactly r, or nothing when r is empty.
    tRegion& operator=(const RectT<T>& r);

    // Read access to the rectangle list, in stored order.
    bool isEmpty() const { return m_rects.empty(); }
    std::size_t count() const { return m_rects.size(); }
    const RectT<T>& operator[](std::size_t i) const { return m_rects[i]; }
    const_iterator begin() const { return m_rects.begin(); }
    const_iterator end() const { return m_rects.end(); }
    const container_type& rects() const { return m_rects; }

    // No rectangles, box (0, 0, 0, 0), box up to date.
    void clear();
    void swap(tRegion& other) noexcept;

    // Adds r's area; true when the region grew (also when the call only replaced stored
    // rectangles lying inside r by r itself). Merges r with a stored neighbour of exactly the
    // same span that touches it; nothing else merges.
    bool Include(const RectT<T>& r);
    // Removes r's area; true when some stored rectangle met r. Never merges.
    bool Exclude(const RectT<T>& r);
    // Keeps only the part inside r.
    void ClipTo(const RectT<T>& r);
    // Intersection with another region.
    void ClipTo(const tRegion& other);
    // Bounding box of all rectangles, (0, 0, 0, 0) when empty. Recomputes a stale cache, so a
    // const region still needs its holder's serialisation across threads.
    const RectT<T>& BoundsBox() const;
    // Moves x0, y0, x1, y1 of every rectangle by the amounts (negative dx0/dy0 and positive
    // dx1/dy1 grow). With several rectangles, shrinking only cuts the region at its shrunken
    // bounding box.
    tRegion& adjust(T dx0, T dy0, T dx1, T dy1);
    // outer minus inner (inner inside outer) as up to four pieces: band above, left part,
    // right part, band below; returns their number.
    int localSubstract(const RectT<T>& inner, const RectT<T>& outer, RectT<T>* out) const;

    // True when some rectangle overlaps r; touching edges do not count.
    bool intersects(const RectT<T>& r) const;
    // Snaps every rectangle outward to the grid of step (a power of two), optionally cut to the
    // former bounding box.
    void AlignTo(int step, bool clip);
    tRegion& operator|=(const tRegion& other);
    tRegion operator|(const tRegion& other) const;
    tRegion operator&(const tRegion& other) const;
    tRegion operator&(const RectT<T>& r) const;
    // Difference (this minus the other), not the symmetric difference.
    tRegion operator^(const tRegion& other) const;
    tRegion operator^(const RectT<T>& r) const;
    // Copy grown by dx on the left and right and by dy at the top and bottom.
    tRegion adjusted(T dx, T dy) const;
    tRegion translated(const PointT<T>& d) const;
    // Pixels covered, as a 32-bit int: regions of 2^31 pixels or more are out of range.
    int area() const;

private:
    container_type m_rects;
    mutable RectT<T> m_box;
    mutable bool m_boxStale = false;
};

template <class T>
void swap(tRegion<T>& a, tRegion<T>& b) noexcept
{
    a.swap(b);
}

extern template class tRegion<int>;

} // namespace Nurvo::Detail
