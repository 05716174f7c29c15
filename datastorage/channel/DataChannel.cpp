/*
 * Stores a channel as a grid of 64 by 64 tiles whose reference-counted descriptors may be shared
 * between slots, channels and the cache of uniform tiles. Copying a channel therefore shares
 * tiles, and a write cursor makes a private copy when it opens a shared one. A short spin lock
 * guards the tile table, while read and write locks on the descriptors cover the longer time a
 * cursor uses the data. When the last write cursor on a tile closes, the tile is tested for
 * uniformity, and a uniform one can be exchanged for the cached tile then or at a later read.
 */
#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/DataChannel_p.h"

#include "datastorage/channel/MonotoneCache.h"
#include "datastorage/pixel/ConvertMemory.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>
#include <thread>
#include <utility>

namespace Nurvo::DataStorage {

namespace {

// Goes through memcpy because the address need not be aligned for a 32-bit read.
std::uint32_t load32(const unsigned char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void spinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The write cursor's cheap test of a finished full tile: does the tile look uniform at its
// start and end? n = 64 / element size elements, at least 3, at the end form the probe.
bool probeLooksUniform(const unsigned char* d, int es)
{
    // For example, 1-byte elements give 64 and 12-byte elements give 5; 32-byte elements would
    // give 2, which is raised to 3.
    unsigned n = 64u / unsigned(es);
    if (n < 3)
        n = 3;
    const std::size_t bytes = std::size_t(es) * TileElements;
    const unsigned char* probe = d + bytes - std::size_t(n) * std::size_t(es);
    // For these sizes the probe is exactly the last 64 bytes. Once the elements inside its first
    // word are known to be equal, comparing whole words compares all elements; a 4-byte element is
    // itself one word. The loop then checks 16 words at each end of the tile.
    if (es == 1 || es == 2 || es == 4) {
        if (es == 1 && !(probe[0] == probe[1] && probe[0] == probe[2] && probe[0] == probe[3]))
            return false;
        if (es == 2 && std::memcmp(probe, probe + 2, 2) != 0)
            return false;
        const std::uint32_t w = load32(probe);
        for (int k = 0; k < 16; ++k)
            if (load32(d + bytes - 64 + 4 * k) != w || load32(d + 4 * k) != w)
                return false;
        return true;
    }
    // Other sizes compare element by element, first within the end of the tile and then its start
    // against the end. The middle is not read, so true is only a hint that a full scan is
    // worthwhile.
    for (unsigned j = 1; j < n; ++j)
        if (std::memcmp(probe, probe + std::size_t(j) * es, std::size_t(es)) != 0)
            return false;
    for (unsigned j = 0; j < n; ++j)
        if (std::memcmp(probe, d + std::size_t(j) * es, std::size_t(es)) != 0)
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Lock and resolution

void DataChannel::lock() const
{
    // The lock is not recursive: a thread that already holds it would spin here for ever. Acquire
    // order pairs with the release in unlock(), so the new holder sees the table as the previous
    // one left it.
    int spins = 0;
    for (;;) {
        int expected = 0;
        if (lock_.compare_exchange_weak(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
            return;
        // The holder only swaps pointers or scans one tile; yield when it was descheduled.
        if (++spins < 128)
            spinPause();
        else
            std::this_thread::yield();
    }
}

void DataChannel::unlock() const
{
    assert(lock_.load(std::memory_order_relaxed) == 1);
    // The weak exchange may fail for no reason and then overwrites `expected`, so it is set again
    // and the exchange repeated.
    int expected = 1;
    while (!lock_.compare_exchange_weak(expected, 0, std::memory_order_release, std::memory_order_relaxed))
        expected = 1;
}

// The caller must hold the spin lock. The slot may end up with another descriptor of the same
// contents, so a pointer or reference to the descriptor taken before the call must be read again
// from the table.
void DataChannel::resolveLocked(int index) const
{
    SmartPtr<TileDescriptor>& entry = tiles_[std::size_t(index)];
    const int state = entry->monotoneState();
    // Also a uniform tile that is not the cached one: when two channels share a tile of unknown
    // state, only the first to scan it sees 3; the other must not keep a second copy for ever.
    if (state == TileDescriptor::StateFoundUniform || (state == TileDescriptor::StateUniform && !entry->isCached()))
        MonotoneCache::cacheMonotone(entry, elementSize_);
}

// Tests and reads under one lock, so the tile cannot be exchanged between the two steps as it
// could between isTileMonotone() and getTileMonotoneValue(). `out` needs room for one element and
// stays untouched on false; the index is not checked.
bool DataChannel::tileUniformValue(int index, void* out) const
{
    SpinGuard guard(*this);
    resolveLocked(index);
    const TileDescriptor& tile = *tiles_[std::size_t(index)];
    if (tile.storedState() != TileDescriptor::StateUniform)
        return false;
    tile.getMonotoneValue(out);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Construction

DataChannel::DataChannel() = default;

// All checks come before the first assignment, so a throw leaves the geometry as it was.
void DataChannel::setGeometry(const SizeT<int>& size, ChannelType type)
{
    const int es = Nurvo::DataStorage::elementSize(type);
    if (es == 0)
        throw std::runtime_error("DataChannel with element size = 0");
    // A tile keeps its element size in 8 bits.
    if (es > 255)
        throw std::runtime_error("DataChannel with element size above 255");
    const int w = std::max(0, size.width);
    const int h = std::max(0, size.height);
    // Rounds up to whole tiles: width 64 gives 1, 130 gives 3 and 0 gives 0. The sum is formed in
    // 64 bits so that a width near the int limit does not overflow.
    const long long across = (static_cast<long long>(w) + 63) / 64;
    const long long down = (static_cast<long long>(h) + 63) / 64;
    // Tile indices are ints.
    if (across * down > INT_MAX)
        throw std::bad_alloc();
    type_ = type;
    elementSize_ = es;
    size_ = {w, h};
    tilesAcross_ = int(across);
    tilesDown_ = int(down);
}

DataChannel::DataChannel(const SizeT<int>& size, ChannelType type)
{
    setGeometry(size, type);
    tiles_.resize(std::size_t(tileCount()));
    if (tiles_.empty())
        return;
    // A null value asks for the zero tile. All slots share that one descriptor, so a new channel
    // costs only its table until something is written.
    MonotoneCache::getMonotone(tiles_[0], elementSize_, nullptr);
    std::fill(tiles_.begin() + 1, tiles_.end(), tiles_[0]);
}

// Locks only `other`, since this object is still being constructed and no other thread can know
// it. The tiles are shared, not duplicated.
void DataChannel::copyFrom(const DataChannel& other)
{
    SpinGuard guard(other);
    type_ = other.type_;
    elementSize_ = other.elementSize_;
    size_ = other.size_;
    tilesAcross_ = other.tilesAcross_;
    tilesDown_ = other.tilesDown_;
    tiles_.resize(other.tiles_.size());
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        // Resolved before sharing, so both channels point at the cached tile instead of each
        // keeping a uniform one of its own.
        other.resolveLocked(int(i));
        tiles_[i] = other.tiles_[i];
    }
}

DataChannel::DataChannel(const DataChannel& other) : RefCounted(other)
{
    copyFrom(other);
}

DataChannel::DataChannel(const DataChannel& other, ChannelType type) : RefCounted(other)
{
    {
        // The guard has its own block because copyFrom() below takes the same lock again, which
        // would never succeed while it is held here.
        SpinGuard guard(other);
        setGeometry(other.size_, type);
    }
    if (type == other.type_) {
        copyFrom(other);
        return;
    }
    tiles_.resize(std::size_t(tileCount()));
    // A refused pair (logged once here) gives a zero channel rather than one log line per tile.
    if (!convertMemory(nullptr, nullptr, type, other.type_, 0)) {
        // With a width or height of 0 there is no tile to fetch or share.
        if (!tiles_.empty()) {
            MonotoneCache::getMonotone(tiles_[0], elementSize_, nullptr);
            std::fill(tiles_.begin() + 1, tiles_.end(), tiles_[0]);
        }
        return;
    }
    // 256 bytes hold one element of any type, as setGeometry() refuses sizes above 255.
    unsigned char value[256];
    unsigned char converted[256];
    for (int i = 0; i < int(tiles_.size()); ++i) {
        // Holds a reference, so the tile outlives the spin lock and the conversion runs without
        // blocking other users of the source channel.
        SmartPtr<TileDescriptor> source;
        {
            SpinGuard guard(other);
            other.resolveLocked(i);
            source = other.tiles_[std::size_t(i)];
        }
        // A uniform tile is converted through a single element and becomes a cached uniform tile
        // here too, without a buffer of its own.
        if (source->storedState() == TileDescriptor::StateUniform) {
            source->getMonotoneValue(value);
            convertMemory(converted, value, type, other.type_, 1);
            tileFill(i, converted);
            continue;
        }
        // The slot must hold a descriptor before the cursor opens, because open() dereferences it.
        // This one is not shared, so the cursor writes straight into it. Its destructor closes the
        // tile at the end of each round.
        tiles_[std::size_t(i)] = new TileDescriptor(elementSize_);
        TileReadWrite writer(this, i, QuickProbe);
        source->lock(TileDescriptor::ReadLock);
        convertMemory(writer.data(), source->data(), type, other.type_, TileElements);
        source->unlock(TileDescriptor::ReadLock);
    }
}

DataChannel& DataChannel::operator=(const DataChannel& other)
{
    // The copy is finished before anything here changes, so a failed allocation leaves this
    // channel as it was. The former tiles go away with `copy`.
    if (this != &other) {
        DataChannel copy(other);
        swap(copy);
    }
    return *this;
}

DataChannel::~DataChannel() = default;

void DataChannel::swap(DataChannel& other)
{
    // Swapping a channel with itself would take the same spin lock twice and never return.
    if (this == &other)
        return;
    SpinGuard mine(*this);
    SpinGuard theirs(other);
    std::swap(type_, other.type_);
    std::swap(elementSize_, other.elementSize_);
    std::swap(size_, other.size_);
    std::swap(tilesAcross_, other.tilesAcross_);
    std::swap(tilesDown_, other.tilesDown_);
    tiles_.swap(other.tiles_);
}

// Exchanges an edge tile for the cached uniform one when its valid part is uniform, whatever lies
// beyond the border.
void DataChannel::settleEdgeTile(int index)
{
    SmartPtr<TileDescriptor>& entry = tiles_[std::size_t(index)];
    if (entry->storedState() == TileDescriptor::StateUniform)
        return;
    if (!entry->checkMonotone(elementSize_, tileValidRect(index)))
        return;
    unsigned char value[256];
    // The first element can stand for the tile because the top left corner of an edge tile is
    // inside the channel.
    std::memcpy(value, entry->data(), std::size_t(elementSize_));
    SmartPtr<TileDescriptor> uniform;
    MonotoneCache::getMonotone(uniform, elementSize_, value);
    // Declared after `uniform`, so it is destroyed first: the replaced tile is released only after
    // the spin lock has been given up.
    SpinGuard guard(*this);
    entry.swap(uniform);
}

void DataChannel::resize(const SizeT<int>& size, bool keep)
{
    // The new channel is built aside and swapped in at the end, so an exception on the way leaves
    // this one unchanged.
    DataChannel fresh(size, type_);
    if (keep) {
        SizeT<int> old;
        {
            SpinGuard guard(*this);
            old = size_;
            const int rows = std::min(tilesDown_, fresh.tilesDown_);
            const int cols = std::min(tilesAcross_, fresh.tilesAcross_);
            for (int ty = 0; ty < rows; ++ty)
                for (int tx = 0; tx < cols; ++tx) {
                    const int index = tileIndex(tx, ty);
                    resolveLocked(index);
                    // The same tile position can have different indices in the two grids, so each
                    // channel computes its own.
                    fresh.tiles_[std::size_t(fresh.tileIndex(tx, ty))] = tiles_[std::size_t(index)];
                }
        }
        // A kept edge tile still holds whatever its buffer had beyond the old border (earlier
        // contents, or nothing ever written): what becomes valid there reads as zero, like
        // the new tiles. fillRect skips the new zero tiles and writes only kept edge tiles.
        const SizeT<int>& now = fresh.size_;
        // Going from width 100 to 150, this zeroes columns 100 to 149 over the full new height; in
        // the kept tile that starts at column 64 these are columns 100 to 127. The next step does
        // the same for new rows.
        if (now.width > old.width)
            fresh.fillRect(RectT<int>(old.width, 0, now.width, now.height), nullptr);
        if (now.height > old.height)
            fresh.fillRect(RectT<int>(0, old.height, now.width, now.height), nullptr);
        // A kept tile that became an edge tile may now have a uniform valid part.
        const int rows = std::min(tilesDown_, fresh.tilesDown_);
        const int cols = std::min(tilesAcross_, fresh.tilesAcross_);
        // Needed after shrinking as well: from width 128 to 100, the second tile column was full
        // and now counts only up to column 99, so differing elements beyond that no longer matter.
        for (int ty = 0; ty < rows; ++ty)
            for (int tx = 0; tx < cols; ++tx) {
                const int index = fresh.tileIndex(tx, ty);
                if (fresh.isEdgeTile(index))
                    fresh.settleEdgeTile(index);
            }
    }
    swap(fresh);
}

// ---------------------------------------------------------------------------------------------
// Tile geometry and tile-level operations

RectT<int> DataChannel::tileRect(int index) const
{
    const PointT<int> t = tilePoint(index);
    return {t.x * TileSide, t.y * TileSide, t.x * TileSide + TileSide, t.y * TileSide + TileSide};
}

RectT<int> DataChannel::tileValidRect(int index) const
{
    // The tile at position (1, 0) of a 100 by 50 channel covers 64..128 by 0..64, of which 64..100
    // by 0..50 is valid.
    return tileRect(index) & RectT<int>(size_);
}

// True only for a tile that the border cuts. With width 128 the last column is full, the masked
// width is 0, and its tiles are treated like inner ones.
bool DataChannel::isEdgeTile(int index) const
{
    const PointT<int> t = tilePoint(index);
    return (t.x == tilesAcross_ - 1 && (size_.width & TileMask) != 0)
           || (t.y == tilesDown_ - 1 && (size_.height & TileMask) != 0);
}

// Replaces the slot instead of writing elements, so other users of the old tile are unaffected; a
// null value fills with zero. A write cursor still open on the old tile finds the slot changed
// when it closes and leaves the new tile in place.
void DataChannel::tileFill(int index, const void* value)
{
    if (!isValidTile(index))
        return;
    // The cache's mutex is taken before the spin lock, never inside it here.
    SmartPtr<TileDescriptor> uniform;
    MonotoneCache::getMonotone(uniform, elementSize_, value);
    SpinGuard guard(*this);
    tiles_[std::size_t(index)].swap(uniform);
}

// Copies the reference, not the elements; a later write through either channel makes its own copy.
// Source and target may be the same channel, since the two locks are taken one after the other.
void DataChannel::tileCopy(int index, const DataChannel& src, int srcIndex)
{
    // A tile of another element size would be read and written past its buffer.
    assert(src.elementSize_ == elementSize_);
    if (!isValidTile(index) || !src.isValidTile(srcIndex) || src.elementSize_ != elementSize_)
        return;
    // One lock at a time: two channels copying tiles from each other cannot deadlock.
    SmartPtr<TileDescriptor> tile;
    {
        SpinGuard guard(src);
        src.resolveLocked(srcIndex);
        tile = src.tiles_[std::size_t(srcIndex)];
    }
    SpinGuard guard(*this);
    tiles_[std::size_t(index)].swap(tile);
}

bool DataChannel::isTileMonotone(int index) const
{
    if (!isValidTile(index))
        return false;
    SpinGuard guard(*this);
    resolveLocked(index);
    return tiles_[std::size_t(index)]->storedState() == TileDescriptor::StateUniform;
}

void DataChannel::getTileMonotoneValue(int index, void* out) const
{
    if (!isValidTile(index))
        return;
    SpinGuard guard(*this);
    resolveLocked(index);
    // Does not test that the tile is uniform, so the value is meaningful only where
    // isTileMonotone() holds.
    tiles_[std::size_t(index)]->getMonotoneValue(out);
}

// The returned reference counts as a share: a write cursor opened while it is held copies the tile
// first, and the holder keeps seeing the old contents. The tile is not resolved here, so a uniform
// one may be returned that is not the cached one.
SmartPtr<TileDescriptor> DataChannel::pointer_by_number(int index) const
{
    if (!isValidTile(index))
        throw std::out_of_range("DataChannel::pointer_by_number: tile index out of range");
    SpinGuard guard(*this);
    return tiles_[std::size_t(index)];
}

// ---------------------------------------------------------------------------------------------
// Read cursor

DataChannel::TileReadOnly::TileReadOnly(const DataChannel* channel, int index)
    : channel_(channel), index_(index)
{
    open();
}

DataChannel::TileReadOnly::TileReadOnly(const TileReadOnly& other)
    : channel_(other.channel_), index_(other.index_), data_(other.data_), tile_(other.tile_)
{
    // Each cursor owns one read lock and gives back one, so a copy has to take its own.
    if (tile_)
        tile_->lock(TileDescriptor::ReadLock);
}

DataChannel::TileReadOnly& DataChannel::TileReadOnly::operator=(const TileReadOnly& other)
{
    if (this != &other) {
        // Locked before the old tile is released, because both cursors may be on the same tile and
        // its lock must not lapse in between.
        if (other.tile_)
            other.tile_->lock(TileDescriptor::ReadLock);
        release();
        channel_ = other.channel_;
        index_ = other.index_;
        data_ = other.data_;
        tile_ = other.tile_;
    }
    return *this;
}

DataChannel::TileReadOnly::~TileReadOnly()
{
    release();
}

void DataChannel::TileReadOnly::swap(TileReadOnly& other) noexcept
{
    std::swap(channel_, other.channel_);
    std::swap(index_, other.index_);
    std::swap(data_, other.data_);
    std::swap(tile_, other.tile_);
}

void DataChannel::TileReadOnly::open()
{
    data_ = nullptr;
    tile_ = nullptr;
    if (!channel_ || !channel_->isValidTile(index_))
        return;
    // Covers both the lookup and the read lock, so the slot cannot be given another tile between
    // them. Resolving comes first so that the cursor locks the tile that stays in the slot.
    SpinGuard guard(*channel_);
    channel_->resolveLocked(index_);
    const TileDescriptor* tile = channel_->tiles_[std::size_t(index_)].get();
    tile->lock(TileDescriptor::ReadLock);
    tile_ = tile;
    data_ = tile->data();
}

void DataChannel::TileReadOnly::release()
{
    // Taking the pointer out first makes a second release() harmless.
    if (const TileDescriptor* tile = std::exchange(tile_, nullptr))
        tile->unlock(TileDescriptor::ReadLock);
    data_ = nullptr;
}

void DataChannel::prefetchTile(int index) const
{
    if (!isValidTile(index))
        return;
    SpinGuard guard(*this);
    // For writing: opening a cursor changes the record's counts.
    __builtin_prefetch(tiles_[std::size_t(index)].get(), 1);
}

void DataChannel::TileReadOnly::switchTo(int index)
{
    // A cursor already on this index is not reopened, so it does not notice a tile that has since
    // been put into the slot.
    if (index == index_)
        return;
    release();
    // An index outside the channel closes the cursor: it becomes -1, and open() leaves data_ null.
    index_ = channel_ && channel_->isValidTile(index) ? index : -1;
    open();
}

void DataChannel::TileReadOnly::getMonotoneValue(void* out) const
{
    if (tile_)
        tile_->getMonotoneValue(out);
}

// ---------------------------------------------------------------------------------------------
// Write cursor

DataChannel::TileReadWrite::TileReadWrite(DataChannel* channel, int index, MonotoneStrategy strategy, bool overwritten)
    : channel_(channel), index_(index), strategy_(strategy), overwritten_(overwritten)
{
    open();
}

DataChannel::TileReadWrite::TileReadWrite(const TileReadWrite& other)
    : channel_(other.channel_), data_(other.data_), tile_(other.tile_), index_(other.index_),
      strategy_(other.strategy_), overwritten_(other.overwritten_)
{
    // The second write lock is what tells done() that another cursor is still writing, so the
    // uniformity test waits for the last of them.
    if (tile_)
        tile_->lock(TileDescriptor::WriteLock);
}

DataChannel::TileReadWrite& DataChannel::TileReadWrite::operator=(const TileReadWrite& other)
{
    if (this != &other) {
        TileReadWrite previous(other);
        swap(previous);
        // previous now holds the fields this cursor had; its destructor finishes them.
    }
    return *this;
}

DataChannel::TileReadWrite::~TileReadWrite()
{
    done();
}

void DataChannel::TileReadWrite::swap(TileReadWrite& other) noexcept
{
    std::swap(channel_, other.channel_);
    std::swap(data_, other.data_);
    std::swap(tile_, other.tile_);
    std::swap(index_, other.index_);
    std::swap(strategy_, other.strategy_);
    std::swap(overwritten_, other.overwritten_);
}

void DataChannel::TileReadWrite::open()
{
    data_ = nullptr;
    tile_ = nullptr;
    if (!channel_ || !channel_->isValidTile(index_))
        return;
    SpinGuard guard(*channel_);
    // Unlike the read cursor this does not resolve the slot first, as the contents are about to
    // change anyway.
    TileDescriptor* pinned = channel_->tiles_[std::size_t(index_)].get();
    pinned->lock(TileDescriptor::WriteLock);
    try {
        prepareForWrite();
    } catch (...) {
        // Reached when the private copy cannot be allocated. The slot still holds the original
        // tile at that point, so only the lock has to be undone, and the cursor stays without
        // data.
        pinned->unlock(TileDescriptor::WriteLock);
        throw;
    }
}

void DataChannel::TileReadWrite::prepareForWrite()
{
    SmartPtr<TileDescriptor>& entry = channel_->tiles_[std::size_t(index_)];
    // Shared with another entry, channel or the cache: write into a private copy.
    if (entry->refCount() >= 2) {
        const int es = channel_->elementSize_;
        SmartPtr<TileDescriptor> fresh(new TileDescriptor(es));
        // Keeps the shared tile alive after the slot lets go of it, for the copy and the unlock
        // below.
        SmartPtr<TileDescriptor> old = entry;
        entry = fresh;
        // The write lock taken in open() moves from the shared tile to the copy: the copy is
        // locked here and the old tile unlocked once it has been read.
        fresh->lock(TileDescriptor::WriteLock);
        // A caller that promises to overwrite everything saves the copy. An edge tile is copied
        // regardless, since elements beyond the border may not be written.
        if (!overwritten_ || channel_->isEdgeTile(index_))
            std::memcpy(fresh->data(), old->data(), std::size_t(es) * TileElements);
        old->unlock(TileDescriptor::WriteLock);
    }
    // Any earlier finding of uniformity ends here, because the contents may change from now on;
    // done() decides again.
    entry->setMonotone(false);
    tile_ = entry.get();
    data_ = tile_->data();
}

void DataChannel::TileReadWrite::switchTo(int index)
{
    if (index == index_)
        return;
    done();
    index_ = channel_ && channel_->isValidTile(index) ? index : -1;
    open();
}

void DataChannel::TileReadWrite::done()
{
    TileDescriptor* tile = std::exchange(tile_, nullptr);
    // Resetting the index lets a later switchTo() open the same tile again, and makes a second
    // done() do nothing.
    const int index = std::exchange(index_, -1);
    data_ = nullptr;
    if (!tile)
        return;
    DataChannel& channel = *channel_;
    // Only the last writer tests uniformity. A channel resized meanwhile no longer has the slot.
    if (tile->writeLockCount() != 1 || !channel.isValidTile(index)) {
        tile->unlock(TileDescriptor::WriteLock);
        return;
    }
    const int es = channel.elementSize_;
    // Edge tiles are scanned at once whatever the strategy, and only over their valid part.
    if (channel.isEdgeTile(index)) {
        if (!tile->checkMonotone(es, channel.tileValidRect(index))) {
            tile->unlock(TileDescriptor::WriteLock);
            return;
        }
        unsigned char value[256];
        std::memcpy(value, tile->data(), std::size_t(es));
        SpinGuard guard(channel);
        SmartPtr<TileDescriptor>& entry = channel.tiles_[std::size_t(index)];
        // The entry may have been given another tile since the cursor opened: leave that one.
        const bool stillOurs = entry.get() == tile;
        // The comparison with the slot comes before this unlock, because a tile no longer in the
        // slot may be gone after it. From here on `tile` is not used.
        tile->unlock(TileDescriptor::WriteLock);
        if (stillOurs)
            MonotoneCache::getMonotone(entry, es, value);
        return;
    }
    if (strategy_ == ScanNow) {
        // Opening marked the tile as not uniform; the scan has to start from an unknown state
        // instead.
        tile->setStoredState(TileDescriptor::StateUnknown);
        if (!tile->checkMonotone(es)) {
            tile->unlock(TileDescriptor::WriteLock);
            return;
        }
        SpinGuard guard(channel);
        SmartPtr<TileDescriptor>& entry = channel.tiles_[std::size_t(index)];
        const bool stillOurs = entry.get() == tile;
        tile->unlock(TileDescriptor::WriteLock);
        // The whole tile is uniform here, so the descriptor itself can go to the cache. An edge
        // tile may differ beyond the border, which is why the branch above asks for a tile made
        // from the value.
        if (stillOurs)
            MonotoneCache::cacheMonotone(entry, es);
        return;
    }
    // A uniform tile always passes the probe, so none is missed. Passing only sets the state to
    // unknown, which leaves the full scan to the next resolveLocked(); a tile that fails stays
    // marked as not uniform and costs no scan later.
    if (probeLooksUniform(tile->data(), es))
        tile->setStoredState(TileDescriptor::StateUnknown);
    tile->unlock(TileDescriptor::WriteLock);
}

} // namespace Nurvo::DataStorage
