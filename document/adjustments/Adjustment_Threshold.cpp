/*
 * Turns the dirty area into two-level output, choosing per image whether one brightness decides
 * for the whole pixel or each channel for itself. MakeOriginDataFormat settles the working
 * channels and profile; Apply then picks a kernel from the channels dst really has and runs it
 * rectangle by rectangle. The choice of colour space is made once, before the loop, so every
 * rectangle is treated alike. Sample types other than the three accepted ones leave dst untouched.
 */
#include "document/adjustments/Adjustment_Threshold.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjustments/Adj_ThresholdUI.h"
#include "document/adjustments/AdjustmentApply.h"
#include "document/adjustments/AdjustmentKernels.h"

namespace Nurvo::Document {

using namespace DataStorage;

Adjustment_Threshold::Adjustment_Threshold() = default;

Adjustment_Threshold::Adjustment_Threshold(const Adjustment_Threshold& other) = default;

Adjustment_Threshold::~Adjustment_Threshold() = default;

Scriptable* Adjustment_Threshold::Clone() const
{
    return new Adjustment_Threshold(*this);
}

QWidget* Adjustment_Threshold::MakePropertyUI(const void* layer) const
{
    return new Adj_ThresholdUI(static_cast<const AdjustLayer*>(layer));
}

void Adjustment_Threshold::SetDefaultParams()
{
    threshold = 50;
}

bool Adjustment_Threshold::IsEqualParameters(const Adjustment* other) const
{
    // The type is compared before the cast, which itself checks nothing. Null or another kind of
    // adjustment gives null here and therefore counts as different.
    const auto* o = other && other->AdjustmentType() == AdjustmentType()
                        ? static_cast<const Adjustment_Threshold*>(other)
                        : nullptr;
    return o && o->threshold == threshold;
}

bool Adjustment_Threshold::MakeOriginDataFormat(ChannelSet& channels, ChannelType&,
                                                SmartPtr<CMM::cProfile>& profile) const
{
    if (channels.colorSpace() == ColorSpaceCMYK) {
        // Replaced before the space is read again below, so a CMYK document reports RGB there and
        // returns true. Alpha is carried over only if it was present.
        channels = ChannelSet::standardChannels(ColorSpaceRGB, channels.contains(Alpha));
    } else if (channels.count() == 1 && channels.filter(FilterSpecial | FilterUser).count() == 1) {
        profile = SmartPtr<CMM::cProfile>();
        return false;
    }
    profile = AdjustmentApply::registryRGB();
    const ColorSpace space = channels.colorSpace();
    // Lab counts as mixing too, because L alone decides what happens to a and b.
    return space == ColorSpaceRGB || space == ColorSpaceLab;
}

void Adjustment_Threshold::Apply(const PixelPlane& src, PixelPlane& dst, const ChannelsDirty& area, int,
                                 ProgressData* progress, tBufferMgr<PixelPlane>&) const
{
    ProgressDataIsolation isolation(progress);
    const ChannelType type = AdjustmentApply::typeOf(dst);
    if (type != TypeU8 && type != TypeU16 && type != TypeF32)
        return;
    const ChannelSet work = AdjustmentApply::workSet(area, true);
    // Alpha beside the colour channels is copied, not thresholded; a Gray image (one working
    // channel) leaves it alone.
    if (work.count() != 1 && area.channels.contains(Alpha))
        AdjustmentApply::copyOver(dst, src, Alpha, area);
    const tRegion<int> rects = area.TotalDirty();
    if (rects.isEmpty() || work.isEmpty())
        return;
    // Every rectangle gets the same share whatever its size: with 4 of them each is 0.25.
    // Posterize weights by area instead.
    const double share = 1.0 / double(rects.count());
    // A lone non-colour channel (Alpha or a mask edited by itself) is thresholded by itself, not
    // replaced by the luminance of the colour channels beside it.
    const ColorSpace space
        = work.filter(FilterColor).isEmpty() ? ColorSpaceNone : dst.channelSet(FilterAll).colorSpace();
    for (const RectT<int>& r : rects) {
        if (progress && !progress->isSimple())
            progress->setComplexity(share);
        // The space comes from all channels of dst, not from the dirty ones: with only Red dirty
        // in an RGB image, this branch still runs, as the luminance needs G and B as well. The
        // kernel gets whole planes and no channel list.
        if (space == ColorSpaceRGB) {
            AdjustmentKernels::thresholdRGB(type, src, dst, r, threshold, progress);
        } else if (space == ColorSpaceLab) {
            AdjustmentKernels::thresholdLab(type, src, dst, r, threshold, progress);
        } else {
            // Gray, a lone Alpha or mask, and spaces without a kernel of their own end up here. A
            // channel missing from either plane is skipped and the others go on.
            for (Channel c : work) {
                if (!dst.hasChannel(c) || !src.hasChannel(c))
                    continue;
                // Written first: on one plane the read then sees the channel being written.
                DataChannel* out = dst.channelReadWrite(c);
                AdjustmentKernels::thresholdChannel(type, *src.channelReadOnly(c), *out, r, threshold, progress);
            }
        }
        if (progress && progress->isCanceled())
            break;
    }
}

} // namespace Nurvo::Document
