/*
 * Checks how cAdjustLayerSG composes an adjustment layer over a picture below it, comparing the
 * output with values worked out per pixel or with a second node. adjustLayer builds the layer,
 * backdrop the picture, and compose drives one run: CollectDirty folds the layer's state into the
 * node, then Compose changes a copy of the picture. A test assigns currentLayer and calls
 * InitCache before that run. The tests cover masks, opacity, channel types, dissolve,
 * recomputation after a change and a stopped run. What links successive runs of one node is its
 * cache with the dirty marks, which several tests read directly.
 */
#include "document/scenegraph/AdjustLayerSG.h"

#include "document/adjust/AdjustLayer.h"
#include "document/combiner/LayerCombiner.h"

#include "document/scenegraph/TestAdjustments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace Nurvo::Test {
namespace {
namespace AdjustLayerSGTestFile {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::ChannelsDirty;
using DataStorage::ChannelType;
using DataStorage::PixelFormat;
using Document::AdjustLayer;
using Document::LayerCombiner;
using Document::Detail::cAdjustLayerSG;
using Reference::InvertAdjustment;
using Reference::MeanAdjustment;

const SizeT<int> kDoc(300, 200);
const ChannelSet kRGBA{Channel::Red, Channel::Green, Channel::Blue, Channel::Alpha};
const ChannelSet kRGB{Channel::Red, Channel::Green, Channel::Blue};
// Where the layers below have composed something.
const RectT<int> kBelow(40, 30, 260, 170);
// The mask's zero part, in document coordinates; elsewhere it varies.
const RectT<int> kMaskZero(0, 0, 150, 200);

// Invert and InvertInFloat share one expected result, 1 - value, and differ in the floatWork flag.
// Mean gives each colour channel the average of the three, so its result for one channel depends
// on the others too.
enum class Kind { Invert, InvertInFloat, Mean };

// `strength` reaches the two inverting kinds and is ignored for Mean. The expected values in the
// tests assume the default of 1.0; 0.5 serves to get parameters that differ.
shared_ptr<Document::Adjustment> adjustmentOf(Kind kind, double strength = 1.0)
{
    if (kind == Kind::Mean)
        return shared_ptr<Document::Adjustment>(new MeanAdjustment());
    auto* invert = new InvertAdjustment();
    invert->strength = strength;
    invert->floatWork = kind == Kind::InvertInFloat;
    return shared_ptr<Document::Adjustment>(invert);
}

shared_ptr<AdjustLayer> adjustLayer(const shared_ptr<Document::Adjustment>& adjustment, LayerCombiner::eMode mode,
                                    float opacity, bool masked)
{
    shared_ptr<AdjustLayer> layer(new AdjustLayer());
    layer->SetId(9);
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetAdjustment(adjustment);
    shared_ptr<LayerCombiner> combiner(new LayerCombiner());
    combiner->SetMode(mode);
    combiner->SetOpacityCoeff(opacity);
    layer->SetCombiner(combiner);
    ChannelSet blend = kRGBA;
    if (masked) {
        DenseChannel values(kDoc.width, kDoc.height, DataStorage::TypeU8);
        pattern(values, RectT<int>(kDoc), 3);
        SharedPtr<DataChannel> mask = channelFrom(values);
        // This has to follow the pattern, which fills the whole mask: it overwrites the columns 0
        // to 149 afterwards.
        mask->fillRect(kMaskZero, nullptr);
        layer->SetMask(mask);
        // With a zero offset, mask and document coordinates coincide, so the tests can index the
        // mask with the same x and y as the picture.
        layer->SetMaskOffset(PointT<int>(0, 0));
        blend.addChannel(Channel::Mask);
    }
    layer->SetBlendChannels(blend);
    return layer;
}

// A backdrop of `type` that differs at every position, opaque in its upper half, partly
// transparent below and fully transparent in a band.
PixelPlane backdrop(ChannelType type)
{
    PixelPlane plane(kRGBA, type, kDoc, {});
    // The old sample is ignored: the picture depends on channel and position alone, so calls with
    // the same type give the same plane.
    for (Channel c : kRGBA)
        Reference::mapChannel(plane, c, Reference::regionOf(RectT<int>(kDoc)), [c](double, int x, int y) {
            // kBelow spans the rows 30 to 169 and so crosses all three alpha bands. In the middle
            // band, position (40, 110) gets (280 + 330) % 256 = 98, that is 98/255.
            if (c == Channel::Alpha)
                return y < 100 ? 1.0 : y < 150 ? double((x * 7 + y * 3) % 256) / 255.0 : 0.0;
            // The term with the channel number shifts the colour channels against each other, so
            // mixing them up would show in the comparison.
            return double((x * 7 + y * 13 + int(c) * 31) % 256) / 255.0;
        });
    return plane;
}

PixelFormat formatOf(ChannelType type)
{
    return PixelFormat(kRGBA, type);
}

// Folds the layer's state into the node (with what changed below) and composes the request
// over a copy of `under`, something lying below within kBelow; `stopped` raises the stop flag
// first.
PixelPlane compose(cAdjustLayerSG& node, const PixelPlane& under, const ChannelsDirty& below = {},
                   bool stopped = false)
{
    // CollectDirty takes the set by non-const reference, hence the copy. It runs before Compose so
    // that the node knows what this run has to recompute.
    ChannelsDirty parent = below;
    node.CollectDirty(parent, true);
    DataStorage::PyramidPP target(under.pixelFormat(DataStorage::FilterAll), kDoc, {}, 64);
    // The target gets a copy, so `under` stays intact and can serve as the reference for the
    // result.
    target.levels()[0].plane() = under;
    // Compose may write to `bounds`. The check after the call demands that it comes back
    // unchanged: an adjustment adds no area to what lies below.
    RectT<int> bounds = kBelow;
    volatile int stop = stopped ? 1 : 0;
    Buffers buffers;
    ChannelsDirty all;
    // The request covers the whole document, more than kBelow, which leaves it to the node to
    // limit its work to `bounds`.
    all.Include(kRGBA, RectT<int>(kDoc));
    node.Compose(target.levels()[0], all, bounds, stop, buffers);
    EXPECT_EQ(bounds, kBelow);
    return target.levels()[0].plane();
}

double unitAt(const std::vector<double>& raw, ChannelType t, int x, int y)
{
    // Samples lie row by row: (10, 2) is at index 2 * 300 + 10 = 610. Dividing by the type's full
    // value makes results of different types comparable.
    return raw[std::size_t(y) * std::size_t(kDoc.width) + std::size_t(x)] / Reference::fullOf(t);
}

// Empty when every sample of `area` agrees with want(channel, x, y) (a unit value) within
// `lsb` steps of the type.
std::string expectPixels(const PixelPlane& got, const RectT<int>& area, double lsb,
                         const std::function<double(Channel, int, int)>& want)
{
    for (Channel c : kRGBA) {
        const ChannelType t = got.channelType(c);
        const std::vector<double> raw = OpTest::readSamples(*got.channelReadOnly(c));
        // Float samples get a fixed 1e-5 and ignore `lsb`. With a full value of 255 and `lsb` 1
        // the tolerance is about 0.0039; the added 1e-9 lets a difference of exactly one step pass
        // despite rounding in the doubles.
        const double tolerance = (t == DataStorage::TypeF32 ? 1e-5 : lsb / Reference::fullOf(t)) + 1e-9;
        for (int y = area.y0; y < area.y1; ++y)
            for (int x = area.x0; x < area.x1; ++x) {
                const double g = unitAt(raw, t, x, y), w = want(c, x, y);
                // Returning at the first mismatch keeps the failure message to one position
                // instead of thousands.
                if (std::fabs(g - w) > tolerance)
                    return "channel " + std::to_string(int(c)) + " at (" + std::to_string(x) + ", " +
                           std::to_string(y) + "): " + std::to_string(g) + ", want " + std::to_string(w);
            }
    }
    return "";
}

// Each case runs a new node once and checks the whole document twice: within one step against the
// blend formula, then exactly where nothing may change.
TEST(AdjustLayerSGTest, AdjustsWhatLiesBelowThroughMaskAndOpacityAndKeepsTheAlpha)
{
    struct Case
    {
        const char* name;
        Kind kind;
        ChannelType type;
        float opacity;
        bool masked;
    };
    const Case cases[] = {
        {"in place, 8-bit", Kind::Invert, DataStorage::TypeU8, 1.0f, false},
        {"in place, 16-bit at 0.6", Kind::Invert, DataStorage::TypeU16, 0.6f, false},
        {"in place, float, masked", Kind::Invert, DataStorage::TypeF32, 1.0f, true},
        {"on a float working copy, 8-bit at 0.6", Kind::InvertInFloat, DataStorage::TypeU8, 0.6f, false},
        {"on a float working copy, 16-bit, masked", Kind::InvertInFloat, DataStorage::TypeU16, 1.0f, true},
        {"own channel set, 8-bit, masked at 0.7", Kind::Mean, DataStorage::TypeU8, 0.7f, true},
        {"own channel set, 16-bit", Kind::Mean, DataStorage::TypeU16, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto adjustment = adjustmentOf(c.kind);
        const auto layer = adjustLayer(adjustment, LayerCombiner::Normal, c.opacity, c.masked);
        cAdjustLayerSG node(9, 0);
        node.currentLayer = layer;
        node.InitCache(formatOf(c.type), kDoc, {}, nullptr, {});
        const PixelPlane under = backdrop(c.type);
        const PixelPlane got = compose(node, under);

        // Decoding the channels once up front spares `want`, which runs for each pixel and
        // channel, from doing it again.
        std::map<Channel, std::vector<double>> raw;
        for (Channel ch : kRGBA)
            raw[ch] = OpTest::readSamples(*under.channelReadOnly(ch));
        std::vector<double> mask;
        if (c.masked)
            mask = OpTest::readSamples(*layer->Mask());
        // The expected blend. For example, a value of 0.2 below inverts to 0.8; at opacity 0.6
        // without a mask the result is 0.2 + (0.8 - 0.2) * 0.6 = 0.56. Alpha and positions outside
        // kBelow keep the value below.
        const auto want = [&](Channel ch, int x, int y) {
            const double cb = unitAt(raw[ch], c.type, x, y);
            if (ch == Channel::Alpha || !kBelow.contains(x, y))
                return cb;
            double adjusted = 1.0 - cb;
            // The mean reads all three colour channels of the picture below, whichever channel is
            // asked for: 0.3, 0.6 and 0.9 give 0.6 in each of them.
            if (c.kind == Kind::Mean)
                adjusted = (unitAt(raw[Channel::Red], c.type, x, y) + unitAt(raw[Channel::Green], c.type, x, y)
                            + unitAt(raw[Channel::Blue], c.type, x, y)) / 3.0;
            // The adjusted value passes through the type's raw scale before it is blended, so the
            // rounding of that step is part of the expectation.
            adjusted = Reference::rawOf(c.type, adjusted) / Reference::fullOf(c.type);
            const double k = double(c.opacity) * (c.masked ? unitAt(mask, DataStorage::TypeU8, x, y) : 1.0);
            return cb + (adjusted - cb) * k;
        };
        EXPECT_EQ(expectPixels(got, RectT<int>(kDoc), 1.0, want), "");
        // Exactly untouched where the mask is zero and outside what lies below.
        for (Channel ch : kRGBA) {
            const std::vector<double> g = OpTest::readSamples(*got.channelReadOnly(ch));
            for (int y = 0; y < kDoc.height; ++y)
                for (int x = 0; x < kDoc.width; ++x) {
                    // The comparison above would accept a value that is one step off. Here the
                    // samples must be identical, so a blend with weight zero may not disturb them
                    // through rounding.
                    const bool untouched = ch == Channel::Alpha || !kBelow.contains(x, y)
                                        || (c.masked && kMaskZero.contains(x, y));
                    if (untouched) {
                        ASSERT_EQ(g[std::size_t(y * kDoc.width + x)], raw[ch][std::size_t(y * kDoc.width + x)])
                            << int(ch) << " at " << x << "," << y;
                    }
                }
        }
        // A completed run leaves no channel marked in the cache; the stopped run further down is
        // the counterpart.
        EXPECT_TRUE(node.cache.levels()[0].dirty().channels.isEmpty());
    }
}

// Dissolve turns opacity into a share of pixels: each pixel shows either the adjusted or the
// original value, and the choice must be repeatable.
TEST(AdjustLayerSGTest, DissolveDissolvesTheCoverageWithTheOpacityTheSameEveryRun)
{
    const PixelPlane under = backdrop(DataStorage::TypeU8);
    const auto layer = adjustLayer(adjustmentOf(Kind::Invert), LayerCombiner::Dissolve, 0.4f, false);
    PixelPlane results[2];
    for (PixelPlane& result : results) {
        // Each run gets its own node and cache, so equal results cannot come from the first run's
        // cached pixels.
        cAdjustLayerSG node(9, 0);
        node.currentLayer = layer;
        node.InitCache(formatOf(DataStorage::TypeU8), kDoc, {}, nullptr, {});
        result = compose(node, under);
    }
    const std::vector<double> a = OpTest::readSamples(*results[0].channelReadOnly(Channel::Green));
    const std::vector<double> b = OpTest::readSamples(*results[1].channelReadOnly(Channel::Green));
    EXPECT_EQ(a, b);
    const std::vector<double> before = OpTest::readSamples(*under.channelReadOnly(Channel::Green));
    long long shown = 0, total = 0;
    for (int y = kBelow.y0; y < kBelow.y1; ++y)
        for (int x = kBelow.x0; x < kBelow.x1; ++x) {
            const std::size_t i = std::size_t(y * kDoc.width + x);
            // All or nothing: either the picture below or its inversion.
            ASSERT_TRUE(a[i] == before[i] || a[i] == 255 - before[i]) << x << "," << y;
            if (before[i] != 255 - before[i]) {
                ++total;
                shown += a[i] == 255 - before[i];
            }
        }
    // kBelow has 220 * 140 = 30800 positions, so the tolerance allows roughly 10780 to 13860
    // inverted pixels around the 12320 that an opacity of 0.4 stands for.
    EXPECT_NEAR(double(shown) / double(total), 0.4, 0.05);
    // The dissolved coverage must not leak into the picture's alpha, which has to match sample for
    // sample.
    EXPECT_EQ(OpTest::readSamples(*results[0].channelReadOnly(Channel::Alpha)),
              OpTest::readSamples(*under.channelReadOnly(Channel::Alpha)));
}

// Settles a node on one layer, swaps in a changed copy or a changed picture, and checks two
// things: how much of the cache gets marked, and that the partial recomputation equals a full one.
TEST(AdjustLayerSGTest, RecomputesWhatChangedAndEqualsAFreshNode)
{
    struct Case
    {
        const char* name;
        Kind kind;
        // A new adjustment for the layer, or null to keep it.
        std::function<shared_ptr<Document::Adjustment>()> replace;
        bool redBelow;                 // the red channel below changes over kChanged
        long long wantDirtyArea;       // cache area marked dirty after the change
        ChannelSet wantListed;         // colour channels marked dirty
    };
    // Covers 64 * 64 = 4096 pixels against 300 * 200 = 60000 for the whole document, so a node
    // that marks too much fails the area check.
    const RectT<int> kChanged(64, 64, 128, 128);
    const long long whole = (long long)kDoc.width * kDoc.height;
    // Which channels a red change marks depends on the adjustment: inverting red affects red
    // alone, while the mean feeds red into all three colours. New parameters invalidate the whole
    // cache, but a new object with equal parameters must not.
    const Case cases[] = {
        {"equal parameters set again", Kind::Invert, [] { return adjustmentOf(Kind::Invert); }, false, 0, {}},
        {"other parameters", Kind::Invert, [] { return adjustmentOf(Kind::Invert, 0.5); }, false, whole, kRGB},
        {"a red change below, in place", Kind::Invert, nullptr, true, (long long)kChanged.width() * kChanged.height(), ChannelSet{Channel::Red}},
        {"a red change below, own channel set", Kind::Mean, nullptr, true, (long long)kChanged.width() * kChanged.height(), kRGB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelPlane under = backdrop(DataStorage::TypeU8);
        const auto before = adjustLayer(adjustmentOf(c.kind), LayerCombiner::Normal, 0.8f, true);
        cAdjustLayerSG node(9, 0);
        node.currentLayer = before;
        node.InitCache(formatOf(DataStorage::TypeU8), kDoc, {}, nullptr, {});
        // The first composition fills the cache and uses up its marks, so the marks read later
        // come from the change.
        compose(node, under);
        node.UpdateInitLayerPtr();

        shared_ptr<AdjustLayer> after(new AdjustLayer(*before));
        if (c.replace)
            after->SetAdjustment(c.replace());
        PixelPlane changed = under;
        ChannelsDirty below;
        if (c.redBelow) {
            Reference::mapChannel(changed, Channel::Red, Reference::regionOf(kChanged),
                                  [](double v, int, int) { return v * 0.5; });
            // CollectDirty is not handed the picture itself, so a change below has to be announced
            // through this set.
            below.Include(Channel::Red, kChanged);
        }
        node.currentLayer = after;
        // This time the node itself is passed instead of null, and the existing cache has to
        // survive the call: the case with equal parameters expects no dirty area afterwards.
        node.InitCache(formatOf(DataStorage::TypeU8), kDoc, {}, &node, {});
        ChannelsDirty parent = below;
        node.CollectDirty(parent, true);
        const ChannelsDirty& marked = node.cache.levels()[0].dirty();
        // The area is that of the union over the channels, not a sum: 4096 is expected whether red
        // alone or all three colours are marked.
        EXPECT_EQ(marked.TotalDirty(kRGB).area(), c.wantDirtyArea);
        for (Channel ch : kRGB)
            EXPECT_EQ(marked.channels.contains(ch), c.wantListed.contains(ch)) << int(ch);

        // compose calls CollectDirty again, now with nothing changed below. The marks set above
        // must therefore still be in the cache for the red change to be recomputed.
        const PixelPlane incremental = compose(node, changed);
        if (c.wantDirtyArea == 0) {
            // The replacement is a new object, and its `applied` still being 0 shows that the
            // cached result was used. This must be read before the fresh node composes, since that
            // node uses the same adjustment.
            const auto* invert = dynamic_cast<const InvertAdjustment*>(after->GetAdjustment().get());
            ASSERT_NE(invert, nullptr);
            EXPECT_EQ(invert->applied, 0);
        }
        // A node without history has to compute everything, which makes it the reference for the
        // partial recomputation.
        cAdjustLayerSG fresh(9, 0);
        fresh.currentLayer = after;
        fresh.InitCache(formatOf(DataStorage::TypeU8), kDoc, {}, nullptr, {});
        const PixelPlane full = compose(fresh, changed);
        for (Channel ch : kRGBA)
            EXPECT_EQ(OpTest::readSamples(*incremental.channelReadOnly(ch)),
                      OpTest::readSamples(*full.channelReadOnly(ch)))
                << int(ch);
    }
}

// A stop may cost time but no work may be lost: the marks stay, the target stays as it was, and
// the next run catches up.
TEST(AdjustLayerSGTest, AStoppedCompositionKeepsItsWorkMarkedAndChangesNothing)
{
    const PixelPlane under = backdrop(DataStorage::TypeU8);
    const auto layer = adjustLayer(adjustmentOf(Kind::Mean), LayerCombiner::Normal, 1.0f, false);
    cAdjustLayerSG node(9, 0), fresh(9, 0);
    for (cAdjustLayerSG* n : {&node, &fresh}) {
        n->currentLayer = layer;
        n->InitCache(formatOf(DataStorage::TypeU8), kDoc, {}, nullptr, {});
    }
    // The marks cover the full 300 * 200 = 60000 pixels of the cache, not just the part inside
    // kBelow.
    const long long marked = (long long)kDoc.width * kDoc.height;
    const PixelPlane stopped = compose(node, under, {}, true);
    EXPECT_EQ(node.cache.levels()[0].dirty().TotalDirty().area(), marked);
    // The second run starts from an unchanged copy of `under`, so it can match the fresh node only
    // if the stopped run left its marks in place.
    const PixelPlane resumed = compose(node, under);
    const PixelPlane want = compose(fresh, under);
    for (Channel c : kRGBA) {
        EXPECT_EQ(OpTest::readSamples(*stopped.channelReadOnly(c)), OpTest::readSamples(*under.channelReadOnly(c)))
            << int(c);
        // The next run does the work.
        EXPECT_EQ(OpTest::readSamples(*resumed.channelReadOnly(c)), OpTest::readSamples(*want.channelReadOnly(c)))
            << int(c);
    }
}

}  // namespace AdjustLayerSGTestFile
} // namespace
} // namespace Nurvo::Test
