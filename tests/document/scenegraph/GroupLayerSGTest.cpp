/*
 * Checks how a group node composes its children onto a backdrop, by comparing its pixels with
 * references built along simpler paths: child nodes run one by one, a bare combiner, or a single
 * layer node holding the group's picture. The nodes are built by hand from a model group;
 * InitCache must run before composeOnto(), which collects the dirty areas and composes level 0.
 * Some tests hand an old node to InitCache, or compose again without collecting, to show that
 * reused caches give the same picture as new ones. The last test looks up nodes by id.
 */
#include "document/scenegraph/GroupLayerSG.h"

#include "document/scenegraph/RasterLayerSG.h"

#include "document/combiner/LayerCombiner.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"

#include "document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace Nurvo::Test {
namespace {
namespace GroupLayerSGTestFile {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::ChannelsDirty;
using DataStorage::PixelFormat;
using Document::LayerCombiner;
using Document::LayerGroup;
using Document::RasterLayer;
using Document::Detail::cBaseNodeSG;
using Document::Detail::cGroupLayerSG;
using Document::Detail::cRasterLayerSG;

const SizeT<int> kDoc(300, 200);
const ChannelSet kRGBA{Channel::Red, Channel::Green, Channel::Blue, Channel::Alpha};
const PixelFormat kFormat(kRGBA, DataStorage::TypeU8);
// Distinct from the child ids 7 and 8, so a lookup by id has one answer.
const unsigned kGroupId = 50;

shared_ptr<LayerCombiner> combinerOf(LayerCombiner::eMode mode, float opacity)
{
    shared_ptr<LayerCombiner> combiner(new LayerCombiner());
    combiner->SetMode(mode);
    combiner->SetOpacityCoeff(opacity);
    return combiner;
}

// A half-transparent-edged layer at an offset that is not on the tile grid.
shared_ptr<RasterLayer> rasterLayer(unsigned id, PointT<int> offset, SizeT<int> size, float opacity)
{
    shared_ptr<RasterLayer> layer(new RasterLayer());
    layer->SetId(id);
    layer->SetPlane(patternPlane(kRGBA, DataStorage::TypeU8, size,
                                 RectT<int>(3, 2, size.width - 5, size.height - 2)));
    layer->SetOffset(offset);
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetBlendChannels(kRGBA);
    layer->SetCombiner(combinerOf(LayerCombiner::Normal, opacity));
    return layer;
}

// Two overlapping children, bottom first.
std::vector<shared_ptr<RasterLayer>> twoLayers()
{
    // In the document the lower child covers (37, 21)-(167, 111) and the upper one (101, 77)-(251,
    // 177), so they overlap in (101, 77)-(167, 111). With opacities of 0.9 and 0.6 the result
    // there depends on the stacking order, which the reorder cases need.
    return {rasterLayer(7, PointT<int>(37, 21), SizeT<int>(130, 90), 0.9f),
            rasterLayer(8, PointT<int>(101, 77), SizeT<int>(150, 100), 0.6f)};
}

shared_ptr<LayerGroup> groupOf(const std::vector<shared_ptr<RasterLayer>>& bottomFirst, LayerCombiner::eMode mode,
                               float opacity)
{
    shared_ptr<LayerGroup> group(new LayerGroup());
    group->SetId(kGroupId);
    group->SetState(group->State() | Document::LayerVisible);
    group->SetBlendChannels(kRGBA);
    group->SetCombiner(combinerOf(mode, opacity));
    // Each child goes on top of the previous one.
    for (const auto& layer : bottomFirst)
        group->AddChild(layer, 0, Document::InsertAtReference);
    return group;
}

// The node carries the group's id as its parent even where childrenOnto() composes it alone. Its
// cache is not set up here: a node composed on its own needs InitCache from the caller, while for
// a group the tests call it on the group node only.
SmartPtr<cBaseNodeSG> rasterNode(const shared_ptr<Document::Layer>& layer)
{
    SmartPtr<cBaseNodeSG> node(new cRasterLayerSG(layer->Id(), kGroupId));
    node->currentLayer = layer;
    return node;
}

// A group node over nodes built by hand for the group's children.
SmartPtr<cGroupLayerSG> groupNode(const shared_ptr<LayerGroup>& group)
{
    SmartPtr<cGroupLayerSG> node(new cGroupLayerSG(kGroupId, 0));
    node->currentLayer = group;
    // Children() runs from top to bottom, because groupOf() inserts each layer at index 0, so it
    // is walked backwards: layers 8, 7 become nodes 7, 8. Composing needs the bottom node first,
    // as each child blends onto what lies below it.
    const auto& children = group->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        node->children.push_back(rasterNode(*it));
    return node;
}

PixelPlane backdrop(SizeT<int> size = kDoc)
{
    PixelPlane plane;
    for (Channel c : kRGBA) {
        DenseChannel d(size.width, size.height, DataStorage::TypeU8);
        pattern(d, RectT<int>(size), unsigned(c) * 31u);
        // Halving the alpha from row 100 down puts weaker coverage under part of the group, so
        // blending onto a partly transparent backdrop is tested too.
        if (c == Channel::Alpha)
            for (int y = size.height / 2; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    *d.at(x, y) = static_cast<unsigned char>(*d.at(x, y) / 2);
        plane.addChannel(c, *channelFrom(d));
    }
    return plane;
}

PixelPlane transparent()
{
    return PixelPlane(kRGBA, DataStorage::TypeU8, kDoc, {});
}

// Composes a node over `area` of a copy of `under` at level 0 and returns the result.
PixelPlane composeOnto(cBaseNodeSG& node, const PixelPlane& under, const RectT<int>& area = RectT<int>(kDoc),
                       bool collect = true)
{
    // CollectDirty folds the current layer's state into the node and so comes before Compose. What
    // it reports for the parent is dropped, because the area to recompose is given by hand. With
    // `collect` false the node composes from its caches as they stand.
    if (collect) {
        ChannelsDirty parent;
        node.CollectDirty(parent, true);
    }
    DataStorage::PyramidPP target(kFormat, kDoc, {}, 64);
    target.levels()[0].plane() = under;
    RectT<int> bounds;
    volatile int stop = 0;
    Buffers buffers;
    ChannelsDirty dirty;
    dirty.Include(kRGBA, area);
    node.Compose(target.levels()[0], dirty, bounds, stop, buffers);
    return target.levels()[0].plane();
}

// The children composed one after the other onto `under` by their own fresh nodes.
PixelPlane childrenOnto(const std::vector<shared_ptr<RasterLayer>>& layers, PixelPlane under)
{
    // `under` is the running picture: each pass composes one layer onto the result of the pass
    // before, so the second child blends onto the first. The nodes get no predecessor, so no
    // earlier cached state can enter the reference.
    for (const auto& layer : layers) {
        SmartPtr<cBaseNodeSG> node = rasterNode(layer);
        node->InitCache(kFormat, kDoc, {}, nullptr, {});
        under = composeOnto(*node, under);
    }
    return under;
}

// The group's own result (its children over transparency) blended onto `under` by its combiner.
PixelPlane isolatedOnto(const std::vector<shared_ptr<RasterLayer>>& layers, const LayerCombiner& combiner,
                        PixelPlane under)
{
    // The group is blended as one picture: its mode and opacity are applied once to the finished
    // stack, with the stack's own alpha as coverage. Applying them to each child instead would let
    // the lower child show through the upper one in the overlap.
    const PixelPlane own = childrenOnto(layers, transparent());
    Nurvo::Detail::tRegion<int> all;
    all = RectT<int>(kDoc);
    combiner.Apply(under, all, own, PointT<int>(0, 0), kRGBA, own.channelReadOnly(Channel::Alpha), false);
    return under;
}

// The group's own result as the picture of one layer in the group's mode and opacity, composed
// onto `under` by a layer node: what an isolated group in Dissolve must give.
PixelPlane asOneLayerOnto(const std::vector<shared_ptr<RasterLayer>>& layers, const LayerCombiner& combiner,
                          const PixelPlane& under)
{
    // The layer covers the document from (0, 0), so the group's picture keeps its document
    // position. The plane and combiner made here are replaced below, so the opacity of 1.0 does
    // not reach the result.
    shared_ptr<RasterLayer> layer = rasterLayer(9, PointT<int>(0, 0), kDoc, 1.0f);
    layer->SetPlane(SharedPtr<PixelPlane>(new PixelPlane(childrenOnto(layers, transparent()))));
    layer->SetCombiner(combinerOf(combiner.Mode(), combiner.Opacity()));
    SmartPtr<cBaseNodeSG> node = rasterNode(layer);
    node->InitCache(kFormat, kDoc, {}, nullptr, {});
    return composeOnto(*node, under);
}

// Returns an empty text when all four channels match within `area`, else the first differing
// channel with its difference. Comparing the result with an empty string makes a failing test
// print the cause.
std::string samePlanes(const PixelPlane& a, const PixelPlane& b, const RectT<int>& area = RectT<int>(kDoc))
{
    for (Channel c : kRGBA) {
        const std::string diff = sameInDocument(denseOf(*a.channelReadOnly(c)), PointT<int>(),
                                                denseOf(*b.channelReadOnly(c)), PointT<int>(), area);
        if (!diff.empty())
            return "channel " + std::to_string(int(c)) + ": " + diff;
    }
    return "";
}

// Inside `inside` the pixels of `a`, elsewhere those of `b`.
PixelPlane spliced(const PixelPlane& a, const PixelPlane& b, const RectT<int>& inside)
{
    PixelPlane out = b;
    for (Channel c : kRGBA)
        out.channelReadWrite(c)->copy(*a.channelReadOnly(c), inside, PointT<int>(inside.x0, inside.y0));
    return out;
}

TEST(GroupLayerSGTest, ComposesLikeItsChildrenComposedDirectly)
{
    struct Case
    {
        const char* name;
        LayerCombiner::eMode mode;
        float opacity;
        bool hidden;
        // What the group must give over the backdrop.
        std::function<PixelPlane(const std::vector<shared_ptr<RasterLayer>>&, const LayerCombiner&)> want;
    };
    const PixelPlane under = backdrop();
    // The combiner is ignored: a pass-through group gives exactly what its children give on the
    // backdrop, so opacity 0.3 and 1.0 share one expectation.
    const auto children = [&](const std::vector<shared_ptr<RasterLayer>>& l, const LayerCombiner&) {
        return childrenOnto(l, under);
    };
    const auto isolated = [&](const std::vector<shared_ptr<RasterLayer>>& l, const LayerCombiner& c) {
        return isolatedOnto(l, c, under);
    };
    const auto nothing = [&](const std::vector<shared_ptr<RasterLayer>>&, const LayerCombiner&) { return under; };
    const auto oneLayer = [&](const std::vector<shared_ptr<RasterLayer>>& l, const LayerCombiner& c) {
        return asOneLayerOnto(l, c, under);
    };
    // The case at opacity zero also expects a clean cache after composing, because only `hidden`
    // decides that check: the group's marks are cleared even though nothing reaches the target.
    const Case cases[] = {
        {"pass-through composes the children onto the target", LayerCombiner::PassThrough, 1.0f, false, children},
        {"pass-through ignores the group opacity", LayerCombiner::PassThrough, 0.3f, false, children},
        {"isolated Normal", LayerCombiner::Normal, 1.0f, false, isolated},
        {"isolated at half opacity", LayerCombiner::Normal, 0.5f, false, isolated},
        {"isolated at opacity zero blends nothing", LayerCombiner::Normal, 0.0f, false, nothing},
        {"isolated Dissolve dissolves its soft edges as a layer does", LayerCombiner::Dissolve, 1.0f, false, oneLayer},
        {"isolated Dissolve at half opacity dissolves as a layer does", LayerCombiner::Dissolve, 0.5f, false, oneLayer},
        {"a hidden group composes nothing", LayerCombiner::Normal, 1.0f, true, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layers = twoLayers();
        shared_ptr<LayerGroup> group = groupOf(layers, c.mode, c.opacity);
        if (c.hidden)
            group->SetState(group->State() & ~Document::LayerVisible);
        SmartPtr<cGroupLayerSG> node = groupNode(group);
        node->InitCache(kFormat, kDoc, {}, nullptr, {});
        const PixelPlane got = composeOnto(*node, under);
        EXPECT_EQ(samePlanes(got, c.want(layers, *group->Combiner())), "");
        // A hidden group is not composed, so its cache keeps its marks for when it shows.
        EXPECT_EQ(node->cache.levels()[0].dirty().channels.isEmpty(), !c.hidden);
    }
}

// In Dissolve every pixel the group covers shows either what lies below or the group's own
// colour, never a mix; the group's colour shows with the chance of its coverage times the opacity.
TEST(GroupLayerSGTest, DissolveShowsTheGroupOrTheBackdropNeverAMix)
{
    const PixelPlane under = backdrop();
    const auto layers = twoLayers();
    shared_ptr<LayerGroup> group = groupOf(layers, LayerCombiner::Dissolve, 0.5f);
    SmartPtr<cGroupLayerSG> node = groupNode(group);
    node->InitCache(kFormat, kDoc, {}, nullptr, {});
    const PixelPlane got = composeOnto(*node, under);
    const PixelPlane own = childrenOnto(layers, transparent());

    const DenseChannel ownAlpha = denseOf(*own.channelReadOnly(Channel::Alpha));
    std::vector<DenseChannel> g, u, o;
    for (Channel c : {Channel::Red, Channel::Green, Channel::Blue}) {
        g.push_back(denseOf(*got.channelReadOnly(c)));
        u.push_back(denseOf(*under.channelReadOnly(c)));
        o.push_back(denseOf(*own.channelReadOnly(c)));
    }
    int shown = 0, below = 0, covered = 0;
    double expectedShown = 0;
    for (int y = 0; y < kDoc.height; ++y)
        for (int x = 0; x < kDoc.width; ++x) {
            if (*ownAlpha.at(x, y) == 0)
                continue;
            ++covered;
            // The sum of the chances is the expected number of shown pixels: alpha 255 adds 0.5
            // and alpha 51 adds 0.1, where the factor 0.5 is the group's opacity.
            expectedShown += *ownAlpha.at(x, y) / 255.0 * 0.5;
            bool isBelow = true, isOwn = true;
            for (std::size_t i = 0; i < g.size(); ++i) {
                isBelow = isBelow && *g[i].at(x, y) == *u[i].at(x, y);
                isOwn = isOwn && *g[i].at(x, y) == *o[i].at(x, y);
            }
            ASSERT_TRUE(isBelow || isOwn) << "pixel (" << x << ", " << y << ") is a mix";
            // A pixel where group and backdrop happen to have equal colours counts in neither
            // total, as it cannot tell which side was chosen.
            shown += isOwn && !isBelow;
            below += isBelow && !isOwn;
        }
    ASSERT_GT(covered, 1000);
    EXPECT_NEAR(shown, expectedShown, expectedShown * 0.1);
    // Under the lower child alone the coverage is at most 0.9 and under the upper alone 0.6, so
    // the chance to show is at most 0.45 or 0.3; where both overlap it stays below 0.5. More than
    // half of the covered pixels must therefore show the backdrop.
    EXPECT_GT(below, covered / 2);
}

// The dissolved coverage follows the group's opacity: a new opacity dissolves the group again.
TEST(GroupLayerSGTest, ANewOpacityDissolvesTheGroupAgain)
{
    const PixelPlane under = backdrop();
    const auto layers = twoLayers();
    SmartPtr<cGroupLayerSG> before = groupNode(groupOf(layers, LayerCombiner::Dissolve, 0.3f));
    before->InitCache(kFormat, kDoc, {}, nullptr, {});
    // The picture itself is not needed, but composing fills the caches and clears their marks, so
    // the next node is offered finished coverage made for opacity 0.3.
    composeOnto(*before, under);

    shared_ptr<LayerGroup> group = groupOf(layers, LayerCombiner::Dissolve, 0.8f);
    SmartPtr<cGroupLayerSG> after = groupNode(group);
    after->InitCache(kFormat, kDoc, {}, before.get(), {});
    const PixelPlane incremental = composeOnto(*after, under);
    EXPECT_EQ(samePlanes(incremental, asOneLayerOnto(layers, *group->Combiner(), under)), "");
}

TEST(GroupLayerSGTest, AMaskLimitsTheGroupToItsOpaquePart)
{
    struct Case
    {
        const char* name;
        LayerCombiner::eMode mode;
        RectT<int> opaque; // the mask's opaque part, in document coordinates
    };
    const Case cases[] = {
        {"pass-through mixes into the backdrop through the mask", LayerCombiner::PassThrough, RectT<int>(64, 40, 190, 150)},
        {"isolated multiplies its coverage by the mask", LayerCombiner::Normal, RectT<int>(64, 40, 190, 150)},
        {"an all-zero mask leaves the backdrop", LayerCombiner::PassThrough, RectT<int>()},
        {"an all-zero mask on an isolated group leaves the backdrop", LayerCombiner::Normal, RectT<int>()},
    };
    const PixelPlane under = backdrop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layers = twoLayers();
        shared_ptr<LayerGroup> group = groupOf(layers, c.mode, 1.0f);
        SharedPtr<DataChannel> mask(new DataChannel(kDoc, DataStorage::TypeU8));
        const unsigned char zero = 0, full = 255;
        mask->fillRect(RectT<int>(kDoc), &zero);
        if (!c.opaque.isEmpty())
            mask->fillRect(c.opaque, &full);
        group->SetMask(mask);
        group->SetMaskOffset(PointT<int>(0, 0));
        group->SetBlendChannels(ChannelSet{Channel::Red, Channel::Green, Channel::Blue, Channel::Alpha, Channel::Mask});
        SmartPtr<cGroupLayerSG> node = groupNode(group);
        node->InitCache(kFormat, kDoc, {}, nullptr, {});
        const PixelPlane got = composeOnto(*node, under);

        // The reference is made without the mask. As the mask holds only 0 and 255, a pixel is
        // either fully the unmasked result or fully the backdrop, so cutting out a rectangle is
        // exact; values in between would need real mixing.
        const PixelPlane whole = c.mode == LayerCombiner::PassThrough ? childrenOnto(layers, under)
                                                                      : isolatedOnto(layers, *group->Combiner(), under);
        const PixelPlane want = c.opaque.isEmpty() ? under : spliced(whole, under, c.opaque);
        EXPECT_EQ(samePlanes(got, want), "");
        if (c.opaque.isEmpty()) {
            // An all-zero mask is expected to report one pixel at the origin, not an empty
            // rectangle.
            EXPECT_EQ(node->maskBounds, RectT<int>(0, 0, 1, 1));
        }
    }
}

TEST(GroupLayerSGTest, IncrementalUpdateEqualsAFreshNode)
{
    struct Case
    {
        const char* name;
        LayerCombiner::eMode mode;
        // Edits the bottom-first children; true when the order changed.
        std::function<bool(std::vector<shared_ptr<RasterLayer>>&)> edit;
    };
    const unsigned char grey = 99;
    const auto paint = [&](std::vector<shared_ptr<RasterLayer>>& l) {
        // The edit goes into a copy, since the old node's group still holds the original layer.
        // Painted in place, old and new state would be the same object and could not be told
        // apart. With the layer at (37, 21) the painted part lands in the document at (107,
        // 31)-(137, 61).
        shared_ptr<RasterLayer> copy(new RasterLayer(*l[0]));
        SharedPtr<PixelPlane> p(new PixelPlane(copy->RasterPlane()));
        for (Channel c : kRGBA)
            p->channelReadWrite(c)->fillRect(RectT<int>(70, 10, 100, 40), &grey);
        copy->SetPlane(p);
        l[0] = copy;
        return false;
    };
    const auto move = [](std::vector<shared_ptr<RasterLayer>>& l) {
        shared_ptr<RasterLayer> copy(new RasterLayer(*l[1]));
        // The upper child goes from (101, 77) to (92, 82), so both the place it leaves and the one
        // it enters have to be redone.
        copy->SetOffset(copy->Offset() + PointT<int>(-9, 5));
        l[1] = copy;
        return false;
    };
    const auto reorder = [](std::vector<shared_ptr<RasterLayer>>& l) {
        std::swap(l[0], l[1]);
        return true;
    };
    // The upper child goes, and its area must fall back to the lower child or the backdrop. This
    // reports a changed order too, so the check for a full redo applies to it.
    const auto removeOne = [](std::vector<shared_ptr<RasterLayer>>& l) {
        l.pop_back();
        return true;
    };
    const Case cases[] = {
        {"paint a child of an isolated group", LayerCombiner::Normal, paint},
        {"move a child of a pass-through group", LayerCombiner::PassThrough, move},
        {"reorder the children of an isolated group", LayerCombiner::Normal, reorder},
        {"reorder the children of a pass-through group", LayerCombiner::PassThrough, reorder},
        {"remove a child", LayerCombiner::Normal, removeOne},
    };
    const PixelPlane under = backdrop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layers = twoLayers();
        SmartPtr<cGroupLayerSG> before = groupNode(groupOf(layers, c.mode, 0.8f));
        before->InitCache(kFormat, kDoc, {}, nullptr, {});
        composeOnto(*before, under);

        const bool reordered = c.edit(layers);
        SmartPtr<cGroupLayerSG> after = groupNode(groupOf(layers, c.mode, 0.8f));
        after->InitCache(kFormat, kDoc, {}, before.get(), {});
        // localDirty is read before composeOnto() collects, so it shows what InitCache alone has
        // marked: all 300 * 200 = 60000 pixels. For a pass-through group only the resulting
        // picture is compared.
        if (reordered && c.mode != LayerCombiner::PassThrough) {
            // A new order redoes the whole group.
            const ChannelsDirty& d = after->localDirty;
            EXPECT_EQ(d.TotalDirty(kRGBA).area(), kDoc.width * kDoc.height);
        }
        const PixelPlane incremental = composeOnto(*after, under);

        // Same layers and settings but no predecessor: this is the full computation that the
        // incremental picture has to equal.
        SmartPtr<cGroupLayerSG> fresh = groupNode(groupOf(layers, c.mode, 0.8f));
        fresh->InitCache(kFormat, kDoc, {}, nullptr, {});
        EXPECT_EQ(samePlanes(incremental, composeOnto(*fresh, under)), "");
        EXPECT_TRUE(after->cache.levels()[0].dirty().channels.isEmpty());
    }
}

TEST(GroupLayerSGTest, ACleanGroupStillShowsWhereTheTargetIsRecomposed)
{
    // Something above the group changed: the area is recomposed from the backdrop up while the
    // group's own cache stays clean.
    struct Case
    {
        const char* name;
        LayerCombiner::eMode mode;
        bool masked;
    };
    const Case cases[] = {
        {"isolated", LayerCombiner::Normal, false},
        {"isolated with mask", LayerCombiner::Normal, true},
        {"pass-through", LayerCombiner::PassThrough, false},
        {"pass-through with mask", LayerCombiner::PassThrough, true},
    };
    // Cuts through both children, so the edges of the recomposed area run through content and not
    // just through bare backdrop.
    const RectT<int> area(90, 60, 200, 140);
    const PixelPlane under = backdrop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layers = twoLayers();
        shared_ptr<LayerGroup> group = groupOf(layers, c.mode, 0.7f);
        if (c.masked) {
            SharedPtr<DataChannel> mask(new DataChannel(kDoc, DataStorage::TypeU8));
            DenseChannel values(kDoc.width, kDoc.height, DataStorage::TypeU8);
            pattern(values, RectT<int>(20, 30, 250, 170), 5);
            mask->copy(*channelFrom(values), RectT<int>(kDoc), PointT<int>());
            group->SetMask(mask);
            group->SetBlendChannels(
                ChannelSet{Channel::Red, Channel::Green, Channel::Blue, Channel::Alpha, Channel::Mask});
        }
        SmartPtr<cGroupLayerSG> node = groupNode(group);
        node->InitCache(kFormat, kDoc, {}, nullptr, {});
        const PixelPlane full = composeOnto(*node, under);
        ASSERT_TRUE(node->cache.levels()[0].dirty().channels.isEmpty());
        // The new target starts as the bare backdrop and nothing is collected, so the node has no
        // marks of its own. Inside `area` it must still blend its cached picture; a node that
        // skipped its work because its cache is clean would leave the backdrop there.
        const PixelPlane again = composeOnto(*node, under, area, false);
        EXPECT_EQ(samePlanes(again, spliced(full, under, area)), "");
    }
}

TEST(GroupLayerSGTest, FindsTheNodesOfItsSubtree)
{
    const auto layers = twoLayers();
    shared_ptr<LayerGroup> inner = groupOf(layers, LayerCombiner::Normal, 1.0f);
    SmartPtr<cGroupLayerSG> innerNode = groupNode(inner);
    SmartPtr<cGroupLayerSG> outer(new cGroupLayerSG(60, 0));
    // This model group is given no children, so the lookup has to go through the nodes' own
    // `children` lists.
    shared_ptr<LayerGroup> outerGroup(new LayerGroup());
    outerGroup->SetId(60);
    outer->currentLayer = outerGroup;
    outer->children.push_back(innerNode);
    struct Case
    {
        unsigned id;
        const cBaseNodeSG* want;
    };
    // The rows cover the node itself, a direct child, a grandchild and an unknown id. Nodes are
    // stored bottom first, so id 8, the upper layer, sits at index 1.
    const Case cases[] = {
        {60, outer.get()},
        {kGroupId, innerNode.get()},
        {8, innerNode->children[1].get()},
        {99, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outer->LayerNode(c.id), c.want) << c.id;
}

}  // namespace GroupLayerSGTestFile
} // namespace
} // namespace Nurvo::Test
