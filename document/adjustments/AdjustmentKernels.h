#pragma once

#include "base/Geometry.h"
#include "base/SmartPtr.h"
#include "datastorage/pixel/Channel.h"
#include "document/adjustments/CurvesParam.h"
#include "document/adjustments/LevelsParam.h"

#include <map>

// The pixel work of the adjustments behind plain functions of the run-time sample type (-1 8-bit,
// -2 16-bit, -3 float); the templates stay in AdjustmentKernels.cpp. Any other type gives a null
// operator or does nothing.
namespace Nurvo::DataStorage {
class BaseDataProcessing;
class DataChannel;
class CurvesLUT_Base;
class LevelsLUT_Base;
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

namespace Nurvo::Document {
struct HueSaturationShift;
}

namespace Nurvo::Document::AdjustmentKernels {

using Nurvo::Detail::RectT;

// out = in * slope + offset clamped to the type's range, in fixed point (factor 2000) for the
// integer types; slope 1 and offset 0 share the source tiles.
SmartPtr<DataStorage::BaseDataProcessing> brightnessContrast(DataStorage::ChannelType type, float slope, float offset);
// Each sample to the nearest multiple of the step that `sample` (at least 1) gives on the 8-bit
// scale, halves going up, cut at full scale.
SmartPtr<DataStorage::BaseDataProcessing> posterizeStep(DataStorage::ChannelType type, int sample);
// One neighbour pass over e, in place on channel: a point takes the first value of the first equal
// pair of (SW, NE), (W, E), (NW, SE), (N, S); e's outermost rows and columns stay.
void posterizeNeighbourPass(DataStorage::ChannelType type, DataStorage::DataChannel& channel, const RectT<int>& e,
                            DataStorage::ProgressData* progress);

// Levels through table, which must be the LevelsLUT of the type.
SmartPtr<DataStorage::BaseDataProcessing> levelsOperator(DataStorage::ChannelType type,
                                                         const DataStorage::LevelsLUT_Base& table);
// DataStorage::Create for the type; false (tables untouched) for any other type.
bool levelsCreate(DataStorage::ChannelType type,
                  std::map<DataStorage::Channel, SmartPtr<DataStorage::LevelsLUT_Base>>& tables,
                  const DataStorage::LevelsMap& params, bool inverted);

// Curves through table, which must be the CurvesLUT of the type.
SmartPtr<DataStorage::BaseDataProcessing> curvesOperator(DataStorage::ChannelType type,
                                                         const DataStorage::CurvesLUT_Base& table);
// DataStorage::Create for the type; false (tables untouched) for any other type.
bool curvesCreate(DataStorage::ChannelType type,
                  std::map<DataStorage::Channel, SmartPtr<DataStorage::CurvesLUT_Base>>& tables,
                  const DataStorage::CurvesMap& params);

// The sample threshold of a percentage: a value above it is white.
double thresholdOf(DataStorage::ChannelType type, int threshold);
// Black and white by luminance over rect: R, G and B (or L, with a and b set neutral) of dst.
void thresholdRGB(DataStorage::ChannelType type, const DataStorage::PixelPlane& src, DataStorage::PixelPlane& dst,
                  const RectT<int>& rect, int threshold, DataStorage::ProgressData* progress);
void thresholdLab(DataStorage::ChannelType type, const DataStorage::PixelPlane& src, DataStorage::PixelPlane& dst,
                  const RectT<int>& rect, int threshold, DataStorage::ProgressData* progress);
// One channel by itself; src may be dst.
void thresholdChannel(DataStorage::ChannelType type, const DataStorage::DataChannel& src, DataStorage::DataChannel& dst,
                      const RectT<int>& rect, int threshold, DataStorage::ProgressData* progress);

// Hue/Saturation, float planes only. The HSI of src's Red, Green and Blue over rect into hsl's Red
// (hue 0 .. 2pi), Green (saturation) and Blue (lightness); no progress, no cancel.
void hueSaturationToHSI(const DataStorage::PixelPlane& src, DataStorage::PixelPlane& hsl, const RectT<int>& rect);
// The shifts of table (1025 bins) over rect, from hsl and src into dst's Red, Green and Blue (dst
// may be src: each point reads only itself). A bin without a shift, or a hue that is not a
// number, copies the source pixel.
void hueSaturationShift(const DataStorage::PixelPlane& src, const DataStorage::PixelPlane& hsl,
                        DataStorage::PixelPlane& dst, const RectT<int>& rect, const HueSaturationShift* table,
                        DataStorage::ProgressData* progress);

// Black and White over rect: the grey of each pixel from its hue's weight (weights in hue order red,
// yellow, green, cyan, blue, magenta), tinted with the HSL colour (tintHue, tintSaturation) of the
// grey's lightness when tint is set.
void blackAndWhite(DataStorage::ChannelType type, const DataStorage::PixelPlane& src, DataStorage::PixelPlane& dst,
                   const RectT<int>& rect, const float (&weights)[6], float tintHue, float tintSaturation, bool tint,
                   DataStorage::ProgressData* progress);

} // namespace Nurvo::Document::AdjustmentKernels
