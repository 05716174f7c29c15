#pragma once

#include "datastorage/channel/DataChannel.h"

namespace Nurvo::DataStorage {

// A write cursor (quick-probe strategy) addressed by tile point (column, row). Moving on
// finishes the previous tile as TileReadWrite::done does. Starts on no tile.
class RWDataChannelPositionHolder
{
public:
    explicit RWDataChannelPositionHolder(DataChannel* channel = nullptr);

    void prepare(const PointT<int>& tile);
    // Finishes the current tile, then binds a fresh cursor on the new channel at no tile.
    void setChannel(DataChannel* channel);

    DataChannel::TileReadWrite& cursor() { return m_cursor; }
    void* data() const { return m_cursor.data(); }

private:
    DataChannel::TileReadWrite m_cursor;
};

} // namespace Nurvo::DataStorage
