#pragma once

#include "base/SmartPtr.h"
#include "datastorage/channel/TileDescriptor.h"

#include <cstddef>
#include <map>

namespace Nurvo::DataStorage {

// The store behind MonotoneCache, without a lock: an ordered multimap from a 32-bit key to
// (element size, shared uniform tile). Keys repeat for element sizes of 4 bytes and more, so a
// lookup walks every entry of its key and compares whole values. The store holds one reference
// to every tile in it; cached tiles are never written (channels copy before writing).
class cMonotoneCache
{
public:
    struct CacheElement
    {
        int elementSize;
        SmartPtr<TileDescriptor> tile;
    };

    // Above this many entries, entering a tile first drops the tiles only the cache holds.
    static constexpr std::size_t CleanupThreshold = 100;

    // The key of a value: (v << 8) | 1 and (v << 8) | 2 for sizes 1 and 2; (v << 8) + 4 in
    // 32 bits for size 4; (first four bytes, little-endian) << 8 | size for other sizes.
    static unsigned key(int elementSize, const void* value);

    void getMonotone(SmartPtr<TileDescriptor>& slot, int elementSize, const void* value);
    void cacheMonotone(SmartPtr<TileDescriptor>& slot, int elementSize);
    // Computes the key; when an entry of the same element size and value exists, slot takes its
    // tile and the answer is true; otherwise slot is left alone.
    bool Find(SmartPtr<TileDescriptor>& slot, unsigned& key, int elementSize, const void* value);

    std::size_t size() const { return m_map.size(); }

private:
    std::multimap<unsigned, CacheElement> m_map;
};

} // namespace Nurvo::DataStorage
