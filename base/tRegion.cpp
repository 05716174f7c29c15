/*
 * Performs set arithmetic on areas kept as lists of disjoint, non-empty rectangles. Include
 * establishes that disjointness by cutting or merging what it is given, and clipping, growing,
 * grid snapping and union pass their rectangles through it instead of writing the list themselves.
 * Exclude splits stored rectangles in place, which cannot create an overlap. Code that changes the
 * list also refreshes the cached box or marks it stale, and BoundsBox rebuilds it on the next
 * request. The value-returning operators copy the region and run the in-place operation on the
 * copy.
 */
#include "tRegion.h"

#include <cstdint>
#include <utility>

namespace Nurvo::Detail {

namespace {

// outer minus inner (inner inside outer): band above, left part, right part, band below, each
// only when its side differs. The bands span outer's width, the side parts inner's height.
template <class T>
int cutAround(const RectT<T>& inner, const RectT<T>& outer, RectT<T>* out)
{
    // Needs room for four pieces in out. Cutting (2,2,5,5) from (0,0,10,10) gives (0,0,10,2),
    // (0,2,2,5), (5,2,10,5) and (0,5,10,10); equal rectangles give none. Exclude and Include store
    // the pieces in this order, so changing it changes the order callers see by index.
    int n = 0;
    if (outer.y0 != inner.y0)
        out[n++] = RectT<T>(outer.x0, outer.y0, outer.x1, inner.y0);
    if (outer.x0 != inner.x0)
        out[n++] = RectT<T>(outer.x0, inner.y0, inner.x0, inner.y1);
    if (outer.x1 != inner.x1)
        out[n++] = RectT<T>(inner.x1, inner.y0, outer.x1, inner.y1);
    if (outer.y1 != inner.y1)
        out[n++] = RectT<T>(outer.x0, inner.y1, outer.x1, outer.y1);
    return n;
}

// Two disjoint rectangles that together form one rectangle: same rows and side by side, or
// same columns and one above the other.
template <class T>
bool formOneRect(const RectT<T>& a, const RectT<T>& b)
{
    // Equal spans plus a shared edge make the union exact: (0,0,4,4) and (4,0,9,4) become
    // (0,0,9,4) with no foreign area gained.
    if (a.y0 == b.y0 && a.y1 == b.y1 && (b.x1 == a.x0 || a.x1 == b.x0))
        return true;
    return a.x0 == b.x0 && a.x1 == b.x1 && (b.y1 == a.y0 || a.y1 == b.y0);
}

// Rounds down (mask) or up (mask after adding step - 1) to the grid of a power-of-two step,
// in unsigned arithmetic so that the two's-complement masking never overflows.
int alignDown(int v, unsigned mask)
{
    return static_cast<int>(static_cast<unsigned>(v) & mask);
}

int alignUp(int v, int step, unsigned mask)
{
    return static_cast<int>((static_cast<unsigned>(v) + static_cast<unsigned>(step) - 1u) & mask);
}

} // namespace

template <>
int RectT<int>::subtract(const RectT<int>& other, RectT<int>* out) const
{
    if (isEmpty() || other.isEmpty() || *this == other)
        return 0;
    // Only the common part is cut out, because cutAround requires its inner rectangle to lie
    // inside the outer one. When this rectangle lies wholly inside the other, the overlap equals
    // it and no piece results.
    const RectT<int> overlap = *this & other;
    if (overlap.isEmpty()) {
        out[0] = *this;
        return 1;
    }
    return cutAround(overlap, *this, out);
}

template <class T>
tRegion<T>& tRegion<T>::operator=(const RectT<T>& r)
{
    // Built aside and swapped in, so r may be a rectangle of this very region: the old list lives
    // until the new one is complete.
    tRegion fresh;
    fresh.Include(r);
    swap(fresh);
    return *this;
}

template <class T>
void tRegion<T>::clear()
{
    m_rects.clear();
    m_box = RectT<T>();
    m_boxStale = false;
}

template <class T>
void tRegion<T>::swap(tRegion& other) noexcept
{
    m_rects.swap(other.m_rects);
    std::swap(m_box, other.m_box);
    std::swap(m_boxStale, other.m_boxStale);
}

template <class T>
int tRegion<T>::localSubstract(const RectT<T>& inner, const RectT<T>& outer, RectT<T>* out) const
{
    return cutAround(inner, outer, out);
}

template <class T>
bool tRegion<T>::Include(const RectT<T>& r)
{
    // Keeps empty rectangles out of the list; the other operations rely on this when they cut,
    // merge or unite stored entries.
    if (r.isEmpty())
        return false;
    if (m_rects.empty()) {
        m_rects.push_back(r);
        m_box = r;
        m_boxStale = false;
        return true;
    }
    // Set before the walk because several of the exits below have changed the list. If nothing
    // changes after all, the cost is one needless recomputation.
    m_boxStale = true;
    RectT<T> n = r;
    std::size_t i = 0;
    while (i < m_rects.size()) {
        const RectT<T> stored = m_rects[i];
        const RectT<T> overlap = n & stored;
        if (!overlap.isEmpty()) {
            RectT<T> u = n;
            u |= stored;
            if (u == stored)
                return false;
            // The stored rectangle lies inside n and is superseded. Erasing moves the next one to
            // index i, so i must not advance.
            if (u == n) {
                m_rects.erase(m_rects.begin() + std::ptrdiff_t(i));
                continue;
            }
            // Partial overlap: only the parts of n outside the stored rectangle are new. The
            // walk is abandoned; each piece starts its own walk.
            RectT<T> pieces[4];
            // With (0,0,10,10) stored and (5,5,15,15) added, the overlap is (5,5,10,10) and the
            // pieces are (10,5,15,10) and (5,10,15,15), leaving three disjoint rectangles. If n
            // has already absorbed erased rectangles, their area returns through these pieces.
            const int count = cutAround(overlap, n, pieces);
            // The |= evaluates Include for each piece; a short-circuiting || would drop the pieces
            // after the first success.
            bool grew = false;
            for (int k = 0; k < count; ++k)
                grew |= Include(pieces[k]);
            return grew;
        }
        if (formOneRect(n, stored)) {
            n |= stored;
            m_rects.erase(m_rects.begin() + std::ptrdiff_t(i));
            // The grown rectangle may now fit a neighbour already passed.
            i = 0;
            continue;
        }
        ++i;
    }
    // Here n overlaps no stored rectangle and forms one rectangle with none of them.
    m_rects.push_back(n);
    return true;
}

template <class T>
bool tRegion<T>::Exclude(const RectT<T>& r)
{
    if (m_rects.empty() || r.isEmpty())
        return false;
    bool touched = false;
    // Last to first, so that erasing shifts only visited rectangles and the pieces appended
    // at the end are never visited again.
    for (std::size_t i = m_rects.size(); i-- > 0;) {
        // A copy, because the slot is overwritten below and the insertion may reallocate the list.
        const RectT<T> stored = m_rects[i];
        const RectT<T> overlap = r & stored;
        if (overlap.isEmpty())
            continue;
        touched = true;
        if (overlap == stored) {
            m_rects.erase(m_rects.begin() + std::ptrdiff_t(i));
            continue;
        }
        RectT<T> pieces[4];
        const int count = cutAround(overlap, stored, pieces);
        // The overlap differs from the stored rectangle here, so at least one piece exists and
        // pieces[0] is valid. The remaining count - 1 pieces go to the end.
        m_rects[i] = pieces[0];
        m_rects.insert(m_rects.end(), pieces + 1, pieces + count);
    }
    if (touched)
        m_boxStale = true;
    return touched;
}

template <class T>
void tRegion<T>::ClipTo(const RectT<T>& r)
{
    if (m_rects.empty())
        return;
    if (r.isEmpty()) {
        clear();
        return;
    }
    tRegion result;
    // Walking backwards makes the clipped rectangles come out in reverse stored order, apart from
    // merges. Cutting can make spans equal: (0,0,4,10) and (4,2,9,10) clipped to rows 2 to 8 fuse
    // into (0,2,9,8).
    for (std::size_t i = m_rects.size(); i-- > 0;) {
        const RectT<T> piece = m_rects[i] & r;
        if (!piece.isEmpty())
            result.Include(piece);
    }
    swap(result);
}

template <class T>
void tRegion<T>::ClipTo(const tRegion& other)
{
    if (other.m_rects.empty()) {
        clear();
        return;
    }
    if (other.m_rects.size() == 1) {
        ClipTo(other.m_rects.front());
        return;
    }
    if (m_rects.size() == 1) {
        // Intersection is symmetric, so the single rectangle can clip a copy of the other region
        // in one pass. It must be copied out first, since the assignment replaces the list holding
        // it.
        const RectT<T> only = m_rects.front();
        *this = other;
        ClipTo(only);
        return;
    }
    tRegion result;
    for (const RectT<T>& q : other.m_rects) {
        // Clips a fresh copy of this region by each rectangle of the other. Those rectangles are
        // disjoint, so the partial results are too and can simply be collected; the first
        // non-empty one is moved in whole and keeps its order.
        tRegion piece(*this);
        piece.ClipTo(q);
        if (piece.m_rects.empty())
            continue;
        if (result.m_rects.empty()) {
            result = std::move(piece);
        } else {
            for (const RectT<T>& p : piece.m_rects)
                result.Include(p);
        }
    }
    swap(result);
}

template <class T>
const RectT<T>& tRegion<T>::BoundsBox() const
{
    if (m_boxStale) {
        m_boxStale = false;
        m_box = RectT<T>();
        if (!m_rects.empty()) {
            // Starts from a stored rectangle, so that the union never has an empty operand.
            m_box = m_rects.front();
            for (std::size_t i = 1; i < m_rects.size(); ++i)
                m_box |= m_rects[i];
        }
    }
    return m_box;
}

template <class T>
tRegion<T>& tRegion<T>::adjust(T dx0, T dy0, T dx1, T dy1)
{
    if (m_rects.empty())
        return *this;
    if (m_rects.size() == 1) {
        const RectT<T> moved(m_rects[0].x0 + dx0, m_rects[0].y0 + dy0, m_rects[0].x1 + dx1,
                             m_rects[0].y1 + dy1);
        // A rectangle shrunk to nothing leaves the region empty: an empty rectangle must never
        // be stored.
        if (moved.isEmpty()) {
            clear();
            return *this;
        }
        m_rects[0] = moved;
        m_box = moved;
        m_boxStale = false;
        return *this;
    }
    // Shrinking edges are handled first, by the clip, and then zeroed so that only growth remains.
    // For (0,0,10,10) and (20,0,30,10) with dx0 = 2 and dx1 = 3, the clip at x = 2 leaves
    // (2,0,10,10) and (20,0,30,10), and growth then gives (2,0,13,10) and (20,0,33,10).
    if (dx0 > 0 || dy0 > 0 || dx1 < 0 || dy1 < 0) {
        const RectT<T>& b = BoundsBox();
        ClipTo(RectT<T>(b.x0 + dx0, b.y0 + dy0, b.x1 + dx1, b.y1 + dy1));
        dx0 = std::min(dx0, T(0));
        dy0 = std::min(dy0, T(0));
        dx1 = std::max(dx1, T(0));
        dy1 = std::max(dy1, T(0));
    }
    if (dx0 == 0 && dy0 == 0 && dx1 == 0 && dy1 == 0)
        return *this;
    // Grown neighbours may overlap, so they are collected through Include rather than changed in
    // place.
    tRegion grown;
    for (const RectT<T>& r : m_rects)
        grown.Include(RectT<T>(r.x0 + dx0, r.y0 + dy0, r.x1 + dx1, r.y1 + dy1));
    swap(grown);
    m_boxStale = true;
    return *this;
}

template <class T>
bool tRegion<T>::intersects(const RectT<T>& r) const
{
    if (m_rects.empty() || r.isEmpty())
        return false;
    // Rejects a distant r with one comparison before the list is walked.
    if (!BoundsBox().overlaps(r))
        return false;
    for (const RectT<T>& stored : m_rects) {
        if (stored.overlaps(r))
            return true;
    }
    return false;
}

template <class T>
void tRegion<T>::AlignTo(int step, bool clip)
{
    if (m_rects.empty())
        return;
    // A copy, not a reference: clear() below resets the cached box.
    const RectT<T> before = BoundsBox();
    container_type old;
    old.swap(m_rects);
    clear();
    // For step 8 the mask clears the low three bits: 13 goes down to 8 and up to 16, and -3 goes
    // down to -8 and up to 0. A step that is not a power of two would give a mask that is no grid.
    const unsigned mask = 0u - static_cast<unsigned>(step);
    for (const RectT<T>& r : old) {
        RectT<T> snapped(alignDown(r.x0, mask), alignDown(r.y0, mask), alignUp(r.x1, step, mask),
                         alignUp(r.y1, step, mask));
        // The limit is the box of the whole region, so a rectangle may still grow into gaps
        // between its neighbours.
        if (clip && !snapped.isEmpty()) {
            snapped.x0 = std::max(snapped.x0, before.x0);
            snapped.y0 = std::max(snapped.y0, before.y0);
            snapped.x1 = std::min(snapped.x1, before.x1);
            snapped.y1 = std::min(snapped.y1, before.y1);
        }
        Include(snapped);
    }
}

template <class T>
tRegion<T>& tRegion<T>::operator|=(const tRegion& other)
{
    // Adding a region to itself changes nothing, and the loop below would otherwise iterate over
    // the list that Include modifies.
    if (&other == this || other.m_rects.empty())
        return *this;
    if (m_rects.empty()) {
        *this = other;
        return *this;
    }
    for (const RectT<T>& r : other.m_rects)
        Include(r);
    return *this;
}

template <class T>
tRegion<T> tRegion<T>::operator|(const tRegion& other) const
{
    tRegion result(*this);
    result |= other;
    return result;
}

template <class T>
tRegion<T> tRegion<T>::operator&(const tRegion& other) const
{
    tRegion result(*this);
    result.ClipTo(other);
    return result;
}

template <class T>
tRegion<T> tRegion<T>::operator&(const RectT<T>& r) const
{
    tRegion result(*this);
    result.ClipTo(r);
    return result;
}

template <class T>
tRegion<T> tRegion<T>::operator^(const tRegion& other) const
{
    tRegion result(*this);
    if (m_rects.empty() || other.m_rects.empty())
        return result;
    for (const RectT<T>& r : other.m_rects)
        result.Exclude(r);
    return result;
}

template <class T>
tRegion<T> tRegion<T>::operator^(const RectT<T>& r) const
{
    tRegion result(*this);
    result.Exclude(r);
    return result;
}

template <class T>
tRegion<T> tRegion<T>::adjusted(T dx, T dy) const
{
    tRegion result(*this);
    // Negative amounts shrink: dx = -2 passes 2 for the left edge and -2 for the right.
    result.adjust(-dx, -dy, dx, dy);
    return result;
}

template <class T>
tRegion<T> tRegion<T>::translated(const PointT<T>& d) const
{
    tRegion result(*this);
    // An empty region keeps its (0, 0, 0, 0) box: moving it would report a box for nothing.
    if ((d.x == 0 && d.y == 0) || m_rects.empty())
        return result;
    // One common shift keeps the rectangles disjoint, so they are moved in place, with order
    // preserved and no pass through Include.
    for (RectT<T>& r : result.m_rects)
        r = r.translated(d);
    // A stale box is left alone; BoundsBox later derives it from the moved rectangles.
    if (!result.m_boxStale)
        result.m_box = result.m_box.translated(d);
    return result;
}

template <class T>
int tRegion<T>::area() const
{
    if (m_rects.empty())
        return 0;
    // Summed wide and narrowed once: the 32-bit result of a huge region is meaningless but
    // must not be undefined.
    std::int64_t sum = 0;
    if (m_rects.size() == 1) {
        const RectT<T>& b = BoundsBox();
        sum = (std::int64_t(b.x1) - b.x0) * (std::int64_t(b.y1) - b.y0);
    } else {
        // Disjoint rectangles let the areas be added without counting a pixel twice. Each
        // difference is taken in 64 bits, as a width may exceed the int range.
        for (const RectT<T>& r : m_rects)
            sum += (std::int64_t(r.x1) - r.x0) * (std::int64_t(r.y1) - r.y0);
    }
    return static_cast<int>(sum);
}

// The member bodies are visible only here, so this instantiation supplies the code that the extern
// template declaration in the header refers to.
template class tRegion<int>;

// The floating-point region carries only what the print layout needs.
template tRegion<double>& tRegion<double>::operator=(const RectT<double>&);
template void tRegion<double>::clear();
template void tRegion<double>::swap(tRegion<double>&) noexcept;
template bool tRegion<double>::Include(const RectT<double>&);
template bool tRegion<double>::Exclude(const RectT<double>&);
template const RectT<double>& tRegion<double>::BoundsBox() const;
template int tRegion<double>::localSubstract(const RectT<double>&, const RectT<double>&,
                                             RectT<double>*) const;

} // namespace Nurvo::Detail
