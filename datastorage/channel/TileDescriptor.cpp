/*
 * Owns the element buffer of one tile, counts who keeps it alive and remembers whether its
 * elements are all equal. References and locks each take a hold, and whoever drops the last hold
 * deletes the tile. Uniformity is scanned on demand and stored as a state; for elements of up to
 * four bytes the value is kept beside it, so getMonotoneValue need not touch the buffer. Elements
 * are compared as raw bytes, so floats 0.0 and -0.0 count as different.
 */
#include "datastorage/channel/TileDescriptor.h"

#include "datastorage/channel/TileMemory.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

namespace Nurvo::DataStorage {

namespace {

std::atomic<long> g_liveTiles{0};

std::uint32_t load32(const unsigned char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

std::uint16_t load16(const unsigned char* p)
{
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// Words first..last-1 of the buffer against `word`, eight at a time.
bool wordsEqual(const unsigned char* data, int first, int last, std::uint32_t word)
{
    // Differences within a block are ORed together, so one branch covers eight words. With first 1
    // and last 20 the blocks are 1..8 and 9..16, and the second loop takes 17..19.
    int i = first;
    for (; i + 8 <= last; i += 8) {
        std::uint32_t diff = 0;
        for (int k = 0; k < 8; ++k)
            diff |= load32(data + 4 * (i + k)) ^ word;
        if (diff)
            return false;
    }
    for (; i < last; ++i)
        if (load32(data + 4 * i) != word)
            return false;
    return true;
}

} // namespace

TileDescriptor::TileDescriptor(int elementSize)
{
    if (elementSize <= 0)
        throw std::bad_alloc();
    data_ = TileMemory::allocate(std::size_t(elementSize) * TileElements);
    elementSize_ = static_cast<unsigned char>(elementSize);
    // Counted last: if the allocation throws, the destructor never runs and nothing would take the
    // count back.
    g_liveTiles.fetch_add(1, std::memory_order_relaxed);
}

TileDescriptor::~TileDescriptor()
{
    unsigned char* data = data_;
    data_ = nullptr;
    TileMemory::release(data, std::size_t(elementSize_) * TileElements);
    g_liveTiles.fetch_sub(1, std::memory_order_relaxed);
}

long TileDescriptor::liveCount()
{
    return g_liveTiles.load(std::memory_order_acquire);
}

void TileDescriptor::addRef() const
{
    holds_.fetch_add(1, std::memory_order_relaxed);
    refCount_.fetch_add(1, std::memory_order_relaxed);
}

void TileDescriptor::releaseRef() const
{
    // The reference count comes down first, because dropHold may delete this and no member can be
    // touched afterwards. unlock keeps the same order.
    refCount_.fetch_sub(1, std::memory_order_release);
    dropHold();
}

void TileDescriptor::lock(TileLock kind) const
{
    holds_.fetch_add(1, std::memory_order_relaxed);
    (kind == WriteLock ? writeLockCount_ : readLockCount_).fetch_add(1, std::memory_order_relaxed);
}

void TileDescriptor::unlock(TileLock kind) const
{
    (kind == WriteLock ? writeLockCount_ : readLockCount_).fetch_sub(1, std::memory_order_release);
    dropHold();
}

void TileDescriptor::dropHold() const
{
    // acq_rel: the deleting thread sees every write made by the other holders before they let go.
    if (holds_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void TileDescriptor::storeInlineValue() const
{
    // Four bytes are loaded even for smaller elements; getMonotoneValue copies out only the first
    // elementSize_ of them.
    if (elementSize_ <= 4)
        monotoneValue_.store(load32(data_), std::memory_order_relaxed);
}

bool TileDescriptor::scanWhole(int elementSize) const
{
    const unsigned char* d = data_;
    switch (elementSize) {
    case 4: return wordsEqual(d, 1, TileElements, load32(d));
    case 2: {
        const std::uint32_t w = load32(d);
        // Word 0 holds elements 0 and 1. Without comparing these two, a tile alternating a, b, a,
        // b would pass, since all its words are equal.
        return load16(d) == load16(d + 2) && wordsEqual(d, 1, TileElements / 2, w);
    }
    case 1: {
        const std::uint32_t w = load32(d);
        return d[0] == d[1] && d[0] == d[2] && d[0] == d[3] && wordsEqual(d, 1, TileElements / 4, w);
    }
    case 8: {
        std::uint64_t first;
        std::memcpy(&first, d, 8);
        for (int i = 1; i < TileElements; ++i) {
            std::uint64_t v;
            std::memcpy(&v, d + 8 * i, 8);
            if (v != first)
                return false;
        }
        return true;
    }
    default:
        for (int i = 1; i < TileElements; ++i)
            if (std::memcmp(d, d + std::size_t(i) * elementSize, std::size_t(elementSize)) != 0)
                return false;
        return true;
    }
}

int TileDescriptor::monotoneState() const
{
    int state = storedState();
    if (state != StateUnknown)
        return state;
    // The lock is also a hold, so the tile outlives the scan. It is a count and not a mutex: two
    // readers may scan at once, and both then return StateFoundUniform, while later calls get the
    // stored StateUniform.
    lock(ReadLock);
    // Another reader may have scanned since the first look.
    state = storedState();
    int result = state;
    if (state == StateUnknown) {
        if (scanWhole(elementSize_)) {
            storeInlineValue();
            setStoredState(StateUniform);
            result = StateFoundUniform;
        } else {
            setStoredState(StateNotUniform);
            result = StateNotUniform;
        }
    }
    unlock(ReadLock);
    return result;
}

bool TileDescriptor::checkMonotone(int elementSize) const
{
    const int state = storedState();
    if (state != StateUnknown)
        return state == StateUniform;
    // A failed scan stores nothing here, so the state stays unknown and the next call scans again;
    // monotoneState would record StateNotUniform.
    if (!scanWhole(elementSize))
        return false;
    storeInlineValue();
    setStoredState(StateUniform);
    return true;
}

bool TileDescriptor::checkMonotone(int elementSize, const Nurvo::Detail::RectT<int>& valid) const
{
    // Only a uniform state settles the answer, as a tile marked not uniform may still be uniform
    // within valid. The result is not stored, because it speaks for the rectangle alone.
    if (storedState() == StateUniform)
        return true;
    const int x = valid.x0 & TileMask;
    const int y = valid.y0 & TileMask;
    // Clamped to the tile: a rectangle reaching past it would read outside the buffer.
    assert(valid.x1 - valid.x0 <= TileSide - x && valid.y1 - valid.y0 <= TileSide - y);
    const int rows = std::min(valid.y1 - valid.y0, TileSide - y);
    const int cols = std::min(valid.x1 - valid.x0, TileSide - x);
    // An empty rectangle has no differing elements and counts as uniform.
    if (rows <= 0 || cols <= 0)
        return true;
    const std::size_t es = std::size_t(elementSize);
    const unsigned char* start = data_ + (std::size_t(y) * TileSide + std::size_t(x)) * es;
    for (int r = 0; r < rows; ++r) {
        const unsigned char* row = start + std::size_t(r) * TileSide * es;
        switch (elementSize) {
        case 1:
            for (int c = 0; c < cols; ++c)
                if (row[c] != start[0])
                    return false;
            break;
        case 2: {
            const std::uint16_t v = load16(start);
            for (int c = 0; c < cols; ++c)
                if (load16(row + 2 * c) != v)
                    return false;
            break;
        }
        case 4: {
            const std::uint32_t v = load32(start);
            for (int c = 0; c < cols; ++c)
                if (load32(row + 4 * c) != v)
                    return false;
            break;
        }
        default:
            for (int c = 0; c < cols; ++c)
                if (std::memcmp(row + std::size_t(c) * es, start, es) != 0)
                    return false;
            break;
        }
    }
    return true;
}

void TileDescriptor::setMonotone(bool uniform) const
{
    // Nothing is scanned: the caller vouches for uniformity, and the value is taken from the start
    // of the buffer, which must be filled by then.
    if (uniform)
        storeInlineValue();
    setStoredState(uniform ? StateUniform : StateNotUniform);
}

void TileDescriptor::getMonotoneValue(void* out) const
{
    // The state is not checked, so the result means something only for a tile known to be uniform.
    // Larger elements have no stored copy, and element 0 of the buffer stands for all.
    if (elementSize_ <= 4) {
        const std::uint32_t v = monotoneValue_.load(std::memory_order_relaxed);
        std::memcpy(out, &v, elementSize_);
        return;
    }
    lock(ReadLock);
    std::memcpy(out, data_, elementSize_);
    unlock(ReadLock);
}

} // namespace Nurvo::DataStorage
