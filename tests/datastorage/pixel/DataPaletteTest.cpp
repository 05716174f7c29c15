// DataPalette: comparison by content up to the entry count, and copy-on-write through SharedPtr.

#include "datastorage/pixel/DataPalette.h"

#include "base/SharedPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Nurvo::SharedPtr;
using Nurvo::DataStorage::DataPalette;

namespace {

// Entry i carries i in bits 16 to 23, so no two entries are equal and a wrong index shows up.
// Entry 1, for example, is 0xFF01FE07: red 1, green 254, blue 7.
std::vector<std::uint32_t> ramp()
{
    std::vector<std::uint32_t> colors(256);
    for (std::uint32_t i = 0; i < 256; ++i)
        colors[i] = 0xFF000000u | (i << 16) | ((255 - i) << 8) | (i * 7 & 0xFF);
    return colors;
}

TEST(DataPaletteTest, EqualityComparesCountFlagAndCountedEntries)
{
    const std::vector<std::uint32_t> colors = ramp();
    std::vector<std::uint32_t> tail = colors;
    tail[200] ^= 1; // beyond a count of 16
    std::vector<std::uint32_t> head = colors;
    // Index 15 is the last entry inside a count of 16, so this single flipped bit must break
    // equality, while the change at index 200 must not.
    head[15] ^= 0x00010000u;
    struct Case
    {
        const char* name;
        DataPalette other;
        bool equal;
    };
    const DataPalette base(colors.data(), 16, 1);
    const Case cases[] = {
        {"same content", DataPalette(colors.data(), 16, 1), true},
        {"differs beyond the count", DataPalette(tail.data(), 16, 1), true},
        {"differs in the last counted entry", DataPalette(head.data(), 16, 1), false},
        {"other count", DataPalette(colors.data(), 17, 1), false},
        {"other flag", DataPalette(colors.data(), 16, 0), false},
        {"empty", DataPalette(), false},
    };
    // Each pair is compared in both orders and through both operators, so equality has to be
    // symmetric and != has to stay its exact opposite.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base == c.other, c.equal);
        EXPECT_EQ(c.other == base, c.equal);
        EXPECT_EQ(base != c.other, !c.equal);
    }
    EXPECT_EQ(DataPalette(), DataPalette(nullptr, 0));
}

TEST(DataPaletteTest, CountNeverExceedsTheTable)
{
    const std::vector<std::uint32_t> colors = ramp();
    DataPalette a(colors.data(), 256);
    EXPECT_EQ(a.count(), 256u);
    // A count above the table size is cut to 256, not stored as given.
    a.setCount(1u << 20);
    EXPECT_EQ(a.count(), 256u);
    // A comparison of two full tables reads all 256 entries and no more.
    DataPalette b(colors.data(), 256);
    b.setCount(~std::uint64_t(0));
    EXPECT_EQ(a, b);
    // Entry 255 was 0xFFFF00F9, so writing 0 is a real change, and only a comparison that reaches
    // the last entry can see it.
    b.setColor(255, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.color(255), colors[255]);
}

TEST(DataPaletteTest, ExclusiveDataClonesASharedPalette)
{
    const std::vector<std::uint32_t> colors = ramp();
    SharedPtr<DataPalette> first(new DataPalette(colors.data(), 4, 2));
    SharedPtr<DataPalette> second = first;
    // Two holders share the object here, so asking for exclusive data must give second its own
    // copy before the write below.
    DataPalette* own = second.exclusiveData();
    EXPECT_NE(own, first.get());
    EXPECT_EQ(*own, *first);
    own->setColor(1, 0x12345678u);
    EXPECT_EQ(first->color(1), colors[1]);
    EXPECT_NE(*own, *first);
    // A sole holder keeps its object.
    EXPECT_EQ(second.exclusiveData(), own);
}

} // namespace
