#pragma once

#include "document/adjust/Adjustment.h"

namespace Nurvo::Document {

// Replaces every dirty colour sample by its complement in the sample type's range (255 - v, 65535 -
// v, 1 - v unclamped), channel by channel in the document's own space. No parameters, no panel.
class Adjustment_Invert : public Adjustment
{
    Q_OBJECT
    Q_CLASSINFO("AdjustmentName", "Invert")
    Q_CLASSINFO("AdjustmentIcon", "adjustment/Invert")

public:
    Adjustment_Invert();
    Adjustment_Invert(const Adjustment_Invert& other);
    ~Adjustment_Invert() override;

    Scriptable* Clone() const override;
    void SetDefaultParams() override;
    eLayerAdjustmentType AdjustmentType() const override { return AdjustmentInvert; }
    // One step per channel; a cancel stops after the channel in hand.
    void Apply(const DataStorage::PixelPlane& src, DataStorage::PixelPlane& dst, const DataStorage::ChannelsDirty& area,
               int level, DataStorage::ProgressData* progress,
               tBufferMgr<DataStorage::PixelPlane>& buffers) const override;
};

} // namespace Nurvo::Document
