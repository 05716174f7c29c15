/*
 * Keeps shared tiles for uniform values, so that equal areas need not each hold a buffer. A
 * request by value, or the offer of a tile already known to be uniform, first goes through Find();
 * on a miss the request builds and fills a new tile, while the offer enters the caller's own.
 * Find() also hands back the key under which the missing tile is then inserted.
 */
#include "datastorage/channel/cMonotoneCache.h"

#include "datastorage/pixel/FillBySample.h"

#include <cstdint>
#include <cstring>

namespace Nurvo::DataStorage {

namespace {

// An all-zero element of any size a tile can hold.
const unsigned char kZeroElement[256] = {};

bool sameValue(const TileDescriptor& tile, int elementSize, const void* value)
{
    unsigned char cached[256];
    tile.getMonotoneValue(cached);
    return std::memcmp(cached, value, std::size_t(elementSize)) == 0;
}

} // namespace

unsigned cMonotoneCache::key(int elementSize, const void* value)
{
    const unsigned char* v = static_cast<const unsigned char*>(value);
    switch (elementSize) {
    case 1: return (unsigned(v[0]) << 8) | 1u;
    case 2: {
        std::uint16_t s;
        std::memcpy(&s, v, 2);
        return (unsigned(s) << 8) | 2u;
    }
    case 4: {
        std::uint32_t w;
        std::memcpy(&w, v, 4);
        // The shift pushes the fourth byte out, so 0x01000005 and 0x02000005 both give key 0x504;
        // Find() has to compare whole values for this size.
        return (w << 8) + 4u;
    }
    default: {
        std::uint32_t w = 0;
        const int n = elementSize < 4 ? elementSize : 4;
        for (int i = 0; i < n; ++i)
            w |= std::uint32_t(v[i]) << (8 * i);
        return (w << 8) | unsigned(elementSize);
    }
    }
}

bool cMonotoneCache::Find(SmartPtr<TileDescriptor>& slot, unsigned& k, int elementSize, const void* value)
{
    k = key(elementSize, value);
    auto it = m_map.lower_bound(k);
    for (; it != m_map.end() && it->first == k; ++it) {
        const CacheElement& e = it->second;
        // Sizes 1 and 2 have exact keys; the others compare the whole value.
        const bool match = (elementSize == 1 || elementSize == 2)
                               ? e.elementSize == elementSize
                               : e.elementSize == elementSize && sameValue(*e.tile, elementSize, value);
        if (match) {
            slot = e.tile;
            return true;
        }
    }
    return false;
}

void cMonotoneCache::getMonotone(SmartPtr<TileDescriptor>& slot, int elementSize, const void* value)
{
    if (!value)
        value = kZeroElement;
    unsigned k = 0;
    if (Find(slot, k, elementSize, value))
        return;
    SmartPtr<TileDescriptor> tile(new TileDescriptor(elementSize));
    tile->lock(TileDescriptor::WriteLock);
    // The fill must come before setMonotone(), which takes the inline value from the buffer's
    // first 4 bytes.
    fillBySample(tile->data(), value, elementSize, TileElements);
    tile->setMonotone(true);
    tile->unlock(TileDescriptor::WriteLock);
    tile->setCached();
    // multimap::insert places the entry after those with the same key.
    m_map.insert({k, CacheElement{elementSize, tile}});
    slot = std::move(tile);
}

void cMonotoneCache::cacheMonotone(SmartPtr<TileDescriptor>& slot, int elementSize)
{
    // An unknown state is not scanned here; such a tile is left out until a scan has stored state
    // 1.
    if (!slot || slot->storedState() != TileDescriptor::StateUniform)
        return;
    unsigned char value[256];
    slot->getMonotoneValue(value);
    unsigned k = 0;
    if (Find(slot, k, elementSize, value))
        return;
    // The threshold is no upper limit: with 101 entries the sweep runs, but tiles that a channel
    // also holds stay, and the new one is still added.
    if (m_map.size() > CleanupThreshold) {
        // Tiles that only the cache still holds are dropped (pins keep a tile alive past this).
        for (auto it = m_map.begin(); it != m_map.end();) {
            if (it->second.tile.useCount() == 1)
                it = m_map.erase(it);
            else
                ++it;
        }
    }
    slot->setCached();
    m_map.insert({k, CacheElement{elementSize, slot}});
}

} // namespace Nurvo::DataStorage
