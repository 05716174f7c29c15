/*
 * Drives Selection through its raster, offset, flags and thumbnail and checks what comes back. The
 * cases depend on cached state: a setter or write access leaves the bounds stale or the changed
 * bit set, and a later OpacityBounds, Translate or InitValidation call settles it, so the flags
 * are read after the call meant to clear them. Bounds are given in raster coordinates, while
 * clipping and pixel comparisons add the offset to reach document coordinates. Expected sizes and
 * offsets were worked out by hand for small rasters with one block of content.
 */
#include "document/model/DocumentData.h"
#include "document/model/Selection.h"

#include "document/DocumentTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace Nurvo::Test {
namespace {

using Document::Selection;
using Document::XFormStrategy;

// A 100 x 80 raster with pixels set in columns 10 to 19 and rows 5 to 7.
DenseChannel smallRaster()
{
    DenseChannel raster(100, 80, DataStorage::TypeU8);
    // Rectangles are half-open: x1 = 20 and y1 = 8 lie just past the last written column and row.
    // The last argument picks the pattern, and the bounds expected below do not depend on it.
    pattern(raster, RectT<int>(10, 5, 20, 8), 3);
    return raster;
}

TEST(SelectionTest, BoundsFollowTheRaster)
{
    Selection selection;
    // The comparison is exact, so a fresh selection may carry no flag beyond these two.
    EXPECT_EQ(selection.Flags(), Selection::SelectionBoundsAbsent | Selection::SelectionChanged);
    EXPECT_EQ(selection.OpacityBounds(), RectT<int>(0, 0, 0, 0));

    selection.SetRaster(channelFrom(smallRaster()));
    EXPECT_EQ(selection.OpacityBounds(), RectT<int>(10, 5, 20, 8));
    // This has to follow the OpacityBounds() call above, since SetRaster alone does not promise
    // measured bounds. After the query neither the absent nor the stale bit may remain.
    EXPECT_EQ(selection.Flags() & (Selection::SelectionBoundsAbsent | Selection::SelectionBoundsStale), 0);

    // A written raster is measured again.
    DataChannel* raster = selection.rwRaster().exclusiveData();
    const unsigned char one = 1;
    // One pixel at (50, 60) stretches the old box: the left and top stay at 10 and 5, the right
    // becomes max(20, 51) = 51 and the bottom max(8, 61) = 61. Nothing here calls
    // SetDirtyOpacityBounds, so taking write access through rwRaster() has to be enough to get a
    // new measurement.
    raster->fillRect(RectT<int>(50, 60, 51, 61), &one);
    EXPECT_EQ(selection.OpacityBounds(), RectT<int>(10, 5, 51, 61));

    // All zero: empty bounds.
    raster = selection.rwRaster().exclusiveData();
    raster->fillRect(RectT<int>(raster->size()), nullptr);
    EXPECT_TRUE(selection.OpacityBounds().isEmpty());

    // A raster with zero width has no pixels even though its height is 50. Setting it leaves the
    // selection without a raster and returns the bounds to the absent state of a new object.
    selection.SetRaster(SharedPtr<DataChannel>(new DataChannel(SizeT<int>(0, 50), DataStorage::TypeU8)));
    EXPECT_FALSE(selection.Raster());
    EXPECT_EQ(selection.OpacityBounds(), RectT<int>(0, 0, 0, 0));
    EXPECT_TRUE(selection.Flags() & Selection::SelectionBoundsAbsent);
}

// IntersectClipping trims a document rectangle to the selection's content and reports how. 0 means
// the rectangle lies inside the content bounds and is untouched, 2 means it was cut down to the
// common part, and 1 means nothing is left and it becomes (0, 0, 0, 0).
TEST(SelectionTest, IntersectClipping)
{
    DenseChannel raster(100, 100, DataStorage::TypeU8);
    pattern(raster, RectT<int>(10, 10, 20, 20), 1);
    struct Case
    {
        PointT<int> offset;
        RectT<int> rect;
        int result;
        RectT<int> expected;
    };
    // With offset (100, 50) the content box (10, 10, 20, 20) stands at (110, 60, 120, 70), so a
    // rectangle ending at (115, 65) keeps (110, 60, 115, 65). The last row works near the int
    // limit of 2147483647: the content edges 2147483610 and 2147483620 still fit, but the raster's
    // own right edge, 2147483600 + 100, would not. The sum must therefore use the content bounds,
    // not the raster size.
    const Case cases[] = {
        {{0, 0}, {0, 0, 50, 50}, 2, {10, 10, 20, 20}},
        {{0, 0}, {12, 12, 15, 15}, 0, {12, 12, 15, 15}},
        {{0, 0}, {30, 30, 40, 40}, 1, {0, 0, 0, 0}},
        {{0, 0}, {20, 10, 30, 20}, 1, {0, 0, 0, 0}}, // touching edges do not meet
        {{0, 0}, {5, 5, 5, 30}, 1, {0, 0, 0, 0}},    // empty rectangle
        {{100, 50}, {0, 0, 115, 65}, 2, {110, 60, 115, 65}},
        {{100, 50}, {12, 12, 15, 15}, 1, {0, 0, 0, 0}},
        {{2147483600, 0}, {2147483000, 0, 2147483640, 15}, 2, {2147483610, 10, 2147483620, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rect.x0) + "," + std::to_string(c.rect.y0) + " at " + std::to_string(c.offset.x));
        Selection selection;
        selection.SetRaster(channelFrom(raster));
        selection.SetOffset(c.offset);
        // The call overwrites its argument, so it works on a copy of the table entry.
        RectT<int> rect = c.rect;
        EXPECT_EQ(selection.IntersectClipping(rect), c.result);
        EXPECT_EQ(rect, c.expected);
    }
    // With no raster there is nothing to meet, so the result is the same as for a miss and the
    // rectangle is emptied.
    Selection none;
    RectT<int> rect(0, 0, 10, 10);
    EXPECT_EQ(none.IntersectClipping(rect), 1);
    EXPECT_EQ(rect, RectT<int>(0, 0, 0, 0));
}

TEST(SelectionTest, MovesKeepPixelsWhereTheyWereInTheDocument)
{
    // A 200 x 200 raster at (0, 0) in a 200 x 200 document, content (10, 10, 20, 20).
    DenseChannel raster(200, 200, DataStorage::TypeU8);
    pattern(raster, RectT<int>(10, 10, 20, 20), 5);
    struct Case
    {
        int strategy;
        PointT<int> delta;
        PointT<int> offset;
        SizeT<int> size;
        RectT<int> bounds;
        bool sameRaster;
    };
    // In the first row the content moves to document columns -20 to -11. The raster grows left to
    // offset -64 and still reaches the document's right edge, so its width is 64 + 200 = 264, and
    // the content sits at -20 + 64 = 44 within it. In the row moved by (70, 190) the content ends
    // at y = 210, below the document, so the height grows to 210. A fast move changes the offset
    // and leaves raster and bounds alone.
    const Case cases[] = {
        {0, {-30, 0}, {-64, 0}, {264, 200}, {44, 10, 54, 20}, false},
        {Document::XFormFast, {3, 0}, {3, 0}, {200, 200}, {10, 10, 20, 20}, true},
        {Document::XFormFast | Document::XFormBilinear, {3, 0}, {3, 0}, {200, 200}, {10, 10, 20, 20}, true},
        {Document::XFormClip, {-30, 0}, {0, 0}, {200, 200}, {0, 0, 0, 0}, false}, // content left of the document
        {Document::XFormClip, {5, 7}, {0, 0}, {200, 200}, {15, 17, 25, 27}, false},
        {0, {0, 0}, {0, 0}, {200, 200}, {10, 10, 20, 20}, true}, // nothing changes: no new raster
        {0, {70, 190}, {0, 0}, {200, 210}, {80, 200, 90, 210}, false},
        {Document::XFormFast | Document::XFormClip, {-30, 0}, {0, 0}, {200, 200}, {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("strategy " + std::to_string(c.strategy) + " by " + std::to_string(c.delta.x) + ", " +
                     std::to_string(c.delta.y));
        Selection selection;
        selection.SetRaster(channelFrom(raster));
        const DataChannel* before = selection.Raster().get();
        Buffers buffers;
        selection.Translate(c.delta, SizeT<int>(200, 200), buffers, XFormStrategy(c.strategy));
        EXPECT_EQ(selection.Offset(), c.offset);
        ASSERT_TRUE(selection.Raster());
        EXPECT_EQ(selection.Raster()->size(), c.size);
        EXPECT_EQ(selection.Raster().get() == before, c.sameRaster);
        EXPECT_EQ(selection.OpacityBounds(), c.bounds);
        // A fast move leaves SelectionChanged set because the raster has yet to be fitted to the
        // document. The other strategies must clear it, even for a zero delta that keeps the same
        // raster. Fast combined with clip does not pass this mask test and is expected to behave
        // as a plain clip.
        const bool fast = (c.strategy & 3) == Document::XFormFast;
        EXPECT_EQ((selection.Flags() & Selection::SelectionChanged) != 0, fast);
        // Every pixel of the document (and around it) is where the moved raster puts it; with
        // clipping only the document keeps pixels.
        const DenseChannel after = denseOf(*selection.Raster());
        // Without clipping, the comparison reaches 100 pixels beyond the document on each side,
        // which proves that content pushed outside is kept. With clipping those pixels are gone,
        // so comparing them would fail.
        const RectT<int> area = (c.strategy & Document::XFormClip) ? RectT<int>(0, 0, 200, 200)
                                                                   : RectT<int>(-100, -100, 300, 300);
        EXPECT_EQ(sameInDocument(raster, c.delta, after, selection.Offset(), area), "");
    }
}

TEST(SelectionTest, ValidationRefitsChangedRastersAndTagsThumbnails)
{
    shared_ptr<Document::DocumentData> document = documentOf(200, 200);
    DenseChannel raster(200, 200, DataStorage::TypeU8);
    pattern(raster, RectT<int>(10, 10, 20, 20), 5);

    Selection selection;
    selection.SetRaster(channelFrom(raster));
    // Offset -30 leaves the raster short of the document's right edge, at 170 of 200. The setters
    // only record this; the fitting waits for InitValidation.
    selection.SetOffset(PointT<int>(-30, 0));
    selection.UpdateThumbnail(QImage(30, 30, QImage::Format_ARGB32), QString());
    // Copied before validation, so it keeps the changed bit, the unfitted offset and the untagged
    // thumbnail for the quick run at the end.
    Selection pending(selection);

    const DataChannel* before = selection.Raster().get();
    selection.InitValidation(document.get(), false);
    // The same fit as a non-fast Translate by (-30, 0): offset -64, width 264, and the content
    // moved from column 10 to 10 - 30 + 64 = 44.
    EXPECT_EQ(selection.Offset(), PointT<int>(-64, 0));
    EXPECT_EQ(selection.Raster()->size(), SizeT<int>(264, 200));
    EXPECT_EQ(selection.OpacityBounds(), RectT<int>(44, 10, 54, 20));
    EXPECT_EQ(selection.Flags() & Selection::SelectionChanged, 0);
    EXPECT_NE(selection.Raster().get(), before);
    EXPECT_EQ(sameInDocument(raster, PointT<int>(-30, 0), denseOf(*selection.Raster()), selection.Offset(),
                             RectT<int>(-100, -50, 300, 250)),
              "");
    QImage out;
    ASSERT_TRUE(selection.GetThumbnail(out, -1));
    // Validation in full mode gives the untagged thumbnail the tag that genThumbnailTag produces
    // for this document and selection. The tag is read after the raster has been re-fitted.
    EXPECT_EQ(out.text("Thumbnail"), Document::genThumbnailTag(document.get(), &selection));

    // Unchanged since: a quick validation leaves it alone, a full one finds nothing to do; a
    // tagged thumbnail keeps its tag.
    selection.UpdateThumbnail(QImage(30, 30, QImage::Format_ARGB32), QStringLiteral("kept"));
    const DataChannel* validated = selection.Raster().get();
    selection.InitValidation(document.get(), true);
    selection.InitValidation(document.get(), false);
    EXPECT_EQ(selection.Raster().get(), validated);
    ASSERT_TRUE(selection.GetThumbnail(out, -1));
    EXPECT_EQ(out.text("Thumbnail"), QStringLiteral("kept"));

    // Quick with the changed bit set: re-fitted, thumbnails left untagged.
    pending.InitValidation(document.get(), true);
    EXPECT_EQ(pending.Offset(), PointT<int>(-64, 0));
    EXPECT_EQ(pending.Raster()->size(), SizeT<int>(264, 200));
    ASSERT_TRUE(pending.GetThumbnail(out, -1));
    EXPECT_TRUE(out.text("Thumbnail").isEmpty());
}

TEST(SelectionTest, Thumbnails)
{
    Selection selection;
    // Starts as a real image, so the null check below shows that a failed request clears the
    // caller's image instead of leaving old content in it.
    QImage out(5, 5, QImage::Format_ARGB32);
    EXPECT_FALSE(selection.GetThumbnail(out, -1));
    EXPECT_TRUE(out.isNull());

    QImage image(1000, 500, QImage::Format_ARGB32);
    image.fill(Qt::red);
    selection.UpdateThumbnail(image, QStringLiteral("tag"));
    ASSERT_TRUE(selection.GetThumbnail(out, -1));
    // The stored copy is limited to 256 on its longer side: 1000 x 500 becomes 256 x 128. Asking
    // for size -1 returns that stored copy as it is.
    EXPECT_EQ(out.size(), QSize(256, 128));
    ASSERT_TRUE(selection.GetThumbnail(out, 64));
    EXPECT_EQ(out.size(), QSize(64, 32));
    EXPECT_EQ(out.text("Thumbnail"), QStringLiteral("tag"));
    QImage again;
    ASSERT_TRUE(selection.GetThumbnail(again, 64));
    // Equal cache keys mean that both images share the same data, so a repeated request for one
    // size is answered from a kept scaled copy.
    EXPECT_EQ(again.cacheKey(), out.cacheKey());
    // Going back up to 256 after a request for 64 must start from the stored image, not from the
    // smaller copy.
    ASSERT_TRUE(selection.GetThumbnail(out, 256));
    EXPECT_EQ(out.size(), QSize(256, 128));

    // Storing a null image removes the thumbnail, so requests fail again as they did at the start.
    selection.UpdateThumbnail(QImage(), QString());
    EXPECT_FALSE(selection.GetThumbnail(out, -1));
    // A small image is stored as it is.
    selection.UpdateThumbnail(QImage(100, 40, QImage::Format_ARGB32), QString());
    ASSERT_TRUE(selection.GetThumbnail(out, -1));
    EXPECT_EQ(out.size(), QSize(100, 40));
}

} // namespace
} // namespace Nurvo::Test
