/*
 * Decides whether pixels are close enough in colour to a seed pixel, comparing the source's colour
 * channels together. setSeed stores the reference colour that the tests depend on. Single pixels
 * are tested by checkPoint on the tile last chosen with prepareTile, while a tile of one uniform
 * colour can be settled by one checkMonotoneTile call.
 */
#include "app/tools/cByColorPotting.h"

#include "datastorage/plane/PixelPlane.h"

#include <QtGlobal>

namespace Nurvo {

using DataStorage::DataChannel;

template <class T>
cByColorPotting<T>::cByColorPotting(DataChannel* marks, const DataStorage::PixelPlane& source, int threshold)
    : cSeedWave(marks), m_threshold(threshold)
{
    setMarks(0, 255, 1);
    const DataStorage::ChannelSet colours = source.channelSet(DataStorage::FilterColor);
    // Channels beyond kMaxChannels are left out, which keeps the fixed arrays within bounds.
    for (auto it = colours.begin(); it != colours.end() && m_count < kMaxChannels; ++it) {
        const DataStorage::Channel id = DataStorage::Channel(*it);
        m_channels[m_count] = source.channelReadOnly(id);
        m_weights[m_count] = id == DataStorage::L ? 13 : 1;
        m_readers[m_count] = DataChannel::TileReadOnly(m_channels[m_count], -1);
        ++m_count;
    }
}

template <class T>
cByColorPotting<T>::~cByColorPotting() = default;

template <class T>
bool cByColorPotting<T>::checkPoint(const DataStorage::PointT<int>& p)
{
    // Tiles are 64 by 64, stored row by row, so (70, 130) becomes column 6 of row 2, index 134.
    // The tile itself is not checked against the point.
    const unsigned index = (unsigned(p.y & 63) << 6) | unsigned(p.x & 63);
    int colour[kMaxChannels];
    for (int k = 0; k < m_count; ++k)
        colour[k] = m_data[k][index];
    // The limit is exclusive: a distance equal to the threshold fails.
    return distance(colour) < m_threshold;
}

template <class T>
bool cByColorPotting<T>::isSourceTileMonotone(int tileIndex)
{
    // One varying channel is enough to require testing pixel by pixel.
    for (int k = 0; k < m_count; ++k)
        if (!m_channels[k]->isTileMonotone(tileIndex))
            return false;
    return true;
}

template <class T>
bool cByColorPotting<T>::checkMonotoneTile(int tileIndex)
{
    int colour[kMaxChannels];
    for (int k = 0; k < m_count; ++k) {
        T value{};
        m_channels[k]->getTileMonotoneValue(tileIndex, &value);
        colour[k] = value;
    }
    return distance(colour) < m_threshold;
}

template <class T>
void cByColorPotting<T>::prepareTile(int tileIndex)
{
    if (m_count > 0 && !m_channels[0]->isValidTile(tileIndex))
        qFatal("cByColorPotting::prepareTile( %d ), tileCount = %d\n", tileIndex, m_channels[0]->tileCount());
    // These pointers serve checkPoint until the next switch.
    for (int k = 0; k < m_count; ++k) {
        m_readers[k].switchTo(tileIndex);
        m_data[k] = static_cast<const T*>(m_readers[k].data());
    }
}

template <class T>
void cByColorPotting<T>::setSeed(const DataStorage::PointT<int>& seed)
{
    for (int k = 0; k < m_count; ++k) {
        T value{};
        DataStorage::getData(*m_channels[k], DataStorage::RectT<int>(seed.x, seed.y, seed.x + 1, seed.y + 1), &value, sizeof(T));
        m_seed[k] = value;
    }
}

// The template bodies live here, so another sample type needs its own instantiation line.
template class cByColorPotting<unsigned char>;

} // namespace Nurvo
