#include "datastorage/channel/TileMemory.h"

#include "base/HugePages.h"
#include "datastorage/channel/TileDescriptor.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define NURVO_TILE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NURVO_TILE_POOL 0
#endif
#endif
#ifndef NURVO_TILE_POOL
#define NURVO_TILE_POOL 1
#endif

namespace Nurvo::DataStorage {

namespace {

// Cache-line aligned buffers: the SIMD kernels use aligned loads when every pointer allows.
constexpr std::align_val_t kBufferAlign{64};
constexpr std::size_t kBlock = HugePageSize;
constexpr std::size_t kTileBytes = TileElements;
// Sizes are counted in whole 4 KiB tiles of 1-byte elements, up to eight tiles to a block.
constexpr std::size_t kClasses = kBlock / kTileBytes / 8 + 1;

std::atomic<long> g_blocks{0};

// A block aligned to its own size, so that a tile finds its block by masking its address.
unsigned char* mapBlock()
{
#if defined(__linux__)
    // Twice the size, then the unaligned ends unmapped: mmap promises only page alignment.
    void* raw = mmap(nullptr, 2 * kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kBlock - 1) & ~(kBlock - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    if (aligned + kBlock < start + 2 * kBlock)
        munmap(reinterpret_cast<void*>(aligned + kBlock), start + 2 * kBlock - aligned - kBlock);
    unsigned char* block = reinterpret_cast<unsigned char*>(aligned);
#else
    unsigned char* block = static_cast<unsigned char*>(::operator new(kBlock, std::align_val_t(kBlock)));
#endif
    adviseHugePages(block, kBlock);
    g_blocks.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void unmapBlock(unsigned char* block) noexcept
{
#if defined(__linux__)
    munmap(block, kBlock);
#else
    ::operator delete(block, std::align_val_t(kBlock));
#endif
    g_blocks.fetch_sub(1, std::memory_order_relaxed);
}

struct Block
{
    unsigned char* base = nullptr;
    // Slots below `carved` have been handed out at least once; those above are untouched, so
    // a new block is faulted in only as far as it is used.
    std::size_t carved = 0;
    std::size_t live = 0;
    // Released slots, linked through their first bytes.
    void* freed = nullptr;
};

struct SizeClass
{
    std::mutex mutex;
    std::size_t bytes = 0;
    std::size_t slots = 0;
    // Blocks with a free slot; the last one serves first.
    std::vector<Block*> open;
    std::unordered_map<std::uintptr_t, Block*> blocks;
    // One empty block kept mapped: a document closed and the next opened reuse its pages.
    Block* spare = nullptr;

    unsigned char* take()
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (open.empty()) {
            Block* block = spare;
            spare = nullptr;
            if (!block) {
                auto fresh = std::make_unique<Block>();
                fresh->base = mapBlock();
                try {
                    // Room in `open` for every block, so that give() never allocates.
                    open.reserve(blocks.size() + 1);
                    blocks.emplace(reinterpret_cast<std::uintptr_t>(fresh->base), fresh.get());
                } catch (...) {
                    unmapBlock(fresh->base);
                    throw;
                }
                block = fresh.release();
            }
            open.push_back(block);
        }
        Block* block = open.back();
        unsigned char* slot;
        if (block->freed) {
            slot = static_cast<unsigned char*>(block->freed);
            block->freed = *static_cast<void**>(block->freed);
        } else {
            slot = block->base + block->carved * bytes;
            ++block->carved;
        }
        if (++block->live == slots)
            open.pop_back();
        return slot;
    }

    void give(unsigned char* data) noexcept
    {
        const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(data) & ~(kBlock - 1);
        std::lock_guard<std::mutex> guard(mutex);
        Block* block = blocks.find(base)->second;
        if (block->live == slots)
            open.push_back(block);
        *reinterpret_cast<void**>(data) = block->freed;
        block->freed = data;
        if (--block->live != 0)
            return;
        open.erase(std::find(open.begin(), open.end(), block));
        // An empty block starts again from its first slot: its pages stay faulted in.
        block->freed = nullptr;
        block->carved = 0;
        if (!spare) {
            spare = block;
            return;
        }
        blocks.erase(base);
        unmapBlock(block->base);
        delete block;
    }
};

SizeClass* sizeClass(std::size_t bytes)
{
#if NURVO_TILE_POOL
    // Never destroyed: tiles held by statics are released after static destruction starts.
    static SizeClass* const classes = [] {
        auto* table = new SizeClass[kClasses];
        for (std::size_t i = 1; i < kClasses; ++i) {
            table[i].bytes = i * kTileBytes;
            table[i].slots = kBlock / table[i].bytes;
        }
        return table;
    }();
    if (bytes % kTileBytes == 0 && bytes / kTileBytes - 1 < kClasses - 1)
        return &classes[bytes / kTileBytes];
#else
    (void)bytes;
#endif
    return nullptr;
}

} // namespace

unsigned char* TileMemory::allocate(std::size_t bytes)
{
    if (SizeClass* c = sizeClass(bytes))
        return c->take();
    return new (kBufferAlign) unsigned char[bytes];
}

void TileMemory::release(unsigned char* data, std::size_t bytes) noexcept
{
    if (!data)
        return;
    if (SizeClass* c = sizeClass(bytes))
        c->give(data);
    else
        ::operator delete[](data, kBufferAlign);
}

long TileMemory::blockCount()
{
    return g_blocks.load(std::memory_order_acquire);
}

} // namespace Nurvo::DataStorage
