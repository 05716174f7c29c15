#pragma once

// What the compose functions and plane blending share: the engine runs that lay one plane over
// another (a colour pass, then the alpha union) and the scratch opaque alpha that stands in for
// a destination without one.

#include "base/Geometry.h"
#include "base/tRegion.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/Channel.h"

#include <utility>
#include <vector>

namespace Nurvo::DataStorage {
class BaseDataProcessing;
}

namespace Nurvo::Document {

// The bounding box of `region` grown outward to whole 64-sample tiles.
Detail::RectT<int> TileRectOf(const Detail::tRegion<int>& region);

// Whether the layer passes can run on the sample type: 8-bit, 16-bit or float.
bool IsBlendSampleType(DataStorage::ChannelType type);

// A zero channel of `size` and `type` (a blend sample type) holding the type's full value over
// the whole tiles that cover `region`, so those tiles are all the one shared uniform tile.
DataStorage::DataChannel OpaqueChannel(const Detail::SizeT<int>& size, DataStorage::ChannelType type,
                                       const Detail::tRegion<int>& region);

// The channels and operands of one layer laid over a destination. Each colour pair is a
// destination channel (the result, also read as the bottom colour at (0, 0)) and the layer's
// channel read at colourOffset. `alpha`, when not null, receives the union of `alphaBottom` and
// the coverage; the colour operator reads `bottomAlpha`, which is the same channel unless a
// stand-in had to be made.
struct sLayerPasses
{
    Detail::tRegion<int> region;
    std::vector<std::pair<DataStorage::DataChannel*, const DataStorage::DataChannel*>> colours;
    Detail::PointT<int> colourOffset;
    const DataStorage::DataChannel* bottomAlpha = nullptr;
    const DataStorage::DataChannel* coverage = nullptr;
    Detail::PointT<int> coverageOffset;
    DataStorage::DataChannel* alpha = nullptr;
    const DataStorage::DataChannel* alphaBottom = nullptr;
};

// The four-operand colour pass of `blend` (bottom, bottom alpha, top, coverage), then the alpha
// union `unite` (alphaBottom, coverage), in one DataProcessingComposite call when the union
// reads the colour pass's bottom alpha. Either operator may be null to skip its pass.
void RunModePasses(const DataStorage::BaseDataProcessing* blend, const DataStorage::BaseDataProcessing* unite,
                   const sLayerPasses& passes);
// The same with the two-operand colour pass of `copy` (top, coverage), which writes the layer's
// colour where the coverage allows.
void RunCopyPasses(const DataStorage::BaseDataProcessing* copy, const DataStorage::BaseDataProcessing* unite,
                   const sLayerPasses& passes);

} // namespace Nurvo::Document
