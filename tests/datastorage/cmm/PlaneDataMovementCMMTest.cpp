// Colour-managed copies and interleaved reads and writes of planes, levels and pyramids, checked
// pixel by pixel against the colour engine's own processor over a separately built transform.
#include "datastorage/cmm/PlaneDataMovementCMM.h"

#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"

#include "cmm/transform/cInternalProcessing.h"
#include "cmm/transform/cXForm.h"

#include "datastorage/cmm/CMMTestProfiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <thread>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataStorage;
using CMM::cProfile;
using CMM::cXForm;

namespace {
namespace PlaneDataMovementCMMTestFile {

using Bytes = std::vector<std::uint8_t>;

// Four interleaved bytes per pixel. The factor 4 in the strides and offsets below comes from this
// layout and must change with it.
const PixelFormat RGBA8(ChannelSet{Red, Green, Blue, Alpha}, TypeU8);
// All bits set, passed with -1 for both number arguments in each lookup of a processing below.
const QFlags<CMM::eXForm_Flags> Defaults(QFlag(-1));

// Profiles for the sRGB side come from here, so that DISPLAY is gone from the environment before
// the registry is asked for one.
cProfile::ptr_t srgb()
{
    // A static local is initialised once, on the first call. The comma operator drops the result
    // of qunsetenv and leaves true as the value.
    static const bool noDisplay = (qunsetenv("DISPLAY"), true);
    Q_UNUSED(noDisplay);
    return Nurvo::Test::registryProfile("*sRGB");
}

// An RGBA plane of random pixels; tiles (0, 0) and (2, 1) are one colour each, the same one.
PixelPlane randomPlane(int w, int h, const cProfile::ptr_t& profile, std::mt19937& rng)
{
    PixelPlane plane(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, SizeT<int>(w, h), profile);
    // Tightly packed rows: the stride passed to setData is w * 4 with no padding.
    Bytes pixels(size_t(w * h * 4));
    for (std::uint8_t& b : pixels)
        b = std::uint8_t(rng());
    setData(plane, RectT<int>(0, 0, w, h), pixels.data(), unsigned(w * 4), RGBA8);
    const std::uint8_t colour[4] = {200, 30, 60, 128};
    // The fills must follow setData, or the noise would overwrite them. They cover whole 64 x 64
    // tiles only if the plane is large enough: in a plane 180 wide the second one is cut at x =
    // 180, and in one of 70 x 70 it lies wholly outside.
    fill(plane, RectT<int>(0, 0, 64, 64), colour, RGBA8);
    fill(plane, RectT<int>(128, 64, 192, 128), colour, RGBA8);
    return plane;
}

// Reads the whole plane into packed rows, so that pixel (x, y) starts at byte (y * width + x) * 4.
// The expected values below are computed with the same formula.
Bytes pixelsOf(const PixelPlane& plane)
{
    Bytes out(size_t(plane.width() * plane.height() * 4));
    getData(plane, RectT<int>(0, 0, plane.width(), plane.height()), out.data(), unsigned(plane.width() * 4), RGBA8);
    return out;
}

// The engine's conversion of RGB pixels (3 bytes each), through its own processor.
Bytes engineConvert(const cProfile::ptr_t& from, const cProfile::ptr_t& to, const Bytes& rgb)
{
    // Built straight from the two profiles and not through GetProcessingCMM, so the reference does
    // not depend on the lookup or its cache. It is a named local because the processing below
    // takes its address and needs it alive during Do.
    const cXForm x(from.get(), 0x60019, to.get(), 0x60019, 0, CMM::XFormFlags());
    Bytes out(rgb.size());
    // Do counts pixels, not bytes: 6 bytes of RGB make a count of 2.
    CMM::cInternalProcessing(&x).Do(rgb.data(), out.data(), int(rgb.size() / 3));
    return out;
}

// Expected destination pixels of a copy of src (profile `from`) into dst (profile `to`): the
// colour of each landed pixel converted, its alpha copied, the rest of dst unchanged.
Bytes expectedCopy(const Bytes& src, int sw, int sh, Bytes dst, int dw, int dh, const RectT<int>& rect,
                   const PointT<int>& point, const cProfile::ptr_t& from, const cProfile::ptr_t& to)
{
    // The landed colours are gathered in row order and converted in one call. Entry i of moves
    // holds the source and destination byte offsets of the pixel whose colour starts at rgb[i *
    // 3], so both must grow together.
    Bytes rgb;
    std::vector<std::pair<size_t, size_t>> moves;
    for (int y = rect.y0; y < rect.y1; ++y)
        for (int x = rect.x0; x < rect.x1; ++x) {
            // The corner of rect lands on point. With rect.x0 = 10 and point.x = 74, source column
            // 10 goes to destination column 74.
            const int tx = x - rect.x0 + point.x;
            const int ty = y - rect.y0 + point.y;
            // A pixel counts only if it lies inside both planes. In the case clipped on both
            // sides, tx = x + 10 and ty = y + 40, so columns 0 to 169 and rows 0 to 89 of the
            // source land in the 180 x 140 destination.
            if (x < 0 || y < 0 || x >= sw || y >= sh || tx < 0 || ty < 0 || tx >= dw || ty >= dh)
                continue;
            const size_t s = size_t(y * sw + x) * 4;
            rgb.insert(rgb.end(), {src[s], src[s + 1], src[s + 2]});
            moves.emplace_back(s, size_t(ty * dw + tx) * 4);
        }
    const Bytes converted = engineConvert(from, to, rgb);
    // dst came in by value and already holds the old contents, so pixels that no move names keep
    // them.
    for (size_t i = 0; i < moves.size(); ++i) {
        for (int c = 0; c < 3; ++c)
            dst[moves[i].second + size_t(c)] = converted[i * 3 + size_t(c)];
        // Alpha is taken from the source bytes and never passes through the engine.
        dst[moves[i].second + 3] = src[moves[i].first + 3];
    }
    return dst;
}

// A processing that converts through another by its interleaved rows only: copies through it
// take the buffers and not the road's planes.
class RowsOnly : public CMM::cProcessing
{
public:
    // The base gets the transform of the wrapped processing, so both describe the same conversion
    // and differ only in how a copy may run it.
    explicit RowsOnly(const CMM::cProcessing& inner) : cProcessing(inner.XForm()), inner_(inner) {}
    void Do(const void* source, void* destination, int count) const override
    {
        inner_.Do(source, destination, count);
    }

private:
    // A reference, not an owner: the wrapped processing must outlive this object.
    const CMM::cProcessing& inner_;
};

// Gives the address of a tile, to tell one shared tile from two with equal contents. Use it only
// for comparison while the plane lives unchanged, since the smart pointer it came from is gone on
// return.
const void* tileOf(const PixelPlane& plane, Channel id, int tx, int ty)
{
    const DataChannel* c = plane.channelReadOnly(id);
    return c->pointer_by_number(c->tileIndex(tx, ty)).get();
}

// Each rectangle is checked over the whole destination, so the comparison also catches pixels
// written outside the landed area.
TEST(PlaneDataMovementCMMTest, CopyBetweenProfilesEqualsTheEngineConversionPerPixel)
{
    std::mt19937 rng(11);
    const cProfile::ptr_t wide = Nurvo::Test::wideRGB();
    const PixelPlane src = randomPlane(200, 150, srgb(), rng);
    const Bytes srcPixels = pixelsOf(src);
    struct Case
    {
        const char* what;
        RectT<int> rect;
        PointT<int> point;
    };
    const Case cases[] = {
        {"whole plane", {0, 0, 200, 150}, {0, 0}},
        {"offset by whole tiles in x", {10, 5, 150, 120}, {74, 5}},
        {"unaligned", {3, 0, 190, 150}, {13, 7}},
        {"clipped on both sides", {-30, -10, 260, 90}, {-20, 30}},
        {"one pixel", {130, 70, 131, 71}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The generator runs on from case to case, so each case starts from different destination
        // pixels.
        PixelPlane dst = randomPlane(180, 140, wide, rng);
        // A second plane made from dst before the copy. Writing to dst must not show through in
        // it, even where the two share tiles.
        const PixelPlane otherHolder(dst);
        const Bytes before = pixelsOf(dst);
        copy(dst, src, c.rect, c.point);
        EXPECT_EQ(pixelsOf(dst), expectedCopy(srcPixels, 200, 150, before, 180, 140, c.rect, c.point, srgb(), wide));
        EXPECT_EQ(pixelsOf(otherHolder), before);
        EXPECT_EQ(pixelsOf(src), srcPixels);
    }
}

// The region form takes an offset where the rectangle form takes a landing point: each rectangle
// lands at its own corner plus the offset, so (5, 5) goes to (8, 3) and (100, 60) to (103, 58).
TEST(PlaneDataMovementCMMTest, RegionCopyConvertsEveryRectangle)
{
    std::mt19937 rng(12);
    const cProfile::ptr_t wide = Nurvo::Test::wideRGB();
    const PixelPlane src = randomPlane(160, 130, srgb(), rng);
    PixelPlane dst = randomPlane(160, 130, wide, rng);
    // Carried from one rectangle to the next in the loop below, so that the end value holds all
    // landings. They do not overlap, and their order does not matter.
    Bytes expected = pixelsOf(dst);
    tRegion<int> region;
    region.Include(RectT<int>(5, 5, 70, 40));
    region.Include(RectT<int>(100, 60, 150, 125));
    const PointT<int> offset(3, -2);
    copy(dst, src, region, offset);
    for (const RectT<int>& r : region)
        expected = expectedCopy(pixelsOf(src), 160, 130, expected, 160, 130, r, PointT<int>(r.x0 + offset.x, r.y0 + offset.y),
                                srgb(), wide);
    EXPECT_EQ(pixelsOf(dst), expected);
}

TEST(PlaneDataMovementCMMTest, PublishedColourLandsWhereExpected)
{
    // sRGB red is (219, 0, 0) in Adobe RGB (1998).
    PixelPlane src(ChannelSet{Red, Green, Blue}, TypeU8, SizeT<int>(10, 10), srgb());
    const std::uint8_t red[3] = {255, 0, 0};
    fill(src, RectT<int>(0, 0, 10, 10), red, PixelFormat(ChannelSet{Red, Green, Blue}, TypeU8));
    PixelPlane dst(ChannelSet{Red, Green, Blue}, TypeU8, SizeT<int>(10, 10), Nurvo::Test::adobeRGB());
    copy(dst, src, RectT<int>(0, 0, 10, 10), PointT<int>(0, 0));
    std::uint8_t out[3] = {};
    getData(dst, RectT<int>(4, 4, 5, 5), out, 3, PixelFormat(ChannelSet{Red, Green, Blue}, TypeU8));
    // A tolerance of 2 leaves room for rounding in the profiles and in the 8-bit conversion.
    EXPECT_NEAR(out[0], 219, 2);
    EXPECT_LE(out[1], 2);
    EXPECT_LE(out[2], 2);
}

TEST(PlaneDataMovementCMMTest, UniformTilesStaySharedUniformTiles)
{
    // Every tile one colour; tiles of equal colour must end as one cached tile in the copy.
    PixelPlane src(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, SizeT<int>(256, 128), srgb());
    const std::uint8_t a[4] = {10, 200, 90, 255};
    const std::uint8_t b[4] = {250, 5, 40, 77};
    // A checkerboard of 4 x 2 tiles: a where tx + ty is even, b where it is odd. Tiles two columns
    // apart in a row therefore have the same colour.
    for (int tx = 0; tx < 4; ++tx)
        for (int ty = 0; ty < 2; ++ty)
            fill(src, RectT<int>(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64), (tx + ty) % 2 ? b : a, RGBA8);
    // Both points are multiples of 64, so each source tile falls on exactly one destination tile
    // and can stay uniform. The destination has 5 x 3 tiles, enough for the shift by one tile each
    // way.
    for (const PointT<int>& point : {PointT<int>(0, 0), PointT<int>(64, 64)}) {
        SCOPED_TRACE(point.x);
        PixelPlane dst(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, SizeT<int>(320, 192), Nurvo::Test::wideRGB());
        copy(dst, src, RectT<int>(0, 0, 256, 128), point);
        const int ox = point.x / 64;
        const int oy = point.y / 64;
        for (Channel id : {Red, Green, Blue, Alpha}) {
            SCOPED_TRACE(channelName(id));
            const DataChannel* c = dst.channelReadOnly(id);
            for (int tx = 0; tx < 4; ++tx)
                for (int ty = 0; ty < 2; ++ty) {
                    EXPECT_TRUE(c->isTileMonotone(c->tileIndex(ox + tx, oy + ty)));
                    // Same colour two tiles on: the same tile object.
                    if (tx + 2 < 4) {
                        // Compares addresses, not samples: two separate tiles with equal bytes
                        // would fail here.
                        EXPECT_EQ(tileOf(dst, id, ox + tx, oy + ty), tileOf(dst, id, ox + tx + 2, oy + ty));
                    }
                }
        }
        // And the colours are the engine's.
        std::uint8_t out[4] = {};
        // The pixel at (70, 3) of the source lies in tile (1, 0), an odd one, so its colour is b.
        getData(dst, RectT<int>(point.x + 70, point.y + 3, point.x + 71, point.y + 4), out, 4, RGBA8);
        const Bytes expected = engineConvert(srgb(), dst.profile(), Bytes{b[0], b[1], b[2]});
        EXPECT_EQ(Bytes(out, out + 3), expected);
        // Alpha has to arrive as 77, the value in b, without conversion.
        EXPECT_EQ(out[3], b[3]);
    }
}

TEST(PlaneDataMovementCMMTest, SameProfileCopiesPlainlyAndSharesWholePlanes)
{
    std::mt19937 rng(13);
    const PixelPlane src = randomPlane(100, 80, srgb(), rng);
    for (const cProfile::ptr_t& profile : {srgb(), cProfile::ptr_t()}) {
        // An empty profile stands for the default of the space: sRGB itself.
        PixelPlane source(src);
        // Set on a copy, so src keeps its own profile for the next round and for the comparison.
        source.setProfile(profile);
        PixelPlane dst(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, SizeT<int>(100, 80), srgb());
        copy(dst, source, RectT<int>(0, 0, 100, 80), PointT<int>(0, 0));
        EXPECT_EQ(pixelsOf(dst), pixelsOf(src));
        // With the same profile and a copy of the whole plane between equal sizes, the destination
        // must hold the very channel object of the source. For the empty profile only the pixels
        // are compared.
        if (profile) {
            EXPECT_EQ(dst.channelReadOnly(Red), src.channelReadOnly(Red));
        }
    }
}

TEST(PlaneDataMovementCMMTest, InterleavedMemoryThroughAProcessing)
{
    std::mt19937 rng(14);
    const cProfile::ptr_t wide = Nurvo::Test::wideRGB();
    const PixelPlane plane = randomPlane(150, 100, srgb(), rng);
    const Bytes pixels = pixelsOf(plane);
    const PixelFormat rgb(ChannelSet{Red, Green, Blue}, TypeU8);

    // Out: three bytes per pixel, rows of a larger stride; outside the plane nothing is written.
    const SmartPtr<CMM::cProcessing> out = GetProcessingCMM(rgb, srgb(), rgb, wide, -1, -1, Defaults);
    ASSERT_TRUE(out);
    // Reaches past the 150 x 100 plane on the right and below: of its 50 x 50 pixels, only the
    // first 30 columns and 40 rows lie inside.
    const RectT<int> rect(120, 60, 170, 110);
    // 157 bytes per row: 150 for the pixels and 7 of padding, so a copy that assumed packed rows
    // would put its second row in the wrong place.
    const unsigned stride = 50 * 3 + 7;
    // The fill value marks bytes that were not written. Pixels outside the plane must still hold
    // it after the read.
    Bytes memory(stride * 50, 0xEE);
    getData(plane, rect, memory.data(), stride, out.get());
    Bytes rgbIn;
    for (int y = 60; y < 100; ++y)
        for (int x = 120; x < 150; ++x)
            for (int c = 0; c < 3; ++c)
                rgbIn.push_back(pixels[size_t(y * 150 + x) * 4 + size_t(c)]);
    const Bytes expected = engineConvert(srgb(), wide, rgbIn);
    // Moves on only for pixels inside the plane. The loops visit them in the order in which rgbIn
    // was filled, which keeps the index in step with the expected bytes.
    size_t k = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            for (int c = 0; c < 3; ++c) {
                const std::uint8_t got = memory[size_t(y) * stride + size_t(x * 3 + c)];
                if (x < 30 && y < 40)
                    ASSERT_EQ(got, expected[k++]) << x << "," << y;
                else
                    ASSERT_EQ(got, 0xEE) << x << "," << y;
            }

    // In: memory in the wide space written back into an sRGB plane, alpha untouched.
    const SmartPtr<CMM::cProcessing> in = GetProcessingCMM(rgb, wide, rgb, srgb(), -1, -1, Defaults);
    ASSERT_TRUE(in);
    PixelPlane target = randomPlane(150, 100, srgb(), rng);
    const Bytes before = pixelsOf(target);
    // Holds the full 70 x 40 rectangle, although only its first 50 columns and 30 rows fall inside
    // the target.
    Bytes wideRows(size_t(70 * 3 * 40));
    for (std::uint8_t& b : wideRows)
        b = std::uint8_t(rng());
    setData(target, RectT<int>(100, 70, 170, 110), wideRows.data(), 70 * 3, in.get());
    // Picks out the part that lands. The row step stays 70 pixels, the width of the memory, while
    // x stops at 50.
    Bytes landed;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x)
            for (int c = 0; c < 3; ++c)
                landed.push_back(wideRows[size_t(y * 70 + x) * 3 + size_t(c)]);
    const Bytes back = engineConvert(wide, srgb(), landed);
    const Bytes after = pixelsOf(target);
    // Starts again for the bytes converted back, and is used up in row order by the inside pixels
    // below.
    k = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x) {
            const size_t p = size_t(y * 150 + x) * 4;
            // Columns 100 to 149 and rows 70 to 99 are the landed part. Elsewhere the colour must
            // equal the bytes from before the write.
            const bool inside = x >= 100 && y >= 70;
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(after[p + size_t(c)], inside ? back[k++] : before[p + size_t(c)]) << x << "," << y;
            // The processing carries only three channels, so alpha must stay as it was over the
            // whole plane, landed part included.
            ASSERT_EQ(after[p + 3], before[p + 3]);
        }
}

// Tiles converted plane to plane by the road give the bytes of the interleaved rows: into 8-bit
// and 16-bit planes, into 8-bit Lab through the table road (as a loaded image's Lab copy is
// made), and within one plane moved by less than a tile, where a row must be read before it is
// overwritten.
TEST(PlaneDataMovementCMMTest, PlanesThroughTheRoadEqualTheInterleavedRows)
{
    std::mt19937 rng(16);
    const cProfile::ptr_t wide = Nurvo::Test::wideRGB();
    const cProfile::ptr_t lab = Nurvo::Test::registryProfile("*Lab");
    const PixelFormat rgb(ChannelSet{Red, Green, Blue}, TypeU8);
    const PixelFormat rgb16(ChannelSet{Red, Green, Blue}, TypeU16);
    const ChannelSet labChannels{L, A, B};
    const PixelFormat lab8(labChannels, TypeU8);
    const ChannelSet rgba{Red, Green, Blue, Alpha};
    // The reference members refer to the formats, profiles and channel sets declared above, which
    // must stay alive as long as the cases.
    struct Case
    {
        const char* what;
        const PixelFormat& out;
        const cProfile::ptr_t& profile;
        const ChannelSet& planeChannels;
        bool inPlace;
        RectT<int> rect;
        PointT<int> point;
    };
    const Case cases[] = {
        {"8-bit, unaligned", rgb, wide, rgba, false, {3, 2, 190, 140}, {9, 5}},
        {"16-bit, whole tiles", rgb16, wide, rgba, false, {0, 0, 200, 150}, {0, 0}},
        {"Lab, whole tiles", lab8, lab, labChannels, false, {0, 0, 200, 150}, {0, 0}},
        {"Lab, unaligned", lab8, lab, labChannels, false, {3, 2, 190, 140}, {9, 5}},
        {"in place, one pixel right", rgb, wide, rgba, true, {0, 0, 199, 150}, {1, 0}},
        {"in place, up and left", rgb, wide, rgba, true, {5, 3, 200, 150}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SmartPtr<CMM::cProcessing> road = GetProcessingCMM(rgb, srgb(), c.out, c.profile, -1, -1, Defaults);
        // A precondition of the comparison: without a planar road both copies would take the
        // interleaved rows and their agreement would prove nothing.
        ASSERT_TRUE(road && road->Road() && road->Road()->HasPlanar());
        // Hides the road but keeps the conversion, which makes the second copy the reference for
        // the first.
        const RowsOnly rows(*road);
        // In place: planes of their own tiles, which the copy then reads and writes alike.
        const unsigned seed = unsigned(rng());
        // Three generators with one seed give planes of equal pixels that were built separately.
        // Copying a plane instead could leave tiles shared between them, and the in-place copy
        // would then not write into the tiles it reads.
        std::mt19937 one(seed);
        std::mt19937 two(seed);
        std::mt19937 three(seed);
        const PixelPlane src = randomPlane(200, 150, srgb(), one);
        PixelPlane viaRoad = c.inPlace ? randomPlane(200, 150, srgb(), two)
                                       : PixelPlane(c.planeChannels, c.out.commonType, SizeT<int>(200, 150), c.profile);
        // When not in place, this is taken from viaRoad before either copy runs, so both
        // destinations start out equal.
        PixelPlane viaRows = c.inPlace ? randomPlane(200, 150, srgb(), three) : PixelPlane(viaRoad);
        // In place, source and destination are the same object. For the move by one pixel to the
        // right, x is written from x - 1, so a plain left-to-right pass would read samples it had
        // just overwritten.
        copy(viaRoad, c.inPlace ? viaRoad : src, road.get(), c.rect, c.point);
        copy(viaRows, c.inPlace ? viaRows : src, &rows, c.rect, c.point);
        // Describes the whole plane, not just the converted channels, so the comparison includes
        // an alpha channel where there is one.
        const PixelFormat all(c.planeChannels, c.out.commonType);
        std::vector<std::uint8_t> a(size_t(200 * 150 * all.pixelSize));
        std::vector<std::uint8_t> b(a.size());
        getData(viaRoad, RectT<int>(0, 0, 200, 150), a.data(), unsigned(200 * all.pixelSize), all);
        getData(viaRows, RectT<int>(0, 0, 200, 150), b.data(), unsigned(200 * all.pixelSize), all);
        EXPECT_EQ(a, b);
    }
}

TEST(PlaneDataMovementCMMTest, ProcessingsThatDoNotFitThePlaneMoveNothing)
{
    std::mt19937 rng(15);
    PixelPlane plane = randomPlane(70, 70, srgb(), rng);
    const Bytes before = pixelsOf(plane);
    const PixelFormat rgb16(ChannelSet{Red, Green, Blue}, TypeU16);
    const PixelFormat cmyk(ChannelSet{Cyan, Magenta, Yellow, Black}, TypeU8);
    // 16-bit samples against 8-bit channels, and channels the plane does not hold.
    const SmartPtr<CMM::cProcessing> wrongType = GetProcessingCMM(rgb16, Nurvo::Test::wideRGB(), rgb16, srgb(), -1, -1, Defaults);
    const SmartPtr<CMM::cProcessing> wrongChannels = GetProcessingCMM(cmyk, {}, RGBA8, srgb(), -1, -1, Defaults);
    // Both lookups must succeed, so that what stops the moves below is the mismatch with the plane
    // and not a null processing.
    ASSERT_TRUE(wrongType && wrongChannels);
    // Serves as source for setData and as destination for getData. A row is 70 pixels of 3 samples
    // of 2 bytes, hence the stride of 70 * 6 = 420 bytes.
    std::vector<std::uint16_t> memory(70 * 70 * 3, 0x1234);
    setData(plane, RectT<int>(0, 0, 70, 70), memory.data(), 70 * 6, wrongType.get());
    getData(plane, RectT<int>(0, 0, 70, 70), memory.data(), 70 * 6, wrongChannels.get());
    PixelPlane other = randomPlane(70, 70, Nurvo::Test::wideRGB(), rng);
    copy(plane, other, wrongType.get(), RectT<int>(0, 0, 70, 70), PointT<int>(0, 0));
    // Checked once after all three calls: neither the write from memory nor the copy from the
    // other plane may have changed a pixel.
    EXPECT_EQ(pixelsOf(plane), before);
    // The read through the processing with foreign channels must leave the fill value in all
    // samples.
    EXPECT_EQ(memory, std::vector<std::uint16_t>(70 * 70 * 3, 0x1234));
}

TEST(PlaneDataMovementCMMTest, PyramidFormsReadLevelsAndWriteTheBase)
{
    std::mt19937 rng(16);
    const cProfile::ptr_t wide = Nurvo::Test::wideRGB();
    const PixelPlane plane = randomPlane(140, 90, srgb(), rng);
    const DataPyramid pyramid(plane);
    // The test reads level 0 below, so the pyramid must have at least one level.
    ASSERT_GT(pyramid.levelCount(), 0);

    // A copy from the pyramid takes its level 0 and converts like the plane copy.
    PixelPlane fromPlane = randomPlane(120, 100, wide, rng);
    // Taken before either copy runs, so that pixels outside the landed area are equal too.
    PixelPlane fromPyramid(fromPlane);
    // Clipped on the left: tx = x - 11, so source columns 7 to 10 fall off and column 11 lands at
    // 0.
    copy(fromPlane, plane, RectT<int>(7, 3, 130, 90), PointT<int>(-4, 9));
    copy(fromPyramid, pyramid, RectT<int>(7, 3, 130, 90), PointT<int>(-4, 9));
    EXPECT_EQ(pixelsOf(fromPyramid), pixelsOf(fromPlane));

    // Reading a level through a processing equals reading the plane.
    const SmartPtr<CMM::cProcessing> read = GetProcessingCMM(RGBA8, srgb(), RGBA8, wide, -1, -1, Defaults);
    ASSERT_TRUE(read);
    Bytes a(140 * 90 * 4);
    Bytes b(140 * 90 * 4);
    // Fills a with pixels in the wide space, which the writes further down use as their source, so
    // this read must come first.
    getData(plane, RectT<int>(0, 0, 140, 90), a.data(), 140 * 4, read.get());
    getData(pyramid.level(0), RectT<int>(0, 0, 140, 90), b.data(), 140 * 4, read.get());
    EXPECT_EQ(a, b);

    // Writing the pyramid through a processing lands in its base like the plane form.
    const SmartPtr<CMM::cProcessing> write = GetProcessingCMM(RGBA8, wide, RGBA8, srgb(), -1, -1, Defaults);
    ASSERT_TRUE(write);
    DataPyramid target(plane);
    PixelPlane reference(plane);
    // Takes 100 x 70 pixels from the start of a, with its first pixel landing at (20, 10). The
    // stride is still that of 140 pixels, so the last 40 pixels of each row are skipped.
    setData(target, RectT<int>(20, 10, 120, 80), a.data(), 140 * 4, write.get());
    setData(reference, RectT<int>(20, 10, 120, 80), a.data(), 140 * 4, write.get());
    Bytes viaPyramid(140 * 90 * 4);
    // Read back with a plain format and no processing, so the comparison sees the stored samples
    // themselves.
    getData(target, RectT<int>(0, 0, 140, 90), viaPyramid.data(), 140 * 4, RGBA8);
    EXPECT_EQ(viaPyramid, pixelsOf(reference));
}

TEST(PlaneDataMovementCMMTest, ThreadsConvertAtOnceWithTheirOwnBuffers)
{
    std::mt19937 rng(17);
    const cProfile::ptr_t wide = Nurvo::Test::wideRGB();
    constexpr int Threads = 4;
    std::vector<PixelPlane> sources;
    std::vector<Bytes> expected;
    for (int t = 0; t < Threads; ++t) {
        // Widths of 130, 147, 164 and 181 give each thread work of its own size. The shared
        // generator is used only here, before any thread starts, as it must not be called from
        // several at once.
        sources.push_back(randomPlane(130 + t * 17, 90, srgb(), rng));
        PixelPlane alone(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, sources.back().size(), wide);
        // The rectangle is larger than any of the planes and is clipped to them, so one size
        // serves all. These copies, made before the threads exist, are the reference.
        copy(alone, sources.back(), RectT<int>(0, 0, 400, 400), PointT<int>(0, 0));
        expected.push_back(pixelsOf(alone));
    }
    // Sized before the threads start, so each one assigns to its own element and the vector never
    // moves its storage under them.
    std::vector<PixelPlane> results(Threads);
    std::vector<std::thread> threads;
    // The index is captured by value, since the loop changes it while the threads run. The rest is
    // captured by reference and must outlive the joins.
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            // Repeated, to give the conversions of different threads more chance to overlap. Only
            // the plane of the last round is kept.
            for (int round = 0; round < 3; ++round) {
                PixelPlane dst(ChannelSet{Red, Green, Blue, Alpha}, TypeU8, sources[size_t(t)].size(), wide);
                copy(dst, sources[size_t(t)], RectT<int>(0, 0, 400, 400), PointT<int>(0, 0));
                results[size_t(t)] = dst;
            }
        });
    // All threads must be joined before the results are read. The joins also make their writes
    // visible here.
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < Threads; ++t)
        EXPECT_EQ(pixelsOf(results[size_t(t)]), expected[size_t(t)]) << t;
}

}  // namespace PlaneDataMovementCMMTestFile
} // namespace
