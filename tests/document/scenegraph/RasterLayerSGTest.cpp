/*
 * Composes a raster layer node onto a patterned backdrop and compares the pixels with what the
 * layer's combiner gives when applied directly, or with a node that starts without a predecessor.
 * The tests put a layer into currentLayer, call InitCache and collect dirty areas before
 * composing; compose() does the last two steps for level 0. Further tests check what stays marked
 * after part of a level, or only a coarse level, has been composed, and that edits picked up by a
 * reused node give the full result.
 */
#include "document/scenegraph/RasterLayerSG.h"

#include "document/combiner/LayerCombiner.h"
#include "document/model/RasterLayer.h"

#include "document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace Nurvo::Test {
namespace {
namespace RasterLayerSGTestFile {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::ChannelsDirty;
using DataStorage::PixelFormat;
using Document::LayerCombiner;
using Document::RasterLayer;
using Document::Detail::cRasterLayerSG;

const SizeT<int> kDoc(300, 200);
const ChannelSet kRGBA{Channel::Red, Channel::Green, Channel::Blue, Channel::Alpha};
const ChannelSet kRGB{Channel::Red, Channel::Green, Channel::Blue};
const PixelFormat kFormat(kRGBA, DataStorage::TypeU8);

shared_ptr<RasterLayer> rasterLayer(PointT<int> offset, LayerCombiner::eMode mode, float opacity)
{
    shared_ptr<RasterLayer> layer(new RasterLayer());
    layer->SetId(7);
    // The plane is 130 by 90 for all callers, with its patterned part at (3, 2)-(125, 88); the
    // bounds expected in the tests are derived from these numbers.
    layer->SetPlane(patternPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(130, 90), RectT<int>(3, 2, 125, 88)));
    layer->SetOffset(offset);
    layer->SetState(layer->State() | Document::LayerVisible);
    layer->SetBlendChannels(kRGBA);
    shared_ptr<LayerCombiner> combiner(new LayerCombiner());
    combiner->SetMode(mode);
    combiner->SetOpacityCoeff(opacity);
    layer->SetCombiner(combiner);
    return layer;
}

// A backdrop that differs at every position and is half transparent in its lower half.
PixelPlane backdrop(SizeT<int> size = kDoc)
{
    PixelPlane plane;
    for (Channel c : kRGBA) {
        DenseChannel d(size.width, size.height, DataStorage::TypeU8);
        pattern(d, RectT<int>(size), unsigned(c) * 31u);
        if (c == Channel::Alpha)
            for (int y = size.height / 2; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    *d.at(x, y) = static_cast<unsigned char>(*d.at(x, y) / 2);
        plane.addChannel(c, *channelFrom(d));
    }
    return plane;
}

// Folds the layer's state into the node, composes the whole document at level 0 onto a
// backdrop and returns the result with the content bounds reported.
std::pair<PixelPlane, RectT<int>> compose(cRasterLayerSG& node, SizeT<int> size = kDoc)
{
    ChannelsDirty parent;
    node.CollectDirty(parent, true);
    DataStorage::PyramidPP target(kFormat, size, {}, 64);
    target.levels()[0].plane() = backdrop(size);
    RectT<int> bounds;
    volatile int stop = 0;
    Buffers buffers;
    ChannelsDirty all;
    all.Include(kRGBA, RectT<int>(size));
    node.Compose(target.levels()[0], all, bounds, stop, buffers);
    return {target.levels()[0].plane(), bounds};
}

// Compares the whole area of `a`, not of kDoc, so it serves coarse levels and larger documents as
// well. The first differing channel ends the search; an empty text means equal.
std::string samePlanes(const PixelPlane& a, const PixelPlane& b, const ChannelSet& set = kRGBA)
{
    for (Channel c : set) {
        const std::string diff = sameInDocument(denseOf(*a.channelReadOnly(c)), PointT<int>(),
                                                denseOf(*b.channelReadOnly(c)), PointT<int>(), RectT<int>(a.size()));
        if (!diff.empty())
            return "channel " + std::to_string(int(c)) + ": " + diff;
    }
    return "";
}

TEST(RasterLayerSGTest, ComposeBlendsTheLayerAsItsCombinerDoes)
{
    struct Case
    {
        const char* name;
        PointT<int> offset;
        float opacity;
        bool hidden;
    };
    // At (37, -13) the opaque part moves to (40, -11)-(162, 75) and is cut to (40, 0)-(162, 75);
    // at (-20, 150) it is cut at the left and lower edges to (0, 152)-(105, 200).
    const Case cases[] = {
        {"opaque at an odd offset", PointT<int>(37, -13), 1.0f, false},
        {"half opacity over the lower edge", PointT<int>(-20, 150), 0.5f, false},
        {"opacity zero blends nothing", PointT<int>(64, 64), 0.0f, false},
        {"hidden composes nothing", PointT<int>(64, 64), 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<RasterLayer> layer = rasterLayer(c.offset, LayerCombiner::Normal, c.opacity);
        if (c.hidden)
            layer->SetState(layer->State() & ~Document::LayerVisible);
        cRasterLayerSG node(7, 0);
        node.currentLayer = layer;
        node.visible = !c.hidden;
        node.InitCache(kFormat, kDoc, {}, nullptr, {});
        const auto [got, bounds] = compose(node);

        PixelPlane want = backdrop();
        if (!c.hidden && c.opacity > 0) {
            const PixelPlane& src = layer->RasterPlane();
            Nurvo::Detail::tRegion<int> area;
            area = RectT<int>(src.size()).translated(c.offset) & RectT<int>(kDoc);
            layer->Combiner()->Apply(want, area, src, c.offset, kRGBA, src.channelReadOnly(Channel::Alpha), true);
        }
        EXPECT_EQ(samePlanes(got, want), "");
        // The layer's opaque part, placed and clipped to the document.
        const RectT<int> content = RectT<int>(3, 2, 125, 88).translated(c.offset) & RectT<int>(kDoc);
        // Opacity zero still reports the layer's extent, here (67, 66)-(189, 152); only a hidden
        // layer reports an empty rectangle.
        EXPECT_EQ(bounds, c.hidden ? RectT<int>() : content);
    }
}

TEST(RasterLayerSGTest, IncrementalUpdateEqualsAFreshNode)
{
    struct Case
    {
        const char* name;
        std::function<void(RasterLayer&)> edit;
    };
    const unsigned char grey = 99;
    const Case cases[] = {
        {"paint a region", [&](RasterLayer& l) {
             // Paints into a copy of the plane, because the layer from before the edit must keep
             // its pixels for old and new to differ.
             SharedPtr<PixelPlane> p(new PixelPlane(l.RasterPlane()));
             for (Channel c : kRGBA)
                 p->channelReadWrite(c)->fillRect(RectT<int>(70, 10, 100, 40), &grey);
             l.SetPlane(p);
         }},
        {"move by an odd step", [](RasterLayer& l) { l.SetOffset(l.Offset() + PointT<int>(5, 3)); }},
        {"change the opacity", [](RasterLayer& l) {
             // The combiner is copied as well instead of being changed in place, so the earlier
             // layer keeps its opacity of 0.8.
             shared_ptr<LayerCombiner> c(new LayerCombiner(*l.Combiner()));
             c->SetOpacityCoeff(0.25f);
             l.SetCombiner(c);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<RasterLayer> before = rasterLayer(PointT<int>(37, 21), LayerCombiner::Normal, 0.8f);
        cRasterLayerSG node(7, 0);
        node.currentLayer = before;
        node.InitCache(kFormat, kDoc, {}, nullptr, {});
        compose(node);
        // The order matters: the call comes after the first compose and before currentLayer is
        // replaced, so it sees the layer from which the caches were built.
        node.UpdateInitLayerPtr();

        shared_ptr<RasterLayer> after(new RasterLayer(*before));
        c.edit(*after);
        node.currentLayer = after;
        // The node is its own predecessor here, so InitCache has to update caches it already holds
        // rather than start from those of another node.
        node.InitCache(kFormat, kDoc, {}, &node, {});
        const auto incremental = compose(node);

        cRasterLayerSG fresh(7, 0);
        fresh.currentLayer = after;
        fresh.InitCache(kFormat, kDoc, {}, nullptr, {});
        const auto full = compose(fresh);
        EXPECT_EQ(samePlanes(incremental.first, full.first), "");
        // Colour under zero coverage never shows, so only the coverage must match.
        EXPECT_EQ(samePlanes(node.cache.levels()[0].plane(), fresh.cache.levels()[0].plane(), {Channel::Alpha}), "");
        EXPECT_TRUE(node.cache.levels()[0].dirty().channels.isEmpty());
    }
}


TEST(RasterLayerSGTest, TheMaskLimitsTheLayerAndAZeroMaskHidesIt)
{
    struct Case
    {
        const char* name;
        RectT<int> opaque; // the mask's opaque part, in mask coordinates
    };
    // The mask has the layer's size and offset, so its right half, x 65 to 130, lies at x 102 to
    // 167 in the document.
    const Case cases[] = {
        {"right half opaque", RectT<int>(65, 0, 130, 90)},
        {"zero everywhere", RectT<int>()},
    };
    const PointT<int> offset(37, 21);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<RasterLayer> layer = rasterLayer(offset, LayerCombiner::Normal, 1.0f);
        SharedPtr<DataChannel> mask(new DataChannel(SizeT<int>(130, 90), DataStorage::TypeU8));
        const unsigned char zero = 0, full = 255;
        mask->fillRect(RectT<int>(0, 0, 130, 90), &zero);
        if (!c.opaque.isEmpty())
            mask->fillRect(c.opaque, &full);
        layer->SetMask(mask);
        layer->SetMaskOffset(offset);
        layer->SetBlendChannels(ChannelSet{Channel::Red, Channel::Green, Channel::Blue, Channel::Alpha, Channel::Mask});
        cRasterLayerSG node(7, 0);
        node.currentLayer = layer;
        node.InitCache(kFormat, kDoc, {}, nullptr, {});
        const auto got = compose(node);

        PixelPlane want = backdrop();
        if (!c.opaque.isEmpty()) {
            // The same effect is made without a mask: in a copy of the plane the alpha left of x
            // 65 is set to zero. This is exact because the mask holds only 0 and 255.
            PixelPlane src(layer->RasterPlane());
            const unsigned char none = 0;
            src.channelReadWrite(Channel::Alpha)->fillRect(RectT<int>(0, 0, c.opaque.x0, 90), &none);
            Nurvo::Detail::tRegion<int> area;
            area = c.opaque.translated(offset) & RectT<int>(kDoc);
            layer->Combiner()->Apply(want, area, src, offset, kRGBA, src.channelReadOnly(Channel::Alpha), true);
        } else {
            // A mask with nothing open reports one pixel at the origin rather than an empty
            // rectangle.
            EXPECT_EQ(node.maskBounds, RectT<int>(0, 0, 1, 1));
        }
        EXPECT_EQ(samePlanes(got.first, want), "");
    }
}

TEST(RasterLayerSGTest, DissolveIsAllOrNothingAndRepeatsItsPattern)
{
    // At offset (0, 0) layer and document coordinates coincide, so the loop below can read all
    // three channels at the same x and y.
    shared_ptr<RasterLayer> layer = rasterLayer(PointT<int>(0, 0), LayerCombiner::Dissolve, 0.5f);
    // An opaque layer: every pixel is either the layer's or the backdrop's.
    const unsigned char full = 255;
    SharedPtr<PixelPlane> plane(new PixelPlane(layer->RasterPlane()));
    // With full coverage the opacity of 0.5 alone decides the chance; a soft alpha would shift the
    // counts.
    plane->channelReadWrite(Channel::Alpha)->fillRect(RectT<int>(0, 0, 130, 90), &full);
    layer->SetPlane(plane);
    // Two nodes with separate caches but the same id and layer, so equal pictures show that the
    // pattern does not change from one node to the next.
    cRasterLayerSG first(7, 0), second(7, 0);
    for (cRasterLayerSG* node : {&first, &second}) {
        node->currentLayer = layer;
        node->InitCache(kFormat, kDoc, {}, nullptr, {});
    }
    const PixelPlane a = compose(first).first;
    const PixelPlane b = compose(second).first;
    EXPECT_EQ(samePlanes(a, b), "");

    const PixelPlane back = backdrop();
    const DenseChannel red = denseOf(*a.channelReadOnly(Channel::Red));
    const DenseChannel layerRed = denseOf(*plane->channelReadOnly(Channel::Red));
    const DenseChannel backRed = denseOf(*back.channelReadOnly(Channel::Red));
    int shown = 0, total = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 130; ++x) {
            const unsigned char v = *red.at(x, y);
            ASSERT_TRUE(v == *layerRed.at(x, y) || v == *backRed.at(x, y)) << x << "," << y;
            // Pixels where layer and backdrop have the same red cannot show which one was chosen,
            // so both counts leave them out.
            shown += v == *layerRed.at(x, y) && v != *backRed.at(x, y);
            total += *layerRed.at(x, y) != *backRed.at(x, y);
        }
    // About half of the distinguishable pixels show the layer.
    EXPECT_GT(shown, total / 3);
    EXPECT_LT(shown, total * 2 / 3);
}

TEST(RasterLayerSGTest, ComposingPartOfALevelLeavesTheRestDirty)
{
    shared_ptr<RasterLayer> layer = rasterLayer(PointT<int>(37, 21), LayerCombiner::Normal, 1.0f);
    // Large enough for a second level.
    const SizeT<int> doc(1100, 700);
    cRasterLayerSG node(7, 0);
    node.currentLayer = layer;
    node.InitCache(kFormat, doc, {}, nullptr, {});
    ASSERT_GT(node.cache.levels().size(), 1u);
    ChannelsDirty parent;
    node.CollectDirty(parent, true);
    // Taken as a copy, so that composing level 0 cannot change the value it is compared with
    // later.
    const ChannelsDirty level1Before = node.cache.levels()[1].dirty();

    DataStorage::PyramidPP target(kFormat, doc, {}, 64);
    target.levels()[0].plane() = backdrop(doc);
    volatile int stop = 0;
    Buffers buffers;
    RectT<int> bounds;
    ChannelsDirty left;
    // The strip ends at x 128, inside the layer, which spans x 37 to 167. One part of the layer is
    // composed and the rest, with its opaque part up to x 162, must stay marked.
    left.Include(kRGBA, RectT<int>(0, 0, 128, 700));
    node.Compose(target.levels()[0], left, bounds, stop, buffers);
    const ChannelsDirty& rest = node.cache.levels()[0].dirty();
    EXPECT_FALSE(rest[Channel::Red].intersects(RectT<int>(0, 0, 128, 700)));
    EXPECT_TRUE(rest[Channel::Red].intersects(RectT<int>(128, 21, 162, 111)));
    EXPECT_TRUE(rest[Channel::Alpha].intersects(RectT<int>(128, 21, 162, 111)));
    // The other levels keep their marks.
    EXPECT_EQ(node.cache.levels()[1].dirty().TotalDirty().area(), level1Before.TotalDirty().area());

    ChannelsDirty right;
    // Joins the first strip at x 128 without overlap. The target keeps the first result, so a
    // pixel in both strips would be blended twice and could differ from the single pass below.
    right.Include(kRGBA, RectT<int>(128, 0, 1100, 700));
    node.Compose(target.levels()[0], right, bounds, stop, buffers);
    EXPECT_TRUE(node.cache.levels()[0].dirty().channels.isEmpty());

    cRasterLayerSG fresh(7, 0);
    fresh.currentLayer = layer;
    fresh.InitCache(kFormat, doc, {}, nullptr, {});
    EXPECT_EQ(samePlanes(target.levels()[0].plane(), compose(fresh, doc).first), "");
}

TEST(RasterLayerSGTest, ACoarseLevelComposesTheLayersOwnReduction)
{
    const SizeT<int> doc(2200, 1400);
    const PointT<int> offset(1037, 523);
    shared_ptr<RasterLayer> layer = rasterLayer(offset, LayerCombiner::Normal, 0.7f);
    cRasterLayerSG node(7, 0);
    node.currentLayer = layer;
    node.InitCache(kFormat, doc, {}, nullptr, {});
    ChannelsDirty parent;
    node.CollectDirty(parent, true);
    DataStorage::PyramidPP target(kFormat, doc, {}, 64);
    ASSERT_GT(target.levels().size(), 2u);
    DataStorage::PyramidLevelPP& level = target.levels()[2];
    const SizeT<int> size = level.plane().size();
    level.plane() = backdrop(size);
    // Areas are in pixels of the level, not of the document: 2200 by 1400 at a quarter is 550 by
    // 350.
    ChannelsDirty all;
    all.Include(kRGBA, RectT<int>(size));
    // Left and top round down, right and bottom round up: 525 / 4 = 131.25 gives 131, and 1162 / 4
    // = 290.5 gives 291.
    RectT<int> bounds;
    volatile int stop = 0;
    Buffers buffers;
    node.Compose(level, all, bounds, stop, buffers);

    // The opaque part (1040, 525)-(1162, 611) at a quarter, widened to whole pixels.
    EXPECT_EQ(bounds, RectT<int>(260, 131, 291, 153));
    // The reference blends the node's own reduced source, so the reduction is taken as given and
    // the test covers blending, placement and bounds.
    const PixelPlane& reduced = node.dataSource.levels()[2].ValidateData(RectT<int>(size), kRGBA);
    PixelPlane want = backdrop(size);
    Nurvo::Detail::tRegion<int> area;
    area = bounds;
    // The reduced plane is already laid out in the level's coordinates with the layer in its
    // place, so the offset is (0, 0) and not a quarter of the layer's offset.
    layer->Combiner()->Apply(want, area, reduced, PointT<int>(0, 0), kRGBA, reduced.channelReadOnly(Channel::Alpha),
                             false);
    EXPECT_EQ(samePlanes(level.plane(), want), "");
    // Composing one level clears the marks of that level only; level 0 still waits for its own
    // pass.
    EXPECT_TRUE(node.cache.levels()[2].dirty().channels.isEmpty());
    EXPECT_FALSE(node.cache.levels()[0].dirty().channels.isEmpty());
}

}  // namespace RasterLayerSGTestFile
} // namespace
} // namespace Nurvo::Test
