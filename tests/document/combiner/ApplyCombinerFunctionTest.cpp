// Helpers::ApplyCombinerFunction: plane blending by mode against the blend and alpha-union runs
// that define it and against source-over in double precision; the destinations it leaves alone
// or treats as opaque; Dissolve's pattern; the scratch opaque alpha.

#include "document/combiner/ApplyCombinerFunction.h"
#include "document/combiner/BlendModeTable.h"
#include "document/model/LayerPasses_p.h"

#include "document/combiner/CompositingTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace CompositingTest;
using Nurvo::Document::LayerCombiner;
using Nurvo::Document::Helpers::ApplyCombinerFunction;

namespace {
namespace ApplyCombinerFunctionTestFile {

// Both sizes miss a multiple of the 64-pixel tile (200 is 3 x 64 + 8, 140 is 2 x 64 + 12), so each
// plane of this size ends in partial tiles on the right and at the bottom.
constexpr int kW = 200;
constexpr int kH = 140;

// Two rectangles of different extent: rows 0 to 99 leave out columns 0 to 9, and rows 100 to 139
// leave out columns 130 to 199. Pixels outside the region therefore exist on either side, and a
// write that strays there shows up in the comparisons.
tRegion<int> testRegion()
{
    tRegion<int> region;
    region.Include(RectT<int>(10, 0, kW, 100));
    region.Include(RectT<int>(0, 100, 130, kH));
    return region;
}

// Empties a mode's entry of the mode table for its life.
class EmptyEntry
{
public:
    // SetFactory returns the factory it replaces, so a single call both empties the entry and
    // yields the value the destructor has to put back.
    explicit EmptyEntry(LayerCombiner::eMode mode)
        : m_mode(mode), m_previous(Nurvo::Document::BlendModeTable::SetFactory(mode, nullptr))
    {
    }
    ~EmptyEntry() { Nurvo::Document::BlendModeTable::SetFactory(m_mode, m_previous); }
    // A copy would put the saved factory back a second time, possibly while the other object still
    // needs the entry empty.
    EmptyEntry(const EmptyEntry&) = delete;
    EmptyEntry& operator=(const EmptyEntry&) = delete;

private:
    LayerCombiner::eMode m_mode;
    Nurvo::Document::BlendModeFactory m_previous;
};

// The full value of a blend sample type, as bytes.
std::vector<unsigned char> fullValue(ChannelType type)
{
    // Four bytes hold one sample of up to 32 bits. For narrower types only the leading bytes
    // count, and a double would not fit, so the TypeF64 cases must not come through here.
    std::vector<unsigned char> v(4);
    storeSample(type, maxOf(type), v.data());
    return v;
}

// The definition in Normal: each channel of `channels` blended over the destination's alpha (an
// opaque stand-in when it has none of its own: Alpha alone is blended as a colour), then the
// union of that alpha and the coverage into dst's Alpha; separate engine runs.
void blendByDefinition(PixelPlane& dst, const tRegion<int>& region, const PixelPlane& src, const ChannelSet& channels,
                       const DataChannel& alpha, PointT<int> srcOffset, PointT<int> alphaOffset, float opacity,
                       bool withAlpha)
{
    const ChannelSet all = dst.channelSet(FilterAll);
    const bool own = all.contains(Alpha) && all.count() > 1;
    const ChannelType type = dst.channelType(ChannelNone);
    DataChannel opaque(dst.channelReadOnly(*all.begin())->size(), type);
    opaque.fillRect(RectT<int>(opaque.size()), fullValue(type).data());
    const DataChannel* base = &opaque;
    if (own)
        base = withAlpha ? dst.channelReadWrite(Alpha) : dst.channelReadOnly(Alpha);
    // The types go in as result, destination colour, destination alpha, layer colour and coverage.
    // The result type equals the destination colour type because the blend writes back into the
    // channel it reads.
    const SmartPtr<BaseDataProcessing> blend =
        GetDataProcessing_blend(type, type, base->type(), src.channelType(ChannelNone), alpha.type());
    // A fatal failure leaves only this function. The calling test goes on and compares a
    // destination that was never blended.
    ASSERT_TRUE(blend);
    blend->setOpacity(opacity);
    for (Channel id : channels) {
        // Alpha has to wait for the union at the end: the colours are blended over the alpha as it
        // was before this layer, and raising it first would change their weights.
        if (own && id == Alpha)
            continue;
        DataChannel* result = dst.channelReadWrite(id);
        // The result is limited to the region, while the channel itself also serves as the first
        // argument. Only the layer and the coverage carry offsets; the destination's colour and
        // alpha are read in place.
        DataProcessingResult r = resultOver(*result, region);
        DataProcessing(*blend, r, argumentOf(*result), argumentOf(*base), argumentOf(*src.channelReadOnly(id), srcOffset),
                       argumentOf(alpha, alphaOffset), nullptr);
    }
    // Callers set withAlpha only for a destination with its own Alpha; the union below writes to
    // that channel.
    if (!withAlpha)
        return;
    const SmartPtr<BaseDataProcessing> unite = GetDataProcessing_alpha_blend(type, base->type(), alpha.type());
    unite->setOpacity(opacity);
    DataProcessingResult r = resultOver(*dst.channelReadWrite(Alpha), region);
    DataProcessing(*unite, r, argumentOf(*base), argumentOf(alpha, alphaOffset), nullptr);
}

TEST(ApplyCombinerFunctionTest, BlendsByModeAsItsDefinition)
{
    const ChannelSet rgba{Red, Green, Blue, Alpha};
    const ChannelSet rgb{Red, Green, Blue};
    // AsDefinition compares with the separate engine runs above, AsOverOpaque with the same call
    // on a copy given a full Alpha, and AsNormal with the same call in Normal. Unchanged compares
    // with the destination itself.
    enum Expect { AsDefinition, Unchanged, AsOverOpaque, AsNormal };
    struct Case
    {
        const char* name;
        ChannelSet dstIds;
        ChannelType dstType, srcType, alphaType;
        ChannelSet channels;
        bool withAlpha;
        // A plain int, so that a number without an entry in the mode table, such as 5, can be
        // listed beside the named modes; it is cast at the call.
        int mode;
        float opacity;
        PointT<int> srcOffset, alphaOffset;
        bool zeroCoverage;
        Expect expect;
    };
    const Case cases[] = {
        {"RGBA, offsets", rgba, TypeU8, TypeU8, TypeU8, rgba, true, LayerCombiner::Normal, 0.6f, {37, -5}, {-64, 3},
         false, AsDefinition},
        {"16-bit over float layer", rgba, TypeU16, TypeF32, TypeU8, rgba, true, LayerCombiner::Normal, 1.0f, {0, 0},
         {64, 0}, false, AsDefinition},
        {"float, alpha kept", rgba, TypeF32, TypeU16, TypeF32, rgb, false, LayerCombiner::Normal, 0.5f, {-3, 7}, {-3, 7},
         false, AsDefinition},
        {"Alpha alone is blended as a colour", {Alpha}, TypeU8, TypeU8, TypeU8, {Alpha}, false, LayerCombiner::Normal,
         0.8f, {5, 5}, {0, 0}, false, AsDefinition},
        {"no alpha of its own", rgb, TypeU8, TypeU8, TypeU8, rgb, false, LayerCombiner::Normal, 0.7f, {0, 0}, {0, 0},
         false, AsOverOpaque},
        {"no alpha of its own, 16-bit", rgb, TypeU16, TypeU8, TypeF32, rgb, false, LayerCombiner::Normal, 1.0f,
         {64, -64}, {1, 2}, false, AsOverOpaque},
        {"coverage 0 everywhere", rgba, TypeU8, TypeU8, TypeU8, rgba, true, LayerCombiner::Normal, 1.0f, {0, 0}, {0, 0},
         true, Unchanged},
        {"double samples", rgb, TypeF64, TypeF64, TypeU8, rgb, false, LayerCombiner::Normal, 1.0f, {0, 0}, {0, 0},
         false, Unchanged},
        {"double samples, with alpha", rgba, TypeF64, TypeF64, TypeU8, rgba, true, LayerCombiner::Normal, 1.0f, {0, 0},
         {0, 0}, false, Unchanged},
        {"pass through", rgba, TypeU8, TypeU8, TypeU8, rgba, true, LayerCombiner::PassThrough, 0.6f, {4, 4}, {0, 0},
         false, AsNormal},
        {"unlisted mode", rgba, TypeU16, TypeU8, TypeU8, rgba, true, 5, 0.6f, {4, 4}, {0, 0}, false, AsNormal},
        {"mode with an empty entry", rgba, TypeU8, TypeU8, TypeU8, rgba, true, LayerCombiner::Overlay, 0.6f, {4, 4},
         {0, 0}, false, AsNormal},
    };
    const tRegion<int> region = testRegion();
    // This has to outlive the loop. If it ended earlier, the Overlay case could find a registered
    // factory and would no longer exercise the fallback to Normal.
    const EmptyEntry emptyOverlay(LayerCombiner::Overlay);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding inside the loop gives each case the same random sequence whatever ran before it,
        // so cases can be added or reordered without changing the others' data.
        std::mt19937 rng(13);
        PixelPlane dst;
        PixelPlane src;
        if (c.dstType == TypeF64) {
            // Planes the operators do not take: any content will do.
            dst = PixelPlane(c.dstIds, c.dstType, SizeT<int>(kW, kH), {});
            src = PixelPlane(c.dstIds, c.srcType, SizeT<int>(kW, kH), {});
            // The fill value must be a double, because fillRect is handed the raw bytes of one
            // sample. Filling the left half of one plane and the top half of the other makes them
            // differ, so a blend that did run would have something to change.
            const double quarter = 0.25;
            for (Channel id : c.dstIds) {
                dst.channelReadWrite(id)->fillRect(RectT<int>(0, 0, kW / 2, kH), &quarter);
                src.channelReadWrite(id)->fillRect(RectT<int>(0, 0, kW, kH / 2), &quarter);
            }
        } else {
            dst = randomPlane(c.dstIds, c.dstType, kW, kH, rng).plane;
            // The layer is 180 x 150, narrower and taller than the destination. At offset (4, 4)
            // it covers columns 4 to 183, so the region also holds pixels with no layer sample.
            src = randomPlane(c.dstIds, c.srcType, kW - 20, kH + 10, rng).plane;
        }
        const DataChannel coverage = c.zeroCoverage ? DataChannel(SizeT<int>(kW, kH), c.alphaType)
                                                    : randomChannel(c.alphaType, kW, kH, rng).channel;
        // dst stays untouched as the starting point: the expected results are built from it and
        // the unchanged checks compare with it.
        PixelPlane got = dst;
        ApplyCombinerFunction(got, region, src, c.channels, &coverage, c.srcOffset, c.alphaOffset, c.opacity,
                              LayerCombiner::eMode(c.mode), c.withAlpha, 0);
        // An alpha made up for a destination without one must not end up in the plane as an extra
        // channel.
        EXPECT_EQ(got.channelSet(FilterAll), dst.channelSet(FilterAll));
        switch (c.expect) {
        case AsDefinition: {
            PixelPlane want = dst;
            blendByDefinition(want, region, src, c.channels, coverage, c.srcOffset, c.alphaOffset, c.opacity,
                              c.withAlpha);
            EXPECT_EQ(allBytes(got), allBytes(want));
            // Without this, the equality above would also hold if both runs had done nothing.
            EXPECT_NE(allBytes(got), allBytes(dst));
            break;
        }
        case Unchanged: EXPECT_EQ(allBytes(got), allBytes(dst)); break;
        case AsOverOpaque: {
            // The added Alpha is full everywhere and the call passes withAlpha as false, so the
            // colours are weighted by it while it is not updated itself.
            PixelPlane opaque = dst;
            DataChannel full(SizeT<int>(kW, kH), c.dstType);
            full.fillRect(RectT<int>(0, 0, kW, kH), fullValue(c.dstType).data());
            opaque.addChannel(Alpha, full);
            ApplyCombinerFunction(opaque, region, src, c.channels, &coverage, c.srcOffset, c.alphaOffset, c.opacity,
                                  LayerCombiner::eMode(c.mode), false, 0);
            // The channels are compared one by one because the reference plane has an extra Alpha,
            // which a comparison of whole planes would report as a difference.
            for (Channel id : c.channels)
                EXPECT_EQ(bytesOf(got, id), bytesOf(opaque, id)) << id;
            EXPECT_NE(allBytes(got), allBytes(dst));
            break;
        }
        case AsNormal: {
            PixelPlane normal = dst;
            ApplyCombinerFunction(normal, region, src, c.channels, &coverage, c.srcOffset, c.alphaOffset, c.opacity,
                                  LayerCombiner::Normal, c.withAlpha, 0);
            EXPECT_EQ(allBytes(got), allBytes(normal));
            EXPECT_NE(allBytes(got), allBytes(dst));
            break;
        }
        }
    }
}

// Each operand at its own offset: the colours against source-over in double precision, the alpha
// against the union, nothing outside the region or where an operand is missing.
TEST(ApplyCombinerFunctionTest, NormalIsSourceOverWithEachOperandAtItsOffset)
{
    const ChannelSet rgba{Red, Green, Blue, Alpha};
    std::mt19937 rng(21);
    const LayerPlane dst = randomPlane(rgba, TypeU8, kW, kH, rng);
    const LayerPlane src = randomPlane(rgba, TypeU8, 150, 120, rng);
    const RawChannel coverage = randomChannel(TypeU8, 170, 90, rng);
    // The layer covers columns 37 to 186 and rows -5 to 114, the coverage columns 20 to 189 and
    // rows 40 to 129. Both are present in columns 37 to 186 of rows 40 to 114, and from row 100 on
    // the region cuts this off at column 130.
    const PointT<int> srcOffset(37, -5);
    const PointT<int> alphaOffset(20, 40);
    const float opacity = 0.6f;
    const tRegion<int> region = testRegion();
    PixelPlane got = dst.plane;
    ApplyCombinerFunction(got, region, src.plane, rgba, &coverage.channel, srcOffset, alphaOffset, opacity,
                          LayerCombiner::Normal, true, 0);
    const double colourTolerance = opacityProductBound(1.0 / 255.0, true, opacity);
    std::map<Channel, std::vector<double>> out;
    for (Channel id : rgba)
        out[id] = readSamples(*got.channelReadOnly(id));
    auto inside = [](int x, int y, int w, int h) { return x >= 0 && y >= 0 && x < w && y < h; };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::size_t i = std::size_t(y) * kW + std::size_t(x);
            // An offset is where the operand's origin lies in the destination, so it is
            // subtracted. Destination pixel (40, 50) reads the layer at (3, 55) and the coverage
            // at (20, 10).
            const int sx = x - srcOffset.x, sy = y - srcOffset.y;
            const int ax = x - alphaOffset.x, ay = y - alphaOffset.y;
            const bool computed = region.intersects(RectT<int>(x, y, x + 1, y + 1)) && inside(sx, sy, 150, 120)
                                  && inside(ax, ay, 170, 90);
            const double ab = dst.unitAt(Alpha, x, y);
            // The coverage is read only where it exists; elsewhere the index would fall outside
            // the 170 x 90 samples or wrap into another row.
            const double as = computed ? coverage.unitAt(std::size_t(ay) * 170 + std::size_t(ax)) : 0.0;
            for (Channel id : {Red, Green, Blue}) {
                if (!computed) {
                    // Untouched samples are compared exactly and as raw values, since no
                    // arithmetic may have passed over them.
                    ASSERT_EQ(out[id][i], dst.raw.at(id)[i]) << x << "," << y;
                    continue;
                }
                const Over want = sourceOver(dst.unitAt(id, x, y), ab, src.unitAt(id, sx, sy), as, opacity);
                // Where the resulting alpha is 0 the pixel shows no colour, so whatever is stored
                // there is left unchecked.
                if (want.alpha > 0.0) {
                    ASSERT_NEAR(out[id][i] / 255.0, want.colour, colourTolerance) << x << "," << y << " channel " << id;
                }
            }
            // The union only needs the coverage.
            const bool united = region.intersects(RectT<int>(x, y, x + 1, y + 1)) && inside(ax, ay, 170, 90);
            if (united) {
                const double cover = coverage.unitAt(std::size_t(ay) * 170 + std::size_t(ax));
                // The colour arguments are 0 because only the alpha of the result is used. With
                // destination alpha 0.5, coverage 0.5 and opacity 0.6 the union is 0.5 + 0.3 x (1
                // - 0.5) = 0.65. One 8-bit step is allowed for rounding.
                ASSERT_NEAR(out[Alpha][i] / 255.0, sourceOver(0, ab, 0, cover, opacity).alpha, 1.0 / 255.0)
                    << x << "," << y;
            } else {
                ASSERT_EQ(out[Alpha][i], dst.raw.at(Alpha)[i]) << x << "," << y;
            }
        }
}

// Dissolve copies the layer where a pattern of the seed lets alpha x opacity through: the same
// pattern on every run, another for another seed, nothing outside the region or the coverage.
TEST(ApplyCombinerFunctionTest, DissolvePatternIsStableAndStaysInTheRegion)
{
    const ChannelSet rgba{Red, Green, Blue, Alpha};
    std::mt19937 rng(2);
    const LayerPlane dst = randomPlane(rgba, TypeU8, 256, 192, rng);
    const LayerPlane src = randomPlane(rgba, TypeU8, 256, 192, rng);
    // Full coverage but for a transparent tile column.
    std::vector<double> cover(std::size_t(256) * 192, 255.0);
    for (int y = 0; y < 192; ++y)
        for (int x = 128; x < 192; ++x)
            cover[std::size_t(y) * 256 + std::size_t(x)] = 0.0;
    const DataChannel coverage = makeChannel(256, 192, TypeU8, cover);
    tRegion<int> region;
    // Together the rectangles span the full width of rows 20 to 179, with a seam at column 100 in
    // the middle of a tile. Rows above and below must stay as they were.
    region.Include(RectT<int>(0, 20, 100, 180));
    region.Include(RectT<int>(100, 20, 256, 180));

    struct Run
    {
        const char* name;
        int seed;
        PointT<int> alphaOffset;
    };
    // Shifting the coverage by (64, 16) moves its transparent column to columns 192 to 255 and
    // leaves columns 0 to 63 and rows 0 to 15 without any coverage, so only columns 64 to 191 can
    // receive the layer.
    const Run runs[] = {{"seed 0", 0, {0, 0}}, {"seed 7", 7, {0, 0}}, {"coverage shifted", 0, {64, 16}}};
    std::vector<std::vector<bool>> patterns;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        auto dissolve = [&](const tRegion<int>& where, PixelPlane& plane) {
            ApplyCombinerFunction(plane, where, src.plane, rgba, &coverage, {0, 0}, run.alphaOffset, 0.5f,
                                  LayerCombiner::Dissolve, true, run.seed);
        };
        PixelPlane got = dst.plane;
        dissolve(region, got);
        PixelPlane again = dst.plane;
        dissolve(region, again);
        // Both runs start from the same destination and share the seed, so a difference could only
        // come from state carried over between calls.
        EXPECT_EQ(allBytes(got), allBytes(again));

        std::map<Channel, std::vector<double>> out;
        for (Channel id : rgba)
            out[id] = readSamples(*got.channelReadOnly(id));
        std::vector<bool> copied(std::size_t(256) * 192, false);
        // Copied pixels and pixels seen, per band of 16 rows.
        int copiedIn[12] = {}, seenIn[12] = {};
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) {
                const std::size_t i = std::size_t(y) * 256 + std::size_t(x);
                bool same = true, fromSrc = true;
                for (Channel id : {Red, Green, Blue}) {
                    same = same && out[id][i] == dst.raw.at(id)[i];
                    fromSrc = fromSrc && out[id][i] == src.raw.at(id)[i];
                }
                const bool sameAlpha = out[Alpha][i] == dst.raw.at(Alpha)[i];
                const int ax = x - run.alphaOffset.x;
                const int ay = y - run.alphaOffset.y;
                const bool inRegion = region.intersects(RectT<int>(x, y, x + 1, y + 1));
                // The sign checks come first so that the index is formed only from valid
                // positions. No upper check is needed while the offsets are not negative, because
                // ax and ay then never exceed x and y.
                const bool covered = inRegion && ax >= 0 && ay >= 0
                                     && cover[std::size_t(ay) * 256 + std::size_t(ax)] != 0.0;
                if (!covered) {
                    ASSERT_TRUE(same && sameAlpha) << x << "," << y;
                    continue;
                }
                ++seenIn[y / 16];
                // Either the layer's colour at full alpha, or the destination as it was.
                ASSERT_TRUE((fromSrc && out[Alpha][i] == 255.0) || (same && sameAlpha)) << x << "," << y;
                // A pixel where layer and destination agree at full alpha fits both outcomes. It
                // is counted as not copied, which with random content hardly moves the share
                // measured below.
                copied[i] = fromSrc && out[Alpha][i] == 255.0 && !(same && sameAlpha);
                copiedIn[y / 16] += copied[i] ? 1 : 0;
            }
        // About half of every covered part passes at opacity 0.5, up to the region's first rows.
        for (int band = 0; band < 12; ++band)
            if (seenIn[band] > 0) {
                // The smallest band is rows 176 to 179 under the shifted coverage, with 4 x 128 =
                // 512 pixels; a tolerance of 0.07 accepts 221 to 291 copies there. Bands without
                // covered pixels are skipped, which also avoids dividing by zero.
                EXPECT_NEAR(double(copiedIn[band]) / seenIn[band], 0.5, 0.07) << "rows from " << band * 16;
            }
        patterns.push_back(copied);
    }
    // Only the first two runs are compared, as they differ in nothing but the seed. The third has
    // other coverage and would differ anyway.
    EXPECT_NE(patterns[0], patterns[1]);
}

// The stand-in alpha of a destination without one: full over the whole tiles that meet the
// region (all of them the one shared uniform tile), zero elsewhere.
TEST(ApplyCombinerFunctionTest, ScratchOpaqueAlphaCoversWholeTilesOnly)
{
    struct Case
    {
        const char* name;
        RectT<int> rect;
        RectT<int> tiles; // in tile numbers
    };
    // The tile ranges are half-open, like the rectangles. For "inside", columns 70 to 129 touch
    // tiles 1 and 2 and rows 10 to 69 touch tiles 0 and 1. The channel of 300 x 200 has 5 x 4
    // tiles, so the last two cases are also cut at its borders.
    const Case cases[] = {
        {"inside", {70, 10, 130, 70}, {1, 0, 3, 2}},
        {"on the grid", {64, 64, 128, 128}, {1, 1, 2, 2}},
        {"one pixel", {191, 127, 192, 128}, {2, 1, 3, 2}},
        {"from outside", {-5, -70, 1, 1}, {0, 0, 1, 1}},
        {"past the edge", {250, 150, 400, 300}, {3, 2, 5, 4}},
    };
    for (ChannelType type : kTypes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + nameOf(type));
            tRegion<int> region;
            region.Include(c.rect);
            const DataChannel opaque = Nurvo::Document::OpaqueChannel(SizeT<int>(300, 200), type, region);
            EXPECT_EQ(opaque.size(), SizeT<int>(300, 200));
            EXPECT_EQ(opaque.type(), type);
            const void* shared = nullptr;
            for (int t = 0; t < opaque.tileCount(); ++t) {
                const PointT<int> at = opaque.tilePoint(t);
                const bool full = at.x >= c.tiles.x0 && at.x < c.tiles.x1 && at.y >= c.tiles.y0 && at.y < c.tiles.y1;
                // Tiles outside the region must be uniform as well; getTileMonotoneValue below is
                // asked for the single value of the tile.
                ASSERT_TRUE(opaque.isTileMonotone(t)) << t;
                // The 0xAA filler matches neither zero nor a full sample, so a byte that was never
                // written fails the comparison. Bytes beyond the element size are cut off before
                // comparing.
                std::vector<unsigned char> value(4, 0xAA);
                opaque.getTileMonotoneValue(t, value.data());
                value.resize(std::size_t(opaque.elementSize()));
                std::vector<unsigned char> want = fullValue(type);
                want.resize(value.size());
                if (!full)
                    std::fill(want.begin(), want.end(), 0);
                EXPECT_EQ(value, want) << "tile " << at.x << "," << at.y;
                // Edge tiles are checked for their value but not for sharing. The first full inner
                // tile supplies the pointer the later ones must match, so a case with just one
                // such tile proves nothing about sharing.
                if (full && !opaque.isEdgeTile(t)) {
                    if (!shared)
                        shared = opaque.pointer_by_number(t).get();
                    EXPECT_EQ(opaque.pointer_by_number(t).get(), shared) << "tile " << at.x << "," << at.y;
                }
            }
        }
}

}  // namespace ApplyCombinerFunctionTestFile
} // namespace
