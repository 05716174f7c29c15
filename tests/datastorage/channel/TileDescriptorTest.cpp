#include "datastorage/channel/TileDescriptor.h"

#include "base/SmartPtr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::SmartPtr;
using Nurvo::Detail::RectT;

namespace {

// A held tile of `size`-byte elements, every element `fill` (byte-wise).
SmartPtr<TileDescriptor> makeTile(int size, unsigned char fill)
{
    SmartPtr<TileDescriptor> tile(new TileDescriptor(size));
    std::memset(tile->data(), fill, std::size_t(size) * TileElements);
    return tile;
}

void setElementByte(const TileDescriptor& tile, int index, int byte, unsigned char v)
{
    tile.data()[std::size_t(index) * std::size_t(tile.elementSize()) + std::size_t(byte)] = v;
}

TEST(TileDescriptorTest, NewTileState)
{
    const SmartPtr<TileDescriptor> tile(new TileDescriptor(12));
    EXPECT_EQ(1, tile->refCount());
    EXPECT_EQ(0, tile->readLockCount());
    EXPECT_EQ(0, tile->writeLockCount());
    EXPECT_EQ(TileDescriptor::StateNotUniform, tile->storedState());
    EXPECT_EQ(12, tile->elementSize());
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(tile->data()) % 16);
    EXPECT_THROW((void)new TileDescriptor(-1), std::bad_alloc);
    EXPECT_THROW((void)new TileDescriptor(0), std::bad_alloc);
}

// Whole-tile scans over every kind of element size, with one element changed at a chosen
// place, byte by byte: a change anywhere in any byte must be found.
TEST(TileDescriptorTest, WholeTileScanFindsAnyDifference)
{
    struct Case
    {
        int size;
        int element; // -1: none changed
        int byte;
    };
    const Case cases[] = {
        {1, -1, 0}, {1, 1, 0}, {1, 3, 0}, {1, 4095, 0}, {1, 2047, 0},
        {2, -1, 0}, {2, 1, 1}, {2, 4095, 0}, {2, 1000, 1},
        {3, -1, 0}, {3, 1, 2}, {3, 4095, 1},
        {4, -1, 0}, {4, 4095, 3}, {4, 1, 0},
        {8, -1, 0}, {8, 4095, 7}, {8, 2, 4},
        {12, -1, 0}, {12, 4095, 11}, {12, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size) + " element " + std::to_string(c.element) + " byte "
                     + std::to_string(c.byte));
        const SmartPtr<TileDescriptor> tile = makeTile(c.size, 0x42);
        if (c.element >= 0)
            setElementByte(*tile, c.element, c.byte, 0x43);
        const bool uniform = c.element < 0;
        tile->setStoredState(TileDescriptor::StateUnknown);
        EXPECT_EQ(uniform, tile->checkMonotone(c.size));
        // A failed direct check leaves the state unknown; monotoneState then stores the answer.
        EXPECT_EQ(uniform ? TileDescriptor::StateUniform : TileDescriptor::StateUnknown, tile->storedState());
        tile->setStoredState(TileDescriptor::StateUnknown);
        EXPECT_EQ(uniform ? TileDescriptor::StateFoundUniform : TileDescriptor::StateNotUniform,
                  tile->monotoneState());
        EXPECT_EQ(uniform ? TileDescriptor::StateUniform : TileDescriptor::StateNotUniform, tile->monotoneState());
        EXPECT_EQ(0, tile->readLockCount());
    }
}

TEST(TileDescriptorTest, ByteTileWithUnequalFirstWordIsNotUniform)
{
    // 7, 7, 7, 8 repeated: every later word equals the first, yet the elements differ.
    const SmartPtr<TileDescriptor> tile = makeTile(1, 7);
    for (int i = 3; i < TileElements; i += 4)
        tile->data()[i] = 8;
    tile->setStoredState(TileDescriptor::StateUnknown);
    EXPECT_FALSE(tile->checkMonotone(1));
    const SmartPtr<TileDescriptor> halves = makeTile(2, 0);
    for (int i = 0; i < TileElements; i += 2)
        halves->data()[i * 2] = 1; // 16-bit elements 1, 0, 1, 0...
    halves->setStoredState(TileDescriptor::StateUnknown);
    EXPECT_FALSE(halves->checkMonotone(2));
}

TEST(TileDescriptorTest, StoredStatesAnswerWithoutReading)
{
    const SmartPtr<TileDescriptor> tile = makeTile(4, 1);
    EXPECT_FALSE(tile->checkMonotone(4)); // state 0, although the data is uniform
    tile->data()[100] = 9;
    tile->setStoredState(TileDescriptor::StateUniform);
    EXPECT_TRUE(tile->checkMonotone(4)); // state 1, although the data is not
    EXPECT_EQ(TileDescriptor::StateUniform, tile->monotoneState());
    EXPECT_TRUE(tile->checkMonotone(4, RectT<int>(0, 0, 64, 64)));
}

TEST(TileDescriptorTest, RectangleScan)
{
    struct Case
    {
        RectT<int> rect;
        bool expected;
    };
    // The tile holds 5 everywhere except element (10, 20), which holds 6.
    const Case cases[] = {
        {{0, 0, 64, 64}, false},
        {{0, 0, 10, 64}, true},
        {{11, 0, 64, 64}, true},
        {{10, 20, 11, 21}, true},     // the odd element alone
        {{10, 19, 11, 21}, false},
        {{64 + 0, 128 + 0, 64 + 10, 128 + 64}, true}, // channel coordinates: only the low 6 bits count
        {{64 + 5, 128 + 5, 64 + 15, 128 + 25}, false},
        {{5, 30, 40, 30}, true},      // no rows
        {{40, 5, 5, 30}, true},       // rows without columns
    };
    for (int size : {1, 2, 4, 8, 3}) {
        const SmartPtr<TileDescriptor> tile = makeTile(size, 5);
        setElementByte(*tile, 20 * 64 + 10, 0, 6);
        for (const Case& c : cases) {
            SCOPED_TRACE("size " + std::to_string(size) + " rect " + std::to_string(c.rect.x0) + ","
                         + std::to_string(c.rect.y0) + "," + std::to_string(c.rect.x1) + "," + std::to_string(c.rect.y1));
            EXPECT_EQ(c.expected, tile->checkMonotone(size, c.rect));
            EXPECT_EQ(TileDescriptor::StateNotUniform, tile->storedState());
        }
    }
}

TEST(TileDescriptorTest, UniformValueForEverySize)
{
    for (int size : {1, 2, 3, 4, 8, 12, 255}) {
        SCOPED_TRACE(size);
        const SmartPtr<TileDescriptor> tile(new TileDescriptor(size));
        std::vector<unsigned char> element(static_cast<std::size_t>(size));
        for (int b = 0; b < size; ++b)
            element[std::size_t(b)] = static_cast<unsigned char>(0x30 + b);
        for (int i = 0; i < TileElements; ++i)
            std::memcpy(tile->data() + std::size_t(i) * std::size_t(size), element.data(), element.size());
        tile->setMonotone(true);
        // Later changes to the buffer do not reach the inline value of small sizes.
        std::vector<unsigned char> got(static_cast<std::size_t>(size), 0);
        tile->getMonotoneValue(got.data());
        EXPECT_EQ(element, got);
        EXPECT_EQ(0, tile->readLockCount());
    }
}

TEST(TileDescriptorTest, DeletedByTheLastReleaseOfHolderOrPin)
{
    struct Case
    {
        const char* name;
        // Order in which the holder (H), a read pin (R) and a write pin (W) are released.
        const char* releases;
    };
    const Case cases[] = {
        {"holder last", "RWH"}, {"read pin last", "HWR"}, {"write pin last", "HRW"}, {"mixed", "WHR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long before = TileDescriptor::liveCount();
        SmartPtr<TileDescriptor> holder(new TileDescriptor(1));
        const TileDescriptor* tile = holder.get();
        tile->lock(TileDescriptor::ReadLock);
        tile->lock(TileDescriptor::WriteLock);
        EXPECT_EQ(before + 1, TileDescriptor::liveCount());
        const std::string order = c.releases;
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(before + 1, TileDescriptor::liveCount()) << "deleted before release " << i;
            switch (order[i]) {
            case 'H': holder.reset(); break;
            case 'R': tile->unlock(TileDescriptor::ReadLock); break;
            default: tile->unlock(TileDescriptor::WriteLock); break;
            }
        }
        EXPECT_EQ(before, TileDescriptor::liveCount());
    }
}

} // namespace
