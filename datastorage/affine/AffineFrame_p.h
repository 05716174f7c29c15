#pragma once

#include "base/Geometry.h"
#include "base/tAffineTransform.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"

namespace Nurvo::DataStorage {
class DataChannel;
class PixelPlane;
}

// The parts of the transform frame that do not depend on the sample type.
namespace Nurvo::DataStorage::AffineDetail {

using Detail::RectT;

// Farthest a mapped corner of the target rectangle may lie from the origin: keeps every derived
// rectangle, margin and box count inside int.
constexpr double kCoordinateLimit = 67108864.0; // 2^26

inline long long area(const RectT<int>& r)
{
    return r.isEmpty() ? 0 : (long long)(r.x1 - r.x0) * (long long)(r.y1 - r.y0);
}

// False, after a critical log line naming `who`, when an element the transforms read is not
// finite or a corner of rect maps farther than kCoordinateLimit.
bool usableMatrix(const RectT<int>& rect, const tAffineTransform<double>& m, const char* who);
// False, after a critical log line, when the channel is not of `type`.
bool checkType(const DataChannel& channel, ChannelType type, const char* who);

// Source pixels per target pixel along the target's axes and the box factors taken from them.
struct ScaleFactors
{
    double sx = 1, sy = 1;
    int kx = 1, ky = 1;
    bool boxed = false;
};
ScaleFactors scaleFactors(const tAffineTransform<double>& m);

// s grown by mx and my on both sides; with boxes, each axis whose factor is above 1 is then
// aligned outward to multiples of it (a negative edge stays: the source clips it to 0).
RectT<int> widenAligned(const RectT<int>& s, int mx, int my, const ScaleFactors& f);

// Progress in target pixels. Areas beyond int are counted in coarser units so that the
// estimate fits; the advances of one walk still add up to it.
class PartProgress
{
public:
    explicit PartProgress(ProgressData* progress) : progress_(progress) {}
    void start(long long total);
    void advance(long long pixels);
    bool canceled() const { return progress_ && progress_->isCanceled(); }

private:
    ProgressData* progress_;
    long long unit_ = 1;
    long long sum_ = 0;
    long long reported_ = 0;
};

// Reads the colour samples of a rectangle interleaved: one channel, or a plane's channels in
// the order of a pixel format.
class ColourReader
{
public:
    explicit ColourReader(const DataChannel* channel) : channel_(channel) {}
    ColourReader(const PixelPlane* plane, const PixelFormat& format) : plane_(plane), format_(format) {}
    // rect lies inside the source; rows of rect.width() pixels, `stride` bytes apart.
    void read(const RectT<int>& rect, void* memory, unsigned stride) const;

private:
    const DataChannel* channel_ = nullptr;
    const PixelPlane* plane_ = nullptr;
    PixelFormat format_;
};

} // namespace Nurvo::DataStorage::AffineDetail
