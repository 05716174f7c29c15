/*
 * Checks what a single layer keeps beside its pixels: state bits, cached bounds of the alpha and
 * the mask, thumbnails and effects, with RasterLayer as the concrete layer. Setters and writable
 * access only mark the cached bounds as stale; DoOpacityBounds refreshes them from a changed
 * rectangle, and a request through OpacityBounds measures whatever is still outdated. The bounds
 * tests therefore write first, then refresh, then look at the stale flag, and request the bounds
 * last. Expected rectangles come from a full measurement or from numbers worked out by hand.
 */
#include "datastorage/outline/OpacityBounds.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"

#include "document/DocumentTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <random>

namespace Nurvo::Test {
namespace {

using Document::Layer;
using Document::LayerEffect;
using Document::RasterLayer;

// The last argument adds Alpha, the channel that the opacity bounds are measured on.
const DataStorage::ChannelSet kRGBA = DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true);

// The reference for the cached bounds. Any empty result is turned into (0, 0, 0, 0), because that
// is what a layer reports for no content and the rectangles are compared number by number.
RectT<int> fullMeasure(const DataChannel& alpha)
{
    const RectT<int> b = DataStorage::opacityBounds(alpha, RectT<int>(alpha.size()));
    return b.isEmpty() ? RectT<int>(0, 0, 0, 0) : b;
}

TEST(LayerTest, NewLayerStateAndVisibility)
{
    RasterLayer layer;
    // Bit 0x1 of this value is LayerVisible, so the first IsVisible check below fails only for
    // want of a blend channel.
    EXPECT_EQ(int(layer.State()), 0x16B);
    EXPECT_EQ(layer.Id(), 0u);
    EXPECT_EQ(layer.Offset(), PointT<int>(0, 0));
    EXPECT_FALSE(layer.Mask());
    EXPECT_FALSE(layer.Combiner());
    EXPECT_FALSE(layer.CombinerFilter());
    EXPECT_TRUE(layer.Effects().empty());
    EXPECT_EQ(layer.objectName(), QStringLiteral("RasterLayer"));
    EXPECT_EQ(layer.LayerType(), 1);
    EXPECT_EQ(int(layer.KindFlags()), 0x1B);

    // Visible needs the visible bit and a blend channel.
    EXPECT_FALSE(layer.IsVisible());
    layer.SetBlendChannels(kRGBA);
    EXPECT_TRUE(layer.IsVisible());
    layer.SetState(layer.State() & ~Document::LayerState(Document::LayerVisible));
    EXPECT_FALSE(layer.IsVisible());
}

TEST(LayerTest, SettersMarkTheCaches)
{
    struct Case
    {
        const char* what;
        std::function<void(RasterLayer&)> change;
        // The bits a change has to raise: 0x180 for the plane, its offset and its bounds, 0x30 for
        // the same things of the mask.
        int bits;
    };
    const SharedPtr<DataChannel> mask(new DataChannel(SizeT<int>(10, 10), DataStorage::TypeU8));
    const Case cases[] = {
        {"offset", [](RasterLayer& l) { l.SetOffset(PointT<int>(3, 4)); }, 0x180},
        {"mask offset", [](RasterLayer& l) { l.SetMaskOffset(PointT<int>(3, 4)); }, 0x30},
        {"mask", [&](RasterLayer& l) { l.SetMask(mask); }, 0x30},
        {"mask of width 0",
         [](RasterLayer& l) { l.SetMask(SharedPtr<DataChannel>(new DataChannel(SizeT<int>(0, 5), DataStorage::TypeU8))); },
         0x30},
        {"plane", [](RasterLayer& l) { l.SetPlane(SharedPtr<PixelPlane>(new PixelPlane(kRGBA, -1, SizeT<int>(4, 4), {}))); },
         0x180},
        {"stale bounds", [](RasterLayer& l) { l.SetDirtyOpacityBounds(); }, 0x180},
        {"stale mask bounds", [](RasterLayer& l) { l.SetDirtyMaskOpacityBounds(); }, 0x30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RasterLayer layer;
        // Starts from the visible bit alone. A new layer has 0x16B, which already contains 0x100
        // and 0x20, so half of each expected pair would be set before the change is made.
        layer.SetState(Document::LayerVisible);
        c.change(layer);
        EXPECT_EQ(int(layer.State()), 0x1 | c.bits);
    }
    RasterLayer layer;
    // A mask without any width is dropped, so Mask() stays null, although the table above shows
    // that the call still raises the mask bits.
    layer.SetMask(SharedPtr<DataChannel>(new DataChannel(SizeT<int>(0, 5), DataStorage::TypeU8)));
    EXPECT_FALSE(layer.Mask());
}

// Bounds refreshed after every change of a random sequence, through the incremental path the
// work space takes (the changed rectangle), equal a full measurement of the alpha.
TEST(LayerTest, IncrementalBoundsEqualAFullMeasurement)
{
    // The fixed seed makes a failing run and step come up again in the next execution of the same
    // build.
    std::mt19937 rng(17);
    for (int run = 0; run < 20; ++run) {
        RasterLayer layer;
        layer.SetPlane(SharedPtr<PixelPlane>(new PixelPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(230, 170), {})));
        EXPECT_EQ(layer.OpacityBounds(), RectT<int>(0, 0, 0, 0));
        // The bounds after the step before, needed to tell whether a change lay away from the
        // content. They start empty like the new plane.
        RectT<int> previous(0, 0, 0, 0);
        for (int step = 0; step < 60; ++step) {
            // Rectangles of every kind: small and large, inside, across the edges, outside.
            std::uniform_int_distribution<int> pos(-40, 250);
            // One draw in four allows sides of up to 120 pixels, the others up to 12. With
            // positions from -40 to 250 on a plane of 230 by 170, some rectangles cross an edge
            // and some miss the plane.
            std::uniform_int_distribution<int> extent(1, rng() % 4 == 0 ? 120 : 12);
            const int x = pos(rng);
            const int y = pos(rng);
            const RectT<int> changed(x, y, x + extent(rng), y + extent(rng));
            // The writable plane is requested anew in each step because this raises the stale
            // flag, as checked below, even when the step before left the bounds current.
            DataChannel* alpha = layer.rwPlane().exclusiveData()->channelReadWrite(DataStorage::Alpha);
            // About a third of the writes are zeros, which erase content and can shrink the
            // bounds; the others lie between 1 and 255 and can only keep or extend them.
            const unsigned char value = rng() % 3 == 0 ? 0 : static_cast<unsigned char>(1 + rng() % 255);
            // In the second branch the changed rectangle claims more than was written, so the
            // refresh may not assume that all of it has the new value.
            if (rng() % 2 == 0) {
                alpha->fillRect(changed, &value);
            } else {
                // A single pixel at a corner of the rectangle, the rest left as it was.
                alpha->fillRect(RectT<int>(changed.x1 - 1, changed.y1 - 1, changed.x1, changed.y1), &value);
            }
            EXPECT_TRUE(layer.State() & Document::LayerBoundsStale);
            // Has to come before any request for the bounds, since a request would measure by
            // itself and the incremental path would go untested.
            layer.DoOpacityBounds(&changed);
            SCOPED_TRACE("run " + std::to_string(run) + " step " + std::to_string(step));
            const RectT<int> now = fullMeasure(*alpha);
            if (layer.State() & Document::LayerBoundsStale) {
                // Only a change that left no content, away from the bounds, keeps the flag (and
                // the bounds it had, which are still right).
                EXPECT_TRUE(DataStorage::opacityBounds(*alpha, changed).isEmpty());
                EXPECT_FALSE(previous.overlaps(changed));
                EXPECT_EQ(now, previous);
            }
            // Current: a request measures nothing more.
            EXPECT_EQ(layer.OpacityBounds(), now);
            previous = now;
        }
    }
}

TEST(LayerTest, BoundsRefreshRules)
{
    // One plane serves all cases: opaque from (50, 50) up to but not including (150, 150), and
    // zero elsewhere.
    SharedPtr<PixelPlane> plane(new PixelPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(200, 200), {}));
    const unsigned char full = 255;
    plane->channelReadWrite(DataStorage::Alpha)->fillRect(RectT<int>(50, 50, 150, 150), &full);

    struct Case
    {
        const char* what;
        RectT<int> changed;
        bool nullChange;
        unsigned char value;
        // The bounds after the refresh. Content at (180, 10, 190, 20) joined with (50, 50, 150,
        // 150) gives (50, 10, 190, 150), while clearing row 50 moves only the top edge, to 51.
        RectT<int> expected;
        bool staysStale;
    };
    const Case cases[] = {
        // Strictly inside: the bounds stand whatever is written there.
        {"zeros strictly inside", {60, 60, 140, 140}, false, 0, {50, 50, 150, 150}, false},
        // Touching the outermost row: measured again.
        {"zeros on the top row", {50, 50, 150, 51}, false, 0, {50, 51, 150, 150}, false},
        {"content beyond the bounds", {180, 10, 190, 20}, false, 9, {50, 10, 190, 150}, false},
        // Disjoint and empty: kept as they are, and so is the stale flag.
        {"zeros beyond the bounds", {0, 0, 20, 20}, false, 0, {50, 50, 150, 150}, true},
        // A null changed rectangle measures everything.
        {"null", {0, 0, 0, 0}, true, 0, {50, 50, 150, 150}, false},
        {"empty rectangle", {70, 70, 70, 90}, false, 0, {50, 50, 150, 150}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RasterLayer layer;
        layer.SetPlane(plane);
        // This request also fills the cache. The refresh below needs current bounds to compare the
        // changed rectangle with.
        EXPECT_EQ(layer.OpacityBounds(), RectT<int>(50, 50, 150, 150));
        // The local plane pointer is a second holder, so exclusiveData gives the layer its own
        // copy and the writes of one case do not reach the next.
        DataChannel* alpha = layer.rwPlane().exclusiveData()->channelReadWrite(DataStorage::Alpha);
        if (!c.nullChange)
            alpha->fillRect(c.changed, &c.value);
        layer.DoOpacityBounds(c.nullChange ? nullptr : &c.changed);
        // The flag is read before the bounds are requested, because the request measures a stale
        // layer again and would hide which way the refresh went.
        EXPECT_EQ(bool(layer.State() & Document::LayerBoundsStale), c.staysStale);
        EXPECT_EQ(layer.OpacityBounds(), c.expected);
    }
}

TEST(LayerTest, BoundsWithoutAChannelAreMeasuredAgainLater)
{
    RasterLayer layer;
    // Without an Alpha channel there is nothing to measure: the bounds are empty and marked
    // absent, so they are not taken for a final result.
    layer.SetPlane(SharedPtr<PixelPlane>(
        new PixelPlane(DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, false), DataStorage::TypeU8,
                       SizeT<int>(64, 64), {})));
    EXPECT_EQ(layer.OpacityBounds(), RectT<int>(0, 0, 0, 0));
    EXPECT_TRUE(layer.State() & Document::LayerBoundsAbsent);

    // Once there is an Alpha, the next request measures it.
    PixelPlane* plane = layer.Plane().get();
    plane->addChannel(DataStorage::Alpha, DataStorage::TypeU8);
    const unsigned char one = 1;
    plane->channelReadWrite(DataStorage::Alpha)->fillRect(RectT<int>(3, 4, 5, 6), &one);
    EXPECT_EQ(layer.OpacityBounds(), RectT<int>(3, 4, 5, 6));
    EXPECT_FALSE(layer.State() & Document::LayerBoundsAbsent);

    // No plane at all.
    RasterLayer empty;
    EXPECT_EQ(empty.OpacityBounds(), RectT<int>(0, 0, 0, 0));
    EXPECT_TRUE(empty.State() & Document::LayerBoundsAbsent);
}

TEST(LayerTest, MaskBounds)
{
    RasterLayer layer;
    EXPECT_EQ(layer.MaskOpacityBounds(), RectT<int>(0, 0, 0, 0));
    EXPECT_TRUE(layer.State() & Document::LayerMaskBoundsAbsent);

    // The pattern covers only part of the 90 by 70 mask, so its bounds can be told from the size
    // of the mask.
    DenseChannel mask(90, 70, DataStorage::TypeU8);
    pattern(mask, RectT<int>(5, 6, 30, 40), 2);
    layer.SetMask(channelFrom(mask));
    EXPECT_EQ(layer.MaskOpacityBounds(), RectT<int>(5, 6, 30, 40));
    EXPECT_FALSE(layer.State() & (Document::LayerMaskBoundsAbsent | Document::LayerMaskBoundsStale));

    // Deliberately not the true bounds: getting them back shows that the stored value is used
    // without measuring, until the stale mark forces a measurement.
    layer.SetMaskOpacityBounds(RectT<int>(1, 2, 3, 4), true);
    EXPECT_EQ(layer.MaskOpacityBounds(), RectT<int>(1, 2, 3, 4));
    layer.SetDirtyMaskOpacityBounds();
    EXPECT_EQ(layer.MaskOpacityBounds(), RectT<int>(5, 6, 30, 40));

    // Mask transform record: the whole mask at its offset.
    layer.SetMaskOffset(PointT<int>(7, 8));
    // Offset (7, 8) plus the size 90 by 70 gives the far corner (97, 78). Without the offset the
    // rectangle starts at the origin.
    const Document::sDocXForm form = layer.GetMaskXForm(true);
    EXPECT_EQ(form.contents, RectT<int>(7, 8, 97, 78));
    EXPECT_EQ(layer.GetMaskXForm(false).contents, RectT<int>(0, 0, 90, 70));
    EXPECT_TRUE(RasterLayer().GetMaskXForm(true).IsEmpty());
}

TEST(LayerTest, Thumbnails)
{
    RasterLayer layer;
    QImage image(1000, 500, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    layer.UpdateThumbnail(image, false, QStringLiteral("t1"));
    QImage out;
    ASSERT_TRUE(layer.GetThumbnail(out, false, -1));
    // The stored image is limited to 256 on its longer side with the ratio kept, so 1000 by 500
    // becomes 256 by 128. A size of -1 asks for it as stored.
    EXPECT_EQ(out.size(), QSize(256, 128));
    EXPECT_EQ(layer.GetThumbnailTag(false), QStringLiteral("t1"));
    ASSERT_TRUE(layer.GetThumbnail(out, false, 64));
    EXPECT_EQ(out.size(), QSize(64, 32));
    EXPECT_EQ(out.text("Thumbnail"), QStringLiteral("t1"));
    QImage again;
    ASSERT_TRUE(layer.GetThumbnail(again, false, 64));
    // Equal cache keys mean that both images share their data, so the second request returned the
    // scaled image already made.
    EXPECT_EQ(again.cacheKey(), out.cacheKey());

    // No mask: no mask thumbnails.
    layer.UpdateThumbnail(image, true, QStringLiteral("m"));
    EXPECT_FALSE(layer.GetThumbnail(out, true, -1));
    // out still held the image of the request for 64, so a failed request also clears its output.
    EXPECT_TRUE(out.isNull());
    EXPECT_TRUE(layer.GetThumbnailTag(true).isNull());

    layer.SetMask(SharedPtr<DataChannel>(new DataChannel(SizeT<int>(8, 8), DataStorage::TypeU8)));
    // Has to be repeated now that there is a mask, as the earlier update was ignored. An image
    // smaller than the limit is not enlarged.
    layer.UpdateThumbnail(QImage(20, 10, QImage::Format_ARGB32), true, QStringLiteral("m"));
    ASSERT_TRUE(layer.GetThumbnail(out, true, -1));
    EXPECT_EQ(out.size(), QSize(20, 10));
    EXPECT_EQ(layer.GetThumbnailTag(true), QStringLiteral("m"));

    // A tag without image: nothing to scale.
    layer.UpdateThumbnail(QImage(), false, QStringLiteral("tag only"));
    // A null image removes the old thumbnail together with its tag, and the new tag is not kept
    // either.
    EXPECT_EQ(layer.GetThumbnailTag(false), QString());
    EXPECT_FALSE(layer.GetThumbnail(out, false, 32));
    layer.UpdateThumbnail(QImage(), false, QString());
    EXPECT_FALSE(layer.GetThumbnail(out, false, -1));
}

TEST(LayerTest, Effects)
{
    RasterLayer layer;
    const shared_ptr<LayerEffect> behind(new TestEffect(LayerEffect::BehindLayer));
    const shared_ptr<LayerEffect> over1(new TestEffect(LayerEffect::OverLayer));
    const shared_ptr<LayerEffect> over2(new TestEffect(LayerEffect::OverLayer));
    const shared_ptr<LayerEffect> after(new TestEffect(LayerEffect::AfterBlend));

    struct Add
    {
        shared_ptr<LayerEffect> effect;
        int index;
        int result;
    };
    // The list goes from over1 to behind, over1; then after is put at 2, and index 7, past the
    // end, is cut to 3. The order follows the index and not the stage, so over2 stays behind
    // after.
    const Add adds[] = {{over1, -1, 0}, {behind, 0, 0}, {after, 2, 2}, {over2, 7, 3}};
    for (const Add& a : adds)
        EXPECT_EQ(layer.AddEffect(a.effect, a.index), a.result);
    const std::vector<const LayerEffect*> order{behind.get(), over1.get(), after.get(), over2.get()};
    std::vector<const LayerEffect*> got;
    for (const auto& e : layer.Effects())
        got.push_back(e.get());
    EXPECT_EQ(got, order);

    struct Count
    {
        LayerEffect::ePriority stage;
        int count;
    };
    const Count counts[] = {
        {LayerEffect::BehindLayer, 1}, {LayerEffect::OverLayer, 2}, {LayerEffect::AfterBlend, 1}, {LayerEffect::AllStages, 4}};
    for (const Count& c : counts)
        EXPECT_EQ(layer.EffectsCount(c.stage), c.count) << int(c.stage);

    // A clone shares the effects.
    const int holders = over1.useCount();
    RasterLayer copy(layer);
    EXPECT_EQ(copy.Effects()[1].get(), over1.get());
    EXPECT_EQ(over1.useCount(), holders + 1);
}

} // namespace
} // namespace Nurvo::Test
