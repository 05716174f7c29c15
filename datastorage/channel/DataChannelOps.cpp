// Rectangle- and region-level operations of DataChannel: fill, copy with conversion, memory
// exchange, uniformity queries and tile differences. All of them go through the tile cursors and
// share or replace whole tiles wherever that is possible.
#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/DataChannel_p.h"

#include "datastorage/channel/MonotoneCache.h"
#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/pixel/FillBySample.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Nurvo::DataStorage {

namespace {

// Stands in for a null fill value. It has room for the largest element, since a channel refuses
// types above 255 bytes, so comparing or filling with elementSize() bytes stays inside the array.
const unsigned char kZeroElement[256] = {};

// Tile columns (or rows) a non-empty span of non-negative coordinates touches: [first, last).
struct TileSpan
{
    int first;
    int last;
};

// The last coordinate inside the span is to - 1, so a span ending exactly on a tile border leaves
// the next tile out. With 64-element tiles, 60 to 130 gives 0 to 3 (tiles 0, 1 and 2), while 60 to
// 128 gives 0 to 2.
TileSpan tileSpan(int from, int to)
{
    return {from >> TileShift, ((to - 1) >> TileShift) + 1};
}

// Byte offset of channel element (x, y) inside its tile.
std::size_t offsetInTile(int x, int y, int es)
{
    // Only the position within the tile counts, so the caller must have the tile that contains (x,
    // y) pinned. For x = 70, y = 65 and 4-byte elements, this is (1 * 64 + 6) * 4 = 280.
    return (std::size_t(y & TileMask) * TileSide + std::size_t(x & TileMask)) * std::size_t(es);
}

// One row piece between a tile and plain memory. Whole tile rows of the common element sizes
// are copied with a constant size, which the compiler inlines: a call per 64-byte row would
// cost more than the copy.
void copyRow(unsigned char* dst, const unsigned char* src, std::size_t bytes)
{
    switch (bytes) {
    case 64: std::memcpy(dst, src, 64); break;
    case 128: std::memcpy(dst, src, 128); break;
    case 256: std::memcpy(dst, src, 256); break;
    default: std::memcpy(dst, src, bytes); break;
    }
}

// Compares bit patterns, whatever the sample type: for 4-byte floats, 0.0 and -0.0 count as
// different and two NaNs with the same bits as equal. Elements go through memcpy, so the pointers
// need no particular alignment.
template <class T>
bool rowsEqualAs(const unsigned char* p, int width, int height, const unsigned char* ref)
{
    T v;
    std::memcpy(&v, ref, sizeof v);
    for (int r = 0; r < height; ++r) {
        // The step is a full tile row even when the piece is narrower, because the piece lies
        // inside a tile.
        const unsigned char* row = p + std::size_t(r) * TileSide * sizeof(T);
        for (int c = 0; c < width; ++c) {
            T e;
            std::memcpy(&e, row + std::size_t(c) * sizeof(T), sizeof e);
            if (e != v)
                return false;
        }
    }
    return true;
}

// Every element of a width x height piece of a tile (rows 64 elements apart) equals ref.
bool pieceEquals(const unsigned char* p, int width, int height, int es, const unsigned char* ref)
{
    // The common element sizes compare as one integer each; other sizes, such as 3 or 8 bytes,
    // take the memcmp loop.
    switch (es) {
    case 1: return rowsEqualAs<std::uint8_t>(p, width, height, ref);
    case 2: return rowsEqualAs<std::uint16_t>(p, width, height, ref);
    case 4: return rowsEqualAs<std::uint32_t>(p, width, height, ref);
    default:
        for (int r = 0; r < height; ++r) {
            const unsigned char* row = p + std::size_t(r) * TileSide * std::size_t(es);
            for (int c = 0; c < width; ++c)
                if (std::memcmp(row + std::size_t(c) * es, ref, std::size_t(es)) != 0)
                    return false;
        }
        return true;
    }
}

} // namespace

void DataChannel::fillRect(const RectT<int>& rect, const void* value)
{
    if (!value)
        value = kZeroElement;
    if (rect.isEmpty())
        return;
    // Clipping makes the coordinates non-negative and the check below rules out an empty result,
    // which is what tileSpan needs.
    const RectT<int> r = rect & RectT<int>(size_);
    if (r.isEmpty())
        return;
    const int es = elementSize_;
    const TileSpan cols = tileSpan(r.x0, r.x1);
    const TileSpan rows = tileSpan(r.y0, r.y1);
    // Taken once for every covered tile: a fill costs a pointer swap per tile.
    SmartPtr<TileDescriptor> uniform;
    unsigned char current[256];
    for (int ty = rows.first; ty < rows.last; ++ty)
        for (int tx = cols.first; tx < cols.last; ++tx) {
            const int index = tileIndex(tx, ty);
            // A tile that already holds the value is skipped even when rect covers just part of
            // it. That saves opening a writer, which would turn a shared tile into a private copy
            // for no change.
            if (tileUniformValue(index, current) && std::memcmp(current, value, std::size_t(es)) == 0)
                continue;
            const RectT<int> extent = tileValidRect(index);
            const RectT<int> piece = extent & r;
            // Compared with the valid part, not the 64 x 64 square, so edge tiles can be replaced
            // whole too. In a channel 100 wide, column 1 carries x 64 to 100, and a rect reaching
            // x = 100 covers it across.
            if (piece == extent) {
                // Fetched on the first fully covered tile, so a fill that touches tiles only in
                // part does not ask for it here.
                if (!uniform)
                    MonotoneCache::getMonotone(uniform, es, value);
                // The local copy leaves uniform intact for the next tile. After the swap it holds
                // the entry's old tile, and because it is declared before the guard it is
                // destroyed after the lock is released, so freeing a tile does not lengthen the
                // time the spin lock is held.
                SmartPtr<TileDescriptor> tile = uniform;
                SpinGuard guard(*this);
                tiles_[std::size_t(index)].swap(tile);
                continue;
            }
            // Partly covered tile: the cursor makes it private and keeps the elements outside the
            // piece. Its destructor, at the end of this iteration, drops the pin and starts the
            // uniformity test.
            TileReadWrite writer(this, index, QuickProbe);
            fillBySample2D(writer.bytes() + offsetInTile(piece.x0, piece.y0, es), value, es, piece.width(),
                           piece.height(), TileSide * es);
        }
}

void DataChannel::copy(const DataChannel& src, const RectT<int>& rect, const PointT<int>& point)
{
    // A refused pair of types changes nothing (convertMemory logs the refusal).
    if (src.type_ != type_ && !convertMemory(nullptr, nullptr, type_, src.type_, 0))
        return;
    if (rect.isEmpty())
        return;
    // Clipping the source can move its top-left corner, and the target must move by the same
    // amount. For rect x from -10 to 50 and point.x = 5, s.x0 is 0 and the first copied column
    // lands at 5 + 0 + 10 = 15.
    const RectT<int> s = rect & RectT<int>(src.size());
    if (s.isEmpty())
        return;
    // In 64 bits: a far-away point must not overflow while it is clipped.
    const long long dx0 = static_cast<long long>(point.x) + s.x0 - rect.x0;
    const long long dy0 = static_cast<long long>(point.y) + s.y0 - rect.y0;
    const long long cx0 = std::max(dx0, 0LL);
    const long long cy0 = std::max(dy0, 0LL);
    const long long cx1 = std::min(dx0 + s.width(), static_cast<long long>(size_.width));
    const long long cy1 = std::min(dy0 + s.height(), static_cast<long long>(size_.height));
    if (cx1 <= cx0 || cy1 <= cy0)
        return;
    // The casts lose nothing, as the values now lie between 0 and the channel's size. What was cut
    // from the target is cut from the source as well: with s.x0 = 0 and dx0 = -20, cx0 is 0 and
    // reading starts at source column 20.
    const RectT<int> dst{int(cx0), int(cy0), int(cx1), int(cy1)};
    const RectT<int> from(int(s.x0 + (cx0 - dx0)), int(s.y0 + (cy0 - dy0)), int(s.x0 + (cx1 - dx0)),
                          int(s.y0 + (cy1 - dy0)));
    if (&src == this && from.overlaps(dst)) {
        // Overlapping copy within one channel: read from a snapshot (it shares every tile).
        const DataChannel snapshot(*this);
        // Because the snapshot holds a second reference to each tile, writers copy a tile before
        // changing it, and the snapshot goes on showing the values from before the copy.
        copyClipped(snapshot, from, dst.origin());
        return;
    }
    copyClipped(src, from, dst.origin());
}

// Expects a non-empty rectangle already clipped so that it lies inside src and, once moved to
// `to`, inside this channel. It walks the source tiles and, for each, the destination tiles its
// moved part touches, at most four of them.
void DataChannel::copyClipped(const DataChannel& src, const RectT<int>& from, const PointT<int>& to)
{
    const int es = elementSize_;
    const int ses = src.elementSize_;
    const int dx = to.x - from.x0;
    const int dy = to.y - from.y0;
    unsigned char value[256];
    unsigned char converted[256];
    const TileSpan srcCols = tileSpan(from.x0, from.x1);
    const TileSpan srcRows = tileSpan(from.y0, from.y1);
    for (int sty = srcRows.first; sty < srcRows.last; ++sty)
        for (int stx = srcCols.first; stx < srcCols.last; ++stx) {
            const int srcIndex = src.tileIndex(stx, sty);
            // From here on rectangles are in destination coordinates. With dx = 10, source columns
            // 0 to 64 become 10 to 74 and are written as two pieces, 10 to 64 in tile column 0 and
            // 64 to 74 in column 1.
            const RectT<int> part = (src.tileRect(srcIndex) & from).translated(dx, dy);
            const TileSpan cols = tileSpan(part.x0, part.x1);
            const TileSpan rows = tileSpan(part.y0, part.y1);
            for (int ty = rows.first; ty < rows.last; ++ty)
                for (int tx = cols.first; tx < cols.last; ++tx) {
                    const int index = tileIndex(tx, ty);
                    const RectT<int> piece = tileRect(index) & part;
                    if (piece.isEmpty())
                        continue;
                    if (piece.width() == TileSide && piece.height() == TileSide && es == ses) {
                        tileCopy(index, src, srcIndex);
                        continue;
                    }
                    TileReadWrite writer(this, index, QuickProbe);
                    unsigned char* target = writer.bytes() + offsetInTile(piece.x0, piece.y0, es);
                    // A uniform source tile needs no cursor: its one value is converted once, if
                    // the types differ, and then repeated over the piece.
                    if (src.tileUniformValue(srcIndex, value)) {
                        const unsigned char* fill = value;
                        if (src.type_ != type_) {
                            convertMemory(converted, value, type_, src.type_, 1);
                            fill = converted;
                        }
                        fillBySample2D(target, fill, es, piece.width(), piece.height(), TileSide * es);
                        continue;
                    }
                    const TileReadOnly reader(&src, srcIndex);
                    // Subtracting dx and dy leads back to source coordinates: with dx = 10, the
                    // piece starting at column 64 is read from source column 54. The offset uses
                    // the source element size, since the two tiles can differ in bytes per
                    // element.
                    const unsigned char* source = reader.bytes() + offsetInTile(piece.x0 - dx, piece.y0 - dy, ses);
                    convertMemory2D(target, source, type_, src.type_, piece.width(), piece.height(), es, ses,
                                    TileSide * es, TileSide * ses);
                }
        }
}

void copy(DataChannel& dst, const DataChannel& src, const tRegion<int>& region, const PointT<int>& offset)
{
    for (const RectT<int>& r : region)
        dst.copy(src, r, offset + r.origin());
}

void copy(DataChannel& dst, const tRegion<int>& region, const DataChannel& src, const PointT<int>& offset)
{
    for (const RectT<int>& r : region) {
        // Going back by offset gives the source area. For columns 100 to 150 and offset 30 that is
        // 70 to 120; a source 100 wide cuts it to 70 to 100, and adding the offset to the clipped
        // origin still puts it at column 100.
        RectT<int> s = r.translated(-offset.x, -offset.y);
        if (!s.isEmpty())
            s &= RectT<int>(src.size());
        if (!s.isEmpty())
            dst.copy(src, s, offset + s.origin());
    }
}

void setData(DataChannel& channel, const RectT<int>& rect, const void* data, unsigned stride)
{
    // Clipped, so that a rectangle reaching outside the channel cannot write outside a tile.
    const RectT<int> r = rect & RectT<int>(channel.size());
    if (r.isEmpty())
        return;
    const int es = channel.elementSize();
    const unsigned char* memory = static_cast<const unsigned char*>(data);
    const TileSpan cols = tileSpan(r.x0, r.x1);
    const TileSpan rows = tileSpan(r.y0, r.y1);
    // ScanNow: tiles imported from memory that turn out uniform are shared at once.
    DataChannel::TileReadWrite writer(&channel, -1, DataChannel::ScanNow);
    for (int ty = rows.first; ty < rows.last; ++ty)
        for (int tx = cols.first; tx < cols.last; ++tx) {
            const int index = channel.tileIndex(tx, ty);
            const RectT<int> piece = channel.tileRect(index) & r;
            writer.switchTo(index);
            const std::size_t bytes = std::size_t(piece.width()) * std::size_t(es);
            // Memory positions count from the unclipped rect, because data describes all of it. If
            // rect.x0 is -8 and elements take 2 bytes, the first 16 bytes of each row are skipped.
            for (int y = piece.y0; y < piece.y1; ++y)
                copyRow(writer.bytes() + offsetInTile(piece.x0, y, es),
                        memory + std::size_t(y - rect.y0) * stride + std::size_t(piece.x0 - rect.x0) * es, bytes);
        }
    // Finishes the last tile, which no further switchTo would do.
    writer.done();
}

void getData(const DataChannel& channel, const RectT<int>& rect, void* data, unsigned stride)
{
    const RectT<int> r = rect & RectT<int>(channel.size());
    if (r.isEmpty())
        return;
    const int es = channel.elementSize();
    unsigned char* memory = static_cast<unsigned char*>(data);
    const TileSpan cols = tileSpan(r.x0, r.x1);
    const TileSpan rows = tileSpan(r.y0, r.y1);
    // Reading through this cursor leaves shared tiles shared, unlike a write cursor, which would
    // make each one private.
    DataChannel::TileReadOnly reader(&channel, -1);
    for (int ty = rows.first; ty < rows.last; ++ty)
        for (int tx = cols.first; tx < cols.last; ++tx) {
            const int index = channel.tileIndex(tx, ty);
            const RectT<int> piece = channel.tileRect(index) & r;
            reader.switchTo(index);
            const std::size_t bytes = std::size_t(piece.width()) * std::size_t(es);
            for (int y = piece.y0; y < piece.y1; ++y)
                copyRow(memory + std::size_t(y - rect.y0) * stride + std::size_t(piece.x0 - rect.x0) * es,
                        reader.bytes() + offsetInTile(piece.x0, y, es), bytes);
        }
}

bool DataChannel::isMonotone(const RectT<int>& rect, void* value) const
{
    if (rect.isEmpty())
        return true;
    const RectT<int> r = rect & RectT<int>(size_);
    if (r.isEmpty())
        return true;
    const int es = elementSize_;
    unsigned char reference[256];
    unsigned char current[256];
    // The first tile visited supplies the reference value, and everything after it is compared
    // with that.
    bool haveReference = false;
    const TileSpan cols = tileSpan(r.x0, r.x1);
    const TileSpan rows = tileSpan(r.y0, r.y1);
    for (int ty = rows.first; ty < rows.last; ++ty)
        for (int tx = cols.first; tx < cols.last; ++tx) {
            const int index = tileIndex(tx, ty);
            if (tileUniformValue(index, current)) {
                if (!haveReference) {
                    std::memcpy(reference, current, std::size_t(es));
                    haveReference = true;
                } else if (std::memcmp(reference, current, std::size_t(es)) != 0) {
                    return false;
                }
                continue;
            }
            const RectT<int> extent = tileValidRect(index);
            // A tile known not to be uniform over all it carries: no need to read it.
            if (r.contains(extent))
                return false;
            // The tile is not uniform as a whole, but the part inside rect still may be, so its
            // elements have to be read.
            const RectT<int> piece = extent & r;
            const TileReadOnly reader(this, index);
            const unsigned char* p = reader.bytes() + offsetInTile(piece.x0, piece.y0, es);
            // With no reference yet, the piece's own first element becomes it, and the comparison
            // below then tests the piece against itself.
            if (!haveReference) {
                std::memcpy(reference, p, std::size_t(es));
                haveReference = true;
            }
            if (!pieceEquals(p, piece.width(), piece.height(), es, reference))
                return false;
        }
    // Reached only when all tiles agreed, so a false answer leaves value unchanged.
    if (value && haveReference)
        std::memcpy(value, reference, std::size_t(es));
    return true;
}

bool DataChannel::isMonotone(void* value) const
{
    return isMonotone(RectT<int>(size_), value);
}

void DataChannel::fastAddDifferences(const DataChannel& other, tRegion<int>& region) const
{
    if (&other == this)
        return;
    const RectT<int> whole(size_);
    // Tile indices name the same squares only in grids of the same shape, so channels of different
    // sizes are not compared tile by tile.
    if (other.size_ != size_) {
        region.Include(whole);
        return;
    }
    // The region already is the whole channel, so no difference could add to it.
    if (region.count() == 1 && region.BoundsBox() == whole)
        return;
    // One channel's lock at a time (the tiles are held while compared): two threads comparing
    // the same pair of channels in opposite directions cannot deadlock.
    const int count = tileCount();
    for (int i = 0; i < count; ++i) {
        SmartPtr<TileDescriptor> mine;
        {
            SpinGuard guard(*this);
            // Resolving first brings uniform tiles to the one cached object for their value, so
            // two channels filled separately with the same value compare as equal. Tiles that are
            // not uniform match only if shared: separate tiles with the same contents are reported
            // as different.
            resolveLocked(i);
            // Holding a reference keeps the tile alive after the lock is released, so its address
            // cannot be reused by another tile before the comparison.
            mine = tiles_[std::size_t(i)];
        }
        bool same;
        {
            SpinGuard guard(other);
            other.resolveLocked(i);
            same = other.tiles_[std::size_t(i)] == mine;
        }
        if (!same)
            region.Include(tileRect(i));
    }
    // Edge tiles were added as full squares: in a channel 100 wide, tile column 1 adds 64 to 128
    // and is cut to 64 to 100 here. Anything the caller's region already held outside the channel
    // is cut off too.
    region.ClipTo(whole);
}

} // namespace Nurvo::DataStorage
