// Text layers as type-tool data: the run tables and engine data a text document gives, the
// transform that places it, the block's bytes, and their reading back into a text layer.
#include "datastorage/plane/PixelPlane.h"
#include "document/model/ActiveLayers.h"
#include "document/model/DocumentData.h"
#include "document/shapes/TextLayer.h"
#include "fileformat/FileFormatBase.h"
#include "fileformat/psd/PSDLayerStruct.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "fileformat/psd/PsdTextLayers.h"
#include "tests/fileformat/psd/PsdTextTestKit.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>

namespace Nurvo::Document::FileFormat {
namespace {

using namespace Nurvo::Test::PsdText;

TEST(PsdTextRuns, ParagraphAndStyleRunsFollowBlocksAndFormats)
{
    struct Case
    {
        const char* what;
        std::vector<Piece> pieces;
        std::vector<int> paragraphs;
        std::vector<int> styles;
        std::vector<int> styleFonts;
        std::vector<int> synthetic; // per font table entry
    };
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
        ASSERT_EQ(runs.fonts.size(), c.synthetic.size());
        for (std::size_t i = 0; i < runs.fonts.size(); ++i) {
            EXPECT_EQ(runs.fonts[i].index, int(i));
            EXPECT_EQ(runs.fonts[i].name, QStringLiteral("DejaVuSans"));
            EXPECT_EQ(runs.fonts[i].synthetic, c.synthetic[i]);
        }
        EXPECT_EQ(runs.styleFormats.size(), runs.styleLengths.size());
        EXPECT_EQ(runs.paragraphFormats.size(), runs.paragraphLengths.size());
    }
}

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
    EXPECT_EQ(PsdSyntheticFlags(unknown), 3);
}

TEST(PsdEngineDict, RunPropertiesFollowTheFormats)
{
    struct Case
    {
        const char* what;
        std::vector<Piece> pieces;
        double dpi;
        QByteArray path; // under the text container
        QByteArray key;
        QVariantList values;
    };
    const QByteArray run0 = "TxLr/EngineData/EngineDict/StyleRun/RunArray/0/StyleSheet/StyleSheetData";
    const QByteArray run1 = "TxLr/EngineData/EngineDict/StyleRun/RunArray/1/StyleSheet/StyleSheetData";
    const QByteArray para = "TxLr/EngineData/EngineDict/ParagraphRun/RunArray/%1/ParagraphSheet/Properties";
    const QByteArray sheet = "TxLr/EngineData/ResourceDict/StyleSheetSet/0/StyleSheetData";
    Piece right{"b"};
    right.align = Qt::AlignRight;
    Piece centred{"c"};
    centred.align = Qt::AlignHCenter;
    Piece justified{"c"};
    justified.align = Qt::AlignJustify;
    Piece red{"r"};
    red.colour = QColor(255, 0, 0, 128);
    Piece indented{"i"};
    indented.indent = 7.5;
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
        ASSERT_EQ(node->values.size(), std::size_t(c.values.size()));
        for (int i = 0; i < c.values.size(); ++i) {
            if (c.values[i].type() == QVariant::Double)
                EXPECT_NEAR(node.GetValue(i).toDouble(), c.values[i].toDouble(), 1e-9) << i;
            else
                EXPECT_EQ(node.GetValue(i), c.values[i]) << i;
        }
    }
}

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
    EXPECT_EQ(photoshop.GetDataNode("BoxBounds")->values,
              (std::vector<QVariant>{0.0, 0.0, 200.0, 100.0}));
    EXPECT_TRUE(photoshop.GetDataNode("PointBase").IsEmpty());
    EXPECT_EQ(record.textDescriptor.FindContainer("TxLr/EngineData/EngineDict").GetDataNode("AntiAlias").GetValue(0),
              QVariant(0));
    EXPECT_EQ(record.textDescriptor.FindContainer("TxLr/AntA").GetDataNode("Annt").GetValue(0),
              QVariant(QByteArray("antiAliasSharp")));
    EXPECT_EQ(record.textDescriptor.GetDataNode("Rectangle")->values, (std::vector<QVariant>{0.0, 0.0, 0.0, 0.0}));
}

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
    EXPECT_TRUE(bytes.contains(QByteArray("/NoEnd (\xFE\xFF", 10)));
    EXPECT_GE(bytes.count(open), 2);
}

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
        record.rect = Detail::RectT<int>(41, 33, 90, 50); // the ink, which does not place the text
        ASSERT_TRUE(WriteTextEngineData(record, holder));
        const std::vector<QVariant>& t = record.textDescriptor.GetDataNode("Transform")->values;
        ASSERT_EQ(t.size(), 6u);
        const Detail::SizeT<int> bounds = holder->BoundsSize();
        const QFontMetricsF metrics(holder->text->defaultFont(), &holder->layoutDevice);
        const double ascent = metrics.ascent() + metrics.leading();
        const double a = c.box ? metrics.ascent() + metrics.leading() -
                                     metrics.tightBoundingRect(QStringLiteral("^")).height()
                               : ascent;
        const double anchor = c.box ? 0 : c.align == Qt::AlignRight ? bounds.width
                                      : c.align == Qt::AlignHCenter ? bounds.width * 0.5
                                                                    : 0;
        const double theta = c.angle * M_PI / 180;
        EXPECT_NEAR(t[0].toDouble(), std::cos(theta), 1e-12);
        EXPECT_NEAR(t[1].toDouble(), std::sin(theta), 1e-12);
        EXPECT_NEAR(t[2].toDouble(), -std::sin(theta), 1e-12);
        EXPECT_NEAR(t[3].toDouble(), std::cos(theta), 1e-12);
        if (c.angle == 0) {
            EXPECT_NEAR(t[4].toDouble(), 40 + anchor, 1e-9);
            EXPECT_NEAR(t[5].toDouble(), 30 + a, 1e-9);
        } else {
            EXPECT_NEAR(t[4].toDouble(), 40 + bounds.height - a, 1e-9);
            EXPECT_NEAR(t[5].toDouble(), 30 + anchor, 1e-9);
        }
    }
}

TEST(PsdTypeToolBlock, BlockBytesFollowTheContainer)
{
    PSDLayerStruct empty;
    EXPECT_EQ(typeToolBody(empty).size(), 0);

    TextLayer::DataHolderPtr holder = makeHolder({{"Hello"}});
    for (const QString& text : {QStringLiteral("Hello"), QStringLiteral("Hell")}) {
        PSDLayerStruct record;
        ASSERT_TRUE(WriteTextEngineData(record, makeHolder({{text}})));
        PDataNode rectangle;
        rectangle->name = "Rectangle";
        for (double v : {1.0, 2.0, 3.0, 4.0})
            rectangle.AddValue(v);
        record.textDescriptor.AddNode(rectangle);
        const int txlr = descriptorBytes(record.textDescriptor.GetSubContainer("TxLr")).size();
        const int warp = descriptorBytes(record.textDescriptor.GetSubContainer("warp")).size();
        const int sum = 2 + 48 + 2 + 4 + txlr + 2 + 4 + warp + 16;
        const QByteArray body = typeToolBody(record);
        ASSERT_EQ(body.size(), sum + (sum & 1)) << text.toStdString();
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
    EXPECT_EQ(written, quint64(12 + body.size()));
    EXPECT_EQ(bytes.left(8), QByteArray("8BIMTySh"));
    EXPECT_EQ(bytes.mid(8, 4), QByteArray::fromHex(QByteArray::number(body.size(), 16).rightJustified(8, '0')));
    EXPECT_EQ(bytes.mid(12), body);
    EXPECT_FALSE(WriteTextLayerData(psd, PSDLayerStruct(), written));
    EXPECT_EQ(written, 0u);
}

} // namespace
} // namespace Nurvo::Document::FileFormat
