// Fill blocks ("SoCo", "GdFl", "vscg") read from hand-built descriptors into
// the shape parameters, and the bounds of their blocks.
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "tests/fileformat/psd/PsdTestWriter.h"

#include <QBuffer>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace Nurvo::Document::FileFormat {
namespace {
namespace PsdFillsTestFile {

using namespace Nurvo::Test::Psd;
using namespace DataStorage;
using Params = ShapesLayer::sDataHolder::sParamsFill;

// Key must be spelled exactly as stored, including the padding spaces of four-letter keys such as
// "Rd  ", since the readers look components up by name.
QByteArray doub(const QByteArray& key, double v)
{
    return item(key, "doub", doubleBytes(v));
}

// Wraps the components in an object of class `cls` under the key "Clr ". The class picks the
// colour space on reading, so a wrong class changes the result even when the component keys are
// right.
QByteArray colour(const QByteArray& cls, const std::vector<QByteArray>& items)
{
    return item("Clr ", "Objc", descriptor(cls, items));
}

// The four-byte descriptor version that starts a fill or stroke body. writeBody checks for the
// same four bytes, 00 00 00 10, at the start of what the writers produce.
QByteArray version16()
{
    return longPayload(16);
}

// Reads one block body through `read`, checking that the stream ends at the
// block's end.
struct Block
{
    // The trailer follows the body in the same stream but is not counted in `length`. A reader
    // that runs past its block therefore finds real bytes instead of the end of the stream, and
    // the position checks catch it. Members are initialised in declaration order: `buffer` points
    // at `bytes`, and the comma expression opens the buffer before `psd` receives it, so the order
    // of the fields must not change.
    explicit Block(const QByteArray& body, const QByteArray& trailer = "tail")
        : bytes(body + trailer)
        , buffer(&bytes)
        , psd((buffer.open(QIODevice::ReadOnly), &buffer), 1)
    {
        // The body starts at offset 0, so Position() can be compared directly with `length` once a
        // block is read.
        psd.Seek(0);
        length = quint32(body.size());
    }
    QByteArray bytes;
    QBuffer buffer;
    PsdFileStruct psd;
    quint32 length;
};

// Runs up to two blocks through their readers into one record, then applies both getters to a
// fresh holder, colour first and gradient second. The gradient getter therefore has the last word
// on fillMode. An empty argument skips that reader, and its getter then works on the descriptor of
// an untouched record.
ShapesLayer::sDataHolder fillOf(const QByteArray& soCo, const QByteArray& gdFl = {})
{
    PSDLayerStruct record;
    if (!soCo.isEmpty()) {
        Block b(soCo);
        b.psd.ReadSolidColor(record, b.length);
        // Holds also when the descriptor ends before the block does: the reader has to move on to
        // the block's end, or the next block would be read from the wrong place.
        EXPECT_EQ(quint64(b.psd.Position()), b.length);
    }
    if (!gdFl.isEmpty()) {
        Block b(gdFl);
        b.psd.ReadGradient(record, b.length);
        EXPECT_EQ(quint64(b.psd.Position()), b.length);
    }
    ShapesLayer::sDataHolder holder;
    PsdFileStruct::GetSolidColor(holder, record.fillColorDescriptor);
    PsdFileStruct::GetGradient(holder, record.gradientDescriptor);
    return holder;
}

// `values` lists the colour components without alpha. The entry right after them must be 1, so for
// RGB the check covers values[0] to values[2] and then expects values[3] to be opaque.
void expectColour(const ColorExchange& c, ColorSpace space, std::vector<float> values)
{
    EXPECT_EQ(c.space, space);
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(c.values[i], values[i], 1e-6) << i;
    EXPECT_FLOAT_EQ(c.values[values.size()], 1.0f);
}

TEST(PsdFills, SolidColoursOfEverySpace)
{
    struct Case
    {
        QByteArray clr;
        ColorSpace space;
        std::vector<float> values;
    };
    // RGB is divided by 255, so 127.5 gives 0.5 and 51 gives 0.2. Lightness, CMYK and gray are
    // percentages, so 50 gives 0.5. Lab A and B are shifted by 128 first: (-0.5 + 128) / 255 =
    // 0.5, and a neutral 0 becomes 128 / 255.
    const Case cases[] = {
        {colour("RGBC", {doub("Rd  ", 255), doub("Grn ", 127.5), doub("Bl  ", 0)}), ColorSpaceRGB, {1, 0.5f, 0}},
        {colour("LbCl", {doub("Lmnc", 50), doub("A   ", -0.5), doub("B   ", -0.5)}), ColorSpaceLab, {0.5f, 0.5f, 0.5f}},
        {colour("LbCl", {doub("Lmnc", 100), doub("A   ", 0), doub("B   ", 0)}), ColorSpaceLab,
            {1, 128 / 255.f, 128 / 255.f}},
        {colour("CMYC", {doub("Cyn ", 10), doub("Mgnt", 20), doub("Ylw ", 30), doub("Blck", 40)}), ColorSpaceCMYK,
            {0.1f, 0.2f, 0.3f, 0.4f}},
        {colour("Grsc", {doub("Gry ", 50)}), ColorSpaceGray, {0.5f}},
        // Missing components read as 0; an unknown class gives the default
        // colour.
        {colour("RGBC", {doub("Grn ", 51)}), ColorSpaceRGB, {0, 0.2f, 0}},
        {colour("HSBC", {doub("H   ", 51)}), ColorSpaceRGB, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The six zero bytes belong to the block but not to the descriptor, so fillOf's position
        // check also covers leftover bytes at the end of a block.
        const auto holder = fillOf(version16() + descriptor("null", {c.clr}) + QByteArray(6, '\0'));
        SCOPED_TRACE(c.clr.mid(8, 4).constData());
        expectColour(holder.params.fillColor, c.space, c.values);
        // The mode becomes a solid fill for an unknown colour class as well; only the colour falls
        // back to its default.
        EXPECT_EQ(holder.params.fillMode, 1);
    }
}

// A "vscg" body is a four-byte content key followed by the same version and descriptor as a plain
// fill block. Red is read first through "SoCo" and gray then arrives through "vscg", so the
// resulting colour space tells whether the second block replaced the first.
TEST(PsdFills, LaterFillBlockWinsAndForeignContentKeysAreSkipped)
{
    const QByteArray red = descriptor("null", {colour("RGBC", {doub("Rd  ", 255)})});
    const QByteArray gray = descriptor("null", {colour("Grsc", {doub("Gry ", 50)})});
    struct Case
    {
        QByteArray contentKey;
        ColorSpace space;
    };
    // Gray replaces red only under the key "SoCo". Under "GdFl" the same descriptor lands in the
    // gradient slot and the colour stays red; under "XXXX" it lands in neither.
    for (const Case& c : {Case {"SoCo", ColorSpaceGray}, Case {"GdFl", ColorSpaceRGB}, Case {"XXXX", ColorSpaceRGB}}) {
        PSDLayerStruct record;
        Block soCo(version16() + red);
        soCo.psd.ReadSolidColor(record, soCo.length);
        Block vscg(c.contentKey + version16() + gray);
        vscg.psd.ReadVectorStrokeContentData(record, vscg.length);
        // A content key that is not recognised must still leave the stream at the end of the
        // block.
        EXPECT_EQ(quint64(vscg.psd.Position()), vscg.length);
        ShapesLayer::sDataHolder holder;
        PsdFileStruct::GetSolidColor(holder, record.fillColorDescriptor);
        EXPECT_EQ(holder.params.fillColor.space, c.space) << c.contentKey.constData();
        // The gradient descriptor is filled for "GdFl" and stays empty for the other two keys. The
        // content is not inspected at this stage: a colour descriptor is stored there just as
        // well.
        EXPECT_EQ(record.gradientDescriptor->containers.empty(), c.contentKey != "GdFl");
    }
}

// Covers two kinds of short block: one that breaks off inside its descriptor is an error, while
// one that cannot even hold the version is passed over quietly.
TEST(PsdFills, DescriptorsStayInsideTheirBlock)
{
    // The block ends inside the first item's key: the bytes after it are not read as the key.
    const QByteArray body = version16() + descriptor("null", {colour("Grsc", {doub("Gry ", 50)})});
    PSDLayerStruct record;
    // The cut-off rest of the body is handed over as the trailer, so the stream itself still holds
    // the complete descriptor. Only the block length of 26 can make the read fail.
    Block b(body.left(26), body.mid(26));
    EXPECT_THROW(b.psd.ReadSolidColor(record, b.length), FileFormatError);
    // A block too short for its version is skipped.
    Block tiny(QByteArray(2, '\0'));
    // Two bytes cannot hold the four-byte version. The reader must not throw here, must stop at
    // offset 2 and must leave the gradient descriptor empty.
    tiny.psd.ReadGradient(record, tiny.length);
    EXPECT_EQ(tiny.psd.Position(), 2);
    EXPECT_TRUE(record.gradientDescriptor->containers.empty());
}

// One element of a "Clrs" list. List elements have a type but no key, which is why "Objc" is put
// in front by hand instead of through item(). `at` is a location on the gradient's integer scale,
// for example 2048 of 4096.
QByteArray colourStop(quint32 at, const QByteArray& clr)
{
    return "Objc" + descriptor("Clrt", {item("Lctn", "long", longPayload(at)), clr});
}

// One element of a "Trns" list, with the opacity in percent. Its class is "TrnS" with a capital S,
// while the list key is "Trns"; the two must not be swapped.
QByteArray opacityStop(quint32 at, double opacity)
{
    return "Objc"
        + descriptor(
            "TrnS", {item("Lctn", "long", longPayload(at)), item("Opct", "UntF", unitPayload("#Prc", opacity))});
}

// `gradientItems` go inside the "Grdn" object, which holds the stops and the range. `outer` holds
// its siblings such as angle, scale and type, placed before "Grad" in the "null" object.
QByteArray gradientBlock(const std::vector<QByteArray>& gradientItems, const std::vector<QByteArray>& outer = {})
{
    std::vector<QByteArray> items = outer;
    items.push_back(item("Grad", "Objc", descriptor("Grdn", gradientItems)));
    return version16() + descriptor("null", items);
}

// Components run from 0 to 255, as stored in the file, not from 0 to 1.
QByteArray rgb(double r, double g, double b)
{
    return colour("RGBC", {doub("Rd  ", r), doub("Grn ", g), doub("Bl  ", b)});
}

// Colour and opacity stops are separate lists in the file but one list of points in the holder.
// Each point says through its two flags which of the lists it takes part in.
TEST(PsdFills, GradientStops)
{
    struct Stop
    {
        float position;
        bool colour;
        bool opacity;
        int percent;
        // Enough to tell the colours apart: red and black have green 0, green and white have green
        // 1.
        float green; // of an RGB colour stop
    };
    struct Case
    {
        const char* what;
        std::vector<QByteArray> items;
        std::vector<Stop> stops;
    };
    // Red at the start and green at the end, shared by the cases that need a full colour range.
    const QByteArray clrs
        = item("Clrs", "VlLs", listPayload({colourStop(0, rgb(255, 0, 0)), colourStop(4096, rgb(0, 255, 0))}));
    // Positions are locations divided by the range: 1024 / 4096 = 0.25. In the merge case 2048 has
    // no colour stop, so the point at 0.5 carries opacity only, and the end takes over the last
    // opacity. Opacity 30.7 is cut to 30, not rounded. In the last case the added ends at 0 and 1
    // have both flags set, while the original stops stay colour-only.
    const Case cases[] = {
        {"a single colour stop becomes white to black",
            {doub("Intr", 4096), item("Clrs", "VlLs", listPayload({colourStop(2048, rgb(255, 0, 0))}))},
            {{0, true, true, 100, 1}, {1, true, true, 100, 0}}},
        {"colour-only stops get opacity 100 at both ends", {doub("Intr", 4096), clrs},
            {{0, true, true, 100, 0}, {1, true, true, 100, 1}}},
        {"opacity stops merge with the colour stops",
            {clrs, item("Trns", "VlLs", listPayload({opacityStop(0, 80), opacityStop(2048, 30.7)}))},
            {{0, true, true, 80, 0}, {0.5f, false, true, 30, 0}, {1, true, true, 30, 1}}},
        {"stops inside the range get their ends copied",
            {doub("Intr", 4096),
                item(
                    "Clrs", "VlLs", listPayload({colourStop(1024, rgb(255, 0, 0)), colourStop(3072, rgb(0, 255, 0))}))},
            {{0, true, true, 100, 0}, {0.25f, true, false, 100, 0}, {0.75f, true, false, 100, 1},
                {1, true, true, 100, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto holder = fillOf({}, gradientBlock(c.items));
        EXPECT_EQ(holder.params.fillMode, 2);
        const auto& points = holder.params.gradient.points;
        // Must be fatal, because the loop below indexes both lists with the same counter.
        ASSERT_EQ(points.size(), c.stops.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(points[i].position, c.stops[i].position);
            EXPECT_EQ(points[i].colorEnabled, c.stops[i].colour);
            EXPECT_EQ(points[i].opacityEnabled, c.stops[i].opacity);
            EXPECT_EQ(points[i].opacity, c.stops[i].percent);
            // An opacity-only point has no colour of its own to check, so the green listed for it
            // in the table is just a filler.
            if (points[i].colorEnabled) {
                EXPECT_FLOAT_EQ(points[i].color.values[1], c.stops[i].green);
            }
        }
    }
}

// Dividing 0 by 0 would give a NaN position, which fails the comparison with 0 below.
TEST(PsdFills, GradientRangeZeroPutsEveryStopAtZero)
{
    // Intr absent and every location 0: there is no range to divide by.
    const auto holder = fillOf({}, gradientBlock({item("Clrs", "VlLs", listPayload({colourStop(0, rgb(255, 0, 0))}))}));
    // Without this check an empty point list would let the loop pass without testing anything.
    ASSERT_FALSE(holder.params.gradient.points.empty());
    for (const GradientPoint& p : holder.params.gradient.points)
        EXPECT_EQ(p.position, 0.0f);
}

// The items sit beside "Grad" in the "null" object. The values are chosen to differ from what the
// reader supplies for absent items, so an item that is ignored shows up.
TEST(PsdFills, GradientParameters)
{
    const auto holder = fillOf({},
        gradientBlock({},
            {item("Dthr", "bool", QByteArray(1, '\1')), item("Rvrs", "bool", QByteArray(1, '\1')),
                item("Algn", "bool", QByteArray(1, '\0')), item("Angl", "UntF", unitPayload("#Ang", 33.33)),
                item("Type", "enum", enumPayload("GrdT", "Rdl ")), item("Scl ", "UntF", unitPayload("#Prc", 101)),
                item("Ofst", "Objc",
                    descriptor("Pnt ",
                        {item("Hrzn", "UntF", unitPayload("#Prc", 0.000004)),
                            item("Vrtc", "UntF", unitPayload("#Prc", -25))}))}));
    const auto& p = holder.params;
    // The fill becomes a gradient even though the "Grdn" object here is empty and has no stops.
    EXPECT_EQ(p.fillMode, 2);
    EXPECT_TRUE(p.overlay.dither);
    EXPECT_TRUE(p.overlay.reverse);
    EXPECT_FALSE(p.alignWithLayer);
    EXPECT_DOUBLE_EQ(p.overlay.angle, 33.33);
    EXPECT_EQ(p.overlay.type, 1);
    // Scale and offsets are percentages in the file and fractions in the holder: 101 gives 1.01
    // and -25 gives -0.25. The tiny horizontal offset shows that reading does not round; the
    // rounding tested further down happens on writing.
    EXPECT_DOUBLE_EQ(p.overlay.scale, 1.01);
    EXPECT_DOUBLE_EQ(p.overlay.offsetX, 0.00000004);
    EXPECT_DOUBLE_EQ(p.overlay.offsetY, -0.25);

    // Absent items take the reader's values, not the holder's; an unknown type is
    // linear.
    const auto plain = fillOf({}, gradientBlock({}, {item("Type", "enum", enumPayload("GrdT", "Xxxx"))}));
    // An absent "Dthr" reads as off although a new holder has dithering on. That is why the writer
    // has to write the item whenever dithering is on.
    EXPECT_FALSE(plain.params.overlay.dither);
    EXPECT_FALSE(plain.params.overlay.reverse);
    EXPECT_TRUE(plain.params.alignWithLayer);
    EXPECT_EQ(plain.params.overlay.type, 0);
    EXPECT_DOUBLE_EQ(plain.params.overlay.scale, 1.0);
}

// The gradient is looked up under the class "null". With "nul2" it is not found, so GetGradient
// must leave both the mode and the default points as they were.
TEST(PsdFills, GradientWithoutItsClassLeavesTheFill)
{
    const auto holder = fillOf({}, version16() + descriptor("nul2", {item("Grad", "Objc", descriptor("Grdn", {}))}));
    EXPECT_EQ(holder.params.fillMode, 1);
    EXPECT_EQ(holder.params.gradient.points.size(), GradientData().points.size());
}

// The class "strokeStyle" takes the place that "null" has in the fill blocks; the tests on written
// strokes look the tree up under the same name.
QByteArray strokeBlock(const std::vector<QByteArray>& items)
{
    return version16() + descriptor("strokeStyle", items);
}

// Dashes are unitless numbers, marked "#Nne". As list elements they carry a type but no key.
QByteArray dashSet(const std::vector<double>& dashes)
{
    std::vector<QByteArray> items;
    for (double d : dashes)
        items.push_back("UntF" + unitPayload("#Nne", d));
    return item("strokeStyleLineDashSet", "VlLs", listPayload(items));
}

// The holder starts with a pen unlike the reader's defaults, so that they show.
ShapesLayer::sDataHolder strokeOf(PSDLayerStruct& record, const QByteArray& vstk)
{
    // With an empty `vstk` no reader runs, but the getter below still does, which is how a layer
    // without a stroke block is tested.
    if (!vstk.isEmpty()) {
        Block b(vstk);
        b.psd.ReadVectorStrokeData(record, b.length);
        EXPECT_EQ(quint64(b.psd.Position()), b.length);
    }
    ShapesLayer::sDataHolder holder;
    auto& p = holder.params;
    // None of these five values is a default the cases expect for an absent item, so a field the
    // getter fails to set keeps a visibly wrong value.
    p.penWidth = 7;
    p.penStyle = 3;
    p.capStyle = 0x20;
    p.joinStyle = 0x80;
    p.penOpacity = 10;
    PsdFileStruct::GetVectorStrokeData(holder, record);
    return holder;
}

// The expected numbers for style, cap and join are those of Qt's pen enums: style 1 is solid, 2 to
// 5 are the dashed and dotted presets and 6 is a custom pattern.
TEST(PsdFills, StrokePen)
{
    struct Case
    {
        const char* what;
        std::vector<QByteArray> items;
        int width, style, cap, join, opacity;
        std::vector<float> dashes;
    };
    // Width is points * resolution / 72, with 72 when no resolution is given: 3 * 300 / 72 = 12.5,
    // which becomes 12. The huge width is capped at 1000000000, since converting 1e300 to int is
    // undefined. Dashes are matched against the presets with a small tolerance, so 1.005, 2 still
    // counts as dots. Only an unmatched pattern is kept in dashPattern, and a 0 dash there becomes
    // 0.001.
    const Case cases[] = {
        {"an empty stroke style gives the default pen", {}, 1, 1, 0, 0, 100, {}},
        {"3 points at 72 dpi", {item("strokeStyleLineWidth", "UntF", unitPayload("#Pnt", 3))}, 3, 1, 0, 0, 100, {}},
        {"3 points at 300 dpi",
            {doub("strokeStyleResolution", 300), item("strokeStyleLineWidth", "UntF", unitPayload("#Pnt", 3))}, 12, 1,
            0, 0, 100, {}},
        {"square cap, bevel join, opacity 50.7",
            {item("strokeStyleLineCapType", "enum", enumPayload("strokeStyleLineCapType", "strokeStyleSquareCap")),
                item("strokeStyleLineJoinType", "enum", enumPayload("strokeStyleLineJoinType", "strokeStyleBevelJoin")),
                item("strokeStyleOpacity", "UntF", unitPayload("#Prc", 50.7))},
            1, 1, 0x10, 0x40, 50, {}},
        {"round cap and join",
            {item("strokeStyleLineCapType", "enum", enumPayload("strokeStyleLineCapType", "strokeStyleRoundCap")),
                item(
                    "strokeStyleLineJoinType", "enum", enumPayload("strokeStyleLineJoinType", "strokeStyleRoundJoin"))},
            1, 1, 0x20, 0x80, 100, {}},
        {"an absurd width stays an int", {item("strokeStyleLineWidth", "UntF", unitPayload("#Pnt", 1e300))}, 1000000000,
            1, 0, 0, 100, {}},
        {"dashes 4, 2", {dashSet({4, 2})}, 1, 2, 0, 0, 100, {}},
        {"dashes 1.005, 2", {dashSet({1.005, 2})}, 1, 3, 0, 0, 100, {}},
        {"dashes 4, 2, 1, 2", {dashSet({4, 2, 1, 2})}, 1, 4, 0, 0, 100, {}},
        {"dashes 4, 2, 1, 2, 1, 2", {dashSet({4, 2, 1, 2, 1, 2})}, 1, 5, 0, 0, 100, {}},
        {"dashes 3, 3", {dashSet({3, 3})}, 1, 6, 0, 0, 100, {3, 3}},
        {"a 0 dash", {dashSet({0, 2})}, 1, 6, 0, 0, 100, {0.001f, 2}},
        {"an empty dash list", {dashSet({})}, 1, 1, 0, 0, 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PSDLayerStruct record;
        const auto holder = strokeOf(record, strokeBlock(c.items));
        const auto& p = holder.params;
        EXPECT_EQ(p.penWidth, c.width);
        EXPECT_EQ(p.penStyle, c.style);
        EXPECT_EQ(p.capStyle, c.cap);
        EXPECT_EQ(p.joinStyle, c.join);
        EXPECT_EQ(p.penOpacity, c.opacity);
        // The preset styles must leave the pattern empty; a leftover list would make the sizes
        // differ. The check is fatal because the loop indexes the pattern.
        ASSERT_EQ(p.dashPattern.size(), c.dashes.size());
        for (std::size_t i = 0; i < c.dashes.size(); ++i)
            EXPECT_FLOAT_EQ(p.dashPattern[i], c.dashes[i]);
        // No case in the table writes the two switches, so this pins their value for a block that
        // lacks them: both on.
        EXPECT_TRUE(record.strokeEnabled);
        EXPECT_TRUE(record.fillEnabled);
    }
}

// The switches end up in the record, while the pen and its colour end up in the holder. The colour
// sits in a "solidColorLayer" object under "strokeStyleContent" and is converted like a solid
// fill, so 127.5 gives 0.5.
TEST(PsdFills, StrokeSwitchesAndColour)
{
    PSDLayerStruct record;
    const auto holder = strokeOf(record,
        strokeBlock(
            {item("strokeEnabled", "bool", QByteArray(1, '\0')), item("fillEnabled", "bool", QByteArray(1, '\0')),
                item("strokeStyleContent", "Objc", descriptor("solidColorLayer", {rgb(255, 127.5, 0)}))}));
    EXPECT_FALSE(record.strokeEnabled);
    EXPECT_FALSE(record.fillEnabled);
    expectColour(holder.params.penColor, ColorSpaceRGB, {1, 0.5f, 0});

    // Without "vstk" the pen is the default one and the switches stay on.
    PSDLayerStruct bare;
    const auto plain = strokeOf(bare, {});
    // These are the same defaults as for an empty stroke style, and they replace the unusual pen
    // strokeOf started with.
    EXPECT_EQ(plain.params.penWidth, 1);
    EXPECT_EQ(plain.params.penStyle, 1);
    EXPECT_EQ(plain.params.capStyle, 0);
    EXPECT_EQ(plain.params.joinStyle, 0);
    EXPECT_EQ(plain.params.penOpacity, 100);
    EXPECT_TRUE(bare.strokeEnabled);
    EXPECT_TRUE(bare.fillEnabled);
}

// The writers' bodies, read back through the readers: the trees show what was written and
// the getters what a file gives back.
struct WrittenBody
{
    // Keeps the shape data the writer reads from, as the gradient and stroke writers take the
    // record instead of the parameters.
    PSDLayerStruct record;
    QByteArray bytes;
};

// Runs one writer on a record built from `params` and returns the body it produced. `write` must
// return the number of bytes it wrote, which is compared with the real size. The result can be
// handed to Block and read back like a hand-built body.
template <class Write> WrittenBody writeBody(const Params& params, double resolution, Write write)
{
    WrittenBody out;
    out.record.shapeData = SharedPtr<ShapesLayer::sDataHolder>(new ShapesLayer::sDataHolder);
    out.record.shapeData->params = params;
    {
        // The inner scope ends the buffer and the writer before `out` is returned, because the
        // buffer holds a pointer to out.bytes.
        QBuffer buffer(&out.bytes);
        buffer.open(QIODevice::ReadWrite);
        PsdFileStruct psd(&buffer, 1);
        // Has to be set before the writer runs: the stroke width is converted from pixels to
        // points with it.
        psd.resolutionX = resolution;
        const unsigned n = write(psd, out.record);
        EXPECT_EQ(int(n), out.bytes.size());
    }
    EXPECT_EQ(out.bytes.left(4), QByteArray::fromHex("00000010"));
    return out;
}

// Looks at direct sub-containers only; plain data nodes with that name are not found.
bool has(const PContainerNode& parent, const QByteArray& name)
{
    for (const PContainerNode& c : parent->containers)
        if (c->name == name)
            return true;
    return false;
}

// A missing name is reported but does not stop the test, since a function that returns a value
// cannot use the fatal ASSERT macros. The lookup is then still made.
PContainerNode child(const PContainerNode& parent, const QByteArray& name)
{
    EXPECT_TRUE(has(parent, name)) << name.constData();
    return parent.GetSubContainer(name);
}

// A value with a unit is a container under its key, holding one data node named after the unit,
// such as "#Pnt".
double unitOf(const PContainerNode& parent, const QByteArray& key, const QByteArray& unit)
{
    return child(parent, key).GetDataNode(unit).GetValue(0).toDouble();
}

// Lists the data nodes first and the containers after them, each group in its stored order. An
// expected list therefore cannot show whether a plain value was written before or after a compound
// one, and it has to be grouped the same way.
std::vector<QByteArray> keysOf(const PContainerNode& c)
{
    std::vector<QByteArray> keys;
    for (const PDataNode& d : c->dataNodes)
        keys.push_back(d->name);
    for (const PContainerNode& k : c->containers)
        keys.push_back(k->name);
    return keys;
}

// Checks the writer twice: the tree must hold the right class and component values in order, and
// the getter must turn them back into the starting colour.
TEST(PsdFills, ColourObjectsAsWritten)
{
    struct Case
    {
        const char* what;
        ColorSpace space;
        std::vector<float> values;
        QByteArray cls;
        std::vector<std::pair<QByteArray, double>> items;
    };
    // The reverse of the reading rules: 0.5 * 255 = 127.5 for RGB, 0.5 * 255 - 128 = -0.5 for Lab
    // A and B, and 0.25 * 100 = 25 for CMYK and gray. The last number in each value list is the
    // alpha, which is not written. An indexed colour gets a class of four spaces and no
    // components.
    const Case cases[] = {
        {"RGB", ColorSpaceRGB, {1, 0.5f, 0, 1}, "RGBC", {{"Rd  ", 255}, {"Grn ", 127.5}, {"Bl  ", 0}}},
        {"Lab", ColorSpaceLab, {0.5f, 0.5f, 0.5f, 1}, "LbCl", {{"Lmnc", 50}, {"A   ", -0.5}, {"B   ", -0.5}}},
        {"CMYK", ColorSpaceCMYK, {0.25f, 0.5f, 0.75f, 1, 1}, "CMYC",
            {{"Cyn ", 25}, {"Mgnt", 50}, {"Ylw ", 75}, {"Blck", 100}}},
        {"Gray", ColorSpaceGray, {0.25f, 1}, "Grsc", {{"Gry ", 25}}},
        {"Indexed has no class", ColorSpaceIndexed, {3}, "    ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Params params;
        params.fillColor.space = c.space;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            params.fillColor.values[i] = c.values[i];
        // WriteSolidColor takes the colour itself, so the record passed by writeBody goes unused
        // here.
        const WrittenBody w = writeBody(params, 72,
            [&](PsdFileStruct& psd, const PSDLayerStruct&) { return psd.WriteSolidColor(params.fillColor); });
        Block b(w.bytes);
        PSDLayerStruct record;
        b.psd.ReadSolidColor(record, b.length);
        const PContainerNode object = child(child(child(record.fillColorDescriptor, "null"), "Clr "), c.cls);
        ASSERT_EQ(object->dataNodes.size(), c.items.size());
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(object->dataNodes[i]->name, c.items[i].first);
            EXPECT_NEAR(object->dataNodes[i].GetValue(0).toDouble(), c.items[i].second, 1e-4);
        }
        ShapesLayer::sDataHolder holder;
        PsdFileStruct::GetSolidColor(holder, record.fillColorDescriptor);
        // The blank class of an indexed colour is unknown to the reader and comes back as opaque
        // black RGB. For the others the trailing alpha is dropped from the list, because
        // expectColour checks it by itself.
        if (c.space == ColorSpaceIndexed)
            expectColour(holder.params.fillColor, ColorSpaceRGB, {0, 0, 0});
        else
            expectColour(holder.params.fillColor, c.space,
                std::vector<float>(c.values.begin(), c.values.end() - 1));
    }
}

// Writes a gradient fill, inspects which items and stops reached the tree, then reads the
// parameters back. What comes back may differ from what went in, because the writer rounds and
// leaves out default values.
TEST(PsdFills, GradientAsWrittenAndReadBack)
{
    const auto stop = [](float at, bool colour, bool opacity, QColor rgb, int percent) {
        GradientPoint p;
        p.position = at;
        p.colorEnabled = colour;
        p.opacityEnabled = opacity;
        p.color = rgb;
        p.opacity = percent;
        return p;
    };
    struct Case
    {
        const char* what;
        std::function<void(Params&)> set;
        std::vector<QByteArray> keys;              // of the "null" object, in file order
        double angle, scale, offsetX;               // read back
        std::vector<quint32> colourAt, opacityAt;   // written locations
        std::vector<std::pair<float, int>> stops;  // read back: position and opacity
    };
    // Values are rounded before the test for a default. Angle 33.333 becomes 33.33 and 0.004
    // becomes 0; scale 1.006 becomes 101 percent and 0.996 becomes 100, which is not written.
    // "Rvrs" appears only when set and "Algn" only when cleared, matching what the reader assumes
    // without them. Locations are position * 4096, so 0.50005 gives 2048.2 and shares 2048 with
    // 0.5. Without opacity stops the original opacity 10 is lost and 100 comes back.
    const Case cases[] = {
        {"the default fill", [](Params&) {}, {"Dthr", "Type", "Grad"}, 0, 1, 0, {0, 4096}, {0, 4096},
            {{0, 100}, {1, 100}}},
        {"angle 33.333, scale 1.006, offset 0.00001, reversed, not aligned, no dither",
            [](Params& p) {
                p.overlay.angle = 33.333;
                p.overlay.scale = 1.006;
                p.overlay.offsetX = 0.00001;
                p.overlay.reverse = true;
                p.overlay.dither = false;
                p.alignWithLayer = false;
                p.overlay.type = 3;
            },
            {"Rvrs", "Algn", "Angl", "Type", "Scl ", "Ofst", "Grad"}, 33.33, 1.01, 0.00001, {0, 4096}, {0, 4096},
            {{0, 100}, {1, 100}}},
        {"angle 0.004, scale 0.996 and offset 0.000004 are not written",
            [](Params& p) {
                p.overlay.angle = 0.004;
                p.overlay.scale = 0.996;
                p.overlay.offsetX = 0.000004;
            },
            {"Dthr", "Type", "Grad"}, 0, 1, 0, {0, 4096}, {0, 4096}, {{0, 100}, {1, 100}}},
        {"stops at 0.5 and 0.50005 share a location, the later wins",
            [&](Params& p) {
                p.gradient.points = {stop(0, true, true, Qt::red, 100), stop(0.5f, true, true, Qt::green, 20),
                    stop(0.50005f, true, true, Qt::blue, 40), stop(1, true, true, Qt::white, 100)};
            },
            {"Dthr", "Type", "Grad"}, 0, 1, 0, {0, 2048, 4096}, {0, 2048, 4096},
            {{0, 100}, {0.5f, 40}, {1, 100}}},
        {"colours only: an empty opacity list, opaque ends",
            [&](Params& p) {
                p.gradient.points = {stop(0, true, false, Qt::red, 10), stop(1, true, false, Qt::blue, 10)};
            },
            {"Dthr", "Type", "Grad"}, 0, 1, 0, {0, 4096}, {}, {{0, 100}, {1, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Params params;
        c.set(params);
        const WrittenBody w = writeBody(params, 72,
            [](PsdFileStruct& psd, const PSDLayerStruct& r) { return psd.WriteGradient(r); });
        Block b(w.bytes);
        PSDLayerStruct record;
        b.psd.ReadGradient(record, b.length);
        EXPECT_EQ(quint64(b.psd.Position()), b.length);
        const PContainerNode d = child(record.gradientDescriptor, "null");
        EXPECT_EQ(keysOf(d), c.keys);
        const PContainerNode grdn = child(child(d, "Grad"), "Grdn");
        // All five keys are expected in every case, so "Trns" is present even when its list is
        // empty.
        EXPECT_EQ(keysOf(grdn), (std::vector<QByteArray>{"Nm  ", "Intr", "GrdF", "Clrs", "Trns"}));
        EXPECT_EQ(grdn.GetDataNode("Intr").GetValue(0).toDouble(), 4096.0);
        // Collects the stop locations of one list and checks on the way that each stop has its
        // midpoint at 50 percent.
        const auto locations = [&](const QByteArray& list, const QByteArray& cls) {
            std::vector<quint32> at;
            for (const PContainerNode& item : child(grdn, list)->containers) {
                const PContainerNode s = child(item, cls);
                EXPECT_EQ(s.GetDataNode("Mdpn").GetValue(0).toUInt(), 50u);
                at.push_back(s.GetDataNode("Lctn").GetValue(0).toUInt());
            }
            return at;
        };
        EXPECT_EQ(locations("Clrs", "Clrt"), c.colourAt);
        EXPECT_EQ(locations("Trns", "TrnS"), c.opacityAt);

        ShapesLayer::sDataHolder holder;
        PsdFileStruct::GetGradient(holder, record.gradientDescriptor);
        const Params& back = holder.params;
        EXPECT_EQ(back.fillMode, 2);
        EXPECT_NEAR(back.overlay.angle, c.angle, 1e-9);
        EXPECT_NEAR(back.overlay.scale, c.scale, 1e-9);
        EXPECT_NEAR(back.overlay.offsetX, c.offsetX, 1e-12);
        // These four are not subject to rounding, so they are compared with the original
        // parameters instead of the table.
        EXPECT_EQ(back.overlay.type, params.overlay.type);
        EXPECT_EQ(back.overlay.reverse, params.overlay.reverse);
        EXPECT_EQ(back.overlay.dither, params.overlay.dither);
        EXPECT_EQ(back.alignWithLayer, params.alignWithLayer);
        ASSERT_EQ(back.gradient.points.size(), c.stops.size());
        for (std::size_t i = 0; i < c.stops.size(); ++i) {
            // The tolerance is half a location step: positions are stored in steps of 1 / 4096.
            EXPECT_NEAR(back.gradient.points[i].position, c.stops[i].first, 1.0 / 8192) << i;
            EXPECT_EQ(back.gradient.points[i].opacity, c.stops[i].second) << i;
        }
    }
}

// The width goes from pixels to points and back, so the case passes only if writer and reader
// agree on the resolution used.
TEST(PsdFills, StrokeAsWrittenAndReadBack)
{
    struct Case
    {
        const char* what;
        std::function<void(Params&)> set;
        double resolution;
        double points;                  // the width written
        std::vector<double> dashesOut; // written; empty: no dash set
        int width, style;               // read back
        std::vector<float> dashesBack;
    };
    // Points are pixels * 72 / resolution: 3 * 72 / 300 = 0.72, and reading gives 0.72 * 300 / 72
    // = 3 again. The presets are written out as plain dash lists and recognised by their numbers
    // on reading. The custom dash 0.005 is written as 0 and returns as 0.001, the reader's
    // replacement for a 0 dash.
    const Case cases[] = {
        {"3 pixels at 72 dpi, solid", [](Params& p) { p.penWidth = 3; }, 72, 3.0, {}, 3, 1, {}},
        {"3 pixels at 300 dpi", [](Params& p) { p.penWidth = 3; }, 300, 0.72, {}, 3, 1, {}},
        {"no usable resolution counts as 72", [](Params& p) { p.penWidth = 3; }, 0, 3.0, {}, 3, 1, {}},
        {"dashes", [](Params& p) { p.penStyle = 2; }, 72, 1, {4, 2}, 1, 2, {}},
        {"dots", [](Params& p) { p.penStyle = 3; }, 72, 1, {1, 2}, 1, 3, {}},
        {"dash dot", [](Params& p) { p.penStyle = 4; }, 72, 1, {4, 2, 1, 2}, 1, 4, {}},
        {"dash dot dot", [](Params& p) { p.penStyle = 5; }, 72, 1, {4, 2, 1, 2, 1, 2}, 1, 5, {}},
        {"custom dashes 0.005 and 3",
            [](Params& p) {
                p.penStyle = 6;
                p.dashPattern = {0.005f, 3};
            },
            72, 1, {0, 3}, 1, 6, {0.001f, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Params params;
        params.penMode = 1;
        c.set(params);
        const WrittenBody w = writeBody(params, c.resolution,
            [](PsdFileStruct& psd, const PSDLayerStruct& r) { return psd.WriteVectorStrokeData(r); });
        Block b(w.bytes);
        PSDLayerStruct record;
        b.psd.ReadVectorStrokeData(record, b.length);
        const PContainerNode d = child(record.strokeDescriptor, "strokeStyle");
        // Grouped as keysOf returns them: plain values up to the resolution, then the compound
        // items.
        std::vector<QByteArray> keys = {"strokeStyleVersion", "strokeEnabled", "fillEnabled",
            "strokeStyleMiterLimit", "strokeStyleScaleLock", "strokeStyleStrokeAdjust", "strokeStyleResolution",
            "strokeStyleLineWidth", "strokeStyleLineDashOffset", "strokeStyleLineCapType",
            "strokeStyleLineJoinType", "strokeStyleLineAlignment", "strokeStyleLineDashSet",
            "strokeStyleBlendMode", "strokeStyleOpacity", "strokeStyleContent"};
        // A solid pen has no dash set at all, not an empty one. The key is in the list just built,
        // so find() cannot return end(), which erase() would not accept.
        if (c.dashesOut.empty())
            keys.erase(std::find(keys.begin(), keys.end(), QByteArray("strokeStyleLineDashSet")));
        EXPECT_EQ(keysOf(d), keys);
        EXPECT_NEAR(unitOf(d, "strokeStyleLineWidth", "#Pnt"), c.points, 1e-12);
        std::vector<double> dashes;
        // Asked first because child() would report the absent list of a solid pen as a failure.
        if (has(d, "strokeStyleLineDashSet"))
            for (const PContainerNode& item : child(d, "strokeStyleLineDashSet")->containers)
                dashes.push_back(item.GetDataNode("#Nne").GetValue(0).toDouble());
        ASSERT_EQ(dashes.size(), c.dashesOut.size());
        for (std::size_t i = 0; i < dashes.size(); ++i)
            EXPECT_NEAR(dashes[i], c.dashesOut[i], 1e-6) << i;

        ShapesLayer::sDataHolder holder;
        PsdFileStruct::GetVectorStrokeData(holder, record);
        EXPECT_EQ(holder.params.penWidth, c.width);
        EXPECT_EQ(holder.params.penStyle, c.style);
        ASSERT_EQ(holder.params.dashPattern.size(), c.dashesBack.size());
        for (std::size_t i = 0; i < c.dashesBack.size(); ++i)
            EXPECT_FLOAT_EQ(holder.params.dashPattern[i], c.dashesBack[i]);
    }
}

// Follows cap, join, opacity, colour and the two switches through a write and a read. The switches
// come from penMode and fillMode: penMode 0 turns the stroke off, and fillMode 0 turns the fill
// off, while both 1 and 2 leave it on.
TEST(PsdFills, StrokeSettingsTravel)
{
    struct Case
    {
        int cap, join, opacity, penMode, fillMode;
        QColor colour;
        const char *capKey, *joinKey;
    };
    // The last row uses a cap and a join that have no key of their own in the file. They are
    // written as butt cap and miter join, so they come back as 0.
    const Case cases[] = {
        {0x00, 0x00, 100, 1, 1, Qt::black, "strokeStyleButtCap", "strokeStyleMiterJoin"},
        {0x10, 0x40, 50, 0, 1, Qt::red, "strokeStyleSquareCap", "strokeStyleBevelJoin"},
        {0x20, 0x80, 7, 1, 0, Qt::blue, "strokeStyleRoundCap", "strokeStyleRoundJoin"},
        {0x30, 0x100, 100, 1, 2, Qt::green, "strokeStyleButtCap", "strokeStyleMiterJoin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capKey);
        Params params;
        params.capStyle = c.cap;
        params.joinStyle = c.join;
        params.penOpacity = c.opacity;
        params.penMode = c.penMode;
        params.fillMode = c.fillMode;
        params.penColor = c.colour;
        const WrittenBody w = writeBody(params, 72,
            [](PsdFileStruct& psd, const PSDLayerStruct& r) { return psd.WriteVectorStrokeData(r); });
        Block b(w.bytes);
        PSDLayerStruct record;
        b.psd.ReadVectorStrokeData(record, b.length);
        const PContainerNode d = child(record.strokeDescriptor, "strokeStyle");
        // An enum item is a container under its key, with the value in a data node named after the
        // enum type. Here the type has the same name as the key, hence the repeated lookup.
        EXPECT_EQ(child(d, "strokeStyleLineCapType").GetDataNode("strokeStyleLineCapType").GetValue(0).toByteArray(),
            QByteArray(c.capKey));
        EXPECT_EQ(child(d, "strokeStyleLineJoinType").GetDataNode("strokeStyleLineJoinType").GetValue(0).toByteArray(),
            QByteArray(c.joinKey));
        ShapesLayer::sDataHolder holder;
        PsdFileStruct::GetVectorStrokeData(holder, record);
        // The one-way conversions of the last row: 0x30 and 0x100 become 0, while the other caps
        // and joins return unchanged.
        EXPECT_EQ(holder.params.capStyle, c.cap == 0x30 ? 0 : c.cap);
        EXPECT_EQ(holder.params.joinStyle, c.join == 0x100 ? 0 : c.join);
        EXPECT_EQ(holder.params.penOpacity, c.opacity);
        EXPECT_EQ(bool(record.strokeEnabled), c.penMode == 1);
        EXPECT_EQ(bool(record.fillEnabled), c.fillMode != 0);
        EXPECT_TRUE(holder.params.penColor.IsEqual(ColorExchange(c.colour), false));
    }
}

}  // namespace PsdFillsTestFile
} // namespace
} // namespace Nurvo::Document::FileFormat
