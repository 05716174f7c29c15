#pragma once

#include "base/RefCounted.h"
#include "document/adjust/Adjustment.h"

#include <array>

namespace Nurvo::Document {

// The shift of one hue bin: hue in radians, saturation change, lightness shift.
struct HueSaturationShift
{
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
};

// Shifts hue, saturation and lightness (HSI: hue the chromaticity angle, saturation 1 - min/mean,
// lightness the mean) for every hue (the master record) and for six hue ranges whose weight fades
// out at their edges. Works on float RGB; the shifts per hue bin are tabled once per parameter set
// in the caller's buffer manager under "HueSaturation", the HSI planes under "HSL_Data".
class Adjustment_HueSaturation : public Adjustment
{
    Q_OBJECT
    Q_CLASSINFO("AdjustmentName", "Hue/Saturation")
    Q_CLASSINFO("AdjustmentIcon", "adjustment/HueSaturation")

public:
    // One record; the layered document file stores these seven floats in this order. Angles are
    // radians in the internal coordinates d * pi / 180 - pi of a hue of d degrees (red at -pi and
    // pi, cyan at 0); the weight rises from angles[0] to angles[1], is 1 to angles[2] and falls to
    // angles[3], taken in increasing order around the circle.
    struct sRange
    {
        float hue = 0;        // -pi .. pi
        float saturation = 0; // -1 .. 1
        float lightness = 0;  // -1 .. 1
        std::array<float, 4> angles{};
    };

    enum { Master = 0, Reds, Yellows, Greens, Cyans, Blues, Magentas, RangeCount };

    struct sParams
    {
        sParams();
        // Every one of the 49 floats within 1e-6 of its counterpart; a NaN is unequal.
        bool operator==(const sParams& other) const;
        bool operator!=(const sParams& other) const { return !(*this == other); }

        std::array<sRange, RangeCount> ranges;
    };

    static constexpr int TableSize = 1025;

    // The shifts per hue bin j (angle j * 2pi / 1024, both ends included) and the parameters they
    // were built from; new records hold the defaults and an all-zero table, which agree.
    struct sPrecalcParams : public RefCounted<MultiThreadedLocks>
    {
        sPrecalcParams();
        ~sPrecalcParams() override;

        using Entry = HueSaturationShift;
        sParams params;
        std::array<Entry, TableSize> table{};
    };

    Adjustment_HueSaturation();
    Adjustment_HueSaturation(const Adjustment_HueSaturation& other);
    ~Adjustment_HueSaturation() override;

    Scriptable* Clone() const override;
    QWidget* MakePropertyUI(const void* layer) const override;
    void SetDefaultParams() override;
    eLayerAdjustmentType AdjustmentType() const override { return AdjustmentHueSaturation; }
    bool IsEqualParameters(const Adjustment* other) const override;
    // Float RGB (Alpha kept) in the registry's sRGB. True: every colour channel of a pixel feeds
    // every other, so a change of one must recompute all three.
    bool MakeOriginDataFormat(DataStorage::ChannelSet& channels, DataStorage::ChannelType& type,
                              SmartPtr<CMM::cProfile>& profile) const override;
    // Float planes only (other types are left as they are). The HSI pass covers the bounding box
    // before any pixel is written, then each rectangle is one progress step; a cancel stops after
    // the tile in hand.
    void Apply(const DataStorage::PixelPlane& src, DataStorage::PixelPlane& dst, const DataStorage::ChannelsDirty& area,
               int level, DataStorage::ProgressData* progress,
               tBufferMgr<DataStorage::PixelPlane>& buffers) const override;

    sParams params;
};

// Rebuilds the table from its params.
void Create(Adjustment_HueSaturation::sPrecalcParams& precalc);

} // namespace Nurvo::Document
