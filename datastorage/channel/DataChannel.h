#pragma once

#include "base/Geometry.h"
#include "base/RefCounted.h"
#include "base/SmartPtr.h"
#include "base/tRegion.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/pixel/Channel.h"

#include <atomic>
#include <vector>

namespace Nurvo::DataStorage {

using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;
using Nurvo::Detail::tRegion;

// One channel of an image (one sample per pixel, one sample type) as a grid of 64 x 64-element
// tiles, row by row: tile (tx, ty) is entry ty * tilesAcross() + tx and every entry holds a tile.
// Copies share tiles; a writer copies a shared tile first (a tile with refCount >= 2 is never
// written); uniform tiles are replaced by the one process-wide tile of their (element size,
// value) held in the uniform-tile cache. Edge tiles (last column or row when the size is not a
// multiple of 64) carry data only in their valid part.
//
// A spin lock guards the tile list: every read of an entry that is then pinned or shared and
// every replacement. It may be held while the cache's mutex is taken, never the reverse. Readers
// of one channel may run concurrently; writers to one channel are kept apart by their callers.
class DataChannel : public RefCounted<MultiThreadedLocks>
{
public:
    // What a write cursor's done() does with a full tile: QuickProbe looks at the first and last
    // 64 bytes and marks a possibly uniform tile unknown, leaving the scan to the next reader;
    // ScanNow scans at once and hands a uniform tile to the cache (for data from plain memory).
    enum MonotoneStrategy : int { QuickProbe = 0, ScanNow = 1 };

    // Read cursor: pins one tile at a time (resolving its uniform state first). Opened on -1 or
    // any invalid index it holds no tile and data() is null.
    class TileReadOnly
    {
    public:
        TileReadOnly(const DataChannel* channel = nullptr, int index = -1);
        TileReadOnly(const TileReadOnly& other);
        TileReadOnly& operator=(const TileReadOnly& other);
        ~TileReadOnly();
        void swap(TileReadOnly& other) noexcept;

        // Unpins the current tile and pins tile `index` (-1 or out of range: none).
        void switchTo(int index);
        // The pinned tile's uniform value (one element); meaningful for a uniform tile only.
        void getMonotoneValue(void* out) const;

        const void* data() const { return data_; }
        const unsigned char* bytes() const { return data_; }
        const TileDescriptor* tile() const { return tile_; }
        int index() const { return index_; }
        const DataChannel* channel() const { return channel_; }

    private:
        void open();
        void release();

        const DataChannel* channel_ = nullptr;
        int index_ = -1;
        const unsigned char* data_ = nullptr;
        const TileDescriptor* tile_ = nullptr;
    };

    // Write cursor: write-pins one tile at a time, made private to this channel first. done()
    // (run by switchTo and the destructor) releases the pin; the last writer of a tile re-tests
    // its uniformity (edge tiles over their valid part, full tiles by the strategy).
    class TileReadWrite
    {
    public:
        // overwritten: the caller writes every element of the tile before anything reads it,
        // so a shared tile is not copied into the private one first; only an interior tile is
        // spared the copy (an edge tile's elements outside the channel keep their bytes).
        TileReadWrite(DataChannel* channel = nullptr, int index = -1, MonotoneStrategy strategy = QuickProbe,
                      bool overwritten = false);
        TileReadWrite(const TileReadWrite& other);
        TileReadWrite& operator=(const TileReadWrite& other);
        ~TileReadWrite();
        void swap(TileReadWrite& other) noexcept;

        // Finishes the current tile and opens tile `index` (-1 or out of range: none).
        void switchTo(int index);
        // Finishes the current tile: afterwards the cursor holds none (index -1).
        void done();

        void* data() const { return data_; }
        unsigned char* bytes() const { return data_; }
        TileDescriptor* tile() const { return tile_; }
        int index() const { return index_; }
        DataChannel* channel() const { return channel_; }
        MonotoneStrategy strategy() const { return strategy_; }

    private:
        void open();
        // Spin lock held, entry's tile write-pinned: copies a shared tile into a private one.
        void prepareForWrite();

        DataChannel* channel_ = nullptr;
        unsigned char* data_ = nullptr;
        TileDescriptor* tile_ = nullptr;
        int index_ = -1;
        MonotoneStrategy strategy_ = QuickProbe;
        bool overwritten_ = false;
    };

    // Type -1, no tiles.
    DataChannel();
    // Every entry shares the cached zero tile. std::runtime_error("DataChannel with element size
    // = 0") for type 0 (or any type without an element size), and for raw types above 255 bytes,
    // which a tile cannot describe. Negative sizes count as 0.
    DataChannel(const SizeT<int>& size, ChannelType type);
    DataChannel(const DataChannel& other);
    // A copy converted to `type`; tiles are shared when the types are equal. A type pair that
    // convertMemory refuses (raw and numeric types) gives an all-zero channel.
    DataChannel(const DataChannel& other, ChannelType type);
    DataChannel& operator=(const DataChannel& other);
    ~DataChannel() override;

    void swap(DataChannel& other);
    // New size; with keep the tiles both grids share stay, all others are zero. Elements that
    // become valid inside a kept edge tile read as zero, like those of new tiles.
    void resize(const SizeT<int>& size, bool keep);

    ChannelType type() const { return type_; }
    int elementSize() const { return elementSize_; }
    const SizeT<int>& size() const { return size_; }
    int width() const { return size_.width; }
    int height() const { return size_.height; }

    // Tile geometry.
    int tilesAcross() const { return tilesAcross_; }
    int tilesDown() const { return tilesDown_; }
    int tileCount() const { return tilesAcross_ * tilesDown_; }
    bool isValidTile(int index) const { return unsigned(index) < unsigned(tileCount()); }
    int tileIndex(int tx, int ty) const { return ty * tilesAcross_ + tx; }
    // Asks the processor to fetch tile `index`'s record (not its data) ahead of a cursor that will
    // open it: a walk that opens many channels' tiles one after the other otherwise waits for
    // each record in turn. Does nothing for an invalid index.
    void prefetchTile(int index) const;
    int tileIndex(const PointT<int>& tile) const { return tileIndex(tile.x, tile.y); }
    PointT<int> tilePoint(int index) const { return {index % tilesAcross_, index / tilesAcross_}; }
    // The tile's full 64 x 64 square in channel coordinates.
    RectT<int> tileRect(int index) const;
    // The square cut at the channel's width and height: the part that carries data.
    RectT<int> tileValidRect(int index) const;
    bool isEdgeTile(int index) const;

    // Tile-level operations. Invalid indices do nothing (false, no value).
    // The entry becomes the cached uniform tile of `value` (one element; null means zero).
    void tileFill(int index, const void* value);
    // The entry becomes the same tile object as src's entry srcIndex; src may be this channel.
    // Channels of different element sizes cannot share tiles: nothing happens then.
    void tileCopy(int index, const DataChannel& src, int srcIndex);
    bool isTileMonotone(int index) const;
    void getTileMonotoneValue(int index, void* out) const;
    // The tile object (no uniform-state resolution); std::out_of_range for an invalid index.
    SmartPtr<TileDescriptor> pointer_by_number(int index) const;

    // Bulk operations (DataChannelOps.cpp).
    // Every element of rect, clipped to the channel, takes value (null means zero); tiles it
    // covers become the cached uniform tile, tiles already holding value are not touched.
    void fillRect(const RectT<int>& rect, const void* value);
    // The part of src inside rect lands with rect's top-left at point, clipped to both channels
    // and converted to this channel's type; whole aligned tiles are shared. A refused type pair
    // changes nothing. src may be this channel, also with overlapping rectangles.
    void copy(const DataChannel& src, const RectT<int>& rect, const PointT<int>& point);
    // True when every element of rect (clipped) holds one value, then copied to value when not
    // null. An empty rectangle answers true and leaves value alone.
    bool isMonotone(const RectT<int>& rect, void* value) const;
    bool isMonotone(void* value) const;
    // Adds the squares of the tiles whose tile objects differ between the two channels (the
    // whole channel when the sizes differ), then clips the region to this channel.
    void fastAddDifferences(const DataChannel& other, tRegion<int>& region) const;

private:
    friend class TileReadOnly;
    friend class TileReadWrite;

    class SpinGuard;

    void lock() const;
    void unlock() const;
    // Spin lock held: resolves an unknown tile; a uniform tile that is not the cached one goes to the cache.
    void resolveLocked(int index) const;
    // Resolves the entry; true for a uniform tile, whose value is then copied to out.
    bool tileUniformValue(int index, void* out) const;
    // A kept tile that became an edge tile: a uniform valid part makes it the cached tile.
    void settleEdgeTile(int index);
    void setGeometry(const SizeT<int>& size, ChannelType type);
    void copyFrom(const DataChannel& other);
    void copyClipped(const DataChannel& src, const RectT<int>& srcRect, const PointT<int>& dstOrigin);

    ChannelType type_ = TypeU8;
    int elementSize_ = 1;
    SizeT<int> size_;
    int tilesAcross_ = 0;
    int tilesDown_ = 0;
    mutable std::vector<SmartPtr<TileDescriptor>> tiles_;
    mutable std::atomic<int> lock_{0};
};

// Region copies: every rectangle R of region (source coordinates) goes to R's origin + offset.
void copy(DataChannel& dst, const DataChannel& src, const tRegion<int>& region, const PointT<int>& offset);
// Every rectangle R of region (destination coordinates) is filled from source position p - offset.
void copy(DataChannel& dst, const tRegion<int>& region, const DataChannel& src, const PointT<int>& offset);

// Rows of rect.width() elements, row r at data + r * stride; element bytes unchanged. The parts
// of rect outside the channel are skipped (their memory is neither read nor written).
void setData(DataChannel& channel, const RectT<int>& rect, const void* data, unsigned stride);
void getData(const DataChannel& channel, const RectT<int>& rect, void* data, unsigned stride);

} // namespace Nurvo::DataStorage
