// PixelPlane: channel-level sharing and its copy-on-write, the sample type bookkeeping, the
// shape operations, profile compatibility, and copy-on-write of whole planes through SharedPtr.

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"

#include "datastorage/plane/DensePlaneModel.h"

#include "cmm/profile/ICCSignatures.h"
#include "cmm/profile/cProfile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::SharedPtr;
using Nurvo::SmartPtr;
using Nurvo::CMM::cProfile;
using Nurvo::Test::DenseChannel;
using Nurvo::Test::DensePlane;
using Nurvo::Test::makePlane;
using Nurvo::Test::readAll;

namespace {

using Bytes = std::vector<unsigned char>;
using PlanePtr = SharedPtr<PixelPlane>;

const ChannelSet kRGB{Red, Green, Blue};
const ChannelSet kRGBA{Red, Green, Blue, Alpha};

// The fixed seed makes the engine deliver the same sequence on every run, so a failure can be
// repeated. Tests that build two models with one seed would get equal samples; pass different
// seeds where the contents have to differ.
DensePlane rgbModel(int w, int h, ChannelType type, unsigned seed)
{
    DensePlane model(w, h);
    model.add(Red, type).add(Green, type).add(Blue, type);
    std::mt19937 rng(seed);
    randomize(model, rng);
    return model;
}

// Nothing but the colour space is filled in, which is the field the compatibility cases below
// vary.
SmartPtr<cProfile> profileOf(Nurvo::CMM::icColorSpaceSignature space)
{
    SmartPtr<cProfile> p(new cProfile);
    p->colorSpace = space;
    return p;
}

TEST(PixelPlaneTest, CopySharesChannelObjectsUntilAWriterDetachesOne)
{
    // At 150 x 100 pixels the plane is 3 tiles across and 2 down, so tile 0 covers columns 0 to 63
    // and tile 1 columns 64 to 127 of the first tile row.
    const DensePlane model = rgbModel(150, 100, TypeU8, 1);
    PixelPlane first = makePlane(model);
    PixelPlane second(first);
    for (Channel id : kRGB)
        EXPECT_EQ(first.channelReadOnly(id), second.channelReadOnly(id)) << channelName(id);

    // Asking for write access is what detaches the channel, before a single sample is written.
    // Green is shared with the first plane here, so a new channel object comes back, while Red
    // stays one object in both planes.
    DataChannel* green = second.channelReadWrite(Green);
    EXPECT_NE(green, first.channelReadOnly(Green));
    EXPECT_EQ(second.channelReadOnly(Red), first.channelReadOnly(Red));
    // The detached channel still shares the tiles; only the tile written is copied.
    EXPECT_EQ(green->pointer_by_number(1).get(), first.channelReadOnly(Green)->pointer_by_number(1).get());
    // The rectangle spans columns 70 to 79 and rows 10 to 19, which lies wholly inside tile 1.
    // Tile 1 must therefore become a private copy, and tile 0 must remain the object both channels
    // hold.
    const unsigned char v = 7;
    green->fillRect(RectT<int>(70, 10, 80, 20), &v);
    EXPECT_NE(green->pointer_by_number(1).get(), first.channelReadOnly(Green)->pointer_by_number(1).get());
    EXPECT_EQ(green->pointer_by_number(0).get(), first.channelReadOnly(Green)->pointer_by_number(0).get());
    EXPECT_EQ(Nurvo::Test::mismatch(first, model), "");
    // A channel held by this plane alone is handed out as it is.
    EXPECT_EQ(second.channelReadWrite(Green), green);
}

// Write-only access may drop the old samples, but just when the announced rectangle is exactly the
// plane. In the other shared cases the samples outside the rectangle, or the caller's odd
// rectangle, force a real copy. A private channel is returned as the same object with its samples,
// whatever the rectangle.
TEST(PixelPlaneTest, WriteOnlyAccessReplacesOnlyASharedChannel)
{
    struct Case
    {
        const char* name;
        bool shared;
        RectT<int> rect;
        bool expectZero; // the handed-out channel reads as zeros
        bool expectSameObject;
    };
    // The second and third cases sit on both sides of the exact match: 149 columns leave column
    // 149 unwritten, and a left edge of -1 covers everything yet does not equal the plane's
    // rectangle. Both must still hand out the old samples.
    const Case cases[] = {
        {"shared, whole plane", true, RectT<int>(0, 0, 150, 100), true, false},
        {"shared, one column short", true, RectT<int>(0, 0, 149, 100), false, false},
        {"shared, larger than the plane", true, RectT<int>(-1, 0, 150, 100), false, false},
        {"private, whole plane", false, RectT<int>(0, 0, 150, 100), false, true},
        {"private, part", false, RectT<int>(3, 4, 50, 60), false, true},
    };
    const DensePlane model = rgbModel(150, 100, TypeU16, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPlane plane = makePlane(model);
        // The assignment below makes a second holder of all channels. Without it the default plane
        // stays empty and the channels remain private to the plane under test.
        PixelPlane other;
        if (c.shared)
            other = plane;
        const DataChannel* before = plane.channelReadOnly(Blue);
        DataChannel* got = plane.channelWriteOnly(c.rect, Blue);
        EXPECT_EQ(got == before, c.expectSameObject);
        EXPECT_EQ(got->type(), TypeU16);
        EXPECT_EQ(got->size(), SizeT<int>(150, 100));
        // A freshly built dense channel holds zeros, so it stands for the blank replacement; the
        // remaining cases must read back the samples that were there before the call.
        DenseChannel expected = c.expectZero ? DenseChannel(150, 100, TypeU16) : model.channels.at(Blue);
        EXPECT_EQ(Nurvo::Test::mismatch(*got, expected), "");
        if (c.shared) {
            EXPECT_EQ(Nurvo::Test::mismatch(other, model), "");
        }
    }
}

// Asking for the type of ChannelNone gives the type common to all channels, or 0 when they differ.
// The steps add and drop channels in turn, so each expectation depends on the ones before it and
// the order must be kept.
TEST(PixelPlaneTest, SampleTypeFollowsTheChannels)
{
    PixelPlane plane(kRGB, TypeU8, SizeT<int>(10, 10), nullptr);
    EXPECT_EQ(plane.channelType(ChannelNone), TypeU8);
    EXPECT_EQ(plane.channelCount(), 3);
    plane.addChannel(Alpha, TypeF32);
    // Three 8-bit channels and a float Alpha have no common type, hence 0. Alpha does not count as
    // colour, so the colour type stays 8-bit.
    EXPECT_EQ(plane.channelType(ChannelNone), 0);
    EXPECT_EQ(plane.colorChannelType(), TypeU8);
    EXPECT_EQ(plane.channelType(Alpha), TypeF32);
    plane.dropChannel(Alpha);
    EXPECT_EQ(plane.channelType(ChannelNone), TypeU8);
    // An absent channel also reports 0, so 0 has two readings: no such channel when a channel is
    // named, and no common type when ChannelNone is passed.
    EXPECT_EQ(plane.channelType(Alpha), 0);
    EXPECT_EQ(plane.channelCount(), 3);

    // Colour channels of different types: no common colour type either.
    plane.addChannel(Green, TypeU16);
    EXPECT_EQ(plane.channelType(ChannelNone), 0);
    EXPECT_EQ(plane.colorChannelType(), 0);
    // With the 16-bit Green gone, Red and Blue are both 8-bit again. The common type has to be
    // worked out from the remaining channels, not merely left at 0.
    plane.dropChannel(Green);
    EXPECT_EQ(plane.channelType(ChannelNone), TypeU8);
    plane.dropChannel(Red);
    plane.dropChannel(Blue);
    EXPECT_EQ(plane.channelCount(), 0);
    EXPECT_EQ(plane.channelType(ChannelNone), 0);
    // The first channel of an empty plane sets the type again.
    plane.addChannel(Mask, TypeU16);
    EXPECT_EQ(plane.channelType(ChannelNone), TypeU16);
    // A Mask on its own also sets the answer for the colour type, although no colour channel is
    // present.
    EXPECT_EQ(plane.colorChannelType(), TypeU16);
}

// Adding a channel that exists is not an error. With the same sample type the channel object
// stays; with another type its samples are converted, and the plane's common type follows.
TEST(PixelPlaneTest, AddChannelKeepsOrConvertsThePresentChannel)
{
    PixelPlane plane(kRGB, TypeU8, SizeT<int>(70, 5), nullptr);
    const unsigned char v = 200;
    plane.channelReadWrite(Red)->fillRect(RectT<int>(0, 0, 70, 5), &v);
    const DataChannel* red = plane.channelReadOnly(Red);
    plane.addChannel(Red, TypeU8);
    EXPECT_EQ(plane.channelReadOnly(Red), red);

    // The second plane keeps the old Red alive and shared. The conversion must then build another
    // object, and the raw pointer taken above remains valid for the comparisons at the end.
    PixelPlane holder(plane);
    plane.addChannel(Red, TypeU16);
    ASSERT_EQ(plane.channelType(Red), TypeU16);
    EXPECT_EQ(plane.channelType(ChannelNone), 0);
    // isMonotone writes the uniform sample through this pointer, so the variable must have the
    // width of the channel's type, two bytes after the conversion.
    unsigned short got = 0;
    EXPECT_TRUE(plane.channelReadOnly(Red)->isMonotone(&got));
    // Widening from 8 to 16 bits multiplies by 257, since 65535 / 255 = 257: 200 becomes 51400,
    // and 255 would become exactly 65535.
    EXPECT_EQ(got, 200 * 257);
    // The other holder keeps the 8-bit channel.
    EXPECT_EQ(holder.channelType(Red), TypeU8);
    EXPECT_EQ(holder.channelReadOnly(Red), red);
}

TEST(PixelPlaneTest, ConstructionGivesChannelsAndSampleType)
{
    // ChannelNone marks a position in the pixel that belongs to no channel. A format made of
    // nothing else must give a plane with no channels and type 0, even though its positions carry
    // types.
    PixelFormat onlySkipped;
    onlySkipped.addChannel(ChannelNone, TypeU8);
    onlySkipped.addChannel(ChannelNone, TypeU16);
    // Four positions, three channels: the skipped one is not counted, and the memory order Blue,
    // Red, Green does not show in the plane's channel set. The float Red makes the common type 0.
    PixelFormat mixed;
    mixed.addChannel(Blue, TypeU8);
    mixed.addChannel(ChannelNone, TypeU8);
    mixed.addChannel(Red, TypeF32);
    mixed.addChannel(Green, TypeU8);

    struct Case
    {
        const char* name;
        PixelPlane plane;
        int channels;
        ChannelType sampleType;
        ChannelSet set;
    };
    // The first two rows differ on purpose. An empty set with an explicit type keeps that type
    // with no channel to carry it, while a format without channels yields 0.
    const Case cases[] = {
        {"empty set", PixelPlane(ChannelSet(), TypeU16, SizeT<int>(8, 8), nullptr), 0, TypeU16, ChannelSet()},
        {"only skipped positions", PixelPlane(onlySkipped, SizeT<int>(8, 8), nullptr), 0, 0, ChannelSet()},
        {"mixed format", PixelPlane(mixed, SizeT<int>(8, 8), nullptr), 3, 0, kRGB},
        {"one channel", PixelPlane(DataChannel(SizeT<int>(65, 3), TypeF32), Mask), 1, TypeF32, ChannelSet{Mask}},
        {"default", PixelPlane(), 0, 0, ChannelSet()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.plane.channelCount(), c.channels);
        EXPECT_EQ(c.plane.channelType(ChannelNone), c.sampleType);
        EXPECT_EQ(c.plane.channelSet(FilterAll), c.set);
        for (Channel id : c.set)
            EXPECT_EQ(c.plane.channelReadOnly(id)->size(), c.plane.size());
    }
    EXPECT_EQ(cases[2].plane.channelType(Red), TypeF32);
    EXPECT_EQ(cases[2].plane.channelType(Blue), TypeU8);
    // A plane built from one channel takes over its size. At 65 pixels wide it needs a second tile
    // for the last column, while 3 rows fit into one tile row.
    EXPECT_EQ(cases[3].plane.size(), SizeT<int>(65, 3));
    EXPECT_EQ(cases[3].plane.tilesAcross(), 2);
    EXPECT_EQ(cases[3].plane.tilesDown(), 1);
}

TEST(PixelPlaneTest, ChannelSetAndPixelFormatFollowTheFilter)
{
    // One group for each filter bit: three colour channels, a special one and a user one, with a
    // different sample type per group so that a wrong type in the format would show.
    PixelPlane plane(kRGB, TypeU8, SizeT<int>(4, 4), nullptr);
    plane.addChannel(Alpha, TypeU16);
    plane.addChannel(UserType2, TypeF32);
    struct Case
    {
        ChannelFilter filter;
        std::vector<ChannelDescriptor> expected;
    };
    const Case cases[] = {
        {FilterColor, {{Red, TypeU8}, {Green, TypeU8}, {Blue, TypeU8}}},
        {FilterSpecial, {{Alpha, TypeU16}}},
        {FilterUser, {{UserType2, TypeF32}}},
        {FilterColor | FilterSpecial, {{Red, TypeU8}, {Green, TypeU8}, {Blue, TypeU8}, {Alpha, TypeU16}}},
        {FilterAll, {{Red, TypeU8}, {Green, TypeU8}, {Blue, TypeU8}, {Alpha, TypeU16}, {UserType2, TypeF32}}},
        {ChannelFilter(0), {}},
    };
    for (const Case& c : cases) {
        // The cast makes the trace print the filter as a number.
        SCOPED_TRACE(int(c.filter));
        ChannelSet set;
        PixelFormat format;
        for (const ChannelDescriptor& d : c.expected) {
            set.addChannel(d.channel);
            format.addChannel(d.channel, d.type);
        }
        // The expected set and format are both built from one list of descriptors. A filter of 0
        // must give both of them empty.
        EXPECT_EQ(plane.channelSet(c.filter), set);
        EXPECT_EQ(plane.pixelFormat(c.filter), format);
    }
}

TEST(PixelPlaneTest, ResizeSharesKeepsOrZeroes)
{
    DensePlane model(150, 100);
    model.add(Red, TypeU8).add(Alpha, TypeU16);
    std::mt19937 rng(3);
    randomize(model, rng);
    PixelPlane plane = makePlane(model);

    const DataChannel* red = plane.channelReadOnly(Red);
    // Resizing to the present size has nothing to do, so the channel objects must stay the same
    // ones.
    plane.resize(SizeT<int>(150, 100), true);
    EXPECT_EQ(plane.channelReadOnly(Red), red);

    // This copy shares its channels with the first plane, so the resize below must leave the
    // originals alone, which is checked after it. The new size cuts the width from 150 to 70 and
    // raises the height from 100 to 130, so cropping and growing are tested together: 2 tiles
    // across, 3 down.
    PixelPlane kept(plane);
    kept.resize(SizeT<int>(70, 130), true);
    DensePlane keptModel = model;
    for (auto& entry : keptModel.channels)
        entry.second.resize(70, 130, true);
    // The model's channels were resized one by one, so its own width and height have to be brought
    // into line by hand.
    keptModel.w = 70;
    keptModel.h = 130;
    EXPECT_EQ(Nurvo::Test::mismatch(kept, keptModel), "");
    EXPECT_EQ(kept.tilesAcross(), 2);
    EXPECT_EQ(kept.tilesDown(), 3);
    EXPECT_EQ(Nurvo::Test::mismatch(plane, model), "");

    // Without keeping, the channels and their types survive but the samples do not: the expected
    // model is a new one that was not randomized and so holds zeros.
    plane.resize(SizeT<int>(30, 20), false);
    EXPECT_EQ(plane.channelType(Red), TypeU8);
    EXPECT_EQ(plane.channelType(Alpha), TypeU16);
    EXPECT_EQ(Nurvo::Test::mismatch(plane, DensePlane(30, 20).add(Red, TypeU8).add(Alpha, TypeU16)), "");
}

TEST(PixelPlaneTest, IsCompatibleComparesTheProfileColourSpace)
{
    using namespace Nurvo::CMM;
    const SmartPtr<cProfile> rgb = profileOf(Sig::RGB);
    const SmartPtr<cProfile> cmyk = profileOf(Sig::CMYK);
    const SmartPtr<cProfile> gray = profileOf(Sig::GRAY);
    const SmartPtr<cProfile> lab = profileOf(Sig::Lab);
    const SizeT<int> size(4, 4);
    struct Case
    {
        const char* name;
        PixelPlane plane;
        SmartPtr<cProfile> profile;
        bool expected;
    };
    // An empty plane or a null profile agrees with anything. Otherwise the colour channels must
    // form the complete set of the profile's space: Alpha is ignored, Indexed goes with RGB, and a
    // lone Mask or Red and Green without Blue is refused.
    const Case cases[] = {
        {"empty plane", PixelPlane(), cmyk, true},
        {"empty profile", PixelPlane(ChannelSet{Mask}, TypeU8, size, nullptr), nullptr, true},
        {"RGB with RGB", PixelPlane(kRGBA, TypeU8, size, nullptr), rgb, true},
        {"RGB with CMYK", PixelPlane(kRGB, TypeU8, size, nullptr), cmyk, false},
        {"Indexed with RGB", PixelPlane(ChannelSet{Indexed}, TypeU8, size, nullptr), rgb, true},
        {"Gray with Gray", PixelPlane(ChannelSet{Gray}, TypeU16, size, nullptr), gray, true},
        {"Gray with RGB", PixelPlane(ChannelSet{Gray}, TypeU16, size, nullptr), rgb, false},
        {"CMYK with CMYK", PixelPlane(ChannelSet{Cyan, Magenta, Yellow, Black}, TypeU8, size, nullptr), cmyk, true},
        {"Lab with Lab", PixelPlane(ChannelSet{L, A, B}, TypeF32, size, nullptr), lab, true},
        {"Mask only", PixelPlane(ChannelSet{Mask}, TypeU8, size, nullptr), rgb, false},
        {"incomplete RGB", PixelPlane(ChannelSet{Red, Green}, TypeU8, size, nullptr), rgb, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isCompatible(c.plane, c.profile), c.expected);
    }
}

TEST(PixelPlaneTest, SwapChannelExchangesOnlyTheSlots)
{
    PixelPlane plane(kRGBA, TypeU8, SizeT<int>(4, 4), nullptr);
    plane.addChannel(Extra, TypeU8);
    const DataChannel* alpha = plane.channelReadOnly(Alpha);
    const DataChannel* extra = plane.channelReadOnly(Extra);
    // Here the plane is its own partner, first with one slot on both sides and then with two. The
    // exchange must manage with a single object, and the first call must leave the slot as it is.
    plane.swapChannel(Alpha, plane, Alpha);
    EXPECT_EQ(plane.channelReadOnly(Alpha), alpha);
    plane.swapChannel(Alpha, plane, Extra);
    EXPECT_EQ(plane.channelReadOnly(Alpha), extra);
    EXPECT_EQ(plane.channelReadOnly(Extra), alpha);
    plane.swapChannel(Alpha, plane, Extra);
    EXPECT_EQ(plane.channelReadOnly(Alpha), alpha);
    EXPECT_EQ(plane.channelReadOnly(Extra), extra);

    // Across planes, into an empty slot: counts stay as they were, for the caller to swap back.
    PixelPlane other(ChannelSet{Mask}, TypeU16, SizeT<int>(4, 4), nullptr);
    plane.swapChannel(Alpha, other, Alpha);
    EXPECT_FALSE(plane.hasChannel(Alpha));
    EXPECT_EQ(other.channelReadOnly(Alpha), alpha);
    // The count does not follow the slot exchange: the first plane still says 5 with four slots
    // filled, and the other still says 1 with two filled. Both are right again only after the swap
    // back, so a caller must not leave the planes in this state.
    EXPECT_EQ(plane.channelCount(), 5);
    EXPECT_EQ(other.channelCount(), 1);
    other.swapChannel(Alpha, plane, Alpha);
    EXPECT_EQ(plane.channelReadOnly(Alpha), alpha);
    EXPECT_FALSE(other.hasChannel(Alpha));
}

TEST(PixelPlaneTest, FailedAddChannelLeavesThePlaneAsItWas)
{
    PixelPlane plane(kRGB, TypeU8, SizeT<int>(4, 4), nullptr);
    // A plain try block is used because the message is checked too; reaching ADD_FAILURE means
    // that nothing was thrown. Type 0 has an element size of 0, for which no channel can be built.
    try {
        plane.addChannel(Alpha, 0);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "DataChannel with element size = 0");
    }
    // The slot, the count and the common type must all be as before, so nothing may be recorded
    // until the new channel has been built.
    EXPECT_FALSE(plane.hasChannel(Alpha));
    EXPECT_EQ(plane.channelCount(), 3);
    EXPECT_EQ(plane.channelType(ChannelNone), TypeU8);
    // The lock was released on the way out.
    plane.addChannel(Alpha, TypeU8);
    EXPECT_TRUE(plane.hasChannel(Alpha));
    EXPECT_THROW(PixelPlane(kRGB, 0, SizeT<int>(4, 4), nullptr), std::runtime_error);
}

TEST(PixelPlaneTest, SwapAndAssignmentMoveEverything)
{
    const SmartPtr<cProfile> profile = profileOf(Nurvo::CMM::Sig::RGB);
    const std::uint32_t colors[2] = {0xFF000000u, 0xFFFFFFFFu};
    const PixelPlane::PalettePtr palette(new DataPalette(colors, 2));
    PixelPlane a(kRGB, TypeU8, SizeT<int>(10, 20), profile);
    a.setPalette(palette);
    PixelPlane b(ChannelSet{Gray}, TypeU16, SizeT<int>(3, 3), nullptr);
    // The raw pointers are taken before the swap, so finding them in the other plane shows that
    // the channel objects themselves moved and no samples were copied.
    const DataChannel* red = a.channelReadOnly(Red);
    const DataChannel* gray = b.channelReadOnly(Gray);
    a.swap(b);
    EXPECT_EQ(b.channelReadOnly(Red), red);
    EXPECT_EQ(a.channelReadOnly(Gray), gray);
    EXPECT_EQ(b.size(), SizeT<int>(10, 20));
    EXPECT_EQ(b.profile(), profile);
    EXPECT_EQ(b.palette(), palette);
    EXPECT_EQ(a.profile(), nullptr);
    EXPECT_FALSE(a.palette());
    EXPECT_EQ(a.channelType(ChannelNone), TypeU16);
    EXPECT_EQ(b.channelCount(), 3);

    // Assignment replaces the whole content: the channels and palette become shared with the
    // source, and Gray, which the source lacks, must vanish. Assigning a plane to itself must not
    // release the channels first.
    a = b;
    EXPECT_EQ(a.channelReadOnly(Red), red);
    EXPECT_EQ(a.palette(), palette);
    EXPECT_FALSE(a.hasChannel(Gray));
    a = a;
    EXPECT_EQ(a.channelReadOnly(Red), red);
}

// Copy-on-write of whole planes: two holders of one plane, each making its holder exclusive
// before a write, never see each other's writes, whatever mix of writes and re-sharing happens.
TEST(PixelPlaneTest, CopyOnWriteHoldersNeverSeeEachOthersWrites)
{
    DensePlane base(150, 100);
    base.add(Red, TypeU8).add(Green, TypeU16).add(Alpha, TypeF32);
    std::mt19937 rng(4);
    randomize(base, rng);
    // The engine runs on, so the second call draws other samples into the same shape. Source and
    // destination then differ, and a copy that did nothing would be noticed.
    DensePlane source = base;
    randomize(source, rng);
    const PixelPlane sourcePlane = makePlane(source);

    // Both holders start on one plane object, while the two models are separate from the start. A
    // write that skipped the detaching step would change both holders but just one model.
    PlanePtr holders[2] = {PlanePtr(new PixelPlane(makePlane(base))), PlanePtr()};
    holders[1] = holders[0];
    DensePlane models[2] = {base, base};
    // Coordinates from -40 to 190 reach past all edges of the 150 x 100 plane.
    std::uniform_int_distribution<int> coord(-40, 190);
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        const int h = int(rng() & 1);
        const int op = int(rng() % 4);
        if (op == 3) { // share again: the other holder takes this one's plane
            holders[1 - h] = holders[h];
            models[1 - h] = models[h];
            continue;
        }
        // This gives the holder a plane of its own if the other one still refers to it. The
        // reference is good for this step alone, since a later sharing step may replace the
        // holder's plane.
        PixelPlane& plane = *holders[h].exclusiveData();
        int x0 = coord(rng), x1 = coord(rng), y0 = coord(rng), y1 = coord(rng);
        if (x1 < x0)
            std::swap(x0, x1);
        if (y1 < y0)
            std::swap(y0, y1);
        if (step % 7 == 0)
            x0 = y0 = 0, x1 = 150, y1 = 100; // whole-plane writes take the write-only road
        const RectT<int> rect(x0, y0, x1, y1);
        if (op == 0) {
            // The format follows the model's own channels, so this branch writes samples in the
            // types the plane stores.
            const PixelFormat format = models[h].format();
            Bytes memory(std::size_t(std::max(rect.width(), 0)) * std::max(rect.height(), 0) * format.pixelSize);
            for (unsigned char& b : memory)
                b = static_cast<unsigned char>(rng() & 0x3F); // small floats stay finite
            const unsigned stride = unsigned(std::max(rect.width(), 0) * format.pixelSize);
            setData(plane, rect, memory.data(), stride, format);
            Nurvo::Test::modelSetData(models[h], rect, memory.data(), stride, format);
        } else if (op == 1) {
            // One 8-bit format goes into 8-bit, 16-bit and float channels, so this branch tests
            // conversion along with the detaching.
            const PixelFormat format(ChannelSet{Red, Green, Alpha}, TypeU8);
            const unsigned char pixel[3] = {static_cast<unsigned char>(rng()), static_cast<unsigned char>(rng()),
                                            static_cast<unsigned char>(rng())};
            fill(plane, rect, pixel, format);
            Nurvo::Test::modelFill(models[h], rect, pixel, format);
        } else {
            // The target point runs from -100 to 130 on both axes, so the copied area may land
            // partly or wholly outside the plane.
            const PointT<int> point(coord(rng) - 60, coord(rng) - 60);
            const ChannelSet set{Red, Green, Alpha};
            copy(plane, sourcePlane, set, rect, point);
            Nurvo::Test::modelCopy(models[h], source, set, rect, point);
        }
        // Both holders are compared after every write, because the interesting failure is a change
        // in the one that was not written.
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(Nurvo::Test::mismatch(*holders[i], models[i]), "") << "holder " << i;
    }
    EXPECT_EQ(Nurvo::Test::mismatch(sourcePlane, source), "");
}

// Eight threads each take a holder of one shared plane, make it exclusive and overwrite it while
// the others do the same; the shared plane must stay intact and each copy hold its own writes.
TEST(PixelPlaneTest, ConcurrentExclusiveCopiesKeepTheSharedPlaneIntact)
{
    const DensePlane model = rgbModel(200, 130, TypeU8, 5);
    const PlanePtr shared(new PixelPlane(makePlane(model)));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                // The local holder adds a reference to the shared plane, so exclusiveData has to
                // make a copy while other threads do the same with the same original.
                PlanePtr mine = shared;
                PixelPlane& plane = *mine.exclusiveData();
                const unsigned char pixel[3] = {static_cast<unsigned char>(t), static_cast<unsigned char>(round), 9};
                // Neighbouring threads use overlapping columns, 0 to 49 and 20 to 69 for the first
                // two, so a write leaking into shared tiles would be seen by another thread. From
                // round 7 on the rectangle ends below row 130 and is clipped.
                const RectT<int> rect(t * 20, round * 10, t * 20 + 50, round * 10 + 70);
                fill(plane, rect, pixel, PixelFormat(kRGB, TypeU8));
                DensePlane expected = model;
                Nurvo::Test::modelFill(expected, rect, pixel, PixelFormat(kRGB, TypeU8));
                // The threads merely count mismatches in an atomic; the expectation is made after
                // all of them have been joined.
                if (!Nurvo::Test::mismatch(plane, expected).empty())
                    ++failures;
                // A second road to sharing: the plane object is copied directly and one channel
                // detached, without writing, while the other threads read and copy the same
                // channels.
                PixelPlane copy(*shared);
                copy.channelReadWrite(Green);
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(Nurvo::Test::mismatch(*shared, model), "");
}

// Two threads exchanging slots and whole contents between the same two planes in opposite
// directions: the two locks are always taken in one order, so neither waits for the other forever.
TEST(PixelPlaneTest, CrossedExchangesFromTwoThreadsFinish)
{
    PixelPlane a(kRGBA, TypeU8, SizeT<int>(8, 8), nullptr);
    PixelPlane b(kRGBA, TypeU16, SizeT<int>(8, 8), nullptr);
    // Both threads exchange the same pair of slots, Alpha of the first plane and Red of the
    // second, but each starts from its own side. Locks taken in the order of the call would let
    // each thread hold one and wait for the other.
    std::thread one([&] {
        for (int i = 0; i < 20000; ++i)
            a.swapChannel(Alpha, b, Red);
    });
    std::thread two([&] {
        for (int i = 0; i < 20000; ++i)
            b.swapChannel(Red, a, Alpha);
    });
    one.join();
    two.join();
    // The second phase starts after the first has been joined, and crosses whole-plane swaps in
    // the same way. A deadlock would show as a test that does not end.
    std::thread three([&] {
        for (int i = 0; i < 20000; ++i)
            a.swap(b);
    });
    for (int i = 0; i < 20000; ++i)
        b.swap(a);
    three.join();
    // Slot exchanges leave the counts alone and whole swaps carry them along, so the sum stays 4 +
    // 4 = 8 whatever the interleaving was.
    EXPECT_EQ(a.channelCount() + b.channelCount(), 8);
}

} // namespace
