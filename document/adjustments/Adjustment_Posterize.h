#pragma once

#include "document/adjust/Adjustment.h"

namespace Nurvo::Document {

// Two steps on every dirty colour channel: each sample to the nearest multiple of `sample` (8-bit
// units), then `simple` neighbour passes in which a point takes the common value of the first pair
// of opposite neighbours that agree, so lone points and notches join their surroundings. Works in
// RGB.
class Adjustment_Posterize : public Adjustment
{
    Q_OBJECT
    Q_CLASSINFO("AdjustmentName", "Posterize")
    Q_CLASSINFO("AdjustmentIcon", "adjustment/Posterize")

public:
    Adjustment_Posterize();
    Adjustment_Posterize(const Adjustment_Posterize& other);
    ~Adjustment_Posterize() override;

    Scriptable* Clone() const override;
    QWidget* MakePropertyUI(const void* layer) const override;
    void SetDefaultParams() override;
    eLayerAdjustmentType AdjustmentType() const override { return AdjustmentPosterize; }
    bool IsEqualParameters(const Adjustment* other) const override;
    // Any other space becomes RGB (Alpha kept); the profile becomes the registry's sRGB.
    bool MakeOriginDataFormat(DataStorage::ChannelSet& channels, DataStorage::ChannelType& type,
                              SmartPtr<CMM::cProfile>& profile) const override;
    void Apply(const DataStorage::PixelPlane& src, DataStorage::PixelPlane& dst, const DataStorage::ChannelsDirty& area,
               int level, DataStorage::ProgressData* progress,
               tBufferMgr<DataStorage::PixelPlane>& buffers) const override;

    // Read from files unchecked: a step below 1 counts as 1, more than 8 passes as 8.
    int sample = 32;
    int simple = 2;
};

} // namespace Nurvo::Document
