#pragma once

#include "base/Geometry.h"

#include <atomic>
#include <cstdint>

namespace Nurvo::DataStorage {

// Tile geometry shared by every tiled structure: 64 x 64 elements, rows of 64.
constexpr int TileSide = 64;
constexpr int TileShift = 6;
constexpr int TileMask = 63;
constexpr int TileElements = TileSide * TileSide;

// Tile columns, and tiles in all, that a non-empty rectangle touches.
inline int tilesAcross(const ::Nurvo::Detail::RectT<int>& r)
{
    return (r.x1 - 1) / TileSide - r.x0 / TileSide + 1;
}

inline long tilesOf(const ::Nurvo::Detail::RectT<int>& r)
{
    return static_cast<long>(tilesAcross(r)) * ((r.y1 - 1) / TileSide - r.y0 / TileSide + 1);
}

// One 64 x 64-element tile of a data channel, without virtual functions. Element (x, y) lies at
// index y * 64 + x of the buffer. Holders (SmartPtr slots of channels and of the uniform-tile
// cache) count in refCount; cursors pin with read or write pins, which keep the tile alive after
// its slot has dropped it but never freeze its contents.
//
// Lifetime: every holder and every pin also counts in one combined atomic word; the release that
// takes that word to zero deletes the tile, so racing releases of holders and pins delete it
// exactly once. The three separate counts are kept for the decisions that read them (copy before
// writing when refCount >= 2, only the last writer re-tests uniformity).
//
// The uniform state and inline value are atomics: several channels share a tile and may scan it
// at once from different threads; concurrent scans of an unchanged tile store the same result.
class TileDescriptor
{
public:
    enum TileLock : int { ReadLock = 0, WriteLock = 1 };
    // Uniform states; StateFoundUniform is only ever returned by monotoneState(), never stored.
    enum : int { StateNotUniform = 0, StateUniform = 1, StateUnknown = 2, StateFoundUniform = 3 };

    // Counts 0, state 0, a buffer of elementSize * 4096 bytes whose contents are undefined. The
    // element size is kept in 8 bits. std::bad_alloc for an element size of 0 or less.
    explicit TileDescriptor(int elementSize);
    TileDescriptor(const TileDescriptor&) = delete;
    TileDescriptor& operator=(const TileDescriptor&) = delete;

    // Pins; never block. Any kind other than WriteLock counts as a read pin. unlock() may delete
    // the tile: the caller must not touch it afterwards unless it still holds it otherwise.
    void lock(TileLock kind) const;
    void unlock(TileLock kind) const;

    // Holder count, changed through SmartPtr<TileDescriptor> (see the intrusive hooks below).
    void addRef() const;
    void releaseRef() const;

    int refCount() const { return refCount_.load(std::memory_order_acquire); }
    int readLockCount() const { return readLockCount_.load(std::memory_order_acquire); }
    int writeLockCount() const { return writeLockCount_.load(std::memory_order_acquire); }

    unsigned char* data() const { return data_; }
    int elementSize() const { return elementSize_; }

    // The state for readers: 0 and 1 as stored; 2 (unknown) is scanned under a read pin and
    // stored, and the call returns 3 when it was this call that found the tile uniform.
    int monotoneState() const;
    // Whole-tile test: state 0 false and 1 true without reading; state 2 scans, and on success
    // stores state 1 and the inline value; on failure the state stays 2.
    bool checkMonotone(int elementSize) const;
    // Test of the valid part of an edge tile: state 1 true at once, otherwise scans the
    // rectangle (only the low 6 bits of x0, y0 count; it must lie inside one tile). Stores nothing.
    bool checkMonotone(int elementSize, const Nurvo::Detail::RectT<int>& valid) const;
    // Stores state 1 or 0; with 1 the first 4 bytes of the buffer become the inline value.
    void setMonotone(bool uniform) const;
    // Copies one element of the uniform value to out: the inline value for sizes up to 4, the
    // buffer's first element (under a read pin) above. Does not look at the state.
    void getMonotoneValue(void* out) const;

    // The stored state without scanning, and a plain store of it (the write cursor marks a
    // written tile unknown so that the next reader scans it).
    int storedState() const { return monotoneStatus_.load(std::memory_order_acquire); }
    void setStoredState(int state) const { monotoneStatus_.store(state, std::memory_order_release); }

    // Set by the uniform-tile cache on the tiles it holds: a uniform tile in a channel that is
    // not the cached one (another channel's scan found it first) is handed to the cache again.
    bool isCached() const { return cached_.load(std::memory_order_relaxed); }
    void setCached() const { cached_.store(true, std::memory_order_relaxed); }

    // Tiles alive in the process (constructed and not yet deleted), for leak checks.
    static long liveCount();

private:
    ~TileDescriptor();
    // Drops one holder or pin from the combined count; the last one deletes the tile.
    void dropHold() const;
    void storeInlineValue() const;
    bool scanWhole(int elementSize) const;

    mutable std::atomic<int> refCount_{0};
    mutable std::atomic<int> readLockCount_{0};
    mutable std::atomic<int> writeLockCount_{0};
    mutable std::atomic<std::uint32_t> monotoneValue_{0};
    unsigned char* data_ = nullptr;
    mutable std::atomic<int> monotoneStatus_{StateNotUniform};
    unsigned char elementSize_ = 0;
    mutable std::atomic<bool> cached_{false};
    // refCount + readLockCount + writeLockCount, raised before and lowered after them.
    mutable std::atomic<int> holds_{0};
};

// SmartPtr<TileDescriptor> counts through these (found by argument-dependent lookup): a release
// deletes only when no pin remains either.
inline void intrusiveAddRef(const TileDescriptor* tile) { tile->addRef(); }
inline void intrusiveRelease(const TileDescriptor* tile) { tile->releaseRef(); }
inline int intrusiveRefCount(const TileDescriptor* tile) { return tile->refCount(); }

} // namespace Nurvo::DataStorage
