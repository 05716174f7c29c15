#pragma once

// The per-sample development stages over the tiles of a plane on the worker threads: this thread
// alone opens and closes the tiles, and all compute on the open tiles' buffers, so no channel is
// used from two threads.
#include "base/Geometry.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"

#include <functional>
#include <vector>

namespace Nurvo::DataStorage {
class BaseDataProcessing;
}

namespace Nurvo::Document::FileFormat {

// The buffers of one tile: rows of TileSide elements, `size` of them valid from the top left.
struct TileBuffers
{
    void* out[4] = {};
    const void* in[4] = {};
    DataStorage::SizeT<int> size;
    int index = 0; // of the tile in its channel
};

using TileKernel = std::function<void(const TileBuffers&)>;

// Runs `kernel` over every tile of the channels (all of one size; at most four of each): out
// are written, in read, and an in that is also an out is read in place. Progress (may be null)
// gets one step per tile; a cancel stops the walk after the tiles in flight, each whole, and
// leaves the others as they were.
void runOverTiles(const std::vector<DataStorage::DataChannel*>& out,
                  const std::vector<const DataStorage::DataChannel*>& in, const TileKernel& kernel,
                  DataStorage::BaseProgressData* progress);

// The one-operand operator `op` from source into result (may be one channel), as the tile engine
// runs it over the whole channel: a tile whose source is uniform and whose decision is uniform
// is filled with the one result, every other tile computed.
void processTiles(const DataStorage::BaseDataProcessing& op, DataStorage::DataChannel& result,
                  const DataStorage::DataChannel& source, DataStorage::BaseProgressData* progress);

} // namespace Nurvo::Document::FileFormat
