#pragma once

#include "document/adjust/Adjustment.h"

namespace Nurvo::Document {

// Maps every dirty colour channel through one straight line clamped to the sample range: contrast
// turns it about the middle of the scale, brightness then scales it. CMYK works on the complement
// of the ink; on Lab only L changes. Works in RGB.
class Adjustment_BrightnessContrast : public Adjustment
{
    Q_OBJECT
    Q_CLASSINFO("AdjustmentName", "Brigtness/Contrast")
    Q_CLASSINFO("AdjustmentIcon", "adjustment/BrightnessContrast")

public:
    Adjustment_BrightnessContrast();
    Adjustment_BrightnessContrast(const Adjustment_BrightnessContrast& other);
    ~Adjustment_BrightnessContrast() override;

    Scriptable* Clone() const override;
    QWidget* MakePropertyUI(const void* layer) const override;
    void SetDefaultParams() override;
    eLayerAdjustmentType AdjustmentType() const override { return AdjustmentBrightnessContrast; }
    bool IsEqualParameters(const Adjustment* other) const override;
    bool MakeOriginDataFormat(DataStorage::ChannelSet& channels, DataStorage::ChannelType& type,
                              SmartPtr<CMM::cProfile>& profile) const override;
    void Apply(const DataStorage::PixelPlane& src, DataStorage::PixelPlane& dst, const DataStorage::ChannelsDirty& area,
               int level, DataStorage::ProgressData* progress,
               tBufferMgr<DataStorage::PixelPlane>& buffers) const override;

    // The line for a colour space and sample type: out = slope * in + offset on the type's scale
    // (0..255, 0..65535, 0..1).
    static void Line(double brightness, double contrast, DataStorage::ColorSpace space, DataStorage::ChannelType type,
                     float& slope, float& offset);

    // -200 to 200 in the panel; compared exactly.
    double brightness = 0;
    double contrast = 0;
};

} // namespace Nurvo::Document
