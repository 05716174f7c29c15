#pragma once

// The one-walk composite of an RGBA layer onto an RGBA destination (Normal blend of each colour
// channel, then the alpha union), as the layer combiner runs it: the reference the document
// benchmarks measure against.
#include "datastorage/channel/DataChannel.h"
#include "datastorage/operators/BlendFactory.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/operators/DataProcessingFactory.h"
#include "datastorage/plane/PixelPlane.h"

#include <array>

namespace Nurvo::Bench {

inline void compositeOnto(DataStorage::PixelPlane& dst, const DataStorage::PixelPlane& layer,
                          const Nurvo::Detail::tRegion<int>& region, float opacity)
{
    using namespace Nurvo::DataStorage;
    const SmartPtr<BaseDataProcessing> blend = GetDataProcessing_blend(TypeU8, TypeU8, TypeU8, TypeU8, TypeU8);
    const SmartPtr<BaseDataProcessing> unite = GetDataProcessing_alpha_blend(TypeU8, TypeU8, TypeU8);
    blend->setOpacity(opacity);
    unite->setOpacity(opacity);
    DataChannel* dstAlpha = dst.channelReadWrite(Alpha);
    std::array<DataProcessingResult, 3> results;
    std::array<CompositeChannel, 3> colours;
    for (int c = 0; c < 3; ++c) {
        DataChannel* channel = dst.channelReadWrite(Channel(Red + c));
        results[std::size_t(c)].channel = channel;
        results[std::size_t(c)].region = region;
        colours[std::size_t(c)].result = &results[std::size_t(c)];
        colours[std::size_t(c)].bottom.channel = channel;
        colours[std::size_t(c)].top.channel = layer.channelReadOnly(Channel(Red + c));
    }
    DataProcessingArgument bottomAlpha;
    bottomAlpha.channel = dstAlpha;
    DataProcessingArgument topAlpha;
    topAlpha.channel = layer.channelReadOnly(Alpha);
    DataProcessingResult alpha;
    alpha.channel = dstAlpha;
    alpha.region = region;
    DataProcessingComposite(*blend, *unite, colours.data(), 3, bottomAlpha, topAlpha, alpha, nullptr);
}

} // namespace Nurvo::Bench
