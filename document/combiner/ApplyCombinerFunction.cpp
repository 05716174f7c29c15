/*
 * Gathers the channels, offsets and alphas of a plane-to-plane blend into one pass description and
 * hands it, with up to two operators, to the pass runners. One operator works on the colour pairs,
 * the other unites the coverage into dst's alpha, and either may be null when it has nothing to
 * do. Dissolve first turns the coverage into a mask and copies through it; the other modes get
 * their operator from BlendModeTable. The description holds pointers to local channels, so the
 * runners are called while those are still in scope.
 */
#include "document/combiner/ApplyCombinerFunction.h"

#include "datastorage/operators/BaseDataProcessing.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/operators/DataProcessingFactory.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/combiner/BlendModeTable.h"
#include "document/model/LayerPasses_p.h"

#include <optional>

namespace Nurvo::Document::Helpers {

using namespace DataStorage;
using ::Nurvo::Detail::PointT;
using ::Nurvo::Detail::tRegion;

namespace {

// The dissolved coverage: alpha x opacity turned into all or nothing by the pattern of `seed`,
// over the part of `alpha` that `region` reads (0 elsewhere, so nothing outside is copied).
DataChannel dissolvedMask(const DataChannel& alpha, const tRegion<int>& region, const PointT<int>& alphaOffset,
                          float opacity, int seed)
{
    // Same size and type as `alpha`, so the caller can put the mask in its place and keep using
    // alphaOffset.
    DataChannel mask(alpha.size(), alpha.type());
    const SmartPtr<BaseDataProcessing> dissolve = GetDataProcessing_alpha_dissolve(mask.type(), alpha.type(), seed);
    if (!dissolve)
        return mask;
    dissolve->setOpacity(opacity);
    DataProcessingResult result;
    result.channel = &mask;
    // `region` is in destination coordinates and the mask in those of `alpha`: with an
    // alphaOffset.x of 30, destination column 100 is mask column 70.
    result.region = region.translated(PointT<int>(-alphaOffset.x, -alphaOffset.y));
    result.fillOutside = true;
    result.fillValue = 0;
    DataProcessingArgument operand;
    operand.channel = &alpha;
    DataProcessing(*dissolve, result, operand, nullptr);
    return mask;
}

} // namespace

void ApplyCombinerFunction(PixelPlane& dst, const tRegion<int>& region, const PixelPlane& src,
                           const ChannelSet& channels, const DataChannel* alpha, const PointT<int>& srcOffset,
                           const PointT<int>& alphaOffset, float opacity, LayerCombiner::eMode mode, bool withAlpha,
                           int seed)
{
    const ChannelType dstType = dst.channelType(ChannelNone);
    if (!alpha || !IsBlendSampleType(dstType))
        return;
    // Colour channels plus Alpha give an alpha of its own; Alpha alone has a count of 1 and does
    // not.
    const ChannelSet all = dst.channelSet(FilterAll);
    // An Alpha channel alone is blended like a colour channel.
    const bool ownAlpha = all.contains(Alpha) && all.count() > 1;

    sLayerPasses p;
    p.region = region;
    p.colourOffset = srcOffset;
    p.coverage = alpha;
    p.coverageOffset = alphaOffset;
    if (withAlpha && dst.hasChannel(Alpha))
        p.alpha = dst.channelReadWrite(Alpha);
    // Declared out here because p.alphaBottom may point into it until the passes have run.
    std::optional<DataChannel> opaque;
    if (ownAlpha)
        p.alphaBottom = p.alpha ? p.alpha : dst.channelReadOnly(Alpha);
    else
        p.alphaBottom = &opaque.emplace(OpaqueChannel(dst.size(), dstType, region));
    p.bottomAlpha = p.alphaBottom;
    // The presence tests come before channelReadWrite, so a channel missing from either plane is
    // never opened for writing.
    for (Channel id : channels)
        if (!(ownAlpha && id == Alpha) && dst.hasChannel(id) && src.hasChannel(id))
            p.colours.emplace_back(dst.channelReadWrite(id), src.channelReadOnly(id));
    const ChannelType srcType = src.channelType(ChannelNone);

    if (mode == LayerCombiner::Dissolve) {
        const DataChannel mask = dissolvedMask(*alpha, region, alphaOffset, opacity, seed);
        p.coverage = &mask;
        SmartPtr<BaseDataProcessing> copy;
        if (!p.colours.empty()) {
            // Without a copy operator the function leaves before any pass runs; with no colour
            // pairs `copy` stays null and the union can still go ahead.
            copy = GetDataProcessing_copy_not_zero(dstType, srcType, mask.type());
            if (!copy)
                return;
            copy->setOpacity(opacity);
        }
        // The mask is all or nothing: the union runs at its initial full strength.
        SmartPtr<BaseDataProcessing> unite;
        if (p.alpha)
            unite = GetDataProcessing_alpha_blend(dstType, p.alphaBottom->type(), mask.type());
        RunCopyPasses(copy.get(), unite.get(), p);
        return;
    }

    SmartPtr<BaseDataProcessing> blend;
    if (!p.colours.empty()) {
        // Decided by the channels asked for, not by those dst holds.
        const bool cmyk = channels.incompleteColorSpace() == ColorSpaceCMYK;
        // dst is both result and backdrop, hence dstType twice. As a PlaneBlend caller, Difference
        // over CMYK is not inverted here, while Linear Dodge is.
        blend = BlendModeTable::MakeOperator(mode, cmyk, BlendModeTable::eCaller::PlaneBlend, dstType, dstType,
                                             p.bottomAlpha->type(), srcType, alpha->type());
        if (!blend)
            return;
        blend->setOpacity(opacity);
    }
    SmartPtr<BaseDataProcessing> unite;
    if (p.alpha) {
        unite = GetDataProcessing_alpha_blend(dstType, p.alphaBottom->type(), alpha->type());
        if (unite)
            unite->setOpacity(opacity);
    }
    RunModePasses(blend.get(), unite.get(), p);
}

} // namespace Nurvo::Document::Helpers
