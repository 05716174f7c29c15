/*
 * Moves one write cursor by tile point through the channel's tileIndex. The constructor and
 * setChannel both ask for QuickProbe, so rebinding keeps the strategy; without a channel, prepare
 * does nothing.
 */
#include "datastorage/channel/RWDataChannelPositionHolder.h"

namespace Nurvo::DataStorage {

RWDataChannelPositionHolder::RWDataChannelPositionHolder(DataChannel* channel)
    : m_cursor(channel, -1, DataChannel::QuickProbe)
{
}

void RWDataChannelPositionHolder::prepare(const PointT<int>& tile)
{
    if (DataChannel* channel = m_cursor.channel())
        m_cursor.switchTo(channel->tileIndex(tile));
}

void RWDataChannelPositionHolder::setChannel(DataChannel* channel)
{
    m_cursor = DataChannel::TileReadWrite(channel, -1, DataChannel::QuickProbe);
}

} // namespace Nurvo::DataStorage
