/*
 * Tests two operations on a raster layer at pixel level: multiplying its alpha by the mask, and
 * moving it under the different strategies. Layer and mask have separate offsets in the document,
 * so the expected values are worked out in document space. Planes are shared between layers and
 * copied on write, which lets a test keep the source plane as its reference after the layer has
 * changed. Channels are turned into dense arrays for the comparison.
 */
#include "document/model/RasterLayer.h"

#include "document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace Nurvo::Test {
namespace {
namespace RasterLayerTestFile {

using Document::RasterLayer;
using Document::XFormStrategy;

const DataStorage::ChannelSet kRGBA = DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true);

TEST(RasterLayerTest, ApplyMaskMultipliesAlphaByTheMaskWhereItLies)
{
    std::mt19937 rng(3);
    DenseChannel alpha(150, 70, DataStorage::TypeU8);
    randomBytes(alpha, alpha.bounds(), rng);
    // Mask columns alternate 255 and 0 with one column of 128.
    DenseChannel mask(100, 100, DataStorage::TypeU8);
    for (int x = 0; x < mask.w; ++x) {
        // Odd columns get 255 and even ones 0, except column 50, which would be 0 and gets 128 to
        // test a partial value. Neighbours differ, so a shift by one pixel shows up at once.
        const unsigned char v = x == 50 ? 128 : (x % 2 ? 255 : 0);
        mask.fill(RectT<int>(x, 0, x + 1, mask.h), &v);
    }
    RasterLayer layer;
    SharedPtr<PixelPlane> plane(new PixelPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(150, 70), {}));
    plane->channelReadWrite(DataStorage::Alpha)->copy(*channelFrom(alpha), RectT<int>(0, 0, 150, 70), PointT<int>());
    layer.SetPlane(plane);
    layer.SetOffset(PointT<int>(20, 5));
    layer.SetMask(channelFrom(mask));
    layer.SetMaskOffset(PointT<int>(30, 5)); // 10 pixels right of the layer
    (void)layer.OpacityBounds();

    // The copy shares the plane with layer, so ApplyMask has to detach before it writes.
    RasterLayer before(layer);
    layer.ApplyMask();
    const DenseChannel after = denseOf(*layer.Plane()->channelReadOnly(DataStorage::Alpha));
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 150; ++x) {
            const int a = *alpha.at(x, y);
            const int got = *after.at(x, y);
            // The mask starts at 30 - 20 = 10 in layer columns and is 100 wide, so it covers
            // 10..109. Both offsets have y = 5 and the mask is taller than the layer, so rows need
            // no shift and each one is covered.
            if (x < 10 || x >= 110) { // no mask there: left as it was
                ASSERT_EQ(got, a) << x << "," << y;
                continue;
            }
            const int m = *mask.at(x - 10, y);
            // A tolerance of 1 leaves the rounding open: alpha 200 gives 100.39, so 100 and 101
            // both pass. Mask values 255 and 0 must be exact.
            if (m == 128)
                ASSERT_NEAR(got, a * 128 / 255.0, 1.0) << x << "," << y;
            else
                ASSERT_EQ(got, m ? a : 0) << x << "," << y;
        }
    // Multiplying can shrink the opaque area, so the bounds read before the call can no longer be
    // relied on.
    EXPECT_TRUE(layer.State() & Document::LayerBoundsStale);
    EXPECT_TRUE(layer.Mask()); // the mask stays on the layer
    // The plane was shared with the copy, which keeps its alpha.
    EXPECT_EQ(denseOf(*before.Plane()->channelReadOnly(DataStorage::Alpha)).bytes, alpha.bytes);

    // Nothing to multiply: no mask, or no Alpha.
    RasterLayer noMask;
    noMask.SetPlane(plane);
    noMask.ApplyMask();
    // The plane has other holders, so opening it for writing without need would give this layer a
    // clone at another address.
    EXPECT_EQ(noMask.Plane().get(), plane.get());
}

TEST(RasterLayerTest, MovesKeepEveryChannelInPlace)
{
    struct Case
    {
        int strategy;
        PointT<int> delta;
        PointT<int> offset;
        SizeT<int> size;
        RectT<int> bounds;
    };
    // The content starts at 10..20 on both axes. Strategy 0 re-fits the raster: x goes to -20, the
    // origin to -64, and the content sits at 44 inside a raster 264 wide. The fast move changes
    // the offset alone, so size and bounds stay. With clip the raster keeps the document area and
    // the content moves within it, to 10 + 25 = 35 and 10 + 40 = 50.
    const Case cases[] = {
        {0, {-30, 0}, {-64, 0}, {264, 200}, {44, 10, 54, 20}},
        {Document::XFormFast, {-30, 0}, {-30, 0}, {200, 200}, {10, 10, 20, 20}},
        {Document::XFormClip, {25, 40}, {0, 0}, {200, 200}, {35, 50, 45, 60}},
    };
    // One plane serves all cases and is also the reference for the comparison, so a Translate that
    // wrote into it would spoil the later cases.
    const SharedPtr<PixelPlane> plane = patternPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(200, 200), RectT<int>(10, 10, 20, 20));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strategy);
        RasterLayer layer;
        layer.SetPlane(plane);
        Buffers buffers;
        layer.Translate(c.delta, SizeT<int>(200, 200), buffers, XFormStrategy(c.strategy));
        EXPECT_EQ(layer.Offset(), c.offset);
        EXPECT_EQ(layer.Plane()->size(), c.size);
        EXPECT_EQ(layer.OpacityBounds(), c.bounds);
        // Only the fast move leaves the flag up, as its raster has not been re-fitted to the
        // document.
        EXPECT_EQ(bool(layer.State() & Document::LayerMoved), c.strategy == Document::XFormFast);
        for (DataStorage::Channel id : kRGBA)
            EXPECT_EQ(sameInDocument(denseOf(*plane->channelReadOnly(id)), c.delta,
                                     denseOf(*layer.Plane()->channelReadOnly(id)), layer.Offset(),
                                     RectT<int>(-80, -20, 280, 220)),
                      "")
                << DataStorage::channelName(id);
    }
}

// A plane without Alpha is opaque everywhere: its bounds are empty, yet a move keeps its pixels.
TEST(RasterLayerTest, APlaneWithoutAlphaKeepsItsPixelsWhenMoved)
{
    const DataStorage::ChannelSet rgb = DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, false);
    const SharedPtr<PixelPlane> plane = patternPlane(rgb, DataStorage::TypeU8, SizeT<int>(100, 100), RectT<int>(0, 0, 100, 100));
    RasterLayer layer;
    layer.SetPlane(plane);
    EXPECT_EQ(layer.OpacityBounds(), RectT<int>(0, 0, 0, 0));
    Buffers buffers;
    // Empty bounds make the whole raster count as content: it lies at -10..90, so the origin
    // rounds down to -64 and the width becomes 200 + 64 = 264. Treating empty bounds as no content
    // would lose the pixels.
    layer.Translate(PointT<int>(-10, 0), SizeT<int>(200, 200), buffers, {});
    EXPECT_EQ(layer.Offset(), PointT<int>(-64, 0));
    EXPECT_EQ(layer.Plane()->size(), SizeT<int>(264, 200));
    for (DataStorage::Channel id : rgb)
        EXPECT_EQ(sameInDocument(denseOf(*plane->channelReadOnly(id)), PointT<int>(-10, 0),
                                 denseOf(*layer.Plane()->channelReadOnly(id)), layer.Offset(),
                                 RectT<int>(-64, 0, 200, 200)),
                  "");
    // The re-fit must not add an Alpha channel, which would give the layer real bounds.
    EXPECT_EQ(layer.OpacityBounds(), RectT<int>(0, 0, 0, 0));
}

}  // namespace RasterLayerTestFile
} // namespace
} // namespace Nurvo::Test
