/*
 * GoogleTest cases that check shape geometry against results worked out independently: curve and
 * list bounds, splitting a matrix into angle, scales and shears, combining transforms,
 * re-anchoring a layer, path caches, damaged paths and change stamps. Small helpers supply the
 * inputs and the second opinion: one builds closed rectangles, one evaluates a cubic directly, one
 * multiplies out a matrix and one counts filled pixels. Random cases use fixed seeds, so a failing
 * trial number can be reproduced. Several cases push elements straight into a path and must then
 * mark its bounds stale by hand, because that route bypasses the building methods.
 */
#include "document/shapes/Shapes.h"

#include "datastorage/plane/PixelPlane.h"
#include "document/model/tBufferMgr.h"
#include "document/model/tUnmatrix3x3.h"
#include "document/shapes/ShapeCaches_p.h"
#include "document/shapes/ShapesLayer.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <algorithm>
#include <random>
#include <thread>
#include <vector>

namespace Nurvo::Test {
namespace {

using Document::Shape_Elements;
using Document::Shapes;
using Document::sDocXForm;
using Document::tUnmatrix3x3;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;
using Buffers = Document::Scriptable::tBufferMgr<DataStorage::PixelPlane>;
using PathHolder = Shapes::PathHolder;

// Builds a move and four lines, the last of which returns to the start, so the rectangle is closed
// by its coordinates rather than by a separate close element.
PathHolder rectanglePath(double x0, double y0, double x1, double y1, Shape_Elements::eCreateMode mode)
{
    PathHolder path(new Shape_Elements);
    path->moveTo(x0, y0);
    for (const PointT<double>& p : {PointT<double>(x1, y0), PointT<double>(x1, y1), PointT<double>(x0, y1),
                                    PointT<double>(x0, y0)})
        path->elements.push_back(Shape_Elements::Element{p.x, p.y, Shape_Elements::LineTo});
    // The lines were pushed straight into the element list, so a box cached earlier would not know
    // about them.
    path->SetDirtyBoundsBox(true);
    path->SetCreateMode(mode);
    return path;
}

// Evaluates the cubic in Bernstein form, independently of the path code under test. At t = 0.5 the
// four points weigh 1/8, 3/8, 3/8 and 1/8.
PointT<double> bezier(const PointT<double> p[4], double t)
{
    const double u = 1 - t;
    return PointT<double>(u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x,
                          u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y);
}

// Compares the computed box with the extent of the curve itself, not with that of its control
// points, which can reach much further out.
TEST(ShapesTest, CubicBoundsAreTightAgainstDenseSampling)
{
    // The arch whose top lies at t = 0.5 first, then random segments.
    {
        // Here y(t) = 30t(1 - t), which peaks at 7.5 for t = 0.5, while the control points reach
        // 10. A box taken from the control points would therefore fail on y1.
        Shape_Elements path;
        path.moveTo(0, 0);
        path.cubicTo(PointT<double>(0, 10), PointT<double>(10, 10), PointT<double>(10, 0));
        const RectT<double> b = path.BoundsBox();
        EXPECT_DOUBLE_EQ(b.x0, 0);
        EXPECT_DOUBLE_EQ(b.y0, 0);
        EXPECT_DOUBLE_EQ(b.x1, 10);
        EXPECT_DOUBLE_EQ(b.y1, 7.5);
    }
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-100, 100);
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        PointT<double> p[4];
        for (PointT<double>& q : p)
            q = PointT<double>(coord(rng), coord(rng));
        Shape_Elements path;
        path.moveTo(p[0].x, p[0].y);
        path.cubicTo(p[1], p[2], p[3]);
        const RectT<double> b = path.BoundsBox();
        // The start point lies on the curve, so seeding the box with it cannot make the sampled
        // extent too large.
        RectT<double> sampled(p[0].x, p[0].y, p[0].x, p[0].y);
        // Steps of 1/20000 keep the error small: around an interior extreme it grows with the
        // square of the distance in t, so for coordinates within 100 it stays far below the 1e-3
        // allowed below.
        for (int i = 0; i <= 20000; ++i) {
            const PointT<double> s = bezier(p, i / 20000.0);
            sampled.x0 = std::min(sampled.x0, s.x);
            sampled.y0 = std::min(sampled.y0, s.y);
            sampled.x1 = std::max(sampled.x1, s.x);
            sampled.y1 = std::max(sampled.y1, s.y);
        }
        // Tight: within sampling error of the dense box, never inside it.
        EXPECT_NEAR(b.x0, sampled.x0, 1e-3);
        EXPECT_NEAR(b.y0, sampled.y0, 1e-3);
        EXPECT_NEAR(b.x1, sampled.x1, 1e-3);
        EXPECT_NEAR(b.y1, sampled.y1, 1e-3);
        // Samples are points of the curve, so the box has to contain them; the 1e-9 only absorbs
        // rounding in the two evaluations.
        EXPECT_LE(b.x0, sampled.x0 + 1e-9);
        EXPECT_GE(b.x1, sampled.x1 - 1e-9);
    }
}

// Walks one path through its building steps in order; the later element counts and stamps depend
// on the calls before them.
TEST(ShapesTest, BuildingRulesMovesZeroCurvesAndClosure)
{
    Shape_Elements path;
    EXPECT_FALSE(path.isClosed());
    EXPECT_EQ(path.BoundsBox(), RectT<double>(0, 0, 0, 0));

    // Two moves in a row leave one element: the second replaces the first, so no empty sub-path
    // remains and the box shrinks to the point (3, 4).
    path.moveTo(1, 1);
    path.moveTo(3, 4);
    ASSERT_EQ(path.elements.size(), 1u);
    EXPECT_EQ(path.elements[0].x, 3);
    EXPECT_EQ(path.subpathStart(), 0);
    EXPECT_EQ(path.BoundsBox(), RectT<double>(3, 4, 3, 4));

    // A zero-extent curve: no element, no stamp, no flag.
    const int stamp = path.changeStamp();
    const int flags = path.flags();
    // The control and end points lie at most 5e-7 from the current point (3, 4), which counts as
    // no extent. Such a curve has to leave the path untouched, otherwise caches keyed on the stamp
    // would be rebuilt for nothing.
    path.cubicTo(PointT<double>(3, 4 + 1e-7), PointT<double>(3, 4), PointT<double>(3 + 5e-7, 4));
    EXPECT_EQ(path.elements.size(), 1u);
    EXPECT_EQ(path.changeStamp(), stamp);
    EXPECT_EQ(path.flags(), flags);

    path.cubicTo(PointT<double>(10, 4), PointT<double>(10, 10), PointT<double>(3, 10));
    EXPECT_FALSE(path.isClosed());
    EXPECT_NE(path.changeStamp(), stamp);
    EXPECT_TRUE(path.flags() & Shape_Elements::FlagBoundsStale);
    // The end misses the start (3, 4) by 5e-7 on both axes and still closes the path, so closure
    // is judged with a tolerance. The control points at y = 8 and y = 6 give the curve real
    // extent, so it is not dropped.
    path.cubicTo(PointT<double>(3, 8), PointT<double>(3, 6), PointT<double>(3 + 5e-7, 4 - 5e-7));
    EXPECT_TRUE(path.isClosed());
    (void)path.BoundsBox();
    // Asking for the box recomputes it and clears the stale flag, so a const-looking query does
    // change the path's flags.
    EXPECT_FALSE(path.flags() & Shape_Elements::FlagBoundsStale);

    // A second sub-path starts at its own move.
    path.moveTo(20, 20);
    // One move plus two curves of three elements each fill indices 0 to 6, so the new move sits at
    // index 7.
    EXPECT_EQ(path.subpathStart(), 7);
    EXPECT_TRUE(path.isClosed()); // the move is both start and last element
}

// The box of a list has to follow the result of combining its paths, not the union of their boxes.
// Each case combines a 100 x 60 rectangle with a second one.
TEST(ShapesTest, ListBoundsFollowTheCombination)
{
    struct Case
    {
        const char* name;
        Shape_Elements::eCreateMode firstMode;
        Shape_Elements::eCreateMode secondMode;
        RectT<int> second;
        RectT<int> expected;
    };
    // The subtracted rectangle spans y from -10 to 70, past both edges of the first, so it removes
    // everything right of x = 50. If it covered just part of the height, some of the right half
    // would survive and the box would stay 100 wide.
    const Case cases[] = {
        {"union", Shape_Elements::Unite, Shape_Elements::Unite, {50, 0, 150, 40}, {0, 0, 150, 60}},
        {"subtract right half", Shape_Elements::Unite, Shape_Elements::Subtract, {50, -10, 120, 70}, {0, 0, 50, 60}},
        {"intersect", Shape_Elements::Unite, Shape_Elements::Intersect, {50, 10, 120, 70}, {50, 10, 100, 60}},
        // A first path that subtracts still starts the combination, unchanged.
        {"first subtracts", Shape_Elements::Subtract, Shape_Elements::Subtract, {50, -10, 120, 70}, {0, 0, 50, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffers buffers;
        Shapes shapes("ShapesLayer");
        shapes.shapes.push_back(rectanglePath(0, 0, 100, 60, c.firstMode));
        shapes.shapes.push_back(
            rectanglePath(c.second.x0, c.second.y0, c.second.x1, c.second.y1, c.secondMode));
        EXPECT_EQ(shapes.BoundsBox(buffers), c.expected);
    }
    Buffers buffers;
    // An empty list reports a zero rectangle.
    EXPECT_EQ(Shapes("empty").BoundsBox(buffers), RectT<int>(0, 0, 0, 0));
}

// Scale * Shear * Rotation in row-vector form, the order sDocXForm composes, written out in double.
tAffineTransform<double> composeLinear(double angle, double sx, double sy, double shx, double shy)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // S * H = [[sx, sx * shy], [sy * shx, sy]]; then times [[c, s], [-s, c]].
    const double a11 = sx, a12 = sx * shy, a21 = sy * shx, a22 = sy;
    // The translation is left at zero because the decomposition tests compare the four linear
    // entries.
    return tAffineTransform<double>(a11 * c - a12 * s, a11 * s + a12 * c, a21 * c - a22 * s, a21 * s + a22 * c, 0, 0);
}

// Decomposes a matrix, multiplies the parts together again and compares the matrices. The parts
// themselves are not compared, because they are not unique: negating both scales and turning by a
// further half circle gives the same matrix.
TEST(ShapesTest, UnmatrixReproducesTheLinearPart)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> angle(-3.1, 3.1);
    std::uniform_real_distribution<double> scale(0.2, 3);
    std::uniform_real_distribution<double> shear(-1.5, 1.5);
    std::uniform_real_distribution<double> any(-5, 5);
    // Negative scales are reflections; drawing the two signs separately covers one mirrored axis,
    // both or neither.
    auto sign = [&]() { return rng() % 2 ? -1.0 : 1.0; };
    for (int trial = 0; trial < 4000; ++trial) {
        SCOPED_TRACE(trial);
        tAffineTransform<double> m;
        switch (trial % 4) {
        case 0: // arbitrary matrices
            m = tAffineTransform<double>(any(rng), any(rng), any(rng), any(rng), any(rng), any(rng));
            break;
        case 1: // horizontal shear, reflections on either axis
            m = composeLinear(angle(rng), scale(rng) * sign(), scale(rng) * sign(), shear(rng), 0);
            break;
        case 2: // vertical shear, reflections on either axis
            m = composeLinear(angle(rng), scale(rng) * sign(), scale(rng) * sign(), 0, shear(rng));
            break;
        default: // a second row on an axis: the second order, with reflections
            // Sets either m21 or m22 to zero, so the second row lies exactly on an axis, which
            // random values would practically never produce.
            m = rng() % 2 ? tAffineTransform<double>(any(rng), any(rng), 0, any(rng), 0, 0)
                          : tAffineTransform<double>(any(rng), any(rng), any(rng), 0, 0, 0);
            break;
        }
        // Nearly singular matrices are left out, since dividing by a tiny determinant would
        // magnify rounding past the 1e-9 tolerance; the exactly singular case is tested separately
        // below.
        if (std::fabs(m.m11 * m.m22 - m.m12 * m.m21) < 1e-3)
            continue;
        tUnmatrix3x3<double> u;
        ASSERT_TRUE(u.Do(m));
        // Four linear entries can fix an angle, two scales and one shear, so at least one shear
        // has to be exactly zero, not merely small.
        EXPECT_TRUE(u.shearX == 0 || u.shearY == 0);
        const tAffineTransform<double> back = composeLinear(u.angle, u.scaleX, u.scaleY, u.shearX, u.shearY);
        EXPECT_NEAR(back.m11, m.m11, 1e-9);
        EXPECT_NEAR(back.m12, m.m12, 1e-9);
        EXPECT_NEAR(back.m21, m.m21, 1e-9);
        EXPECT_NEAR(back.m22, m.m22, 1e-9);
    }
}

// Covers what the random round trip does not: conversion into a document record, a pure rotation,
// a matrix with m33 other than 1, and input that has to be refused.
TEST(ShapesTest, UnmatrixSpecialMatrices)
{
    // A record built from the result by sDocXForm reproduces the matrix (single-precision angle).
    const tAffineTransform<double> sheared = composeLinear(0.7, -1.5, 2, 0, 0.4);
    tUnmatrix3x3<double> u;
    ASSERT_TRUE(u.Do(sheared));
    sDocXForm form;
    // The record holds its angle in degrees and in single precision, hence the factor 180 / pi and
    // the wider 1e-5 tolerance below.
    form.angle = float(u.angle * 57.29577951308232);
    form.scaleX = u.scaleX;
    form.scaleY = u.scaleY;
    form.shearX = u.shearX;
    form.shearY = u.shearY;
    // The angle, scales and shears are set before this call and the matrix is read after it.
    // Position and size do not matter to the expectations, which look at the linear entries alone.
    form.ContentsResize(PointT<int>(0, 0), SizeT<int>(10, 10));
    EXPECT_NEAR(form.contentsToImage.m11, sheared.m11, 1e-5);
    EXPECT_NEAR(form.contentsToImage.m12, sheared.m12, 1e-5);
    EXPECT_NEAR(form.contentsToImage.m21, sheared.m21, 1e-5);
    EXPECT_NEAR(form.contentsToImage.m22, sheared.m22, 1e-5);

    const double pi = 3.14159265358979323846;
    tUnmatrix3x3<double> rotation;
    ASSERT_TRUE(rotation.Do(composeLinear(pi / 6, 1, 1, 0, 0)));
    EXPECT_NEAR(rotation.angle, pi / 6, 1e-12);
    EXPECT_NEAR(rotation.scaleX, 1, 1e-12);
    EXPECT_NEAR(rotation.scaleY, 1, 1e-12);
    EXPECT_NEAR(rotation.shearX, 0, 1e-12);
    EXPECT_NEAR(rotation.shearY, 0, 1e-12);

    // Every entry including m33 is doubled, which describes the same mapping. Dividing by m33 has
    // to come first: the translation 14, -18 then gives 7, -9, and the scales match those of the
    // undoubled reference.
    tAffineTransform<double> doubled(2 * 3, 2 * 0.5, 2 * 1, 2 * 4, 2 * 7, 2 * -9);
    doubled.m33 = 2;
    tUnmatrix3x3<double> half, reference;
    ASSERT_TRUE(half.Do(doubled));
    ASSERT_TRUE(reference.Do(tAffineTransform<double>(3, 0.5, 1, 4, 7, -9)));
    EXPECT_DOUBLE_EQ(half.translateX, 7);
    EXPECT_DOUBLE_EQ(half.translateY, -9);
    EXPECT_DOUBLE_EQ(half.scaleX, reference.scaleX);
    EXPECT_DOUBLE_EQ(half.scaleY, reference.scaleY);
    EXPECT_DOUBLE_EQ(half.angle, reference.angle);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    tAffineTransform<double> zeroM33;
    zeroM33.m33 = 0;
    // The first matrix has determinant 1 * 4 - 2 * 2 = 0, the second cannot be divided by its m33,
    // and the third contains a NaN, which ordinary less-than comparisons would let through.
    const tAffineTransform<double> refused[] = {tAffineTransform<double>(1, 2, 2, 4, 5, 5), zeroM33,
                                                tAffineTransform<double>(nan, 0, 0, 1, 0, 0)};
    for (const tAffineTransform<double>& m : refused) {
        // Two fields get marker values and the others keep their defaults, so a refused matrix
        // that had been partly written into the result would show up.
        tUnmatrix3x3<double> left;
        left.translateX = 42;
        left.angle = 0.5;
        EXPECT_FALSE(left.Do(m));
        EXPECT_EQ(left.translateX, 42);
        EXPECT_EQ(left.angle, 0.5);
        EXPECT_EQ(left.scaleX, 1);
        EXPECT_EQ(left.shearX, 0);
    }
}

// Two routes are checked: a form that only rotates adds its angle to the record, while other forms
// have their matrix combined with the record's and decomposed again.
TEST(ShapesTest, CombineXFormAddsRotationsAndDecomposesTheRest)
{
    Buffers buffers;
    Shapes source("ShapesLayer");
    source.shapes.push_back(rectanglePath(0, 0, 40, 20, Shape_Elements::Unite));
    source.angle = 10;
    source.scaleX = 1.5;
    source.shearX = 0.25;

    // Rotation comes last in the Scale * Shear * Rotation order, so a further turn simply adds to
    // the angle: 10 + 15 = 25. Scales and shear are compared exactly, because this route must not
    // send them through a decomposition that would round them.
    sDocXForm turn;
    turn.angle = 15;
    turn.ContentsResize(PointT<int>(3, 4), SizeT<int>(40, 20));
    Shapes rotated(source);
    rotated.CombineXForm(turn, source, buffers);
    EXPECT_FLOAT_EQ(rotated.angle, 25);
    EXPECT_EQ(rotated.scaleX, 1.5);
    EXPECT_EQ(rotated.scaleY, 1);
    EXPECT_EQ(rotated.shearX, 0.25);

    // A scaling form: the record of the result maps like the source's record followed by the form.
    sDocXForm stretch;
    // Unequal scales applied after the source's own rotation generally bring in shear, so the new
    // angle and scales cannot be predicted field by field. The matrices are compared instead.
    stretch.angle = 30;
    stretch.scaleX = 2;
    stretch.scaleY = 0.5;
    stretch.ContentsResize(PointT<int>(0, 0), SizeT<int>(40, 20));
    Shapes combinedShapes(source);
    combinedShapes.CombineXForm(stretch, source, buffers);
    const sDocXForm before = source.GetXForm(buffers, PointT<int>(0, 0), 0);
    // The source's matrix is given first because it acts on the shapes before the form does;
    // swapping the two would give a different result.
    const tAffineTransform<double> expected = Document::combined(before.contentsToImage, stretch.contentsToImage);
    const sDocXForm after = combinedShapes.GetXForm(buffers, PointT<int>(0, 0), 0);
    EXPECT_NEAR(after.contentsToImage.m11, expected.m11, 1e-5);
    EXPECT_NEAR(after.contentsToImage.m12, expected.m12, 1e-5);
    EXPECT_NEAR(after.contentsToImage.m21, expected.m21, 1e-5);
    EXPECT_NEAR(after.contentsToImage.m22, expected.m22, 1e-5);
}

// The update moves the shapes inside the layer so that their box plus the pen margin begins at (0,
// 0), and moves the layer so that the picture stays where it was.
TEST(ShapesTest, UpdateShapeLayerOffsetAnchorsAtTheMarginAndIsIdempotent)
{
    Buffers buffers;
    Document::ShapesLayer layer;
    Document::ShapesLayer::DataHolderPtr holder(new Document::ShapesLayer::sDataHolder);
    holder->shapes->shapes.push_back(rectanglePath(12, 30, 52, 50, Shape_Elements::Unite));
    holder->params.penMode = 1;
    holder->params.penWidth = 10;
    holder->params.joinStyle = 128; // margin 5
    holder->shapes->angle = 20;
    layer.SetDataHolder(holder);
    layer.SetOffset(PointT<int>(100, 200));
    // The expected numbers below rest on this margin of 5, half of the pen width, so the test
    // stops here if it differs.
    ASSERT_EQ(holder->ExtraBounds(), 5);

    // The record before the change maps the shapes' own coordinates into the document.
    const sDocXForm before = layer.GetXForm(buffers, true);
    const RectT<int> oldBounds = holder->shapes->BoundsBox(buffers);
    // The shapes span (12, 30) to (52, 50), and with the margin (7, 25) to (57, 55). The top left
    // corner of that box after the 20 degree turn is where the layer has to end up.
    const RectT<double> placed = before.ContentsToImage(
        RectT<double>(oldBounds.x0 - 5, oldBounds.y0 - 5, oldBounds.x1 + 5, oldBounds.y1 + 5));
    Document::UpdateShapeLayerOffset(layer.rwDataHolder().exclusiveData(), &layer, before, buffers);
    const RectT<int> bounds = layer.DataHolder()->shapes->BoundsBox(buffers);
    // The paths move by (-7, -25): 12 becomes 5, 30 becomes 5, and the size stays 40 x 20. The
    // result is read through the layer, since exclusiveData can hand out a clone while the local
    // holder still shares the data.
    EXPECT_EQ(bounds, RectT<int>(5, 5, 45, 25));
    EXPECT_EQ(layer.Offset(), PointT<int>(int(std::round(placed.x0)), int(std::round(placed.y0))));

    const PointT<int> offset = layer.Offset();
    const int stamp = layer.DataHolder()->shapes->shapes[0]->changeStamp();
    // With the shapes already at the margin, a second update has nothing to move. The unchanged
    // stamp shows that the path was not even transformed by zero, which would have invalidated its
    // caches.
    Document::UpdateShapeLayerOffset(layer.rwDataHolder().exclusiveData(), &layer, layer.GetXForm(buffers, true),
                                     buffers);
    EXPECT_EQ(layer.Offset(), offset);
    EXPECT_EQ(layer.DataHolder()->shapes->shapes[0]->changeStamp(), stamp);
    EXPECT_EQ(layer.DataHolder()->shapes->BoundsBox(buffers), bounds);
}

// The combined path as Qt would fill it, sampled at pixel centres.
int filledPixels(const QPainterPath& path, const RectT<int>& area)
{
    // The area is half open, and sampling at centres keeps whole-number edges away from the sample
    // points, so a 10 x 10 rectangle counts exactly 100.
    int n = 0;
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x)
            n += path.contains(QPointF(x + 0.5, y + 0.5)) ? 1 : 0;
    return n;
}

// Copies share their paths until one side asks for exclusive data, so the copy may start out with
// the same content and stamp as the source. Drawing one must not fill a cache that the other then
// takes for its own.
TEST(ShapesTest, CachesNeverServeAnotherContent)
{
    Buffers buffers;
    SharedPtr<Shapes, CloneViaCopyConstructor<Shapes>> source(new Shapes("ShapesLayer"));
    source->shapes.push_back(rectanglePath(0, 0, 10, 10, Shape_Elements::Unite));
    // The source changes and nothing rebuilds its caches before it is copied; the copy's path
    // is made exclusive, the source draws, then the copy changes.
    source->shapes[0]->ApplyTransform(Document::translationMatrix(0, 5));
    SharedPtr<Shapes, CloneViaCopyConstructor<Shapes>> copy = source;
    Shapes* own = copy.exclusiveData();
    ASSERT_NE(own, source.get());
    // Cloning the list is not enough, because its entries still point to the source's paths; the
    // path needs its own exclusive copy before it may be changed.
    Shape_Elements* path = own->shapes[0].exclusiveData();
    ASSERT_NE(path, source->shapes[0].get());
    EXPECT_EQ(filledPixels(source->GetQPath(buffers), RectT<int>(0, 0, 30, 30)), 100);
    path->ApplyTransform(Document::translationMatrix(5, 0));
    const QPainterPath copyPath = own->GetQPath(buffers);
    EXPECT_EQ(filledPixels(copyPath, RectT<int>(0, 0, 30, 30)), 100);
    // Both rectangles cover 100 pixels, so the count alone cannot tell them apart. The copy spans
    // x from 5 to 15 and contains x = 12.5, while the source ends at x = 10.
    EXPECT_TRUE(copyPath.contains(QPointF(12.5, 10.5)));
    EXPECT_FALSE(source->GetQPath(buffers).contains(QPointF(12.5, 10.5)));

    // Unchanged shapes drawn again rebuild nothing: a mark left in the combined cache stays.
    QPainterPath mark;
    mark.addRect(100, 100, 1, 1);
    // Planting a foreign path in the cache makes a rebuild visible: if the next draw combined the
    // shapes again, the mark would be gone.
    Document::Private::_GetShapesCache_(buffers, source.get())->path = mark;
    EXPECT_EQ(source->GetQPath(buffers).boundingRect(), QRectF(100, 100, 1, 1));
    // A change of one path (its mode counts) rebuilds it.
    source->shapes[0].exclusiveData()->SetCreateMode(Shape_Elements::Subtract);
    EXPECT_NE(source->GetQPath(buffers).boundingRect(), QRectF(100, 100, 1, 1));
}

// Puts a broken path beside a good one and expects the list to behave as if it held the good one
// alone.
TEST(ShapesTest, DamagedPathsAreSkipped)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        // Elements are x, y and a type: 0 is a move, 1 a line, 2 begins a curve and 3 carries its
        // data. A whole curve is therefore 2, 3, 3, and the first three cases break that sequence.
        std::vector<Shape_Elements::Element> elements;
    };
    const Case cases[] = {
        {"curve without its data", {{0, 0, 0}, {5, 5, 2}}},
        {"curve with one data element", {{0, 0, 0}, {5, 5, 2}, {6, 6, 3}}},
        {"curve followed by a line", {{0, 0, 0}, {5, 5, 2}, {6, 6, 3}, {7, 7, 1}}},
        {"not finite", {{0, 0, 0}, {nan, 5, 1}, {5, 5, 1}}},
        {"infinite", {{0, 0, 0}, {inf, 5, 1}, {5, 5, 1}}},
        {"beyond the pixel limit", {{0, 0, 0}, {1e12, 5, 1}, {5, 5, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffers buffers;
        Shapes shapes("ShapesLayer");
        shapes.shapes.push_back(rectanglePath(10, 10, 20, 20, Shape_Elements::Unite));
        PathHolder bad(new Shape_Elements);
        // Assigning the list directly gets round the building methods, which could not produce
        // these sequences, and so the bounds have to be marked stale by hand.
        bad->elements = c.elements;
        bad->SetDirtyBoundsBox(true);
        shapes.shapes.push_back(bad);
        EXPECT_FALSE(bad->IsUsable());
        EXPECT_EQ(bad->BoundsBox(), RectT<double>(0, 0, 0, 0));
        // The zero box of the bad path must not be merged in: a union with it would give (0, 0,
        // 20, 20) instead of the good rectangle.
        EXPECT_EQ(shapes.BoundsBox(buffers), RectT<int>(10, 10, 20, 20));
        EXPECT_EQ(shapes.GetQPath(buffers).boundingRect(), QRectF(10, 10, 10, 10));
        // Subtracting it changes nothing either.
        bad->SetCreateMode(Shape_Elements::Subtract);
        EXPECT_EQ(shapes.BoundsBox(buffers), RectT<int>(10, 10, 20, 20));
    }
}

TEST(ShapesTest, ChangeStampsStayUniqueAcrossThreads)
{
    // The GUI and loading threads build paths at once: no two changes may share a stamp.
    constexpr int kPerThread = 5000;
    // Each thread appends to its own vector, so the stamps are the one thing the two threads
    // contend for.
    std::vector<int> stamps[2];
    auto build = [](std::vector<int>& out) {
        for (int i = 0; i < kPerThread; ++i) {
            // A new path per round means that the stamps come from different objects, so a counter
            // kept inside each path would repeat its values and fail.
            Shape_Elements path;
            path.moveTo(i, i);
            out.push_back(path.changeStamp());
        }
    };
    std::thread other(build, std::ref(stamps[1]));
    build(stamps[0]);
    // The join has to come before stamps[1] is read, both to have all its values and to avoid a
    // data race.
    other.join();
    std::vector<int> all = stamps[0];
    all.insert(all.end(), stamps[1].begin(), stamps[1].end());
    // Sorting puts equal stamps next to each other, so one pass over neighbours finds a duplicate
    // from either thread or across both.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

} // namespace
} // namespace Nurvo::Test
