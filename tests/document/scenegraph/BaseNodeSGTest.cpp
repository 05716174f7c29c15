/*
 * Drives the change tracking, source copies and effect rendering of cBaseNodeSG one stage at a
 * time. A test gives a PlainNode its layer, calls InitCache and then a stage itself: RestoreDirty
 * compares layer states, SyncSourceMask and SyncSourceData bring pixels into the node's sources,
 * ApplyLocalDirty reports to the parent and prepares the effects, ApplyEffects renders them.
 * Between stages the state travels in the node's localDirty, combineDirty and effectsDirty and in
 * a set the test holds for the parent. Tests that render or widen effects add the effect to the
 * layer first and call InitEffectsCache after InitCache.
 */
#include "document/scenegraph/BaseNodeSG.h"

#include "document/combiner/LayerCombiner.h"
#include "document/model/RasterLayer.h"

#include "document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace Nurvo::Test {
namespace {
namespace BaseNodeSGTestFile {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::ChannelsDirty;
using DataStorage::PixelFormat;
using Document::Layer;
using Document::RasterLayer;
using Document::Detail::cBaseNodeSG;
using Document::Detail::cEffectNodeSG;

// Neither side is a multiple of the 64-pixel tiles the tests below count in: 300 = 4 * 64 + 44 and
// 200 = 3 * 64 + 8, so the last column and row of tiles are partial.
const SizeT<int> kDoc(300, 200);
const ChannelSet kRGBA{Channel::Red, Channel::Green, Channel::Blue, Channel::Alpha};

// The base with the kinds' parts left empty: the tests drive the shared machinery directly.
class PlainNode : public cBaseNodeSG
{
public:
    explicit PlainNode(unsigned id) : cBaseNodeSG(id, 0) { kind = 3; }
    void InitCache(const PixelFormat& format, const SizeT<int>& size, const ProfilePtr& profile, cBaseNodeSG*,
                   const PointT<int>&) override
    {
        // The node and the point in the parameter list are unused here, so the cache is set up
        // from format, size and profile alone.
        CreateCache(format, size, profile);
    }
    void CollectDirty(ChannelsDirty&, bool) override {}
    void Compose(DataStorage::PyramidLevelPP&, const ChannelsDirty&, RectT<int>&, volatile int&, BufferMgr&) override
    {
    }
};

// `content` is in plane coordinates and `offset` places the plane in the document. The plane stays
// 120 by 90 whatever the content, so a smaller layer differs in its pixels and not in its size.
shared_ptr<RasterLayer> rasterLayer(const RectT<int>& content, PointT<int> offset)
{
    shared_ptr<RasterLayer> layer(new RasterLayer());
    layer->SetId(7);
    layer->SetPlane(patternPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(120, 90), content));
    layer->SetOffset(offset);
    layer->SetState(layer->State() | Document::LayerVisible);
    // Alpha is left out, so a test that changes the blend channels sees a difference among the
    // colours.
    layer->SetBlendChannels(ChannelSet{Channel::Red, Channel::Green, Channel::Blue});
    return layer;
}

shared_ptr<RasterLayer> copyOf(const shared_ptr<RasterLayer>& layer)
{
    // Gives a separate object with the same state. The tests need this because RestoreDirty
    // answers differently for the very same object, see TheSameLayerObjectChangesNothing.
    return shared_ptr<RasterLayer>(new RasterLayer(*layer));
}

// A node whose caches reflect `layer`, with nothing left to fold.
void settle(PlainNode& node, const shared_ptr<Layer>& layer)
{
    node.currentLayer = layer;
    node.InitCache(PixelFormat(kRGBA, DataStorage::TypeU8), kDoc, {}, nullptr, {});
    // Cleared after InitCache, so that what a test later finds in localDirty comes from its own
    // change and not from setting up the cache.
    node.localDirty.clear();
}

// An over-layer effect that paints its value, opaque, wherever it is asked to render.
class FillEffect : public Document::LayerEffect
{
public:
    explicit FillEffect(unsigned char value, int margin = 0) : m_value(value), m_margin(margin) {}
    Document::Scriptable* Clone() const override { return new FillEffect(*this); }
    ePriority Priority() const override { return OverLayer; }
    bool IsEqualParameters(const LayerEffect* other) const override
    {
        // The cast yields null for another kind of effect, which then counts as unequal.
        auto* o = dynamic_cast<const FillEffect*>(other);
        return o && o->m_value == m_value;
    }
    bool IsChangedSourceAlpha() const override { return false; }
    void EvalLayerDirty(const RectT<int>&, const ChannelSet&, ChannelsDirty&) const override {}
    // Reads `margin` pixels (at full size) around what it renders.
    RectT<int> ExpandSourceBounds(const RectT<int>& area, float scale) const override
    {
        // The margin shrinks with the level and is cut to whole pixels: 16 at a scale of 0.25
        // gives 4. The result may reach below zero or past the level; clipping is left to the
        // caller.
        const int m = int(float(m_margin) * scale);
        return RectT<int>(area.x0 - m, area.y0 - m, area.x1 + m, area.y1 + m);
    }
    void Apply(const ChannelsDirty& dirty, const DataChannel&, float, PixelPlane& out, RectT<int>&, volatile int&,
               Buffers&) const override
    {
        const unsigned char opaque = 255;
        // Paints the union of the dirty areas in all four channels, even where a single channel is
        // dirty. The stop flag is not looked at, so when a test raises it, the node itself has to
        // hold the effect back. The fill values are single bytes, which fits the 8-bit caches used
        // here.
        for (const RectT<int>& r : dirty.TotalDirty()) {
            for (Channel c : {Channel::Red, Channel::Green, Channel::Blue})
                out.channelReadWrite(c)->fillRect(r, &m_value);
            out.channelReadWrite(Channel::Alpha)->fillRect(r, &opaque);
        }
    }
    shared_ptr<Document::LayerCombiner> GetCombiner() const override
    {
        // A combiner with default settings, so the painted value is not altered by a mode or
        // opacity set here.
        return shared_ptr<Document::LayerCombiner>(new Document::LayerCombiner());
    }
    int EffectType() const override { return 101; }
    void RescaleParameters(float) override {}
    const void* Params() const override { return nullptr; }

private:
    unsigned char m_value;
    int m_margin;
};

RectT<int> wholeDoc()
{
    return RectT<int>(kDoc);
}

// Each case edits one property of a copied layer and names the one set it must land in:
// combineDirty for blending, effectsDirty for effects, localDirty for the layer's own pixels. The
// other two sets have to stay empty.
TEST(BaseNodeSGTest, ChangeDetectionMarksOnlyWhatDiffers)
{
    struct Case
    {
        const char* name;
        std::function<void(shared_ptr<RasterLayer>&)> edit;
        int result;
        ChannelSet combine;
        ChannelSet effects;
        ChannelSet local; // dirty over the whole cache
    };
    const ChannelSet none;
    const ChannelSet rgb{Channel::Red, Channel::Green, Channel::Blue};
    // Mode and opacity affect the blending of all channels, whereas the blend channels mark just
    // the difference: {Red, Green, Blue} against {Red, Blue} leaves Green. A move needs the pixels
    // redone, so it appears in `local`.
    const std::vector<Case> cases = {
        {"identical copy", [](shared_ptr<RasterLayer>&) {}, 0, none, none, none},
        {"moved", [](shared_ptr<RasterLayer>& l) { l->SetOffset(PointT<int>(11, 30)); }, 0, none, none, kRGBA},
        {"mode",
         [](shared_ptr<RasterLayer>& l) {
             shared_ptr<Document::LayerCombiner> c(new Document::LayerCombiner());
             c->SetMode(Document::LayerCombiner::Dissolve);
             l->SetCombiner(c);
         },
         0, kRGBA, none, none},
        {"opacity",
         [](shared_ptr<RasterLayer>& l) {
             shared_ptr<Document::LayerCombiner> c(new Document::LayerCombiner());
             c->SetOpacityCoeff(0.5f);
             l->SetCombiner(c);
         },
         0, kRGBA, none, none},
        {"blend channels", [](shared_ptr<RasterLayer>& l) { l->SetBlendChannels(ChannelSet{Channel::Red, Channel::Blue}); },
         0, ChannelSet{Channel::Green}, none, none},
        {"effect added",
         [](shared_ptr<RasterLayer>& l) {
             l->AddEffect(shared_ptr<Document::LayerEffect>(new TestEffect(Document::LayerEffect::OverLayer)), -1);
         },
         0, none, kRGBA, none},
        {"effects hidden",
         [](shared_ptr<RasterLayer>& l) { l->SetState(l->State() | Document::LayerEffectsHidden); }, 0, none, kRGBA,
         none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<RasterLayer> before = rasterLayer(RectT<int>(5, 5, 100, 80), PointT<int>(10, 20));
        PlainNode node(7);
        settle(node, before);
        shared_ptr<RasterLayer> after = copyOf(before);
        c.edit(after);
        node.currentLayer = after;
        // The node is compared with its own earlier state, which settle recorded. The result is 0
        // for a copy even when nothing differs; -1 is the answer for the same object.
        EXPECT_EQ(node.RestoreDirty(&node, false), c.result);
        EXPECT_TRUE(node.combineDirty == c.combine);
        EXPECT_TRUE(node.effectsDirty == c.effects);
        EXPECT_TRUE(node.localDirty.channels == c.local);
        // Runs for the moved layer alone, where each channel must be dirty over 300 * 200 = 60000
        // pixels. For the other cases `local` is empty and the check above suffices.
        for (Channel ch : c.local)
            EXPECT_EQ(node.localDirty[ch].area(), wholeDoc().width() * wholeDoc().height());
    }
}

TEST(BaseNodeSGTest, TheSameLayerObjectChangesNothing)
{
    shared_ptr<RasterLayer> layer = rasterLayer(RectT<int>(5, 5, 100, 80), PointT<int>(10, 20));
    PlainNode node(7);
    settle(node, layer);
    // -1 sets this apart from an identical copy, which gives 0: with the same object there is
    // nothing to compare.
    EXPECT_EQ(node.RestoreDirty(&node, false), -1);
    EXPECT_TRUE(node.localDirty.channels.isEmpty());
    EXPECT_TRUE(node.combineDirty.isEmpty());
}

// An edit of one mask pixel may dirty its tile but not tiles the old and new mask still share.
TEST(BaseNodeSGTest, MaskEditsMarkOnlyTheTilesThatDiffer)
{
    shared_ptr<RasterLayer> before = rasterLayer(RectT<int>(0, 0, 120, 90), PointT<int>(0, 0));
    DenseChannel m(200, 150, DataStorage::TypeU8);
    pattern(m, RectT<int>(0, 0, 200, 150), 3);
    before->SetMask(channelFrom(m));
    before->SetMaskOffset(PointT<int>(64, 0));
    PlainNode node(7);
    settle(node, before);

    shared_ptr<RasterLayer> after = copyOf(before);
    // A copy shares the mask's tiles; only the tile holding the edited pixel is its own.
    SharedPtr<DataChannel> edited(new DataChannel(*before->Mask()));
    const unsigned char zero = 0;
    // The right and bottom edges are exclusive, so this is the single pixel (150, 10). It lies in
    // the mask's tile column 150 / 64 = 2 and tile row 0.
    edited->fillRect(RectT<int>(150, 10, 151, 11), &zero);
    after->SetMask(edited);
    node.currentLayer = after;
    // 1 is expected here, where the edits in ChangeDetectionMarksOnlyWhatDiffers give 0; the mask
    // is the one thing that changed.
    EXPECT_EQ(node.RestoreDirty(&node, true), 1);
    const auto& marked = node.localDirty[Channel::Mask];
    ASSERT_FALSE(marked.isEmpty());
    // Changed pixel (150, 10) in mask coordinates lies at (214, 10) in the document.
    EXPECT_TRUE(marked.intersects(RectT<int>(214, 10, 215, 11)));
    // This is the mask's first tile, moved right by the offset of 64. Both masks hold it
    // unchanged, so it must stay unmarked.
    EXPECT_FALSE(marked.intersects(RectT<int>(64, 0, 128, 64)));
    EXPECT_TRUE(node.localDirty.channels == ChannelSet{Channel::Mask});
}

// maskBounds is the nonzero part of the mask moved by the mask offset and clipped to the document.
TEST(BaseNodeSGTest, MaskSourceFollowsTheMaskAndAnEmptyMaskGetsAUnitBounds)
{
    struct Case
    {
        const char* name;
        RectT<int> nonZero; // in mask coordinates
        PointT<int> maskOffset;
        RectT<int> bounds;
    };
    // In "interior" the corner (10, 20) plus the offset (30, 5) gives (40, 25). In "clipped" the
    // far corner would be (350, 250) and is cut to (300, 200). A mask without any nonzero pixel
    // gives the unit rectangle at the origin instead of an empty one.
    const std::vector<Case> cases = {
        {"interior", RectT<int>(10, 20, 50, 60), PointT<int>(30, 5), RectT<int>(40, 25, 80, 65)},
        {"tile aligned", RectT<int>(0, 0, 64, 64), PointT<int>(64, 128), RectT<int>(64, 128, 128, 192)},
        {"clipped", RectT<int>(0, 0, 100, 100), PointT<int>(250, 150), RectT<int>(250, 150, 300, 200)},
        {"all zero", RectT<int>(), PointT<int>(30, 5), RectT<int>(0, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<RasterLayer> layer = rasterLayer(RectT<int>(0, 0, 120, 90), PointT<int>(0, 0));
        DenseChannel m(100, 100, DataStorage::TypeU8);
        pattern(m, c.nonZero, 9);
        layer->SetMask(channelFrom(m));
        layer->SetMaskOffset(c.maskOffset);
        PlainNode node(7);
        node.currentLayer = layer;
        node.InitCache(PixelFormat(kRGBA, DataStorage::TypeU8), kDoc, {}, nullptr, {});
        ChannelsDirty parent;
        // Called directly because PlainNode's CollectDirty does nothing. It uses up the Mask mark
        // in localDirty and reports the effect to the parent as a change in Alpha, as the checks
        // below show.
        node.SyncSourceMask(parent);
        EXPECT_EQ(node.maskBounds, c.bounds);
        EXPECT_FALSE(node.localDirty.channels.contains(Channel::Mask));
        EXPECT_FALSE(parent[Channel::Alpha].isEmpty());
        const DenseChannel source = denseOf(*node.maskSource.levels().front().plane().channelReadOnly(Channel::Mask));
        // Compares over the whole document and not just within the bounds, so leftovers outside
        // the mask would be found too.
        EXPECT_EQ(sameInDocument(source, PointT<int>(), m, c.maskOffset, wholeDoc()), "");
    }
}

// Synchronises twice with one node: first a full copy, then a smaller layer whose former area has
// to be emptied.
TEST(BaseNodeSGTest, DataSourceCopiesThePlaneAndClearsWhatTheLayerLeft)
{
    shared_ptr<RasterLayer> layer = rasterLayer(RectT<int>(0, 0, 120, 90), PointT<int>(37, 64));
    PlainNode node(7);
    node.currentLayer = layer;
    node.InitCache(PixelFormat(kRGBA, DataStorage::TypeU8), kDoc, {}, nullptr, {});
    ChannelsDirty parent;
    node.SyncSourceData(layer->RasterPlane(), parent);
    // The offset (37, 64) plus the plane's 120 by 90 gives the far corner (157, 154).
    EXPECT_EQ(node.dataBounds, RectT<int>(37, 64, 157, 154));
    for (Channel ch : kRGBA) {
        SCOPED_TRACE(int(ch));
        const DenseChannel got = denseOf(*node.dataSource.levels().front().plane().channelReadOnly(ch));
        const DenseChannel want = denseOf(*layer->RasterPlane().channelReadOnly(ch));
        EXPECT_EQ(sameInDocument(got, PointT<int>(), want, layer->Offset(), wholeDoc()), "");
    }

    // The layer shrinks to its left half: the right half leaves the source and dirties the parent.
    shared_ptr<RasterLayer> smaller = rasterLayer(RectT<int>(0, 0, 60, 90), PointT<int>(37, 64));
    node.currentLayer = smaller;
    // RestoreDirty is not run here, so the marks are set by hand, and just for the half that
    // remains. The vacated half has to be found by SyncSourceData itself from the bounds it kept.
    node.localDirty.Include(kRGBA, RectT<int>(37, 64, 97, 154));
    ChannelsDirty after;
    node.SyncSourceData(smaller->RasterPlane(), after);
    // The bounds follow the content, not the plane, which is still 120 wide: 37 + 60 = 97.
    EXPECT_EQ(node.dataBounds, RectT<int>(37, 64, 97, 154));
    const RectT<int> vacated(97, 64, 157, 154);
    EXPECT_TRUE(after[Channel::Alpha].intersects(vacated));
    EXPECT_TRUE(after[Channel::Red].intersects(vacated));
    const DenseChannel alpha = denseOf(*node.dataSource.levels().front().plane().channelReadOnly(Channel::Alpha));
    // Clearing the bounds would not be enough: the old alpha must be gone from the source, or the
    // vacated half would still be visible to whatever reads it.
    for (int y = vacated.y0; y < vacated.y1; ++y)
        for (int x = vacated.x0; x < vacated.x1; ++x)
            ASSERT_EQ(*alpha.at(x, y), 0) << x << "," << y;
}

// Takes one node through three states in a row: shown, hidden, shown with effects hidden.
// ApplyLocalDirty reacts to the step from the previous state, so the order of the blocks matters.
TEST(BaseNodeSGTest, HidingAndEffectsHiddenFoldIntoTheParent)
{
    shared_ptr<RasterLayer> layer = rasterLayer(RectT<int>(0, 0, 120, 90), PointT<int>(10, 20));
    layer->AddEffect(shared_ptr<Document::LayerEffect>(new TestEffect(Document::LayerEffect::BehindLayer)), -1);
    PlainNode node(7);
    node.currentLayer = layer;
    node.InitCache(PixelFormat(kRGBA, DataStorage::TypeU8), kDoc, {}, nullptr, {});
    node.InitEffectsCache(PixelFormat(kRGBA, DataStorage::TypeU8), kDoc, {}, nullptr);
    ChannelsDirty first;
    // Sets dataBounds, which the hidden state below reports as the area to redo.
    node.SyncSourceData(layer->RasterPlane(), first);
    ChannelsDirty local;
    // The swap takes the marks and leaves localDirty empty, so they are handed on once.
    local.swap(node.localDirty);
    // The result is the number of active effects, here the one added above.
    EXPECT_EQ(node.ApplyLocalDirty(first, local, true), 1);

    // Hidden: the data bounds become dirty in Alpha, and the node counts no active effect.
    shared_ptr<RasterLayer> hidden = copyOf(layer);
    // Clears the one visibility bit and keeps the rest of the state, so visibility is the
    // difference from `layer`.
    hidden->SetState(hidden->State() & ~Document::LayerState(Document::LayerVisible));
    node.currentLayer = hidden;
    ChannelsDirty parent;
    ChannelsDirty nothing;
    EXPECT_EQ(node.ApplyLocalDirty(parent, nothing, true), 0);
    // Expects 120 * 90 = 10800 pixels although no local marks were passed in: hiding alone makes
    // the parent redo what the layer covered.
    EXPECT_EQ(parent[Channel::Alpha].area(), node.dataBounds.width() * node.dataBounds.height());

    // Shown again with effects hidden: every cache channel is redone over the whole cache.
    shared_ptr<RasterLayer> noEffects = copyOf(layer);
    noEffects->SetState(noEffects->State() | Document::LayerEffectsHidden);
    node.currentLayer = noEffects;
    ChannelsDirty again;
    ChannelsDirty none;
    // The effect is still on the layer but does not count while effects are hidden, hence 0 for a
    // visible layer.
    EXPECT_EQ(node.ApplyLocalDirty(again, none, true), 0);
    for (Channel ch : kRGBA)
        EXPECT_EQ(again[ch].area(), kDoc.width * kDoc.height) << int(ch);
}

// Runs the same setup with the stop flag down and up. Rendered pixels and the area still
// outstanding must agree: what was not painted stays marked.
TEST(BaseNodeSGTest, EffectsRenderTheRequestedAreaAndStopLeavesItOutstanding)
{
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "running");
        shared_ptr<RasterLayer> layer = rasterLayer(RectT<int>(0, 0, 120, 90), PointT<int>(10, 20));
        layer->AddEffect(shared_ptr<Document::LayerEffect>(new FillEffect(200)), -1);
        PlainNode node(7);
        node.currentLayer = layer;
        node.InitCache(PixelFormat(kRGBA, DataStorage::TypeU8), kDoc, {}, nullptr, {});
        node.InitEffectsCache(PixelFormat(kRGBA, DataStorage::TypeU8), kDoc, {}, nullptr);
        ChannelsDirty parent;
        ChannelsDirty local;
        local.swap(node.localDirty);
        // Has to come before ApplyEffects: it passes the marks on to the effect's node, which then
        // knows what to render. A result other than 1 would make the checks below meaningless, so
        // the test ends there.
        ASSERT_EQ(node.ApplyLocalDirty(parent, local, true), 1);

        // Two tiles wide and one high, less than the whole cache, which leaves an area outside the
        // request to test.
        const RectT<int> asked(0, 0, 128, 64);
        ChannelsDirty request;
        request.Include(kRGBA, asked);
        RectT<int> bounds;
        volatile int stop = stopped ? 1 : 0;
        Buffers buffers;
        auto& level = node.cache.levels().front();
        // Both ends of the priority range are the same, so just the over-layer effects are
        // rendered, straight into level 0 of the node's cache.
        node.ApplyEffects(Document::LayerEffect::OverLayer, Document::LayerEffect::OverLayer, level, request, bounds,
                          stop, buffers);

        const DenseChannel red = denseOf(*level.plane().channelReadOnly(Channel::Red));
        EXPECT_EQ(*red.at(5, 5), stopped ? 0 : 200);
        // The last pixel inside the request, since the edges at 128 and 64 are exclusive.
        EXPECT_EQ(*red.at(127, 63), stopped ? 0 : 200);
        EXPECT_EQ(*red.at(200, 100), 0); // outside the request
        // The over-layer effect is kept in the list at index 1. Stopping on a wrong size protects
        // the call to front() that follows.
        ASSERT_EQ(node.effectNodes[1].size(), 1u);
        cEffectNodeSG* effect = node.effectNodes[1].front().get();
        const auto& left = effect->Outstanding(0);
        // Inside the request the mark remains only after a stop. Outside it, at (200, 100), the
        // mark remains in both runs, because nobody asked for that area yet.
        EXPECT_EQ(left.TotalDirty().intersects(RectT<int>(5, 5, 6, 6)), stopped);
        EXPECT_TRUE(left.TotalDirty().intersects(RectT<int>(200, 100, 201, 101)));
    }
}

// An effect that reads around its pixels needs more source than it renders. The node has to
// enlarge the bounds by that margin and remember the added ring in `apron`.
TEST(BaseNodeSGTest, EffectsWidenTheSourceAreaAndTheWideningIsTheApron)
{
    struct Case
    {
        int level;
        RectT<int> request;
        RectT<int> bounds;
        RectT<int> want;
    };
    // At level 0 the margin of 16 turns 50..100 into 34..116. Level 2 is a quarter of the size, so
    // 16 becomes 4 and 10..20 becomes 6..24. In the last case -16 is cut to 0, while 40 + 16 = 56
    // fits.
    const std::vector<Case> cases = {
        {0, RectT<int>(50, 50, 100, 100), RectT<int>(50, 50, 100, 100), RectT<int>(34, 34, 116, 116)},
        {2, RectT<int>(10, 10, 20, 20), RectT<int>(10, 10, 20, 20), RectT<int>(6, 6, 24, 24)},
        {0, RectT<int>(0, 0, 40, 40), RectT<int>(0, 0, 40, 40), RectT<int>(0, 0, 56, 56)}, // clipped to the level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        shared_ptr<RasterLayer> layer = rasterLayer(RectT<int>(0, 0, 120, 90), PointT<int>(0, 0));
        layer->AddEffect(shared_ptr<Document::LayerEffect>(new FillEffect(9, 16)), -1);
        PlainNode node(7);
        node.currentLayer = layer;
        // Large enough for a level 2.
        const SizeT<int> size(2048, 2048);
        node.InitCache(PixelFormat(kRGBA, DataStorage::TypeU8), size, {}, nullptr, {});
        node.InitEffectsCache(PixelFormat(kRGBA, DataStorage::TypeU8), size, {}, nullptr);
        ASSERT_GT(node.cache.levels().size(), std::size_t(c.level));
        // `bounds` goes in as the area already needed and comes back widened, so c.bounds must be
        // kept for computing the ring.
        RectT<int> bounds = c.bounds;
        node.ExpandEffectSourceBounds(c.level, c.request, bounds);
        EXPECT_EQ(bounds, c.want);
        Nurvo::Detail::tRegion<int> apron;
        apron = c.want;
        // The ring is the widened area minus the original one, for the first case 82 * 82 - 50 *
        // 50 = 4224 pixels. Equal area together with no overlap with c.bounds is what the test
        // demands of the node's apron.
        apron.Exclude(c.bounds);
        EXPECT_EQ(node.apron.area(), apron.area());
        EXPECT_FALSE(node.apron.intersects(c.bounds));
    }
}

// When the offset moves whole tiles onto whole tiles, the source can use the layer's tiles instead
// of copying pixels. With any other offset each tile would mix pixels of several, so a copy is
// needed.
TEST(BaseNodeSGTest, DataAtATileMultipleOffsetSharesTheLayersTiles)
{
    struct Case
    {
        PointT<int> offset;
        bool shared;
    };
    // Both offsets have the same y, a multiple of 64, so the x of 37 alone rules out sharing in
    // the second case.
    for (const Case& c : {Case{PointT<int>(64, 128), true}, Case{PointT<int>(37, 128), false}}) {
        SCOPED_TRACE(c.offset.x);
        shared_ptr<RasterLayer> layer(new RasterLayer());
        layer->SetId(7);
        SharedPtr<PixelPlane> plane(new PixelPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(128, 64), {}));
        // The fixed seed gives the same pixels in each run and for both offsets.
        std::mt19937 rng(5);
        for (Channel ch : kRGBA) {
            DenseChannel d(128, 64, DataStorage::TypeU8);
            randomBytes(d, d.bounds(), rng, false);
            plane->channelReadWrite(ch)->copy(*channelFrom(d), d.bounds(), PointT<int>());
        }
        layer->SetPlane(plane);
        layer->SetOffset(c.offset);
        layer->SetState(layer->State() | Document::LayerVisible);
        PlainNode node(7);
        node.currentLayer = layer;
        node.InitCache(PixelFormat(kRGBA, DataStorage::TypeU8), kDoc, {}, nullptr, {});
        ChannelsDirty parent;
        node.SyncSourceData(layer->RasterPlane(), parent);
        const DataChannel* in = layer->RasterPlane().channelReadOnly(Channel::Red);
        const DataChannel* out = node.dataSource.levels().front().plane().channelReadOnly(Channel::Red);
        // Finds the tile of the source that holds the layer's top left corner: (64, 128) gives
        // column 1, row 2. For 37 the division gives column 0, where the pixels are shifted inside
        // the tile.
        const int tx = c.offset.x / 64;
        const int ty = c.offset.y / 64;
        DataChannel::TileReadOnly a(in, in->tileIndex(0, 0));
        DataChannel::TileReadOnly b(out, out->tileIndex(tx, ty));
        EXPECT_EQ(a.tile() == b.tile(), c.shared);
        const DenseChannel got = denseOf(*out);
        // Sharing must not show in the picture: the pixels have to match the layer at its offset
        // in both cases.
        EXPECT_EQ(sameInDocument(got, PointT<int>(), denseOf(*in), c.offset, RectT<int>(kDoc)), "");
    }
}

}  // namespace BaseNodeSGTestFile
} // namespace
} // namespace Nurvo::Test
