/*
 * Checks the print layout arithmetic against numbers worked out by hand, without a printer or a
 * PDF. The rectangles in tPrintParams are device pixels while the functions answer in inches, so
 * at the resolution of 100 used here 50 pixels are 0.5 in. Tests that need a page start from
 * letter() and change just the fields they are about. The results build on each other: sheet sizes
 * add up to the poster size, and both go into GetPosterData together with the offset, as the last
 * test shows. Tables of cases run under SCOPED_TRACE, so a failure tells its row.
 */
#include "print/layout/PrintLayout.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>

namespace Nurvo {
namespace {

using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

// Letter at 100 dpi with half-inch margins: the printable area is 7.5 x 10 in at (0.5, 0.5).
tPrintParams letter()
{
    tPrintParams p;
    p.resolution = 100;
    p.paperRect = {0, 0, 850, 1100};
    p.pageRect = {50, 50, 800, 1050};
    // Deliberately wider than pageRect, with quarter-inch margins instead of half-inch ones, so a
    // test can tell which of the two rectangles a result was limited by.
    p.defaultPageRect = {25, 25, 825, 1075};
    return p;
}

// The pageRect of letter() in inches; the two must change together.
const RectT<double> kPageIn{0.5, 0.5, 8.0, 10.5};

// The tolerance in this and the next two helpers only absorbs floating-point rounding; 1e-9 in is
// far below a device pixel.
void expectPoint(const PointT<double>& actual, const PointT<double>& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

void expectSize(const SizeT<double>& actual, const SizeT<double>& expected)
{
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

void expectRect(const RectT<double>& actual, const RectT<double>& expected)
{
    EXPECT_NEAR(actual.x0, expected.x0, 1e-9);
    EXPECT_NEAR(actual.y0, expected.y0, 1e-9);
    EXPECT_NEAR(actual.x1, expected.x1, 1e-9);
    EXPECT_NEAR(actual.y1, expected.y1, 1e-9);
}

TEST(PrintLayoutTest, DefaultRecord)
{
    const tPrintParams p;
    EXPECT_EQ(p.mode, tPrintParams::printPage);
    EXPECT_EQ(p.placement, tPrintParams::moveCenter);
    EXPECT_EQ(p.pageRect, RectT<int>(0, 0, 2100, 2700));
    EXPECT_EQ(p.resolution, 100);
    EXPECT_EQ(p.frameColor, QColor(Qt::black));
    EXPECT_EQ(p.bgColor, QColor(Qt::white));
    // Lengths are stored in inches but their defaults are round in millimetres: a 5 mm frame and
    // 20 mm of glue.
    EXPECT_DOUBLE_EQ(p.frameSize * 25.4, 5.0);
    EXPECT_DOUBLE_EQ(p.glueSize * 25.4, 20.0);
    EXPECT_EQ(p.copies, 1);
    EXPECT_EQ(p.posterPages, 1);
}

// Centring halves the free room: on the page 0.5 + (7.5 - 2) / 2 = 3.25 across and 0.5 + (10 - 3)
// / 2 = 4 down, on the poster 0.5 + (15 - 2) / 2 = 7 and 0.5 + (30 - 3) / 2 = 14. Right and bottom
// anchors subtract the block from the far edge, as in 8 - 2 = 6. Fit is placed like centre.
TEST(PrintLayoutTest, OffsetForEveryPlacement)
{
    struct Case
    {
        tPrintParams::printMode mode;
        // An int, so that the table can hold 11, which matches no placement and has to give (0,
        // 0).
        int placement;
        PointT<double> expected;
    };
    // A 2 x 3 in block; in poster mode the poster is 2 x 3 sheets of 7.5 x 10 in (no glue),
    // so the far edges lie at 0.5 + 15 and 0.5 + 30.
    const Case cases[] = {
        {tPrintParams::printPage, tPrintParams::moveFree, {1.25, 2.5}},
        {tPrintParams::printPage, tPrintParams::moveFit, {3.25, 4.0}},
        {tPrintParams::printPage, tPrintParams::moveTopLeft, {0.5, 0.5}},
        {tPrintParams::printPage, tPrintParams::moveTop, {3.25, 0.5}},
        {tPrintParams::printPage, tPrintParams::moveTopRight, {6.0, 0.5}},
        {tPrintParams::printPage, tPrintParams::moveLeft, {0.5, 4.0}},
        {tPrintParams::printPage, tPrintParams::moveCenter, {3.25, 4.0}},
        {tPrintParams::printPage, tPrintParams::moveRight, {6.0, 4.0}},
        {tPrintParams::printPage, tPrintParams::moveBottomLeft, {0.5, 7.5}},
        {tPrintParams::printPage, tPrintParams::moveBottom, {3.25, 7.5}},
        {tPrintParams::printPage, tPrintParams::moveBottomRight, {6.0, 7.5}},
        {tPrintParams::printPage, 11, {0, 0}},
        {tPrintParams::printPoster, tPrintParams::moveTopLeft, {0.5, 0.5}},
        {tPrintParams::printPoster, tPrintParams::moveCenter, {7.0, 14.0}},
        {tPrintParams::printPoster, tPrintParams::moveFit, {7.0, 14.0}},
        {tPrintParams::printPoster, tPrintParams::moveBottomRight, {13.5, 27.5}},
        {tPrintParams::printPoster, tPrintParams::moveTopRight, {13.5, 0.5}},
        {tPrintParams::printPoster, tPrintParams::moveBottomLeft, {0.5, 27.5}},
        {tPrintParams::printPoster, 11, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " placement " << c.placement);
        tPrintParams p = letter();
        p.mode = c.mode;
        p.placement = tPrintParams::moveMode(c.placement);
        // Set for every case, though only moveFree may return it; an anchor that let it through
        // would miss its expected point.
        p.offset = {1.25, 2.5};
        p.posterCols = 2;
        p.posterRows = 3;
        expectPoint(CalculateOffset(p, kPageIn, {2, 3}), c.expected);
    }
}

// Glue costs a sheet only what the margin does not cover: 0.75 - 0.5 = 0.25 in, leaving 7.25 x
// 9.75. The last column and row lose nothing, so the poster is 7.25 + 7.5 = 14.75 by 2 * 9.75 + 10
// = 29.5. Glue that would use up the sheet is ignored, and an empty page or resolution 0 gives
// zero sizes.
TEST(PrintLayoutTest, PosterSizeAndSheetSize)
{
    struct Case
    {
        const char* name;
        RectT<int> page;
        int resolution;
        tPrintParams::printMode mode;
        bool glue;
        double glueSize;
        // Counts full paper instead of printable areas: 2 * 8.5 = 17 by 3 * 11 = 33. It takes
        // effect in poster mode only.
        bool wholeSheets;
        SizeT<double> poster;
        SizeT<double> sheetLessGlue;
        SizeT<double> sheet;
    };
    const RectT<int> margins{50, 50, 800, 1050};
    const Case cases[] = {
        {"no glue", margins, 100, tPrintParams::printPoster, false, 0.75, false, {15, 30}, {7.5, 10}, {7.5, 10}},
        {"whole sheets", margins, 100, tPrintParams::printPoster, false, 0.75, true, {17, 33}, {7.5, 10}, {7.5, 10}},
        {"whole sheets ask poster mode", margins, 100, tPrintParams::printPage, false, 0.75, true, {15, 30},
         {7.5, 10}, {7.5, 10}},
        // The half-inch right and bottom margins already cover half an inch of glue.
        {"glue past the margin", margins, 100, tPrintParams::printPoster, true, 0.75, false, {14.75, 29.5},
         {7.25, 9.75}, {7.5, 10}},
        {"glue inside the margin", margins, 100, tPrintParams::printPoster, true, 0.25, false, {15, 30}, {7.5, 10},
         {7.5, 10}},
        {"glue leaving nothing", margins, 100, tPrintParams::printPoster, true, 20, false, {15, 30}, {7.5, 10},
         {7.5, 10}},
        {"zero-width page", {50, 50, 50, 1050}, 100, tPrintParams::printPoster, true, 0.75, false, {0, 0}, {0, 0},
         {0, 0}},
        {"resolution 0", margins, 0, tPrintParams::printPoster, true, 0.75, false, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tPrintParams p = letter();
        p.pageRect = c.page;
        p.resolution = c.resolution;
        p.mode = c.mode;
        p.glue = c.glue;
        p.glueSize = c.glueSize;
        p.posterCols = 2;
        p.posterRows = 3;
        expectSize(CalculatePosterSize(p, c.wholeSheets), c.poster);
        expectSize(GetPosterPageSize(p, true), c.sheetLessGlue);
        expectSize(GetPosterPageSize(p, false), c.sheet);
    }
}

// Fit takes the smaller of the two ratios, so the image stays whole: the poster gives 15 / 3 = 5
// across and 30 / 4 = 7.5 down, hence 5. Frames of 4 in on both sides need 8 of the 7.5 in
// available, and the negative rest becomes 0. The stored scale of 9 in the fit rows must not show
// up in any result.
TEST(PrintLayoutTest, ActualScale)
{
    struct Case
    {
        const char* name;
        tPrintParams::printMode mode;
        tPrintParams::moveMode placement;
        double scale;
        SizeT<double> imageSize;
        int cols, rows;
        double space;
        double frame; // 0: off
        int resolution;
        double expected;
    };
    const Case cases[] = {
        {"free keeps the scale in single precision", tPrintParams::printPage, tPrintParams::moveFree, 0.1, {3, 4}, 1,
         1, 0, 0, 100, 0.10000000149011612},
        {"an anchor keeps the scale", tPrintParams::printPage, tPrintParams::moveTopLeft, 2.0, {3, 4}, 1, 1, 0, 0,
         100, 2.0},
        {"fit one copy", tPrintParams::printPage, tPrintParams::moveFit, 9, {3, 4}, 1, 1, 0, 0, 100, 2.5},
        // (7.5 - 0.5 - 2 * 0.25 * 2) / (2 * 3) = 1 across, 1.0625 down.
        {"fit a framed grid with spacing", tPrintParams::printPage, tPrintParams::moveFit, 9, {3, 4}, 2, 2, 0.5,
         0.25, 100, 1.0},
        {"fit with frames wider than the page", tPrintParams::printPage, tPrintParams::moveFit, 9, {3, 4}, 1, 1, 0,
         4.0, 100, 0.0},
        // Poster of 2 x 3 sheets of 7.5 x 10 in; the copy grid does not count.
        {"fit a poster", tPrintParams::printPoster, tPrintParams::moveFit, 9, {3, 4}, 2, 2, 0.5, 0, 100, 5.0},
        {"fit without an image", tPrintParams::printPage, tPrintParams::moveFit, 9, {0, 0}, 1, 1, 0, 0, 100, 0.0},
        {"fit at resolution 0", tPrintParams::printPage, tPrintParams::moveFit, 9, {3, 4}, 1, 1, 0, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tPrintParams p = letter();
        p.mode = c.mode;
        p.placement = c.placement;
        p.scale = c.scale;
        p.imageSize = c.imageSize;
        p.copiesHor = c.cols;
        p.copiesVert = c.rows;
        p.space = c.space;
        p.frame = c.frame > 0;
        p.frameSize = c.frame;
        p.resolution = c.resolution;
        p.posterCols = 2;
        p.posterRows = 3;
        const double s = GetActualScale(p);
        // No image or resolution 0 invites a division of zero by zero; this check names that
        // failure plainly.
        EXPECT_FALSE(std::isnan(s));
        // Compared exactly, because the first case is about a difference of some 1.5e-9, the
        // rounding of 0.1 to single precision.
        EXPECT_EQ(s, c.expected);
    }
}

// A frame counts on both sides of each copy, 2 + 2 * 0.1 = 2.2, and n copies have n - 1 gaps:
// three columns take 3 * 2.2 + 2 * 0.5 = 7.6. A single copy therefore ignores the spacing, and a
// poster ignores the grid as well.
TEST(PrintLayoutTest, GridSizeCountsSpacingOnlyBetweenCopies)
{
    struct Case
    {
        const char* name;
        tPrintParams::printMode mode;
        int cols, rows;
        double space, frame;
        SizeT<double> expected;
    };
    const Case cases[] = {
        {"one copy", tPrintParams::printPage, 1, 1, 0.5, 0, {2, 3}},
        {"one framed copy", tPrintParams::printPage, 1, 1, 0.5, 0.1, {2.2, 3.2}},
        {"3 x 2 framed with spacing", tPrintParams::printPage, 3, 2, 0.5, 0.1, {3 * 2.2 + 2 * 0.5, 2 * 3.2 + 0.5}},
        {"poster: the framed image", tPrintParams::printPoster, 3, 2, 0.5, 0.1, {2.2, 3.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tPrintParams p = letter();
        p.mode = c.mode;
        p.copiesHor = c.cols;
        p.copiesVert = c.rows;
        p.space = c.space;
        p.frame = c.frame > 0;
        p.frameSize = c.frame;
        expectSize(GetTotalPrintGridSize(p, {2, 3}), c.expected);
    }
}

TEST(PrintLayoutTest, CutLines)
{
    using Points = std::vector<PointT<double>>;
    // Points go in pairs, each pair one line. A corner has two: here for the corner (2, 2) one
    // going up and one going left, both starting one unit away from it and ending at the bound.
    const Points topLeft = {{2, 1}, {2, 0}, {1, 2}, {0, 2}};
    const Points topRight = {{8, 1}, {8, 0}, {9, 2}, {10, 2}};
    const Points bottomLeft = {{2, 9}, {2, 10}, {1, 8}, {0, 8}};
    const Points bottomRight = {{8, 9}, {8, 10}, {9, 8}, {10, 8}};
    // Keeps the order of its parts, which matters because the points are compared index by index.
    const auto join = [](std::initializer_list<Points> parts) {
        Points all;
        for (const Points& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    struct Case
    {
        const char* name;
        RectT<double> rect;
        Points expected;
    };
    // A corner needs room on both of its sides. Touching the left bound removes both left corners
    // with all their lines, even the vertical ones, and 0.5 of room above, less than the gap of 1,
    // removes both top corners.
    const Case cases[] = {
        {"room on every side", {2, 2, 8, 8}, join({topLeft, topRight, bottomLeft, bottomRight})},
        {"touching the left bound", {0, 2, 8, 8}, join({topRight, {{8, 9}, {8, 10}, {9, 8}, {10, 8}}})},
        {"too little room above", {2, 0.5, 8, 8}, join({bottomLeft, bottomRight})},
        {"equal to the bounds", {0, 0, 10, 10}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftover points, to show that GetCutLines replaces the contents of the vector instead of
        // adding to them.
        Points lines = {{42, 42}, {43, 43}, {44, 44}};
        GetCutLines(lines, c.rect, {0, 0, 10, 10}, {1, 1});
        // Has to be an ASSERT: the loop below indexes the expected points by the size of the
        // result.
        ASSERT_EQ(lines.size(), c.expected.size());
        EXPECT_LE(lines.size(), 16u);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            expectPoint(lines[i], c.expected[i]);
        }
    }
    // A room exactly the gap still takes the marks.
    Points lines;
    GetCutLines(lines, {1, 1, 9, 9}, {0, 0, 10, 10}, {1, 1});
    // Four corners with two lines of two points each, the largest possible result.
    EXPECT_EQ(lines.size(), 16u);
}

TEST(PrintLayoutTest, PageNumberImage)
{
    const QString text = QStringLiteral(" (2; 3)");
    struct Case
    {
        const char* name;
        int pixelSize;
        RectT<double> bounds;
        PointT<double> pos;
        bool shown;
    };
    // A label is dropped for a size of zero or less, or when its box lies entirely outside the
    // bounds; partial overlap is enough to show it. Empty bounds mean no limit, so even (-500,
    // -500) is shown.
    const Case cases[] = {
        {"size 0", 0, {}, {0, 0}, false},
        {"negative size", -4, {}, {0, 0}, false},
        {"box wholly outside the bounds", 20, {0, 0, 100, 100}, {200, 10}, false},
        {"box left of the bounds", 20, {0, 0, 100, 100}, {-500, 10}, false},
        {"no bounds", 20, {}, {-500, -500}, true},
        {"box overlapping the bounds", 20, {0, 0, 100, 100}, {90, 90}, true},
        {"tiny", 3, {}, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A small red image in another format than the result's, so that both an untouched and a
        // replaced image can be recognised.
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QImage before = image;
        EXPECT_EQ(ConstructPageNumberImage(image, c.pixelSize, text, c.bounds, c.pos), c.shown);
        if (!c.shown) {
            EXPECT_EQ(image, before);
            continue;
        }
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        EXPECT_GT(image.width(), 0);
        // The limit follows the requested size but never falls below 3: size 20 allows 21 rows,
        // size 3 allows 4.
        EXPECT_LE(image.height(), std::max(c.pixelSize, 2) + 1);
        // White ground, dark-grey text.
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 200;
        // At 3 pixels the glyphs are too small to count on dark pixels, so only the larger sizes
        // are tested for text.
        if (c.pixelSize >= 10) {
            EXPECT_GT(dark, 10);
        }
    }
}

TEST(PrintLayoutTest, PosterData)
{
    // 2 x 3 sheets with glue: every sheet but the last in its row or column carries 7.25 x 9.75
    // in, the last ones the full 7.5 x 10 in.
    tPrintParams p = letter();
    p.mode = tPrintParams::printPoster;
    p.glue = true;
    p.glueSize = 0.75;
    p.posterCols = 2;
    p.posterRows = 3;
    const SizeT<double> last = GetPosterPageSize(p, false);
    const SizeT<double> step = GetPosterPageSize(p, true);
    // The image is as large as the poster and starts at the corner of the printable area, so it
    // fills every sheet and the expected image and page rectangles agree.
    const SizeT<double> image = CalculatePosterSize(p, false);
    const PointT<double> offset{0.5, 0.5};
    struct Case
    {
        const char* name;
        int col, row;
        // True gives positions on the sheet's own paper. False lays the sheets out side by side at
        // full paper size: column 1 starts at 0.5 + 8.5 = 9 and row 2 at 0.5 + 2 * 11 = 22.5.
        bool local;
        RectT<double> page;
        RectT<double> image;
    };
    const Case cases[] = {
        {"first sheet", 0, 0, true, {0.5, 0.5, 7.75, 10.25}, {0.5, 0.5, 7.75, 10.25}},
        {"last column", 1, 0, true, {0.5, 0.5, 8.0, 10.25}, {0.5, 0.5, 8.0, 10.25}},
        {"last row", 0, 2, true, {0.5, 0.5, 7.75, 10.5}, {0.5, 0.5, 7.75, 10.5}},
        {"last column in the preview", 1, 0, false, {9.0, 0.5, 16.5, 10.25}, {9.0, 0.5, 16.5, 10.25}},
        {"last sheet in the preview", 1, 2, false, {9.0, 22.5, 16.5, 32.5}, {9.0, 22.5, 16.5, 32.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tPosterData d = GetPosterData(p, c.col, c.row, last, step, image, offset, c.local);
        expectRect(d.page, c.page);
        expectRect(d.image, c.image);
        // The frame is off here, so its rectangle is the image's.
        expectRect(d.frame, c.image);
    }

    // One sheet: the page is the whole printable area even with glue on; the frame ring lies
    // around the image and the cut area reaches half an inch past the frame.
    tPrintParams one = letter();
    one.mode = tPrintParams::printPoster;
    one.glue = true;
    one.glueSize = 0.75;
    one.frame = true;
    one.frameSize = 0.25;
    // The offset (2, 2) is the outer corner of the frame, not of the image: with a 0.25 in frame
    // the 3 x 4 in image starts at 2.25 and ends at (5.25, 6.25).
    const tPosterData d = GetPosterData(one, 0, 0, GetPosterPageSize(one, false), GetPosterPageSize(one, true),
                                        {3, 4}, {2, 2}, true);
    expectRect(d.page, kPageIn);
    expectRect(d.image, {2.25, 2.25, 5.25, 6.25});
    expectRect(d.frame, {2, 2, 5.5, 6.5});
    expectRect(d.cutArea, {1.5, 1.5, 6.0, 7.0});

    // The cut area never leaves the printer's own printable area.
    one.frameSize = 0.0;
    const tPosterData edge = GetPosterData(one, 0, 0, GetPosterPageSize(one, false), GetPosterPageSize(one, true),
                                           {7.5, 10}, {0.5, 0.5}, true);
    // Half an inch past the frame would reach the paper's edge at 0 and 8.5; defaultPageRect, 25
    // to 825 pixels across, stops it at 0.25 and 8.25.
    expectRect(edge.cutArea, {0.25, 0.25, 8.25, 10.75});
}

} // namespace
} // namespace Nurvo
