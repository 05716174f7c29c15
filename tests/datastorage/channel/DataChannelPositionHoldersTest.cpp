/*
 * Checks holders that turn a tile coordinate into cursors on a channel: one with the tile and its
 * four neighbours, one for reading and one for writing a single tile. A channel is bound first,
 * prepare() then moves the cursors to a point, and binding another channel gives up the tile held
 * so far. Each tile carries its own number, so a value read through a cursor tells which tile it
 * stands on.
 */
#include "datastorage/channel/RODataChannelPosHolderWithNeighbors.h"
#include "datastorage/channel/RODataChannelPositionHolder.h"
#include "datastorage/channel/RWDataChannelPositionHolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Nurvo::DataStorage;

namespace {

// A 2 x 2-tile channel whose tile (tx, ty) holds the value 10 * ty + tx + 1 everywhere.
DataChannel numberedChannel()
{
    DataChannel channel(SizeT<int>(128, 100), TypeU8);
    for (int ty = 0; ty < 2; ++ty)
        for (int tx = 0; tx < 2; ++tx) {
            const unsigned char v = static_cast<unsigned char>(10 * ty + tx + 1);
            // The lower rectangles reach to row 128 while the channel ends at 100. They still
            // cover the valid part of their tiles, so these become uniform too.
            channel.fillRect(RectT<int>(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64), &v);
        }
    return channel;
}

// Returns -1 for a cursor without a tile, a value no unsigned byte can take, so a missing
// neighbour differs from a tile of zeros.
int valueAt(const DataChannel::TileReadOnly& cursor)
{
    return cursor.data() ? *static_cast<const unsigned char*>(cursor.data()) : -1;
}

TEST(DataChannelPositionHoldersTest, NeighboursAtEveryPoint)
{
    const DataChannel channel = numberedChannel();
    struct Case
    {
        PointT<int> point;
        int current, above, left, right, below;
    };
    // Order is current, above, left, right, below. Tile (1, 1) holds 10 + 1 + 1 = 12, with 2 above
    // it and 11 to its left.
    const Case cases[] = {
        {{0, 0}, 1, -1, -1, 2, 11},
        {{1, 1}, 12, 2, 11, -1, -1},
        {{1, 0}, 2, -1, 1, -1, 12},
        {{0, 1}, 11, 1, -1, 12, -1},
        {{2, 0}, -1, -1, 2, -1, -1},   // right of the channel: only the left neighbour exists
        {{3, 0}, -1, -1, -1, -1, -1},  // further right: no wrapping into the next row
        {{0, 2}, -1, 11, -1, -1, -1},
    };
    RODataChannelPosHolderWithNeighbors holder(&channel);
    EXPECT_EQ(nullptr, holder.current().data());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        holder.prepare(c.point);
        EXPECT_EQ(c.point, holder.point());
        EXPECT_EQ(c.current, valueAt(holder.current()));
        EXPECT_EQ(c.above, valueAt(holder.above()));
        EXPECT_EQ(c.left, valueAt(holder.left()));
        EXPECT_EQ(c.right, valueAt(holder.right()));
        EXPECT_EQ(c.below, valueAt(holder.below()));
    }
}

TEST(DataChannelPositionHoldersTest, PreparingTheSamePointKeepsThePins)
{
    const DataChannel channel = numberedChannel();
    RODataChannelPosHolderWithNeighbors holder(&channel);
    holder.prepare(PointT<int>(0, 0));
    const TileDescriptor* tile = holder.current().tile();
    // Taken after the first prepare(), because only the change matters: the second call must
    // neither add a pin nor lose one.
    const int pins = tile->readLockCount();
    holder.prepare(PointT<int>(0, 0));
    EXPECT_EQ(pins, tile->readLockCount());
    EXPECT_EQ(tile, holder.current().tile());
}

TEST(DataChannelPositionHoldersTest, SingleHoldersAddressTilesByPoint)
{
    DataChannel channel = numberedChannel();
    RODataChannelPositionHolder reader(&channel);
    reader.prepare(PointT<int>(1, 1));
    EXPECT_EQ(12, valueAt(reader.cursor()));
    const DataChannel other(SizeT<int>(64, 64), TypeU8);
    // Binding drops the old cursor at once; data() is null until the next prepare().
    reader.setChannel(&other);
    EXPECT_EQ(nullptr, reader.data());
    reader.prepare(PointT<int>(0, 0));
    EXPECT_EQ(0, valueAt(reader.cursor()));

    // Shares its tiles with the channel, so the write below must first part from tile 1 of the
    // original.
    DataChannel copy(channel);
    RWDataChannelPositionHolder writer(&copy);
    writer.prepare(PointT<int>(1, 0));
    std::memset(writer.data(), 99, 64 * 64);
    // setChannel finishes the tile; the next query finds it uniform and shares the cached tile.
    DataChannel third(SizeT<int>(64, 64), TypeU8);
    writer.setChannel(&third);
    const unsigned char v = 99;
    DataChannel probe(SizeT<int>(64, 64), TypeU8);
    probe.tileFill(0, &v);
    EXPECT_TRUE(copy.isTileMonotone(1));
    EXPECT_EQ(probe.pointer_by_number(0).get(), copy.pointer_by_number(1).get());
    EXPECT_TRUE(channel.isTileMonotone(1));
    unsigned char original = 0;
    // The original still reads 0 + 1 + 1 = 2, so the 99 stayed in the copy.
    channel.getTileMonotoneValue(1, &original);
    EXPECT_EQ(2, original);
}

} // namespace
