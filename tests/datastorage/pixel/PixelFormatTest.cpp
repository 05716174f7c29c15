/*
 * Checks how a pixel format derives its offsets, pixel size, common type and channel lookup from
 * an ordered list of channels and types. Formats are built from sets, from terminated lists or one
 * channel at a time, then changed by skipping, removing or clearing. After most of these steps one
 * helper compares the stored tables and the accessor results with literal values. Repeated ids,
 * ids outside the lookup table and more than sixteen positions get tests of their own, because
 * there the building path or the limits decide the result.
 */
#include "datastorage/pixel/PixelFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

// Expected entry for one position, with plain integers in place of the enum names, so the tests
// also pin the numeric channel ids and type codes. The offset is in bytes from the start of the
// pixel.
struct Pos
{
    int channel;
    int type;
    int offset;
};

ChannelDescriptor d(int channel, int type)
{
    return {Channel(channel), type};
}

// Takes the list by value because it appends the end marker that addChannels needs to find the
// end. All descriptors go in with one call, unlike repeated addChannel calls, which treat repeated
// ids differently.
PixelFormat fromDescriptors(std::vector<ChannelDescriptor> list)
{
    list.push_back({ChannelListEnd, 0});
    PixelFormat f;
    f.addChannels(list.data());
    return f;
}

// Checks every table against hand-written values; positions not listed must be -1.
void expectFormat(const PixelFormat& f, const std::vector<Pos>& layout, int pixelSize, int commonType,
                  const std::vector<std::pair<int, int>>& positions)
{
    // Fatal on purpose: the loop below indexes the format's tables by the expected layout, so a
    // different count would make its comparisons meaningless.
    ASSERT_EQ(f.count, int(layout.size()));
    for (size_t i = 0; i < layout.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "position " << i);
        EXPECT_EQ(int(f.descriptors[i].channel), layout[i].channel);
        EXPECT_EQ(f.descriptors[i].type, layout[i].type);
        EXPECT_EQ(f.offsets[i], layout[i].offset);
        EXPECT_EQ(int(f.channelAt(int(i))), layout[i].channel);
        EXPECT_EQ(f.typeAt(int(i)), layout[i].type);
        EXPECT_EQ(f.offsetAt(int(i)), layout[i].offset);
    }
    EXPECT_EQ(f.pixelSize, pixelSize);
    EXPECT_EQ(f.commonType, commonType);
    // Walks all 25 ids of the lookup table, so an entry left over from a removed or replaced
    // channel fails even though no case lists it.
    for (int id = 0; id < 25; ++id) {
        int expected = -1;
        for (const auto& p : positions) {
            if (p.first == id)
                expected = p.second;
        }
        EXPECT_EQ(f.positions[id], expected) << "channel " << id;
        EXPECT_EQ(f.positionOf(Channel(id)), expected) << "channel " << id;
    }
}

} // namespace

TEST(PixelFormatTest, TablesOfFormats)
{
    struct Case
    {
        const char* name;
        // A function rather than a finished format, so each format is built inside the loop, under
        // the trace that names its case.
        std::function<PixelFormat()> make;
        std::vector<Pos> layout;
        int pixelSize;
        // The type shared by all positions, or 0 when they differ or there are none. Red 16-bit
        // with alpha 8-bit gives 0. It must also stay 0 for types -1, -2, -1, where the last
        // position agrees with the first again.
        int commonType;
        std::vector<std::pair<int, int>> positions;
    } cases[] = {
        {"empty", [] { return PixelFormat(); }, {}, 0, 0, {}},
        {"RGBA 8-bit from the standard set",
         [] { return PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU8); },
         {{2, -1, 0}, {3, -1, 1}, {4, -1, 2}, {13, -1, 3}},
         4,
         -1,
         {{2, 0}, {3, 1}, {4, 2}, {13, 3}}},
        {"gray 16-bit", [] { return PixelFormat(ChannelSet{Gray}, TypeU16); }, {{1, -2, 0}}, 2, -2, {{1, 0}}},
        {"CMYK and alpha float",
         [] { return PixelFormat(ChannelSet::standardChannels(ColorSpaceCMYK, true), TypeF32); },
         {{5, -3, 0}, {6, -3, 4}, {7, -3, 8}, {8, -3, 12}, {13, -3, 16}},
         20,
         -3,
         {{5, 0}, {6, 1}, {7, 2}, {8, 3}, {13, 4}}},
        {"Lab double",
         [] { return PixelFormat(ChannelSet::standardChannels(ColorSpaceLab, false), TypeF64); },
         {{9, -4, 0}, {10, -4, 8}, {11, -4, 16}},
         24,
         -4,
         {{9, 0}, {10, 1}, {11, 2}}},
        {"set walked in id order",
         [] { return PixelFormat(ChannelSet{UserType1, Mask, Gray}, TypeU16); },
         {{1, -2, 0}, {14, -2, 2}, {18, -2, 4}},
         6,
         -2,
         {{1, 0}, {14, 1}, {18, 2}}},
        {"list kept in list order",
         [] {
             // Alpha comes first here although its id is the highest, so a list that was sorted by
             // id on the way in would fail.
             const Channel list[] = {Alpha, Blue, Gray, ChannelListEnd};
             return PixelFormat(list, TypeU8);
         },
         {{13, -1, 0}, {4, -1, 1}, {1, -1, 2}},
         3,
         -1,
         {{13, 0}, {4, 1}, {1, 2}}},
        {"red 16-bit and alpha 8-bit",
         [] {
             // Offsets are running sums without alignment padding: red takes bytes 0 and 1, alpha
             // byte 2, and the pixel is 3 bytes. In the next case a positive type 3 counts as a
             // 3-byte element, giving offsets 0, 4, 5, 8 and a size of 10.
             PixelFormat f;
             f.addChannel(Red, TypeU16);
             f.addChannel(Alpha, TypeU8);
             return f;
         },
         {{2, -2, 0}, {13, -1, 2}},
         3,
         0,
         {{2, 0}, {13, 1}}},
        {"mixed with a raw element",
         [] { return fromDescriptors({d(Red, -3), d(Mask, -1), d(UserType2, 3), d(Blue, -2)}); },
         {{2, -3, 0}, {14, -1, 4}, {19, 3, 5}, {4, -2, 8}},
         10,
         0,
         {{2, 0}, {14, 1}, {19, 2}, {4, 3}}},
        {"types differ then agree again",
         [] { return fromDescriptors({d(Red, -1), d(Green, -2), d(Blue, -1)}); },
         {{2, -1, 0}, {3, -2, 1}, {4, -1, 3}},
         4,
         0,
         {{2, 0}, {3, 1}, {4, 2}}},
        {"skipped position in the middle",
         [] { return fromDescriptors({d(Red, -2), d(0, -2), d(Blue, -2)}); },
         {{2, -2, 0}, {0, -2, 2}, {4, -2, 4}},
         6,
         -2,
         {{2, 0}, {0, 1}, {4, 2}}},
        {"QImage 32-bit",
         [] { return PixelFormat::qrgbaFormat(); },
         {{4, -1, 0}, {3, -1, 1}, {2, -1, 2}, {13, -1, 3}},
         4,
         -1,
         {{4, 0}, {3, 1}, {2, 2}, {13, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectFormat(c.make(), c.layout, c.pixelSize, c.commonType, c.positions);
    }
}

// For a repeated id the lookup result depends on how the tables were made: each addChannel
// overwrites the entry, while a rebuild keeps the first position found. Offsets, size and common
// type are the same either way.
TEST(PixelFormatTest, IncrementalAddPointsAtTheNewestRepeatRebuildAtTheFirst)
{
    PixelFormat f;
    f.addChannel(Red, TypeU8);
    f.addChannel(Green, TypeU8);
    f.addChannel(Red, TypeU16);
    const std::vector<Pos> layout = {{2, -1, 0}, {3, -1, 1}, {2, -2, 2}};
    expectFormat(f, layout, 4, 0, {{2, 2}, {3, 1}});

    // Red moves from position 2 back to position 0, although the descriptors have not changed.
    f.buildTables();
    expectFormat(f, layout, 4, 0, {{2, 0}, {3, 1}});

    expectFormat(fromDescriptors({d(Red, -1), d(Green, -1), d(Red, -2)}), layout, 4, 0, {{2, 0}, {3, 1}});
}

// Skipping turns a position into id 0 but leaves its type and bytes in place, so existing pixel
// data can still be read with the same offsets. withoutSkips then drops those positions and packs
// the rest.
TEST(PixelFormatTest, SkippedKeepsTheLayoutWithoutSkipsShrinksIt)
{
    const PixelFormat rgba(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU8);
    const PixelFormat noAlpha = rgba.skipped(ChannelSet{Alpha});
    expectFormat(noAlpha, {{2, -1, 0}, {3, -1, 1}, {4, -1, 2}, {0, -1, 3}}, 4, -1,
                 {{2, 0}, {3, 1}, {4, 2}, {0, 3}});
    expectFormat(noAlpha.withoutSkips(), {{2, -1, 0}, {3, -1, 1}, {4, -1, 2}}, 3, -1, {{2, 0}, {3, 1}, {4, 2}});

    const PixelFormat rgba16(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU16);
    // Cyan is not in the format and is ignored. Red and blue both become id 0, and the lookup for
    // id 0 names the first of them, position 0.
    const PixelFormat outer = rgba16.skipped(ChannelSet{Red, Blue, Cyan});
    expectFormat(outer, {{0, -2, 0}, {3, -2, 2}, {0, -2, 4}, {13, -2, 6}}, 8, -2, {{0, 0}, {3, 1}, {13, 3}});
    EXPECT_EQ(outer.channels(), (ChannelSet{ChannelNone, Green, Alpha}));
    expectFormat(outer.withoutSkips(), {{3, -2, 0}, {13, -2, 2}}, 4, -2, {{3, 0}, {13, 1}});

    // Dropping the only position of another type restores a common type.
    const PixelFormat mixed = fromDescriptors({d(Red, -2), d(Alpha, -1)});
    expectFormat(mixed.skipped(ChannelSet{Red}).withoutSkips(), {{13, -1, 0}}, 1, -1, {{13, 0}});

    // An empty set changes nothing; skipping everything keeps the bytes.
    EXPECT_EQ(rgba.skipped(ChannelSet()), rgba);
    // All four positions are skipped but still take one byte each, so the pixel stays 4 bytes
    // until withoutSkips empties it.
    const PixelFormat none = rgba.skipped(ChannelSet::standardChannels(ColorSpaceRGB, true));
    EXPECT_EQ(none.pixelSize, 4);
    EXPECT_EQ(none.withoutSkips().count, 0);
    EXPECT_EQ(none.withoutSkips().pixelSize, 0);
}

TEST(PixelFormatTest, RemoveChannel)
{
    PixelFormat rgb(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8);
    // Blue moves from position 2 and offset 2 to position 1 and offset 1, so both its lookup entry
    // and its offset have to be recomputed.
    rgb.removeChannel(Green);
    expectFormat(rgb, {{2, -1, 0}, {4, -1, 1}}, 2, -1, {{2, 0}, {4, 1}});

    PixelFormat same(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU8);
    same.removeChannel(Alpha);
    // Ids 40 and -1 lie outside the lookup table, so they must be rejected before being used as an
    // index. The format stays as it was.
    same.removeChannel(Channel(40));
    same.removeChannel(Channel(-1));
    expectFormat(same, {{2, -1, 0}, {3, -1, 1}, {4, -1, 2}}, 3, -1, {{2, 0}, {3, 1}, {4, 2}});

    // The position the table names goes: for a repeated id that is the first one.
    PixelFormat repeated = fromDescriptors({d(Red, -1), d(Green, -1), d(Red, -2)});
    // The 8-bit red at position 0 goes. Green moves to offset 0, the 16-bit red follows at offset
    // 1, and red can still be looked up, now at position 1.
    repeated.removeChannel(Red);
    expectFormat(repeated, {{3, -1, 0}, {2, -2, 1}}, 3, 0, {{3, 0}, {2, 1}});

    PixelFormat mixed = fromDescriptors({d(Red, -2), d(Alpha, -1), d(Blue, -2)});
    // The two channels left are both 16-bit, so the common type returns from 0 to -2.
    mixed.removeChannel(Alpha);
    expectFormat(mixed, {{2, -2, 0}, {4, -2, 2}}, 4, -2, {{2, 0}, {4, 1}});

    mixed.removeChannel(Red);
    mixed.removeChannel(Blue);
    expectFormat(mixed, {}, 0, 0, {});
}

TEST(PixelFormatTest, AtMostSixteenPositions)
{
    // Twenty ids plus the end marker: four more than fit, so the list has to be cut at sixteen
    // positions rather than refused as a whole.
    Channel twenty[21];
    for (int i = 0; i < 20; ++i)
        twenty[i] = Channel(i + 1);
    twenty[20] = ChannelListEnd;
    const PixelFormat fromList(twenty, TypeU8);
    std::vector<Pos> layout;
    std::vector<std::pair<int, int>> positions;
    for (int i = 0; i < 16; ++i) {
        layout.push_back({i + 1, -1, i});
        positions.push_back({i + 1, i});
    }
    expectFormat(fromList, layout, 16, -1, positions);

    ChannelSet all;
    // A set is walked in id order, so ids 1 to 16 stay and 17 to 24 are dropped, the same result
    // as for the list.
    for (int id = 1; id <= 24; ++id)
        all.addChannel(Channel(id));
    expectFormat(PixelFormat(all, TypeU8), layout, 16, -1, positions);

    // Appending to ten positions takes six more.
    PixelFormat ten;
    for (int i = 0; i < 10; ++i)
        ten.addChannel(Channel(i + 1), TypeU8);
    std::vector<ChannelDescriptor> more;
    for (int i = 10; i < 20; ++i)
        more.push_back(d(i + 1, -1));
    more.push_back({ChannelListEnd, 0});
    // Positions 10 to 15 take ids 11 to 16, and the remaining four descriptors are left out.
    ten.addChannels(more.data());
    expectFormat(ten, layout, 16, -1, positions);

    // A seventeenth single position is refused instead of writing past the tables.
    ten.addChannel(UserType7, TypeU16);
    expectFormat(ten, layout, 16, -1, positions);
}

TEST(PixelFormatTest, NullListsAndForeignIds)
{
    // The cast selects the constructor that takes a channel list. A null list acts like an empty
    // one, here and in addChannels.
    expectFormat(PixelFormat(static_cast<const Channel*>(nullptr), TypeU8), {}, 0, 0, {});
    PixelFormat f(ChannelSet{Gray}, TypeU8);
    f.addChannels(nullptr);
    expectFormat(f, {{1, -1, 0}}, 1, -1, {{1, 0}});

    // Ids outside 0 to 24 keep their bytes but cannot be looked up.
    const PixelFormat odd = fromDescriptors({d(30, -1), d(Red, -1), d(-7, -2)});
    expectFormat(odd, {{30, -1, 0}, {2, -1, 1}, {-7, -2, 2}}, 4, 0, {{2, 1}});
    EXPECT_EQ(odd.positionOf(Channel(30)), -1);
    EXPECT_EQ(odd.positionOf(Channel(-7)), -1);
    EXPECT_EQ(odd.channels(), ChannelSet{Red});

    // Repeats the check for addChannel, which updates the lookup entry on its own path and must
    // not write to index 99.
    PixelFormat inc;
    inc.addChannel(Channel(99), TypeU16);
    inc.addChannel(Alpha, TypeU16);
    expectFormat(inc, {{99, -2, 0}, {13, -2, 2}}, 4, -2, {{13, 1}});
}

TEST(PixelFormatTest, ClearEmptiesTheTables)
{
    PixelFormat f = PixelFormat::qrgbaFormat();
    f.clear();
    expectFormat(f, {}, 0, 0, {});
    EXPECT_TRUE(f.isEmpty());
    // Adding after clear must start again at offset 0 with a fresh common type, not continue from
    // the four old bytes.
    f.addChannel(Gray, TypeU16);
    expectFormat(f, {{1, -2, 0}}, 2, -2, {{1, 0}});
}

TEST(PixelFormatTest, ChannelsInPositionOrder)
{
    EXPECT_EQ(PixelFormat::qrgbaFormat().channels(), ChannelSet::standardChannels(ColorSpaceRGB, true));
    EXPECT_EQ(PixelFormat().channels(), ChannelSet());
    // Blue appears twice but counts once in the set, and the skipped position contributes id 0 as
    // a member, which makes two.
    const ChannelSet withSkip = fromDescriptors({d(Blue, -1), d(0, -1), d(Blue, -2)}).channels();
    EXPECT_EQ(withSkip.count(), 2u);
    EXPECT_TRUE(withSkip.contains(ChannelNone));
    EXPECT_TRUE(withSkip.contains(Blue));
}

TEST(PixelFormatTest, Equality)
{
    const Channel bgra[] = {Blue, Green, Red, Alpha, ChannelListEnd};
    const Channel rgba[] = {Red, Green, Blue, Alpha, ChannelListEnd};
    // Built one channel at a time, so equality is shown to depend on the resulting content and not
    // on the way a format was made.
    PixelFormat built;
    for (Channel c : {Blue, Green, Red, Alpha})
        built.addChannel(c, TypeU8);

    struct Case
    {
        const char* name;
        PixelFormat a;
        PixelFormat b;
        bool equal;
    } cases[] = {
        {"list and incremental", PixelFormat(bgra, TypeU8), built, true},
        {"list and QImage layout", PixelFormat(bgra, TypeU8), PixelFormat::qrgbaFormat(), true},
        {"set and list in id order", PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU8),
         PixelFormat(rgba, TypeU8), true},
        {"same channels, other order", PixelFormat(bgra, TypeU8), PixelFormat(rgba, TypeU8), false},
        {"same channels, other type", PixelFormat(rgba, TypeU8), PixelFormat(rgba, TypeU16), false},
        {"one position more", PixelFormat(ChannelSet{Red, Green, Blue}, TypeU8), PixelFormat(rgba, TypeU8),
         false},
        {"skipped against present", PixelFormat(rgba, TypeU8).skipped(ChannelSet{Alpha}), PixelFormat(rgba, TypeU8),
         false},
        {"empty formats", PixelFormat(), PixelFormat(ChannelSet(), TypeF32), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }

    // Descriptors left behind past the count do not take part.
    PixelFormat shrunk(rgba, TypeU8);
    // Alpha was the last position, so removing it only has to lower the count, and its old
    // descriptor may remain in the array.
    shrunk.removeChannel(Alpha);
    EXPECT_EQ(shrunk, PixelFormat(ChannelSet{Red, Green, Blue}, TypeU8));
}

TEST(PixelFormatTest, CopiesAreIndependentValues)
{
    PixelFormat a = PixelFormat::qrgbaFormat();
    PixelFormat b = a;
    // Removing from the copy must leave the source's count and lookup table alone, so the tables
    // may not be shared between copies.
    b.removeChannel(Alpha);
    EXPECT_EQ(a.count, 4);
    EXPECT_EQ(a.positionOf(Alpha), 3);
    EXPECT_EQ(b.count, 3);
    EXPECT_EQ(b.positionOf(Alpha), -1);
    a = b;
    EXPECT_EQ(a, b);
}
