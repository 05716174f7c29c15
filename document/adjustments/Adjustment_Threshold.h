#pragma once

#include "document/adjust/Adjustment.h"

namespace Nurvo::Document {

// Pure black and white: a pixel whose brightness lies above the threshold (a percentage of the
// sample range) becomes the type's maximum, every other one 0. Brightness is the integer luminance
// of R, G and B, the L channel of Lab (a and b go neutral), and each channel by itself elsewhere;
// CMYK documents are worked on in RGB.
class Adjustment_Threshold : public Adjustment
{
    Q_OBJECT
    Q_CLASSINFO("AdjustmentName", "Threshold")
    Q_CLASSINFO("AdjustmentIcon", "adjustment/Threshold")

public:
    Adjustment_Threshold();
    Adjustment_Threshold(const Adjustment_Threshold& other);
    ~Adjustment_Threshold() override;

    Scriptable* Clone() const override;
    QWidget* MakePropertyUI(const void* layer) const override;
    void SetDefaultParams() override;
    eLayerAdjustmentType AdjustmentType() const override { return AdjustmentThreshold; }
    bool IsEqualParameters(const Adjustment* other) const override;
    // CMYK becomes RGB; the profile becomes the registry's sRGB (null for a lone non-colour
    // channel). True where the luminance mixes the colour channels.
    bool MakeOriginDataFormat(DataStorage::ChannelSet& channels, DataStorage::ChannelType& type,
                              SmartPtr<CMM::cProfile>& profile) const override;
    // One step per rectangle; a cancel stops after the tile in hand.
    void Apply(const DataStorage::PixelPlane& src, DataStorage::PixelPlane& dst, const DataStorage::ChannelsDirty& area,
               int level, DataStorage::ProgressData* progress,
               tBufferMgr<DataStorage::PixelPlane>& buffers) const override;

    // Percent of the sample range, 0 to 100 in the panel; outside it everything goes black (above
    // 100) or white (below 0).
    int threshold = 50;
};

} // namespace Nurvo::Document
