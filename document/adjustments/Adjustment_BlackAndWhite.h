#pragma once

#include "document/adjust/Adjustment.h"

namespace Nurvo::Document {

// Colour to grey by hue: six weights (red, yellow, green, cyan, blue, magenta, interpolated between
// neighbouring hues) place each pixel's grey between its darkest and brightest component, m + d *
// w; all at 0.5 give the HSL lightness. An optional tint colours the grey with the HSL colour of
// (tintHue, tintSaturation) at the grey's lightness. Works on RGB in the registry's sRGB.
class Adjustment_BlackAndWhite : public Adjustment
{
    Q_OBJECT
    Q_CLASSINFO("AdjustmentName", "Black && White")
    Q_CLASSINFO("AdjustmentIcon", "adjustment/BlackAndWhite")

public:
    // The six weights are the grey mixer's Params and the tint pair the wheel's, in their orders.
    // The layered document file stores coloration, tintHue, tintSaturation, then the six weights.
    struct sParams
    {
        float red = 0.5f;
        float green = 0.5f;
        float blue = 0.5f;
        float cyan = 0.5f;
        float magenta = 0.5f;
        float yellow = 0.5f;
        float tintHue = 0;        // turns, 0 .. 1
        float tintSaturation = 0; // 0 .. 1; a tint when above 1e-6 in magnitude
        float coloration = 0;     // kept and compared, used by nothing

        // All nine exactly equal.
        bool operator==(const sParams& other) const;
        bool operator!=(const sParams& other) const { return !(*this == other); }
    };

    Adjustment_BlackAndWhite();
    Adjustment_BlackAndWhite(const Adjustment_BlackAndWhite& other);
    ~Adjustment_BlackAndWhite() override;

    Scriptable* Clone() const override;
    QWidget* MakePropertyUI(const void* layer) const override;
    void SetDefaultParams() override;
    eLayerAdjustmentType AdjustmentType() const override { return AdjustmentBlackAndWhite; }
    bool IsEqualParameters(const Adjustment* other) const override;
    // RGB (Alpha kept) in the registry's sRGB, the sample type as it is; true: each grey mixes all
    // three channels.
    bool MakeOriginDataFormat(DataStorage::ChannelSet& channels, DataStorage::ChannelType& type,
                              SmartPtr<CMM::cProfile>& profile) const override;
    // One progress step per rectangle (clipped to the plane); a cancel stops after the tile in
    // hand.
    void Apply(const DataStorage::PixelPlane& src, DataStorage::PixelPlane& dst, const DataStorage::ChannelsDirty& area,
               int level, DataStorage::ProgressData* progress,
               tBufferMgr<DataStorage::PixelPlane>& buffers) const override;

    sParams params;
};

} // namespace Nurvo::Document
