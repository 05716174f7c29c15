#pragma once

#include "base/RefCounted.h"
#include "document/adjust/Adjustment.h"
#include "document/adjustments/LevelsParam.h"

namespace Nurvo::DataStorage {
class LevelsLUT_Base;
}

namespace Nurvo::Document {

// Input range, midtone gamma and output range per colour channel, and once more for all colour
// channels (key 0, folded into each channel's own table, so a channel without an entry is never
// changed). Evaluation caches one table per entry in the caller's buffer manager under "Levels".
class Adjustment_Levels : public Adjustment
{
    Q_OBJECT
    Q_CLASSINFO("AdjustmentName", "Levels")
    Q_CLASSINFO("AdjustmentIcon", "adjustment/Levels")

public:
    // The cached tables with the sample type and CMYK flag they were made for: one manager may
    // serve planes of several types, and a table of one type must never meet samples of another.
    struct sPrecalcParams : public RefCounted<MultiThreadedLocks>
    {
        sPrecalcParams();
        ~sPrecalcParams() override;

        std::map<DataStorage::Channel, SmartPtr<DataStorage::LevelsLUT_Base>> tables;
        DataStorage::ChannelType type = 0;
        bool inverted = false;
    };

    Adjustment_Levels();
    Adjustment_Levels(const Adjustment_Levels& other);
    ~Adjustment_Levels() override;

    Scriptable* Clone() const override;
    // The Levels panel for the AdjustLayer `layer`.
    QWidget* MakePropertyUI(const void* layer) const override;
    bool CompatibleColorSpace(DataStorage::ColorSpace space) const override;
    void SetDefaultParams() override;
    eLayerAdjustmentType AdjustmentType() const override { return AdjustmentLevels; }
    bool IsEqualParameters(const Adjustment* other) const override;
    void Apply(const DataStorage::PixelPlane& src, DataStorage::PixelPlane& dst, const DataStorage::ChannelsDirty& area,
               int level, DataStorage::ProgressData* progress,
               tBufferMgr<DataStorage::PixelPlane>& buffers) const override;

    DataStorage::LevelsMap levels;
};

} // namespace Nurvo::Document
