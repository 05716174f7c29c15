#pragma once

#include "datastorage/channel/DataChannel.h"

namespace Nurvo::DataStorage {

// A read cursor addressed by tile point (column, row) instead of tile index, for per-pixel
// functors that walk a region tile by tile. Starts on no tile.
class RODataChannelPositionHolder
{
public:
    explicit RODataChannelPositionHolder(const DataChannel* channel = nullptr);

    // Pins the tile at that point of the bound channel; no channel: nothing.
    void prepare(const PointT<int>& tile);
    // A fresh cursor on the new channel at no tile; the previous tile is released.
    void setChannel(const DataChannel* channel);

    const DataChannel::TileReadOnly& cursor() const { return m_cursor; }
    const void* data() const { return m_cursor.data(); }

private:
    DataChannel::TileReadOnly m_cursor;
};

} // namespace Nurvo::DataStorage
