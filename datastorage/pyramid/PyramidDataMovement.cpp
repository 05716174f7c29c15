// The pyramid instances of the plane data-movement templates, and the movements of pyramids
// that have bodies of their own.
#include "datastorage/pyramid/PyramidDataMovement.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/plane/PlaneDataMovement_impl.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidAccess_p.h"

#include "cmm/profile/cProfile.h"

#include <cstdint>
#include <cstring>

namespace Nurvo::DataStorage {

namespace PyramidDetail {

namespace {

tRegion<int> regionOf(const RectT<int>& rect)
{
    tRegion<int> region;
    region = rect;
    return region;
}

} // namespace

// Replaces a full copy by a fast update when the outcome is the same. Since that swaps whole
// channel objects, the rectangle must cover the source, the sizes must agree and nothing may be
// shifted.
bool shareWhole(BaseWriter& dst, const PixelPlane& src, const ChannelSet& set, const RectT<int>& rect,
                const PointT<int>& point)
{
    PyramidLevel* base = dst.base();
    if (!base || rect != RectT<int>(src.size()) || src.size() != base->size() || point != PointT<int>(0, 0))
        return false;
    DataPyramid& pyramid = dst.pyramid();
    const PyramidLevel& first = pyramid.level(0);
    const ChannelType type = src.channelType(ChannelNone);
    // A type of 0 rules the shortcut out even when both sides report it.
    if (type == 0 || type != first.channelType(ChannelNone))
        return false;
    // A fast update would take over the source's profile, which a copy of pixels must not do, so
    // the profiles have to be the same object already.
    if (src.profile() != pyramid.profile() || bool(src.palette()) != bool(pyramid.palette()))
        return false;
    // The set must be exactly what both sides hold. With RGB asked for between two RGBA images,
    // sharing would replace Alpha as well.
    if (src.channelSet(FilterAll) != set || first.channelSet(FilterColor | FilterSpecial) != set)
        return false;
    pyramid.FastUpdate(src, regionOf(rect));
    return true;
}

// Works from pyramid to pyramid and needs the source pyramid itself, so a reader made for a bare
// level gets false here and its samples are copied.
bool shareWhole(BaseWriter& dst, const LevelReader& src, const ChannelSet& set, const RectT<int>& rect,
                const PointT<int>& point)
{
    const DataPyramid* from = src.pyramid();
    PyramidLevel* base = dst.base();
    if (!from || !base || rect != RectT<int>(src.size()) || src.size() != base->size() || point != PointT<int>(0, 0))
        return false;
    DataPyramid& pyramid = dst.pyramid();
    // A fast update takes the source's level of the destination's base index.
    if (from->baseLevel() != pyramid.baseLevel())
        return false;
    const ChannelType type = from->level(0).channelType(ChannelNone);
    if (type == 0 || type != pyramid.level(0).channelType(ChannelNone))
        return false;
    if (from->profile() != pyramid.profile() || bool(from->palette()) != bool(pyramid.palette()))
        return false;
    if (from->level(0).channelSet(FilterColor | FilterSpecial) != set
        || pyramid.level(0).channelSet(FilterColor | FilterSpecial) != set)
        return false;
    pyramid.FastUpdate(*from, regionOf(rect));
    return true;
}

// Swapping replaces the plane entirely, including profile, palette and channels that were not
// asked for. The checks therefore demand that the plane already agrees in size, type, profile and
// channel set.
bool shareWhole(PixelPlane& dst, const LevelReader& src, const ChannelSet& set, const RectT<int>& rect,
                const PointT<int>& point)
{
    const PyramidLevel& level = src.level();
    if (rect != RectT<int>(level.size()) || dst.size() != level.size() || point != PointT<int>(0, 0))
        return false;
    const ChannelType type = level.channelType(ChannelNone);
    if (type == 0 || type != dst.channelType(ChannelNone))
        return false;
    if (level.profile() != dst.profile() || bool(level.palette()) != bool(dst.palette()))
        return false;
    if (level.channelSet(FilterColor | FilterSpecial) != set || dst.channelSet(FilterAll) != set)
        return false;
    PixelPlane shared = planeOf(level);
    dst.swap(shared);
    return true;
}

} // namespace PyramidDetail

using PyramidDetail::BaseWriter;
using PyramidDetail::LevelReader;

// Ordinary writes are left in the changed region until the caller uses NotifyChanges. A copy done
// by sharing has announced itself through FastUpdate, and a later NotifyChanges then finds the
// region empty and emits nothing.
void copy(DataPyramid& dst, const PixelPlane& src, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point)
{
    BaseWriter writer(dst);
    tCopy(writer, src, set, rect, point);
}

void copy(DataPyramid& dst, const DataPyramid& src, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point)
{
    // Without levels there is no base to bind the reader to.
    if (src.levelCount() == 0)
        return;
    BaseWriter writer(dst);
    // Passing the pyramid along with its base level is what makes the sharing shortcut possible.
    const LevelReader reader(src.level(src.baseLevel()), &src);
    tCopy(writer, reader, set, rect, point);
}

// A channel the pyramid lacks is ignored. A channel of the base's size and type that is not
// shifted goes through FastUpdate, which emits its own signal; otherwise tCopy writes the samples
// and the caller announces them.
void copy(DataPyramid& dst, const DataChannel& channel, Channel id, const RectT<int>& rect, const PointT<int>& point)
{
    BaseWriter writer(dst);
    PyramidLevel* base = writer.base();
    if (!base || !writer.hasChannel(id))
        return;
    const ChannelType type = dst.level(0).channelType(ChannelNone);
    if (channel.size() == base->size() && rect.origin() == point && type != 0 && channel.type() == type) {
        tRegion<int> region;
        region = rect;
        dst.FastUpdate(id, channel, region);
        return;
    }
    tCopy(writer, channel, id, rect, point);
}

void copy(DataPyramid& dst, const tRegion<int>& region, const DataChannel& channel, Channel id,
          const PointT<int>& offset)
{
    BaseWriter writer(dst);
    PyramidLevel* base = writer.base();
    if (!base || !writer.hasChannel(id))
        return;
    const ChannelType type = dst.level(0).channelType(ChannelNone);
    if (channel.size() == base->size() && offset == PointT<int>(0, 0) && type != 0 && channel.type() == type) {
        dst.FastUpdate(id, channel, region);
        return;
    }
    tCopy(writer, region, channel, id, offset);
}

// The rectangle is handed on unclipped: the invalidation and fillRect clip their own copies.
void fill(DataPyramid& dst, const RectT<int>& rect, const void* pixel, const PixelFormat& format)
{
    BaseWriter writer(dst);
    PyramidLevel* base = writer.base();
    if (!base)
        return;
    // Goes through the entries of the caller's pixel format, not the pyramid's channels: channels
    // the format does not name keep their data.
    for (int i = 0; i < format.count; ++i) {
        const Channel id = format.channelAt(i);
        // A skipped entry still counts as a position in the pixel, because i is passed on to
        // sampleFor. Four entries of which the last is ChannelNone fill at most three channels.
        if (id == ChannelNone || !writer.hasChannel(id))
            continue;
        // Has to outlive fillRect, since value may point into it.
        unsigned char buffer[MovementDetail::SampleBufferSize];
        bool ok = true;
        const void* value = MovementDetail::sampleFor(base->channelType(id), format, i, pixel, buffer, ok);
        if (!ok)
            continue;
        // Asking for write access comes first because it invalidates the rectangle in the other
        // levels and adds it to the changed region.
        if (DataChannel* channel = base->channelWriteOnly(rect, id))
            channel->fillRect(rect, value);
    }
}

void fill(DataPyramid& dst, const tRegion<int>& region, const void* pixel, const PixelFormat& format)
{
    BaseWriter writer(dst);
    tFill(writer, region, pixel, format);
}

void setData(DataPyramid& dst, const RectT<int>& rect, const void* data, unsigned stride, const PixelFormat& format)
{
    BaseWriter writer(dst);
    tSetData(writer, rect, data, stride, format);
}

// Reads the base, the level with the real data, so rect is in base pixels and matches level 0 only
// while the base is level 0.
void getData(const DataPyramid& src, const RectT<int>& rect, void* data, unsigned stride, const PixelFormat& format)
{
    if (src.levelCount() == 0)
        return;
    const LevelReader reader(src.level(src.baseLevel()), &src);
    tGetData(reader, rect, data, stride, format);
}

void getData(const PyramidLevel& level, const RectT<int>& rect, void* data, unsigned stride, const PixelFormat& format)
{
    const LevelReader reader(level);
    tGetData(reader, rect, data, stride, format);
}

// Turns indices into 4-byte palette colours, tile by tile. Parts of rect outside the level are not
// written, and a level without 8-bit Indexed data leaves the memory untouched.
void getData(const PyramidLevel& level, const RectT<int>& rect, void* data, unsigned stride, const DataPalette& palette)
{
    const RectT<int> clip = rect & RectT<int>(level.size());
    if (clip.isEmpty() || level.channelType(Indexed) != TypeU8)
        return;
    unsigned char* const memory = static_cast<unsigned char*>(data);
    // The far edges are exclusive, hence the - 1: a clip from 0 to TileSide ends at (TileSide - 1)
    // / TileSide = 0 and visits one tile, not two.
    for (int ty = clip.y0 / TileSide; ty <= (clip.y1 - 1) / TileSide; ++ty)
        for (int tx = clip.x0 / TileSide; tx <= (clip.x1 - 1) / TileSide; ++tx) {
            const RectT<int> piece = MovementDetail::tilePiece(tx, ty, clip);
            // Asking for one piece at a time derives just the tiles that are read, and the
            // reference keeps the channel alive while its bytes are in use.
            const SmartPtr<const DataChannel> channel = level.channelReference(piece, Indexed);
            if (!channel)
                return;
            // Measured from rect, not clip, so pixels keep their place when rect begins outside
            // the level: with x0 = -10 the first visible pixel lands 40 bytes into its row.
            unsigned char* const out = memory + MovementDetail::memoryOffset(rect, piece.x0, piece.y0, stride, 4);
            const int index = channel->tileIndex(tx, ty);
            // A tile of one value needs a single palette lookup, and its colour is then repeated
            // over the piece.
            if (channel->isTileMonotone(index)) {
                std::uint8_t value = 0;
                channel->getTileMonotoneValue(index, &value);
                const std::uint32_t color = palette.color(value);
                fillBySample2D(out, &color, 4, piece.width(), piece.height(), 4, int(stride));
                continue;
            }
            const DataChannel::TileReadOnly reader(channel.get(), index);
            if (!reader.bytes())
                continue;
            for (int y = piece.y0; y < piece.y1; ++y) {
                const unsigned char* row = reader.bytes() + MovementDetail::tileOffset(piece.x0, y, 1);
                // Rows are stride bytes apart, so with a stride of 4000 the third row of the piece
                // starts 8000 bytes after out.
                unsigned char* target = out + std::ptrdiff_t(y - piece.y0) * stride;
                for (int x = 0; x < piece.width(); ++x) {
                    const std::uint32_t color = palette.color(row[x]);
                    // Copied bytewise because the caller's memory need not be aligned for a 32-bit
                    // write.
                    std::memcpy(target + std::ptrdiff_t(x) * 4, &color, 4);
                }
            }
        }
}

// The reader is made without a pyramid, yet a whole-level copy can still be done by sharing, as
// the plane overload of shareWhole looks at the level alone.
void copy(PixelPlane& dst, const PyramidLevel& level, const ChannelSet& set, const RectT<int>& rect,
          const PointT<int>& point)
{
    const LevelReader reader(level);
    tCopy(dst, reader, set, rect, point);
}

// Starts from a plane with no channels and adds those the level has, in id order. Each is
// requested over the whole level, so a derived level is brought fully up to date before the plane
// receives it.
PixelPlane planeOf(const PyramidLevel& level)
{
    PixelPlane plane(ChannelSet(), 0, level.size(), level.profile());
    const RectT<int> whole(level.size());
    for (int id = Gray; id <= Extra; ++id) {
        if (!level.hasChannel(Channel(id)))
            continue;
        if (const SmartPtr<const DataChannel> channel = level.channelReference(whole, Channel(id)))
            plane.addChannel(Channel(id), *channel);
    }
    plane.setPalette(level.palette());
    return plane;
}

// Takes level 0 even when the base is a coarser level; its pixels are then derived from that base
// on the way. A pyramid without levels gives a default plane.
PixelPlane planeOf(const DataPyramid& pyramid)
{
    if (pyramid.levelCount() == 0)
        return PixelPlane();
    return planeOf(pyramid.level(0));
}

} // namespace Nurvo::DataStorage
