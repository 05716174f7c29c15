#pragma once

#include "datastorage/raster/BasePointProcessingT.h"
#include "datastorage/raster/ProgressIsolation.h"

namespace Nurvo {

// Writes `value` into every destination sample whose mask sample is at most `threshold`.
// A uniform mask tile settles its whole tile at once: filled when at most the threshold,
// passed over otherwise, without a write cursor. T and M are the destination's and the
// mask's sample types; instances live in FillZeroAlphaByColor.cpp.
template <class T, class M>
class cPP_FillByMaskValue
    : public DataStorage::BasePointProcessingT<cPP_FillByMaskValue<T, M>, DataStorage::ProgressIsolation>
{
    using Base = DataStorage::BasePointProcessingT<cPP_FillByMaskValue<T, M>, DataStorage::ProgressIsolation>;

public:
    using MaskType = M;

    // Both channels have the same size; the mask must not be the destination.
    cPP_FillByMaskValue(DataStorage::DataChannel* destination, const DataStorage::DataChannel* mask, T value,
                        M threshold)
        : destination_(destination), maskChannel_(mask), value(value), threshold(threshold)
    {
        this->m_writers.emplace_back(destination);
        this->m_mask.setChannel(mask);
    }

    int switchTileAndCheck(const Detail::PointT<int>& tile)
    {
        if (DataStorage::ProgressData* progress = this->progress())
            progress->addDone();
        const int index = maskChannel_->tileIndex(tile);
        if (maskChannel_->isTileMonotone(index)) {
            M level;
            maskChannel_->getTileMonotoneValue(index, &level);
            if (level <= threshold)
                destination_->fillRect(maskChannel_->tileValidRect(index) & this->m_rect, &value);
            return 0;
        }
        this->m_mask.prepare(tile);
        this->moveWriters(tile);
        data_ = static_cast<T*>(this->m_writers.front().data());
        maskData_ = static_cast<const M*>(this->m_mask.data());
        return 1;
    }

    void processPoint(unsigned index)
    {
        if (maskData_[index] <= threshold)
            data_[index] = value;
    }

private:
    DataStorage::DataChannel* destination_;
    const DataStorage::DataChannel* maskChannel_;
    T* data_ = nullptr;
    const M* maskData_ = nullptr;

public:
    T value;
    M threshold;
};

} // namespace Nurvo
