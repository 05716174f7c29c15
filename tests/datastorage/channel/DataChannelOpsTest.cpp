// Rectangle and region operations of DataChannel: the sharing they promise (checked on tile
// objects) and their clipping (checked against a dense model).

#include "datastorage/channel/DataChannel.h"

#include "datastorage/channel/DenseChannelModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::SmartPtr;
using Nurvo::Test::DenseChannel;
using Nurvo::Test::mismatch;
using Nurvo::Test::readAll;

namespace {
namespace DataChannelOpsTestFile {

using Bytes = std::vector<unsigned char>;

// Fills tile 0 of a throwaway 64 x 64 channel and returns the tile object its slot ends up with.
// The returned smart pointer keeps that tile alive after the probe is gone, so callers can compare
// addresses and not just contents.
SmartPtr<TileDescriptor> cachedTile(ChannelType type, const void* value)
{
    DataChannel probe(SizeT<int>(64, 64), type);
    probe.tileFill(0, value);
    return probe.pointer_by_number(0);
}

// A channel and its model holding a byte ramp (no uniform tile anywhere).
struct Ramp
{
    // Both members start from the same bytes and must then receive the same operations; a step
    // applied to one alone makes the next mismatch() meaningless.
    DataChannel channel;
    DenseChannel model;
    Ramp(int w, int h, ChannelType type) : channel(SizeT<int>(w, h), type), model(w, h, type)
    {
        // The i / 251 term breaks the 256-byte period that i * 7 alone would have: byte 0 is 0 and
        // byte 256 is 1792 + 1, stored as 1. Data moved by 256 bytes therefore doesn't look right
        // by accident.
        for (std::size_t i = 0; i < model.bytes.size(); ++i)
            model.bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
        if (type == TypeF32 || type == TypeF64) // keep floats finite and in range
            for (int i = 0; i < w * h; ++i) {
                // Runs from 0 to 1 inclusive and starts again every 1000 elements; 999 maps to
                // exactly 1.0.
                const double v = double(i % 1000) / 999.0;
                if (type == TypeF32) {
                    const float f = float(v);
                    std::memcpy(model.bytes.data() + std::size_t(i) * 4, &f, 4);
                } else {
                    std::memcpy(model.bytes.data() + std::size_t(i) * 8, &v, 8);
                }
            }
        // The rows in the model lie back to back, so the stride is just the width times the
        // element size.
        setData(channel, RectT<int>(0, 0, w, h), model.bytes.data(), unsigned(w * model.es));
    }
};

TEST(DataChannelOpsTest, FillCoveringTilesMakesThemTheCachedTileEdgesIncluded)
{
    // 100 x 70 makes 2 x 2 tiles, of which 1, 2 and 3 are cut by the border.
    DataChannel channel(SizeT<int>(100, 70), TypeU8);
    const unsigned char v = 200;
    (void)cachedTile(TypeU8, &v);
    // Counted after the tile for 200 has been made once; otherwise its first creation would show
    // up as a tile allocated by the fill.
    const long withCached = TileDescriptor::liveCount();
    // Reaches past the channel on all four sides, so clipping has to come first and still
    // recognise the cut tiles as fully covered.
    channel.fillRect(RectT<int>(-5, -5, 500, 500), &v);
    // A fill allocates no tile: every entry, edge tiles included, is the cached one.
    EXPECT_EQ(withCached, TileDescriptor::liveCount());
    for (int i = 0; i < channel.tileCount(); ++i)
        EXPECT_EQ(cachedTile(TypeU8, &v).get(), channel.pointer_by_number(i).get()) << i;
}

TEST(DataChannelOpsTest, FillWithTheValueATileHoldsLeavesItAlone)
{
    // Two full tiles side by side; the fill at x 70 to 89 below lies wholly in tile 1.
    DataChannel channel(SizeT<int>(128, 64), TypeU16);
    const std::uint16_t v = 9;
    channel.fillRect(RectT<int>(0, 0, 128, 64), &v);
    // A partial fill would open a write cursor, which copies the shared tile first.
    const SmartPtr<TileDescriptor> before = channel.pointer_by_number(1);
    channel.fillRect(RectT<int>(70, 3, 90, 9), &v);
    EXPECT_EQ(before.get(), channel.pointer_by_number(1).get());
}

TEST(DataChannelOpsTest, FillOfPartOfATileWritesOnlyThatPart)
{
    // The positive numbers 3 and 12 are raw element sizes in bytes, which run the fill on elements
    // that are no machine number.
    for (ChannelType type : {TypeU8, TypeU16, TypeF32, TypeF64, ChannelType(3), ChannelType(12)}) {
        SCOPED_TRACE(type);
        Ramp r(130, 70, type);
        Bytes v(static_cast<std::size_t>(r.model.es), 0x61);
        // Leaves column 129 and row 69 unfilled, so none of the six tiles is covered completely,
        // not even the narrow ones at the right and bottom. Tile 0 gets columns 60 to 63, the last
        // tile column gets column 128 only.
        const RectT<int> rect(60, 10, 129, 69);
        r.channel.fillRect(rect, v.data());
        r.model.fill(rect, v.data());
        EXPECT_EQ("", mismatch(r.channel, r.model));
    }
}

TEST(DataChannelOpsTest, CopyClipsAtTheSource)
{
    Ramp src(100, 100, TypeU8);
    DataChannel dst(SizeT<int>(100, 100), TypeU8);
    DenseChannel model(100, 100, TypeU8);
    // Cutting 10 off the left and top of the source must move the target by the same 10: source 0
    // to 29 lands at 60 to 89, not at 50.
    dst.copy(src.channel, RectT<int>(-10, -10, 30, 30), PointT<int>(50, 50));
    model.copyFrom(src.model, RectT<int>(-10, -10, 30, 30), PointT<int>(50, 50));
    EXPECT_EQ("", mismatch(dst, model));
    // Source (0, 0) landed 10 right and down of the point.
    EXPECT_EQ(*src.model.at(0, 0), *model.at(60, 60));
}

TEST(DataChannelOpsTest, CopySharesWholeTilesOnlyWhenAligned)
{
    struct Case
    {
        PointT<int> point;
        // Whether the destination must hold the very tile object of the source afterwards, not
        // merely equal bytes.
        bool shared;
    };
    // The source starts at (0, 0), so the point is the shift itself. Sharing needs a multiple of
    // 64 on both axes; {64, 63} fails on y alone.
    const Case cases[] = {{{64, 0}, true}, {{0, 64}, true}, {{1, 0}, false}, {{64, 63}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        Ramp src(256, 256, TypeU8);
        DataChannel dst(SizeT<int>(256, 256), TypeU8);
        DenseChannel model(256, 256, TypeU8);
        dst.copy(src.channel, RectT<int>(0, 0, 128, 128), c.point);
        model.copyFrom(src.model, RectT<int>(0, 0, 128, 128), c.point);
        EXPECT_EQ("", mismatch(dst, model));
        // Source element (64, 64), the first of source tile (1, 1), lands at the point plus 64.
        // For {64, 0} that is (128, 64), hence destination tile (2, 1).
        const int index = dst.tileIndex((c.point.x + 64) / 64, (c.point.y + 64) / 64);
        EXPECT_EQ(c.shared, dst.pointer_by_number(index) == src.channel.pointer_by_number(src.channel.tileIndex(1, 1)));
    }
}

TEST(DataChannelOpsTest, CopyConvertsAlsoUniformSourceTiles)
{
    DataChannel src(SizeT<int>(130, 70), TypeU16);
    const std::uint16_t high = 0xFFFF;
    src.fillRect(RectT<int>(0, 0, 64, 64), &high); // uniform tile
    // Fills the 66 columns right of the uniform tile. The products pass 65535 and wrap, so high
    // and low values both occur.
    std::vector<std::uint16_t> ramp(66 * 70);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<std::uint16_t>(i * 97);
    setData(src, RectT<int>(64, 0, 130, 70), ramp.data(), 66 * 2);
    DenseChannel srcModel(130, 70, TypeU16);
    // The model is loaded from what the channel reads back, which also brings in the area below
    // the uniform tile that was never written.
    const Bytes raw = readAll(src);
    std::memcpy(srcModel.bytes.data(), raw.data(), raw.size());

    // (0, 0) lets whole tiles line up, (3, 5) does not; the uniform tile has to be converted on
    // either path.
    for (const PointT<int>& p : {PointT<int>(0, 0), PointT<int>(3, 5)}) {
        DataChannel dst(SizeT<int>(130, 70), TypeU8);
        DenseChannel model(130, 70, TypeU8);
        dst.copy(src, RectT<int>(0, 0, 130, 70), p);
        model.copyFrom(srcModel, RectT<int>(0, 0, 130, 70), p);
        EXPECT_EQ("", mismatch(dst, model));
        // Ties the model to a known number: source element (10, 10) is 65535 and must become 255.
        // Without it, model and channel could agree on a wrong conversion.
        EXPECT_EQ(255, *model.at(p.x + 10, p.y + 10));
    }
}

TEST(DataChannelOpsTest, RefusedTypePairCopiesNothing)
{
    Ramp src(70, 70, 4); // raw 4-byte elements, same size as float
    DataChannel dst(SizeT<int>(70, 70), TypeF32);
    // The rectangle is one whole aligned tile and the element sizes match, so size alone must not
    // be enough to share it. The destination keeps its zeros.
    dst.copy(src.channel, RectT<int>(0, 0, 64, 64), PointT<int>(0, 0));
    EXPECT_EQ(readAll(dst), Bytes(70 * 70 * 4, 0));
}

// Within one channel, overlapping rectangles copy as if from a snapshot (memmove semantics).
TEST(DataChannelOpsTest, OverlappingCopyWithinOneChannel)
{
    // Shifts to the right, down, and up-left need different copy orders to avoid reading elements
    // already overwritten. {64, 1} is aligned on x only.
    const PointT<int> points[] = {{1, 0}, {0, 1}, {-3, -2}, {5, 7}, {64, 1}};
    for (const PointT<int>& d : points) {
        SCOPED_TRACE(std::to_string(d.x) + "," + std::to_string(d.y));
        Ramp r(150, 90, TypeU16);
        const RectT<int> rect(2, 3, 140, 80);
        const PointT<int> to(rect.x0 + d.x, rect.y0 + d.y);
        r.channel.copy(r.channel, rect, to);
        r.model.copyFrom(r.model, rect, to);
        EXPECT_EQ("", mismatch(r.channel, r.model));
    }
}

TEST(DataChannelOpsTest, RegionCopies)
{
    Ramp src(150, 100, TypeU8);
    Nurvo::Detail::tRegion<int> region;
    region.Include(RectT<int>(0, 0, 20, 20));
    // Two rectangles far apart, so the copy has to visit each one and leave the gap between them
    // alone.
    region.Include(RectT<int>(100, 50, 160, 70)); // reaches outside the source
    {
        // Source coordinates.
        DataChannel dst(SizeT<int>(150, 100), TypeU8);
        DenseChannel model(150, 100, TypeU8);
        // Here the region follows the source argument and names what is read: the rectangle
        // starting at (100, 50) lands at (110, 55).
        copy(dst, src.channel, region, PointT<int>(10, 5));
        for (const RectT<int>& r : region)
            model.copyFrom(src.model, r, PointT<int>(r.x0 + 10, r.y0 + 5));
        EXPECT_EQ("", mismatch(dst, model));
    }
    {
        // Destination coordinates: p filled from p - offset.
        DataChannel dst(SizeT<int>(150, 100), TypeU8);
        DenseChannel model(150, 100, TypeU8);
        // Here the region follows the destination and names what is written. Elements 0 to 9 of
        // the first rectangle would come from negative source columns and stay zero.
        copy(dst, region, src.channel, PointT<int>(10, 5));
        for (const RectT<int>& r : region)
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x)
                    if (model.bounds().contains(x, y) && src.model.bounds().contains(x - 10, y - 5))
                        *model.at(x, y) = *src.model.at(x - 10, y - 5);
        EXPECT_EQ("", mismatch(dst, model));
    }
}

TEST(DataChannelOpsTest, MemoryExchangeOutsideTheChannelTouchesNothing)
{
    DataChannel channel(SizeT<int>(70, 70), TypeU16);
    DenseChannel model(70, 70, TypeU16);
    // 90 x 30 elements, of which only the 70 x 10 block from (0, 60) to (69, 69) lies in the
    // channel.
    const RectT<int> rect(-10, 60, 80, 90);
    // Six bytes of padding per row, so code that steps by the row width instead of the stride
    // reads the wrong elements from the second row on.
    const unsigned stride = 90 * 2 + 6;
    Bytes memory(std::size_t(stride) * 30);
    for (std::size_t i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<unsigned char>(i);
    setData(channel, rect, memory.data(), stride);
    model.set(rect, memory.data(), stride);
    EXPECT_EQ("", mismatch(channel, model));

    // A filler value that must survive wherever the rectangle lies outside the channel.
    Bytes out(memory.size(), 0xA5);
    getData(channel, rect, out.data(), stride);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 90; ++x) {
            const bool inside = model.bounds().contains(rect.x0 + x, rect.y0 + y);
            const std::size_t off = std::size_t(y) * stride + std::size_t(x) * 2;
            if (inside)
                EXPECT_EQ(0, std::memcmp(&out[off], &memory[off], 2)) << x << "," << y;
            else
                EXPECT_TRUE(out[off] == 0xA5 && out[off + 1] == 0xA5) << x << "," << y;
        }
}

TEST(DataChannelOpsTest, IsMonotone)
{
    DataChannel channel(SizeT<int>(130, 70), TypeU8);
    const unsigned char v = 3;
    channel.fillRect(RectT<int>(0, 0, 130, 70), &v);
    unsigned char got = 0;
    EXPECT_TRUE(channel.isMonotone(&got));
    EXPECT_EQ(3, got);
    got = 77;
    // An empty rectangle counts as uniform but has no value to report, so the 77 must stay.
    EXPECT_TRUE(channel.isMonotone(RectT<int>(10, 10, 10, 50), &got)); // empty
    EXPECT_EQ(77, got);
    EXPECT_TRUE(channel.isMonotone(RectT<int>(500, 500, 600, 600), &got)); // outside
    const unsigned char w = 4;
    channel.fillRect(RectT<int>(100, 65, 101, 66), &w); // one element of the corner edge tile
    EXPECT_FALSE(channel.isMonotone(nullptr));
    // Stops one column short of the changed element, cutting through its tile; the answer must
    // follow the rectangle, not the whole tile.
    EXPECT_TRUE(channel.isMonotone(RectT<int>(0, 0, 100, 70), &got));
    EXPECT_TRUE(channel.isMonotone(RectT<int>(100, 65, 101, 66), &got));
    EXPECT_EQ(4, got);
    EXPECT_FALSE(channel.isMonotone(RectT<int>(99, 65, 101, 66), nullptr));
}

TEST(DataChannelOpsTest, FastAddDifferences)
{
    Ramp r(130, 70, TypeU8);
    // The copy holds the same tile objects, so there is nothing to report.
    const DataChannel copy(r.channel);
    Nurvo::Detail::tRegion<int> region;
    r.channel.fastAddDifferences(copy, region);
    EXPECT_TRUE(region.isEmpty());

    DataChannel changed(copy);
    const unsigned char v = 1;
    // Changes the last element from 241 to 1. The expected difference is the valid part of its
    // tile, 128 to 129 by 64 to 69, since differences are reported per tile and not per element.
    setData(changed, RectT<int>(129, 69, 130, 70), &v, 1);
    r.channel.fastAddDifferences(changed, region);
    ASSERT_EQ(1u, region.count());
    EXPECT_EQ(RectT<int>(128, 64, 130, 70), region[0]);

    Nurvo::Detail::tRegion<int> whole;
    // With channels of different size no tile-by-tile comparison is made: the whole receiver is
    // reported, not the 10 x 10 overlap.
    const DataChannel other(SizeT<int>(10, 10), TypeU8);
    r.channel.fastAddDifferences(other, whole);
    ASSERT_EQ(1u, whole.count());
    EXPECT_EQ(RectT<int>(0, 0, 130, 70), whole[0]);

    Nurvo::Detail::tRegion<int> self;
    r.channel.fastAddDifferences(r.channel, self);
    EXPECT_TRUE(self.isEmpty());
}

}  // namespace DataChannelOpsTestFile
} // namespace
