#include "datastorage/channel/TileMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

using Nurvo::DataStorage::TileMemory;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTilePoolOn = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kTilePoolOn = false;
#else
constexpr bool kTilePoolOn = true;
#endif
#else
constexpr bool kTilePoolOn = true;
#endif

constexpr std::size_t kPoolBlock = std::size_t(2) << 20;

struct MarkedBuffer
{
    unsigned char* data;
    unsigned char mark;
};

void stampBuffer(const MarkedBuffer& b, std::size_t bytes)
{
    std::memset(b.data, b.mark, bytes);
}

// The whole buffer still holds its mark: no other buffer overlapped it, and no release wrote
// into a live one.
bool bufferIntact(const MarkedBuffer& b, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        if (b.data[i] != b.mark)
            return false;
    return true;
}

// Tile sizes of 1-, 2-, 3-, 4-, 8- and 16-byte elements, and one too large to be pooled.
const std::size_t kTileBufferSizes[] = {4096, 8192, 12288, 16384, 32768, 65536, 64 * 4096};

TEST(TileMemoryTest, LiveBuffersAreAlignedAndDisjointThroughReleasesAndReuse)
{
    for (std::size_t bytes : kTileBufferSizes) {
        SCOPED_TRACE(bytes);
        // More than one block's worth, so that tiles span blocks and a freed block is reused.
        const std::size_t count = 2 * kPoolBlock / bytes + 3;
        std::vector<MarkedBuffer> live;
        for (std::size_t i = 0; i < count; ++i) {
            live.push_back({TileMemory::allocate(bytes), static_cast<unsigned char>(i * 7 + 1)});
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(live.back().data) % 64, 0u);
            stampBuffer(live.back(), bytes);
        }
        // Every other one back, then as many again: released slots are handed out anew.
        std::vector<MarkedBuffer> kept;
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (i % 2)
                TileMemory::release(live[i].data, bytes);
            else
                kept.push_back(live[i]);
        }
        for (std::size_t i = 0; i < count / 2; ++i) {
            kept.push_back({TileMemory::allocate(bytes), static_cast<unsigned char>(i * 5 + 2)});
            stampBuffer(kept.back(), bytes);
        }
        for (const MarkedBuffer& b : kept)
            EXPECT_TRUE(bufferIntact(b, bytes));
        for (const MarkedBuffer& b : kept)
            TileMemory::release(b.data, bytes);
    }
}

TEST(TileMemoryTest, EmptyBlocksAreGivenBackAndOneSpareIsReused)
{
    if (!kTilePoolOn)
        GTEST_SKIP() << "address-sanitizer builds allocate every tile on its own";
    const std::size_t bytes = 4096;
    const long before = TileMemory::blockCount();
    std::vector<unsigned char*> tiles;
    for (std::size_t i = 0; i < 3 * kPoolBlock / bytes; ++i)
        tiles.push_back(TileMemory::allocate(bytes));
    const long full = TileMemory::blockCount();
    // Three blocks' worth fills three blocks (one may be a spare mapped before), no more: every
    // slot of a block is used before another block is mapped.
    EXPECT_GE(full - before, 2);
    EXPECT_LE(full - before, 3);
    for (unsigned char* t : tiles)
        TileMemory::release(t, bytes);
    const long emptied = TileMemory::blockCount();
    // At most the one spare stays mapped.
    EXPECT_LE(emptied - before, 1);
    // A closed document's block serves the next one: no new mapping for a block's worth.
    tiles.clear();
    for (std::size_t i = 0; i < kPoolBlock / bytes; ++i)
        tiles.push_back(TileMemory::allocate(bytes));
    EXPECT_LE(TileMemory::blockCount(), std::max(emptied, before + 1));
    for (unsigned char* t : tiles)
        TileMemory::release(t, bytes);
}

TEST(TileMemoryTest, ThreadsAllocatingAndReleasingAtOnceKeepTheirBuffers)
{
    const std::size_t bytes = 4096;
    const int threads = 4;
    std::vector<int> failures(threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, bytes, &failures] {
            std::vector<MarkedBuffer> mine;
            for (int round = 0; round < 4; ++round) {
                for (int i = 0; i < 700; ++i) {
                    mine.push_back({TileMemory::allocate(bytes), static_cast<unsigned char>(t * 50 + i % 50 + 1)});
                    stampBuffer(mine.back(), bytes);
                }
                for (std::size_t i = 0; i < mine.size(); ++i)
                    if (!bufferIntact(mine[i], bytes))
                        ++failures[t];
                // Half back each round, from the front, so that blocks empty while others fill.
                const std::size_t half = mine.size() / 2;
                for (std::size_t i = 0; i < half; ++i)
                    TileMemory::release(mine[i].data, bytes);
                mine.erase(mine.begin(), mine.begin() + long(half));
            }
            for (const MarkedBuffer& b : mine)
                TileMemory::release(b.data, bytes);
        });
    }
    for (std::thread& w : workers)
        w.join();
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
}

} // namespace
