#pragma once

// Bodies of the plane data movement templates. Included only by the files that instantiate
// them (planes here; pyramid levels and pyramids beside their own types).
//
// A plane-like type offers size(), hasChannel(id), channelType(id), channelReadOnly(rect, id)
// and channelWriteOnly(rect, id), the latter applying the whole-area rule: write-only (a shared
// channel is replaced, not copied) only for the whole plane, read-write otherwise. The area
// handed to it is always the area that will really be written, so no pixel outside the source's
// reach can be lost to the replacement.

#include "base/tRegion.h"
#include "datastorage/channel/ChannelsDirty.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/pixel/FillBySample.h"
#include "datastorage/pixel/PixelFormat.h"

#include <algorithm>
#include <cstddef>

namespace Nurvo::DataStorage {

namespace MovementDetail {

// Clips a copy: the source rectangle (x0, y0, x1, y1) of a source of srcSize moves by (dx, dy)
// into a destination of dstSize. On true, s and d are the equally sized parts that are read and
// written. 64-bit, so far-away rectangles and offsets cannot overflow.
bool clipCopy(long long x0, long long y0, long long x1, long long y1, long long dx, long long dy,
              const SizeT<int>& srcSize, const SizeT<int>& dstSize, RectT<int>& s, RectT<int>& d);

// The same for rect landing with its top-left on point.
inline bool clipCopyTo(const RectT<int>& rect, const PointT<int>& point, const SizeT<int>& srcSize,
                       const SizeT<int>& dstSize, RectT<int>& s, RectT<int>& d)
{
    return clipCopy(rect.x0, rect.y0, rect.x1, rect.y1, static_cast<long long>(point.x) - rect.x0,
                    static_cast<long long>(point.y) - rect.y0, srcSize, dstSize, s, d);
}

// Whether samples of srcType can be converted to dstType; a refused pair logs the conversion's
// message.
bool convertible(ChannelType dstType, ChannelType srcType);

// The sample of position `position` of `pixel`, as a channel of `type`: null for a null pixel,
// else pixel's bytes or their conversion in `buffer` (room for one element of any type).
// ok becomes false when the conversion is refused.
const void* sampleFor(ChannelType type, const PixelFormat& format, int position, const void* pixel,
                      unsigned char* buffer, bool& ok);

// The opaque alpha sample (8-bit 255) in `type` into buffer; false for a non-numeric type.
bool opaqueSample(ChannelType type, unsigned char* buffer);

constexpr int SampleBufferSize = 256;

// Byte offset of pixel (x, y) in memory laid out from rect's top-left.
inline std::ptrdiff_t memoryOffset(const RectT<int>& rect, int x, int y, unsigned stride, int pixelSize)
{
    return std::ptrdiff_t((static_cast<long long>(y) - rect.y0) * stride)
           + std::ptrdiff_t((static_cast<long long>(x) - rect.x0) * pixelSize);
}

// The part of clip inside tile (tx, ty); the tile's far edges may lie beyond INT_MAX.
inline RectT<int> tilePiece(int tx, int ty, const RectT<int>& clip)
{
    const long long x0 = static_cast<long long>(tx) * TileSide;
    const long long y0 = static_cast<long long>(ty) * TileSide;
    return {int(std::max<long long>(x0, clip.x0)), int(std::max<long long>(y0, clip.y0)),
            int(std::min<long long>(x0 + TileSide, clip.x1)), int(std::min<long long>(y0 + TileSide, clip.y1))};
}

inline std::ptrdiff_t tileOffset(int x, int y, int elementSize)
{
    return std::ptrdiff_t(((y & (TileSide - 1)) * TileSide + (x & (TileSide - 1))) * elementSize);
}

// One channel copy with clipped, equally sized areas; Dst's write access follows d.
template <class Dst, class Src>
void copyChannel(Dst& dst, const Src& src, Channel id, const RectT<int>& s, const RectT<int>& d)
{
    // A plane copied onto itself in place: nothing moves, and write-only access would lose it.
    if (static_cast<const void*>(&dst) == static_cast<const void*>(&src) && s == d)
        return;
    if (!convertible(dst.channelType(id), src.channelType(id)))
        return;
    DataChannel* to = dst.channelWriteOnly(d, id);
    const DataChannel* from = src.channelReadOnly(s, id);
    if (to && from)
        to->copy(*from, s, d.origin());
}

template <class Dst>
void copyFromChannel(Dst& dst, const DataChannel& channel, Channel id, const RectT<int>& s, const RectT<int>& d)
{
    if (!convertible(dst.channelType(id), channel.type()))
        return;
    if (DataChannel* to = dst.channelWriteOnly(d, id))
        to->copy(channel, s, d.origin());
}

} // namespace MovementDetail

// Sharing shortcut of a whole-plane copy: true when dst was made to share src (or was src)
// and nothing more is to be done. Overloaded per pair of types.
class PixelPlane;
bool shareWhole(PixelPlane& dst, const PixelPlane& src, const ChannelSet& set, const RectT<int>& rect,
                const PointT<int>& point);

template <class Dst, class Src>
void tCopy(Dst& dst, const Src& src, const ChannelSet& set, const RectT<int>& rect, const PointT<int>& point)
{
    if (shareWhole(dst, src, set, rect, point))
        return;
    RectT<int> s;
    RectT<int> d;
    if (!MovementDetail::clipCopyTo(rect, point, src.size(), dst.size(), s, d))
        return;
    for (Channel id : set)
        if (dst.hasChannel(id) && src.hasChannel(id))
            MovementDetail::copyChannel(dst, src, id, s, d);
}

template <class Dst, class Src>
void tCopy(Dst& dst, const Src& src, const ChannelSet& set, const tRegion<int>& region, const PointT<int>& offset)
{
    if (region.count() == 1 && shareWhole(dst, src, set, region[0], offset))
        return;
    if (region.isEmpty())
        return;
    const RectT<int>& box = region.BoundsBox();
    RectT<int> s;
    RectT<int> d;
    if (!MovementDetail::clipCopy(box.x0, box.y0, box.x1, box.y1, offset.x, offset.y, src.size(), dst.size(), s, d))
        return;
    for (Channel id : set) {
        if (!dst.hasChannel(id) || !src.hasChannel(id))
            continue;
        for (const RectT<int>& r : region)
            if (MovementDetail::clipCopy(r.x0, r.y0, r.x1, r.y1, offset.x, offset.y, src.size(), dst.size(), s, d))
                MovementDetail::copyChannel(dst, src, id, s, d);
    }
}

template <class Dst>
void tCopy(Dst& dst, const DataChannel& channel, Channel id, const RectT<int>& rect, const PointT<int>& point)
{
    if (!dst.hasChannel(id))
        return;
    RectT<int> s;
    RectT<int> d;
    if (MovementDetail::clipCopyTo(rect, point, channel.size(), dst.size(), s, d))
        MovementDetail::copyFromChannel(dst, channel, id, s, d);
}

template <class Dst>
void tCopy(Dst& dst, const DataChannel& channel, Channel id, const tRegion<int>& region, const PointT<int>& offset)
{
    if (!dst.hasChannel(id))
        return;
    RectT<int> s;
    RectT<int> d;
    for (const RectT<int>& r : region)
        if (MovementDetail::clipCopy(r.x0, r.y0, r.x1, r.y1, offset.x, offset.y, channel.size(), dst.size(), s, d))
            MovementDetail::copyFromChannel(dst, channel, id, s, d);
}

// region in destination coordinates.
template <class Dst>
void tCopy(Dst& dst, const tRegion<int>& region, const DataChannel& channel, Channel id, const PointT<int>& offset)
{
    if (!dst.hasChannel(id))
        return;
    RectT<int> s;
    RectT<int> d;
    for (const RectT<int>& r : region)
        if (MovementDetail::clipCopy(static_cast<long long>(r.x0) - offset.x, static_cast<long long>(r.y0) - offset.y,
                                     static_cast<long long>(r.x1) - offset.x, static_cast<long long>(r.y1) - offset.y,
                                     offset.x, offset.y, channel.size(), dst.size(), s, d))
            MovementDetail::copyFromChannel(dst, channel, id, s, d);
}

template <class Dst, class Src>
void tCopy(Dst& dst, const ChannelsDirty& dirty, const Src& src, const PointT<int>& offset)
{
    RectT<int> s;
    RectT<int> d;
    for (Channel id : dirty.channels) {
        const tRegion<int>& region = dirty[id];
        if (region.isEmpty() || !dst.hasChannel(id) || !src.hasChannel(id))
            continue;
        const RectT<int>& box = region.BoundsBox();
        if (!MovementDetail::clipCopy(static_cast<long long>(box.x0) - offset.x, static_cast<long long>(box.y0) - offset.y,
                                      static_cast<long long>(box.x1) - offset.x, static_cast<long long>(box.y1) - offset.y,
                                      offset.x, offset.y, src.size(), dst.size(), s, d))
            continue;
        for (const RectT<int>& r : region)
            if (MovementDetail::clipCopy(static_cast<long long>(r.x0) - offset.x, static_cast<long long>(r.y0) - offset.y,
                                         static_cast<long long>(r.x1) - offset.x, static_cast<long long>(r.y1) - offset.y,
                                         offset.x, offset.y, src.size(), dst.size(), s, d))
                MovementDetail::copyChannel(dst, src, id, s, d);
    }
}

// Fills one channel over the rectangles of area, each clipped to the plane.
template <class Plane>
void fillChannelRects(Plane& plane, Channel id, const tRegion<int>& area, const void* pixel, const PixelFormat& format,
                      int position)
{
    const ChannelType type = plane.channelType(id);
    unsigned char buffer[MovementDetail::SampleBufferSize];
    bool ok = true;
    const void* value = MovementDetail::sampleFor(type, format, position, pixel, buffer, ok);
    if (!ok)
        return;
    const RectT<int> bounds(plane.size());
    for (const RectT<int>& r : area) {
        const RectT<int> clipped = r & bounds;
        if (clipped.isEmpty())
            continue;
        if (DataChannel* channel = plane.channelWriteOnly(clipped, id))
            channel->fillRect(clipped, value);
    }
}

template <class Plane>
void tFill(Plane& plane, const tRegion<int>& region, const void* pixel, const PixelFormat& format)
{
    if (region.isEmpty())
        return;
    for (int i = 0; i < format.count; ++i) {
        const Channel id = format.channelAt(i);
        if (id != ChannelNone && plane.hasChannel(id))
            fillChannelRects(plane, id, region, pixel, format, i);
    }
}

// Each listed id over its own region; ids without one fill nothing.
template <class Plane>
void tFill(Plane& plane, const ChannelsDirty& dirty, const void* pixel, const PixelFormat& format)
{
    for (int i = 0; i < format.count; ++i) {
        const Channel id = format.channelAt(i);
        if (id == ChannelNone || !dirty.channels.contains(id) || !plane.hasChannel(id))
            continue;
        const tRegion<int>& region = dirty[id];
        if (!region.isEmpty())
            fillChannelRects(plane, id, region, pixel, format, i);
    }
}

template <class Src>
void tGetData(const Src& src, const RectT<int>& rect, void* data, unsigned stride, const PixelFormat& format)
{
    const RectT<int> clip = rect & RectT<int>(src.size());
    if (clip.isEmpty() || format.count == 0)
        return;
    unsigned char* const memory = static_cast<unsigned char*>(data);
    const int pixelSize = format.pixelSize;
    // Per position: the channel's type (0: lacking), the opaque stand-in of a missing Alpha.
    ChannelType types[PixelFormat::MaxPositions];
    bool opaque[PixelFormat::MaxPositions];
    unsigned char opaqueValue[PixelFormat::MaxPositions][8];
    for (int i = 0; i < format.count; ++i) {
        const Channel id = format.channelAt(i);
        types[i] = id == ChannelNone ? 0 : src.channelType(id);
        opaque[i] = id == Alpha && types[i] == 0 && MovementDetail::opaqueSample(format.typeAt(i), opaqueValue[i]);
    }
    unsigned char value[MovementDetail::SampleBufferSize];
    unsigned char converted[MovementDetail::SampleBufferSize];
    for (int ty = clip.y0 / TileSide; ty <= (clip.y1 - 1) / TileSide; ++ty)
        for (int tx = clip.x0 / TileSide; tx <= (clip.x1 - 1) / TileSide; ++tx) {
            const RectT<int> piece = MovementDetail::tilePiece(tx, ty, clip);
            unsigned char* const target = memory + MovementDetail::memoryOffset(rect, piece.x0, piece.y0, stride, pixelSize);
            for (int i = 0; i < format.count; ++i) {
                const ChannelType posType = format.typeAt(i);
                const int sampleSize = elementSize(posType);
                unsigned char* const out = target + format.offsetAt(i);
                if (opaque[i]) {
                    fillBySample2D(out, opaqueValue[i], sampleSize, piece.width(), piece.height(), pixelSize, int(stride));
                    continue;
                }
                if (types[i] == 0)
                    continue;
                const DataChannel* channel = src.channelReadOnly(piece, format.channelAt(i));
                if (!channel)
                    continue;
                const ChannelType type = channel->type();
                const int index = channel->tileIndex(tx, ty);
                if (channel->isTileMonotone(index)) {
                    channel->getTileMonotoneValue(index, value);
                    const unsigned char* sample = value;
                    if (type != posType) {
                        if (!convertMemory(converted, value, posType, type, 1))
                            continue;
                        sample = converted;
                    }
                    fillBySample2D(out, sample, sampleSize, piece.width(), piece.height(), pixelSize, int(stride));
                    continue;
                }
                const DataChannel::TileReadOnly reader(channel, index);
                if (!reader.bytes())
                    continue;
                const int es = channel->elementSize();
                convertMemory2D(out, reader.bytes() + MovementDetail::tileOffset(piece.x0, piece.y0, es), posType, type,
                                piece.width(), piece.height(), pixelSize, es, int(stride), TileSide * es);
            }
        }
}

namespace MovementDetail {

// Whether every position of format is a distinct channel of dst of the positions' one type, laid
// out without gaps, in a layout splitMemory2D moves in one pass (the common case of pixels
// decoded in the plane's own type).
template <class Dst>
bool splitsWhole(const Dst& dst, const PixelFormat& format)
{
    const ChannelType type = format.commonType;
    const int es = elementSize(type);
    if ((format.count != 3 && format.count != 4) || (es != 1 && es != 2 && es != 4) ||
        format.pixelSize != format.count * es)
        return false;
    for (int i = 0; i < format.count; ++i) {
        const Channel id = format.channelAt(i);
        if (format.typeAt(i) != type || format.offsetAt(i) != i * es || id == ChannelNone || !dst.hasChannel(id)
            || dst.channelType(id) != type || format.positionOf(id) != i)
            return false;
    }
    return true;
}

// One tile's piece of every channel through splitMemory2D; false, with nothing written, when a
// channel or a tile is not at hand, so the caller moves channel by channel.
template <class Dst>
bool setPieceSplit(Dst& dst, const RectT<int>& piece, int tx, int ty, const unsigned char* source, unsigned stride,
                   const PixelFormat& format)
{
    const int count = format.count;
    DataChannel* channels[4] = {};
    for (int i = 0; i < count; ++i)
        if (!(channels[i] = dst.channelWriteOnly(piece, format.channelAt(i))))
            return false;
    const int es = channels[0]->elementSize();
    const bool whole = piece.width() == TileSide && piece.height() == TileSide;
    DataChannel::TileReadWrite writers[4];
    void* targets[4] = {};
    for (int i = 0; i < count; ++i) {
        DataChannel::TileReadWrite writer(channels[i], channels[i]->tileIndex(tx, ty), DataChannel::ScanNow, whole);
        writers[i].swap(writer);
        if (!writers[i].bytes())
            return false;
        targets[i] = writers[i].bytes() + tileOffset(piece.x0, piece.y0, es);
    }
    splitMemory2D(targets, source, count, es, piece.width(), piece.height(), TileSide * es, int(stride));
    // In position order, as the channel by channel road closes them.
    for (int i = 0; i < count; ++i)
        writers[i].done();
    return true;
}

} // namespace MovementDetail

template <class Dst>
void tSetData(Dst& dst, const RectT<int>& rect, const void* data, unsigned stride, const PixelFormat& format)
{
    const RectT<int> clip = rect & RectT<int>(dst.size());
    if (clip.isEmpty() || format.count == 0)
        return;
    const unsigned char* const memory = static_cast<const unsigned char*>(data);
    const int pixelSize = format.pixelSize;
    // Positions written: held by the plane, and of a type that converts to the channel's.
    bool take[PixelFormat::MaxPositions];
    for (int i = 0; i < format.count; ++i) {
        const Channel id = format.channelAt(i);
        take[i] = id != ChannelNone && dst.hasChannel(id)
                  && MovementDetail::convertible(dst.channelType(id), format.typeAt(i));
    }
    const bool split = MovementDetail::splitsWhole(dst, format);
    for (int ty = clip.y0 / TileSide; ty <= (clip.y1 - 1) / TileSide; ++ty)
        for (int tx = clip.x0 / TileSide; tx <= (clip.x1 - 1) / TileSide; ++tx) {
            const RectT<int> piece = MovementDetail::tilePiece(tx, ty, clip);
            const unsigned char* const source = memory + MovementDetail::memoryOffset(rect, piece.x0, piece.y0, stride, pixelSize);
            if (split && MovementDetail::setPieceSplit(dst, piece, tx, ty, source, stride, format))
                continue;
            for (int i = 0; i < format.count; ++i) {
                if (!take[i])
                    continue;
                DataChannel* channel = dst.channelWriteOnly(piece, format.channelAt(i));
                if (!channel)
                    continue;
                const int es = channel->elementSize();
                // Closed at once: a tile that ends up uniform is shared from the cache right away.
                // A piece of a whole tile writes every element: its old bytes need no copy.
                const bool whole = piece.width() == TileSide && piece.height() == TileSide;
                DataChannel::TileReadWrite writer(channel, channel->tileIndex(tx, ty), DataChannel::ScanNow, whole);
                if (!writer.bytes())
                    continue;
                convertMemory2D(writer.bytes() + MovementDetail::tileOffset(piece.x0, piece.y0, es), source + format.offsetAt(i),
                                channel->type(), format.typeAt(i), piece.width(), piece.height(), es, pixelSize,
                                TileSide * es, int(stride));
                writer.done();
            }
        }
}

} // namespace Nurvo::DataStorage
