// Combining shape masks with the selection, against a bitmap model of the 8-bit rules.

#include "DenseRaster.h"

#include "app/tools/ShapeCombine.h"
#include "app/tools/ShapeRasterizer.h"

#include <gtest/gtest.h>

#include <optional>

namespace Nurvo::ToolsTest {
namespace {

// The same integers go to PlanShapeCombine and CombineShapeMask, so these values have to stay
// equal to the tool's own mode numbers.
enum Mode { New = 0, Include = 1, Exclude = 2, Intersect = 3 };

// The modes on fractions of 255, rounded to nearest.
std::uint8_t modelCombine(int mode, int a, int b)
{
    // With a = b = 128, Include gives 256 - 64.25 = 191.75, so 192, and Exclude gives 128 * 127 /
    // 255 = 63.75, so 64. Intersect takes the smaller value and does not multiply.
    switch (mode) {
    case Include:
        return std::uint8_t(std::lround((255.0 * a + 255.0 * b - double(a) * b) / 255.0));
    case Exclude:
        return std::uint8_t(std::lround(a * (255.0 - b) / 255.0));
    case Intersect:
        return std::uint8_t(std::min(a, b));
    default:
        return std::uint8_t(b);
    }
}

// What the tool's commit does with the document's selection: none, or a raster at an offset.
struct Selection
{
    DataChannel raster;
    // Raster pixel (x, y) shows at document pixel (x + offset.x, y + offset.y).
    PointT<int> offset;
};

// Returns false when the shape leaves no change (rolled back).
bool commit(std::optional<Selection>& selection, const DataChannel& mask, const RectT<int>& maskBounds, int mode)
{
    // Empty bounds end the commit before the selection is looked at, so it stays exactly as it
    // was.
    if (maskBounds.isEmpty())
        return false;
    RectT<int> bounds; // opacity bounds in raster coordinates
    if (selection) {
        // A selection whose raster holds only zeros counts as no selection. It is dropped here, so
        // the plan receives a null pointer for it.
        bounds = nonZeroBounds(read(selection->raster));
        if (bounds.isEmpty())
            selection.reset();
    }
    // The plan compares boxes in document coordinates, while CombineShapeMask gets the raster box
    // and the offset separately. A raster box (10, 10, 80, 60) at offset (40, 30) is (50, 40, 120,
    // 90) here.
    const RectT<int> documentBounds = selection ? bounds.translated(selection->offset) : RectT<int>();
    const ShapeCombinePlan plan = PlanShapeCombine(mode, selection ? &documentBounds : nullptr, maskBounds);
    if (plan.rollback)
        return false;
    // The new raster has the size of the mask and offset zero, so from here on raster and document
    // coordinates agree.
    if (!plan.keep || !selection)
        selection = Selection{DataChannel(mask.size(), DataStorage::TypeU8), PointT<int>()};
    CombineShapeMask(selection->raster, selection->offset, bounds, mask, plan, mode);
    return true;
}

// Raster pixels that the offset moves outside the document are dropped, and document pixels the
// raster does not cover read as 0.
Dense documentView(const std::optional<Selection>& selection, int w, int h)
{
    Dense out(w, h);
    if (!selection)
        return out;
    const Dense raster = read(selection->raster);
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            if (out.contains(x + selection->offset.x, y + selection->offset.y))
                out.at(x + selection->offset.x, y + selection->offset.y) = raster.at(x, y);
    return out;
}

TEST(ShapeCombineTest, RandomShapeSequencesEqualBitmapModel)
{
    // Neither side is a multiple of 64, so with 64-pixel tiles the last column is 42 pixels wide
    // and the last row 2 high.
    const int w = 170, h = 130;
    // The counters checked at the end depend on this seed and on the order of the draws below.
    // Adding or moving a draw changes every later shape.
    std::mt19937 rng(46);
    // How often the rarer paths came up, so that the sequences keep covering them.
    int rollbacks = 0, intersectMisses = 0, modesWithoutSelection = 0;
    for (int sequence = 0; sequence < 12; ++sequence) {
        std::optional<Selection> selection;
        Dense model(w, h);
        bool modelHas = false;
        // One rasterizer serves the whole sequence, so state left by an earlier shape would show
        // up as a difference in a later one.
        ShapeRasterizer rasterizer;
        for (int i = 0; i < 10; ++i) {
            const int shape = int(rng() % 4);
            const int mode = int(rng() % 4);
            const bool antialiased = rng() % 2;
            // About one shape in four is feathered, with a value from 1 to 3.
            const int feather = rng() % 3 == 0 ? int(rng() % 4) : 0;
            // The 20 pixel margin lets shapes hang over the edges of the document or miss it.
            std::uniform_real_distribution<double> px(-20, w + 20), py(-20, h + 20);
            double x0 = px(rng), x1 = px(rng), y0 = py(rng), y1 = py(rng);
            const RectT<double> rect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
            std::vector<PointT<double>> points;
            for (int k = 0; k < 3 + int(rng() % 8); ++k)
                points.push_back(PointT<double>(px(rng), py(rng)));
            points.push_back(points.front());
            SCOPED_TRACE(testing::Message() << "sequence " << sequence << " shape " << i << " type " << shape << " mode "
                                            << mode << " feather " << feather);

            DataChannel mask(SizeT<int>(w, h), DataStorage::TypeU8);
            const RectT<int> bounds = rasterizer.Rasterize(mask, shape, rect, points, antialiased, feather, nullptr);
            const Dense b = read(mask);
            const bool changed = commit(selection, mask, bounds, mode);

            // Model: without a selection every mode is New; an Exclude that misses the
            // selection changes nothing.
            const bool shapeEmpty = nonZeroBounds(b).isEmpty();
            const int effective = modelHas ? mode : New;
            // This is a test of boxes, not pixels: an Exclude whose box overlaps the selection's
            // box counts as a change even if no pixel differs.
            const bool meets = modelHas && nonZeroBounds(model).overlaps(bounds);
            if (bounds.isEmpty()) {
                EXPECT_TRUE(shapeEmpty);
                EXPECT_FALSE(changed);
                continue;
            }
            if (effective == Exclude && !meets) {
                EXPECT_FALSE(changed);
                ++rollbacks;
                continue;
            }
            intersectMisses += effective == Intersect && !meets;
            modesWithoutSelection += !modelHas && mode != New;
            EXPECT_TRUE(changed);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    model.at(x, y) = modelCombine(effective, model.at(x, y), b.at(x, y));
            // An Intersect can empty the model. The next shape is then treated as New, as commit
            // does when it drops an all-zero raster.
            modelHas = !nonZeroBounds(model).isEmpty();
            // Stops at the first mismatch, because a wrong selection would carry over into the
            // later shapes of the sequence.
            ASSERT_EQ(firstDifference(documentView(selection, w, h), model), "");
        }
    }
    EXPECT_GT(rollbacks, 0);
    EXPECT_GT(intersectMisses, 0);
    EXPECT_GT(modesWithoutSelection, 0);
}

TEST(ShapeCombineTest, ModesAgainstAMovedSelection)
{
    // A document-sized raster moved to (40, 30): a half-selected box with a fully selected
    // corner.
    const int w = 160, h = 120;
    struct Case
    {
        RectT<double> shape;
        int mode;
        bool changes;
    };
    // The selected box lies at (50, 40, 120, 90) in the document. The first shape falls inside it
    // and the second does not touch it.
    const RectT<double> meeting(50, 40, 110, 80), missing(0, 0, 20, 20);
    const Case cases[] = {
        {meeting, New, true},      {meeting, Include, true}, {meeting, Exclude, true}, {meeting, Intersect, true},
        {missing, New, true},      {missing, Exclude, false}, // nothing to take away: rolled back
        {missing, Intersect, true}, // the selection becomes empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape.x0 << ", " << c.shape.y0 << " mode " << c.mode);
        Dense rasterModel(w, h);
        // The value 128 makes the rounding in modelCombine matter; with only 0 and 255 in the
        // selection, fewer rounding cases would come up.
        for (int y = 10; y < 60; ++y)
            for (int x = 10; x < 80; ++x)
                rasterModel.at(x, y) = x < 30 && y < 30 ? 255 : 128;
        std::optional<Selection> selection(Selection{channelFrom(rasterModel), PointT<int>(40, 30)});
        Dense model = documentView(selection, w, h);

        DataChannel mask(SizeT<int>(w, h), DataStorage::TypeU8);
        const RectT<int> bounds = ShapeRasterizer::FillEllipse(mask, c.shape, true, nullptr);
        const Dense b = read(mask);
        EXPECT_EQ(commit(selection, mask, bounds, c.mode), c.changes);
        // For a rolled-back case the model keeps its old content, so the comparison below proves
        // that commit left the selection alone.
        if (c.changes)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    model.at(x, y) = modelCombine(c.mode, model.at(x, y), b.at(x, y));
        EXPECT_EQ(firstDifference(documentView(selection, w, h), model), "");
    }
}

} // namespace
} // namespace Nurvo::ToolsTest
