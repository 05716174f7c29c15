// Text layers as type-tool data: the run tables and engine data a text document gives, the
// transform that places it, the block's bytes, and their reading back into a text layer.
#include "datastorage/plane/PixelPlane.h"
#include "document/model/ActiveLayers.h"
#include "document/model/DocumentData.h"
#include "document/shapes/TextLayer.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/psd/PSDLayerStruct.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "fileformat/psd/PsdTextLayers.h"
#include "tests/fileformat/psd/PsdTestDocuments.h"
#include "tests/fileformat/psd/PsdTextTestKit.h"

#include <QBuffer>
#include <QFontInfo>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <functional>

namespace Nurvo::Document::FileFormat {
namespace {
namespace PsdTextLayersTestFile {

using namespace Nurvo::Test::PsdText;

// Run lengths count the closing carriage return each paragraph gets, the last one included, so
// "Hello" gives 6 and not 5. Paragraph lengths and style lengths must each add up to the same
// total, because both tables describe one and the same text.
TEST(PsdTextRuns, ParagraphAndStyleRunsFollowBlocksAndFormats)
{
    struct Case
    {
        const char* what;
        std::vector<Piece> pieces;
        std::vector<int> paragraphs;
        std::vector<int> styles;
        // Per style run, an index into the font table. Two runs may hold the same index, as in the
        // case where a format comes back.
        std::vector<int> styleFonts;
        std::vector<int> synthetic; // per font table entry
    };
    // In "ab", bold "cde" the styles split 2 and 4: the second run has three letters plus the
    // closing return. Synthetic flags are 1 for italic and 2 for bold. A paragraph break does not
    // split a style run when the text on both sides has the same format, so "ab", "cd" gives
    // paragraphs 3 and 3 but one style run of 6.
    const Case cases[] = {
        {"one paragraph", {{"Hello"}}, {6}, {6}, {0}, {0}},
        {"two paragraphs share one run", {{"ab"}, {"\n"}, {"cd"}}, {3, 3}, {6}, {0}, {0}},
        {"an empty middle paragraph joins the open run", {{"ab"}, {"\n"}, {"\n"}, {"cd"}}, {3, 1, 3}, {7}, {0}, {0}},
        {"bold on a regular face is synthesised", {{"ab"}, {"cde", Bold}}, {6}, {2, 4}, {0, 1}, {0, 2}},
        {"italic on a regular face is synthesised", {{"ab", Italic}, {"cde"}}, {6}, {2, 4}, {0, 1}, {1, 0}},
        {"a format coming back reuses its entry", {{"a"}, {"b", Bold}, {"c"}}, {4}, {1, 1, 2}, {0, 1, 0}, {0, 2}},
        {"an empty first paragraph opens a run in its own format", {{"\n", Bold}, {"ab"}}, {1, 3}, {1, 3}, {0, 1},
         {2, 0}},
        {"which the next paragraph continues in the same format", {{"\n", Bold}, {"ab", Bold}}, {1, 3}, {4}, {0},
         {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextLayer::DataHolderPtr holder = makeHolder(c.pieces);
        const PsdTextRuns runs = CollectTextRuns(*holder->text);
        EXPECT_EQ(runs.paragraphLengths, c.paragraphs);
        EXPECT_EQ(runs.styleLengths, c.styles);
        EXPECT_EQ(runs.styleFonts, c.styleFonts);
        // An assertion and not an expectation, since the loop below indexes the expected flags by
        // the size of the font table.
        ASSERT_EQ(runs.fonts.size(), c.synthetic.size());
        for (std::size_t i = 0; i < runs.fonts.size(); ++i) {
            // The index kept in an entry must equal its place in the table, as the style runs
            // refer to fonts by that number. The name stays that of the regular face for bold and
            // italic entries too; only the synthetic flags tell them apart.
            EXPECT_EQ(runs.fonts[i].index, int(i));
            EXPECT_EQ(runs.fonts[i].name, QStringLiteral("DejaVuSans"));
            EXPECT_EQ(runs.fonts[i].synthetic, c.synthetic[i]);
        }
        // The format tables run parallel to the length tables: one format per run, so that a
        // position in one is valid in the other.
        EXPECT_EQ(runs.styleFormats.size(), runs.styleLengths.size());
        EXPECT_EQ(runs.paragraphFormats.size(), runs.paragraphLengths.size());
    }
}

// Weight and slant do not change the name: bold DejaVu Sans is still "DejaVuSans", and the wish
// for bold travels in the synthetic flags. A family that is not installed has no face to ask, so
// its name is the family without spaces, "My Font" becoming "MyFont".
TEST(PsdTextRuns, FontNamesComeFromTheFamilysFace)
{
    struct Case
    {
        QString family;
        int weight;
        bool italic;
        QString name;
    };
    const Case cases[] = {
        {QStringLiteral("DejaVu Sans"), QFont::Normal, false, QStringLiteral("DejaVuSans")},
        {QStringLiteral("DejaVu Sans"), QFont::Bold, false, QStringLiteral("DejaVuSans")},
        {QStringLiteral("DejaVu Sans"), QFont::Normal, true, QStringLiteral("DejaVuSans")},
        {QStringLiteral("DejaVu Serif"), QFont::Bold, true, QStringLiteral("DejaVuSerif")},
        {QStringLiteral("DejaVu Sans Mono"), QFont::Normal, false, QStringLiteral("DejaVuSansMono")},
        {QStringLiteral("My Font"), QFont::Normal, false, QStringLiteral("MyFont")},
    };
    for (const Case& c : cases) {
        QFont font(c.family);
        font.setWeight(c.weight);
        font.setItalic(c.italic);
        EXPECT_EQ(psdFontName(font), c.name) << c.family.toStdString();
    }
    // An unknown family keeps both wishes: no face says they are built in.
    QFont unknown(QStringLiteral("My Font"));
    unknown.setWeight(QFont::Bold);
    unknown.setItalic(true);
    // 3 is both flags together, 1 for italic and 2 for bold.
    EXPECT_EQ(PsdSyntheticFlags(unknown), 3);
}

// Each case builds the engine data anew and looks up one value by its path in the container tree,
// so a failure names a single property. Array entries are addressed by their bare number here,
// such as "RunArray/0".
TEST(PsdEngineDict, RunPropertiesFollowTheFormats)
{
    struct Case
    {
        const char* what;
        std::vector<Piece> pieces;
        // Resolution of the holder. It matters to lengths kept in pixels, such as a run's font
        // size.
        double dpi;
        QByteArray path; // under the text container
        QByteArray key;
        QVariantList values;
    };
    const QByteArray run0 = "TxLr/EngineData/EngineDict/StyleRun/RunArray/0/StyleSheet/StyleSheetData";
    const QByteArray run1 = "TxLr/EngineData/EngineDict/StyleRun/RunArray/1/StyleSheet/StyleSheetData";
    // The %1 is replaced by the paragraph's number. The cases wrap the path in a new QByteArray
    // first because replace() changes the array it is called on, and this one is const and shared.
    const QByteArray para = "TxLr/EngineData/EngineDict/ParagraphRun/RunArray/%1/ParagraphSheet/Properties";
    const QByteArray sheet = "TxLr/EngineData/ResourceDict/StyleSheetSet/0/StyleSheetData";
    Piece right{"b"};
    right.align = Qt::AlignRight;
    Piece centred{"c"};
    centred.align = Qt::AlignHCenter;
    Piece justified{"c"};
    justified.align = Qt::AlignJustify;
    Piece red{"r"};
    // Alpha is set to a value that is neither 0 nor 255 so that its place shows: the fill colour
    // lists alpha first, then red, green and blue, giving 128/255, 1, 0, 0.
    red.colour = QColor(255, 0, 0, 128);
    Piece indented{"i"};
    indented.indent = 7.5;
    // A run's font size is in pixels of the document: 12 points at 300 dpi is 12 * 300 / 72 = 50,
    // while at 72 dpi the number stays 12. The style sheet in the resources keeps points whatever
    // the resolution. Justification is 0 for left, 1 for right, 2 for centred and 6 for justified.
    // The editor's text closes with a carriage return that the descriptor's own "Txt " leaves out.
    const Case cases[] = {
        {"12 points at 300 dpi", {{"Hello"}}, 300, run0, "FontSize", {50.0}},
        {"12 points at 72 dpi", {{"Hello"}}, 72, run0, "FontSize", {12.0}},
        {"the style sheet keeps points", {{"Hello"}}, 300, sheet, "FontSize", {12.0}},
        {"the style sheet's leading", {{"Hello"}}, 72, sheet, "Leading", {0.0}},
        {"a run's leading", {{"Hello"}}, 72, run0, "Leading", {0.01}},
        {"right alignment", {{"a"}, {"\n"}, right, {"\n"}, {"c"}}, 72, QByteArray(para).replace("%1", "1"), "Justification", {1}},
        {"the others stay left", {{"a"}, {"\n"}, right, {"\n"}, {"c"}}, 72,
         QByteArray(para).replace("%1", "2"), "Justification", {0}},
        {"centred", {centred}, 72, QByteArray(para).replace("%1", "0"), "Justification", {2}},
        {"justified", {justified}, 72, QByteArray(para).replace("%1", "0"), "Justification", {6}},
        {"first-line indent", {indented}, 72, QByteArray(para).replace("%1", "0"), "FirstLineIndent", {7.5}},
        {"small capitals", {{"ab", SmallCaps}}, 72, run0, "FontCaps", {1}},
        {"all capitals", {{"ab", AllCaps}}, 72, run0, "FontCaps", {2}},
        {"superscript", {{"ab", Super}}, 72, run0, "FontBaseline", {1}},
        {"subscript", {{"ab", Sub}}, 72, run0, "FontBaseline", {2}},
        {"underline and strike-out", {{"ab", Underline | Strike}}, 72, run0, "Underline", {true}},
        {"faux bold", {{"ab"}, {"cde", Bold}}, 72, run1, "FauxBold", {true}},
        {"no faux bold on the regular run", {{"ab"}, {"cde", Bold}}, 72, run0, "FauxBold", {false}},
        {"the second run's font entry", {{"ab"}, {"cde", Bold}}, 72, run1, "Font", {1}},
        {"half-transparent red", {red}, 72, run0 + "/FillColor", "Values", {128 / 255.0, 1.0, 0.0, 0.0}},
        {"fonts in the set", {{"ab"}, {"cde", Bold}}, 72, "TxLr/EngineData/ResourceDict/FontSet/1", "Synthetic", {2}},
        {"point text", {{"ab"}}, 72, "TxLr/EngineData/EngineDict/Rendered/Shapes/Children/0/Cookie/Photoshop",
         "PointBase", {0.0, 0.0}},
        {"the text ends with a carriage return", {{"ab"}, {"\n"}, {"cd"}}, 72, "TxLr/EngineData/EngineDict/Editor",
         "Text", {QStringLiteral("ab\rcd\r")}},
        {"Txt  does not", {{"ab"}, {"\n"}, {"cd"}}, 72, "TxLr", "Txt ", {QStringLiteral("ab\rcd")}},
        {"anti-aliasing on", {{"ab"}}, 72, "TxLr/EngineData/EngineDict", "AntiAlias", {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextLayer::DataHolderPtr holder = makeHolder(c.pieces, c.dpi);
        PSDLayerStruct record;
        ASSERT_TRUE(WriteTextEngineData(record, holder));
        const PDataNode node = record.textDescriptor.FindContainer(c.path).GetDataNode(c.key);
        // Checked before the loop, which reads the node's values by the index of the expected
        // ones. It also catches a list with additional values, which the loop alone would pass
        // over.
        ASSERT_EQ(node->values.size(), std::size_t(c.values.size()));
        for (int i = 0; i < c.values.size(); ++i) {
            // Doubles get a tolerance because sizes and colours come out of divisions such as 128
            // / 255. Whole numbers, flags and strings have to match exactly.
            if (c.values[i].type() == QVariant::Double)
                EXPECT_NEAR(node.GetValue(i).toDouble(), c.values[i].toDouble(), 1e-9) << i;
            else
                EXPECT_EQ(node.GetValue(i), c.values[i]) << i;
        }
    }
}

// A box size on the holder turns point text into box text, and the two carry different keys: the
// box has BoxBounds and no PointBase. The shape type is stored twice, in the Photoshop container
// and in its Base, and both have to say 1.
TEST(PsdEngineDict, ShapeAndAntiAliasingFollowTheHolder)
{
    TextLayer::DataHolderPtr holder = makeHolder({{"ab"}});
    holder->boxSize = {200, 100};
    holder->antialias = false;
    PSDLayerStruct record;
    ASSERT_TRUE(WriteTextEngineData(record, holder));
    const PContainerNode photoshop =
        record.textDescriptor.FindContainer("TxLr/EngineData/EngineDict/Rendered/Shapes/Children/0/Cookie/Photoshop");
    EXPECT_EQ(photoshop.GetDataNode("ShapeType").GetValue(0), QVariant(1));
    EXPECT_EQ(photoshop.GetSubContainer("Base").GetDataNode("ShapeType").GetValue(0), QVariant(1));
    // The box starts at its own origin, so the last two numbers are simply the holder's width and
    // height. Where the box lies on the canvas is left to the transform.
    EXPECT_EQ(photoshop.GetDataNode("BoxBounds")->values,
              (std::vector<QVariant>{0.0, 0.0, 200.0, 100.0}));
    EXPECT_TRUE(photoshop.GetDataNode("PointBase").IsEmpty());
    // Switching anti-aliasing off shows in two places that must agree: the engine data's number, 0
    // here and 3 when it is on, and the descriptor's "Annt" value.
    EXPECT_EQ(record.textDescriptor.FindContainer("TxLr/EngineData/EngineDict").GetDataNode("AntiAlias").GetValue(0),
              QVariant(0));
    EXPECT_EQ(record.textDescriptor.FindContainer("TxLr/AntA").GetDataNode("Annt").GetValue(0),
              QVariant(QByteArray("antiAliasSharp")));
    EXPECT_EQ(record.textDescriptor.GetDataNode("Rectangle")->values, (std::vector<QVariant>{0.0, 0.0, 0.0, 0.0}));
}

// The engine data is text inside the block, so its spelling is tested on bytes and not on the
// tree. Fractions lose their leading zero and are rounded, 128/255 = 0.50196 becoming ".502";
// whole doubles keep ".0", as in "36.0"; integers have no point, as in the run length 3 for "a("
// plus the closing return.
TEST(PsdEngineDict, WrittenTextUsesTheNotationsNumbersAndStrings)
{
    Piece red{"a("};
    red.colour = QColor(255, 0, 0, 128);
    TextLayer::DataHolderPtr holder = makeHolder({red});
    PSDLayerStruct record;
    ASSERT_TRUE(WriteTextEngineData(record, holder));
    const QByteArray bytes = typeToolBody(record);
    for (const char* expected :
         {"/Values [ .502 1.0 0.0 0.0 ]", "/SuperscriptSize .583\n", "/SmallCapSize .7\n", "/Zone 36.0\n",
          "/WordSpacing [ .8 1.0 1.33 ]", "/RunLengthArray [ 3 ]", "\n\n<<\n\t/EngineDict\n\t<<\n\t\t/AntiAlias 3\n",
          "/Children [ ]"}) {
        EXPECT_TRUE(bytes.contains(expected)) << expected;
    }
    // "(" inside a string is escaped; the first kinsoku set's "NoEnd" holds one.
    EXPECT_TRUE(bytes.contains(QByteArray("\0a\0\\(", 5))) << "the text's parenthesis";
    const QByteArray open("\0\\(", 3);
    // A string opens with the byte order mark FE FF right after its parenthesis. The ten bytes are
    // the eight of "/NoEnd (" and the two of the mark.
    EXPECT_TRUE(bytes.contains(QByteArray("/NoEnd (\xFE\xFF", 10)));
    // At least two: one from the text itself and one from the "NoEnd" string.
    EXPECT_GE(bytes.count(open), 2);
}

// The transform's last two numbers are the point where the text's own origin lands, which is the
// first baseline at the alignment's anchor and not the top left corner of the layer. The cases
// vary the alignment, the box and the rotation, as each of them moves that point.
TEST(PsdTextTransform, TheOriginLandsOnTheFirstBaselineAtTheRecordsCorner)
{
    struct Case
    {
        const char* what;
        Qt::Alignment align;
        bool box;
        float angle;
    };
    const Case cases[] = {
        {"left point text", Qt::AlignLeft, false, 0},
        {"right point text", Qt::AlignRight, false, 0},
        {"centred point text", Qt::AlignHCenter, false, 0},
        {"right box text", Qt::AlignRight, true, 0},
        {"point text turned by 90 degrees", Qt::AlignLeft, false, 90},
        {"right point text turned by 90 degrees", Qt::AlignRight, false, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Piece piece{"Hello"};
        piece.align = c.align;
        TextLayer::DataHolderPtr holder = makeHolder({piece}, 150);
        if (c.box)
            holder->boxSize = {200, 50};
        holder->angle = c.angle;
        PSDLayerStruct record;
        record.origin = {40, 30};
        // The corner differs from the record's origin by 1 and 3 pixels, so a transform taken from
        // the rectangle would miss the expected offsets.
        record.rect = Detail::RectT<int>(41, 33, 90, 50); // the ink, which does not place the text
        ASSERT_TRUE(WriteTextEngineData(record, holder));
        const std::vector<QVariant>& t = record.textDescriptor.GetDataNode("Transform")->values;
        ASSERT_EQ(t.size(), 6u);
        const Detail::SizeT<int> bounds = holder->BoundsSize();
        // The metrics need the holder's layout device, since the font's size in points becomes
        // pixels through that device's resolution, here 150 dpi. Metrics for the screen would give
        // another ascent.
        const QFontMetricsF metrics(holder->text->defaultFont(), &holder->layoutDevice);
        const double ascent = metrics.ascent() + metrics.leading();
        // In a box the baseline offset is reduced by the height of a "^" glyph; point text uses
        // the full ascent plus leading.
        const double a = c.box ? metrics.ascent() + metrics.leading() -
                                     metrics.tightBoundingRect(QStringLiteral("^")).height()
                               : ascent;
        // Distance from the left edge to the origin: the full width for right-aligned point text,
        // half of it when centred, and 0 for left. A box begins at its left edge whatever the
        // alignment, so it is 0 there too.
        const double anchor = c.box ? 0 : c.align == Qt::AlignRight ? bounds.width
                                      : c.align == Qt::AlignHCenter ? bounds.width * 0.5
                                                                    : 0;
        const double theta = c.angle * M_PI / 180;
        // The first four numbers are a plain rotation, row by row: the image of the horizontal
        // axis, then that of the vertical one.
        EXPECT_NEAR(t[0].toDouble(), std::cos(theta), 1e-12);
        EXPECT_NEAR(t[1].toDouble(), std::sin(theta), 1e-12);
        EXPECT_NEAR(t[2].toDouble(), -std::sin(theta), 1e-12);
        EXPECT_NEAR(t[3].toDouble(), std::cos(theta), 1e-12);
        if (c.angle == 0) {
            EXPECT_NEAR(t[4].toDouble(), 40 + anchor, 1e-9);
            EXPECT_NEAR(t[5].toDouble(), 30 + a, 1e-9);
        } else {
            // A turn by 90 degrees takes (x, y) to (-y, x). The layer's box then spans -height to
            // 0 horizontally, so it is moved right by its height to bring its corner back to the
            // record's origin. The point (anchor, a) thus ends at (height - a, anchor), relative
            // to 40, 30.
            EXPECT_NEAR(t[4].toDouble(), 40 + bounds.height - a, 1e-9);
            EXPECT_NEAR(t[5].toDouble(), 30 + anchor, 1e-9);
        }
    }
}

TEST(PsdTypeToolBlock, BlockBytesFollowTheContainer)
{
    PSDLayerStruct empty;
    // A record without a text container gives no body at all, not a block with empty fields.
    EXPECT_EQ(typeToolBody(empty).size(), 0);

    TextLayer::DataHolderPtr holder = makeHolder({{"Hello"}});
    // Two texts of different length. The expected size is worked out from the descriptors' real
    // sizes, so the check holds whether the sum comes out odd or even.
    for (const QString& text : {QStringLiteral("Hello"), QStringLiteral("Hell")}) {
        PSDLayerStruct record;
        ASSERT_TRUE(WriteTextEngineData(record, makeHolder({{text}})));
        PDataNode rectangle;
        rectangle->name = "Rectangle";
        // Four different numbers replace the zeros that WriteTextEngineData leaves in the
        // rectangle, so that the order of the written bounds can be told from the bytes.
        for (double v : {1.0, 2.0, 3.0, 4.0})
            rectangle.AddValue(v);
        record.textDescriptor.AddNode(rectangle);
        const int txlr = descriptorBytes(record.textDescriptor.GetSubContainer("TxLr")).size();
        const int warp = descriptorBytes(record.textDescriptor.GetSubContainer("warp")).size();
        // The fixed parts around the two descriptors: 48 bytes are the transform's six doubles and
        // the closing 16 are the four bounds as floats. The small terms are the fields in front of
        // each part.
        const int sum = 2 + 48 + 2 + 4 + txlr + 2 + 4 + warp + 16;
        const QByteArray body = typeToolBody(record);
        // The body is padded to an even size, so an odd sum grows by one byte.
        ASSERT_EQ(body.size(), sum + (sum & 1)) << text.toStdString();
        // Cut at the unpadded sum, because counting back from the end would be off by one in a
        // padded body. The hex is 1, 2, 3 and 4 as four-byte floats, high byte first.
        const QByteArray bounds = body.mid(sum - 16, 16);
        EXPECT_EQ(bounds, QByteArray::fromHex("3f800000400000004040000040800000"));
        if (sum & 1) {
            EXPECT_EQ(body.back(), '\0');
        }
    }

    // The block as the record writer appends it: signature, key and the body's length.
    PSDLayerStruct record;
    ASSERT_TRUE(WriteTextEngineData(record, holder));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&buffer, 1);
    quint64 written = 0;
    ASSERT_TRUE(WriteTextLayerData(psd, record, written));
    const QByteArray body = typeToolBody(record);
    // The count covers the 12 bytes of the header, made of signature, key and length at four bytes
    // each, as well as the body.
    EXPECT_EQ(written, quint64(12 + body.size()));
    EXPECT_EQ(bytes.left(8), QByteArray("8BIMTySh"));
    // The length is four bytes, high byte first, and counts the body with its padding. Filling the
    // hex text to eight digits gives exactly those four bytes.
    EXPECT_EQ(bytes.mid(8, 4), QByteArray::fromHex(QByteArray::number(body.size(), 16).rightJustified(8, '0')));
    EXPECT_EQ(bytes.mid(12), body);
    // A record without text is refused, and the count is set back to 0 although it still held the
    // size of the block before. A caller can therefore add it without looking at the result.
    EXPECT_FALSE(WriteTextLayerData(psd, PSDLayerStruct(), written));
    EXPECT_EQ(written, 0u);
}

// The way back from the six numbers of a file to a layer's offset, angle, scales and shear. It
// undoes the anchor and the baseline: with the origin at (100, 200), a baseline of 30 and a width
// of 300, left text starts at (100, 170), centred text at 100 - 150 = -50 and right text at 100 -
// 300 = -200.
TEST(PsdTextPlacement, TransformGivesOffsetAngleScalesAndShear)
{
    struct Case
    {
        const char* what;
        std::array<double, 6> m;
        Detail::SizeT<int> bounds;
        // True for point text, whose origin depends on the justification. With false the number is
        // ignored, since a box starts at its left edge.
        bool anchored;
        int justification;
        double baseline;
        Detail::PointT<int> offset;
        double angle, scaleX, scaleY, shear;
    };
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    // The scales are the lengths of the axes: (2 * c30, 2 * s30) has length 2 and the second axis
    // 0.5. In the mirrored case a box 10 wide reaches from -10 to 0, so the offset is -10 and the
    // horizontal scale -1 with no turn. In the sheared case the second axis (0.5, 1) gives a shear
    // of 0.5 and leaves the vertical scale at 1.
    const Case cases[] = {
        {"left point text", {1, 0, 0, 1, 100, 200}, {300, 40}, true, 0, 30, {100, 170}, 0, 1, 1, 0},
        {"centred point text", {1, 0, 0, 1, 100, 200}, {300, 40}, true, 2, 30, {-50, 170}, 0, 1, 1, 0},
        {"right point text", {1, 0, 0, 1, 100, 200}, {300, 40}, true, 1, 30, {-200, 170}, 0, 1, 1, 0},
        {"box text ignores the justification", {1, 0, 0, 1, 100, 200}, {300, 40}, false, 1, 30, {100, 170}, 0, 1, 1, 0},
        {"mirrored", {-1, 0, 0, 1, 0, 0}, {10, 10}, true, 0, 0, {-10, 0}, 0, -1, 1, 0},
        {"turned by 30 degrees", {c30, s30, -s30, c30, 0, 0}, {0, 0}, true, 0, 0, {0, 0}, 30, 1, 1, 0},
        {"turned by 30 degrees and scaled unequally", {2 * c30, 2 * s30, -0.5 * s30, 0.5 * c30, 0, 0}, {0, 0}, true,
         0, 0, {0, 0}, 30, 2, 0.5, 0},
        {"sheared", {1, 0, 0.5, 1, 0, 0}, {0, 0}, true, 0, 0, {0, 0}, 0, 1, 1, 0.5},
        {"no horizontal axis turns by 90 degrees", {0, 1, -1, 0, 0, 0}, {0, 0}, true, 0, 0, {0, 0}, 90, 1, 1, 0},
        {"-0.5 rounds away from zero", {1, 0, 0, 1, -0.5, 0.5}, {0, 0}, true, 0, 0, {-1, 1}, 0, 1, 1, 0},
        {"2.49 rounds down", {1, 0, 0, 1, 2.49, -2.49}, {0, 0}, true, 0, 0, {2, -2}, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PsdTextPlacement p = PlaceText(c.m.data(), c.bounds, c.anchored, c.justification, c.baseline);
        EXPECT_EQ(p.offset, c.offset);
        // The angle is in degrees and compared by its magnitude.
        EXPECT_NEAR(std::fabs(p.angle), c.angle, 1e-4);
        EXPECT_NEAR(p.scaleX, c.scaleX, 1e-9);
        EXPECT_NEAR(p.scaleY, c.scaleY, 1e-9);
        EXPECT_NEAR(p.shear, c.shear, 1e-9);
    }
    // Collinear or vanishing axes leave finite values.
    for (const std::array<double, 6>& m : {std::array<double, 6>{0, 0, 0, 0, 5, 5},
                                           std::array<double, 6>{1, 1, 1, 1, 0, 0}}) {
        const PsdTextPlacement p = PlaceText(m.data(), {20, 10}, true, 0, 3);
        EXPECT_TRUE(std::isfinite(p.angle) && std::isfinite(p.scaleX) && std::isfinite(p.scaleY) &&
                    std::isfinite(p.shear));
    }
}

// The record's text container as a file gives it back: written, then read by the block reader.
PSDLayerStruct readBack(const PSDLayerStruct& written)
{
    QByteArray bytes = typeToolBody(written);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PsdFileStruct psd(&buffer, 1);
    PSDLayerStruct record;
    // The block holds only the text data, so name and state are set by hand. The name shows up
    // again as that of the loaded layer.
    record.name = QStringLiteral("Text");
    record.state = 1;
    psd.ReadLayerTextData(record, quint32(bytes.size()));
    // The reader has to stop exactly at the end of the block, padding included, or whatever
    // follows in a file would be read from the wrong place.
    EXPECT_EQ(psd.Position(), bytes.size());
    return record;
}

PContainerNode styleData(const PSDLayerStruct& record, int run)
{
    // Array entries of a container that was read back carry brackets in their names, "[0]", where
    // a freshly built one is searched with "0". This helper is therefore meant for records from
    // readBack.
    return record.textDescriptor.FindContainer("TxLr/EngineData/EngineDict/StyleRun/RunArray/[" +
                                               QByteArray::number(run) + "]/StyleSheet/StyleSheetData");
}

void setValue(const PContainerNode& container, const QByteArray& key, const QVariant& v)
{
    // A container is a handle on shared data, so a change made through a found copy reaches the
    // record's own tree. Adding a node under a key that is already there puts the new value in
    // place of the old one.
    container.AddNode(PDataNode(key, v));
}

// The outcome of one load. The layer belongs to the document, so the pointer is good only as long
// as this object lives; that is why load fills an object of the caller's and does not return the
// pointer alone.
struct Loaded
{
    bool accepted = false;
    const TextLayer* layer = nullptr;
    Test::Psd::TestDocument doc{DataStorage::ColorSpaceRGB, DataStorage::TypeU8, 400, 300};
    ActiveLayers active;
};

void load(Loaded& out, const PSDLayerStruct& record, double dpi = 72)
{
    // The stream is empty on purpose: the layer is made from the record and from the colour space,
    // channel type and resolution set here, with nothing left to read.
    QByteArray none;
    QBuffer buffer(&none);
    buffer.open(QIODevice::ReadOnly);
    PsdFileStruct psd(&buffer, 1);
    psd.colorSpace = DataStorage::ColorSpaceRGB;
    psd.channelType = DataStorage::TypeU8;
    psd.resolutionX = psd.resolutionY = dpi;
    out.accepted = psd.GetTextLayer(*out.doc.document, record, out.active, 0);
    const auto& children = out.doc.document->RootGroup()->Children();
    // Null both when nothing was added and when the added child is some other kind of layer, so
    // tests check it before use.
    out.layer = children.empty() ? nullptr : dynamic_cast<const TextLayer*>(children.front().get());
    // A refusal must leave the group empty; a layer left half-built there would stand beside the
    // one made from pixels.
    EXPECT_EQ(children.size(), out.accepted ? 1u : 0u);
}

// Text that a text layer cannot show faithfully, or whose data is incomplete, is refused as a
// whole. Every case starts from the same accepted record and changes one thing, so the refusal can
// be put down to that change.
TEST(PsdTextReading, UnsupportedTextIsLeftToThePixelReaders)
{
    using Edit = std::function<void(PSDLayerStruct&)>;
    struct Case
    {
        const char* what;
        Edit edit;
        bool accepted;
    };
    // The inner lambda copies the two numbers, because it runs after the outer call has returned
    // and references to its parameters would dangle. The same holds for scale below.
    auto shifts = [](double a, double b) {
        return [a, b](PSDLayerStruct& r) {
            setValue(styleData(r, 0), "BaselineShift", a);
            setValue(styleData(r, 1), "BaselineShift", b);
        };
    };
    auto scale = [](double v) { return [v](PSDLayerStruct& r) { setValue(styleData(r, 1), "HorizontalScale", v); }; };
    // A shift is fine when the runs share it: 2.0 and 2.00005 count as equal, 2.001 does not. A
    // scale of 1.005 passes as 1, and 1.02 does not. Leading and scale are changed on the second
    // run, so looking at the first run alone would not be enough. The "missing run" case leaves
    // two run lengths with a single entry to describe them.
    const Case cases[] = {
        {"as written", [](PSDLayerStruct&) {}, true},
        {"vertical", [](PSDLayerStruct& r) { setValue(r.textDescriptor.FindContainer("TxLr/Ornt"), "Ornt", QByteArray("Vrtc")); }, false},
        {"no orientation", [](PSDLayerStruct& r) { r.textDescriptor.FindContainer("TxLr/Ornt")->dataNodes.clear(); }, true},
        {"warped", [](PSDLayerStruct& r) { setValue(r.textDescriptor.FindContainer("warp/warpStyle"), "warpStyle", QByteArray("warpArc")); }, false},
        {"explicit leading", [](PSDLayerStruct& r) { setValue(styleData(r, 1), "AutoLeading", false); }, false},
        {"a scale of 1.02", scale(1.02), false},
        {"a scale of 1.005", scale(1.005), true},
        {"shifts 2.0 and 2.00005", shifts(2.0, 2.00005), true},
        {"shifts 2.0 and 2.001", shifts(2.0, 2.001), false},
        {"no shape", [](PSDLayerStruct& r) { r.textDescriptor.FindContainer("TxLr/EngineData/EngineDict/Rendered")->containers.clear(); }, false},
        {"no fonts", [](PSDLayerStruct& r) { r.textDescriptor.FindContainer("TxLr/EngineData/ResourceDict/FontSet")->containers.clear(); }, false},
        {"no text", [](PSDLayerStruct& r) { setValue(r.textDescriptor.FindContainer("TxLr/EngineData/EngineDict/Editor"), "Text", QStringLiteral("\r")); }, false},
        {"a missing run", [](PSDLayerStruct& r) { r.textDescriptor.FindContainer("TxLr/EngineData/EngineDict/StyleRun/RunArray")->containers.pop_back(); }, false},
        {"no style runs", [](PSDLayerStruct& r) { r.textDescriptor.FindContainer("TxLr/EngineData/EngineDict/StyleRun")->dataNodes.clear(); }, false},
        {"no paragraph runs", [](PSDLayerStruct& r) { r.textDescriptor.FindContainer("TxLr/EngineData/EngineDict/ParagraphRun")->dataNodes.clear(); }, false},
        {"an absurd size", [](PSDLayerStruct& r) { setValue(styleData(r, 0), "FontSize", 1e9); }, false},
        {"no container", [](PSDLayerStruct& r) { r.textDescriptor = PContainerNode(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PSDLayerStruct written;
        ASSERT_TRUE(WriteTextEngineData(written, makeHolder({{"ab"}, {"cd", Bold}})));
        // The edits go on the record as read, since its tree is the one the loader meets and its
        // array entries have the names that styleData looks for.
        PSDLayerStruct record = readBack(written);
        c.edit(record);
        Loaded loaded;
        load(loaded, record);
        EXPECT_EQ(loaded.accepted, c.accepted);
    }
}

TEST(PsdTextReading, RunsBecomeBlocksAndCharacterFormats)
{
    PSDLayerStruct written;
    Piece first{"Hel"};
    first.colour = QColor(10, 20, 30, 255);
    // The break between the two bold pieces has the plain format, yet it does not start a run of
    // its own.
    ASSERT_TRUE(WriteTextEngineData(written, makeHolder({first, {"lo", Bold | Underline}, {"\n"}, {"World", Bold | Underline}}, 300)));
    PSDLayerStruct record = readBack(written);
    const PContainerNode styles = record.textDescriptor.FindContainer("TxLr/EngineData/EngineDict/StyleRun");
    // "Hel" gives 3. The second run takes "lo", the break, "World" and the closing return: 2 + 1 +
    // 5 + 1 = 9. One style run thus spans both blocks, which the reader has to split again.
    ASSERT_EQ(styles.GetDataNode("RunLengthArray")->values, (std::vector<QVariant>{3, 9}));
    Loaded loaded;
    load(loaded, record, 300);
    ASSERT_TRUE(loaded.accepted);
    ASSERT_TRUE(loaded.layer);
    const QTextDocument& doc = *loaded.layer->DataHolder()->text;
    ASSERT_EQ(doc.blockCount(), 2);
    EXPECT_EQ(doc.firstBlock().text(), QStringLiteral("Hello"));
    EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("World"));
    auto formatAt = [&](int position) {
        // A cursor needs a document that is not const, though nothing is changed through it. Its
        // character format is that of the character before the cursor, hence the position plus
        // one.
        QTextCursor cursor(const_cast<QTextDocument*>(&doc));
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    };
    for (int position : {0, 1, 2}) {
        EXPECT_EQ(formatAt(position).font().weight(), QFont::Normal) << position;
        const QColor c = formatAt(position).foreground().color();
        EXPECT_EQ(QVector<int>({c.red(), c.green(), c.blue(), c.alpha()}), QVector<int>({10, 20, 30, 255})) << position;
        // The size goes back from pixels to points: 50 * 72 / 300 = 12.
        EXPECT_NEAR(formatAt(position).font().pointSizeF(), 12.0, 1e-9) << "50 at 300 dpi";
    }
    // Positions 3 and 4 are "lo", 5 is the break, and 6 to 10 are "World", so 6 and 10 test both
    // ends of the second block.
    for (int position : {3, 4, 6, 10}) {
        EXPECT_EQ(formatAt(position).font().weight(), 75) << position;
        EXPECT_EQ(formatAt(position).underlineStyle(), QTextCharFormat::SingleUnderline) << position;
    }
    EXPECT_EQ(loaded.layer->Name(), QStringLiteral("Text"));
    EXPECT_EQ(loaded.layer->DataHolder()->resolution.y, 300.0);
}

// A style run may leave a property out or name a font that does not exist; the value then comes
// from the normal style sheet in the document's resources. The test builds such a sheet by hand
// and attaches it to a record that was read back.
TEST(PsdTextReading, DefaultsComeFromTheNormalStyleSheet)
{
    PSDLayerStruct written;
    ASSERT_TRUE(WriteTextEngineData(written, makeHolder({{"ab"}, {"cd", Italic}})));
    PSDLayerStruct record = readBack(written);
    // A second font and a normal style sheet pointing at it, underlined.
    PContainerNode fontSet = record.textDescriptor.FindContainer("TxLr/EngineData/ResourceDict/FontSet");
    // The new entry is named after the current count, before it is added. With two fonts in the
    // set it becomes "[2]", the index that the sheet's Font refers to.
    PContainerNode serif("[" + QByteArray::number(qulonglong(fontSet->containers.size())) + "]");
    serif.AddNode(PDataNode("Name", QStringLiteral("DejaVuSerif")));
    fontSet->containers.push_back(serif);
    PContainerNode sheet("StyleSheetData");
    sheet.AddNode(PDataNode("Font", 2u));
    sheet.AddNode(PDataNode("Underline", true));
    PContainerNode entry("[0]");
    entry.AddNode(sheet);
    PContainerNode set("StyleSheetSet");
    set.AddNode(entry);
    PContainerNode resources("DocumentResources");
    resources.AddNode(set);
    record.textDescriptor.FindContainer("TxLr/EngineData").AddNode(resources);
    // The second run's font index is the font count: the sheet's font serves.
    setValue(styleData(record, 1), "Font", 3);
    const QString fonts[] = {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")};
    // Confirms that the entry pushed through the handle is counted, as the index 3 above is only
    // the font count if it is.
    ASSERT_EQ(fontSet->containers.size(), 3u);

    Loaded loaded;
    load(loaded, record);
    ASSERT_TRUE(loaded.accepted);
    const QTextDocument& doc = *loaded.layer->DataHolder()->text;
    QTextCursor cursor(const_cast<QTextDocument*>(&doc));
    // Position 1 asks for the format of "a", in the first run. Its own font index is valid and
    // stays in force, while the underline comes from the sheet.
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().font().family(), fonts[0]);
    EXPECT_EQ(cursor.charFormat().underlineStyle(), QTextCharFormat::SingleUnderline) << "the sheet's underline";
    // Position 4 asks for the format of "d", in the second run. Only the font falls back to the
    // sheet; the run's own italic is kept.
    cursor.setPosition(4);
    EXPECT_EQ(cursor.charFormat().font().family(), fonts[2]);
    EXPECT_TRUE(cursor.charFormat().font().italic());
}

// The lookup goes from a font set name to an installed family. It overlooks case and hyphens, so
// "Dejavu-Sans-BoldItalic" finds DejaVu Sans, and the ending supplies weight 75 and italic. A name
// without a match gives the application's font. The DejaVu families have to be installed for the
// expected values to hold.
TEST(PsdTextReading, FontSetNamesFindInstalledFonts)
{
    struct Case
    {
        QString name;
        QString family;
        int weight;
        bool italic;
    };
    const QString application = QFontInfo(QGuiApplication::font()).family();
    const Case cases[] = {
        {QStringLiteral("DejaVuSans"), QStringLiteral("DejaVu Sans"), QFont::Normal, false},
        {QStringLiteral("DejaVuSerif"), QStringLiteral("DejaVu Serif"), QFont::Normal, false},
        {QStringLiteral("Dejavu-Sans-BoldItalic"), QStringLiteral("DejaVu Sans"), 75, true},
        {QStringLiteral("ZzqNoSuchFontMT"), application, QGuiApplication::font().weight(), false},
    };
    for (const Case& c : cases) {
        const QFont font = PsdFontFromName(c.name);
        // QFontInfo tells the family that is really used, whereas the font itself would only
        // repeat the one asked for. Weight and italic are read from the font, as they are part of
        // the request.
        EXPECT_EQ(QFontInfo(font).family(), c.family) << c.name.toStdString();
        EXPECT_EQ(font.weight(), c.weight) << c.name.toStdString();
        EXPECT_EQ(font.italic(), c.italic) << c.name.toStdString();
    }
}

// The block's stated length is the limit, not the end of the stream: the buffer keeps all its
// bytes and only the length passed in is too short. Reading on would take bytes from whatever
// follows the block in a file.
TEST(PsdTextReading, ABlockRunningPastItsLengthIsDamage)
{
    PSDLayerStruct written;
    ASSERT_TRUE(WriteTextEngineData(written, makeHolder({{"ab"}})));
    QByteArray bytes = typeToolBody(written);
    // The cuts fall at both ends of the block, from a length one byte short to a length of a
    // single byte, with 17 reaching just beyond the 16 bytes of the closing bounds.
    for (int cut : {1, 17, 60, bytes.size() - 17, bytes.size() - 1}) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PsdFileStruct psd(&buffer, 1);
        PSDLayerStruct record;
        try {
            psd.ReadLayerTextData(record, quint32(bytes.size() - cut));
            ADD_FAILURE() << "no error for " << cut;
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.Text(), QStringLiteral("Damaged file!")) << cut;
        }
        // The record stays without a text container after the error, even for a cut of one byte,
        // where nearly the whole block could be read. No partly read text is left for the loader.
        EXPECT_TRUE(record.textDescriptor.IsEmpty());
    }
    // A longer block is skipped to its end.
    bytes.append(QByteArray(8, '\x7f'));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PsdFileStruct psd(&buffer, 1);
    PSDLayerStruct record;
    psd.ReadLayerTextData(record, quint32(bytes.size()));
    EXPECT_EQ(psd.Position(), bytes.size());
    EXPECT_FALSE(record.textDescriptor.GetSubContainer("TxLr").IsEmpty());
}

}  // namespace PsdTextLayersTestFile
} // namespace
} // namespace Nurvo::Document::FileFormat
