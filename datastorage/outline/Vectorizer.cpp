#include "datastorage/outline/Vectorizer.h"

#include "datastorage/outline/TileScan_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Nurvo::DataStorage {

using Rect = Nurvo::Detail::RectT<int>;

// The state of one Make call. Rows are kept as run lists 0, a1, b1, ..., an, bn, X1 + 1 of the
// working area W (R grown by one pixel, inside the channel): read in pairs from the first entry
// they give the outside runs, from the second the inside runs [ai, bi). Only 67 lists exist
// however tall the mask is: the row above the band, the last row of the previous band, up to 64
// band rows and the row below. A row is emitted once the row below it is known.
class Vectorizer::Maker
{
public:
    Maker(const DataChannel& channel, const Rect& r, unsigned char threshold, std::vector<sSegment>& segments)
        : channel_(channel), R(r), threshold_(threshold), segments_(segments)
    {
    }

    void Do();

private:
    static constexpr int ListCount = 67;
    using RowList = std::vector<int>;

    void buildBand(int y0, int y1, int first);
    void emitRow(int y, const RowList& above, const RowList& row, const RowList& below);
    void MakeHorizontalSegs(int a, int b, int line, const RowList& other, std::size_t& cursor, bool topEdge);
    void closeOrOpen(int x, int line, int code, int flatCode);
    void emitHorizontal(int lo, int hi, int line, int code);
    void emitVertical(int x, int start, int end, int code);

    const DataChannel& channel_;
    const Rect R;
    const unsigned char threshold_;
    std::vector<sSegment>& segments_;

    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    RowList lists_[ListCount];
    // Per band row: -1 outside, 1 inside at the column reached by the tile walk.
    int state_[ListCount] = {};
    // Per column X0 to X1: the line where an open vertical segment started, -1 when none is.
    std::vector<int> columns_;
};

void Vectorizer::Maker::Do()
{
    const auto size = channel_.size();
    X0 = std::max(R.x0 - 1, 0);
    Y0 = std::max(R.y0 - 1, 0);
    X1 = std::min(R.x1 + 1, size.width);
    Y1 = std::min(R.y1 + 1, size.height);

    const int width = X1 - X0;
    const std::size_t room = width > 8 ? std::size_t(std::max(3, width / 3)) : 3u;
    for (RowList& list : lists_)
        list.reserve(room);
    columns_.assign(std::size_t(width) + 1, -1);

    const RowList outside{0, X1 + 1};
    lists_[0] = outside;
    // first: the list of the band's first row; lists before it hold the rows above.
    int first = 1;
    for (int bandTop = Y0; bandTop < Y1;) {
        const int bandBottom = std::min(Y1, ((bandTop >> 6) + 1) << 6);
        const int rows = bandBottom - bandTop;
        buildBand(bandTop, bandBottom, first);
        const int lastList = first + rows - 1;
        const bool lastBand = bandBottom == Y1;
        if (lastBand)
            lists_[lastList + 1] = outside;
        // The row at list j is pixel row bandTop + j - first.
        const int emitEnd = lastBand ? lastList : lastList - 1;
        for (int j = 1; j <= emitEnd; ++j)
            emitRow(bandTop + j - first, lists_[j - 1], lists_[j], lists_[j + 1]);
        if (!lastBand) {
            std::swap(lists_[lastList - 1], lists_[0]);
            std::swap(lists_[lastList], lists_[1]);
            first = 2;
        }
        bandTop = bandBottom;
    }
}

// Run lists of the rows y0 to y1 - 1 (one tile row of the channel) into lists first onward.
// Uniform tiles add at most one boundary per row, however wide they are.
void Vectorizer::Maker::buildBand(int y0, int y1, int first)
{
    const int rows = y1 - y0;
    for (int i = 0; i < rows; ++i) {
        lists_[first + i].assign(1, 0);
        state_[i] = -1;
    }
    TileScan<unsigned char> tiles(channel_);
    const int perRow = channel_.tilesAcross();
    const int tileRow = y0 >> 6;
    for (int tx = X0 >> 6; tx <= (X1 - 1) >> 6; ++tx) {
        const int x0 = std::max(X0, tx << 6);
        const int x1 = std::min(X1, (tx + 1) << 6);
        tiles.open(tileRow * perRow + tx);
        if (tiles.uniform()) {
            const int s = tiles.value() > threshold_ ? 1 : -1;
            for (int i = 0; i < rows; ++i) {
                if (state_[i] != s) {
                    state_[i] = s;
                    lists_[first + i].push_back(x0);
                }
            }
            continue;
        }
        for (int i = 0; i < rows; ++i) {
            const unsigned char* row = tiles.elements() + (((y0 + i) & 63) << 6);
            RowList& list = lists_[first + i];
            int s = state_[i];
            for (int x = x0; x < x1; ++x) {
                const int p = row[x & 63] > threshold_ ? 1 : -1;
                if (p != s) {
                    s = p;
                    list.push_back(x);
                }
            }
            state_[i] = s;
        }
    }
    for (int i = 0; i < rows; ++i) {
        RowList& list = lists_[first + i];
        if (state_[i] > 0)
            list.push_back(X1);
        list.push_back(X1 + 1);
    }
}

// Top edges (against the row above) then bottom edges (against the row below) of every inside
// run, left to right. The cursors only move forward, so a row costs the runs of three rows.
void Vectorizer::Maker::emitRow(int y, const RowList& above, const RowList& row, const RowList& below)
{
    std::size_t upper = 0;
    std::size_t lower = 0;
    for (std::size_t i = 1; i + 1 < row.size(); i += 2) {
        MakeHorizontalSegs(row[i], row[i + 1], y, above, upper, true);
        MakeHorizontalSegs(row[i], row[i + 1], y + 1, below, lower, false);
    }
}

// The pieces of line `line` where the inside run [a, b) meets the outside runs of `other`.
// cursor: the index of the first outside run of `other` that may still overlap a run at or
// right of a.
void Vectorizer::Maker::MakeHorizontalSegs(int a, int b, int line, const RowList& other, std::size_t& cursor,
                                           bool topEdge)
{
    while (cursor + 1 < other.size() && other[cursor + 1] <= a)
        cursor += 2;
    for (std::size_t k = cursor; k + 1 < other.size() && other[k] < b; k += 2) {
        const int c = other[k];
        const int d = other[k + 1];
        if (d <= a)
            continue;
        const int lo = std::max(a, c);
        const int hi = std::min(b, d);
        closeOrOpen(lo, line, topEdge ? 1 : 0, topEdge ? 3 : 2);
        closeOrOpen(hi, line, topEdge ? 0 : 1, topEdge ? 2 : 3);
        emitHorizontal(lo, hi, line, topEdge ? 2 : 3);
    }
}

// A horizontal piece ends at column x: the vertical segment there starts at this line or ends
// at it. flatCode is used when it would start and end on the same line.
void Vectorizer::Maker::closeOrOpen(int x, int line, int code, int flatCode)
{
    int& start = columns_[std::size_t(x - X0)];
    if (start < 0) {
        start = line;
        return;
    }
    emitVertical(x, start, line, start == line ? flatCode : code);
    start = -1;
}

// Segments are clipped to R with its right and bottom edges counting as inside: W reaches one
// pixel beyond R only so that edges on R's border are found.
void Vectorizer::Maker::emitHorizontal(int lo, int hi, int line, int code)
{
    if (line < R.y0 || line > R.y1)
        return;
    if (lo < R.x0) {
        lo = R.x0;
        if (lo >= hi)
            return;
    }
    if (hi > R.x1) {
        hi = R.x1;
        if (hi <= lo)
            return;
    }
    segments_.push_back({lo, line, hi, line, code});
}

void Vectorizer::Maker::emitVertical(int x, int start, int end, int code)
{
    if (x < R.x0 || x > R.x1)
        return;
    if (start < R.y0) {
        start = R.y0;
        if (start >= end)
            return;
    }
    if (end > R.y1) {
        end = R.y1;
        if (end <= start)
            return;
    }
    segments_.push_back({x, start, x, end, code});
}

bool Vectorizer::fnPolyPointLess(const sPolyPoint& a, const sPolyPoint& b)
{
    if (a.y != b.y)
        return a.y < b.y;
    if (a.x != b.x)
        return a.x < b.x;
    return unsigned(a.code) < unsigned(b.code);
}

void Vectorizer::Make(const DataChannel& channel, const Rect& rect, unsigned char threshold,
                      std::vector<sSegment>& segments)
{
    segments.clear();
    Rect r = rect;
    if (!r.isEmpty()) {
        const auto size = channel.size();
        r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, size.width), std::min(r.y1, size.height)};
    }
    // The tile walk reads elements as bytes and the uniform value into one byte.
    if (r.isEmpty() || channel.elementSize() != 1)
        return;
    segments.reserve(1024);
    Maker(channel, r, threshold, segments).Do();
}

int Vectorizer::PolylineSegments(const std::vector<sSegment>& segments, std::vector<sPolyPoint>& polylines)
{
    polylines.clear();
    const std::size_t n = segments.size();
    if (n == 0)
        return 0;
    polylines.reserve(std::max<std::size_t>(3, n / 2));

    // Both ends of every segment, sorted by point and then by segment index.
    std::vector<sPolyPoint> ends;
    ends.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        ends.push_back({segments[i].x0, segments[i].y0, int(i)});
        ends.push_back({segments[i].x1, segments[i].y1, int(i)});
    }
    std::sort(ends.begin(), ends.end(), fnPolyPointLess);

    // The used marks are kept beside the list: the caller's segments are read-only.
    std::vector<char> used(n, 0);
    auto codeOf = [&](std::size_t i) { return segments[i].code & ~UsedMark; };

    int count = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (used[k])
            continue;
        used[k] = 1;
        const std::size_t header = polylines.size();
        polylines.push_back({HeaderX, 0, HeaderCode});
        polylines.push_back({segments[k].x0, segments[k].y0, codeOf(k)});
        int x = segments[k].x1;
        int y = segments[k].y1;
        int lastCode = codeOf(k);
        for (;;) {
            auto it = std::lower_bound(ends.begin(), ends.end(), sPolyPoint{x, y, 0}, fnPolyPointLess);
            while (it != ends.end() && it->x == x && it->y == y && used[std::size_t(it->code)])
                ++it;
            if (it == ends.end() || it->x != x || it->y != y)
                break;
            const sSegment& s = segments[std::size_t(it->code)];
            used[std::size_t(it->code)] = 1;
            lastCode = codeOf(std::size_t(it->code));
            polylines.push_back({x, y, lastCode});
            if (x == s.x0 && y == s.y0) {
                x = s.x1;
                y = s.y1;
            } else {
                x = s.x0;
                y = s.y0;
            }
        }
        polylines.push_back({x, y, lastCode});

        // Edges with the inside on their smaller side move one pixel inwards, so that every
        // point lies on an inside pixel; a corner point may move twice.
        for (std::size_t i = header + 1; i + 1 < polylines.size(); ++i) {
            if (polylines[i].code == 1) {
                --polylines[i].x;
                --polylines[i + 1].x;
            } else if (polylines[i].code == 3) {
                --polylines[i].y;
                --polylines[i + 1].y;
            }
        }
        polylines[header].y = int(polylines.size());
        ++count;
    }
    return count;
}

// Appends the starting points of chords that stay within about one unit of the points they
// replace. The split is at the middle index, not at the farthest point: one square root per
// chord, and the recursion depth stays logarithmic.
void Vectorizer::simplifyRange(const std::vector<sPolyPoint>& points, int first, int last,
                               std::vector<sPolyPoint>& out)
{
    while (last - first >= 2) {
        const sPolyPoint a = points[std::size_t(first)];
        const sPolyPoint b = points[std::size_t(last)];
        // 64 bits: cross products of masks wider than 32767 pixels overflow 32.
        const std::int64_t dx = std::int64_t(b.x) - a.x;
        const std::int64_t dy = std::int64_t(b.y) - a.y;
        bool good = true;
        if (dx == 0 && dy == 0) {
            for (int i = first + 1; i < last && good; ++i) {
                const std::int64_t ex = std::int64_t(points[std::size_t(i)].x) - a.x;
                const std::int64_t ey = std::int64_t(points[std::size_t(i)].y) - a.y;
                good = ex * ex + ey * ey <= 1;
            }
        } else {
            const auto length = std::int64_t(std::floor(std::sqrt(double(dx) * double(dx) + double(dy) * double(dy)) + 0.5));
            for (int i = first + 1; i < last && good; ++i) {
                const std::int64_t ex = std::int64_t(a.x) - points[std::size_t(i)].x;
                const std::int64_t ey = std::int64_t(a.y) - points[std::size_t(i)].y;
                good = std::llabs(ey * dx - ex * dy) <= length;
            }
        }
        if (good) {
            out.push_back(a);
            return;
        }
        const int middle = (first + last) / 2;
        simplifyRange(points, first, middle, out);
        first = middle;
    }
    out.push_back(points[std::size_t(first)]);
}

int Vectorizer::Simplify(std::vector<sPolyPoint>& simplified, const std::vector<sPolyPoint>& polylines, int count)
{
    const int size = int(polylines.size());
    // A header is sound when it stands where expected and names an end beyond itself inside
    // the list; the walk never trusts an index further than that.
    auto soundHeader = [&](int s) {
        return s < size && polylines[std::size_t(s)].x == HeaderX && polylines[std::size_t(s)].y > s
            && polylines[std::size_t(s)].y <= size;
    };
    if (count < 1) {
        count = 0;
        for (int s = 0; soundHeader(s); s = polylines[std::size_t(s)].y)
            ++count;
    }
    const std::size_t room = std::size_t(size) * 2 / 3;
    if (simplified.capacity() < room)
        simplified.reserve(room);

    int walked = 0;
    for (int s = 0; walked < count && soundHeader(s); ++walked) {
        const int e = polylines[std::size_t(s)].y;
        if (e - s > 2) {
            const std::size_t header = simplified.size();
            simplified.push_back({HeaderX, 0, HeaderCode});
            simplifyRange(polylines, s + 1, e - 1, simplified);
            simplified.push_back(polylines[std::size_t(e - 1)]);
            simplified[header].y = int(simplified.size());
        }
        s = e;
    }
    return walked;
}

} // namespace Nurvo::DataStorage
