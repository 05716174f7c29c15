/*
 * Translates tile points into indices through the channel's tileIndex and switches one read cursor
 * to them; without a bound channel, prepare leaves the cursor as it is.
 */
#include "datastorage/channel/RODataChannelPositionHolder.h"

namespace Nurvo::DataStorage {

RODataChannelPositionHolder::RODataChannelPositionHolder(const DataChannel* channel) : m_cursor(channel, -1)
{
}

void RODataChannelPositionHolder::prepare(const PointT<int>& tile)
{
    if (const DataChannel* channel = m_cursor.channel())
        m_cursor.switchTo(channel->tileIndex(tile));
}

void RODataChannelPositionHolder::setChannel(const DataChannel* channel)
{
    m_cursor = DataChannel::TileReadOnly(channel, -1);
}

} // namespace Nurvo::DataStorage
