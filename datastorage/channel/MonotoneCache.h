#pragma once

#include "base/SmartPtr.h"
#include "datastorage/channel/TileDescriptor.h"

namespace Nurvo::DataStorage {

// The locked entry point of the process-wide uniform-tile cache (cMonotoneCache): one shared
// uniform tile per (element size, value). Every call runs under one process-wide recursive
// mutex; callers may hold a channel's spin lock, and the cache never takes one.
//
// The cache is created on first use and released at process exit; afterwards getMonotone hands
// out uniform tiles that are no longer shared and cacheMonotone leaves the slot alone.
class MonotoneCache
{
public:
    // slot holds the cached uniform tile of (elementSize, value), created when missing. A null
    // value means an all-zero element.
    static void getMonotone(SmartPtr<TileDescriptor>& slot, int elementSize, const void* value);
    // For a slot whose tile was found uniform (state 1): slot takes the equal cached tile, or
    // its tile enters the cache. A slot whose tile is not in state 1 is left alone.
    static void cacheMonotone(SmartPtr<TileDescriptor>& slot, int elementSize);
};

} // namespace Nurvo::DataStorage
