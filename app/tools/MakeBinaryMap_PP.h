#pragma once

#include "datastorage/raster/BasePointProcessingT.h"
#include "datastorage/raster/ProgressIsolation.h"

namespace Nurvo {

// Binary map of one value: destination = 255 where the source equals `value`, else 0. A
// uniform source tile settles its destination tile at once (shared uniform tiles, no cursor).
// Run by SimplePointProcessingT over a rectangle.
template <class T>
class MakeBinaryMap_PP : public DataStorage::BasePointProcessingT<MakeBinaryMap_PP<T>, DataStorage::ProgressIsolation>
{
public:
    using MaskType = unsigned char;

    MakeBinaryMap_PP(const DataStorage::DataChannel* source, DataStorage::DataChannel* destination, T value)
        : m_source(source), m_destination(destination), m_reader(source), m_value(value)
    {
        this->m_writers.emplace_back(destination);
    }

    int switchTileAndCheck(const DataStorage::PointT<int>& tile)
    {
        if (DataStorage::ProgressData* progress = this->progress())
            progress->addDone();
        const int index = m_source->tileIndex(tile);
        if (m_source->isTileMonotone(index)) {
            T value;
            m_source->getTileMonotoneValue(index, &value);
            const T out = value == m_value ? T(255) : T(0);
            const DataStorage::RectT<int> part = this->m_rect & m_destination->tileValidRect(index);
            if (part == m_destination->tileValidRect(index))
                m_destination->tileFill(index, &out);
            else
                m_destination->fillRect(part, &out);
            return 0;
        }
        this->moveWriters(tile);
        m_reader.prepare(tile);
        m_in = static_cast<const T*>(m_reader.data());
        m_out = static_cast<T*>(this->m_writers.front().data());
        return 1;
    }

    void processPoint(unsigned index) { m_out[index] = m_in[index] == m_value ? T(255) : T(0); }

    // The map over rect clipped to the destination; source and destination have one size.
    static void run(const DataStorage::DataChannel* source, DataStorage::DataChannel* destination, T value,
                    const DataStorage::RectT<int>& rect)
    {
        MakeBinaryMap_PP pp(source, destination, value);
        pp.m_rect = rect & DataStorage::RectT<int>(destination->size());
        DataStorage::SimplePointProcessingT<MakeBinaryMap_PP, DataStorage::ProgressIsolation>::iterateByTiles(pp, pp.m_rect);
    }

private:
    const DataStorage::DataChannel* m_source;
    DataStorage::DataChannel* m_destination;
    DataStorage::RODataChannelPositionHolder m_reader;
    T m_value;
    const T* m_in = nullptr;
    T* m_out = nullptr;
};

} // namespace Nurvo
