// Text layers saved as editable type and loaded back: the same text, formats, alignment and
// placement, and a file ImageMagick reads with the layer's pixels as we rendered them.
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/shapes/TextLayer.h"
#include "fileformat/options/FileSaveOptionsPSD.h"
#include "fileformat/psd/FileFormatPSD.h"
#include "tests/fileformat/FormatTestSupport.h"
#include "tests/fileformat/psd/PsdRoundTripKit.h"
#include "tests/fileformat/psd/PsdTestDocuments.h"
#include "tests/fileformat/psd/PsdTextTestKit.h"

#include <QBuffer>
#include <QFontInfo>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <cmath>

namespace Nurvo::Document::FileFormat {
namespace {
namespace PsdTextRoundTripTestFile {

using namespace DataStorage;
using namespace Nurvo::Test::Psd;
using namespace Nurvo::Test::PsdText;

// One text layer to build. A `box` of {0, 0} makes point text, since build() sets a wrapping width
// only when the box is wider than zero.
struct Layout
{
    const char* name;
    std::vector<Piece> pieces;
    Detail::PointT<int> offset;
    Detail::SizeT<int> box;
    float angle;
    Detail::PointT<double> scale;
};

// Some pieces are shared between entries, so a change to `right` or `centred` alters two layouts
// at once. A "\n" piece ends a paragraph, and the piece after it carries the alignment of the next
// one.
std::vector<Layout> layouts()
{
    Piece serif{"Serif ", Italic | Underline};
    serif.family = QStringLiteral("DejaVu Serif");
    serif.points = 18;
    Piece mono{"mono", Bold | Strike};
    mono.family = QStringLiteral("DejaVu Sans Mono");
    mono.colour = QColor(200, 30, 40);
    Piece centred{"centred line"};
    centred.align = Qt::AlignHCenter;
    Piece right{"right"};
    right.align = Qt::AlignRight;
    Piece caps{"Small", SmallCaps};
    caps.points = 20;
    Piece justified{"a justified paragraph in a box that wraps its words"};
    justified.align = Qt::AlignJustify;
    return {
        {"paragraphs and fonts", {{"Plain "}, serif, mono, {"\n"}, centred, {"\n"}, right}, {20, 15}, {0, 0}, 0, {1, 1}},
        {"capitals and scripts", {caps, {" ALL", AllCaps}, {"x"}, {"2", Super}, {"i", Sub}}, {50, 120}, {0, 0}, 0, {1, 1}},
        {"right point text", {right, {"\n"}, {"second"}}, {200, 60}, {0, 0}, 0, {1, 1}},
        {"box text", {justified, {"\n"}, {"next"}}, {30, 150}, {180, 70}, 0, {1, 1}},
        {"rotated", {{"turned text"}}, {120, 160}, {0, 0}, 20, {1, 1}},
        {"rotated and scaled", {centred, {"\n"}, {"scaled"}}, {220, 140}, {0, 0}, -35, {1.5, 0.75}},
        {"rotated box", {{"box turned"}}, {250, 40}, {120, 40}, 60, {1.25, 1.25}},
    };
}

// `layers` holds plain pointers to layers that were handed to `doc`, in the order they were added,
// so they can be used only while `doc` lives.
struct Saved
{
    TestDocument doc{ColorSpaceRGB, TypeU8, 420, 300};
    std::vector<const TextLayer*> layers;
    QByteArray bytes;
};

// Fills the caller's object instead of returning one because ASSERT_FALSE needs a function that
// returns void.
void build(Saved& s)
{
    shared_ptr<MetaData> meta(new MetaData);
    // Resolution unit 2 is inches, so these 72 dots match the 72 dpi given to makeHolder() below
    // and one point is one pixel.
    meta->rwGetSection("/STD")->SetValue("XResolution", 72.0);
    meta->rwGetSection("/STD")->SetValue("YResolution", 72.0);
    meta->rwGetSection("/STD")->SetValue("ResolutionUnit", 2u);
    s.doc.document->SetMetaData(meta);
    const std::vector<Layout> all = layouts();
    for (const Layout& l : all) {
        TextLayer::DataHolderPtr holder = makeHolder(l.pieces, 72);
        holder->boxSize = l.box;
        if (l.box.width > 0)
            holder->text->setTextWidth(l.box.width);
        holder->angle = l.angle;
        holder->scale = l.scale;
        // makeHolder() leaves a plane of 0 x 0, so the text gets one of the document's size and
        // profile before it is rendered.
        holder->plane = PixelPlane(s.doc.set, TypeU8, s.doc.document->GetSize(), s.doc.document->GetProfile());
        QAbstractTextDocumentLayout::PaintContext context;
        context.cursorPosition = -1;
        holder->UpdateRasterPlane(Detail::tRegion<int>(), s.doc.document->GetSize(), context, nullptr);
        auto* layer = s.doc.add(new TextLayer, QString::fromUtf8(l.name));
        layer->SetDataHolder(holder);
        layer->SetOffset(l.offset);
        s.layers.push_back(layer);
    }
    s.bytes = saveLayered(s.doc, 2);
    ASSERT_FALSE(s.bytes.isEmpty());
}

// Returns the top-level text layers; those inside groups are not looked for. The pointers lead
// into `loaded`, which belongs to the caller so that the layers outlive this call.
std::vector<const TextLayer*> loadTextLayers(const QByteArray& bytes, snapshots_t& loaded, int options)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    FileFormatPSD format;
    format.options = options;
    EXPECT_TRUE(format.LoadData(&buffer, loaded, nullptr)) << format.lastError.toStdString();
    std::vector<const TextLayer*> out;
    // A failed load is only recorded by EXPECT_TRUE, so execution still gets here and at(0) needs
    // this guard.
    if (loaded.list.empty())
        return out;
    const auto& children = loaded.list.at(0).document->RootGroup()->Children();
    // The children are walked from the back so that the result is in the order build() added the
    // layers and the test can pair them by index.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (const auto* text = dynamic_cast<const TextLayer*>(it->get()))
            out.push_back(text);
    return out;
}

// What a character shows: family, size, weight, italic, decorations, capitals, script, colour.
std::string describe(const QTextCharFormat& f)
{
    const QFont font = f.font();
    const QColor c = f.foreground().color();
    // The family is the one the font system matched, and the weight is only told apart as above 50
    // or not, so 63 and 75 both give w1. Sizes are compared to three decimals.
    return QStringLiteral("%1 %2pt w%3 i%4 u%5 s%6 caps%7 va%8 #%9")
        .arg(QFontInfo(font).family())
        .arg(font.pointSizeF(), 0, 'f', 3)
        .arg(font.weight() > 50 ? 1 : 0)
        .arg(font.italic())
        .arg(f.underlineStyle() != QTextCharFormat::NoUnderline)
        .arg(font.strikeOut())
        .arg(f.fontCapitalization())
        .arg(f.verticalAlignment())
        .arg(c.rgba(), 8, 16)
        .toStdString();
}

TEST(PsdTextRoundTrip, TextLayersComeBackAsTheyWereSaved)
{
    Saved s;
    build(s);
    // A fatal failure in build() returns only from build(), so the result is checked again here.
    ASSERT_FALSE(s.bytes.isEmpty());
    snapshots_t loaded;
    const std::vector<const TextLayer*> back = loadTextLayers(s.bytes, loaded, 2);
    ASSERT_EQ(back.size(), s.layers.size());
    for (std::size_t n = 0; n < back.size(); ++n) {
        const TextLayer& was = *s.layers[n];
        const TextLayer& is = *back[n];
        SCOPED_TRACE(was.Name().toStdString());
        EXPECT_EQ(is.Name(), was.Name());
        const TextLayer::sDataHolder& a = *was.DataHolder();
        const TextLayer::sDataHolder& b = *is.DataHolder();
        EXPECT_EQ(b.text->toPlainText(), a.text->toPlainText());
        EXPECT_EQ(b.boxSize, a.boxSize);
        EXPECT_NEAR(b.angle, a.angle, 1e-4);
        EXPECT_NEAR(b.scale.x, a.scale.x, 1e-4);
        EXPECT_NEAR(b.scale.y, a.scale.y, 1e-4);
        // No layout sets a shear, so rotation and the uneven scale of 1.5 by 0.75 must not come
        // back as one.
        EXPECT_NEAR(b.shear.x, 0, 1e-4);
        EXPECT_LE(std::abs(is.Offset().x - was.Offset().x), 1) << is.Offset().x;
        EXPECT_LE(std::abs(is.Offset().y - was.Offset().y), 1) << is.Offset().y;
        ASSERT_EQ(b.text->blockCount(), a.text->blockCount());
        // Both documents are stepped together; the block counts were asserted equal, so `y` is
        // valid as long as `x` is.
        for (QTextBlock x = a.text->begin(), y = b.text->begin(); x.isValid(); x = x.next(), y = y.next()) {
            const Qt::Alignment ax = x.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
            EXPECT_EQ(int(y.blockFormat().alignment() & Qt::AlignHorizontal_Mask), int(ax ? ax : Qt::AlignLeft));
            // length() counts the paragraph separator, hence the - 1. charFormat() gives the
            // format of the character before the cursor, so character 0 is read with the cursor at
            // position + 1.
            for (int i = 0; i < x.length() - 1; ++i) {
                QTextCursor cx(x), cy(y);
                cx.setPosition(x.position() + i + 1);
                cy.setPosition(y.position() + i + 1);
                EXPECT_EQ(describe(cy.charFormat()), describe(cx.charFormat())) << "character " << i;
            }
        }
    }
    // Without the option the same records arrive as their pixels.
    snapshots_t flat;
    EXPECT_TRUE(loadTextLayers(s.bytes, flat, 0).empty());
    EXPECT_EQ(flat.list.at(0).document->RootGroup()->Children().size(), s.layers.size());
}

TEST(PsdTextRoundTrip, ImageMagickReadsTheLayersAsRendered)
{
    Saved s;
    build(s);
    // A vector of TextLayer pointers does not convert to one of Layer pointers, so a new one is
    // built from the range.
    expectImageMagickLayers(s.bytes, std::vector<const Layer*>(s.layers.begin(), s.layers.end()));
}

}  // namespace PsdTextRoundTripTestFile
} // namespace
} // namespace Nurvo::Document::FileFormat
