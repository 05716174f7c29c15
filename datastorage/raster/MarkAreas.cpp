/*
 * Labels connected areas of an 8-bit channel tile by tile and gathers a record for each. The first
 * pass gives provisional labels, joining a pixel or uniform tile with its neighbours above and to
 * the left, and notes in a union-find table which labels turn out to be one area. Only when all
 * tiles are done are the roots final, so a second pass then rewrites the label channel and a third
 * folds the records together. Throughout the first two passes the record of label n is element n -
 * 1 of the areas.
 */
#include "datastorage/raster/MarkedArea.h"

#include "datastorage/channel/DataChannel.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Nurvo::DataStorage {

namespace {

constexpr ChannelType kLabelElement = 4; // raw 32-bit labels

// Union-find over labels; label 0 is the background. Uniting always keeps the smaller root, so
// every area ends with the smallest label it was given. Lookups halve paths, which shortens
// chains without changing any root.
class LabelTable
{
public:
    LabelTable() : m_parent{0} {}

    // Each step points a label at its grandparent: with 3 -> 2 -> 1, looking up 3 links it
    // straight to 1. Label 0 is its own parent, so background stays 0.
    int root(int label)
    {
        while (m_parent[std::size_t(label)] != label) {
            const int up = m_parent[std::size_t(label)];
            m_parent[std::size_t(label)] = m_parent[std::size_t(up)];
            label = up;
        }
        return label;
    }
    // Roots a and b (either may be 0): the surviving root.
    int unite(int a, int b)
    {
        // Background never enters a union; the other label is returned and the table does not
        // change.
        if (a == 0)
            return b;
        if (b == 0 || a == b)
            return a;
        if (a < b) {
            m_parent[std::size_t(b)] = a;
            return a;
        }
        m_parent[std::size_t(a)] = b;
        return b;
    }
    int add()
    {
        // Entry 0 is the background, so the first label is 1.
        const int label = int(m_parent.size());
        m_parent.push_back(label);
        return label;
    }

private:
    std::vector<int> m_parent;
};

void addTile(std::vector<int>& tiles, int t)
{
    // Tiles are visited in increasing index order: a new index is never below the last one.
    if (tiles.empty() || tiles.back() != t)
        tiles.push_back(t);
}

// Both lists must be ascending; a tile found in both is kept once, so {0, 2} and {2, 5} give {0,
// 2, 5}.
void mergeTiles(std::vector<int>& into, const std::vector<int>& from)
{
    std::vector<int> merged;
    merged.reserve(into.size() + from.size());
    std::set_union(into.begin(), into.end(), from.begin(), from.end(), std::back_inserter(merged));
    into.swap(merged);
}

} // namespace

bool markAreas(DataChannel& labels, std::vector<MarkedArea>& areas, const DataChannel* source, int value,
               MarkedArea::ValueMode valueMode, MarkedArea::StatMode statMode)
{
    areas.clear();
    areas.reserve(8);
    const SizeT<int> size = source ? source->size() : SizeT<int>();
    // Labels are built in a separate channel and swapped in at the end, so the source stays
    // readable even if it is the same object as labels.
    DataChannel work(size, kLabelElement);
    if (!source || source->type() != TypeU8 || size.isEmpty()) {
        labels.swap(work);
        return true;
    }
    const bool notEqual = valueMode == MarkedArea::ValueNotEqual;
    const bool statRect = (statMode & MarkedArea::StatRect) != 0;
    const bool statTiles = (statMode & MarkedArea::StatTiles) != 0;
    // With value 7 and ValueNotEqual, sample 7 is out and 9 is in. A value outside 0..255 equals
    // no sample, so it selects nothing or, with ValueNotEqual, everything.
    auto isIn = [&](unsigned char s) { return (int(s) == value) != notEqual; };

    const int across = source->tilesAcross();
    const int down = source->tilesDown();
    LabelTable table;
    // Sized in whole tiles, because a mixed tile writes all 64 border entries even at the image
    // edge. The zeros act as background above the first row and left of the first column.
    std::vector<int> topLabels(std::size_t(across) * 64, 0);
    std::vector<int> leftLabels(std::size_t(down) * 64, 0);
    std::vector<unsigned char> touched;
    std::vector<int> tileLabels(TileElements);

    // Adds the label and its record together, which keeps record n - 1 matched to label n.
    auto newArea = [&](const RectT<int>& rect, int pixels) {
        const int label = table.add();
        MarkedArea area;
        area.label = label;
        area.rect = rect;
        area.pixelCount = pixels;
        areas.push_back(std::move(area));
        return label;
    };

    // Pass 1: labels, with the labels of the row above and the column to the left of each tile
    // kept in the two border vectors.
    for (int ty = 0; ty < down; ++ty)
        for (int tx = 0; tx < across; ++tx) {
            const int t = ty * across + tx;
            const RectT<int> rect = source->tileValidRect(t);
            const int w = rect.width(), h = rect.height();
            if (source->isTileMonotone(t)) {
                unsigned char v;
                source->getTileMonotoneValue(t, &v);
                int label = 0;
                if (isIn(v)) {
                    // Every area touching the top or left border joins through this tile. Top
                    // labels 1 and 3 with left label 2 all end at root 1; records 2 and 3 wait for
                    // the last pass.
                    for (int x = rect.x0; x < rect.x1; ++x)
                        label = table.unite(label, table.root(topLabels[std::size_t(x)]));
                    for (int y = rect.y0; y < rect.y1; ++y)
                        label = table.unite(label, table.root(leftLabels[std::size_t(y)]));
                    if (label == 0) {
                        label = newArea(rect, w * h);
                        if (statTiles)
                            areas.back().tiles.push_back(t);
                    } else {
                        MarkedArea& area = areas[std::size_t(label - 1)];
                        if (statTiles)
                            addTile(area.tiles, t);
                        if (statRect)
                            area.rect |= rect;
                        area.pixelCount += w * h;
                    }
                    work.tileFill(t, &label);
                }
                // Written for background tiles too: a stale label left here would connect areas
                // across the gap.
                std::fill_n(topLabels.begin() + rect.x0, w, label);
                std::fill_n(leftLabels.begin() + rect.y0, h, label);
                continue;
            }

            // One flag per record, grown with each new area, so that a tile is listed once per
            // label rather than once per pixel.
            touched.assign(areas.size(), 0);
            // Pixels that are out are skipped below, so labels from the previous mixed tile must
            // be cleared first.
            std::fill(tileLabels.begin(), tileLabels.end(), 0);
            {
                DataChannel::TileReadOnly reader(source, t);
                const unsigned char* data = reader.bytes();
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const int i = y * 64 + x;
                        if (!isIn(data[i]))
                            continue;
                        // Looking left and up is enough, since the right and lower neighbours look
                        // back when their turn comes. On a tile's first column or row the
                        // neighbour comes from the border vectors.
                        const int a = x > 0 ? tileLabels[std::size_t(i - 1)] : leftLabels[std::size_t(rect.y0 + y)];
                        const int b = y > 0 ? tileLabels[std::size_t(i - 64)] : topLabels[std::size_t(rect.x0 + x)];
                        const int ra = table.root(a), rb = table.root(b);
                        int label;
                        if (ra == 0 && rb == 0) {
                            // Starts at 0 pixels because the shared increment below counts this
                            // one.
                            label = newArea(RectT<int>(rect.x0 + x, rect.y0 + y, rect.x0 + x + 1, rect.y0 + y + 1), 0);
                            touched.push_back(0);
                        } else {
                            // Where two arms of a U meet, labels 1 and 2 unite to 1. Pixels
                            // already labelled 2 keep that label until the second pass.
                            label = table.unite(ra, rb);
                        }
                        tileLabels[std::size_t(i)] = label;
                        // Taken after newArea, whose push_back may move the records.
                        MarkedArea& area = areas[std::size_t(label - 1)];
                        if (statRect)
                            area.rect |= RectT<int>(rect.x0 + x, rect.y0 + y, rect.x0 + x + 1, rect.y0 + y + 1);
                        touched[std::size_t(label - 1)] = 1;
                        ++area.pixelCount;
                    }
            }
            {
                DataChannel::TileReadWrite writer(&work, t, DataChannel::QuickProbe);
                std::memcpy(writer.data(), tileLabels.data(), TileElements * sizeof(int));
            }
            // The last row and column become the borders for the tiles below and to the right.
            for (int x = 0; x < 64; ++x)
                topLabels[std::size_t(rect.x0 + x)] = tileLabels[std::size_t(63 * 64 + x)];
            for (int y = 0; y < 64; ++y)
                leftLabels[std::size_t(rect.y0 + y)] = tileLabels[std::size_t(y * 64 + 63)];
            if (statTiles)
                for (std::size_t k = 0; k < touched.size(); ++k)
                    if (touched[k])
                        addTile(areas[k].tiles, t);
        }

    // Pass 2: every label becomes its area's root; uniform label tiles stay uniform.
    for (int t = 0; t < work.tileCount(); ++t) {
        if (work.isTileMonotone(t)) {
            int v;
            work.getTileMonotoneValue(t, &v);
            // A label in a uniform tile may have lost its root to a merge in a later tile.
            const int r = v != 0 ? table.root(v) : 0;
            if (r != v)
                work.tileFill(t, &r);
            continue;
        }
        const RectT<int> rect = work.tileValidRect(t);
        DataChannel::TileReadWrite writer(&work, t, DataChannel::QuickProbe);
        int* data = static_cast<int*>(writer.data());
        for (int y = 0; y < rect.height(); ++y)
            for (int x = 0; x < rect.width(); ++x) {
                int& l = data[y * 64 + x];
                if (l != 0)
                    l = table.root(l);
            }
    }

    // Pass 3: the records of merged labels go into their root's record. Records are removed
    // from the end, so the record of root r is still element r - 1.
    for (std::size_t i = areas.size(); i-- > 1;) {
        MarkedArea& area = areas[i];
        const int r = table.root(area.label);
        if (r == area.label)
            continue;
        MarkedArea& into = areas[std::size_t(r - 1)];
        into.pixelCount += area.pixelCount;
        if (statRect)
            into.rect |= area.rect;
        if (statTiles)
            mergeTiles(into.tiles, area.tiles);
        // Erased only after its contents are merged. Just the records behind it shift, and those
        // were already handled, so ascending label order is kept.
        areas.erase(areas.begin() + std::ptrdiff_t(i));
    }

    labels.swap(work);
    return true;
}

} // namespace Nurvo::DataStorage
