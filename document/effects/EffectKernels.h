#pragma once

#include "datastorage/base/tRegion.h"
#include "datastorage/color/ColorExchange.h"
#include "datastorage/pixel/ChannelSet.h"
#include "document/model/Scriptable.h"

namespace Nurvo::DataStorage {
class DataChannel;
class PixelPlane;
} // namespace Nurvo::DataStorage

// The pixel work the layer effects share; the sample-type templates live in EffectKernels.cpp.
// Every step polls the cancel word; false means it stopped with the output partly written.
namespace Nurvo::Document::EffectDetail {

using ::Nurvo::Detail::PointT;
using ::Nurvo::Detail::RectT;
using ::Nurvo::Detail::tRegion;
using EffectBuffers = Scriptable::tBufferMgr<DataStorage::PixelPlane>;

// A blurred, choked copy of the layer's alpha shifted by `offset`, as the shadows and glows make it
// over `area` of `out` (its Alpha the coverage, its colour channels `colour`).
struct BlurredCoverage
{
    const DataStorage::DataChannel* alpha = nullptr;
    tRegion<int> area;
    PointT<int> offset;
    int size = 0;
    float strength = 0.0f;
    bool inner = false; // the coverage of the outside (inner choke) instead of the inside
    DataStorage::ColorExchange colour;
};
bool RenderBlurredCoverage(const BlurredCoverage& job, DataStorage::PixelPlane& out, volatile int& cancel,
                           EffectBuffers& buffers);

// The satin bands over `area` of `out`: coverage max - |a - b| (or |a - b| inverted) of the layer's
// alpha at p + offset and p - offset, both blurred by `size`.
struct SatinBands
{
    const DataStorage::DataChannel* alpha = nullptr;
    tRegion<int> area;
    PointT<int> offset;
    int size = 0;
    bool invert = false;
    DataStorage::ColorExchange colour;
};
bool RenderSatinBands(const SatinBands& job, DataStorage::PixelPlane& out, volatile int& cancel,
                      EffectBuffers& buffers);

// The channels of `out` that `filter` picks take `colour` converted under out's profile over
// `region`.
void FillColour(DataStorage::PixelPlane& out, const tRegion<int>& region, const DataStorage::ColorExchange& colour,
                DataStorage::ChannelFilter filter);
// out's Alpha becomes 0 over region.
void ClearCoverage(DataStorage::PixelPlane& out, const tRegion<int>& region);

} // namespace Nurvo::Document::EffectDetail
