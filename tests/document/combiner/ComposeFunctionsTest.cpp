// The compose functions through LayerCombiner::Apply: Normal against a per-pixel source-over in
// double precision and, byte for byte, against its definition (the Normal blend run channel by
// channel, then the alpha union) on both roads; which channels a call may change; Dissolve.

#include "document/combiner/ComposeFunctions.h"
#include "document/combiner/LayerCombiner.h"

#include "datastorage/blend/SeparableModesReference.h"
#include "document/combiner/CompositingTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace CompositingTest;
using Nurvo::Document::LayerCombiner;

namespace {
namespace ComposeFunctionsTestFile {

// Checks composed planes against independently computed answers, starting from random planes kept
// together with their raw samples. A test draws a destination, a layer and a coverage, hands a
// copy of the destination to apply, which edits it in place through a new combiner, and compares
// the result with the untouched original or with a reference. For Normal the reference is twofold:
// composeByDefinition gives the exact bytes, sourceOver the expected values within a tolerance.
// The pixel loops walk destination coordinates and subtract the offset to reach the layer, so a
// pixel may have a layer sample, coverage alone, or neither.
constexpr int kDstW = 150;
constexpr int kDstH = 130;
constexpr int kSrcW = 140;
constexpr int kSrcH = 120;

const ChannelSet kRGB{Red, Green, Blue};
const ChannelSet kRGBA{Red, Green, Blue, Alpha};

// All of dst but its bottom-right corner, so that pixels outside the region are seen too.
tRegion<int> testRegion()
{
    // Rows 0 to 127 are in over the full width, rows 128 and 129 only in columns 5 to 89. Those
    // last two rows therefore have untouched pixels on both sides of the region.
    tRegion<int> region;
    region.Include(RectT<int>(0, 0, kDstW, 128));
    region.Include(RectT<int>(5, 128, 90, kDstH));
    return region;
}

// The definition: the Normal blend over each colour channel of `channels` that both planes have,
// then, when `channels` holds Alpha, the alpha union; separate engine runs.
void composeByDefinition(PixelPlane& dst, const tRegion<int>& region, const PixelPlane& src, PointT<int> offset,
                         const ChannelSet& channels, const DataChannel& alpha, float opacity, bool alphaFromSource)
{
    // A coverage that comes with the layer moves by the layer's offset; one given in destination
    // coordinates stays where it is.
    const PointT<int> alphaAt = alphaFromSource ? offset : PointT<int>(0, 0);
    const bool unite = channels.contains(Alpha);
    // The destination must have Alpha here even when it is not to be changed, because the blend
    // reads it as the bottom coverage and its type picks the engine run.
    const DataChannel* bottomAlpha = unite ? dst.channelReadWrite(Alpha) : dst.channelReadOnly(Alpha);
    const ChannelType d = dst.colorChannelType();
    const SmartPtr<BaseDataProcessing> blend =
        GetDataProcessing_blend(d, d, bottomAlpha->type(), src.colorChannelType(), alpha.type());
    // A fatal assertion leaves only this helper, not the test that called it, and it needs a
    // function returning void.
    ASSERT_TRUE(blend);
    blend->setOpacity(opacity);
    for (Channel id : channels.filter(FilterColor)) {
        // A channel that either plane lacks is skipped, so the destination keeps its own samples
        // there.
        if (!dst.hasChannel(id) || !src.hasChannel(id))
            continue;
        DataChannel* result = dst.channelReadWrite(id);
        // The run works in place: the same channel is the result and the bottom colour operand.
        DataProcessingResult r = resultOver(*result, region);
        // Operands go bottom colour, bottom alpha, layer colour, coverage. The layer colour is
        // shifted by the offset in both cases, while the coverage follows alphaAt.
        DataProcessing(*blend, r, argumentOf(*result), argumentOf(*bottomAlpha),
                       argumentOf(*src.channelReadOnly(id), offset), argumentOf(alpha, alphaAt), nullptr);
    }
    // The union comes after the colour loop because the blends must read the bottom alpha as it
    // was before the layer was added. Uniting first would weight the old colour by the new alpha.
    if (!unite)
        return;
    const SmartPtr<BaseDataProcessing> union_ =
        GetDataProcessing_alpha_blend(bottomAlpha->type(), bottomAlpha->type(), alpha.type());
    union_->setOpacity(opacity);
    // The alpha is united in place too. Layer colours take no part, so the alpha also grows where
    // there is coverage but no layer sample.
    DataChannel* result = dst.channelReadWrite(Alpha);
    DataProcessingResult r = resultOver(*result, region);
    DataProcessing(*union_, r, argumentOf(*result), argumentOf(alpha, alphaAt), nullptr);
}

// Runs one compose call with settings of its own. The offset is the destination position of the
// layer's pixel (0, 0), and a null alpha asks for full coverage.
void apply(LayerCombiner::eMode mode, float opacity, PixelPlane& dst, const tRegion<int>& region,
           const PixelPlane& src, PointT<int> offset, const ChannelSet& channels, const DataChannel* alpha,
           bool alphaFromSource)
{
    // A new combiner for each call keeps the mode and opacity of one call out of the next.
    LayerCombiner combiner;
    combiner.SetMode(mode);
    combiner.SetOpacityCoeff(opacity);
    combiner.Apply(dst, region, src, offset, channels, alpha, alphaFromSource);
}

// Half-open bounds test in the channel's own coordinates: a width of 140 accepts x from 0 to 139.
bool inside(const DataChannel& c, int x, int y)
{
    return x >= 0 && y >= 0 && x < c.width() && y < c.height();
}

// Goes through the combinations of destination, layer and coverage types. Each result must first
// match the definition byte for byte and is then checked pixel by pixel against the formula, so an
// error shared by both engine runs would still show.
TEST(ComposeFunctionsTest, NormalIsSourceOverAndEqualsItsEngineRunsForEveryTypeAndPlacement)
{
    struct Placement
    {
        PointT<int> offset;
        bool alphaFromSource;
    };
    // Each offset is used with both kinds of coverage. At (64, -64) the 140 x 120 layer reaches
    // destination columns 64 to 149 and rows 0 to 55; at (37, -5) it reaches columns 37 to 149 and
    // rows 0 to 114.
    const Placement placements[] = {{{0, 0}, false}, {{0, 0}, true},   {{64, -64}, false},
                                    {{64, -64}, true}, {{37, -5}, false}, {{37, -5}, true}};
    const tRegion<int> region = testRegion();
    for (ChannelType d : kTypes)
        for (ChannelType s : kTypes)
            for (ChannelType c : kTypes) {
                // The seed depends on the three types alone, so a failing combination draws the
                // same data whatever ran before it.
                std::mt19937 rng(unsigned(-d * 9 - s * 3 - c));
                const LayerPlane dst = randomPlane(kRGBA, d, kDstW, kDstH, rng);
                const LayerPlane src = randomPlane(kRGB, s, kSrcW, kSrcH, rng);
                // There is one coverage in the layer's size and one in the destination's, because
                // the flag decides in which coordinates it is read.
                const RawChannel coverageInSrc = randomChannel(c, kSrcW, kSrcH, rng);
                const RawChannel coverageInDst = randomChannel(c, kDstW, kDstH, rng);
                const bool integerWorkingType = widerOf(widerOf(d, s), c) != TypeF32;
                for (const Placement& at : placements)
                    for (const ChannelSet& channels : {kRGBA, kRGB})
                        for (float opacity : {0.5f, 1.0f}) {
                            SCOPED_TRACE(typesName({d, s, c}) + " offset " + std::to_string(at.offset.x) + ","
                                         + std::to_string(at.offset.y) + (at.alphaFromSource ? " from source" : "")
                                         + (channels.contains(Alpha) ? " with alpha" : "") + " opacity "
                                         + std::to_string(opacity));
                            const RawChannel& coverage = at.alphaFromSource ? coverageInSrc : coverageInDst;
                            // Declared outside the loop so that the last result, from the pass
                            // that does not force the scalar road, is still there for the
                            // per-pixel check.
                            PixelPlane got;
                            for (bool scalar : {true, false}) {
                                // Must live across both apply and composeByDefinition: the bytes
                                // are compared between runs on the same road, not between the two
                                // roads.
                                const ForceScalar road(scalar);
                                got = dst.plane;
                                apply(LayerCombiner::Normal, opacity, got, region, src.plane, at.offset, channels,
                                      &coverage.channel, at.alphaFromSource);
                                PixelPlane want = dst.plane;
                                composeByDefinition(want, region, src.plane, at.offset, channels, coverage.channel,
                                                    opacity, at.alphaFromSource);
                                // All channels are compared, and the pixels outside the region
                                // with them, so a stray write fails here as well.
                                ASSERT_EQ(allBytes(got), allBytes(want)) << (scalar ? "scalar" : "sse2");
                            }

                            const double colourTolerance =
                                opacityProductBound(stepOf(widerOf(d, s), d), integerWorkingType, opacity);
                            const double alphaTolerance = stepOf(TypeF32, d);
                            const std::vector<double> gotAlpha = readSamples(*got.channelReadOnly(Alpha));
                            std::array<std::vector<double>, 3> gotColour;
                            for (int k = 0; k < 3; ++k)
                                gotColour[std::size_t(k)] = readSamples(*got.channelReadOnly(Channel(Red + k)));
                            for (int y = 0; y < kDstH; ++y)
                                for (int x = 0; x < kDstW; ++x) {
                                    const std::size_t i = std::size_t(y) * kDstW + std::size_t(x);
                                    const int sx = x - at.offset.x;
                                    const int sy = y - at.offset.y;
                                    const int ax = at.alphaFromSource ? sx : x;
                                    const int ay = at.alphaFromSource ? sy : y;
                                    // Covered means that the pixel is in the region and the
                                    // coverage has a sample for it.
                                    const bool covered =
                                        region.intersects(RectT<int>(x, y, x + 1, y + 1)) && inside(coverage.channel, ax, ay);
                                    // Layered also needs a colour sample. With offset (64, -64)
                                    // and a coverage in destination coordinates, pixel (10, 10)
                                    // maps to layer x = -54: it is covered but not layered, so its
                                    // alpha grows and its colour stays.
                                    const bool layered = covered && inside(*src.plane.channelReadOnly(Red), sx, sy);
                                    const double ab = dst.unitAt(Alpha, x, y);
                                    // The row length comes from the coverage itself, since it is
                                    // 140 or 150 depending on which coverage is in use.
                                    const double as =
                                        covered ? coverage.raw[std::size_t(ay) * std::size_t(coverage.channel.width())
                                                               + std::size_t(ax)]
                                                      / maxOf(c)
                                                : 0.0;
                                    for (int k = 0; k < 3; ++k) {
                                        const Channel id = Channel(Red + k);
                                        const double before = dst.raw.at(id)[i];
                                        if (!layered) {
                                            ASSERT_EQ(gotColour[std::size_t(k)][i], before) << x << "," << y;
                                            continue;
                                        }
                                        // The opacity scales the coverage, not the colour. With cb
                                        // 0, ab 0.5, cs 1, as 0.5 and opacity 0.5 the top counts
                                        // 0.25, the union is 0.5 + 0.25 - 0.125 = 0.625 and the
                                        // colour 0.25 / 0.625 = 0.4.
                                        const Over want = sourceOver(before / maxOf(d), ab, src.unitAt(id, sx, sy), as,
                                                                     opacity);
                                        // Without coverage the colour is not defined.
                                        if (want.alpha > 0.0) {
                                            ASSERT_NEAR(gotColour[std::size_t(k)][i] / maxOf(d), want.colour,
                                                        colourTolerance)
                                                << x << "," << y << " channel " << k;
                                        }
                                    }
                                    // The alpha goes by covered rather than layered, and the
                                    // colours passed as 0 do not enter the union. If the call did
                                    // not choose Alpha, the old samples must be there exactly.
                                    if (covered && channels.contains(Alpha))
                                        ASSERT_NEAR(gotAlpha[i] / maxOf(d), sourceOver(0, ab, 0, as, opacity).alpha,
                                                    alphaTolerance)
                                            << x << "," << y;
                                    else
                                        ASSERT_EQ(gotAlpha[i], dst.raw.at(Alpha)[i]) << x << "," << y;
                                }
                        }
            }
}

// A mode run on complemented colours and complemented back, as these modes run over CMYK: in the
// composite that is the blend 1 - B(1 - Cb, 1 - Cs).
template <ModesReference::BlendFunction B>
double onComplements(double cb, double cs)
{
    // For a difference blend |a - b| with cb 0.2 and cs 0.5 this is 1 - |0.8 - 0.5| = 0.7.
    return 1.0 - B(1.0 - cb, 1.0 - cs);
}

// Which channels a call may change, and opacity 0, which changes none (Dissolve leaves the
// opacity to its caller).
// A displaced layer with partial alpha, at an opacity below 1, in each separable mode over RGBA
// and over CMYK, where the darkening and lightening modes trade places (the colours measure ink).
TEST(ComposeFunctionsTest, SeparableModesFollowTheW3CReferenceAndSwapOverCmyk)
{
    using namespace ModesReference;
    struct ModeCase
    {
        LayerCombiner::eMode mode;
        // Reference blend for each space, given the samples as stored, except where the flag below
        // complements them first.
        BlendFunction rgb, cmyk;
        // Over CMYK the mode runs on the complemented colours and complements its composite.
        bool invertedOverCmyk = false;
    };
    // The first six entries swap partners over CMYK because complementing one gives the other: 1 -
    // (1 - a)(1 - b) is Screen written with Multiply. The onComplements entries change just the
    // blend term, whereas the flag on LinearDodge complements both inputs and the finished
    // composite.
    const ModeCase modes[] = {
        {LayerCombiner::Darken, darken, lighten},
        {LayerCombiner::Multiply, multiply, screen},
        {LayerCombiner::Lighten, lighten, darken},
        {LayerCombiner::Screen, screen, multiply},
        {LayerCombiner::ColorBurn, colorBurn, colorDodge},
        {LayerCombiner::ColorDodge, colorDodge, colorBurn},
        {LayerCombiner::LinearDodge, linearDodge, linearDodge, true},
        {LayerCombiner::Overlay, overlay, overlay},
        {LayerCombiner::SoftLight, softLight, softLight},
        {LayerCombiner::HardLight, hardLight, hardLight},
        {LayerCombiner::Difference, difference, onComplements<difference>},
        {LayerCombiner::Exclusion, exclusion, onComplements<exclusion>},
        {LayerCombiner::Subtract, subtract, onComplements<subtract>},
        {LayerCombiner::Divide, divide, onComplements<divide>},
    };
    const ChannelSet kCMYKA{Cyan, Magenta, Yellow, Black, Alpha};
    const PointT<int> offset(37, -5);
    const float opacity = 0.6f;
    tRegion<int> region;
    region.Include(RectT<int>(0, 0, kDstW, kDstH));
    for (const ModeCase& m : modes)
        for (const ChannelSet* space : {&kRGBA, &kCMYKA}) {
            // The spaces are told apart by address, so the loop must hold pointers to the two sets
            // and not copies.
            const bool cmyk = space == &kCMYKA;
            SCOPED_TRACE(std::to_string(int(m.mode)) + (cmyk ? " over CMYK" : " over RGB"));
            // Doubling the mode leaves the lowest bit for the space, which gives each pair of mode
            // and space its own seed.
            std::mt19937 rng(unsigned(m.mode) * 2u + unsigned(cmyk));
            const LayerPlane dst = randomPlane(*space, TypeU8, kDstW, kDstH, rng);
            const LayerPlane src = randomPlane(*space, TypeU8, kSrcW, kSrcH, rng);
            PixelPlane got = dst.plane;
            // The layer's own Alpha is the coverage, so it has to move with the layer, hence the
            // true.
            apply(m.mode, opacity, got, region, src.plane, offset, *space, src.plane.channelReadOnly(Alpha), true);
            const std::vector<double> alpha = readSamples(*got.channelReadOnly(Alpha));
            for (Channel id : space->filter(FilterColor)) {
                const std::vector<double> colour = readSamples(*got.channelReadOnly(id));
                for (int y = 0; y < kDstH; ++y)
                    for (int x = 0; x < kDstW; ++x) {
                        const std::size_t i = std::size_t(y) * kDstW + std::size_t(x);
                        const int sx = x - offset.x, sy = y - offset.y;
                        // Colour and coverage end at the same edge here, so outside it neither
                        // colour nor alpha may change.
                        if (sx < 0 || sy < 0 || sx >= kSrcW || sy >= kSrcH) {
                            ASSERT_EQ(colour[i], dst.raw.at(id)[i]) << x << "," << y;
                            ASSERT_EQ(alpha[i], dst.raw.at(Alpha)[i]) << x << "," << y;
                            continue;
                        }
                        const double ab = dst.unitAt(Alpha, x, y);
                        // The reference call takes no opacity, so it is multiplied into the
                        // layer's alpha first: a sample of 255 counts as 0.6.
                        const double as = src.unitAt(Alpha, sx, sy) * double(opacity);
                        const bool inverted = cmyk && m.invertedOverCmyk;
                        const double cb = dst.unitAt(id, x, y), cs = src.unitAt(id, sx, sy);
                        // For the inverted mode a stored ink of 0.2 goes in as 0.8, and the last
                        // argument has the composite complemented back.
                        const Composite want = separable(cmyk ? m.cmyk : m.rgb, inverted ? 1.0 - cb : cb, ab,
                                                         inverted ? 1.0 - cs : cs, as, inverted);
                        // The expected value is rounded to a whole 8-bit sample and one step
                        // either way is allowed: 127.4 becomes 127 and accepts 126 to 128.
                        ASSERT_NEAR(colour[i], std::nearbyint(want.colour * 255.0), 1.0)
                            << "channel " << int(id) << " at " << x << "," << y;
                        ASSERT_NEAR(alpha[i], std::nearbyint(want.alpha * 255.0), 1.0) << x << "," << y;
                    }
            }
        }
}

TEST(ComposeFunctionsTest, OnlyTheChosenColourChannelsAndAlphaChange)
{
    // Mask and UserType0 are no colour channels. They appear in none of the expected sets below,
    // not even when the call names them and the layer has them.
    const ChannelSet dstIds{Red, Green, Blue, Alpha, Mask, UserType0};
    struct Case
    {
        const char* name;
        ChannelSet srcIds;
        ChannelSet channels;
        float opacity;
        ChannelSet changedNormal;
        ChannelSet changedDissolve;
    };
    // An opacity of 0 separates the modes: Normal changes nothing, Dissolve still changes
    // everything it composes. A layer without Blue leaves Blue alone although it was chosen, yet
    // the alphas are united.
    const Case cases[] = {
        {"all", {Red, Green, Blue, Mask, UserType0}, dstIds, 0.8f, {Red, Green, Blue, Alpha}, {Red, Green, Blue, Alpha}},
        {"opacity 0", {Red, Green, Blue}, dstIds, 0.0f, {}, {Red, Green, Blue, Alpha}},
        {"red and alpha", {Red, Green, Blue}, {Red, Alpha}, 0.8f, {Red, Alpha}, {Red, Alpha}},
        {"layer without blue", {Red, Green}, kRGBA, 0.8f, {Red, Green, Alpha}, {Red, Green, Alpha}},
        {"colour without alpha", {Red, Green, Blue}, kRGB, 0.8f, kRGB, kRGB},
        {"non-colour only", {Red, Green, Blue, Mask, UserType0}, {Mask, UserType0}, 1.0f, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reseeding and drawing the destination first gives every case the same destination,
        // whatever channels its layer has.
        std::mt19937 rng(5);
        const LayerPlane dst = randomPlane(dstIds, TypeU8, 128, 128, rng);
        const LayerPlane src = randomPlane(c.srcIds, TypeU8, 128, 128, rng);
        // A coverage that is nowhere 0: every composed channel changes somewhere.
        std::vector<double> raw(128 * 128);
        for (double& v : raw)
            v = double(1 + rng() % 255);
        const DataChannel coverage = makeChannel(128, 128, TypeU8, raw);
        tRegion<int> region;
        region.Include(RectT<int>(0, 0, 128, 128));
        for (LayerCombiner::eMode mode : {LayerCombiner::Normal, LayerCombiner::Dissolve}) {
            PixelPlane got = dst.plane;
            apply(mode, c.opacity, got, region, src.plane, {0, 0}, c.channels, &coverage, false);
            const ChannelSet& changed = mode == LayerCombiner::Normal ? c.changedNormal : c.changedDissolve;
            // Comparing the two truth values tests both directions: a listed channel must differ
            // from the original and an unlisted one must not.
            for (Channel id : dstIds)
                EXPECT_EQ(bytesOf(got, id) != bytesOf(dst.plane, id), changed.contains(id))
                    << "mode " << mode << " channel " << id;
        }
    }
}

// Dissolve copies the layer's colour wherever the (dissolved) coverage is not zero and unites the
// alphas at full strength, whatever the opacity; a zero coverage changes nothing.
TEST(ComposeFunctionsTest, DissolveCopiesWhereCoveredAndUnitesAtFullStrength)
{
    std::mt19937 rng(11);
    for (ChannelType d : kTypes) {
        SCOPED_TRACE(nameOf(d));
        const LayerPlane dst = randomPlane(kRGBA, d, kDstW, kDstH, rng);
        // The layer stays 8-bit whatever the destination's type, so the copied colour has to be
        // converted as well.
        const LayerPlane src = randomPlane(kRGB, TypeU8, kDstW, kDstH, rng);
        std::vector<double> raw(std::size_t(kDstW) * kDstH);
        // Dissolved coverage is either full or zero, drawn here with even odds.
        for (double& v : raw)
            v = rng() % 2 ? 255.0 : 0.0;
        const DataChannel dissolved = makeChannel(kDstW, kDstH, TypeU8, raw);
        const PointT<int> offset(3, -2);
        PixelPlane got = dst.plane;
        // An opacity of 0.25 would show in the result if Dissolve applied it.
        apply(LayerCombiner::Dissolve, 0.25f, got, testRegion(), src.plane, offset, kRGBA, &dissolved, false);
        const tRegion<int> region = testRegion();
        const std::vector<double> alpha = readSamples(*got.channelReadOnly(Alpha));
        const std::vector<double> red = readSamples(*got.channelReadOnly(Red));
        for (int y = 0; y < kDstH; ++y)
            for (int x = 0; x < kDstW; ++x) {
                const std::size_t i = std::size_t(y) * kDstW + std::size_t(x);
                const bool covered = region.intersects(RectT<int>(x, y, x + 1, y + 1)) && raw[i] != 0.0;
                const int sx = x - offset.x;
                const int sy = y - offset.y;
                // The coverage is in destination coordinates and the layer is shifted by (3, -2),
                // so columns 0 to 2 and rows 128 and 129 have no layer sample. Where they are
                // covered, red stays and the alpha still becomes full.
                const bool layered = covered && sx >= 0 && sx < kDstW && sy >= 0 && sy < kDstH;
                const double wantRed = layered ? rawOf(d, src.unitAt(Red, sx, sy)) : dst.raw.at(Red)[i];
                ASSERT_NEAR(red[i], wantRed, d == TypeF32 ? 1e-6 : 0.0) << x << "," << y;
                // With full coverage the union is ab + 1 - ab = 1 for any ab, hence the type's
                // maximum.
                ASSERT_NEAR(alpha[i], covered ? maxOf(d) : dst.raw.at(Alpha)[i], d == TypeF32 ? 1e-6 : 0.0)
                    << x << "," << y;
            }

        const DataChannel nothing(SizeT<int>(kDstW, kDstH), TypeU8);
        PixelPlane untouched = dst.plane;
        // Full opacity, so that only the zero coverage can be the reason nothing changes.
        apply(LayerCombiner::Dissolve, 1.0f, untouched, testRegion(), src.plane, offset, kRGBA, &nothing, false);
        EXPECT_EQ(allBytes(untouched), allBytes(dst.plane));
    }
}

// Where the callers' inputs stop short: a destination without Alpha counts as opaque and a
// missing coverage as full.
TEST(ComposeFunctionsTest, MissingAlphasCountAsOpaque)
{
    std::mt19937 rng(17);
    const LayerPlane dst = randomPlane(kRGB, TypeU8, kDstW, kDstH, rng);
    const LayerPlane src = randomPlane(kRGB, TypeU8, kDstW, kDstH, rng);
    const RawChannel coverage = randomChannel(TypeU8, kDstW, kDstH, rng);
    const std::vector<double> full(std::size_t(kDstW) * kDstH, 255.0);
    // Used twice: as the explicit Alpha of a destination that had none, and as the explicit full
    // coverage.
    const DataChannel opaque = makeChannel(kDstW, kDstH, TypeU8, full);
    const tRegion<int> region = testRegion();

    PixelPlane withoutAlpha = dst.plane;
    // Alpha is asked for although the destination lacks it. The call must neither fail nor add the
    // channel, which is checked below.
    apply(LayerCombiner::Normal, 0.7f, withoutAlpha, region, src.plane, {0, 0}, kRGBA, &coverage.channel, false);
    PixelPlane withOpaqueAlpha = dst.plane;
    withOpaqueAlpha.addChannel(Alpha, opaque);
    apply(LayerCombiner::Normal, 0.7f, withOpaqueAlpha, region, src.plane, {0, 0}, kRGBA, &coverage.channel, false);
    EXPECT_FALSE(withoutAlpha.hasChannel(Alpha));
    // Only the colours are compared, because one of the two planes has an extra Alpha.
    for (Channel id : kRGB)
        EXPECT_EQ(bytesOf(withoutAlpha, id), bytesOf(withOpaqueAlpha, id)) << id;

    PixelPlane noCoverage = dst.plane;
    apply(LayerCombiner::Normal, 0.7f, noCoverage, region, src.plane, {0, 0}, kRGB, nullptr, true);
    PixelPlane fullCoverage = dst.plane;
    // Planes and coverage have the same size and the offset is 0, so reading the coverage in layer
    // coordinates gives a full sample at every pixel, as the missing one should.
    apply(LayerCombiner::Normal, 0.7f, fullCoverage, region, src.plane, {0, 0}, kRGB, &opaque, true);
    EXPECT_EQ(allBytes(noCoverage), allBytes(fullCoverage));
}

}  // namespace ComposeFunctionsTestFile
} // namespace
