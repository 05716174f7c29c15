#pragma once

#include "datastorage/raster/BasePointProcessingT.h"
#include "datastorage/raster/ProgressIsolation.h"

namespace Nurvo::DataStorage {

// Replaces every sample equal to findValue by replaceValue. A uniform tile is settled whole:
// filled when it holds findValue, passed over otherwise, without opening a write cursor.
template <class T>
class ReplaceVal_PP : public BasePointProcessingT<ReplaceVal_PP<T>, ProgressIsolation>
{
    using Base = BasePointProcessingT<ReplaceVal_PP<T>, ProgressIsolation>;

public:
    using MaskType = unsigned char;

    ReplaceVal_PP(DataChannel* channel, T findValue, T replaceValue)
        : m_channel(channel), m_find(findValue), m_replace(replaceValue)
    {
        this->m_writers.emplace_back(channel);
    }

    int switchTileAndCheck(const PointT<int>& tile)
    {
        if (ProgressData* progress = this->progress())
            progress->addDone();
        const int index = m_channel->tileIndex(tile);
        if (m_channel->isTileMonotone(index)) {
            T value;
            m_channel->getTileMonotoneValue(index, &value);
            if (value == m_find)
                m_channel->tileFill(index, &m_replace);
            return 0;
        }
        this->moveWriters(tile);
        m_data = static_cast<T*>(this->m_writers.front().data());
        return 1;
    }

    void processPoint(unsigned index)
    {
        if (m_data[index] == m_find)
            m_data[index] = m_replace;
    }

private:
    DataChannel* m_channel;
    T m_find;
    T m_replace;
    T* m_data = nullptr;
};

} // namespace Nurvo::DataStorage
