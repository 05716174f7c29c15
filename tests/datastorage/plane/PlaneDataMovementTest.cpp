// Plane data movement: the whole-plane sharing shortcut (checked on channel and tile objects),
// copies, fills and interleaved memory against a dense model (random areas reaching past every
// edge, planes with channels of different sample types, destinations whose channels are shared
// or private), and the uniform tiles that fills and constant writes leave behind.

#include "datastorage/plane/PlaneDataMovement.h"

#include "datastorage/plane/DensePlaneModel.h"

#include "cmm/profile/ICCSignatures.h"
#include "cmm/profile/cProfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::DataStorage;
using Nurvo::SmartPtr;
using Nurvo::CMM::cProfile;
using Nurvo::Test::DenseChannel;
using Nurvo::Test::DensePlane;
using Nurvo::Test::makePlane;
using Nurvo::Test::mismatch;

namespace {

using Bytes = std::vector<unsigned char>;

const ChannelSet kRGB{Red, Green, Blue};

// Fills the single tile of a 64 x 64 probe and hands that tile out. Equal uniform tiles of one
// type come from a cache, so tests can compare tile addresses with the result instead of samples.
// The value must point to a sample of the given type, and the returned pointer keeps the tile
// alive after the probe is gone.
SmartPtr<TileDescriptor> cachedTile(ChannelType type, const void* value)
{
    DataChannel probe(SizeT<int>(64, 64), type);
    probe.tileFill(0, value);
    return probe.pointer_by_number(0);
}

// Source and destination of different shapes and sample types; the destination lacks Alpha and
// holds a Mask the source lacks.
DensePlane mixedSource(std::mt19937& rng)
{
    // Red and Green have the opposite 8 and 16-bit types in the destination below, so copies
    // convert in both directions, while Blue is float on both sides and needs no conversion.
    DensePlane p(150, 100);
    p.add(Red, TypeU8).add(Green, TypeU16).add(Blue, TypeF32).add(Alpha, TypeU8);
    randomize(p, rng);
    return p;
}

DensePlane mixedDestination(std::mt19937& rng)
{
    // Wider but lower than the source: columns 150 to 169 have no source pixel, and source rows 90
    // to 99 have no place here. Neither plane covers the other, so both kinds of clipping occur.
    DensePlane p(170, 90);
    p.add(Red, TypeU16).add(Green, TypeU8).add(Blue, TypeF32).add(Mask, TypeU8);
    randomize(p, rng);
    return p;
}

RectT<int> randomRect(std::mt19937& rng, int lo, int hi)
{
    std::uniform_int_distribution<int> coord(lo, hi);
    int x0 = coord(rng), x1 = coord(rng), y0 = coord(rng), y1 = coord(rng);
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    return {x0, y0, x1, y1};
}

// One to four rectangles that may overlap or be empty are joined, so walking the region can give
// other rectangles than those put in. Callers therefore apply the model to what the region yields.
tRegion<int> randomRegion(std::mt19937& rng, int lo, int hi)
{
    tRegion<int> region;
    const int n = 1 + int(rng() % 4);
    for (int i = 0; i < n; ++i)
        region.Include(randomRect(rng, lo, hi));
    return region;
}

// The destination plane and, when shared, a second holder of it that must stay unchanged.
struct Destination
{
    PixelPlane plane;
    PixelPlane holder;
    DensePlane model;
    DensePlane original;
    // When shared, the second plane takes hold of the same channels, so a write into the first
    // must detach before it changes anything. Otherwise it stays an empty plane.
    Destination(const DensePlane& m, bool shared) : plane(makePlane(m)), model(m), original(m)
    {
        if (shared)
            holder = plane;
    }
    // Writes the same random memory into the plane and into the model; samples below 0x40 keep
    // floats small and finite.
    void setRandom(std::mt19937& rng, const RectT<int>& rect, unsigned stride, const PixelFormat& format)
    {
        // The rectangle must be ordered, since a negative height would turn into a huge size here.
        // The stride is in bytes and may exceed the width times the pixel size, which leaves a gap
        // after the row.
        Bytes memory(std::size_t(stride) * std::size_t(rect.height()));
        for (unsigned char& b : memory)
            b = static_cast<unsigned char>(rng() & 0x3F);
        setData(plane, rect, memory.data(), stride, format);
        Nurvo::Test::modelSetData(model, rect, memory.data(), stride, format);
    }
    std::string check(bool shared) const
    {
        // Returns the first difference found, or an empty string. The second holder is compared
        // with the untouched original, and just in the shared case, because otherwise it is an
        // empty plane that would differ.
        const std::string m = mismatch(plane, model);
        if (!m.empty() || !shared)
            return m;
        const std::string h = mismatch(holder, original);
        return h.empty() ? h : "second holder: " + h;
    }
};

TEST(PlaneDataMovementTest, WholePlaneCopySharesChannelsProfileAndPalette)
{
    std::mt19937 rng(1);
    DensePlane source(150, 100);
    source.add(Red, TypeU8).add(Green, TypeU8).add(Blue, TypeU8);
    randomize(source, rng);
    SmartPtr<cProfile> profile(new cProfile);
    const std::uint32_t colors[3] = {1, 2, 3};
    const PixelPlane::PalettePtr palette(new DataPalette(colors, 3));
    PixelPlane src = makePlane(source, profile);
    src.setPalette(palette);

    // Size, sample type, channel set and profile object all equal those of the source, which is
    // what lets the copy take over whole channel objects.
    PixelPlane dst(kRGB, TypeU8, SizeT<int>(150, 100), profile);
    // The destination starts with a palette object of its own, so finding the source's palette
    // afterwards shows that the copy replaced it.
    dst.setPalette(PixelPlane::PalettePtr(new DataPalette));
    copy(dst, src, kRGB, RectT<int>(0, 0, 150, 100), PointT<int>(0, 0));
    for (Channel id : kRGB)
        EXPECT_EQ(dst.channelReadOnly(id), src.channelReadOnly(id)) << channelName(id);
    EXPECT_EQ(dst.palette(), palette);
    EXPECT_EQ(dst.profile(), profile);

    // Region form with the one whole rectangle.
    PixelPlane viaRegion(kRGB, TypeU8, SizeT<int>(150, 100), profile);
    viaRegion.setPalette(palette);
    tRegion<int> whole;
    whole = RectT<int>(0, 0, 150, 100);
    copy(viaRegion, src, kRGB, whole, PointT<int>(0, 0));
    EXPECT_EQ(viaRegion.channelReadOnly(Green), src.channelReadOnly(Green));
}

TEST(PlaneDataMovementTest, WholePlaneCopyWithoutTheShortcutCopiesChannelByChannel)
{
    std::mt19937 rng(2);
    DensePlane source(150, 100);
    source.add(Red, TypeU8).add(Green, TypeU8).add(Blue, TypeU8);
    randomize(source, rng);
    SmartPtr<cProfile> profile(new cProfile);
    const PixelPlane src = makePlane(source, profile);
    const RectT<int> whole(0, 0, 150, 100);

    struct Case
    {
        const char* name;
        PixelPlane dst;
        ChannelSet set;
        bool sameTiles; // equal types: every full 64 x 64 tile is shared, not copied
    };
    // Each case breaks one condition of the sharing shortcut and leaves the others in place. The
    // result must then come from copying channel by channel, where equal sample types still allow
    // tiles to be shared, and the 16-bit destination does not.
    const Case cases[] = {
        {"other sample type", PixelPlane(kRGB, TypeU16, SizeT<int>(150, 100), profile), kRGB, false},
        {"set leaves out Blue", PixelPlane(kRGB, TypeU8, SizeT<int>(150, 100), profile), ChannelSet{Red, Green}, true},
        {"other profile object", PixelPlane(kRGB, TypeU8, SizeT<int>(150, 100), SmartPtr<cProfile>(new cProfile)),
         kRGB, true},
        {"destination holds Alpha too", PixelPlane(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, SizeT<int>(150, 100), profile),
         kRGB, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPlane dst = c.dst;
        // The model takes its channels from the destination itself, so the cases with a left-out
        // Blue or an additional Alpha also check that such a channel stays zero.
        DensePlane model(150, 100);
        for (Channel id : dst.channelSet(FilterAll))
            model.add(id, dst.channelType(id));
        Nurvo::Test::modelCopy(model, source, c.set, whole, PointT<int>(0, 0));
        copy(dst, src, c.set, whole, PointT<int>(0, 0));
        EXPECT_EQ(mismatch(dst, model), "");
        for (Channel id : c.set) {
            EXPECT_NE(dst.channelReadOnly(id), src.channelReadOnly(id));
            if (!c.sameTiles)
                continue;
            for (int i = 0; i < src.channelReadOnly(id)->tileCount(); ++i) {
                // At 150 x 100 the last tile column is 22 pixels wide and the second tile row 36
                // high, so tiles 0 and 1 are the full ones. Partial tiles may be copied pixel by
                // pixel, so no claim is made about their objects.
                if (!src.channelReadOnly(id)->isEdgeTile(i)) {
                    EXPECT_EQ(dst.channelReadOnly(id)->pointer_by_number(i).get(),
                              src.channelReadOnly(id)->pointer_by_number(i).get());
                }
            }
        }
    }
}

TEST(PlaneDataMovementTest, CopiesAgreeWithTheDenseModel)
{
    for (bool shared : {false, true}) {
        std::mt19937 rng(shared ? 30 : 3);
        const DensePlane source = mixedSource(rng);
        const PixelPlane src = makePlane(source);
        // The first set names Alpha, which the destination lacks, and Mask, which the source
        // lacks. Both must be passed over without creating a channel or clearing one.
        const ChannelSet sets[] = {ChannelSet{Red, Green, Blue, Alpha, Mask}, ChannelSet{Green}, kRGB};
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(std::string(shared ? "shared " : "private ") + std::to_string(round));
            Destination d(mixedDestination(rng), shared);
            const ChannelSet& set = sets[round % 3];
            // The call form alternates every 2 rounds and the channel set every 3, so all six
            // pairs come up within 6 rounds.
            if (round % 2 == 0) {
                const RectT<int> rect = randomRect(rng, -80, 230);
                // The point is where the rectangle's corner lands. From -200 to 199 across and
                // -150 to 149 down, some copies miss the plane altogether and must change nothing.
                const PointT<int> point(int(rng() % 400) - 200, int(rng() % 300) - 150);
                copy(d.plane, src, set, rect, point);
                Nurvo::Test::modelCopy(d.model, source, set, rect, point);
            } else {
                // In this form the region lies in source coordinates, and the offset is added to
                // reach the destination.
                const tRegion<int> region = randomRegion(rng, -40, 190);
                const PointT<int> offset(int(rng() % 160) - 80, int(rng() % 120) - 60);
                copy(d.plane, src, set, region, offset);
                for (const RectT<int>& r : region)
                    Nurvo::Test::modelCopy(d.model, source, set, r, r.origin() + offset);
            }
            ASSERT_EQ(d.check(shared), "");
        }
    }
}

TEST(PlaneDataMovementTest, SingleChannelCopiesAgreeWithTheDenseModel)
{
    for (bool shared : {false, true}) {
        std::mt19937 rng(shared ? 40 : 4);
        const DensePlane source = mixedSource(rng);
        const PixelPlane sourcePlane = makePlane(source);
        // The reference points into the plane declared above, which is constant and outlives the
        // rounds, so the channel cannot be detached or freed under it.
        const DataChannel& blue = *sourcePlane.channelReadOnly(Blue);
        const DenseChannel& blueModel = source.channels.at(Blue);
        for (int round = 0; round < 30; ++round) {
            SCOPED_TRACE(std::string(shared ? "shared " : "private ") + std::to_string(round));
            Destination d(mixedDestination(rng), shared);
            // The source channel is float, so both targets need conversion: Red to 16 bits and
            // Mask to 8 bits.
            const Channel id = round % 3 == 2 ? Mask : Red;
            if (round % 3 == 0) {
                const RectT<int> rect = randomRect(rng, -80, 230);
                const PointT<int> point(int(rng() % 400) - 200, int(rng() % 300) - 150);
                copy(d.plane, blue, id, rect, point);
                d.model.channels.at(id).copyFrom(blueModel, rect, point);
            } else if (round % 3 == 1) {
                const tRegion<int> region = randomRegion(rng, -40, 190);
                const PointT<int> offset(int(rng() % 160) - 80, int(rng() % 120) - 60);
                copy(d.plane, blue, id, region, offset);
                for (const RectT<int>& r : region)
                    d.model.channels.at(id).copyFrom(blueModel, r, r.origin() + offset);
            } else {
                // Destination coordinates: pixel p takes source pixel p - offset.
                const tRegion<int> region = randomRegion(rng, -40, 190);
                // Here the region comes before the source channel in the call, and the offset
                // works the other way round from the form above: with an offset of 10, destination
                // column 50 takes source column 40.
                const PointT<int> offset(int(rng() % 160) - 80, int(rng() % 120) - 60);
                copy(d.plane, region, blue, id, offset);
                for (const RectT<int>& r : region)
                    d.model.channels.at(id).copyFrom(blueModel, r.translated(-offset.x, -offset.y), r.origin());
            }
            ASSERT_EQ(d.check(shared), "");
        }
        // Into a slot the plane lacks: nothing at all.
        Destination d(mixedDestination(rng), shared);
        copy(d.plane, blue, Alpha, RectT<int>(0, 0, 150, 100), PointT<int>(0, 0));
        EXPECT_FALSE(d.plane.hasChannel(Alpha));
        EXPECT_EQ(d.check(shared), "");
    }
}

TEST(PlaneDataMovementTest, DirtyCopyTakesEachListedChannelOverItsRegion)
{
    for (bool shared : {false, true}) {
        std::mt19937 rng(shared ? 50 : 5);
        const DensePlane source = mixedSource(rng);
        const PixelPlane src = makePlane(source);
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(std::string(shared ? "shared " : "private ") + std::to_string(round));
            Destination d(mixedDestination(rng), shared);
            ChannelsDirty dirty;
            // Red and Blue are the channels present on both sides, with one region in common.
            // Alpha has no destination and Mask no source, so neither may have any effect although
            // both are listed.
            dirty.Include(ChannelSet{Red, Blue}, randomRegion(rng, -20, 180));
            dirty.Include(Alpha, randomRect(rng, -20, 180));
            dirty.Include(Mask, randomRect(rng, -20, 180));
            dirty.Include(ChannelSet{UserType1}, randomRect(rng, 0, 100)); // listed, but without region
            const PointT<int> offset(int(rng() % 100) - 50, int(rng() % 80) - 40);
            copy(d.plane, dirty, src, offset);
            for (Channel id : dirty.channels)
                if (d.model.has(id) && source.has(id))
                    for (const RectT<int>& r : dirty[id])
                        d.model.channels.at(id).copyFrom(source.channels.at(id), r.translated(-offset.x, -offset.y),
                                                         r.origin());
            ASSERT_EQ(d.check(shared), "");
        }
    }
    // Only a user channel listed: nothing is copied or filled.
    std::mt19937 rng(6);
    const DensePlane source = mixedSource(rng);
    Destination d(mixedDestination(rng), true);
    ChannelsDirty dirty;
    dirty.Include(ChannelSet{UserType0}, RectT<int>(0, 0, 100, 100));
    copy(d.plane, dirty, makePlane(source), PointT<int>(0, 0));
    const unsigned char pixel[4] = {1, 2, 3, 4};
    // The format names channels the plane has, but the dirty list holds just a user channel, so no
    // sample may be written.
    fill(d.plane, dirty, pixel, PixelFormat(ChannelSet{Red, Green, Blue, Mask}, TypeU8));
    EXPECT_EQ(d.check(true), "");
}

// The part of the destination that the source does not reach keeps its pixels, also when the
// caller's rectangle spans the whole destination and the destination channel is shared (taking it
// write-only there would hand out a zero channel).
TEST(PlaneDataMovementTest, UncoveredPartKeepsItsPixelsWhetherOrNotTheChannelIsShared)
{
    struct Case
    {
        const char* name;
        RectT<int> rect;
        PointT<int> point;
    };
    // Every rectangle spans the whole 170 x 90 destination, while the 100 x 60 source fills part
    // of it. In the second case the shift is 0 - (-50) = 50 across and 20 down, so source pixels
    // land in columns 50 to 149 and rows 20 to 79, and everything around them must stay.
    const Case cases[] = {
        {"rectangle of the destination's size", RectT<int>(0, 0, 170, 90), PointT<int>(0, 0)},
        {"source lands in the middle", RectT<int>(-50, -20, 120, 70), PointT<int>(0, 0)},
        {"far larger rectangle", RectT<int>(-500, -500, 500, 500), PointT<int>(-500, -500)},
    };
    std::mt19937 rng(7);
    DensePlane source(100, 60);
    source.add(Red, TypeU8).add(Green, TypeU8).add(Blue, TypeU8).add(Alpha, TypeU8);
    randomize(source, rng);
    const PixelPlane src = makePlane(source);
    const DensePlane dstModel = mixedDestination(rng);
    for (const Case& c : cases)
        for (bool shared : {false, true})
            for (int form = 0; form < 3; ++form) {
                SCOPED_TRACE(std::string(c.name) + (shared ? ", shared" : ", private") + ", form " + std::to_string(form));
                Destination d(dstModel, shared);
                if (form == 0) {
                    copy(d.plane, src, kRGB, c.rect, c.point);
                    Nurvo::Test::modelCopy(d.model, source, kRGB, c.rect, c.point);
                } else if (form == 1) {
                    tRegion<int> region;
                    region = c.rect;
                    // The region form wants a shift instead of a target corner, so the corner of
                    // the rectangle is subtracted: (0, 0) - (-50, -20) gives (50, 20).
                    const PointT<int> offset = c.point - c.rect.origin();
                    copy(d.plane, src, kRGB, region, offset);
                    Nurvo::Test::modelCopy(d.model, source, kRGB, c.rect, c.point);
                } else {
                    copy(d.plane, *src.channelReadOnly(Green), Red, c.rect, c.point);
                    d.model.channels.at(Red).copyFrom(source.channels.at(Green), c.rect, c.point);
                }
                EXPECT_EQ(d.check(shared), "");
            }
}

// A whole-plane copy of a plane onto itself moves nothing, and must not lose the pixels either.
TEST(PlaneDataMovementTest, CopyOntoItselfKeepsThePixels)
{
    std::mt19937 rng(8);
    DensePlane model(150, 100);
    model.add(Red, TypeU8).add(Green, TypeU16).add(Blue, TypeU8);
    randomize(model, rng);
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "private");
        Destination d(model, shared);
        copy(d.plane, d.plane, ChannelSet{Red}, RectT<int>(0, 0, 150, 100), PointT<int>(0, 0));
        EXPECT_EQ(d.check(shared), "");
        // Overlapping move within the plane.
        copy(d.plane, d.plane, ChannelSet{Green, Blue}, RectT<int>(10, 5, 140, 90), PointT<int>(20, 12));
        // The block moves by 10 columns and 7 rows onto itself. A plain forward pass in place
        // would read pixels it had already overwritten, so the plane and the model both have to
        // deal with the overlap.
        Nurvo::Test::modelCopy(d.model, d.model, ChannelSet{Green, Blue}, RectT<int>(10, 5, 140, 90), PointT<int>(20, 12));
        EXPECT_EQ(d.check(shared), "");
    }
}

TEST(PlaneDataMovementTest, WholeFillMakesEveryTileTheCachedUniformTile)
{
    PixelPlane plane(kRGB, TypeU16, SizeT<int>(150, 100), nullptr);
    // The pixel carries an Alpha that the plane lacks; the fill must ignore it and not add a
    // channel.
    const PixelFormat rgba(ChannelSet{Red, Green, Blue, Alpha}, TypeU8);
    const unsigned char pixel[4] = {10, 20, 30, 40};
    fill(plane, RectT<int>(0, 0, 150, 100), pixel, rgba);
    EXPECT_FALSE(plane.hasChannel(Alpha));
    for (Channel id : kRGB) {
        // The 8-bit sample widened to 16 bits, for example 10 * 257 = 2570 for Red. The same
        // address is expected in all six tiles, partial ones included.
        const unsigned short value = static_cast<unsigned short>(pixel[rgba.positionOf(id)] * 257);
        const SmartPtr<TileDescriptor> cached = cachedTile(TypeU16, &value);
        for (int i = 0; i < plane.channelReadOnly(id)->tileCount(); ++i)
            EXPECT_EQ(plane.channelReadOnly(id)->pointer_by_number(i).get(), cached.get()) << channelName(id) << i;
    }
    // A null pixel stands for zeros in every channel, so the tiles must become the cached zero
    // tile.
    fill(plane, RectT<int>(0, 0, 150, 100), nullptr, rgba);
    const unsigned short zero = 0;
    const SmartPtr<TileDescriptor> zeroTile = cachedTile(TypeU16, &zero);
    for (Channel id : kRGB)
        for (int i = 0; i < plane.channelReadOnly(id)->tileCount(); ++i)
            EXPECT_EQ(plane.channelReadOnly(id)->pointer_by_number(i).get(), zeroTile.get());
}

TEST(PlaneDataMovementTest, FillsAgreeWithTheDenseModel)
{
    // One pixel in each of three formats: 8-bit, float with values outside 0..1, mixed and reordered.
    PixelFormat mixed;
    mixed.addChannel(Mask, TypeU16);
    mixed.addChannel(ChannelNone, TypeU8);
    mixed.addChannel(Blue, TypeU8);
    mixed.addChannel(Red, TypeF32);
    for (bool shared : {false, true}) {
        std::mt19937 rng(shared ? 90 : 9);
        for (int round = 0; round < 30; ++round) {
            SCOPED_TRACE(std::string(shared ? "shared " : "private ") + std::to_string(round));
            Destination d(mixedDestination(rng), shared);
            PixelFormat format;
            Bytes pixel;
            // The format changes with a cycle of 3, the call form with 4 and the null pixel with
            // 5. The cycles have no common factor, so the choices keep meeting in new combinations
            // instead of repeating the same pairs.
            if (round % 3 == 0) {
                format = PixelFormat(ChannelSet{Red, Green, Alpha, Mask}, TypeU8);
                pixel = {200, 17, 99, 3};
            } else if (round % 3 == 1) {
                format = PixelFormat(kRGB, TypeF32);
                // Red and Green are integer channels here, so 1.5 would go beyond their range and
                // the plane must treat it as the model does; the negative value goes to the float
                // Blue.
                const float v[3] = {0.25f, 1.5f, -0.5f};
                pixel.resize(sizeof v);
                std::memcpy(pixel.data(), v, sizeof v);
            } else {
                format = mixed;
                pixel.resize(std::size_t(mixed.pixelSize));
                const unsigned short mask = 40000;
                const float red = 0.75f;
                // Samples are placed with memcpy, as an offset inside a mixed pixel need not suit
                // the alignment of the sample's type.
                std::memcpy(pixel.data() + mixed.offsetAt(0), &mask, 2);
                // This position belongs to no channel, so its value must not turn up anywhere in
                // the plane.
                pixel[std::size_t(mixed.offsetAt(1))] = 1;
                pixel[std::size_t(mixed.offsetAt(2))] = 250;
                std::memcpy(pixel.data() + mixed.offsetAt(3), &red, 4);
            }
            const unsigned char* value = round % 5 == 4 ? nullptr : pixel.data();
            const int form = round % 4;
            if (form == 0 || form == 3) {
                const RectT<int> rect = form == 3 ? RectT<int>(0, 0, 170, 90) : randomRect(rng, -40, 220);
                fill(d.plane, rect, value, format);
                Nurvo::Test::modelFill(d.model, rect, value, format);
            } else if (form == 1) {
                const tRegion<int> region = randomRegion(rng, -40, 220);
                fill(d.plane, region, value, format);
                for (const RectT<int>& r : region)
                    Nurvo::Test::modelFill(d.model, r, value, format);
            } else {
                // Blue is not listed, so it must stay as it is even when the format carries a
                // sample for it.
                ChannelsDirty dirty;
                dirty.Include(ChannelSet{Red, Green}, randomRegion(rng, -40, 220));
                dirty.Include(Mask, randomRect(rng, -40, 220));
                fill(d.plane, dirty, value, format);
                for (int i = 0; i < format.count; ++i) {
                    const Channel id = format.channelAt(i);
                    if (id == ChannelNone || !dirty.channels.contains(id) || !d.model.has(id))
                        continue;
                    // Each channel has a region of its own, so the model is filled through a
                    // format with that one channel and a pointer moved to its sample. A null pixel
                    // must stay null, since adding the offset would turn it into a bad address.
                    PixelFormat one;
                    one.addChannel(id, format.typeAt(i));
                    for (const RectT<int>& r : dirty[id])
                        Nurvo::Test::modelFill(d.model, r, value ? value + format.offsetAt(i) : nullptr, one);
                }
            }
            ASSERT_EQ(d.check(shared), "");
        }
    }
}

// Memory through formats that reorder, skip and mix sample types, read and written over
// rectangles reaching past every edge; bytes the plane does not cover stay as they were.
TEST(PlaneDataMovementTest, MemoryRoundTripsThroughFormatsAgreeWithTheDenseModel)
{
    // The temporary vector lives until the end of this declaration, so the constructor has to read
    // the list, up to its end mark, right there.
    PixelFormat bgr(std::vector<Channel>{Blue, Green, Red, ChannelListEnd}.data(), TypeU8);
    PixelFormat skipped;
    skipped.addChannel(Red, TypeU16);
    skipped.addChannel(ChannelNone, TypeU16);
    skipped.addChannel(Blue, TypeU16);
    PixelFormat mixed;
    mixed.addChannel(Alpha, TypeF32);
    mixed.addChannel(Green, TypeU8);
    mixed.addChannel(ChannelNone, TypeU8);
    mixed.addChannel(Mask, TypeU16);
    mixed.addChannel(Red, TypeF64);
    mixed.addChannel(Blue, TypeU8);
    const PixelFormat formats[] = {bgr, skipped, mixed, PixelFormat::qrgbaFormat(), PixelFormat(kRGB, TypeF32)};

    std::mt19937 rng(10);
    DensePlane base(150, 100);
    base.add(Red, TypeU8).add(Green, TypeU16).add(Blue, TypeF32).add(Mask, TypeU8);
    randomize(base, rng);
    for (bool shared : {false, true})
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(std::string(shared ? "shared " : "private ") + std::to_string(round));
            const PixelFormat& format = formats[round % 5];
            Destination d(base, shared);
            const RectT<int> rect = round % 7 == 0 ? RectT<int>(-10, -10, 100, 80) : randomRect(rng, -50, 200);
            // Odd rounds add 3 bytes after each row. Rows then start at uneven addresses, and the
            // gap must be stepped over when writing and left alone when reading.
            const unsigned stride = unsigned(rect.width() * format.pixelSize + 3 * (round % 2));
            const std::size_t bytes = std::size_t(stride) * std::size_t(rect.height());

            // Both buffers begin with the same pattern, so bytes that should not be written, in
            // row gaps, skipped positions or outside the plane, take part in the comparison.
            Bytes got(bytes, 0xA5);
            Bytes expected(bytes, 0xA5);
            getData(d.plane, rect, got.data(), stride, format);
            Nurvo::Test::modelGetData(d.model, rect, expected.data(), stride, format);
            ASSERT_EQ(got, expected);

            d.setRandom(rng, rect, stride, format);
            ASSERT_EQ(d.check(shared), "");
        }
}

// Pixels of the plane's own sample type in every channel move into the tiles of all channels in
// one pass; partial tiles, whole tiles, shared destinations and channel orders other than the
// plane's agree with the dense model as the channel by channel road does. Constant pixels over
// whole tiles still leave the cached uniform tiles.
TEST(PlaneDataMovementTest, MemoryOfThePlanesOwnTypeAgreesWithTheDenseModel)
{
    struct Case
    {
        const char* name;
        ChannelType type;
        std::vector<Channel> order; // memory order of the pixel's samples
    };
    const Case cases[] = {
        {"16-bit RGB", TypeU16, {Red, Green, Blue}},
        {"16-bit BGRA", TypeU16, {Blue, Green, Red, Alpha}},
        {"float RGB", TypeF32, {Red, Green, Blue}},
        {"float ARGB", TypeF32, {Alpha, Red, Green, Blue}},
    };
    std::mt19937 rng(12);
    for (const Case& c : cases) {
        DensePlane base(150, 100);
        // All four channels are present in every case, so the formats without Alpha must also
        // leave that channel untouched.
        for (Channel id : {Red, Green, Blue, Alpha})
            base.add(id, c.type);
        randomize(base, rng);
        std::vector<Channel> list = c.order;
        list.push_back(ChannelListEnd);
        const PixelFormat format(list.data(), c.type);
        for (bool shared : {false, true})
            for (int round = 0; round < 12; ++round) {
                SCOPED_TRACE(::testing::Message() << c.name << (shared ? " shared " : " private ") << round);
                Destination d(base, shared);
                // Round 0 covers the plane including its partial tiles, round 1 exactly the two
                // full tiles, and the rest take random areas.
                const RectT<int> rect = round == 0   ? RectT<int>(0, 0, 150, 100)
                                        : round == 1 ? RectT<int>(0, 0, 128, 64)
                                                     : randomRect(rng, -50, 200);
                // The 2 additional bytes in odd rounds make a float row start off a 4-byte
                // boundary: 150 pixels of 12 bytes give a stride of 1802.
                const unsigned stride = unsigned(rect.width() * format.pixelSize + 2 * (round % 2));
                d.setRandom(rng, rect, stride, format);
                ASSERT_EQ(d.check(shared), "");
            }
        // One pixel value over two whole tiles.
        PixelPlane plane(ChannelSet{Red, Green, Blue, Alpha}, c.type, SizeT<int>(150, 100), nullptr);
        const RectT<int> rect(0, 0, 128, 64);
        Bytes pixel(std::size_t(format.pixelSize));
        // Counting up from 0x10 gives every sample of the pixel a different value, so channels put
        // in the wrong order would show. The bytes stay below 0x20, which keeps the floats finite.
        for (std::size_t i = 0; i < pixel.size(); ++i)
            pixel[i] = static_cast<unsigned char>(0x10 + i);
        Bytes memory;
        for (int i = 0; i < rect.width() * rect.height(); ++i)
            memory.insert(memory.end(), pixel.begin(), pixel.end());
        setData(plane, rect, memory.data(), unsigned(rect.width() * format.pixelSize), format);
        for (Channel id : c.order) {
            // The bytes of the sample are used as they stand, because memory and plane have the
            // same type and nothing is converted.
            const unsigned char* const value = pixel.data() + format.offsetAt(format.positionOf(id));
            const SmartPtr<TileDescriptor> cached = cachedTile(c.type, value);
            for (int tile : {0, 1})
                EXPECT_EQ(plane.channelReadOnly(id)->pointer_by_number(tile).get(), cached.get())
                    << c.name << " " << channelName(id) << " tile " << tile;
        }
    }
}

TEST(PlaneDataMovementTest, MissingAlphaReadsAsOpaque)
{
    PixelPlane plane(kRGB, TypeU8, SizeT<int>(70, 70), nullptr);
    struct Case
    {
        ChannelType type;
        double opaque;
    };
    // Opaque is the largest value for the integer types and 1.0 for the floating ones, so the
    // value depends on the type of the memory, not on the 8-bit plane.
    const Case cases[] = {{TypeU8, 255}, {TypeU16, 65535}, {TypeF32, 1.0}, {TypeF64, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const PixelFormat format(ChannelSet{Red, Green, Blue, Alpha}, c.type);
        const RectT<int> rect(60, 60, 70, 70); // crosses into the last tile row and column
        // The buffer starts with a value other than zero, so a colour sample that was not written
        // would fail the zero check below.
        Bytes memory(std::size_t(rect.width() * rect.height() * format.pixelSize), 0x11);
        getData(plane, rect, memory.data(), unsigned(rect.width() * format.pixelSize), format);
        for (int p = 0; p < rect.width() * rect.height(); ++p) {
            const unsigned char* a = memory.data() + p * format.pixelSize + format.offsetAt(format.positionOf(Alpha));
            double v = 0;
            switch (c.type) {
            case TypeU8: v = *a; break;
            case TypeU16: { unsigned short s; std::memcpy(&s, a, 2); v = s; break; }
            case TypeF32: { float f; std::memcpy(&f, a, 4); v = f; break; }
            default: std::memcpy(&v, a, 8); break;
            }
            ASSERT_EQ(v, c.opaque) << "pixel " << p;
            // Red is the first sample of this format, so its bytes start at the pixel itself. The
            // plane was not written, so they must be zero in every type.
            const unsigned char* red = memory.data() + p * format.pixelSize;
            for (int b = 0; b < elementSize(c.type); ++b)
                ASSERT_EQ(red[b], 0) << "pixel " << p;
        }
    }
}

TEST(PlaneDataMovementTest, ConstantMemoryOverWholeTilesLeavesCachedUniformTiles)
{
    PixelPlane plane(kRGB, TypeU8, SizeT<int>(150, 100), nullptr);
    const PixelFormat format = PixelFormat::qrgbaFormat();
    const RectT<int> rect(0, 0, 128, 64);
    Bytes memory;
    for (int i = 0; i < rect.width() * rect.height(); ++i)
        memory.insert(memory.end(), {30, 20, 10, 255}); // blue, green, red, alpha
    setData(plane, rect, memory.data(), unsigned(rect.width() * 4), format);
    for (Channel id : kRGB) {
        // The first pixel stands for all of them. Its sample is found through the format, since
        // Red is the third byte here.
        const unsigned char value = memory[std::size_t(format.offsetAt(format.positionOf(id)))];
        const SmartPtr<TileDescriptor> cached = cachedTile(TypeU8, &value);
        EXPECT_EQ(plane.channelReadOnly(id)->pointer_by_number(0).get(), cached.get()) << channelName(id);
        EXPECT_EQ(plane.channelReadOnly(id)->pointer_by_number(1).get(), cached.get()) << channelName(id);
    }
    // The plane has no Alpha, yet the fourth byte compares equal: it was written as 255, and a
    // missing Alpha reads back as 255.
    Bytes back(memory.size(), 0);
    getData(plane, rect, back.data(), unsigned(rect.width() * 4), format);
    EXPECT_EQ(back, memory);
}

// Sample types that do not convert (a raw 2-byte Extra channel against 8-bit memory) leave the
// channel as it was, also for a whole-plane write into a shared channel.
TEST(PlaneDataMovementTest, RefusedSampleTypesLeaveASharedChannelIntact)
{
    DensePlane model(40, 40);
    // Red converts and Extra does not, so one call must write the first channel and refuse the
    // second without giving up on both.
    model.add(Red, TypeU8).add(Extra, ChannelType(2));
    std::mt19937 rng(11);
    randomize(model, rng);
    const PixelFormat format(ChannelSet{Red, Extra}, TypeU8);
    const RectT<int> whole(0, 0, 40, 40);
    Bytes memory(std::size_t(40 * 40 * 2), 77);
    PixelPlane source(ChannelSet{Extra}, TypeU8, SizeT<int>(40, 40), nullptr);
    const unsigned char pixel[2] = {5, 6};
    for (int form = 0; form < 4; ++form) {
        SCOPED_TRACE(form);
        Destination d(model, true);
        if (form == 0) {
            setData(d.plane, whole, memory.data(), 80, format);
            // The model changes Red alone; Extra keeps its random samples, and so does the second
            // holder.
            const unsigned char red = 77;
            d.model.channels.at(Red).fill(whole, &red);
        } else if (form == 1) {
            fill(d.plane, whole, pixel, format);
            d.model.channels.at(Red).fill(whole, pixel);
        } else if (form == 2) {
            // Extra is the one channel asked for, and its types do not convert. The model is left
            // as it was, so the whole plane must be too.
            copy(d.plane, source, ChannelSet{Extra}, whole, PointT<int>(0, 0));
        } else {
            // The single-channel form must refuse the types as well, so it may not replace the
            // shared channel before it knows that the samples convert.
            copy(d.plane, *source.channelReadOnly(Extra), Extra, whole, PointT<int>(0, 0));
        }
        EXPECT_EQ(d.check(true), "");
    }
}

} // namespace
