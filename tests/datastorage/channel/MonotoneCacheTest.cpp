#include "datastorage/channel/MonotoneCache.h"
#include "datastorage/channel/cMonotoneCache.h"

#include "datastorage/channel/DataChannel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::SmartPtr;

namespace {

std::vector<unsigned char> valueOf(const TileDescriptor& tile)
{
    std::vector<unsigned char> v(static_cast<std::size_t>(tile.elementSize()));
    tile.getMonotoneValue(v.data());
    return v;
}

// A tile of `size`-byte elements found uniform with value v (as a channel hands it over).
SmartPtr<TileDescriptor> uniformTile(int size, const void* v)
{
    SmartPtr<TileDescriptor> tile(new TileDescriptor(size));
    for (int i = 0; i < TileElements; ++i)
        std::memcpy(tile->data() + std::size_t(i) * std::size_t(size), v, std::size_t(size));
    tile->setMonotone(true);
    return tile;
}

TEST(MonotoneCacheTest, Keys)
{
    const unsigned char b = 0xAB;
    const std::uint16_t s = 0x1234;
    const std::uint32_t w = 0x11223344;
    const unsigned char three[3] = {1, 2, 3};
    const unsigned char twelve[12] = {9, 8, 7, 6, 5};
    EXPECT_EQ(0xAB01u, cMonotoneCache::key(1, &b));
    EXPECT_EQ(0x123402u, cMonotoneCache::key(2, &s));
    EXPECT_EQ(0x22334404u, cMonotoneCache::key(4, &w));
    EXPECT_EQ(0x03020103u, cMonotoneCache::key(3, three));
    EXPECT_EQ(0x0708090Cu, cMonotoneCache::key(12, twelve)); // the top byte of the first four is lost
}

TEST(MonotoneCacheTest, EqualValuesGiveOneTileAcrossChannels)
{
    DataChannel a(SizeT<int>(100, 100), TypeU16);
    DataChannel b(SizeT<int>(300, 30), TypeU16);
    const std::uint16_t v = 0x1234;
    a.tileFill(1, &v);
    b.tileFill(4, &v);
    EXPECT_EQ(a.pointer_by_number(1).get(), b.pointer_by_number(4).get());
    // 8-bit zero and 16-bit zero are different entries.
    const DataChannel c8(SizeT<int>(1, 1), TypeU8);
    const DataChannel c16(SizeT<int>(1, 1), TypeU16);
    EXPECT_NE(c8.pointer_by_number(0).get(), c16.pointer_by_number(0).get());
}

TEST(MonotoneCacheTest, ValuesSharingAKeyStayApart)
{
    struct Case
    {
        int size;
        std::vector<unsigned char> first;
        std::vector<unsigned char> second;
    };
    const Case cases[] = {
        // 32-bit: the top byte is lost from the key.
        {4, {0, 0, 0, 1}, {0, 0, 0, 2}},
        // Longer elements: only the first four bytes are in the key.
        {12, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 1}, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 2}},
        {8, {5, 5, 5, 5, 1, 0, 0, 0}, {5, 5, 5, 5, 2, 0, 0, 0}},
    };
    cMonotoneCache cache;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ASSERT_EQ(cMonotoneCache::key(c.size, c.first.data()), cMonotoneCache::key(c.size, c.second.data()));
        SmartPtr<TileDescriptor> one, two, again;
        cache.getMonotone(one, c.size, c.first.data());
        cache.getMonotone(two, c.size, c.second.data());
        cache.getMonotone(again, c.size, c.first.data());
        EXPECT_NE(one.get(), two.get());
        EXPECT_EQ(one.get(), again.get());
        EXPECT_EQ(c.first, valueOf(*one));
        EXPECT_EQ(c.second, valueOf(*two));
    }
}

TEST(MonotoneCacheTest, NullValueIsZero)
{
    cMonotoneCache cache;
    SmartPtr<TileDescriptor> tile;
    cache.getMonotone(tile, 12, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(12, 0), valueOf(*tile));
    EXPECT_EQ(TileDescriptor::StateUniform, tile->storedState());
    EXPECT_EQ(0, tile->writeLockCount());
    EXPECT_EQ(2, tile->refCount()); // the slot and the cache
}

TEST(MonotoneCacheTest, CacheMonotoneSharesOrEnters)
{
    cMonotoneCache cache;
    const std::uint32_t v = 0xDEADBEEF;
    SmartPtr<TileDescriptor> first = uniformTile(4, &v);
    TileDescriptor* entered = first.get();
    cache.cacheMonotone(first, 4);
    EXPECT_EQ(entered, first.get()); // entered as it is
    EXPECT_EQ(1u, cache.size());

    const long live = TileDescriptor::liveCount();
    SmartPtr<TileDescriptor> second = uniformTile(4, &v);
    cache.cacheMonotone(second, 4);
    EXPECT_EQ(entered, second.get()); // took the cached tile; its own one is gone
    EXPECT_EQ(live, TileDescriptor::liveCount());
    EXPECT_EQ(1u, cache.size());

    // A tile that is not in state 1 is never entered.
    SmartPtr<TileDescriptor> unknown = uniformTile(4, &v);
    unknown->setStoredState(TileDescriptor::StateNotUniform);
    TileDescriptor* own = unknown.get();
    cache.cacheMonotone(unknown, 4);
    EXPECT_EQ(own, unknown.get());
}

TEST(MonotoneCacheTest, CleanupDropsOnlyTilesNoOneElseHolds)
{
    cMonotoneCache cache;
    std::vector<SmartPtr<TileDescriptor>> held;
    for (std::uint32_t i = 0; i < 101; ++i) {
        SmartPtr<TileDescriptor> slot;
        cache.getMonotone(slot, 4, &i);
        if (i >= 30) // 71 tiles stay held by someone, 30 by the cache alone
            held.push_back(slot);
    }
    // One of the cache-only tiles is pinned by a reader: it is dropped from the cache but lives on.
    SmartPtr<TileDescriptor> pinnedHolder;
    const std::uint32_t pinnedValue = 5;
    cache.getMonotone(pinnedHolder, 4, &pinnedValue);
    const TileDescriptor* pinned = pinnedHolder.get();
    pinned->lock(TileDescriptor::ReadLock);
    pinnedHolder.reset();
    ASSERT_EQ(101u, cache.size());

    const std::uint32_t fresh = 1000;
    SmartPtr<TileDescriptor> slot = uniformTile(4, &fresh);
    const long live = TileDescriptor::liveCount();
    cache.cacheMonotone(slot, 4);
    EXPECT_EQ(72u, cache.size());
    EXPECT_EQ(live - 29, TileDescriptor::liveCount()); // the pinned one still lives
    std::uint32_t got = 0;
    pinned->getMonotoneValue(&got);
    EXPECT_EQ(pinnedValue, got);
    pinned->unlock(TileDescriptor::ReadLock);
    EXPECT_EQ(live - 30, TileDescriptor::liveCount());
    for (const SmartPtr<TileDescriptor>& t : held)
        EXPECT_EQ(2, t->refCount());
}

TEST(MonotoneCacheTest, ProcessCacheServesEveryThreadTheSameTile)
{
    SmartPtr<TileDescriptor> a, b;
    const double v = 0.125;
    MonotoneCache::getMonotone(a, 8, &v);
    MonotoneCache::getMonotone(b, 8, &v);
    EXPECT_EQ(a.get(), b.get());
    SmartPtr<TileDescriptor> c = uniformTile(8, &v);
    MonotoneCache::cacheMonotone(c, 8);
    EXPECT_EQ(a.get(), c.get());
}

} // namespace
