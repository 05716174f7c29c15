#include "datastorage/channel/MonotoneCache.h"

#include "datastorage/channel/cMonotoneCache.h"
#include "datastorage/pixel/FillBySample.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace Nurvo::DataStorage {

namespace {

// std::recursive_mutex rather than Qt's: its locking lives in code ThreadSanitizer sees. Created
// on first use and never destroyed, so a channel released by another static destructor after
// the cache has gone still finds a working mutex.
std::recursive_mutex& cacheMutex()
{
    static std::recursive_mutex* mutex = new std::recursive_mutex;
    return *mutex;
}

std::atomic<cMonotoneCache*> g_cache{nullptr};
std::atomic<bool> g_destroyed{false};

void destroyCache()
{
    std::lock_guard<std::recursive_mutex> guard(cacheMutex());
    delete g_cache.exchange(nullptr, std::memory_order_acq_rel);
    g_destroyed.store(true, std::memory_order_release);
}

// The cache, created on first use; null once it was destroyed at exit.
cMonotoneCache* cache()
{
    cMonotoneCache* current = g_cache.load(std::memory_order_acquire);
    if (current || g_destroyed.load(std::memory_order_acquire))
        return current;
    auto* fresh = new cMonotoneCache;
    cMonotoneCache* expected = nullptr;
    if (g_cache.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) {
        std::atexit(destroyCache);
        return fresh;
    }
    delete fresh;
    return expected;
}

} // namespace

void MonotoneCache::getMonotone(SmartPtr<TileDescriptor>& slot, int elementSize, const void* value)
{
    std::lock_guard<std::recursive_mutex> guard(cacheMutex());
    if (cMonotoneCache* c = cache()) {
        c->getMonotone(slot, elementSize, value);
        return;
    }
    // After exit began: a uniform tile of its own, no longer shared.
    static const unsigned char zero[256] = {};
    SmartPtr<TileDescriptor> tile(new TileDescriptor(elementSize));
    fillBySample(tile->data(), value ? value : zero, elementSize, TileElements);
    tile->setMonotone(true);
    slot = std::move(tile);
}

void MonotoneCache::cacheMonotone(SmartPtr<TileDescriptor>& slot, int elementSize)
{
    std::lock_guard<std::recursive_mutex> guard(cacheMutex());
    if (cMonotoneCache* c = cache())
        c->cacheMonotone(slot, elementSize);
}

} // namespace Nurvo::DataStorage
