/*
 * Checks how a shapes layer turns vector paths, fill and pen parameters into the pixels of its
 * plane. Helpers build paths and wrap them in a data holder; a test then sets parameters, calls
 * UpdateRasterPlane and reads the plane back as bytes. Where a test anchors the shapes with
 * UpdateShapeLayerOffset, it does so after setting the pen and before rendering, because the
 * stroke margin decides the shift. Results are held against worked-out pixels, Qt's own painter or
 * an earlier render. The buffer manager keeps gradient planes between renders, so renders that
 * share one also share that cache.
 */
#include "document/shapes/ShapesLayer.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/tBufferMgr.h"
#include "document/shapes/ShapesLayerCache_p.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace Nurvo::Test {
namespace {
namespace ShapesLayerTestFile {

using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using Document::Shape_Elements;
using Document::ShapesLayer;
using Document::sDocXForm;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;
using Detail::tRegion;
using Buffers = Document::Scriptable::tBufferMgr<PixelPlane>;
using Holder = ShapesLayer::sDataHolder;
using Params = Holder::sParamsFill;

const DataStorage::ChannelSet kRGBA = DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true);
const double kPi = 3.14159265358979323846;

// Closes the outline by repeating the first point, so four corners give one move and four lines.
// The list must not be empty, as points[0] is read unconditionally.
Document::Shapes::PathHolder polygon(const std::vector<PointT<double>>& points)
{
    Document::Shapes::PathHolder path(new Shape_Elements);
    path->moveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        path->elements.push_back(Shape_Elements::Element{points[i].x, points[i].y, Shape_Elements::LineTo});
    path->elements.push_back(Shape_Elements::Element{points[0].x, points[0].y, Shape_Elements::LineTo});
    // Needed because the lines went straight into the element vector; circle, which builds its
    // outline through cubicTo, makes no such call.
    path->SetDirtyBoundsBox(true);
    return path;
}

Document::Shapes::PathHolder rectangle(double x0, double y0, double x1, double y1)
{
    return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// A circle of four cubic quarters (the usual 0.5523 handle length).
Document::Shapes::PathHolder circle(double cx, double cy, double r)
{
    // For r = 80 the handles are about 44.18 long.
    const double k = 0.5522847498 * r;
    Document::Shapes::PathHolder path(new Shape_Elements);
    // Starts at the rightmost point and passes (cx, cy + r), (cx - r, cy) and (cx, cy - r); the
    // fourth quarter ends where the first began, so no closing line is needed.
    path->moveTo(cx + r, cy);
    path->cubicTo({cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r});
    path->cubicTo({cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy});
    path->cubicTo({cx - r, cy - k}, {cx - k, cy - r}, {cx, cy - r});
    path->cubicTo({cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy});
    return path;
}

// A holder whose plane has the RGBA 8-bit channels a document would give it.
ShapesLayer::DataHolderPtr holderWith(const Document::Shapes::PathHolder& path)
{
    ShapesLayer::DataHolderPtr holder(new Holder);
    // The size stays 0 x 0 until the first render, which picks one that fits the shapes.
    holder->plane = PixelPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(0, 0), {});
    holder->shapes->shapes.push_back(path);
    return holder;
}

// BGRA bytes of the plane (Qt's ARGB32 in memory).
std::vector<unsigned char> pixels(const PixelPlane& plane, const RectT<int>& rect)
{
    // Rows are packed without padding, so pixel (x, y) of the rectangle starts at byte (y * width
    // + x) * 4 and its alpha is the fourth byte.
    std::vector<unsigned char> out(std::size_t(rect.width()) * rect.height() * 4);
    DataStorage::getData(plane, rect, out.data(), unsigned(rect.width() * 4), PixelFormat::qrgbaFormat());
    return out;
}

int alphaAt(const PixelPlane& plane, int x, int y)
{
    return pixels(plane, RectT<int>(x, y, x + 1, y + 1))[3];
}

// ExtraBounds is worked out from the parameters alone: these holders have neither shapes nor a
// sized plane.
TEST(ShapesLayerTest, StrokeMargin)
{
    struct Case
    {
        int penMode, width, join, margin;
        // Cases with four numbers get the flat cap, 0 in Qt's numbering.
        int cap = 0;
    };
    // The joins are Qt's values: 0 miter, 64 bevel, 128 round. A pen 10 wide reaches 5 past the
    // path with a round or bevel join and 20, twice its width, with a miter. With a square cap, 5
    // * 1.414 = 7.07 rounds up to 8 and 2 * 1.414 = 2.83 to 3; beside a miter the larger 20
    // stands. A width of 1 and a pen that is off need no margin.
    const Case cases[] = {{1, 1, 0, 0}, {1, 1, 128, 0}, {1, 10, 128, 5}, {1, 10, 64, 5},
                          {1, 10, 0, 20}, {0, 10, 0, 0}, {0, 1, 128, 0},
                          // A square cap's corner: half the width times the square root of two.
                          {1, 10, 128, 8, 0x10}, {1, 4, 64, 3, 0x10}, {1, 10, 0, 20, 0x10},
                          {1, 10, 128, 5, 0x20}, {0, 10, 128, 0, 0x10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.penMode << " " << c.width << " " << c.join << " " << c.cap);
        Holder holder;
        holder.params.penMode = c.penMode;
        holder.params.penWidth = c.width;
        holder.params.joinStyle = c.join;
        holder.params.capStyle = c.cap;
        EXPECT_EQ(holder.ExtraBounds(), c.margin);
    }
}

// An open path that ends on a whole pixel, obliquely, with a square cap: the layer plane holds
// the whole cap, as Qt draws it on a canvas with room to spare.
TEST(ShapesLayerTest, ASquareCapAtTheEndOfAnObliquePathIsNotCutOff)
{
    Document::Shapes::PathHolder path(new Shape_Elements);
    path->moveTo(10, 10);
    path->elements.push_back(Shape_Elements::Element{70, 80, Shape_Elements::LineTo});
    path->SetDirtyBoundsBox(true);
    ShapesLayer::DataHolderPtr holder = holderWith(path);
    Params& p = holder->params;
    // Without the fill, stroke ink is all that the sums below count.
    p.fillMode = 0;
    p.penMode = 1;
    p.penWidth = 4;
    // 0x10 is Qt::SquareCap and 0x40 Qt::BevelJoin, the same pair the reference pen is given.
    p.capStyle = 0x10;
    p.joinStyle = 0x40;
    p.penColor = QColor(0, 0, 255);
    // Placed as a reader places a shapes layer: its shapes moved to the stroke margin.
    Document::ShapesLayer layer;
    layer.SetDataHolder(holder);
    Buffers buffers;
    Document::UpdateShapeLayerOffset(holder.get(), &layer, layer.GetXForm(buffers, true), buffers);
    holder->UpdateRasterPlane({}, {200, 200}, layer.Offset(), buffers, nullptr);

    // The same stroke on a canvas larger than any cap; whole-pixel moves keep the ink's sum.
    QImage canvas(200, 200, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and stray alpha would spoil the sum.
    canvas.fill(0);
    {
        // The inner scope ends the painter before the canvas is read.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPen pen(QColor(0, 0, 255));
        pen.setWidth(4);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::BevelJoin);
        painter.setPen(pen);
        painter.drawLine(QPointF(10, 10), QPointF(70, 80));
    }
    // The two drawings lie at different whole-pixel positions, so their total alpha is compared
    // and not their single pixels. A corner of the cap cut off by the plane's edge would make the
    // plane's sum smaller.
    long long inPlane = 0, onCanvas = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            onCanvas += qAlpha(canvas.pixel(x, y));
    for (int y = 0; y < holder->plane.height(); ++y)
        for (int x = 0; x < holder->plane.width(); ++x)
            inPlane += alphaAt(holder->plane, x, y);
    // Two blank images would also have equal sums; this rules that out.
    ASSERT_GT(onCanvas, 0);
    // The ink is about (92.2 + 4) * 4 = 385 pixels, or some 98,000 alpha units, so 0.2 % allows
    // about 196, less than one opaque pixel.
    EXPECT_NEAR(double(inPlane), double(onCanvas), 0.002 * double(onCanvas));
}

// Each case renders a 1024 x 1024 square first and then a second rectangle into the same holder,
// so the second render has to decide between the plane it finds and a new one.
TEST(ShapesLayerTest, PlaneSizeGrowsInSixtyFoursAndIsKeptWhileNotTooLarge)
{
    struct Case
    {
        SizeT<int> needed, plane;
    };
    // Sizes round up to multiples of 64: 1000 gives 1024, so the plane stays; 600 gives 640, so it
    // shrinks; 1100 x 700 gives 1152 x 704, growing one way while shrinking the other.
    const Case cases[] = {{{1000, 1000}, {1024, 1024}}, {{600, 600}, {640, 640}}, {{1100, 700}, {1152, 704}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.needed.width << "x" << c.needed.height);
        Buffers buffers;
        ShapesLayer::DataHolderPtr holder = holderWith(rectangle(0, 0, 1024, 1024));
        holder->UpdateRasterPlane({}, {2000, 2000}, {0, 0}, buffers, nullptr);
        ASSERT_EQ(holder->plane.size(), SizeT<int>(1024, 1024));
        holder->shapes->shapes[0] = rectangle(0, 0, c.needed.width, c.needed.height);
        holder->UpdateRasterPlane({}, {2000, 2000}, {0, 0}, buffers, nullptr);
        EXPECT_EQ(holder->plane.size(), c.plane);
        // What the smaller shape no longer covers is transparent again.
        EXPECT_EQ(alphaAt(holder->plane, c.needed.width - 1, c.needed.height - 1), 255);
        // Column needed.width exists only in a plane wider than the shape.
        if (c.plane.width > c.needed.width) {
            EXPECT_EQ(alphaAt(holder->plane, c.needed.width, 0), 0);
        }
    }
}

// Draws `path` untiled into one image as the reference of a tiled render.
QImage untiled(const QPainterPath& path, const SizeT<int>& size, const QBrush& brush, const QPen& pen)
{
    QImage image(size.width, size.height, QImage::Format_ARGB32);
    // The same transparent start as the layer's plane; the uncovered pixels take part in the
    // comparison too.
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(pen);
    painter.setBrush(brush);
    painter.drawPath(path);
    return image;
}

// Renders a path too wide for one tile and compares it byte by byte with a single QPainter
// drawing, so that a seam, a gap or ink drawn twice at the tile border would show.
TEST(ShapesLayerTest, TiledRenderEqualsOneUntiledDrawing)
{
    Buffers buffers;
    // 3000 pixels wide: tile columns of 2048 and 952, drawn the clipped way.
    Document::Shapes::PathHolder path(new Shape_Elements);
    path->moveTo(0, 40);
    path->cubicTo({1000, -40}, {2000, 160}, {3000, 40});
    path->cubicTo({2000, 120}, {1000, 0}, {0, 110});
    path->cubicTo({0, 80}, {0, 60}, {0, 40});
    ShapesLayer::DataHolderPtr holder = holderWith(path);
    holder->params.fillColor = QColor(200, 30, 60);
    holder->params.penMode = 1;
    holder->params.penWidth = 3;
    holder->params.joinStyle = 128;
    holder->params.penColor = QColor(10, 20, 240);
    // Anchor the shapes at the margin, as the layer always keeps them.
    Document::ShapesLayer layer;
    layer.SetDataHolder(holder);
    Document::UpdateShapeLayerOffset(holder.get(), &layer, layer.GetXForm(buffers, true), buffers);
    tRegion<int> changed;
    holder->UpdateRasterPlane({}, {4000, 400}, {0, 0}, buffers, &changed);
    const RectT<int> target = RectT<int>(holder->shapes->GetXForm(buffers, {0, 0}, 1).contents.size());
    // The path is 3000 pixels wide, with one more on each side.
    ASSERT_EQ(target.width(), 3002);

    QPen pen(QColor(10, 20, 240));
    pen.setWidth(3);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setMiterLimit(2.0);
    // The path is fetched after the anchoring, so the reference is drawn at the coordinates the
    // layer itself used.
    const QImage reference =
        untiled(holder->shapes->GetQPath(buffers), target.size(), QBrush(QColor(200, 30, 60)), pen);
    const std::vector<unsigned char> drawn = pixels(holder->plane, target);
    int worst = 0;
    for (int y = 0; y < target.height(); ++y) {
        // On a little-endian machine ARGB32 lies in memory as blue, green, red, alpha, the order
        // that pixels() returns, so the bytes can be compared directly.
        const unsigned char* ref = reference.constScanLine(y);
        for (int x = 0; x < target.width() * 4; ++x)
            worst = std::max(worst, std::abs(int(ref[x]) - int(drawn[std::size_t(y) * target.width() * 4 + x])));
    }
    // Leaves room for one rounding step in a channel; a fault at the border would differ by far
    // more.
    EXPECT_LE(worst, 1);
    // This rectangle spans columns 2047 and 2048, the last of the first tile and the first of the
    // second.
    EXPECT_TRUE(changed.intersects(RectT<int>(2047, 0, 2049, 10)));
}

TEST(ShapesLayerTest, FillsCoverTheRightPixels)
{
    Buffers buffers;
    {
        // An axis-aligned rectangle on whole pixels: exactly its pixels, opaque black.
        ShapesLayer::DataHolderPtr holder = holderWith(rectangle(0, 0, 37, 21));
        holder->UpdateRasterPlane({}, {100, 100}, {0, 0}, buffers, nullptr);
        // A 37 x 21 shape gets a 64 x 64 plane, so this reads the whole of it, including the part
        // the shape leaves empty.
        const std::vector<unsigned char> all = pixels(holder->plane, RectT<int>(0, 0, 64, 64));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const unsigned char* p = &all[std::size_t(y * 64 + x) * 4];
                const bool inside = x < 37 && y < 21;
                ASSERT_EQ(p[3], inside ? 255 : 0) << x << "," << y;
                // The colour is checked only under the shape; elsewhere alpha 0 is enough.
                if (inside) {
                    ASSERT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0) << x << "," << y;
                }
            }
    }
    {
        // A circle: its coverage adds up to pi r^2 within 1 %.
        const double r = 80;
        // With its centre at (r, r) the circle touches both axes, so nothing falls off the plane's
        // top or left edge.
        ShapesLayer::DataHolderPtr holder = holderWith(circle(r, r, r));
        holder->UpdateRasterPlane({}, {200, 200}, {0, 0}, buffers, nullptr);
        const std::vector<unsigned char> all = pixels(holder->plane, RectT<int>(holder->plane.size()));
        double area = 0;
        // Starts at byte 3 and steps by 4, visiting alpha only. An edge pixel counts by its
        // fraction, and the sum should come to about 20106, give or take 201.
        for (std::size_t i = 3; i < all.size(); i += 4)
            area += all[i] / 255.0;
        EXPECT_NEAR(area, kPi * r * r, 0.01 * kPi * r * r);
    }
}

// Each case draws a visible rectangle, changes one thing so that nothing can be drawn, and renders
// again. The old ink must go, and the reported region must cover the whole plane, since the
// earlier picture may have been anywhere in it.
TEST(ShapesLayerTest, NothingToDrawClearsAlphaAndReportsTheWholePlane)
{
    struct Case
    {
        const char* name;
        void (*edit)(Holder&);
    };
    const Case cases[] = {
        {"fill opacity 0 without stroke", [](Holder& h) { h.params.overlay.opacity = 0; }},
        {"no fill, no stroke", [](Holder& h) { h.params.fillMode = 0; }},
        {"empty shapes", [](Holder& h) { h.shapes.exclusiveData()->shapes.clear(); }},
        {"zero scale", [](Holder& h) { h.shapes.exclusiveData()->scaleX = 0; }},
        {"NaN angle", [](Holder& h) { h.shapes.exclusiveData()->angle = std::nanf(""); }},
        {"dash pattern of zeros",
         [](Holder& h) {
             // Style 6 is Qt::CustomDashLine, which makes the pattern count. The fill is still on
             // in this case and the next, yet the plane must come out empty: an unusable pen stops
             // the whole drawing, not just the stroke.
             h.params.penMode = 1;
             h.params.penStyle = 6;
             h.params.dashPattern = {0, 0};
         }},
        {"absurd pen width",
         [](Holder& h) {
             h.params.penMode = 1;
             // Still fits a 32-bit int, but twice this value would not.
             h.params.penWidth = 2000000000;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffers buffers;
        ShapesLayer::DataHolderPtr holder = holderWith(rectangle(0, 0, 100, 50));
        holder->UpdateRasterPlane({}, {200, 200}, {0, 0}, buffers, nullptr);
        // Shows that there was ink to clear, so the zeros below are the work of the second render.
        ASSERT_EQ(alphaAt(holder->plane, 10, 10), 255);
        c.edit(*holder);
        tRegion<int> changed;
        holder->UpdateRasterPlane({}, {200, 200}, {0, 0}, buffers, &changed);
        EXPECT_EQ(changed.BoundsBox(), RectT<int>(holder->plane.size()));
        const std::vector<unsigned char> all = pixels(holder->plane, RectT<int>(holder->plane.size()));
        for (std::size_t i = 3; i < all.size(); i += 4)
            ASSERT_EQ(all[i], 0);
    }
}

// Two parameter sets are equal when their differences cannot show: pen colour counts only with a
// stroke, the dash pattern only in the custom style, the gradient only for a gradient fill. The
// pen width is stricter: the last case leaves the stroke off and still expects inequality.
TEST(ShapesLayerTest, ParameterEquality)
{
    struct Case
    {
        const char* name;
        void (*edit)(Params&);
        bool equal;
    };
    const Case cases[] = {
        {"defaults", [](Params&) {}, true},
        {"pen colour without stroke", [](Params& p) { p.penColor = QColor(Qt::red); }, true},
        {"pen colour with stroke",
         [](Params& p) {
             p.penMode = 1;
             p.penColor = QColor(Qt::red);
         },
         false},
        {"dash pattern of the custom style",
         [](Params& p) {
             p.penMode = 1;
             p.penStyle = 6;
             p.dashPattern = {2, 3};
         },
         false},
        {"dash pattern of a standard style",
         [](Params& p) {
             p.penMode = 1;
             p.dashPattern = {2, 3};
         },
         true},
        {"gradient of a solid fill", [](Params& p) { p.gradient.points[0].color = QColor(Qt::green); }, true},
        {"gradient of a gradient fill",
         [](Params& p) {
             p.fillMode = 2;
             p.gradient.points[0].color = QColor(Qt::green);
         },
         false},
        {"dither of a gradient fill",
         [](Params& p) {
             p.fillMode = 2;
             p.overlay.dither = false;
         },
         false},
        {"fill colour", [](Params& p) { p.fillColor = QColor(Qt::blue); }, false},
        {"fill colour without fill",
         [](Params& p) {
             p.fillMode = 0;
             p.fillColor = QColor(Qt::blue);
         },
         true},
        {"pen width", [](Params& p) { p.penWidth = 4; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Params a;
        Params b;
        c.edit(b);
        // fill mode and pen mode take part themselves: compare edited copies with the same modes.
        a.fillMode = b.fillMode;
        a.penMode = b.penMode;
        a.penStyle = b.penStyle;
        // The custom style compares patterns, so this side gets one that differs from the edited
        // {2, 3} in its last number alone. In the other cases both sides keep the default, apart
        // from the standard style, where the difference must be ignored.
        if (b.penStyle == 6)
            a.dashPattern = {2, 4};
        EXPECT_EQ(a == b, c.equal);
    }
}

// Pins the defaults that other tests here rely on: holderWith sets no parameters, and
// FillsCoverTheRightPixels expects opaque black from it.
TEST(ShapesLayerTest, NewParametersDrawSolidBlack)
{
    const Params p;
    EXPECT_EQ(p.fillMode, 1);
    EXPECT_EQ(p.overlay.opacity, 100);
    EXPECT_EQ(p.penMode, 0);
    Buffers buffers;
    ShapesLayer::DataHolderPtr holder = holderWith(rectangle(0, 0, 10, 10));
    EXPECT_EQ(holder->ExtraBounds(), 0);
    holder->UpdateRasterPlane({}, {64, 64}, {0, 0}, buffers, nullptr);
    const std::vector<unsigned char> px = pixels(holder->plane, RectT<int>(5, 5, 6, 6));
    EXPECT_EQ(px, (std::vector<unsigned char>{0, 0, 0, 255}));
}

// A layer filled with a black-to-white gradient over a 200 x 60 rectangle.
ShapesLayer::DataHolderPtr gradientHolder(bool alignWithLayer)
{
    ShapesLayer::DataHolderPtr holder = holderWith(rectangle(0, 0, 200, 60));
    holder->params.fillMode = 2;
    // Dither noise is random, and these tests compare exact or nearly exact greys.
    holder->params.overlay.dither = false;
    holder->params.alignWithLayer = alignWithLayer;
    return holder;
}

// Finds out whether the gradient was drawn again by tampering with the cached copy: a reused plane
// still shows the foreign pixel, a redrawn one has lost it.
TEST(ShapesLayerTest, GradientPlanesAreDrawnOnceAndAgainForAnyChange)
{
    Buffers buffers;
    ShapesLayer::DataHolderPtr holder = gradientHolder(true);
    holder->UpdateRasterPlane({}, {300, 100}, {0, 0}, buffers, nullptr);
    // Fetched after the first render, which filled the cache; the same pointer then serves to
    // watch the renders that follow.
    Document::Private::sShapesLayerCache* cache = Document::Private::_GetShapesLayerCache_(buffers);
    // The gradient plane has the shape's exact size; it is not rounded up to multiples of 64 as
    // the layer's plane is.
    ASSERT_EQ(cache->gradientPlane[0].size(), SizeT<int>(200, 60));
    // A mark in the cached gradient survives a render with equal parameters.
    const unsigned char mark[4] = {1, 2, 3, 255};
    // The mark is opaque and lies under a fully covered pixel, so it reaches the layer's plane
    // unchanged if the cached gradient is used.
    DataStorage::setData(cache->gradientPlane[0], RectT<int>(0, 0, 1, 1), mark, 4, PixelFormat::qrgbaFormat());
    holder->UpdateRasterPlane({}, {300, 100}, {0, 0}, buffers, nullptr);
    EXPECT_EQ(pixels(cache->gradientPlane[0], RectT<int>(0, 0, 1, 1)), std::vector<unsigned char>(mark, mark + 4));
    EXPECT_EQ(pixels(holder->plane, RectT<int>(0, 0, 1, 1)), std::vector<unsigned char>(mark, mark + 4));
    // Dither takes part in the equality of gradient fills, so switching it on must make the cached
    // plane stale.
    holder->params.overlay.dither = true;
    holder->UpdateRasterPlane({}, {300, 100}, {0, 0}, buffers, nullptr);
    EXPECT_NE(pixels(cache->gradientPlane[0], RectT<int>(0, 0, 1, 1)), std::vector<unsigned char>(mark, mark + 4));
}

// The grey of a row of the plane at x (the gradient runs left to right).
int greyAt(const PixelPlane& plane, int x, int y)
{
    // Byte 2 is red; in a grey the three colour bytes agree, so one is enough.
    return pixels(plane, RectT<int>(x, y, x + 1, y + 1))[2];
}

TEST(ShapesLayerTest, GradientAlignment)
{
    Buffers buffers;
    {
        // Aligned with the layer: black at the first covered column, white at the last; a move
        // keeps the plane as it is.
        ShapesLayer layer;
        layer.SetDataHolder(gradientHolder(true));
        layer.rwDataHolder().exclusiveData()->UpdateRasterPlane({}, {400, 100}, layer.Offset(), buffers, nullptr);
        // Taken at pixel centres, the ends of a 200-pixel ramp are about 0.6 and 254.4, not
        // exactly 0 and 255.
        EXPECT_LE(greyAt(layer.RasterPlane(), 0, 30), 2);
        EXPECT_GE(greyAt(layer.RasterPlane(), 199, 30), 253);
        const std::vector<unsigned char> before = pixels(layer.RasterPlane(), RectT<int>(0, 0, 200, 60));
        // Kept to show that the move alters the offset and leaves the state flags alone.
        const Document::LayerState state = layer.State();
        layer.Translate({37, 5}, {400, 100}, buffers, Document::XFormStrategy());
        EXPECT_EQ(layer.Offset(), PointT<int>(37, 5));
        EXPECT_EQ(layer.State(), state);
        EXPECT_EQ(pixels(layer.RasterPlane(), RectT<int>(0, 0, 200, 60)), before);
    }
    {
        // Aligned with the document: the colour at a document position stays when the layer moves.
        ShapesLayer layer;
        layer.SetDataHolder(gradientHolder(false));
        layer.rwDataHolder().exclusiveData()->UpdateRasterPlane({}, {400, 100}, layer.Offset(), buffers, nullptr);
        // A linear ramp gives about 150 / 400 * 255 = 96 here. The bounds are wide, but they
        // exclude a ramp over the layer's own 200 pixels, which would give about 191.
        const int atDoc150 = greyAt(layer.RasterPlane(), 150, 30);
        EXPECT_GT(atDoc150, 60); // 150 of 400 pixels along a black-to-white document gradient
        EXPECT_LT(atDoc150, 130);
        // After a move by 100, document column 150 is layer column 50, so the plane has to be
        // drawn again with the gradient shifted the other way.
        layer.Translate({100, 0}, {400, 100}, buffers, Document::XFormStrategy());
        EXPECT_NEAR(greyAt(layer.RasterPlane(), 50, 30), atDoc150, 1);
    }
}

// Uses a half-transparent gradient under an opaque pen, so the inside shows the gradient's alpha
// and the edge shows whether the stroke covers the fill fully.
TEST(ShapesLayerTest, GradientAlphaTimesCoverageWithTheStrokeOverIt)
{
    Buffers buffers;
    ShapesLayer::DataHolderPtr holder = gradientHolder(true);
    for (DataStorage::GradientPoint& stop : holder->params.gradient.points)
        stop.opacity = 50;
    holder->params.penMode = 1;
    holder->params.penWidth = 4;
    holder->params.joinStyle = 128;
    holder->params.penColor = QColor(255, 0, 0);
    ShapesLayer layer;
    layer.SetDataHolder(holder);
    Document::UpdateShapeLayerOffset(holder.get(), &layer, layer.GetXForm(buffers, true), buffers);
    holder->UpdateRasterPlane({}, {400, 100}, layer.Offset(), buffers, nullptr);
    // The rectangle now runs from (2, 2) to (202, 62): the stroke centre lies on its edge.
    const std::vector<unsigned char> inner = pixels(holder->plane, RectT<int>(100, 30, 101, 31));
    // Half of 255 is 127.5, hence 128 with one step of tolerance.
    EXPECT_NEAR(inner[3], 128, 1);
    // The pen reaches 2 pixels to either side of the edge, so row 2 here and column 2 below lie on
    // the stroke's inner half, over the fill. Pure red, in BGRA order, means that no gradient
    // shines through.
    EXPECT_EQ(pixels(holder->plane, RectT<int>(100, 2, 101, 3)), (std::vector<unsigned char>{0, 0, 255, 255}));
    EXPECT_EQ(pixels(holder->plane, RectT<int>(2, 30, 3, 31)), (std::vector<unsigned char>{0, 0, 255, 255}));
}

// A rotation must be stored as the angle of the shapes and leave the path points alone, so that
// repeated turns do not wear the coordinates down by rounding.
TEST(ShapesLayerTest, QuarterTurnKeepsPathsAndAddsTheAngle)
{
    Buffers buffers;
    ShapesLayer before;
    before.SetDataHolder(holderWith(rectangle(0, 0, 120, 40)));
    before.SetOffset({50, 60});
    before.rwDataHolder().exclusiveData()->UpdateRasterPlane({}, {400, 400}, before.Offset(), buffers, nullptr);
    // A copy, taken before the transform, against which the points are compared exactly.
    const std::vector<Shape_Elements::Element> elements = before.DataHolder()->shapes->shapes[0]->elements;

    // A quarter turn about the layer's centre (110, 80).
    sDocXForm form;
    form.angle = 90;
    form.contents = RectT<int>(50, 60, 170, 100);
    // The pivot is measured from the corner of the contents and the translation is where it lands
    // in the document: 50 + 60 = 110 and 60 + 20 = 80, so the centre stays in place.
    form.pivot = PointT<double>(60, 20);
    form.translation = PointT<double>(110, 80);
    // The matrices are derived from the fields above, so this comes after the last of them is set.
    form.UpdateMatrices();
    // The target starts as a copy of the source, and Transform reads from the source and writes to
    // the copy. Data the two still share must be detached on the way, which the last check
    // confirms.
    ShapesLayer after(before);
    after.Transform(&before, form, {400, 400}, buffers, Document::XFormStrategy(), nullptr);
    const Document::Shapes& shapes = *after.DataHolder()->shapes;
    EXPECT_FLOAT_EQ(shapes.angle, 90);
    ASSERT_EQ(shapes.shapes[0]->elements.size(), elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        EXPECT_EQ(shapes.shapes[0]->elements[i].x, elements[i].x);
        EXPECT_EQ(shapes.shapes[0]->elements[i].y, elements[i].y);
    }
    // The box turns about its centre (110, 80): 40 wide and 120 high from (90, 20).
    EXPECT_EQ(after.Offset(), PointT<int>(90, 20));
    // The turned box of 40 x 120 rounds up to multiples of 64.
    EXPECT_EQ(after.RasterPlane().size(), SizeT<int>(64, 128));
    // The first probe is the centre of the turned box; the second lies past its 40 columns but
    // still inside the plane, where an unturned 120-wide shape would have left ink.
    EXPECT_EQ(alphaAt(after.RasterPlane(), 20, 60), 255);
    EXPECT_EQ(alphaAt(after.RasterPlane(), 45, 60), 0);
    // The source layer keeps its holder.
    EXPECT_FLOAT_EQ(before.DataHolder()->shapes->angle, 0);
}

// Guards against state shared between renders: each picture is made alone first and must come out
// byte for byte the same when both are rendered at once.
TEST(ShapesLayerTest, RendersOnTwoThreadsMatchSequentialOnes)
{
    auto make = [](int seed) {
        ShapesLayer::DataHolderPtr holder = holderWith(circle(300 + seed, 200, 150 + seed));
        // Reaching to x = 2600, the rectangle crosses the tile border at 2048, so more than one
        // tile is drawn.
        holder->shapes->shapes.push_back(rectangle(50, 50, 2600, 120));
        // Seed 0 gets a solid fill and seed 1 a gradient, so the two threads run different fill
        // code side by side.
        holder->params.fillMode = seed % 2 ? 2 : 1;
        // Dithering draws its noise from the process's one random sequence: off, to compare.
        holder->params.overlay.dither = false;
        holder->params.penMode = 1;
        holder->params.penWidth = 6;
        holder->params.penColor = QColor(0, 128, 255);
        return holder;
    };
    std::vector<unsigned char> sequential[2];
    for (int i = 0; i < 2; ++i) {
        Buffers buffers;
        ShapesLayer::DataHolderPtr holder = make(i);
        holder->UpdateRasterPlane({}, {3000, 500}, {0, 0}, buffers, nullptr);
        sequential[i] = pixels(holder->plane, RectT<int>(holder->plane.size()));
    }
    std::vector<unsigned char> parallel[2];
    auto render = [&](int i) {
        Buffers buffers; // each thread has its own buffer manager
        // Repeating gives the threads more time to overlap, and later rounds run on buffers
        // already used. Only the last round's pixels are kept.
        for (int round = 0; round < 3; ++round) {
            ShapesLayer::DataHolderPtr holder = make(i);
            holder->UpdateRasterPlane({}, {3000, 500}, {0, 0}, buffers, nullptr);
            // Each thread writes its own array element, so no lock is needed.
            parallel[i] = pixels(holder->plane, RectT<int>(holder->plane.size()));
        }
    };
    std::thread load(render, 1);
    render(0);
    // Joined before the comparison, since the thread writes parallel[1] until it ends.
    load.join();
    EXPECT_TRUE(parallel[0] == sequential[0]);
    EXPECT_TRUE(parallel[1] == sequential[1]);
}

}  // namespace ShapesLayerTestFile
} // namespace
} // namespace Nurvo::Test
