/*
 * Tests the channel table (names, groups, element sizes) and the ChannelSet container built on its
 * ids. Most cases are rows of plain int ids: makeSet turns such a list into a set, and expectSet
 * compares iteration, count, ends and membership of a set with a sorted list. Two tests go beyond
 * tables: one classifies every combination of the twelve colour ids against a small model, the
 * other runs seeded random edits on a set beside a std::bitset. Id 0 plays two parts throughout:
 * it is a channel id that a set can hold, and it is what an empty set reports as its first and
 * last member.
 */
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/ChannelSet.h"

#include <gtest/gtest.h>

#include <bitset>
#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;

namespace {

// Walks the set with its own iterators, so the vector shows iteration order as well as membership;
// expectSet relies on this to check that ids come out ascending and once each.
std::vector<int> ids(const ChannelSet& set)
{
    std::vector<int> out;
    for (Channel id : set)
        out.push_back(id);
    return out;
}

// Adds the ids one by one in list order, so a row such as {4, 3, 2} also covers insertion from the
// highest id down.
ChannelSet makeSet(const std::vector<int>& list)
{
    ChannelSet s;
    for (int id : list)
        s.addChannel(Channel(id));
    return s;
}

// count, first and last as the set's own definition gives them from a plain id list.
void expectSet(const ChannelSet& s, const std::vector<int>& expected)
{
    // `expected` must be ascending and free of duplicates: it is compared in order, its size is
    // taken as the count, and its front and back as the lowest and highest member.
    EXPECT_EQ(ids(s), expected);
    EXPECT_EQ(s.count(), expected.size());
    // An empty set gives 0 at both ends, and so does a set that holds just id 0; the count and the
    // membership loop tell the two apart.
    EXPECT_EQ(int(s.first()), expected.empty() ? 0 : expected.front());
    EXPECT_EQ(int(s.last()), expected.empty() ? 0 : expected.back());
    // Covers the whole table, 0 to 24, so ids that must be absent are checked along with those
    // that must be present.
    for (int id = 0; id < 25; ++id) {
        bool member = false;
        for (int e : expected)
            member = member || e == id;
        EXPECT_EQ(s.contains(Channel(id)), member) << "id " << id;
    }
}

// The test compares just the Colour value, with isColorChannel; the other three label the
// remaining id ranges.
enum Group { None, Colour, Special, User };

struct NameCase
{
    int id;
    const char* name;
    Group group;
};

// The rows run through the ids 0 to 24 without a gap: colours are 1 to 12, special channels 13 to
// 16, user channels 17 to 24. The number in a user name is the id minus 17, so id 24 reads
// (UserType7).
const NameCase nameCases[] = {
    {0, "(None)", None},          {1, "Gray", Colour},          {2, "Red", Colour},
    {3, "Green", Colour},         {4, "Blue", Colour},          {5, "Cyan", Colour},
    {6, "Magenta", Colour},       {7, "Yellow", Colour},        {8, "Black", Colour},
    {9, "L", Colour},             {10, "A", Colour},            {11, "B", Colour},
    {12, "Indexed", Colour},      {13, "Alpha", Special},       {14, "Mask", Special},
    {15, "Selection", Special},   {16, "Extra", Special},       {17, "(UserType0)", User},
    {18, "(UserType1)", User},    {19, "(UserType2)", User},    {20, "(UserType3)", User},
    {21, "(UserType4)", User},    {22, "(UserType5)", User},    {23, "(UserType6)", User},
    {24, "(UserType7)", User},
};

} // namespace

// Checks the mapping in both directions, from id to name and from that name back to the id.
TEST(ChannelTest, NamesIdsAndGroupsOfEveryId)
{
    for (const NameCase& c : nameCases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(channelName(Channel(c.id)), c.name);
        EXPECT_EQ(isColorChannel(Channel(c.id)), c.group == Colour);

        // An exactly sized heap copy lets the address sanitizer catch a read past the name.
        const size_t len = std::strlen(c.name);
        // The extra byte is the terminating zero; nothing is allocated behind it, so a comparison
        // that runs on past the end of the name leaves the allocation.
        std::unique_ptr<char[]> exact(new char[len + 1]);
        std::memcpy(exact.get(), c.name, len + 1);
        // "(None)" has no id of its own: a name that is no channel gives 0 as well.
        EXPECT_EQ(int(channelId(exact.get())), c.id);
    }
}

TEST(ChannelTest, IdsOutsideTheTableHaveTheWrongIdName)
{
    // 25 is the first id past the table. The negative ids would pass a check against the upper
    // bound alone, so both bounds have to hold.
    for (int id : {25, 26, 100, -1, -25, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        EXPECT_STREQ(channelName(Channel(id)), "(wrong channel id)");
        EXPECT_FALSE(isColorChannel(Channel(id)));
    }
}

// The names are near misses: user numbers past 7, texts cut off inside the shared "(User" stem, a
// different case, a leading blank, and the text channelName gives for a bad id. Each yields 0, as
// a null pointer does.
TEST(ChannelTest, UnknownNamesGiveNoChannel)
{
    for (const char* name : {"", "(wrong channel id)", "(UserType8)", "(UserType9)", "(User", "(", "Zebra", "red",
                             "1", " Red"}) {
        SCOPED_TRACE(name);
        const size_t len = std::strlen(name);
        std::unique_ptr<char[]> exact(new char[len + 1]);
        std::memcpy(exact.get(), name, len + 1);
        EXPECT_EQ(int(channelId(exact.get())), 0);
    }
    EXPECT_EQ(int(channelId(nullptr)), 0);
}

// Negative types are numeric and take 2^(-type - 1) bytes, so -3 gives 4 and -4 gives 8. A
// positive type is a raw element whose number is its size, so 12 means 12 bytes.
TEST(ChannelTest, ElementSizes)
{
    struct Case
    {
        ChannelType type;
        int size;
    } cases[] = {{-1, 1}, {-2, 2}, {-3, 4}, {-4, 8}, {0, 0}, {1, 1}, {3, 3}, {12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(elementSize(c.type), c.size);
    }
}

// Asking for alpha adds id 13 to the gray, RGB, CMYK and Lab sets, but the indexed set stays {12}.
// The values 6 and -1 lie outside the listed spaces and give an empty set, for 6 even with alpha
// asked for.
TEST(ChannelSetTest, StandardSetsOfEverySpace)
{
    struct Case
    {
        ColorSpace space;
        bool alpha;
        std::vector<int> expected;
    } cases[] = {
        {ColorSpaceNone, false, {}},
        {ColorSpaceNone, true, {}},
        {ColorSpaceGray, false, {1}},
        {ColorSpaceGray, true, {1, 13}},
        {ColorSpaceRGB, false, {2, 3, 4}},
        {ColorSpaceRGB, true, {2, 3, 4, 13}},
        {ColorSpaceCMYK, false, {5, 6, 7, 8}},
        {ColorSpaceCMYK, true, {5, 6, 7, 8, 13}},
        {ColorSpaceLab, false, {9, 10, 11}},
        {ColorSpaceLab, true, {9, 10, 11, 13}},
        {ColorSpaceIndexed, false, {12}},
        {ColorSpaceIndexed, true, {12}},
        {ColorSpace(6), true, {}},
        {ColorSpace(-1), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "space " << int(c.space) << " alpha " << c.alpha);
        expectSet(ChannelSet::standardChannels(c.space, c.alpha), c.expected);
    }
}

// colorSpace needs all channels of exactly one space, while incompleteColorSpace accepts any
// non-empty part of one. Id 0 and ids from 13 up have no influence: {4, 24} is incomplete RGB
// through Blue alone. {5, 9} mixes CMYK with Lab and gives ColorSpaceNone from both.
TEST(ChannelSetTest, ColourSpaceClassification)
{
    struct Case
    {
        std::vector<int> set;
        // Differs from `incomplete` just where a single space is touched and some of its channels
        // are missing, as with {2, 3}: none here, RGB there.
        ColorSpace complete;
        ColorSpace incomplete;
    } cases[] = {
        {{}, ColorSpaceNone, ColorSpaceNone},
        {{2, 3, 4, 13}, ColorSpaceRGB, ColorSpaceRGB},
        {{4, 3, 2}, ColorSpaceRGB, ColorSpaceRGB},
        {{2, 3, 4, 1}, ColorSpaceNone, ColorSpaceNone},
        {{2, 3}, ColorSpaceNone, ColorSpaceRGB},
        {{4, 24}, ColorSpaceNone, ColorSpaceRGB},
        {{5, 6, 7, 8}, ColorSpaceCMYK, ColorSpaceCMYK},
        {{5, 6, 7, 8, 14, 20}, ColorSpaceCMYK, ColorSpaceCMYK},
        {{5, 6, 7}, ColorSpaceNone, ColorSpaceCMYK},
        {{8}, ColorSpaceNone, ColorSpaceCMYK},
        {{9, 10, 11}, ColorSpaceLab, ColorSpaceLab},
        {{10}, ColorSpaceNone, ColorSpaceLab},
        {{9, 10, 11, 2}, ColorSpaceNone, ColorSpaceNone},
        {{1}, ColorSpaceGray, ColorSpaceGray},
        {{1, 13, 15, 16}, ColorSpaceGray, ColorSpaceGray},
        {{12}, ColorSpaceIndexed, ColorSpaceIndexed},
        {{12, 13}, ColorSpaceIndexed, ColorSpaceIndexed},
        {{12, 1}, ColorSpaceNone, ColorSpaceNone},
        {{13}, ColorSpaceNone, ColorSpaceNone},
        {{13, 14, 24}, ColorSpaceNone, ColorSpaceNone},
        {{0, 2, 3, 4}, ColorSpaceRGB, ColorSpaceRGB},
        {{2, 3, 4, 5, 6, 7, 8}, ColorSpaceNone, ColorSpaceNone},
        {{5, 9}, ColorSpaceNone, ColorSpaceNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.set));
        const ChannelSet s = makeSet(c.set);
        EXPECT_EQ(s.colorSpace(), c.complete);
        EXPECT_EQ(s.incompleteColorSpace(), c.incomplete);
    }
}

// Every combination of the twelve colour channels, with and without a few non-colour ids,
// against a model that counts the spaces a combination touches.
TEST(ChannelSetTest, ClassificationOfEveryColourCombination)
{
    // Runs parallel to spaceIds: entry k lists the channels of spaceIds[k]. Together the lists
    // hold each id from 1 to 12 once, so a change to one array needs the same change at the same
    // position in the other.
    const std::vector<std::vector<int>> spaces = {{1}, {2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11}, {12}};
    const ColorSpace spaceIds[] = {ColorSpaceGray, ColorSpaceRGB, ColorSpaceCMYK, ColorSpaceLab, ColorSpaceIndexed};
    // Bit id - 1 stands for channel id, so the loop visits all 4096 subsets, the empty one
    // included. The value 0b1110, for example, holds ids 2, 3 and 4, which is complete RGB.
    for (unsigned bits = 0; bits < (1u << 12); ++bits) {
        for (bool extras : {false, true}) {
            ChannelSet s;
            // None of these three is a colour, one lying below the colour ids and two above, so
            // the expected classification is the same with and without them.
            if (extras) {
                s.addChannel(ChannelNone);
                s.addChannel(Alpha);
                s.addChannel(UserType5);
            }
            for (int id = 1; id <= 12; ++id) {
                if (bits & (1u << (id - 1)))
                    s.addChannel(Channel(id));
            }
            int touched = 0;
            ColorSpace touchedSpace = ColorSpaceNone;
            // Describes the space touched last, so it has a meaning only when `touched` is 1; the
            // expectation below tests both together.
            bool full = false;
            for (size_t k = 0; k < spaces.size(); ++k) {
                int present = 0;
                for (int id : spaces[k])
                    present += (bits >> (id - 1)) & 1;
                if (present) {
                    ++touched;
                    touchedSpace = spaceIds[k];
                    full = present == int(spaces[k].size());
                }
            }
            // With ids 1 to 4 present, gray and RGB are both touched, so `touched` is 2 and both
            // answers are ColorSpaceNone although each space is complete.
            const ColorSpace incomplete = touched == 1 ? touchedSpace : ColorSpaceNone;
            const ColorSpace complete = touched == 1 && full ? touchedSpace : ColorSpaceNone;
            // A fatal assertion ends the test at the first mismatch; one wrong rule could
            // otherwise report thousands of combinations.
            ASSERT_EQ(s.colorSpace(), complete) << "bits " << bits;
            ASSERT_EQ(s.incompleteColorSpace(), incomplete) << "bits " << bits;
        }
    }
}

// The filter is a bit mask: 1 keeps colours, 2 special channels and 4 user channels. The set has
// one member of each group, so each mask from 0 to 7 must select a different subset; 5 keeps ids 1
// and 17.
TEST(ChannelSetTest, FilterOfASmallSet)
{
    const ChannelSet s{Gray, Alpha, UserType0};
    struct Case
    {
        int filter;
        std::vector<int> expected;
    } cases[] = {
        {0, {}},       {1, {1}},          {2, {13}},     {3, {1, 13}},
        {4, {17}},     {5, {1, 17}},      {6, {13, 17}}, {7, {1, 13, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        expectSet(s.filter(ChannelFilter(c.filter)), c.expected);
    }
    // The named flags joined with | must select the same members as the plain mask 5 in the table.
    EXPECT_EQ(s.filter(FilterColor | FilterUser), (ChannelSet{Gray, UserType0}));
}

TEST(ChannelSetTest, FilterOfEveryId)
{
    ChannelSet all;
    // Adds from 24 down to 0, so each insertion moves the first member while the last one stays at
    // 24.
    for (int id = 24; id >= 0; --id)
        all.addChannel(Channel(id));
    ASSERT_EQ(all.count(), 25u);
    // The counts are sums of the group sizes 12, 4 and 8: mask 6 gives 4 + 8 = 12 members from 13
    // to 24. Mask 7 gives 24 and not 25, because id 0 belongs to no group.
    struct Case
    {
        int filter;
        unsigned count;
        int first;
        int last;
    } cases[] = {
        {0, 0, 0, 0},    {1, 12, 1, 12},  {2, 4, 13, 16}, {3, 16, 1, 16},
        {4, 8, 17, 24},  {5, 20, 1, 24},  {6, 12, 13, 24}, {7, 24, 1, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const ChannelSet f = all.filter(ChannelFilter(c.filter));
        EXPECT_EQ(f.count(), c.count);
        EXPECT_EQ(int(f.first()), c.first);
        EXPECT_EQ(int(f.last()), c.last);
        EXPECT_FALSE(f.contains(ChannelNone)); // id 0 passes no filter
    }
}

// The operators change the left set in place. Several rows move its ends: adding {13, 1} to {2, 3,
// 4} shifts both, and taking {24} from {17, 24} brings the last member down to 17.
TEST(ChannelSetTest, SetAlgebraKeepsCountFirstAndLast)
{
    enum Op { Or, And, Minus };
    struct Case
    {
        std::vector<int> a;
        Op op;
        std::vector<int> b;
        std::vector<int> expected;
    } cases[] = {
        {{2, 3, 4}, Or, {13, 1}, {1, 2, 3, 4, 13}},
        {{}, Or, {24}, {24}},
        {{2, 3, 4}, Or, {}, {2, 3, 4}},
        {{5}, Or, {5, 6}, {5, 6}},
        {{1, 2, 13}, And, {2, 14}, {2}},
        {{1, 2, 3, 4, 13}, And, {2, 3, 4}, {2, 3, 4}},
        {{2, 3, 4}, And, {}, {}},
        {{2, 3, 4}, And, {2, 3, 4, 13}, {2, 3, 4}},
        {{1, 2, 3, 4, 13}, Minus, {1, 13}, {2, 3, 4}},
        {{2, 3, 4}, Minus, {3}, {2, 4}},
        {{2, 3, 4}, Minus, {2, 3, 4}, {}},
        {{2, 3, 4}, Minus, {5}, {2, 3, 4}},
        {{17, 24}, Minus, {24}, {17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(c.a) << " op " << c.op << " "
                                        << testing::PrintToString(c.b));
        ChannelSet s = makeSet(c.a);
        const ChannelSet other = makeSet(c.b);
        switch (c.op) {
        case Or: s |= other; break;
        case And: s &= other; break;
        case Minus: s -= other; break;
        }
        expectSet(s, c.expected);
    }
}

// Random edits on the set and on a plain bit set must agree in every observable.
TEST(ChannelSetTest, RandomEditsAgreeWithABitSetModel)
{
    // The seed is fixed, so the same edits come again on the next run and the step number in a
    // failure message leads back to the same state.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> anyId(0, 24);
    std::uniform_int_distribution<int> anyOp(0, 5);
    ChannelSet s;
    std::bitset<25> model;
    for (int step = 0; step < 5000; ++step) {
        ChannelSet other;
        std::bitset<25> otherModel;
        const int op = anyOp(rng);
        // Operations 2 to 4 need a right-hand set. Its six ids are drawn with repetition, so it
        // holds between one and six members.
        if (op >= 2) {
            for (int k = 0; k < 6; ++k) {
                const int id = anyId(rng);
                other.addChannel(Channel(id));
                otherModel.set(id);
            }
        }
        switch (op) {
        case 0: {
            const int id = anyId(rng);
            s.addChannel(Channel(id));
            model.set(id);
            break;
        }
        case 1: {
            // The id comes from the whole range whether it is a member or not, so removing an
            // absent one is covered too.
            const int id = anyId(rng);
            s.removeChannel(Channel(id));
            model.reset(id);
            break;
        }
        case 2: s |= other; model |= otherModel; break;
        case 3: s &= other; model &= otherModel; break;
        // std::bitset has no difference operator, hence the intersection with the complement.
        case 4: s -= other; model &= ~otherModel; break;
        case 5:
            // Clearing on each draw of 5 would keep the set small. With the extra condition it
            // happens in about one step of 300, and the other draws of 5 just repeat the checks on
            // an unchanged set.
            if (step % 50 == 0) {
                s.clear();
                model.reset();
            }
            break;
        }
        std::vector<int> expected;
        for (int id = 0; id < 25; ++id) {
            if (model[id])
                expected.push_back(id);
        }
        ASSERT_EQ(ids(s), expected) << "step " << step;
        ASSERT_EQ(s.count(), model.count()) << "step " << step;
        ASSERT_EQ(int(s.first()), expected.empty() ? 0 : expected.front()) << "step " << step;
        ASSERT_EQ(int(s.last()), expected.empty() ? 0 : expected.back()) << "step " << step;
        // Sets a long-edited set against a newly built one, so anything left over from earlier
        // edits that affects equality shows up here.
        ASSERT_TRUE(s == makeSet(expected)) << "step " << step;
    }
}

// Taking away an end member must find the next one that remains. Without Red, Green becomes the
// first; without Blue, Green is both ends; without Green, both fall back to ChannelNone and
// iteration has nothing to visit.
TEST(ChannelSetTest, RemovingEndsRecomputesFirstAndLast)
{
    ChannelSet s{Red, Green, Blue};
    s.removeChannel(Red);
    EXPECT_EQ(s.first(), Green);
    EXPECT_EQ(s.last(), Blue);
    s.removeChannel(Blue);
    EXPECT_EQ(s.first(), Green);
    EXPECT_EQ(s.last(), Green);
    s.removeChannel(Green);
    EXPECT_EQ(s.count(), 0u);
    EXPECT_EQ(s.first(), ChannelNone);
    EXPECT_EQ(s.last(), ChannelNone);
    EXPECT_TRUE(s.begin() == s.end());
}

// In the parenthesised form the first argument says how many channels follow, so 4u with Blue,
// Red, Blue, Alpha gives three members. The braced form lists the channels alone.
TEST(ChannelSetTest, ListConstructorsCountDuplicatesOnce)
{
    expectSet(ChannelSet(4u, Blue, Red, Blue, Alpha), {2, 4, 13});
    expectSet(ChannelSet(0u), {});
    expectSet(ChannelSet{UserType7, Gray, Gray}, {1, 24});
    EXPECT_TRUE(ChannelSet(3u, Red, Green, Blue) == ChannelSet::standardChannels(ColorSpaceRGB, false));
}

TEST(ChannelSetTest, EqualityComparesMembersOnly)
{
    EXPECT_TRUE((ChannelSet{Alpha, Red}) == (ChannelSet{Red, Alpha}));
    EXPECT_FALSE((ChannelSet{Red}) == (ChannelSet{Red, Alpha}));
    // Count and first member agree here, so equality has to look further than those two.
    EXPECT_FALSE((ChannelSet{Red, Blue}) == (ChannelSet{Red, Green}));
    EXPECT_TRUE(ChannelSet() == ChannelSet());
    ChannelSet s{Red, Green};
    s.removeChannel(Green);
    EXPECT_TRUE(s == ChannelSet{Red});
}

// The start is an id and not a position: iteration begins at the lowest member that is not below
// it. Start 5 passes over 1 and 4 and yields 13 and 24, 25 is at the end at once, and -3 begins
// with the first member.
TEST(ChannelSetTest, IteratorFromAStartId)
{
    const ChannelSet s{Gray, Blue, Alpha, UserType7};
    struct Case
    {
        int start;
        std::vector<int> rest;
    } cases[] = {
        {0, {1, 4, 13, 24}}, {1, {1, 4, 13, 24}}, {2, {4, 13, 24}}, {5, {13, 24}}, {13, {13, 24}},
        {14, {24}},          {24, {24}},          {25, {}},          {40, {}},      {-3, {1, 4, 13, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        std::vector<int> got;
        for (ChannelSet::const_iterator it(s, c.start); it != s.end(); ++it)
            got.push_back(*it);
        EXPECT_EQ(got, c.rest);
    }
    const ChannelSet empty;
    EXPECT_TRUE(empty.begin() == empty.end());
    EXPECT_TRUE(ChannelSet::const_iterator(empty, 0) == empty.end());
}

// On a present id, skip must stay where it is; moving to the next member is the work of ++.
TEST(ChannelSetTest, SkipStaysOnAPresentId)
{
    const ChannelSet s{Red, Alpha};
    ChannelSet::const_iterator it(s, 0);
    EXPECT_EQ(*it, Red);
    it.skip();
    EXPECT_EQ(*it, Red);
    ++it;
    EXPECT_EQ(*it, Alpha);
    ++it;
    EXPECT_TRUE(it == s.end());
    ++it; // stepping past the end stays at the end
    EXPECT_TRUE(it == s.end());
}

// Id 0 stands for the skipped positions of a pixel format; it is a member like any other and
// is the lowest id whatever the order in which the set was built.
TEST(ChannelSetTest, IdZeroIsTheLowestMemberInAnyOrder)
{
    // One set receives 0 after Red and the other before it, so the first member has to drop from 2
    // to 0 in one and remain 0 in the other.
    ChannelSet a;
    a.addChannel(Red);
    a.addChannel(ChannelNone);
    ChannelSet b;
    b.addChannel(ChannelNone);
    b.addChannel(Red);
    for (const ChannelSet* s : {&a, &b}) {
        expectSet(*s, {0, 2});
    }
    a.removeChannel(ChannelNone);
    expectSet(a, {2});
    // Leaves id 0 as the sole member: both ends now read 0 just as in an empty set, and the count
    // of 1 makes the difference.
    b -= ChannelSet{Red};
    expectSet(b, {0});
    b.removeChannel(ChannelNone);
    expectSet(b, {});
}

// Adding an id outside 0 to 24 has no effect and neither has removing it, so Red remains the one
// member throughout.
TEST(ChannelSetTest, IdsOutsideTheTableAreNeverMembers)
{
    ChannelSet s{Red};
    for (int id : {25, 200, -1, INT_MIN}) {
        SCOPED_TRACE(id);
        s.addChannel(Channel(id));
        s.removeChannel(Channel(id));
        EXPECT_FALSE(s.contains(Channel(id)));
        expectSet(s, {2});
    }
    // The list constructor drops ids outside the table too, which makes the count 1 and not 3.
    expectSet(ChannelSet{Channel(-1), Channel(25), Blue}, {4});
}
