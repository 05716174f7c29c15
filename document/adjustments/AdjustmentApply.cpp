/*
 * Helpers for applying an adjustment to the changed regions of a plane. workSet() and keyFits()
 * decide which channels and parameter keys take part, and runPerChannel() drives the work: it
 * copies the changed channels that need no processing, then runs an operator on the others,
 * rectangle by rectangle, through runOperator(). The last two functions supply an RGB channel set
 * and profile.
 */
#include "document/adjustments/AdjustmentApply.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"

#include <algorithm>

namespace Nurvo::Document::AdjustmentApply {

using namespace DataStorage;
using Nurvo::Detail::RectT;

ChannelSet workSet(const ChannelsDirty& dirty, bool loneKept)
{
    ChannelSet set = dirty.channels;
    // A single channel that belongs to no colour space is kept when the caller asks for it;
    // otherwise just the colour channels remain.
    if (loneKept && set.incompleteColorSpace() == ColorSpaceNone && set.count() == 1)
        return set;
    return set.filter(FilterColor);
}

bool keyFits(Channel c, ColorSpace space)
{
    // ChannelNone is accepted for RGB and CMYK alone; a real channel must belong to the given
    // space.
    return c == ChannelNone ? space == ColorSpaceRGB || space == ColorSpaceCMYK
                            : ChannelSet{c}.incompleteColorSpace() == space;
}

void copyOver(PixelPlane& dst, const PixelPlane& src, Channel c, const ChannelsDirty& dirty)
{
    // Working in place needs no copy, since the pixels are already there.
    if (&dst == &src || !dst.hasChannel(c) || !src.hasChannel(c) || dirty[c].isEmpty())
        return;
    copy(*dst.channelReadWrite(c), *src.channelReadOnly(c), dirty[c], PointT<int>(0, 0));
}

ChannelType typeOf(const PixelPlane& plane)
{
    // The type of the first channel stands for the whole plane; a plane without channels gives 0.
    const ChannelSet set = plane.channelSet(FilterAll);
    return set.isEmpty() ? ChannelType(0) : plane.channelType(set.first());
}

void runOperator(const BaseDataProcessing& op, PixelPlane& dst, const PixelPlane& src, Channel c,
                 const tRegion<int>& region, ProgressData* progress)
{
    if (!dst.hasChannel(c) || !src.hasChannel(c) || region.isEmpty())
        return;
    DataProcessingResult result;
    result.channel = dst.channelReadWrite(c);
    result.region = region;
    DataProcessingArgument argument;
    // One plane: the operand is the result channel itself, read before it is written.
    argument.channel = &src == &dst ? result.channel : src.channelReadOnly(c);
    DataProcessing(op, result, argument, progress);
}

void runPerChannel(const std::vector<Channel>& work, PixelPlane& dst, const PixelPlane& src, const ChannelsDirty& dirty,
                   ProgressData* progress, const std::function<SmartPtr<BaseDataProcessing>(Channel)>& opOf)
{
    // These copies come first, so they are complete even if the processing below is cancelled.
    for (Channel c : dirty.channels)
        if (std::find(work.begin(), work.end(), c) == work.end())
            copyOver(dst, src, c, dirty);

    double done = 0.0;
    for (Channel c : work) {
        const tRegion<int>& region = dirty[c];
        const double total = double(region.area());
        const SmartPtr<BaseDataProcessing> op = opOf(c);
        if (!op)
            continue;
        for (const RectT<int>& r : region) {
            if (progress && !progress->isSimple()) {
                // A rectangle's share is its part of the channel's area divided by the number of
                // channels. With two channels and rectangles of 300 and 100 pixels, the shares are
                // 300 / 400 / 2 = 0.375 and 0.125.
                const double w = total > 0 ? double(r.width()) * double(r.height()) / total / double(work.size()) : 0.0;
                // Capped by what is left, so rounding cannot push the sum of the steps past 1.
                const double step = std::max(0.0, std::min(w, 1.0 - done));
                done += step;
                progress->setComplexity(step);
            }
            tRegion<int> one;
            one = r;
            runOperator(*op, dst, src, c, one, progress);
            // Checked after each rectangle; on cancel the remaining rectangles and channels stay
            // unprocessed.
            if (progress && progress->isCanceled())
                return;
        }
    }
}

SmartPtr<CMM::cProfile> registryRGB()
{
    const cManagerCMM_Profile* registry = ManagerCMM_Profile();
    return registry ? registry->Get(registry->ProfileName(ColorSpaceRGB)) : SmartPtr<CMM::cProfile>();
}

void toRGB(ChannelSet& channels, SmartPtr<CMM::cProfile>& profile)
{
    // A set in another space is replaced by the standard RGB channels, with Alpha only if it was
    // there before. The profile is replaced in either case and is null without a registry.
    if (channels.colorSpace() != ColorSpaceRGB)
        channels = ChannelSet::standardChannels(ColorSpaceRGB, channels.contains(Alpha));
    profile = registryRGB();
}

} // namespace Nurvo::Document::AdjustmentApply
