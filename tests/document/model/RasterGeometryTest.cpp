/*
 * Checks how a raster is re-fitted after a move or on validation: its content is united with the
 * document area, the origin is rounded down to a multiple of 64, and the content gets a new
 * position inside the resulting raster. The first test feeds plain numbers to the geometry
 * function. The second drives selection, mask and raster layer through the same set of extreme
 * placements, where the sums leave the range of int, and expects each object to keep its offset
 * and raster.
 */
#include "document/model/DocumentData.h"
#include "document/model/RasterGeometry.h"
#include "document/model/RasterLayer.h"
#include "document/model/Selection.h"

#include "common/MessageCapture.h"
#include "document/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace Nurvo::Test {
namespace {

using Document::FitRasterGeometry;
using Document::Layer;
using Document::RasterLayer;
using Document::Selection;

TEST(RasterGeometryTest, FitRasterGeometry)
{
    struct Case
    {
        const char* what;
        // Content rectangle in raster coordinates; offset then places the raster in the document.
        RectT<int> bounds;
        SizeT<int> raster;
        PointT<int> offset;
        bool clip;
        SizeT<int> document;
        SizeT<int> size;
        PointT<int> newOffset;
        // Where the content's top left corner lands, counted from newOffset and not from the
        // document origin.
        PointT<int> position;
    };
    // "moved left", traced: content at x 10..20 with offset -30 lies at -20..-10 in the document.
    // United with 0..200 this gives -20..200, and -20 rounds down to -64. The width is 200 + 64 =
    // 264 and the content starts at -20 + 64 = 44. With clip the raster stays the document area,
    // so the position may be negative, as in (-20, 10).
    const Case cases[] = {
        {"moved left", {10, 10, 20, 20}, {200, 200}, {-30, 0}, false, {200, 200}, {264, 200}, {-64, 0}, {44, 10}},
        {"clipped", {10, 10, 20, 20}, {200, 200}, {-30, 0}, true, {200, 200}, {200, 200}, {0, 0}, {-20, 10}},
        {"inside", {10, 10, 20, 20}, {200, 200}, {0, 0}, false, {200, 200}, {200, 200}, {0, 0}, {10, 10}},
        {"beyond the far edges", {0, 0, 50, 50}, {50, 50}, {180, 190}, false, {200, 200}, {230, 240}, {0, 0},
         {180, 190}},
        {"empty bounds: the whole raster", {0, 0, 0, 0}, {40, 30}, {-10, -70}, false, {100, 100}, {164, 228},
         {-64, -128}, {54, 58}},
        {"no raster, no content", {0, 0, 0, 0}, {0, 0}, {5, 5}, false, {100, 80}, {100, 80}, {0, 0}, {5, 5}},
        {"no document: the content alone", {4, 6, 10, 16}, {20, 20}, {100, 3}, false, {0, 0}, {46, 19}, {64, 0},
         {40, 9}},
        {"already aligned", {0, 0, 10, 10}, {10, 10}, {-64, -128}, false, {100, 100}, {164, 228}, {-64, -128},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Passed in as the document size and overwritten with the size of the new raster, so each
        // case needs its own copy.
        SizeT<int> size = c.document;
        PointT<int> newOffset, position;
        ASSERT_TRUE(FitRasterGeometry(c.bounds, c.raster, c.offset, c.clip, size, newOffset, position));
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(newOffset, c.newOffset);
        EXPECT_EQ(position, c.position);
        // The remainder test holds for negative offsets as well, since -64 % 64 is 0 in C++.
        EXPECT_EQ(newOffset.x % 64, 0);
        EXPECT_EQ(newOffset.y % 64, 0);
    }
}

// Placements a file can make, or moves from there, whose re-fitted raster would not fit in int:
// refused with a critical message and the object left as it was. The unchecked sums would wrap
// and place the raster somewhere else.
TEST(RasterGeometryTest, PlacementsNearTheEndsOfIntAreRefused)
{
    shared_ptr<Document::DocumentData> document = documentOf(200, 200);
    DenseChannel content(100, 100, DataStorage::TypeU8);
    pattern(content, RectT<int>(10, 10, 90, 90), 2);

    struct Placement
    {
        const char* what;
        PointT<int> offset;
        PointT<int> delta; // (0, 0): validation instead of a move
    };
    // The content spans 10..90 in its raster. "far right" ends at INT_MAX - 50 + 90, which is 40
    // too far. "far left" starts at INT_MIN + 15 and rounds down to INT_MIN, so the width up to
    // 200 no longer fits. In the tile case both edges do fit, at INT_MAX - 110, but the raster
    // reaching there from the document would be far too large. "moved past the left end" already
    // fails on the offset: 30 - 40 is 10 below INT_MIN.
    const Placement placements[] = {
        {"far right", {INT_MAX - 50, 0}, {0, 0}},
        {"far left", {INT_MIN + 5, 0}, {0, 0}},
        {"far down", {0, INT_MAX - 20}, {0, 0}},
        {"moved past the right end", {INT_MAX - 500, 0}, {450, 0}},
        {"a raster of more tiles than a channel holds", {INT_MAX - 200, INT_MAX - 200}, {0, 0}},
        {"moved past the left end", {INT_MIN + 30, 0}, {-40, 0}},
    };
    struct Kind
    {
        const char* what;
        // Places the object, runs the operation, returns (offset, raster) afterwards.
        std::function<std::pair<PointT<int>, const void*>(const Placement&, bool move)> run;
    };
    Buffers buffers;
    const Kind kinds[] = {
        {"selection",
         [&](const Placement& p, bool move) {
             Selection s;
             s.SetRaster(channelFrom(content));
             s.SetOffset(p.offset);
             // A bare address, so that remembering the raster does not add a holder to it.
             const void* before = s.Raster().get();
             if (move)
                 s.Translate(p.delta, document->GetSize(), buffers, {});
             else
                 s.InitValidation(document.get(), false);
             EXPECT_TRUE(s.Flags() & Selection::SelectionChanged);
             // The selection dies on return, so the pointer is only good for comparing with null:
             // null means the raster was replaced.
             return std::make_pair(s.Offset(), s.Raster().get() == before ? before : nullptr);
         }},
        {"mask",
         [&](const Placement& p, bool move) {
             RasterLayer l;
             l.SetMask(channelFrom(content));
             l.SetMaskOffset(p.offset);
             const void* before = l.Mask().get();
             if (move)
                 l.TranslateMask(p.delta, document->GetSize(), buffers, {});
             else
                 l.InitValidation(document.get(), false);
             EXPECT_TRUE(l.State() & Document::LayerMaskChanged);
             return std::make_pair(l.MaskOffset(), l.Mask().get() == before ? before : nullptr);
         }},
        {"raster layer",
         [&](const Placement& p, bool move) {
             RasterLayer l;
             SharedPtr<PixelPlane> plane(new PixelPlane(document->GetChannelSet(), DataStorage::TypeU8,
                                                        SizeT<int>(100, 100), {}));
             // The content has to go into Alpha, because a raster layer takes its bounds from
             // there; without it the bounds would be empty and the whole 100 x 100 raster would
             // count.
             plane->channelReadWrite(DataStorage::Alpha)->copy(*channelFrom(content), RectT<int>(0, 0, 100, 100),
                                                               PointT<int>(0, 0));
             l.SetPlane(plane);
             l.SetOffset(p.offset);
             const void* before = l.Plane().get();
             if (move)
                 l.Translate(p.delta, document->GetSize(), buffers, {});
             else
                 l.InitValidation(document.get(), false);
             EXPECT_TRUE(l.State() & Document::LayerMoved);
             return std::make_pair(l.Offset(), l.Plane().get() == before ? before : nullptr);
         }},
    };
    for (const Kind& kind : kinds)
        for (const Placement& p : placements) {
            SCOPED_TRACE(std::string(kind.what) + ", " + p.what);
            // A zero delta selects validation, so a placement cannot ask for a move by nothing.
            const bool move = p.delta != PointT<int>(0, 0);
            MessageCapture messages;
            const auto [offset, raster] = kind.run(p, move);
            EXPECT_FALSE(messages.Messages().isEmpty());
            // For the moves too this is the offset from before the delta: a refused move must not
            // be half applied.
            EXPECT_EQ(offset, p.offset);
            EXPECT_NE(raster, nullptr);
        }

    // A fast move past the end is refused in the same way.
    Selection s;
    // No raster is set: a fast move only adds to the offset, and INT_MAX - 5 + 10 is already 5
    // past the end.
    s.SetOffset(PointT<int>(INT_MAX - 5, 0));
    MessageCapture messages;
    s.Translate(PointT<int>(10, 0), document->GetSize(), buffers, Document::XFormFast);
    EXPECT_TRUE(messages.Contains("Raster offset out of range"));
    EXPECT_EQ(s.Offset(), PointT<int>(INT_MAX - 5, 0));
}

} // namespace
} // namespace Nurvo::Test
