#pragma once

#include "base/SmartPtr.h"
#include "base/tRegion.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ChannelSet.h"

#include <functional>
#include <vector>

namespace Nurvo::CMM {
class cProfile;
}

namespace Nurvo::DataStorage {
class BaseDataProcessing;
class ChannelsDirty;
class PixelPlane;
class ProgressData;
} // namespace Nurvo::DataStorage

// The steps of Apply that the kinds share.
namespace Nurvo::Document::AdjustmentApply {

// The channels an adjustment works on: the dirty colour channels; with loneKept a dirty set of one
// single non-colour channel (a mask edited by itself) is kept as it is.
DataStorage::ChannelSet workSet(const DataStorage::ChannelsDirty& dirty, bool loneKept);
// Whether a key of a per-channel parameter map fits a document's space: the composite key 0 fits
// RGB and CMYK, a colour channel the space it belongs to.
bool keyFits(DataStorage::Channel c, DataStorage::ColorSpace space);
// Copies channel c of src into dst over c's dirty region; nothing when they are one plane.
void copyOver(DataStorage::PixelPlane& dst, const DataStorage::PixelPlane& src, DataStorage::Channel c,
              const DataStorage::ChannelsDirty& dirty);
// The plane's default sample type: that of its first channel (0 for an empty plane).
DataStorage::ChannelType typeOf(const DataStorage::PixelPlane& plane);
// Runs a one-operand operator on channel c, src into dst, over region (the engine's own progress
// and cancel tests when progress is given).
void runOperator(const DataStorage::BaseDataProcessing& op, DataStorage::PixelPlane& dst,
                 const DataStorage::PixelPlane& src, DataStorage::Channel c,
                 const ::Nurvo::Detail::tRegion<int>& region, DataStorage::ProgressData* progress);
// The per-channel table kinds once their tables are current: every dirty channel not in work is
// copied (two planes), then each channel of work runs opOf(channel) over its dirty region one
// rectangle at a time, the progress shared out by area; a cancel stops after the rectangle.
void runPerChannel(const std::vector<DataStorage::Channel>& work, DataStorage::PixelPlane& dst,
                   const DataStorage::PixelPlane& src, const DataStorage::ChannelsDirty& dirty,
                   DataStorage::ProgressData* progress,
                   const std::function<SmartPtr<DataStorage::BaseDataProcessing>(DataStorage::Channel)>& opOf);
// The formats of Posterize and Brightness/Contrast: RGB channels (Alpha kept) and the registry's
// RGB profile, whatever the space handed in.
void toRGB(DataStorage::ChannelSet& channels, SmartPtr<CMM::cProfile>& profile);
SmartPtr<CMM::cProfile> registryRGB();

} // namespace Nurvo::Document::AdjustmentApply
