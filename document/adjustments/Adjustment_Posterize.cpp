/*
 * Rounds the colour samples of the dirty area to a coarse scale and then smooths them, one channel
 * at a time. Apply takes colour from src just once per channel, in the rounding step; the
 * neighbour passes then work in place on dst, so they must follow it. The remaining methods copy,
 * reset and compare the two parameters or prepare the working format. A cancel leaves dst with
 * whatever was finished by then.
 */
#include "document/adjustments/Adjustment_Posterize.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/operators/BaseDataProcessing.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjustments/Adj_PosterizeUI.h"
#include "document/adjustments/AdjustmentApply.h"
#include "document/adjustments/AdjustmentKernels.h"

#include <algorithm>

namespace Nurvo::Document {

using namespace DataStorage;

namespace {
constexpr int kMostPasses = 8;
}

Adjustment_Posterize::Adjustment_Posterize() = default;

Adjustment_Posterize::Adjustment_Posterize(const Adjustment_Posterize& other) = default;

Adjustment_Posterize::~Adjustment_Posterize() = default;

Scriptable* Adjustment_Posterize::Clone() const
{
    return new Adjustment_Posterize(*this);
}

QWidget* Adjustment_Posterize::MakePropertyUI(const void* layer) const
{
    // The caller must pass an AdjustLayer pointer: a cast from void* neither checks the type nor
    // adjusts the address.
    return new Adj_PosterizeUI(static_cast<const AdjustLayer*>(layer));
}

void Adjustment_Posterize::SetDefaultParams()
{
    sample = 32;
    simple = 2;
}

bool Adjustment_Posterize::IsEqualParameters(const Adjustment* other) const
{
    const auto* o = other && other->AdjustmentType() == AdjustmentType()
                        ? static_cast<const Adjustment_Posterize*>(other)
                        : nullptr;
    return o && o->sample == sample && o->simple == simple;
}

bool Adjustment_Posterize::MakeOriginDataFormat(ChannelSet& channels, ChannelType&,
                                                SmartPtr<CMM::cProfile>& profile) const
{
    AdjustmentApply::toRGB(channels, profile);
    // False, unlike Threshold on RGB: here no channel's result depends on another channel.
    return false;
}

void Adjustment_Posterize::Apply(const PixelPlane& src, PixelPlane& dst, const ChannelsDirty& area, int,
                                 ProgressData* progress, tBufferMgr<PixelPlane>&) const
{
    ProgressDataIsolation isolation(progress);
    const ChannelType type = AdjustmentApply::typeOf(dst);
    // Step 1 divides by twice the step: a step below 1 from a file counts as 1.
    const SmartPtr<BaseDataProcessing> step1 = AdjustmentKernels::posterizeStep(type, std::max(1, sample));
    if (!step1)
        return;
    // The colour filter below drops Alpha, so it is copied here, ahead of the early return: an
    // area with Alpha alone still gets its copy.
    if (area.channels.contains(Alpha))
        AdjustmentApply::copyOver(dst, src, Alpha, area);

    const ChannelSet channels = area.channels.filter(FilterColor);
    const tRegion<int> region = area.TotalDirty();
    const double total = double(region.area());
    if (channels.isEmpty() || region.isEmpty())
        return;
    const int passes = std::min(simple, kMostPasses);
    // Rounding counts as 1 unit and each pass as 6, so a channel costs 6 * passes + 1 units. With
    // 3 channels and 2 passes w is (1/3) / 13, and 3 * 13 * w makes 1. A negative pass count is
    // taken as 0 here and simply never enters the loop below.
    const double w = (1.0 / double(channels.count())) / double(6 * std::max(0, passes) + 1);
    const RectT<int> bounds(src.size());
    for (Channel c : channels) {
        if (!dst.hasChannel(c) || !src.hasChannel(c))
            continue;
        if (progress && !progress->isSimple())
            progress->setComplexity(w);
        AdjustmentApply::runOperator(*step1, dst, src, c, region, progress);
        // A cancel ends the whole evaluation: later passes would still change a tile each.
        if (progress && progress->isCanceled())
            return;
        DataChannel& out = *dst.channelReadWrite(c);
        for (int pass = 0; pass < passes; ++pass) {
            for (const RectT<int>& r : region) {
                if (progress && !progress->isSimple())
                    progress->setComplexity(total > 0 ? double(r.width()) * r.height() * 6.0 * w / total : 0.0);
                // A sample on the edge of r has a neighbour outside it, so the rectangle grows by
                // one pixel each way and is cut to the image: (0, 0, 64, 64) becomes (-1, -1, 65,
                // 65), then (0, 0, 65, 65) in a larger image.
                RectT<int> e(r.x0 - 1, r.y0 - 1, r.x1 + 1, r.y1 + 1);
                if (!e.isEmpty())
                    e = e & bounds;
                AdjustmentKernels::posterizeNeighbourPass(type, out, e, progress);
                if (progress && progress->isCanceled())
                    return;
            }
        }
    }
}

} // namespace Nurvo::Document
