/*
 * Turns one channel of an image into outlines and keeps them ready to be drawn as marching ants.
 * Init traces the channel into polylines and FillGroups indexes them as shapes; Transform maps the
 * visible shapes to screen points, gathers them in groups and works out the area they touch.
 * AddDirtyBackground hands that area over and PaintAnts draws the groups, so both need a Transform
 * after each new trace. m_dirty says that a trace is due, and the areas of a dropped outline wait
 * in m_erased until they are handed over once.
 */
#include "gpu/decorations/VectorSelection.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "gpu/decorations/ScreenAlign.h"
#include "gpu/viewport/FastViewport.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Nurvo::GPU {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::Vectorizer;
using Detail::PointT;
using Detail::RectT;

namespace {

constexpr unsigned char kInsideAbove = 127;

int roundAway(double v)
{
    return int(std::lround(v));
}

// The channel whose outline is shown: Gray when present; a lone channel; the first special
// channel when there are two or more (a mask beside alpha, say); else the first one offered.
Channel chooseChannel(const ChannelSet& offered, int channelCount)
{
    if (offered.contains(DataStorage::Gray))
        return DataStorage::Gray;
    if (channelCount == 1)
        return offered.first();
    int specials = 0;
    Channel firstSpecial = Channel(0);
    // The list order decides: with Alpha and Mask offered the count reaches 2 and Alpha wins. A
    // single special gets no preference and falls through to offered.first().
    for (Channel c : {DataStorage::Alpha, DataStorage::Mask, DataStorage::Selection, DataStorage::Extra}) {
        if (offered.contains(c)) {
            if (specials++ == 0)
                firstSpecial = c;
        }
    }
    if (specials >= 2)
        return firstSpecial;
    return offered.first();
}

// Clips in source pixels before mapping, so a huge shape gives a box no larger than its visible
// part. Floor and ceil widen it to whole pixels: 10.3 to 20.2 becomes 10 to 21.
RectT<int> screenBox(const cVectorSelection::sShape& shape, const RectT<int>& visible,
                     const tAffineTransform<double>& T)
{
    const RectT<int> clipped = RectT<int>(shape.x0, shape.y0, shape.x1, shape.y1) & visible;
    const RectT<double> box = MappedBounds(T, RectT<double>(clipped.x0, clipped.y0, clipped.x1, clipped.y1));
    return {int(std::floor(box.x0)), int(std::floor(box.y0)), int(std::ceil(box.x1)), int(std::ceil(box.y1))};
}

bool drawable(const cVectorSelection::sShape& shape, const RectT<int>& visible)
{
    return shape.count > 1 && RectT<int>(shape.x0, shape.y0, shape.x1, shape.y1).overlaps(visible);
}

} // namespace

cVectorSelection::cVectorSelection() = default;
cVectorSelection::~cVectorSelection() = default;

bool cVectorSelection::Init(const DataStorage::DataPyramid* pyramid)
{
    if (!m_dirty)
        return true;
    // Passing null still clears the old outline and resets m_dirty, so an empty pyramid is not
    // examined again until it is marked.
    if (!pyramid || pyramid->levelCount() < 1)
        return Init(static_cast<const DataChannel*>(nullptr));
    const auto& level = pyramid->level(0);
    const ChannelSet offered = level.channelSet(DataStorage::FilterColor | DataStorage::FilterSpecial);
    if (offered.isEmpty())
        return Init(static_cast<const DataChannel*>(nullptr));
    const Channel c = chooseChannel(offered, level.channelCount());
    return Init(level.channelReadOnly(RectT<int>(level.size()), c));
}

bool cVectorSelection::Init(const DataStorage::PixelPlane* plane)
{
    if (!m_dirty)
        return true;
    if (!plane)
        return Init(static_cast<const DataChannel*>(nullptr));
    const ChannelSet offered = plane->channelSet(DataStorage::FilterAll);
    if (offered.isEmpty())
        return Init(static_cast<const DataChannel*>(nullptr));
    return Init(plane->channelReadOnly(chooseChannel(offered, plane->channelCount())));
}

// Does the trace for the other overloads. False only when this call traced a channel and got no
// shapes; a null channel, or a call with m_dirty already reset, gives true, so true alone does not
// promise an outline.
bool cVectorSelection::Init(const DataChannel* channel)
{
    if (!m_dirty)
        return true;
    ClearPolyGroups();
    m_dirty = false;
    if (!channel)
        return true;

    // Declared outside the branch because channel points into it until the trace is done.
    std::unique_ptr<DataChannel> converted;
    if (channel->type() != DataStorage::TypeU8) {
        converted = std::make_unique<DataChannel>(*channel, DataStorage::TypeU8);
        channel = converted.get();
    }
    std::vector<Vectorizer::sSegment> segments;
    Vectorizer::Make(*channel, RectT<int>(channel->size()), kInsideAbove, segments);
    if (!segments.empty()) {
        m_outlineCount = Vectorizer::PolylineSegments(segments, m_outlines);
        FillGroups(m_outlines, m_outlineCount);
    }
    return !m_shapes.empty();
}

void cVectorSelection::MarkFullDirty()
{
    // Dropping the groups now, not at the next Init, puts their area in m_erased, so it is redrawn
    // even if no new outline follows.
    m_dirty = true;
    ClearPolyGroups();
}

void cVectorSelection::MarkPartialDirty(int, const DataStorage::DataPyramid*)
{
    MarkFullDirty();
}

void cVectorSelection::ClearPolyGroups()
{
    // What the ants were drawn on, which is all the frames redrew for them.
    for (const RectT<int>& r : m_antsArea)
        m_erased.Include(r);
    m_antsArea.clear();
    // SelectionDI passes a view that is not empty, so this never matches it and the next Transform
    // cannot return early with the groups still cleared.
    m_lastVisible = {};
    m_groups.clear();
    m_shapes.clear();
    m_outlines.clear();
    m_simplified.clear();
    m_outlineCount = 0;
    m_simplifiedCount = 0;
    m_simplifiedMode = 0;
}

// Walks a flat list in which a header precedes each polyline and its y is the index of the next
// header: y = 5 at index 0 gives first 1, count 4 and the next header at 5. Shapes hold indexes
// into this list, so it must run again whenever activeOutlines changes.
void cVectorSelection::FillGroups(const std::vector<sPolyPoint>& outlines, int count)
{
    m_antsArea.clear();
    m_shapes.clear();
    m_groups.clear();
    const int size = int(outlines.size());
    int header = 0;
    // The count may include polylines the list left out (a simplified list drops single
    // points): stop at the end of the list or at anything that is not a header.
    for (int i = 0; i < count && header < size; ++i) {
        const sPolyPoint& h = outlines[std::size_t(header)];
        const int next = h.y;
        if (h.x != Vectorizer::HeaderX || next <= header || next > size)
            break;
        sShape shape;
        shape.first = header + 1;
        shape.count = next - header - 1;
        if (shape.count > 0) {
            const sPolyPoint& p0 = outlines[std::size_t(shape.first)];
            int x0 = p0.x, y0 = p0.y, x1 = p0.x, y1 = p0.y;
            for (int k = shape.first + 1; k < next; ++k) {
                const sPolyPoint& p = outlines[std::size_t(k)];
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            shape.x0 = x0;
            shape.y0 = y0;
            // Far edges are exclusive: points from 3 to 7 give 3 to 8, so even a straight line has
            // a box with an area.
            shape.x1 = x1 + 1;
            shape.y1 = y1 + 1;
        }
        m_shapes.push_back(shape);
        header = next;
    }
}

// Follows the list in use, so while the simplified one is active the box is that of its points.
// Single points are left out, as in drawing.
RectT<double> cVectorSelection::GroupsBounds() const
{
    RectT<double> bounds;
    if (m_dirty)
        return bounds;
    for (const sShape& s : m_shapes)
        if (s.count > 1)
            bounds |= RectT<int>(s.x0, s.y0, s.x1, s.y1);
    return bounds;
}

const std::vector<cVectorSelection::sPolyPoint>& cVectorSelection::activeOutlines() const
{
    return m_simplifiedMode ? m_simplified : m_outlines;
}

void cVectorSelection::Transform(const RectT<int>& visible, const RectT<int>&, const tAffineTransform<double>& T)
{
    // The origin is compared in whole screen pixels: a move from 10.2 to 10.4 rounds to 10 both
    // times and keeps the groups.
    const int ox = roundAway(T.mapX(0, 0));
    const int oy = roundAway(T.mapY(0, 0));
    const double sx = std::hypot(T.mapX(1, 0) - T.mapX(0, 0), T.mapY(1, 0) - T.mapY(0, 0));
    const double sy = std::hypot(T.mapX(0, 1) - T.mapX(0, 0), T.mapY(0, 1) - T.mapY(0, 0));
    if (visible == m_lastVisible && std::abs(sx - m_lastSx) < 0.000001 && std::abs(sy - m_lastSy) < 0.000001
        && ox == m_lastOriginX && oy == m_lastOriginY)
        return;
    m_lastVisible = visible;
    m_lastSx = sx;
    m_lastSy = sy;
    m_lastOriginX = ox;
    m_lastOriginY = oy;

    const double s = std::max(std::abs(sx), std::abs(sy));
    // The way from the first to the last screen pixel of a source pixel, in source units: at scale
    // 4 it is 0.75, or 3 screen pixels; at scale 1 it is 0, and below 1 negative.
    const double d = 1 - 1 / s;

    // The simplified points are kept until the outline is dropped, so zooming across the limit
    // only switches lists; FillGroups has to follow each switch.
    if (s < SimplifyBelowScale) {
        if (m_simplifiedMode == 0) {
            if (m_simplified.empty())
                m_simplifiedCount = Vectorizer::Simplify(m_simplified, m_outlines, m_outlineCount);
            m_simplifiedMode = 1;
            FillGroups(m_simplified, m_simplifiedCount);
        }
    } else if (m_simplifiedMode != 0) {
        m_simplifiedMode = 0;
        FillGroups(m_outlines, m_outlineCount);
    }

    // Few shapes get a strip each; from MaxGroups on they share groups, which caps the draw calls
    // in PaintAnts.
    if (int(m_shapes.size()) < MaxGroups)
        buildFewGroups(visible, T, d);
    else
        buildManyGroups(visible, T, d);
    buildAntsArea();
}

// Marks the grid cells that the lines pass through and joins them into a few rectangles, so a
// large thin outline does not cause its whole interior to be redrawn.
void cVectorSelection::buildAntsArea()
{
    m_antsArea.clear();
    RectT<int> box;
    for (const sGroup& g : m_groups)
        if (g.inUse())
            box |= g.screen;
    if (box.isEmpty())
        return;
    // Lines are drawn a 0.375 shift away from their points, one pixel wide; end points may
    // lie on a group's far edge.
    constexpr int pad = 2;
    // Cells lie on a grid from the viewport's origin, so that runs of cells line up from row to
    // row and merge.
    const auto cellDown = [](int v, int cell) { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); };
    int cell = AntsCell;
    // cellDown rounds towards minus infinity: with cells of 16, -1 goes to cell -1, where plain
    // division would give 0 and mix both sides of the origin.
    int cx0 = cellDown(box.x0 - pad, cell), cy0 = cellDown(box.y0 - pad, cell);
    int cols = cellDown(box.x1 + pad, cell) - cx0 + 1, rows = cellDown(box.y1 + pad, cell) - cy0 + 1;
    std::vector<unsigned char> marks(std::size_t(cols) * std::size_t(rows), 0);
    const auto markBox = [&](float x0, float y0, float x1, float y1) {
        // Clamped because pieces of a line that reaches the box may lie outside the grid.
        const int c0 = std::max(0, cellDown(int(std::floor(x0)) - pad, cell) - cx0);
        const int c1 = std::min(cols - 1, cellDown(int(std::ceil(x1)) + pad, cell) - cx0);
        const int r0 = std::max(0, cellDown(int(std::floor(y0)) - pad, cell) - cy0);
        const int r1 = std::min(rows - 1, cellDown(int(std::ceil(y1)) + pad, cell) - cy0);
        for (int r = r0; r <= r1; ++r)
            std::fill_n(marks.begin() + std::ptrdiff_t(std::size_t(r) * std::size_t(cols) + std::size_t(c0)),
                        std::max(0, c1 - c0 + 1), 1);
    };
    // Points of a shape that is only partly visible may lie far off the groups' rectangles.
    const auto misses = [&](const PointT<float>& a, const PointT<float>& b) {
        return std::max(a.x, b.x) + pad < box.x0 || std::min(a.x, b.x) - pad > box.x1
               || std::max(a.y, b.y) + pad < box.y0 || std::min(a.y, b.y) - pad > box.y1;
    };
    // A long slanted line (simplified outlines) marks the cells along it, not its whole box.
    const auto markLine = [&](const PointT<float>& a, const PointT<float>& b) {
        if (misses(a, b))
            return;
        const float len = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        // A piece is at most one cell long on the longer axis: 100 pixels with cells of 16 give 7
        // pieces. Two equal points still give one.
        const int pieces = std::max(1, int(std::ceil(len / float(cell))));
        PointT<float> p = a;
        for (int i = 1; i <= pieces; ++i) {
            const float t = float(i) / float(pieces);
            const PointT<float> q(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
            markBox(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
            p = q;
        }
    };
    for (const sGroup& g : m_groups) {
        if (!g.inUse())
            continue;
        for (std::size_t i = 1; i < g.segments.size(); i += 2)
            markLine(g.segments[i - 1], g.segments[i]);
        for (std::size_t i = 1; i < g.strip.size(); ++i)
            markLine(g.strip[i - 1], g.strip[i]);
        if (g.strip.size() == 1)
            markLine(g.strip[0], g.strip[0]);
    }

    // Regions are kept small: many outlines close together coarsen the cells until the area
    // takes few rectangles, at worst one for the groups' whole box.
    constexpr int maxRuns = 1024;
    constexpr int maxRects = 64;
    for (;;) {
        // A run starts at a marked cell with no marked cell to its left: 0 1 1 0 1 has two.
        // Counting first avoids building a region from a dense grid only to discard it.
        int runs = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                runs += marks[std::size_t(r) * std::size_t(cols) + std::size_t(c)]
                        && (c == 0 || !marks[std::size_t(r) * std::size_t(cols) + std::size_t(c) - 1]);
        if (runs <= maxRuns || (cols == 1 && rows == 1)) {
            // One rectangle per run of marked cells in a row; equal runs of touching rows merge.
            m_antsArea.clear();
            for (int r = 0; r < rows; ++r) {
                const unsigned char* row = marks.data() + std::size_t(r) * std::size_t(cols);
                for (int c = 0; c < cols;) {
                    if (!row[c]) {
                        ++c;
                        continue;
                    }
                    const int start = c;
                    while (c < cols && row[c])
                        ++c;
                    m_antsArea.Include(RectT<int>((cx0 + start) * cell, (cy0 + r) * cell, (cx0 + c) * cell,
                                                  (cy0 + r + 1) * cell));
                }
            }
            if (int(m_antsArea.count()) <= maxRects || (cols == 1 && rows == 1))
                return;
        }
        // Cells twice as large: a coarse cell is marked when any of the fine ones it holds is.
        const int nx0 = cellDown(cx0, 2), ny0 = cellDown(cy0, 2);
        const int ncols = cellDown(cx0 + cols - 1, 2) - nx0 + 1, nrows = cellDown(cy0 + rows - 1, 2) - ny0 + 1;
        std::vector<unsigned char> coarse(std::size_t(ncols) * std::size_t(nrows), 0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (marks[std::size_t(r) * std::size_t(cols) + std::size_t(c)])
                    coarse[std::size_t(cellDown(cy0 + r, 2) - ny0) * std::size_t(ncols)
                           + std::size_t(cellDown(cx0 + c, 2) - nx0)] = 1;
        marks.swap(coarse);
        cell *= 2;
        cx0 = nx0;
        cy0 = ny0;
        cols = ncols;
        rows = nrows;
    }
}

// Appends one screen point per traced point. For positive d the two low bits of code pick the
// shift, and a and b carry an x or y shift on to the next point, so a line's two ends move
// together. With d = 0.75, codes 1, 3, 0 shift by (0.75, 0), (0.75, 0.75) and (0, 0.75).
void cVectorSelection::mapShape(const sShape& shape, const tAffineTransform<double>& T, double d,
                                std::vector<PointT<float>>& out) const
{
    const std::vector<sPolyPoint>& points = activeOutlines();
    // The traced points lie on inside pixels; when one source pixel spans several screen
    // pixels, the points moved inwards go back by d so the ants sit on the border pixels.
    bool a = false;
    bool b = false;
    for (int k = shape.first; k < shape.first + shape.count; ++k) {
        const sPolyPoint& p = points[std::size_t(k)];
        double x = p.x;
        double y = p.y;
        // Maps pixel centres to pixel centres: at scale 0.5 and origin 0, d is -1, so x = 10
        // becomes 9.5 and lands on 4.75, which is the centre 10.5 times 0.5, less half a pixel.
        if (d <= 0) {
            x += d / 2;
            y += d / 2;
        } else if ((p.code & 1) == 0) {
            if (a)
                x += d;
            if (b)
                y += d;
            a = b = false;
        } else if ((p.code & 2) != 0) {
            if (a)
                x += d;
            y += d;
            a = false;
            b = true;
        } else {
            x += d;
            if (b)
                y += d;
            a = true;
            b = false;
        }
        out.emplace_back(float(roundAway(T.mapX(x, y))), float(roundAway(T.mapY(x, y))));
    }
}

// Group i belongs to shape i, and a shape that is not drawable leaves its group empty. resize
// keeps the contents of old groups, so each is reset by hand.
void cVectorSelection::buildFewGroups(const RectT<int>& visible, const tAffineTransform<double>& T, double d)
{
    m_groups.resize(m_shapes.size());
    for (std::size_t i = 0; i < m_shapes.size(); ++i) {
        sGroup& g = m_groups[i];
        g.state = 0;
        g.screen = {};
        g.segments.clear();
        g.strip.clear();
        const sShape& shape = m_shapes[i];
        if (!drawable(shape, visible))
            continue;
        mapShape(shape, T, d, g.strip);
        g.state = 1;
        g.screen = screenBox(shape, visible, T);
    }
}

void cVectorSelection::buildManyGroups(const RectT<int>& visible, const tAffineTransform<double>& T, double d)
{
    const int n = int(m_shapes.size());
    // Rounded up so that no shape is left over: 250 shapes in 100 groups would give k = 3. Group
    // 83 then takes the last shape, and from group 84 on first lies past n and the loop does not
    // run.
    const int k = (n + MaxGroups - 1) / MaxGroups;
    m_groups.resize(MaxGroups);
    std::vector<PointT<float>> mapped;
    for (int gi = 0; gi < MaxGroups; ++gi) {
        sGroup& g = m_groups[std::size_t(gi)];
        g.state = 0;
        g.screen = {};
        g.segments.clear();
        g.strip.clear();
        g.segments.reserve(std::size_t(30) * std::size_t(k));
        const int first = gi * k;
        const int last = std::min(n, first + k);
        for (int si = first; si < last; ++si) {
            const sShape& shape = m_shapes[std::size_t(si)];
            if (!drawable(shape, visible))
                continue;
            mapped.clear();
            mapShape(shape, T, d, mapped);
            // Separate segments, because a strip would join the end of one shape to the start of
            // the next. Inner points are stored twice: 5 points give 8 entries.
            for (std::size_t p = 1; p < mapped.size(); ++p) {
                g.segments.push_back(mapped[p - 1]);
                g.segments.push_back(mapped[p]);
            }
            g.screen |= screenBox(shape, visible, T);
        }
        if (!g.segments.empty())
            g.state = 1;
    }
}

// Hands pending areas over once and forgets them. True means that something was pending, even if
// clipping to the view left nothing to add.
bool cVectorSelection::AddLastDirtyBackground(tRegion<int>& dirty, const RectT<int>& view)
{
    if (m_erased.isEmpty())
        return false;
    m_erased.ClipTo(view);
    if (!m_erased.isEmpty()) {
        if (dirty.isEmpty())
            dirty = m_erased;
        else
            dirty |= m_erased;
    }
    m_erased.clear();
    return true;
}

// The animation tick is ignored: the ants' area is added on each call. The result is also true
// when only old areas were pending.
bool cVectorSelection::AddDirtyBackground(tRegion<int>& dirty, const RectT<int>& view, bool)
{
    bool added = AddLastDirtyBackground(dirty, view);
    for (const RectT<int>& area : m_antsArea) {
        const RectT<int> r = area & view;
        if (r.isEmpty())
            continue;
        dirty.Include(r);
        added = true;
    }
    return added;
}

void cVectorSelection::PaintAnts(FastViewport* viewport, const tRegion<int>& region) const
{
    const QColor white(255, 255, 255);
    // A group holds either segments or a strip, so it costs one draw call. One that meets the
    // region is drawn whole, not cut to it here.
    for (const sGroup& g : m_groups) {
        if (!g.inUse() || !region.intersects(g.screen))
            continue;
        if (!g.segments.empty())
            viewport->Draw_LineAnts(g.segments.data(), g.segments.size(), false, white);
        if (!g.strip.empty())
            viewport->Draw_LineAnts(g.strip.data(), g.strip.size(), true, white);
    }
}

} // namespace Nurvo::GPU
