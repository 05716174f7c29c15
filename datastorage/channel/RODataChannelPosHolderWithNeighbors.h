#pragma once

#include "datastorage/channel/DataChannel.h"

namespace Nurvo::DataStorage {

// Read cursors on a tile and its four neighbours, for neighbourhood operations. A neighbour
// outside the channel is a cursor without a tile (null data). Points are non-negative.
class RODataChannelPosHolderWithNeighbors
{
public:
    explicit RODataChannelPosHolderWithNeighbors(const DataChannel* channel = nullptr);

    void prepare(const PointT<int>& tile);

    const DataChannel::TileReadOnly& current() const { return m_current; }
    const DataChannel::TileReadOnly& above() const { return m_above; }
    const DataChannel::TileReadOnly& left() const { return m_left; }
    const DataChannel::TileReadOnly& right() const { return m_right; }
    const DataChannel::TileReadOnly& below() const { return m_below; }
    const PointT<int>& point() const { return m_point; }

private:
    DataChannel::TileReadOnly m_current;
    DataChannel::TileReadOnly m_above;
    DataChannel::TileReadOnly m_left;
    DataChannel::TileReadOnly m_right;
    DataChannel::TileReadOnly m_below;
    PointT<int> m_point;
};

} // namespace Nurvo::DataStorage
