// Fill blocks ("SoCo", "GdFl", "vscg") read from hand-built descriptors into
// the shape parameters, and the bounds of their blocks.
#include "fileformat/FileFormatBase.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "tests/fileformat/psd/PsdTestWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace Nurvo::Document::FileFormat {
namespace {

using namespace Nurvo::Test::Psd;
using namespace DataStorage;

QByteArray doub(const QByteArray& key, double v)
{
    return item(key, "doub", doubleBytes(v));
}

QByteArray colour(const QByteArray& cls, const std::vector<QByteArray>& items)
{
    return item("Clr ", "Objc", descriptor(cls, items));
}

QByteArray version16()
{
    return longPayload(16);
}

// Reads one block body through `read`, checking that the stream ends at the
// block's end.
struct Block
{
    explicit Block(const QByteArray& body, const QByteArray& trailer = "tail")
        : bytes(body + trailer)
        , buffer(&bytes)
        , psd((buffer.open(QIODevice::ReadOnly), &buffer), 1)
    {
        psd.Seek(0);
        length = quint32(body.size());
    }
    QByteArray bytes;
    QBuffer buffer;
    PsdFileStruct psd;
    quint32 length;
};

ShapesLayer::sDataHolder fillOf(const QByteArray& soCo, const QByteArray& gdFl = {})
{
    PSDLayerStruct record;
    if (!soCo.isEmpty()) {
        Block b(soCo);
        b.psd.ReadSolidColor(record, b.length);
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
        const auto holder = fillOf(version16() + descriptor("null", {c.clr}) + QByteArray(6, '\0'));
        SCOPED_TRACE(c.clr.mid(8, 4).constData());
        expectColour(holder.params.fillColor, c.space, c.values);
        EXPECT_EQ(holder.params.fillMode, 1);
    }
}

TEST(PsdFills, LaterFillBlockWinsAndForeignContentKeysAreSkipped)
{
    const QByteArray red = descriptor("null", {colour("RGBC", {doub("Rd  ", 255)})});
    const QByteArray gray = descriptor("null", {colour("Grsc", {doub("Gry ", 50)})});
    struct Case
    {
        QByteArray contentKey;
        ColorSpace space;
    };
    for (const Case& c : {Case {"SoCo", ColorSpaceGray}, Case {"GdFl", ColorSpaceRGB}, Case {"XXXX", ColorSpaceRGB}}) {
        PSDLayerStruct record;
        Block soCo(version16() + red);
        soCo.psd.ReadSolidColor(record, soCo.length);
        Block vscg(c.contentKey + version16() + gray);
        vscg.psd.ReadVectorStrokeContentData(record, vscg.length);
        EXPECT_EQ(quint64(vscg.psd.Position()), vscg.length);
        ShapesLayer::sDataHolder holder;
        PsdFileStruct::GetSolidColor(holder, record.fillColorDescriptor);
        EXPECT_EQ(holder.params.fillColor.space, c.space) << c.contentKey.constData();
        EXPECT_EQ(record.gradientDescriptor->containers.empty(), c.contentKey != "GdFl");
    }
}

TEST(PsdFills, DescriptorsStayInsideTheirBlock)
{
    // The block ends inside the first item's key: the bytes after it are not read as the key.
    const QByteArray body = version16() + descriptor("null", {colour("Grsc", {doub("Gry ", 50)})});
    PSDLayerStruct record;
    Block b(body.left(26), body.mid(26));
    EXPECT_THROW(b.psd.ReadSolidColor(record, b.length), FileFormatError);
    // A block too short for its version is skipped.
    Block tiny(QByteArray(2, '\0'));
    tiny.psd.ReadGradient(record, tiny.length);
    EXPECT_EQ(tiny.psd.Position(), 2);
    EXPECT_TRUE(record.gradientDescriptor->containers.empty());
}

QByteArray colourStop(quint32 at, const QByteArray& clr)
{
    return "Objc" + descriptor("Clrt", {item("Lctn", "long", longPayload(at)), clr});
}

QByteArray opacityStop(quint32 at, double opacity)
{
    return "Objc"
        + descriptor(
            "TrnS", {item("Lctn", "long", longPayload(at)), item("Opct", "UntF", unitPayload("#Prc", opacity))});
}

QByteArray gradientBlock(const std::vector<QByteArray>& gradientItems, const std::vector<QByteArray>& outer = {})
{
    std::vector<QByteArray> items = outer;
    items.push_back(item("Grad", "Objc", descriptor("Grdn", gradientItems)));
    return version16() + descriptor("null", items);
}

QByteArray rgb(double r, double g, double b)
{
    return colour("RGBC", {doub("Rd  ", r), doub("Grn ", g), doub("Bl  ", b)});
}

TEST(PsdFills, GradientStops)
{
    struct Stop
    {
        float position;
        bool colour;
        bool opacity;
        int percent;
        float green; // of an RGB colour stop
    };
    struct Case
    {
        const char* what;
        std::vector<QByteArray> items;
        std::vector<Stop> stops;
    };
    const QByteArray clrs
        = item("Clrs", "VlLs", listPayload({colourStop(0, rgb(255, 0, 0)), colourStop(4096, rgb(0, 255, 0))}));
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
        ASSERT_EQ(points.size(), c.stops.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(points[i].position, c.stops[i].position);
            EXPECT_EQ(points[i].colorEnabled, c.stops[i].colour);
            EXPECT_EQ(points[i].opacityEnabled, c.stops[i].opacity);
            EXPECT_EQ(points[i].opacity, c.stops[i].percent);
            if (points[i].colorEnabled) {
                EXPECT_FLOAT_EQ(points[i].color.values[1], c.stops[i].green);
            }
        }
    }
}

TEST(PsdFills, GradientRangeZeroPutsEveryStopAtZero)
{
    // Intr absent and every location 0: there is no range to divide by.
    const auto holder = fillOf({}, gradientBlock({item("Clrs", "VlLs", listPayload({colourStop(0, rgb(255, 0, 0))}))}));
    ASSERT_FALSE(holder.params.gradient.points.empty());
    for (const GradientPoint& p : holder.params.gradient.points)
        EXPECT_EQ(p.position, 0.0f);
}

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
    EXPECT_EQ(p.fillMode, 2);
    EXPECT_TRUE(p.overlay.dither);
    EXPECT_TRUE(p.overlay.reverse);
    EXPECT_FALSE(p.alignWithLayer);
    EXPECT_DOUBLE_EQ(p.overlay.angle, 33.33);
    EXPECT_EQ(p.overlay.type, 1);
    EXPECT_DOUBLE_EQ(p.overlay.scale, 1.01);
    EXPECT_DOUBLE_EQ(p.overlay.offsetX, 0.00000004);
    EXPECT_DOUBLE_EQ(p.overlay.offsetY, -0.25);

    // Absent items take the reader's values, not the holder's; an unknown type is
    // linear.
    const auto plain = fillOf({}, gradientBlock({}, {item("Type", "enum", enumPayload("GrdT", "Xxxx"))}));
    EXPECT_FALSE(plain.params.overlay.dither);
    EXPECT_FALSE(plain.params.overlay.reverse);
    EXPECT_TRUE(plain.params.alignWithLayer);
    EXPECT_EQ(plain.params.overlay.type, 0);
    EXPECT_DOUBLE_EQ(plain.params.overlay.scale, 1.0);
}

TEST(PsdFills, GradientWithoutItsClassLeavesTheFill)
{
    const auto holder = fillOf({}, version16() + descriptor("nul2", {item("Grad", "Objc", descriptor("Grdn", {}))}));
    EXPECT_EQ(holder.params.fillMode, 1);
    EXPECT_EQ(holder.params.gradient.points.size(), GradientData().points.size());
}

QByteArray strokeBlock(const std::vector<QByteArray>& items)
{
    return version16() + descriptor("strokeStyle", items);
}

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
    if (!vstk.isEmpty()) {
        Block b(vstk);
        b.psd.ReadVectorStrokeData(record, b.length);
        EXPECT_EQ(quint64(b.psd.Position()), b.length);
    }
    ShapesLayer::sDataHolder holder;
    auto& p = holder.params;
    p.penWidth = 7;
    p.penStyle = 3;
    p.capStyle = 0x20;
    p.joinStyle = 0x80;
    p.penOpacity = 10;
    PsdFileStruct::GetVectorStrokeData(holder, record);
    return holder;
}

TEST(PsdFills, StrokePen)
{
    struct Case
    {
        const char* what;
        std::vector<QByteArray> items;
        int width, style, cap, join, opacity;
        std::vector<float> dashes;
    };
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
        ASSERT_EQ(p.dashPattern.size(), c.dashes.size());
        for (std::size_t i = 0; i < c.dashes.size(); ++i)
            EXPECT_FLOAT_EQ(p.dashPattern[i], c.dashes[i]);
        EXPECT_TRUE(record.strokeEnabled);
        EXPECT_TRUE(record.fillEnabled);
    }
}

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
    EXPECT_EQ(plain.params.penWidth, 1);
    EXPECT_EQ(plain.params.penStyle, 1);
    EXPECT_EQ(plain.params.capStyle, 0);
    EXPECT_EQ(plain.params.joinStyle, 0);
    EXPECT_EQ(plain.params.penOpacity, 100);
    EXPECT_TRUE(bare.strokeEnabled);
    EXPECT_TRUE(bare.fillEnabled);
}

} // namespace
} // namespace Nurvo::Document::FileFormat
