/*
 * Moves pixels between planes, channels and caller memory. The helpers in MovementDetail clip a
 * moved rectangle against both images and bring single samples into a channel's type. shareWhole
 * replaces a full copy by sharing the channel objects when the two planes match closely enough.
 * The public overloads mostly forward to the templates of the implementation header, which are
 * instantiated here for PixelPlane; only the rectangle fill does its own loop over the channels.
 */
#include "datastorage/plane/PlaneDataMovement.h"

#include "datastorage/plane/PlaneDataMovement_impl.h"

#include <algorithm>

namespace Nurvo::DataStorage {

namespace MovementDetail {

// Clips the half-open box x0..x1, y0..y1 to the source, moves it by dx, dy and clips again to the
// destination. For x -10..50, a source 40 wide, dx 20 and a destination 50 wide, the source part
// is 0..40, moved to 20..60 and cut to 20..50, so d spans 20..50 and s 0..30. When nothing is left
// it returns false and leaves s and d untouched.
bool clipCopy(long long x0, long long y0, long long x1, long long y1, long long dx, long long dy,
              const SizeT<int>& srcSize, const SizeT<int>& dstSize, RectT<int>& s, RectT<int>& d)
{
    // The part the source holds, moved, then the part the destination holds.
    const long long sx0 = std::max(x0, 0LL);
    const long long sy0 = std::max(y0, 0LL);
    const long long sx1 = std::min(x1, static_cast<long long>(srcSize.width));
    const long long sy1 = std::min(y1, static_cast<long long>(srcSize.height));
    if (sx1 <= sx0 || sy1 <= sy0)
        return false;
    const long long dx0 = std::max(sx0 + dx, 0LL);
    const long long dy0 = std::max(sy0 + dy, 0LL);
    const long long dx1 = std::min(sx1 + dx, static_cast<long long>(dstSize.width));
    const long long dy1 = std::min(sy1 + dy, static_cast<long long>(dstSize.height));
    if (dx1 <= dx0 || dy1 <= dy0)
        return false;
    d = RectT<int>(int(dx0), int(dy0), int(dx1), int(dy1));
    // The source box is computed back from the clipped destination box, so both have the same
    // size. Each lies inside its own image by now, which makes the narrowing to int lossless.
    s = RectT<int>(int(dx0 - dx), int(dy0 - dy), int(dx1 - dx), int(dy1 - dy));
    return true;
}

bool convertible(ChannelType dstType, ChannelType srcType)
{
    // Converts zero samples, so no memory is involved and only the return value counts as the
    // answer for this pair of types.
    return dstType == srcType || convertMemory(nullptr, nullptr, dstType, srcType, 0);
}

// Gives the pixel's sample at one format position in the wanted type. The result points into pixel
// when the types agree and into buffer otherwise, so both must outlive its use. A null pixel
// yields null with ok true; when ok is false the result must not be used.
const void* sampleFor(ChannelType type, const PixelFormat& format, int position, const void* pixel,
                      unsigned char* buffer, bool& ok)
{
    ok = true;
    if (!pixel)
        return nullptr;
    const unsigned char* sample = static_cast<const unsigned char*>(pixel) + format.offsetAt(position);
    if (format.typeAt(position) == type)
        return sample;
    ok = convertMemory(buffer, sample, type, format.typeAt(position), 1);
    return buffer;
}

bool opaqueSample(ChannelType type, unsigned char* buffer)
{
    // Relies on the numeric order of the type constants, with TypeF64 as the lowest accepted and
    // TypeU8 as the highest.
    if (type < TypeF64 || type > TypeU8)
        return false;
    const unsigned char full = 255;
    return convertMemory(buffer, &full, type, TypeU8, 1);
}

} // namespace MovementDetail

bool shareWhole(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set, const RectT<int>& rect,
                const PointT<int>& point)
{
    if (rect != RectT<int>(src.size()) || dst.size() != src.size() || point != PointT<int>(0, 0))
        return false;
    // Sample type 0 means mixed or no channels, and equal zeros would not prove that the channels
    // agree, so such planes are refused.
    const ChannelType type = src.channelType(ChannelNone);
    if (type == 0 || type != dst.channelType(ChannelNone))
        return false;
    // The swap below replaces the profile and palette along with the channels, so dst must already
    // have the same profile and must have a palette exactly when src does.
    if (src.profile() != dst.profile() || bool(src.palette()) != bool(dst.palette()))
        return false;
    // Both planes must hold exactly the requested channels. If dst had one more than set, the swap
    // would discard it, though a copy of set should leave it alone.
    if (src.channelSet(FilterAll) != set || dst.channelSet(FilterAll) != set)
        return false;
    if (&dst != &src) {
        // The copy shares src's channel objects, and a later write to either plane detaches its
        // own. The old contents of dst leave with the temporary.
        PixelPlane shared(src);
        dst.swap(shared);
    }
    return true;
}

// These explicit instantiations emit the PixelPlane versions in this translation unit, so code
// that sees only the declarations can still link to them.
template void tCopy<PixelPlane, PixelPlane>(PixelPlane&, const PixelPlane&, const ChannelSet&, const RectT<int>&,
                                            const PointT<int>&);
template void tCopy<PixelPlane, PixelPlane>(PixelPlane&, const PixelPlane&, const ChannelSet&, const tRegion<int>&,
                                            const PointT<int>&);
template void tCopy<PixelPlane>(PixelPlane&, const DataChannel&, Channel, const RectT<int>&, const PointT<int>&);
template void tCopy<PixelPlane>(PixelPlane&, const DataChannel&, Channel, const tRegion<int>&, const PointT<int>&);
template void tCopy<PixelPlane>(PixelPlane&, const tRegion<int>&, const DataChannel&, Channel, const PointT<int>&);
template void tCopy<PixelPlane, PixelPlane>(PixelPlane&, const ChannelsDirty&, const PixelPlane&, const PointT<int>&);
template void tFill<PixelPlane>(PixelPlane&, const tRegion<int>&, const void*, const PixelFormat&);
template void tFill<PixelPlane>(PixelPlane&, const ChannelsDirty&, const void*, const PixelFormat&);
template void tGetData<PixelPlane>(const PixelPlane&, const RectT<int>&, void*, unsigned, const PixelFormat&);
template void tSetData<PixelPlane>(PixelPlane&, const RectT<int>&, const void*, unsigned, const PixelFormat&);

void copy(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point)
{
    tCopy(dst, src, set, rect, point);
}

void copy(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set, const tRegion<int>& region,
          const PointT<int>& offset)
{
    tCopy(dst, src, set, region, offset);
}

void copy(PixelPlane& dst, const DataChannel& channel, Channel id, const RectT<int>& rect, const PointT<int>& point)
{
    tCopy(dst, channel, id, rect, point);
}

void copy(PixelPlane& dst, const DataChannel& channel, Channel id, const tRegion<int>& region,
          const PointT<int>& offset)
{
    tCopy(dst, channel, id, region, offset);
}

void copy(PixelPlane& dst, const tRegion<int>& region, const DataChannel& channel, Channel id,
          const PointT<int>& offset)
{
    // The region comes before the channel here, which selects a different tCopy overload from the
    // one above; the argument order must be kept.
    tCopy(dst, region, channel, id, offset);
}

void copy(PixelPlane& dst, const ChannelsDirty& dirty, const PixelPlane& src, const PointT<int>& offset)
{
    tCopy(dst, dirty, src, offset);
}

// Unclipped: fillRect clips, and the write-only test sees the caller's rectangle.
void fill(PixelPlane& plane, const RectT<int>& rect, const void* pixel, const PixelFormat& format)
{
    for (int i = 0; i < format.count; ++i) {
        const Channel id = format.channelAt(i);
        // Filling adds no channels: format positions whose id the plane lacks are passed over.
        if (id == ChannelNone || !plane.hasChannel(id))
            continue;
        unsigned char buffer[MovementDetail::SampleBufferSize];
        bool ok = true;
        // The type is asked for each channel, so one pixel can fill a plane of mixed types. A
        // channel without a conversion is skipped and the others are still filled.
        const void* value = MovementDetail::sampleFor(plane.channelType(id), format, i, pixel, buffer, ok);
        if (!ok)
            continue;
        if (DataChannel* channel = plane.channelWriteOnly(rect, id))
            channel->fillRect(rect, value);
    }
}

void fill(PixelPlane& plane, const tRegion<int>& region, const void* pixel, const PixelFormat& format)
{
    tFill(plane, region, pixel, format);
}

void fill(PixelPlane& plane, const ChannelsDirty& dirty, const void* pixel, const PixelFormat& format)
{
    tFill(plane, dirty, pixel, format);
}

// The plane is const, so the template can use only its read access, and shared channels stay
// shared.
void getData(const PixelPlane& plane, const RectT<int>& rect, void* data, unsigned stride, const PixelFormat& format)
{
    tGetData(plane, rect, data, stride, format);
}

void setData(PixelPlane& plane, const RectT<int>& rect, const void* data, unsigned stride, const PixelFormat& format)
{
    tSetData(plane, rect, data, stride, format);
}

} // namespace Nurvo::DataStorage
