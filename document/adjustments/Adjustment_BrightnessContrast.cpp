/*
 * Turns a brightness and a contrast setting into one slope and offset and runs colour channels
 * through that line, each on its own. Line computes the pair on the scale of the sample type;
 * Apply wraps it in a kernel operator and runs that operator channel by channel over the dirty
 * region. Alpha and, in Lab, A and B bypass the line and are copied from source to destination.
 */
#include "document/adjustments/Adjustment_BrightnessContrast.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/operators/BaseDataProcessing.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjustments/Adj_BrightnessContrastUI.h"
#include "document/adjustments/AdjustmentApply.h"
#include "document/adjustments/AdjustmentKernels.h"

namespace Nurvo::Document {

using namespace DataStorage;

Adjustment_BrightnessContrast::Adjustment_BrightnessContrast() = default;

Adjustment_BrightnessContrast::Adjustment_BrightnessContrast(const Adjustment_BrightnessContrast& other) = default;

Adjustment_BrightnessContrast::~Adjustment_BrightnessContrast() = default;

Scriptable* Adjustment_BrightnessContrast::Clone() const
{
    return new Adjustment_BrightnessContrast(*this);
}

QWidget* Adjustment_BrightnessContrast::MakePropertyUI(const void* layer) const
{
    return new Adj_BrightnessContrastUI(static_cast<const AdjustLayer*>(layer));
}

void Adjustment_BrightnessContrast::SetDefaultParams()
{
    brightness = 0;
    contrast = 0;
}

bool Adjustment_BrightnessContrast::IsEqualParameters(const Adjustment* other) const
{
    // The kind is compared before the cast, so null or an adjustment of another kind gives false.
    const auto* o = other && other->AdjustmentType() == AdjustmentType()
                        ? static_cast<const Adjustment_BrightnessContrast*>(other)
                        : nullptr;
    return o && o->brightness == brightness && o->contrast == contrast;
}

bool Adjustment_BrightnessContrast::MakeOriginDataFormat(ChannelSet& channels, ChannelType&,
                                                         SmartPtr<CMM::cProfile>& profile) const
{
    AdjustmentApply::toRGB(channels, profile);
    // False because each channel's result depends on that channel alone; the sample type stays as
    // the caller set it.
    return false;
}

// In 8-bit CMYK at brightness 100 and contrast 0, slope 2 and offset -255 turn ink 200 into 145:
// the complement 55 is doubled to 110 and turned back.
void Adjustment_BrightnessContrast::Line(double brightnessValue, double contrastValue, ColorSpace space,
                                         ChannelType type, float& slope, float& offset)
{
    // Positive brightness counts double: 100 gives the factor 2, while -100 gives 0.5 and -200
    // gives 0.
    float b = float(brightnessValue);
    if (b > 0)
        b = b + b;
    // Division and addition in double, rounded once to single precision.
    const float kb = float(double(b) / 200.0 + 1.0);
    const float kc = float(double(float(contrastValue)) / 200.0 + 1.0);
    slope = kc * kb;
    const float full = type == TypeF32 ? 1.0f : type == TypeU16 ? 65535.0f : 255.0f;
    const float middle = type == TypeF32 ? 0.5f : type == TypeU16 ? 32767.5f : 127.5f;
    // The offset makes out = kb * (kc * (in - middle) + middle). For 8 bits with brightness 50 and
    // contrast 100, both factors are 1.5, the slope is 2.25 and the offset 191.25 - 286.875 =
    // -95.625, so 127.5 maps to 191.25.
    const float p1 = kb * middle;
    const float p2 = slope * middle;
    const float o = p1 - p2;
    // CMYK: the line on F - in, turned back (F - out), so brightness lightens ink too.
    if (space == ColorSpaceCMYK)
        offset = type == TypeF32 ? (1.0f - slope) - o : (1.0f - slope) * full - o;
    else
        offset = o;
}

void Adjustment_BrightnessContrast::Apply(const PixelPlane& src, PixelPlane& dst, const ChannelsDirty& area, int,
                                          ProgressData* progress, tBufferMgr<PixelPlane>&) const
{
    ProgressDataIsolation isolation(progress);
    const ColorSpace space = src.channelSet(FilterAll).colorSpace();
    const ChannelType type = AdjustmentApply::typeOf(src);
    SmartPtr<BaseDataProcessing> op;
    // For other sample types op stays null: the copies below still run, but the line is applied to
    // no channel.
    if (type == TypeU8 || type == TypeU16 || type == TypeF32) {
        float slope = 1, offset = 0;
        Line(brightness, contrast, space, type, slope, offset);
        op = AdjustmentKernels::brightnessContrast(type, slope, offset);
    }

    ChannelSet channels = area.channels.filter(FilterColor);
    ChannelSet copied;
    if (space == ColorSpaceLab) {
        // Added whether dirty or not, then taken out of channels, so that in Lab the line meets
        // only L.
        copied.addChannel(A);
        copied.addChannel(B);
    }
    if (area.channels.contains(Alpha))
        copied.addChannel(Alpha);
    channels -= copied;
    for (Channel c : copied)
        AdjustmentApply::copyOver(dst, src, c, area);

    if (!op || channels.isEmpty())
        return;
    const tRegion<int> region = area.TotalDirty();
    const double share = 1.0 / double(channels.count());
    for (Channel c : channels) {
        if (progress && !progress->isSimple())
            progress->setComplexity(share);
        AdjustmentApply::runOperator(*op, dst, src, c, region, progress);
    }
}

} // namespace Nurvo::Document
