#pragma once

#include "base/RefCounted.h"
#include "document/adjust/Adjustment.h"
#include "document/adjustments/CurvesParam.h"

namespace Nurvo::DataStorage {
class CurvesLUT_Base;
}

namespace Nurvo::Document {

// A tone curve per colour channel and one for all colour channels (key 0, folded into each
// channel's own table, so a channel without an entry is never changed). Evaluation caches one table
// per entry in the caller's buffer manager under "Curves".
class Adjustment_Curves : public Adjustment
{
    Q_OBJECT
    Q_CLASSINFO("AdjustmentName", "Curves")
    Q_CLASSINFO("AdjustmentIcon", "adjustment/Curves")

public:
    // The cached tables with the sample type they were made for: one manager may serve planes of
    // several types, and a table of one type must never meet samples of another.
    struct sPrecalcParams : public RefCounted<MultiThreadedLocks>
    {
        sPrecalcParams();
        ~sPrecalcParams() override;

        std::map<DataStorage::Channel, SmartPtr<DataStorage::CurvesLUT_Base>> tables;
        DataStorage::ChannelType type = 0;
    };

    Adjustment_Curves();
    Adjustment_Curves(const Adjustment_Curves& other);
    ~Adjustment_Curves() override;

    Scriptable* Clone() const override;
    QWidget* MakePropertyUI(const void* layer) const override;
    bool CompatibleColorSpace(DataStorage::ColorSpace space) const override;
    void SetDefaultParams() override;
    eLayerAdjustmentType AdjustmentType() const override { return AdjustmentCurves; }
    bool IsEqualParameters(const Adjustment* other) const override;
    void Apply(const DataStorage::PixelPlane& src, DataStorage::PixelPlane& dst, const DataStorage::ChannelsDirty& area,
               int level, DataStorage::ProgressData* progress,
               tBufferMgr<DataStorage::PixelPlane>& buffers) const override;

    DataStorage::CurvesMap curves;
};

} // namespace Nurvo::Document
