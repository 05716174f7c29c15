#include "document/combiner/ComposeFunctions.h"

#include "datastorage/operators/BaseDataProcessing.h"
#include "datastorage/operators/DataProcessingFactory.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/combiner/BlendModeTable.h"
#include "document/model/LayerPasses_p.h"

#include <optional>

namespace Nurvo::Document {

using namespace DataStorage;
using ::Nurvo::Detail::PointT;
using ::Nurvo::Detail::tRegion;

namespace {

// The passes of one compose call, with the stand-ins it made: a full coverage for a null
// `alpha` and, for the colour operator, an opaque alpha for a destination without Alpha (or its
// alpha in the colour type, which the mode operators require of the bottom).
struct sCompose
{
    sLayerPasses passes;
    std::optional<DataChannel> coverage;
    std::optional<DataChannel> bottomAlpha;
    ChannelType dstType = 0;
    ChannelType srcType = 0;
};

// False when the call has nothing to compose or types the passes cannot run on.
bool gather(sCompose& c, PixelPlane& dst, const tRegion<int>& region, const PixelPlane& src,
            const PointT<int>& offset, const ChannelSet& channels, const DataChannel* alpha, bool alphaFromSource)
{
    sLayerPasses& p = c.passes;
    c.dstType = dst.colorChannelType();
    c.srcType = src.colorChannelType();
    p.region = region;
    p.colourOffset = offset;
    if (alpha) {
        p.coverage = alpha;
        p.coverageOffset = alphaFromSource ? offset : PointT<int>(0, 0);
    } else {
        p.coverage = &c.coverage.emplace(OpaqueChannel(dst.size(), TypeU8, region));
    }
    // The alpha result is made private first: the colour pass reads that same object.
    if (channels.contains(Alpha) && dst.hasChannel(Alpha))
        p.alpha = dst.channelReadWrite(Alpha);
    p.alphaBottom = p.alpha ? p.alpha : dst.channelReadOnly(Alpha);
    for (Channel id : channels.filter(FilterColor))
        if (dst.hasChannel(id) && src.hasChannel(id))
            p.colours.emplace_back(dst.channelReadWrite(id), src.channelReadOnly(id));
    if (p.colours.empty())
        return p.alpha != nullptr;
    if (!IsBlendSampleType(c.dstType) || !IsBlendSampleType(c.srcType))
        return false;
    if (!p.alphaBottom)
        p.bottomAlpha = &c.bottomAlpha.emplace(OpaqueChannel(dst.size(), c.dstType, region));
    else if (p.alphaBottom->type() != c.dstType)
        p.bottomAlpha = &c.bottomAlpha.emplace(*p.alphaBottom, c.dstType);
    else
        p.bottomAlpha = p.alphaBottom;
    return true;
}

// The alpha union of the destination alpha and the coverage at `opacity`, or null without an
// alpha pass.
SmartPtr<BaseDataProcessing> alphaUnion(const sLayerPasses& p, float opacity)
{
    if (!p.alpha)
        return {};
    SmartPtr<BaseDataProcessing> unite = GetDataProcessing_alpha_blend(p.alpha->type(), p.alpha->type(), p.coverage->type());
    if (unite)
        unite->setOpacity(opacity);
    return unite;
}

void composeByMode(LayerCombiner::eMode mode, PixelPlane& dst, const tRegion<int>& region, const PixelPlane& src,
                   const PointT<int>& offset, const ChannelSet& channels, const DataChannel* alpha, float opacity,
                   bool alphaFromSource)
{
    sCompose c;
    if (!gather(c, dst, region, src, offset, channels, alpha, alphaFromSource))
        return;
    const sLayerPasses& p = c.passes;
    SmartPtr<BaseDataProcessing> blend;
    if (!p.colours.empty()) {
        const bool cmyk = dst.channelSet(FilterAll).incompleteColorSpace() == ColorSpaceCMYK;
        blend = BlendModeTable::MakeOperator(mode, cmyk, BlendModeTable::eCaller::Compose, c.dstType, c.dstType,
                                             p.bottomAlpha->type(), c.srcType, p.coverage->type());
        if (!blend)
            return;
        blend->setOpacity(opacity);
    }
    RunModePasses(blend.get(), alphaUnion(p, opacity).get(), p);
}

} // namespace

void ComposeDissolve(PixelPlane& dst, const tRegion<int>& region, const PixelPlane& src, const PointT<int>& offset,
                     const ChannelSet& channels, const DataChannel* alpha, float, bool alphaFromSource)
{
    sCompose c;
    if (!gather(c, dst, region, src, offset, channels, alpha, alphaFromSource))
        return;
    const sLayerPasses& p = c.passes;
    SmartPtr<BaseDataProcessing> copy;
    if (!p.colours.empty()) {
        copy = GetDataProcessing_copy_not_zero(c.dstType, c.srcType, p.coverage->type());
        if (!copy)
            return;
    }
    // The coverage is already all or nothing: the alphas unite at full strength.
    RunCopyPasses(copy.get(), alphaUnion(p, 1.0f).get(), p);
}

// The fourteen mode functions differ only in the mode they look up.
#define NURVO_COMPOSE_MODE(Name, Mode)                                                                               \
    void Name(PixelPlane& dst, const tRegion<int>& region, const PixelPlane& src, const PointT<int>& offset,         \
              const ChannelSet& channels, const DataChannel* alpha, float opacity, bool alphaFromSource)             \
    {                                                                                                                \
        composeByMode(LayerCombiner::Mode, dst, region, src, offset, channels, alpha, opacity, alphaFromSource);    \
    }

NURVO_COMPOSE_MODE(ComposeNormal, Normal)
NURVO_COMPOSE_MODE(ComposeDarken, Darken)
NURVO_COMPOSE_MODE(ComposeMultiply, Multiply)
NURVO_COMPOSE_MODE(ComposeColorBurn, ColorBurn)
NURVO_COMPOSE_MODE(ComposeLighten, Lighten)
NURVO_COMPOSE_MODE(ComposeScreen, Screen)
NURVO_COMPOSE_MODE(ComposeColorDodge, ColorDodge)
NURVO_COMPOSE_MODE(ComposeLinearDodge, LinearDodge)
NURVO_COMPOSE_MODE(ComposeOverlay, Overlay)
NURVO_COMPOSE_MODE(ComposeSoftLight, SoftLight)
NURVO_COMPOSE_MODE(ComposeHardLight, HardLight)
NURVO_COMPOSE_MODE(ComposeDifference, Difference)
NURVO_COMPOSE_MODE(ComposeExclusion, Exclusion)
NURVO_COMPOSE_MODE(ComposeSubtract, Subtract)
NURVO_COMPOSE_MODE(ComposeDivide, Divide)

#undef NURVO_COMPOSE_MODE

} // namespace Nurvo::Document
