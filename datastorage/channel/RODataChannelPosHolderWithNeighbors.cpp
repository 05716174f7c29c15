/*
 * Steers five read cursors over a channel as one: a tile point becomes row-major indices, and a
 * position outside the channel becomes -1, which leaves that cursor without a tile.
 */
#include "datastorage/channel/RODataChannelPosHolderWithNeighbors.h"

namespace Nurvo::DataStorage {

RODataChannelPosHolderWithNeighbors::RODataChannelPosHolderWithNeighbors(const DataChannel* channel)
    : m_current(channel, -1), m_above(channel, -1), m_left(channel, -1), m_right(channel, -1),
      m_below(channel, -1)
{
}

void RODataChannelPosHolderWithNeighbors::prepare(const PointT<int>& tile)
{
    const DataChannel* channel = m_current.channel();
    if (!channel)
        return;
    const int w = channel->tilesAcross();
    const int h = channel->tilesDown();
    const int x = tile.x;
    const int y = tile.y;
    // In a channel 4 across and 3 down, tile (3, 1) gives current 7, above 3, left 6, below 11 and
    // right -1.
    m_current.switchTo(x < w && y < h ? x + y * w : -1);
    m_point = tile;
    m_above.switchTo(x < w && y > 0 ? x + (y - 1) * w : -1);
    m_left.switchTo(x > 0 && x - 1 < w && y < h ? y * w + x - 1 : -1);
    m_right.switchTo(x + 1 < w && y < h ? y * w + x + 1 : -1);
    m_below.switchTo(x < w && y + 1 < h ? x + (y + 1) * w : -1);
}

} // namespace Nurvo::DataStorage
