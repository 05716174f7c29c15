#pragma once

#include "datastorage/raster/BasePointProcessingT.h"
#include "datastorage/raster/ProgressIsolation.h"

#include <cstdint>
#include <set>

namespace Nurvo {

// Sets the target to `fill` wherever the area label (32-bit labels of markAreas) is in the
// set. Uniform target tiles are settled whole: one already at `fill` is skipped, one with at
// least `areaLimit` pixels inside the image cannot lie in an area smaller than the limit and is
// skipped, any other is filled when its label is listed. Run by SimplePointProcessingT.
template <class T>
class fillByList : public DataStorage::BasePointProcessingT<fillByList<T>, DataStorage::ProgressIsolation>
{
public:
    using MaskType = unsigned char;

    fillByList(const DataStorage::DataChannel* labels, DataStorage::DataChannel* target, int areaLimit,
               const std::set<int>& fillLabels, T fill)
        : m_labelChannel(labels), m_target(target), m_labels(labels), m_limit(areaLimit), m_set(fillLabels), m_fill(fill),
          m_lastIn(fillLabels.count(0) != 0)
    {
        this->m_writers.emplace_back(target);
    }

    int switchTileAndCheck(const DataStorage::PointT<int>& tile)
    {
        if (DataStorage::ProgressData* progress = this->progress())
            progress->addDone();
        const int index = m_target->tileIndex(tile);
        if (m_target->isTileMonotone(index)) {
            T value;
            m_target->getTileMonotoneValue(index, &value);
            const DataStorage::RectT<int> valid = m_target->tileValidRect(index);
            if (value == m_fill || valid.width() * valid.height() >= m_limit)
                return 0;
            std::int32_t label = 0;
            DataStorage::getData(*m_labelChannel, DataStorage::RectT<int>(valid.x0, valid.y0, valid.x0 + 1, valid.y0 + 1), &label,
                                 sizeof(label));
            if (m_set.count(label))
                m_target->fillRect(valid, &m_fill);
            return 0;
        }
        this->moveWriters(tile);
        m_labels.prepare(tile);
        m_in = static_cast<const std::int32_t*>(m_labels.data());
        m_out = static_cast<T*>(this->m_writers.front().data());
        return 1;
    }

    void processPoint(unsigned index)
    {
        // Holes are few and compact: remember the last answer instead of a lookup per pixel.
        const std::int32_t label = m_in[index];
        if (label != m_lastLabel) {
            m_lastLabel = label;
            m_lastIn = m_set.count(label) != 0;
        }
        if (m_lastIn)
            m_out[index] = m_fill;
    }

    // The fill over rect clipped to the target; labels and target have one size.
    static void run(const DataStorage::DataChannel* labels, DataStorage::DataChannel* target, int areaLimit,
                    const std::set<int>& fillLabels, T fill, const DataStorage::RectT<int>& rect)
    {
        if (fillLabels.empty())
            return;
        fillByList pp(labels, target, areaLimit, fillLabels, fill);
        pp.m_rect = rect & DataStorage::RectT<int>(target->size());
        DataStorage::SimplePointProcessingT<fillByList, DataStorage::ProgressIsolation>::iterateByTiles(pp, pp.m_rect);
    }

private:
    const DataStorage::DataChannel* m_labelChannel;
    DataStorage::DataChannel* m_target;
    DataStorage::RODataChannelPositionHolder m_labels;
    int m_limit;
    const std::set<int>& m_set;
    T m_fill;
    const std::int32_t* m_in = nullptr;
    T* m_out = nullptr;
    std::int32_t m_lastLabel = 0;
    bool m_lastIn = false;
};

} // namespace Nurvo
