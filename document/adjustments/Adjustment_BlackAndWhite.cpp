/*
 * Turns an image black and white with a separate weight for each of six hues and an optional tint.
 * The class keeps the parameters and prepares the work, while AdjustmentKernels::blackAndWhite
 * computes the pixels. MakeOriginDataFormat sets up RGB input, which Apply relies on: it needs
 * Red, Green and Blue in both planes. Apply then runs the kernel on one dirty rectangle after
 * another.
 */
#include "document/adjustments/Adjustment_BlackAndWhite.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/adjustments/Adj_BlackAndWhiteUI.h"
#include "document/adjustments/AdjustmentApply.h"
#include "document/adjustments/AdjustmentKernels.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::Document {

using namespace DataStorage;
using Nurvo::Detail::RectT;
using Nurvo::Detail::tRegion;

bool Adjustment_BlackAndWhite::sParams::operator==(const sParams& o) const
{
    return red == o.red && green == o.green && blue == o.blue && cyan == o.cyan && magenta == o.magenta
           && yellow == o.yellow && tintHue == o.tintHue && tintSaturation == o.tintSaturation
           && coloration == o.coloration;
}

Adjustment_BlackAndWhite::Adjustment_BlackAndWhite() = default;

Adjustment_BlackAndWhite::Adjustment_BlackAndWhite(const Adjustment_BlackAndWhite& other) = default;

Adjustment_BlackAndWhite::~Adjustment_BlackAndWhite() = default;

Scriptable* Adjustment_BlackAndWhite::Clone() const
{
    return new Adjustment_BlackAndWhite(*this);
}

QWidget* Adjustment_BlackAndWhite::MakePropertyUI(const void* layer) const
{
    return new Adj_BlackAndWhiteUI(static_cast<const AdjustLayer*>(layer));
}

void Adjustment_BlackAndWhite::SetDefaultParams()
{
    params = sParams();
}

bool Adjustment_BlackAndWhite::IsEqualParameters(const Adjustment* other) const
{
    // The type check comes before the cast, so null or another kind of adjustment compares as
    // unequal.
    const auto* o = other && other->AdjustmentType() == AdjustmentType()
                        ? static_cast<const Adjustment_BlackAndWhite*>(other)
                        : nullptr;
    return o && o->params == params;
}

// The sample type is left as it is, since Apply handles 8-bit, 16-bit and float alike.
bool Adjustment_BlackAndWhite::MakeOriginDataFormat(ChannelSet& channels, ChannelType&,
                                                    SmartPtr<CMM::cProfile>& profile) const
{
    AdjustmentApply::toRGB(channels, profile);
    return true;
}

void Adjustment_BlackAndWhite::Apply(const PixelPlane& src, PixelPlane& dst, const ChannelsDirty& area, int,
                                     ProgressData* progress, tBufferMgr<PixelPlane>&) const
{
    ProgressDataIsolation isolation(progress);
    const ChannelType type = AdjustmentApply::typeOf(dst);
    if (type != TypeU8 && type != TypeU16 && type != TypeF32)
        return;
    // Alpha goes first because an area with only Alpha dirty returns just below.
    if (area.channels.contains(Alpha))
        AdjustmentApply::copyOver(dst, src, Alpha, area);
    if (area.channels.filter(FilterColor).isEmpty())
        return;
    // The kernel gets a single type for both planes, so one missing or differing channel leaves
    // the colour untouched.
    for (Channel c : {Red, Green, Blue})
        if (!src.hasChannel(c) || !dst.hasChannel(c) || src.channelType(c) != type || dst.channelType(c) != type)
            return;
    const tRegion<int> region = area.TotalDirty();
    // Counted before clipping: if half of a 200 x 100 region lies outside the plane, the shares
    // add up to 0.5.
    const double total = double(region.area());
    const RectT<int> plane(0, 0, src.width(), src.height());
    // In hue order, as the table of the pixel loop runs.
    const float weights[6] = {params.red, params.yellow, params.green, params.cyan, params.blue, params.magenta};
    // The sign is ignored, so a negative saturation also switches the tint on.
    const bool tint = std::fabs(params.tintSaturation) > 1e-6f;
    for (const RectT<int>& r : region) {
        const RectT<int> clipped = r & plane;
        // Widened before multiplying, as 50000 x 50000 would overflow a 32-bit int.
        const double share = clipped.isEmpty() ? 0.0 : double(clipped.width()) * double(clipped.height());
        if (progress && !progress->isSimple() && total > 0)
            progress->setComplexity(share / total);
        if (!clipped.isEmpty())
            AdjustmentKernels::blackAndWhite(type, src, dst, clipped, weights, params.tintHue, params.tintSaturation,
                                             tint, progress);
        // After a cancel, rectangles already processed keep their new pixels in dst.
        if (progress && progress->isCanceled())
            return;
    }
}

} // namespace Nurvo::Document
