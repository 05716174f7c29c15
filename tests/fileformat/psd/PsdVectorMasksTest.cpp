// Vector mask blocks read from hand-built path records into shape paths and written back, and
// shape layers loaded as shapes layers whose drawing covers the layer's own pixels.
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "document/model/SnapshotInfo.h"
#include "document/shapes/ShapesLayer.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/psd/FileFormatPSD.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "tests/fileformat/psd/PsdTestLoad.h"
#include "tests/fileformat/psd/PsdTestWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace Nurvo::Document::FileFormat {
namespace {
namespace PsdVectorMasksTestFile {

using namespace DataStorage;
using namespace Nurvo::Test::Psd;
using Detail::PointT;

using P = PointT<double>;

// Path records as stored. Points are in pixels of a `w` x `h` image.
struct Records
{
    Records(double width, double height) : w(width), h(height) {}
    double w, h;
    QByteArray bytes;

    // A length record opens a subpath: selector 0 for a closed one, 3 for an open one. Three
    // 2-byte words and 20 zero bytes make the 26 bytes of a record; parse() relies on that size.
    Records& length(int selector, int count, int operation)
    {
        bytes += word(selector) + word(count) + word(operation) + QByteArray(20, '\0');
        return *this;
    }
    Records& knot(int selector, P preceding, P anchor, P leaving)
    {
        bytes += word(selector);
        for (const P& p : {preceding, anchor, leaving}) {
            // Each point is stored y first, as a fraction of the image height and width scaled by
            // 2^24 = 16777216. In a 1000 x 500 image the point (300, 50) becomes y = 0.1, stored
            // as 1677722, then x = 0.3, stored as 5033165. The step through qint32 keeps negative
            // coordinates as two's complement, so points left of or above the image can be stored
            // too.
            be(bytes, quint32(qint32(std::lround(p.y / h * 16777216.0))), 4);
            be(bytes, quint32(qint32(std::lround(p.x / w * 16777216.0))), 4);
        }
        return *this;
    }
    // A corner knot: both control points on the anchor.
    Records& corner(int selector, P anchor) { return knot(selector, anchor, anchor, anchor); }
    Records& other(int selector)
    {
        bytes += word(selector) + QByteArray(24, '\0');
        return *this;
    }
    // Version 3 and the flags take 8 bytes in front of the first record, which is where parse()
    // starts reading records.
    QByteArray body(quint32 flags = 0) const { return longs({3, flags}) + bytes; }
};

// A block of bytes opened as a PSD stream. `buffer` is given the address of `bytes`, and `psd`
// that of `buffer`; members are built in the order of their declaration, so that order must stay.
// The comma expression opens the buffer before `psd` receives it.
struct Block
{
    Block(const QByteArray& content, quint32 width, quint32 height)
        : bytes(content)
        , buffer(&bytes)
        , psd((buffer.open(QIODevice::ReadWrite), &buffer), 1)
    {
        psd.Seek(0);
        psd.width = width;
        psd.height = height;
    }
    QByteArray bytes;
    QBuffer buffer;
    PsdFileStruct psd;
};

struct Read
{
    ShapesLayer::sDataHolder holder;
    PSDLayerStruct record;
    qint64 end = 0;
};

// The origin {7, 9} matches no corner that the tests expect from paths, so they see whether
// reading replaced it. The four bytes of "tail" lie beyond the length passed on; an `end` larger
// than the body's size means the reader ran into them.
Read readBlock(const QByteArray& body, quint32 width, quint32 height, PointT<int> origin = {7, 9})
{
    Read r;
    r.record.origin = origin;
    Block b(body + "tail", width, height);
    b.psd.ReadVectorMask(r.holder, r.record, quint32(body.size()));
    r.end = b.psd.Position();
    return r;
}

struct Element
{
    int type;
    double x, y;
};

std::vector<Element> elementsOf(const Shape_Elements& path)
{
    std::vector<Element> out;
    for (const auto& e : path.elements)
        out.push_back({e.type, e.x, e.y});
    return out;
}

// A move to `start`, then every cubic as (c1, c2, end).
std::vector<Element> path(P start, const std::vector<std::array<P, 3>>& cubics)
{
    // A cubic takes three elements, CurveTo for the first control point and CurveToData for the
    // second and for the end, so a square of four cubics gives 1 + 4 * 3 = 13 elements.
    std::vector<Element> out{{Shape_Elements::MoveTo, start.x, start.y}};
    for (const auto& c : cubics) {
        out.push_back({Shape_Elements::CurveTo, c[0].x, c[0].y});
        out.push_back({Shape_Elements::CurveToData, c[1].x, c[1].y});
        out.push_back({Shape_Elements::CurveToData, c[2].x, c[2].y});
    }
    return out;
}

::testing::AssertionResult sameElements(const std::vector<Element>& a, const std::vector<Element>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " elements, expected " << b.size();
    // The tolerance covers the rounding of the stored fractions: half a step of 1 / 16777216 is
    // about 0.00003 pixels at a width of 1000.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || std::fabs(a[i].x - b[i].x) > 1e-3 || std::fabs(a[i].y - b[i].y) > 1e-3)
            return ::testing::AssertionFailure() << "element " << i << " is (" << a[i].type << ", " << a[i].x << ", "
                                                 << a[i].y << "), expected (" << b[i].type << ", " << b[i].x << ", "
                                                 << b[i].y << ")";
    return ::testing::AssertionSuccess();
}

// A written body taken apart: every record's selector, the counts and operations of the length
// records, and the knots' points in pixels.
struct Written
{
    quint32 version = 0, flags = 0;
    std::vector<int> selectors;
    std::vector<std::pair<int, int>> lengths; // count, operation
    std::vector<std::array<P, 3>> knots;      // preceding, anchor, leaving
    int tail = 0;                             // bytes after the last record
};

// Takes the bytes apart without the help of the reader, so that an error shared by reader and
// writer still shows. The body must have at least the 8 bytes of version and flags. Points come
// back in document pixels, not relative to the layer.
Written parse(const QByteArray& body, double w, double h)
{
    const auto u = [&](int at, int n) {
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | quint8(body[at + i]);
        return v;
    };
    Written out;
    out.version = quint32(u(0, 4));
    out.flags = quint32(u(4, 4));
    int at = 8;
    for (; at + 26 <= body.size(); at += 26) {
        const int selector = int(u(at, 2));
        out.selectors.push_back(selector);
        if (selector == 0 || selector == 3)
            out.lengths.push_back({int(u(at + 2, 2)), int(u(at + 4, 2))});
        if (selector == 2 || selector == 5) {
            std::array<P, 3> k;
            // Point i lies at at + 2 + 8 * i with y before x, so x is read 4 bytes further on. The
            // cast to qint32 brings the sign back for points outside the image.
            for (int i = 0; i < 3; ++i)
                k[i] = P(qint32(u(at + 6 + 8 * i, 4)) / 16777216.0 * w, qint32(u(at + 2 + 8 * i, 4)) / 16777216.0 * h);
            out.knots.push_back(k);
        }
    }
    out.tail = body.size() - at;
    return out;
}

// Writes a copy of the holder as a vector mask and checks that the returned count is the number of
// bytes written. `origin` is the layer's corner in the document, which the written points must
// include.
QByteArray writeMask(const ShapesLayer::sDataHolder& holder, PointT<int> origin, quint32 width, quint32 height)
{
    PSDLayerStruct record;
    record.origin = origin;
    record.shapeData = SharedPtr<ShapesLayer::sDataHolder>(new ShapesLayer::sDataHolder(holder));
    Block b({}, width, height);
    const unsigned n = b.psd.WriteVectorMask(record);
    EXPECT_EQ(int(n), b.bytes.size());
    return b.bytes;
}

TEST(PsdVectorMasks, SubpathsReadAsPathsAndWriteBack)
{
    const P a(100, 50), b(300, 50), c(300, 250), d(100, 250);
    struct Case
    {
        const char* what;
        QByteArray body;
        std::vector<std::vector<Element>> paths; // in layer coordinates, origin (100, 50)
        std::vector<Shape_Elements::eCreateMode> modes;
        std::vector<int> selectors;                   // written, after the two fill-rule records
        std::vector<std::pair<int, int>> lengths;     // written count and operation
    };
    const P ac(0, 0), bc(200, 0), cc(200, 200), dc(0, 200); // the corners in layer coordinates
    // Straight sides are cubics whose control points lie on the ends, and the last one leads back
    // to the start because the subpath is closed.
    const std::vector<Element> square = path(ac, {{ac, bc, bc}, {bc, cc, cc}, {cc, dc, dc}, {dc, ac, ac}});
    // Operations 0 and 1 both read as Unite and are written as 1, while 2 is Subtract and 3
    // Intersect. Linked knots, selectors 1 and 4, are written as 2 and 5. In the open path the
    // outer control points (90, 60) and (310, 70) belong to no cubic and are dropped, and (150,
    // 50) becomes (50, 0) once the origin (100, 50) is subtracted. A wrong count of 1 gives way to
    // the 4 knots found.
    const Case cases[] = {
        {"closed, four knots",
         Records{1000, 500}.length(0, 4, 0).corner(2, a).corner(2, b).corner(2, c).corner(2, d).body(),
         {square}, {Shape_Elements::Unite}, {0, 2, 2, 2, 2}, {{4, 1}}},
        {"open, two knots, with control points",
         Records{1000, 500}.length(3, 2, 1).knot(5, P(90, 60), a, P(150, 50)).knot(5, P(250, 60), b, P(310, 70)).body(),
         {path(ac, {{P(50, 0), P(150, 10), bc}})}, {Shape_Elements::Unite}, {3, 5, 5}, {{2, 1}}},
        {"linked knots", Records{1000, 500}.length(0, 4, 2).corner(1, a).corner(1, b).corner(1, c).corner(1, d)
                             .length(3, 2, 3).corner(4, a).corner(4, c).body(),
         {square, path(ac, {{ac, cc, cc}})}, {Shape_Elements::Subtract, Shape_Elements::Intersect},
         {0, 2, 2, 2, 2, 3, 5, 5}, {{4, 2}, {2, 3}}},
        {"a count that disagrees with its knots", Records{1000, 500}.length(0, 1, 0).corner(2, a).corner(2, b)
                                                      .corner(2, c).corner(2, d).body(),
         {square}, {Shape_Elements::Unite}, {0, 2, 2, 2, 2}, {{4, 1}}},
        {"fill rules, clipboard, unknown records and a knot before any subpath",
         Records{1000, 500}.other(6).other(8).other(7).other(40).corner(2, P(900, 400)).length(0, 4, 0).corner(2, a)
             .corner(2, b).corner(2, c).corner(2, d).body(0xF),
         {square}, {Shape_Elements::Unite}, {0, 2, 2, 2, 2}, {{4, 1}}},
        {"seven bytes after the records", Records{1000, 500}.length(0, 4, 0).corner(2, a).corner(2, b).corner(2, c)
                                              .corner(2, d).body() + QByteArray(7, '\x55'),
         {square}, {Shape_Elements::Unite}, {0, 2, 2, 2, 2}, {{4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read r = readBlock(c.body, 1000, 500);
        EXPECT_EQ(r.end, c.body.size());
        // The given origin {7, 9} is replaced by the paths' top left corner. The dropped control
        // point at x = 90 does not pull it to the left.
        EXPECT_EQ(r.record.origin, (PointT<int>{100, 50}));
        const auto& shapes = r.holder.shapes->shapes;
        ASSERT_EQ(shapes.size(), c.paths.size());
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            EXPECT_TRUE(sameElements(elementsOf(*shapes[i]), c.paths[i])) << "path " << i;
            EXPECT_EQ(shapes[i]->createMode(), c.modes[i]);
        }

        const QByteArray out = writeMask(r.holder, r.record.origin, 1000, 500);
        const Written w = parse(out, 1000, 500);
        EXPECT_EQ(w.version, 3u);
        // The flags of the body are not kept: the case that reads 0xF is written with 0 as well.
        EXPECT_EQ(w.flags, 0u);
        ASSERT_GE(w.selectors.size(), 2u);
        EXPECT_EQ(std::vector<int>(w.selectors.begin() + 2, w.selectors.end()), c.selectors);
        EXPECT_EQ(w.selectors[0], 6);
        EXPECT_EQ(w.selectors[1], 8);
        EXPECT_EQ(w.lengths, c.lengths);
        // A body is 8 + 26 * n bytes and is padded to a multiple of 4. With 7 records that is 190
        // and 2 bytes of padding; with 10 records it is 268 and none.
        EXPECT_EQ(w.tail, w.selectors.size() % 2 ? 2 : 0);
        // Read back, the written block gives the same paths at the same place.
        const Read back = readBlock(out, 1000, 500);
        ASSERT_EQ(back.holder.shapes->shapes.size(), shapes.size());
        EXPECT_EQ(back.record.origin, r.record.origin);
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            EXPECT_TRUE(sameElements(elementsOf(*back.holder.shapes->shapes[i]), c.paths[i])) << "back " << i;
            EXPECT_EQ(back.holder.shapes->shapes[i]->createMode(), c.modes[i]);
        }
    }
}

TEST(PsdVectorMasks, OpenEndsAndLinesAreWrittenOnTheirAnchors)
{
    // An open subpath's first preceding and last leaving point lie on their anchors.
    const Read open =
        readBlock(Records{1000, 500}
                      .length(3, 2, 0)
                      .knot(4, P(1, 2), P(10, 20), P(30, 20))
                      .knot(4, P(50, 40), P(60, 40), P(99, 99))
                      .body(),
                  1000, 500);
    Written w = parse(writeMask(open.holder, open.record.origin, 1000, 500), 1000, 500);
    ASSERT_EQ(w.knots.size(), 2u);
    // The stored point (1, 2) before the first anchor comes out as the anchor (10, 20), and (99,
    // 99) after the last one as (60, 40). The inner control points (30, 20) and (50, 40) are kept.
    EXPECT_NEAR(w.knots[0][0].x, 10, 1e-3);
    EXPECT_NEAR(w.knots[0][0].y, 20, 1e-3);
    EXPECT_NEAR(w.knots[0][2].x, 30, 1e-3);
    EXPECT_NEAR(w.knots[1][0].x, 50, 1e-3);
    EXPECT_NEAR(w.knots[1][2].x, 60, 1e-3);
    EXPECT_NEAR(w.knots[1][2].y, 40, 1e-3);

    // Lines become cubics whose control points are the line's ends; a path of two moves is
    // written as two subpaths.
    ShapesLayer::sDataHolder holder;
    Shapes::PathHolder lines(new Shape_Elements);
    lines->moveTo(0, 0);
    lines->elements.push_back({40, 0, Shape_Elements::LineTo});
    lines->elements.push_back({40, 30, Shape_Elements::LineTo});
    lines->elements.push_back({0, 0, Shape_Elements::LineTo});
    lines->elements.push_back({100, 100, Shape_Elements::MoveTo});
    lines->elements.push_back({120, 100, Shape_Elements::LineTo});
    // The elements went straight into the vector, so the path is told by hand that its bounds have
    // changed.
    lines->SetDirtyBoundsBox(true);
    holder.shapes->shapes.push_back(lines);
    w = parse(writeMask(holder, {10, 20}, 1000, 500), 1000, 500);
    // Records 6 and 8 come first. The triangle ends where it began, so it becomes a closed subpath
    // with three knots, not four; the single line after it becomes an open one with selector 3 and
    // two knots of selector 5.
    EXPECT_EQ(w.selectors, (std::vector<int>{6, 8, 0, 2, 2, 2, 3, 5, 5}));
    const std::array<P, 3> expected[] = {{P(10, 20), P(10, 20), P(10, 20)},   {P(50, 20), P(50, 20), P(50, 20)},
                                         {P(50, 50), P(50, 50), P(50, 50)},   {P(110, 120), P(110, 120), P(110, 120)},
                                         {P(130, 120), P(130, 120), P(130, 120)}};
    ASSERT_EQ(w.knots.size(), std::size(expected));
    for (std::size_t k = 0; k < w.knots.size(); ++k)
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(w.knots[k][i].x, expected[k][i].x, 1e-3) << k << "/" << i;
            EXPECT_NEAR(w.knots[k][i].y, expected[k][i].y, 1e-3) << k << "/" << i;
        }
    // Nine records make 8 + 9 * 26 = 242 bytes, which 2 more bring to 244.
    EXPECT_EQ(w.tail, 2);
    // The document's path is not moved by writing.
    EXPECT_EQ(lines->elements[1].x, 40);
}

// The layer's corner comes from the paths, and the paths are held relative to it, so the sum of
// both must stay the place given in the file.
TEST(PsdVectorMasks, PlacementOfThePaths)
{
    struct Case
    {
        const char* what;
        std::vector<QByteArray> blocks;
        PointT<int> origin;
        std::vector<P> starts; // every path's first point in layer coordinates
        quint32 w = 1000, h = 500;
    };
    const auto square = [](int mode, P at, double side, double w = 1000, double h = 500) {
        return Records{w, h}.length(0, 4, mode).corner(2, at).corner(2, P(at.x + side, at.y))
            .corner(2, P(at.x + side, at.y + side)).corner(2, P(at.x, at.y + side)).body();
    };
    // In the first case x is 1500 in an image 1000 wide: the corner is held at 1000 and the path
    // starts at the remaining 500. In the second, -20.25 rounds to -20 and -30.5 to -31, which
    // leaves -0.25 and 0.5; the size 1024 x 512 stores these fractions exactly, so the half
    // survives. Two subpaths take the smallest x, 200, and the smallest y, 40, from different
    // anchors. With two blocks the first path, at (400, 300), ends up at (300, 100) from the new
    // corner (100, 200).
    const Case cases[] = {
        {"right of the image the corner stays at its width", {square(0, P(1500, 100), 50)}, {1000, 100}, {P(500, 0)}},
        {"left of and above the image, halves away from zero", {square(0, P(-20.25, -30.5), 50, 1024, 512)}, {-20, -31},
         {P(-0.25, 0.5)}, 1024, 512},
        {"two subpaths share the corner", {Records{1000, 500}.length(0, 1, 0).corner(2, P(300, 40)).length(3, 2, 0)
                                               .corner(5, P(200, 80)).corner(5, P(250, 90)).body()},
         {200, 40}, {P(100, 0), P(0, 40)}},
        {"a second block keeps the first block's paths in place",
         {square(0, P(400, 300), 10), square(0, P(100, 200), 10)},
         {100, 200}, {P(300, 100), P(0, 0)}},
        {"a block without knots changes nothing", {Records{1000, 500}.length(0, 3, 0).other(6).body()}, {7, 9}, {}},
        {"a body shorter than its version and flags", {longs({3})}, {7, 9}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Holder and record are kept across the blocks of a case, so a second block finds the
        // paths and the origin left by the first.
        ShapesLayer::sDataHolder holder;
        PSDLayerStruct record;
        record.origin = {7, 9};
        for (const QByteArray& body : c.blocks) {
            // The bytes after the body look like the start of another item and must stay unread.
            Block b(body + "8BIMvmsk", c.w, c.h);
            b.psd.ReadVectorMask(holder, record, quint32(body.size()));
            EXPECT_EQ(b.psd.Position(), body.size());
        }
        EXPECT_EQ(record.origin, c.origin);
        ASSERT_EQ(holder.shapes->shapes.size(), c.starts.size());
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            EXPECT_NEAR(holder.shapes->shapes[i]->elements[0].x, c.starts[i].x, 1e-3) << i;
            EXPECT_NEAR(holder.shapes->shapes[i]->elements[0].y, c.starts[i].y, 1e-3) << i;
        }
    }
}

// Layered loads of files laid out by the test writer.
Loaded load(const std::vector<LayerRecord>& records, quint32 width, quint32 height, int options,
            unsigned short mode = 3, unsigned short depth = 8)
{
    File f;
    f.width = width;
    f.height = height;
    f.mode = mode;
    f.depth = depth;
    f.channels = mode == 1 ? 1 : 3;
    f.layerSection = layerSection(layerInfo(records));
    for (int c = 0; c < f.channels; ++c)
        f.rows.insert(f.rows.end(), height, QByteArray(int(width * depth / 8), '\0'));
    return Nurvo::Test::Psd::load(f, options);
}

QByteArray solidRed()
{
    const QByteArray clr = item("Clr ", "Objc", descriptor("RGBC", {item("Rd  ", "doub", doubleBytes(255)),
                                                                    item("Grn ", "doub", doubleBytes(0)),
                                                                    item("Bl  ", "doub", doubleBytes(0))}));
    return recordItem("SoCo", longPayload(16) + descriptor("null", {clr}));
}

// A stroke item that switches the stroke off with a single zero byte; the shapes layer loaded with
// it is expected to have penMode 0.
QByteArray noStroke()
{
    return recordItem(
        "vstk", longPayload(16) + descriptor("strokeStyle", {item("strokeEnabled", "bool", QByteArray(1, '\0'))}));
}

// A record of `kind` ("shap", "layr", ...) over the rectangle with the given channels (their
// samples `sampleBytes` wide, transparency first) and items.
LayerRecord shapeRecord(const QByteArray& name, const QByteArray& kind, Detail::RectT<int> rect,
                        const std::vector<QByteArray>& planes, const QByteArray& items, int sampleBytes = 1)
{
    LayerRecord r;
    r.left = rect.x0;
    r.top = rect.y0;
    r.right = rect.x1;
    r.bottom = rect.y1;
    r.name = name;
    // Plane 0 gets the channel id -1, transparency, and the colours follow as 0, 1, 2.
    for (std::size_t c = 0; c < planes.size(); ++c) {
        std::vector<QByteArray> rows;
        // Row y starts at y * width * sampleBytes: with 40 pixels of 2 bytes, row 1 starts at byte
        // 80. A plane must hold all its rows, as mid() gives short or empty ones past the end.
        for (int y = 0; y < rect.height(); ++y)
            rows.push_back(planes[c].mid(y * rect.width() * sampleBytes, rect.width() * sampleBytes));
        r.channels.push_back({short(int(c) - 1), storedChannel(rows)});
    }
    r.items = recordItem("lnsr", kind) + items;
    return r;
}

// The samples of `id` over the document as 8 bits, zero where the layer has no pixels.
std::vector<int> onDocument(const Layer& layer, Channel id, int width, int height)
{
    const PixelPlane& plane = layer.RasterPlane();
    std::vector<int> out(std::size_t(width * height), 0);
    const DataChannel* channel = plane.channelReadOnly(id);
    if (!channel)
        return out;
    const DataChannel eight(*channel, TypeU8);
    std::vector<unsigned char> row(std::size_t(std::max(plane.width(), 1)));
    for (int y = 0; y < plane.height(); ++y) {
        getData(eight, {0, y, plane.width(), y + 1}, row.data(), plane.width());
        for (int x = 0; x < plane.width(); ++x) {
            const int dx = x + layer.Offset().x;
            const int dy = y + layer.Offset().y;
            // Pixels of the layer outside the document are skipped; without the test a negative x
            // would land in the row above.
            if (dx >= 0 && dy >= 0 && dx < width && dy < height)
                out[std::size_t(dy * width + dx)] = row[std::size_t(x)];
        }
    }
    return out;
}

TEST(PsdVectorMasks, ShapeLayerDrawsThePixelsOfTheFile)
{
    // A 60 x 40 image; the shape is the rectangle (10, 8) - (50, 32) less a circle of radius 8
    // at (30, 20), filled red, and its stored pixels are that shape sampled at pixel centres.
    const int W = 60, H = 40;
    const Detail::RectT<int> rect(10, 8, 50, 32);
    // `k` is the usual control point distance for a quarter circle drawn as one cubic, about 4.42
    // for the radius 8.
    const double cx = 30, cy = 20, r = 8, k = 0.5522847498 * r;
    // The rectangle has the operation 0 and the circle 2, which cuts it out. The circle's four
    // knots start at the right, at (38, 20), and go on through the bottom, the left and the top.
    const QByteArray paths = Records{W, H}.length(0, 4, 0).corner(2, P(10, 8)).corner(2, P(50, 8))
                                 .corner(2, P(50, 32)).corner(2, P(10, 32)).length(0, 4, 2)
                                 .knot(2, P(cx + r, cy - k), P(cx + r, cy), P(cx + r, cy + k))
                                 .knot(2, P(cx + k, cy + r), P(cx, cy + r), P(cx - k, cy + r))
                                 .knot(2, P(cx - r, cy + k), P(cx - r, cy), P(cx - r, cy - k))
                                 .knot(2, P(cx - k, cy - r), P(cx, cy - r), P(cx + k, cy - r))
                                 .other(6).body();
    // Tests the pixel's centre: pixel (10, 8) has its centre at (10.5, 8.5) and is inside; pixel
    // (30, 20), with its centre at (30.5, 20.5), lies in the circle and is not.
    const auto inside = [&](int x, int y) {
        const double px = x + 0.5, py = y + 0.5;
        return px > 10 && px < 50 && py > 8 && py < 32 && (px - cx) * (px - cx) + (py - cy) * (py - cy) > r * r;
    };
    struct Case
    {
        const char* what;
        unsigned short mode, depth;
    };
    for (const Case& c : {Case{"RGB 8", 3, 8}, Case{"RGB 16", 3, 16}, Case{"Gray 8", 1, 8}}) {
        SCOPED_TRACE(c.what);
        const int bytes = c.depth / 8;
        QByteArray alpha, red, zero(rect.width() * rect.height() * bytes, '\0');
        for (int y = rect.y0; y < rect.y1; ++y)
            for (int x = rect.x0; x < rect.x1; ++x) {
                // Repeating the byte gives the right 16-bit value as well, since 0xFFFF and 0
                // consist of equal bytes.
                alpha.append(QByteArray(bytes, char(inside(x, y) ? 255 : 0)));
                // Red is full under the hole too, so only the transparency carries the shape.
                red.append(QByteArray(bytes, char(255)));
            }
        const std::vector<QByteArray> planes =
            c.mode == 1 ? std::vector<QByteArray>{alpha, red} : std::vector<QByteArray>{alpha, red, zero, zero};
        const LayerRecord shape =
            shapeRecord("Shape", "shap", rect, planes, solidRed() + noStroke() + recordItem("vmsk", paths), bytes);

        const Loaded asShapes = load({shape}, W, H, 2, c.mode, c.depth);
        ASSERT_TRUE(asShapes.ok) << asShapes.error.toStdString();
        ASSERT_EQ(asShapes.top().size(), 1u);
        const auto* layer = dynamic_cast<const ShapesLayer*>(asShapes.top()[0].get());
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->Name(), "Shape");
        EXPECT_EQ(layer->DataHolder()->params.fillMode, 1);
        EXPECT_EQ(layer->DataHolder()->params.penMode, 0);
        const Loaded asPixels = load({shape}, W, H, 0, c.mode, c.depth);
        ASSERT_TRUE(asPixels.ok) << asPixels.error.toStdString();
        ASSERT_TRUE(dynamic_cast<const RasterLayer*>(asPixels.top()[0].get()));

        // Both loads give the file's pixels; the drawing may differ only where antialiasing
        // touches a pixel whose neighbours differ in the file.
        const std::vector<int> fileAlpha = onDocument(*asPixels.top()[0], Alpha, W, H);
        const std::vector<int> drawnAlpha = onDocument(*layer, Alpha, W, H);
        const std::vector<int> fileFirst = onDocument(*asPixels.top()[0], c.mode == 1 ? Gray : Red, W, H);
        const std::vector<int> drawnFirst = onDocument(*layer, c.mode == 1 ? Gray : Red, W, H);
        const std::vector<int> drawnGreen = onDocument(*layer, Green, W, H);
        int covered = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const std::size_t i = std::size_t(y * W + x);
                ASSERT_EQ(fileAlpha[i], inside(x, y) ? 255 : 0) << x << ", " << y;
                // A pixel counts as an edge when one of its up to eight neighbours has another
                // alpha in the file. Away from edges the drawing must match exactly; at an edge a
                // centre inside must be drawn at least a little, and one outside must not be fully
                // covered.
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < W && ny < H &&
                            fileAlpha[std::size_t(ny * W + nx)] != fileAlpha[i])
                            edge = true;
                    }
                if (!edge) {
                    EXPECT_EQ(drawnAlpha[i], fileAlpha[i]) << x << ", " << y;
                } else if (fileAlpha[i]) {
                    EXPECT_GT(drawnAlpha[i], 0) << "centre inside, not drawn: " << x << ", " << y;
                } else {
                    EXPECT_LT(drawnAlpha[i], 255) << "centre outside, fully drawn: " << x << ", " << y;
                }
                // Colours are compared only where the drawing is opaque, and only for RGB, as the
                // gray file stores 255 while its fill is red.
                if (drawnAlpha[i] == 255) {
                    if (c.mode == 3) {
                        EXPECT_EQ(drawnFirst[i], fileFirst[i]) << x << ", " << y;
                        EXPECT_EQ(drawnGreen[i], 0) << x << ", " << y;
                    }
                    ++covered;
                }
            }
        // The rectangle less the circle, apart from its edges.
        EXPECT_GT(covered, 40 * 24 - 260);
    }
}

TEST(PsdVectorMasks, WhichRecordsBecomeShapesLayers)
{
    // A 16 x 8 image; every record's pixels cover (2, 3) - (6, 7).
    const int W = 16, H = 8;
    const Detail::RectT<int> rect(2, 3, 6, 7);
    const QByteArray full(16, char(255));
    // The path's corner (5, 4) differs from the pixels' corner (2, 3), so the offset of the loaded
    // layer tells which of the two placed it.
    const QByteArray square = recordItem("vmsk", Records{W, H}.length(0, 4, 0).corner(2, P(5, 4)).corner(2, P(9, 4))
                                                     .corner(2, P(9, 8)).corner(2, P(5, 8)).body());
    const QByteArray huge = recordItem("vmsk", Records{W, H}.length(0, 4, 0).corner(2, P(-30, 0)).corner(2, P(16, 0))
                                                   .corner(2, P(16, 8)).corner(2, P(-30, 8)).body());
    const QByteArray fillRulesOnly = recordItem("vmsk", Records{W, H}.other(6).other(8).body());
    // Adds a 2 x 2 mask with its channel, taking the record by value so that the caller's stays as
    // it was. The id -2 is the user mask and -3 the real user mask.
    const auto withMask = [&](LayerRecord r, short id, int flags) {
        r.mask = maskData(0, 0, 2, 2, 0, flags);
        r.channels.push_back({id, storedChannel({row8({9, 9}), row8({9, 9})})});
        return r;
    };
    struct Case
    {
        const char* what;
        LayerRecord record;
        bool shapes;
        PointT<int> offset;
        bool mask;
    };
    // With flag 8 the mask of channel -2 is not taken over, while the one of channel -3 is. A
    // vector mask alone does not make a shapes layer: the kind "layr" keeps its pixels, and "shap"
    // needs a mask with paths in it.
    const Case cases[] = {
        {"a shape layer", shapeRecord("s", "shap", rect, {full, full, full, full}, square), true, {5, 4}, false},
        {"a fill layer", shapeRecord("c", "cont", rect, {full, full, full, full}, square), true, {5, 4}, false},
        {"fill-rule records only", shapeRecord("f", "shap", rect, {full, full, full, full}, fillRulesOnly), false,
         {2, 3}, false},
        {"a pixel layer with a vector mask keeps its place",
         shapeRecord("p", "layr", rect, {full, full, full, full}, square), false, {2, 3}, false},
        {"paths far beyond the image arrive as pixels", shapeRecord("h", "shap", rect, {full, full, full, full}, huge),
         false, {2, 3}, false},
        {"a user mask", withMask(shapeRecord("m", "shap", rect, {full, full, full, full}, square), -2, 0), true,
         {5, 4}, true},
        {"a user mask drawn from other data",
         withMask(shapeRecord("o", "shap", rect, {full, full, full, full}, square), -2, 8),
         true, {5, 4}, false},
        {"a real user mask", withMask(shapeRecord("r", "shap", rect, {full, full, full, full}, square), -3, 8), true,
         {5, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int options : {2, 0}) {
            const Loaded l = load({c.record}, W, H, options);
            ASSERT_TRUE(l.ok) << l.error.toStdString();
            ASSERT_EQ(l.top().size(), 1u);
            const Layer& layer = *l.top()[0];
            const bool shapes = options && c.shapes;
            EXPECT_EQ(dynamic_cast<const ShapesLayer*>(&layer) != nullptr, shapes) << options;
            EXPECT_EQ(dynamic_cast<const RasterLayer*>(&layer) != nullptr, !shapes) << options;
            // Pixels keep the corner of the record's rectangle, while a shapes layer takes that of
            // its path.
            EXPECT_EQ(layer.Offset(), shapes ? c.offset : PointT<int>(2, 3)) << options;
            if (shapes) {
                EXPECT_EQ(bool(layer.Mask()), c.mask);
            }
        }
    }
}

}  // namespace PsdVectorMasksTestFile
} // namespace
} // namespace Nurvo::Document::FileFormat
