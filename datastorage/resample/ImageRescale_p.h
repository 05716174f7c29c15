#pragma once

// Helpers shared by the image rescalers (ImageRescale.cpp) and their template bodies.

#include "datastorage/pixel/SampleTypes.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/ProgressData.h"

#include <type_traits>
#include <vector>

namespace Nurvo::DataStorage {
class PixelPlane;
class DataChannel;
} // namespace Nurvo::DataStorage

namespace Nurvo::DataStorage::ResampleDetail {

// Both planes exist, differ and are at least 1 x 1; otherwise a critical line naming `who`.
bool checkPlanes(const PixelPlane* src, const PixelPlane* dst, const char* who);
// Both sizes at least 1 x 1 and their pixel counts addressable; otherwise a critical line.
bool checkBuffers(const void* dst, int dw, int dh, const void* src, int sw, int sh, const char* who);
// Factors at least 1 and a destination no larger than ceil(source / factor); otherwise a
// critical line.
bool checkBoxed(int dw, int dh, int sw, int sh, int fx, int fy, const char* who);
// The source's channels of every group that dst also holds, both in `type`; a channel of
// another type on either side is left out with a critical line.
ChannelSet rescaleChannels(const PixelPlane& src, const PixelPlane& dst, ChannelType type, const char* who);
// Every channel of `work` whose source samples are all equal: dst's channel, taken for writing
// as a whole, is filled with that value, and the channel leaves `work`.
void fillUniformChannels(const PixelPlane& src, PixelPlane& dst, ChannelSet& work);
// The channels of a set in id order.
std::vector<Channel> channelList(const ChannelSet& set);

// Between two units of work: true when the caller must stop. Otherwise one step is counted.
inline bool stopOrStep(ProgressData* progress)
{
    if (!progress)
        return false;
    if (progress->isCanceled())
        return true;
    progress->addDone();
    return false;
}

inline bool canceled(const ProgressData* progress)
{
    return progress && progress->isCanceled();
}

} // namespace Nurvo::DataStorage::ResampleDetail
