/*
 * GoogleTest cases that render text layers into pixel planes and check plane sizes, pixels,
 * reported changes and sharing. Most cases build a holder with a fixed font, let it render itself,
 * then read the plane back as 8-bit RGBA to count covered pixels or compare them with another
 * rendering. The reference picture is drawn by Qt in a single pass, so it shows whether tiled
 * drawing leaves seams. Plane contents are meaningful only after a render, since holders start
 * with an empty plane.
 */
#include "document/shapes/TextLayer.h"

#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "cmm/profile/cProfile.h"
#include "document/model/DocumentData.h"
#include "document/shapes/TextPaintStorage.h"
#include "document/model/tBufferMgr.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace Nurvo::Test {
namespace {
namespace TextLayerTestFile {

using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using Document::TextLayer;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;
using Detail::tRegion;
using Buffers = Document::Scriptable::tBufferMgr<PixelPlane>;
using Holder = TextLayer::sDataHolder;
using Context = QAbstractTextDocumentLayout::PaintContext;

const DataStorage::ChannelSet kRGBA = DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true);

// A holder with an RGBA 8-bit plane and `text` in DejaVu Sans at `pixelSize`.
TextLayer::DataHolderPtr textHolder(const QString& text, int pixelSize)
{
    TextLayer::DataHolderPtr holder(new Holder);
    // The plane starts at 0 x 0 and gets its size from the first render, so a test that skips
    // rendering has no pixels to look at.
    holder->plane = PixelPlane(kRGBA, DataStorage::TypeU8, SizeT<int>(0, 0), {});
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps glyphs the same whatever resolution the layout device reports, which
    // a size in points would not.
    font.setPixelSize(pixelSize);
    holder->text->setDefaultFont(font);
    holder->text->setPlainText(text);
    return holder;
}

// Fixes a point text's laid-out size (margin 0, text width and root frame height).
void layoutSize(Holder& holder, int width, int height)
{
    holder.text->setDocumentMargin(0);
    holder.text->setTextWidth(width);
    // frameFormat returns a copy, so the height takes effect only once the format is set back on
    // the root frame.
    QTextFrameFormat format = holder.text->rootFrame()->frameFormat();
    format.setHeight(height);
    holder.text->rootFrame()->setFrameFormat(format);
}

// With the default empty region the whole text is rendered; a region limits the work to that part.
// If given, changed receives the area that was written.
void render(Holder& holder, tRegion<int>* changed = nullptr, const tRegion<int>& region = tRegion<int>())
{
    Context context;
    holder.UpdateRasterPlane(region, SizeT<int>(), context, changed);
}

std::vector<unsigned char> pixels(const PixelPlane& plane, const RectT<int>& rect)
{
    // Rows are packed at four bytes per pixel without padding, and callers index the result on
    // that basis. Reading converts from the plane's own format, so a 16-bit grey plane can be
    // examined in the same way.
    std::vector<unsigned char> out(std::size_t(rect.width()) * rect.height() * 4);
    DataStorage::getData(plane, rect, out.data(), unsigned(rect.width() * 4), PixelFormat::qrgbaFormat());
    return out;
}

int covered(const PixelPlane& plane)
{
    const std::vector<unsigned char> all = pixels(plane, RectT<int>(plane.size()));
    int n = 0;
    // Byte 3 of each pixel is its alpha, so the count ignores colour and can be compared between
    // planes with different channels.
    for (std::size_t i = 3; i < all.size(); i += 4)
        n += all[i] != 0;
    return n;
}

// Independent small cases with exact expected values, each in its own scope with its own holder so
// that none inherits state from another.
TEST(TextLayerTest, PartValues)
{
    {
        SCOPED_TRACE("point text cut at 16000");
        TextLayer::DataHolderPtr holder = textHolder(QStringLiteral("wide"), 20);
        holder->text->setTextWidth(20000);
        EXPECT_EQ(holder->BoundsSize().width, 16000);
        render(*holder);
        EXPECT_EQ(holder->plane.width(), 16000);
    }
    {
        SCOPED_TRACE("point text planes: grown, kept, shrunk");
        TextLayer::DataHolderPtr holder = textHolder(QStringLiteral("Plane"), 30);
        struct Step
        {
            SizeT<int> text, plane;
        };
        // Plane sides are the text's sides rounded up to multiples of 64: 300 x 100 gives 320 x
        // 128. The slightly smaller 290 x 90 fits the same plane, and 100 x 40 brings it down to
        // 128 x 64.
        const Step steps[] = {{{300, 100}, {320, 128}}, {{290, 90}, {320, 128}}, {{100, 40}, {128, 64}}};
        for (const Step& step : steps) {
            layoutSize(*holder, step.text.width, step.text.height);
            // Confirms that the forced layout produced the intended size; without that, the plane
            // sizes below would prove nothing.
            ASSERT_EQ(holder->BoundsSize(), step.text);
            render(*holder);
            EXPECT_EQ(holder->plane.size(), step.plane);
        }
    }
    {
        SCOPED_TRACE("45 degrees");
        TextLayer::DataHolderPtr holder = textHolder(QStringLiteral("Turn"), 14);
        holder->boxSize = SizeT<int>(100, 20);
        holder->angle = 45;
        render(*holder);
        // The turned box is (100 + 20) / sqrt(2) = 84.85 on both sides, rounded to 85.
        const Document::sDocXForm form = holder->GetXForm(PointT<int>(0, 0));
        const RectT<double> box = form.ContentsToImage(RectT<double>(0, 0, 100, 20));
        EXPECT_NEAR(box.x1 - box.x0, 84.85, 0.01);
        // 85 pixels on both sides round up to 128, the next multiple of 64.
        EXPECT_EQ(holder->plane.size(), SizeT<int>(128, 128));
        EXPECT_GT(covered(holder->plane), 50);
    }
    {
        SCOPED_TRACE("resolution");
        Holder holder;
        holder.SetDPI(PointT<double>(300, 300));
        // 300 dots per inch divided by 0.0254 metres per inch is 11811.02, stored as a whole
        // number.
        EXPECT_EQ(holder.layoutDevice.dotsPerMeterX(), 11811);
        EXPECT_EQ(holder.layoutDevice.dotsPerMeterY(), 11811);
        // A value that 300 dpi would not produce is planted here. It survives the second call,
        // which shows that setting an unchanged resolution leaves the layout device alone.
        holder.layoutDevice.setDotsPerMeterX(5000);
        holder.SetDPI(PointT<double>(300, 300));
        EXPECT_EQ(holder.layoutDevice.dotsPerMeterX(), 5000);
        // Values no file should hold are refused.
        holder.SetDPI(PointT<double>(std::nan(""), 300));
        // 1e300 is finite but far too large for the device's integer dots per metre, so a check
        // for NaN alone would not be enough.
        holder.SetDPI(PointT<double>(1e300, 1e300));
        EXPECT_EQ(holder.resolution.x, 300);
        // The vertical value is checked because the horizontal one still carries the planted 5000.
        EXPECT_EQ(holder.layoutDevice.dotsPerMeterY(), 11811);
    }
    {
        SCOPED_TRACE("empty text");
        TextLayer::DataHolderPtr holder = textHolder(QStringLiteral("Gone"), 20);
        render(*holder);
        ASSERT_GT(covered(holder->plane), 0);
        holder->text->setPlainText(QString());
        // Without this the document margin would keep the width above zero, and the empty case
        // would not be reached.
        holder->text->setDocumentMargin(0);
        ASSERT_EQ(holder->BoundsSize().width, 0);
        tRegion<int> changed;
        render(*holder, &changed);
        // Empty text has no area of its own, yet the old glyphs have to be erased, so the whole
        // plane is reported as changed.
        EXPECT_EQ(changed.BoundsBox(), RectT<int>(holder->plane.size()));
        EXPECT_EQ(covered(holder->plane), 0);
    }
}

TEST(TextLayerTest, Unpremultiply)
{
    struct Case
    {
        quint32 premultiplied, plain;
    };
    // In the last case alpha is 127 and red 63: 63 * 255 / 127 = 126.496, which rounds to 126 =
    // 0x7E. With alpha 1, the value 1 becomes 255.
    const Case cases[] = {
        {0x80400000u, 0x80800000u}, // alpha 128, red 64: (130561 * 64 + 32768) >> 16 = 128
        {0xFF123456u, 0xFF123456u}, // opaque: copied
        {0x00123456u, 0x00000000u}, // transparent: all zero
        {0x01010101u, 0x01FFFFFFu},
        {0x7F3F1F00u, 0x7F7E3E00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.premultiplied);
        // The output starts with a recognisable pattern, so a transparent pixel that was skipped
        // instead of set to zero would be noticed.
        quint32 out = 0xDEADBEEF;
        Document::PrivateText::unpremultiply(reinterpret_cast<const uchar*>(&c.premultiplied), 4,
                                             reinterpret_cast<uchar*>(&out), 4, 1, 1);
        EXPECT_EQ(out, c.plain);
    }
}

// The same document drawn in one go into one image, un-premultiplied by Qt.
QImage untiled(const Holder& holder, const SizeT<int>& size)
{
    QImage image(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it has to be cleared before anything is blended onto
    // it.
    image.fill(0);
    image.setDotsPerMeterX(holder.layoutDevice.dotsPerMeterX());
    image.setDotsPerMeterY(holder.layoutDevice.dotsPerMeterY());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, holder.antialias);
    Context context;
    // The text colour is set for all three groups, so it is black whichever group the layout looks
    // up and does not depend on the application's palette.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        context.palette.setBrush(group, QPalette::Text, QBrush(Qt::black));
    holder.text->documentLayout()->draw(&painter, context);
    // Painting has to be finished before the image is read and converted.
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Returns the largest difference of a single channel byte. The plane may be larger than the
// reference because its sides are rounded up, so only the reference's area is compared.
int worstDifference(const PixelPlane& plane, const QImage& reference)
{
    const RectT<int> area(0, 0, reference.width(), reference.height());
    const std::vector<unsigned char> drawn = pixels(plane, area);
    int worst = 0;
    for (int y = 0; y < area.height(); ++y) {
        const unsigned char* ref = reference.constScanLine(y);
        // Here x counts bytes, not pixels, so alpha is compared along with the colours.
        for (int x = 0; x < area.width() * 4; ++x)
            worst = std::max(worst, std::abs(int(ref[x]) - int(drawn[std::size_t(y) * area.width() * 4 + x])));
    }
    return worst;
}

TEST(TextLayerTest, WideTextRenderedInTilesEqualsOneRendering)
{
    TextLayer::DataHolderPtr holder =
        textHolder(QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(5), 40);
    holder->text->setPlainText(holder->text->toPlainText() + QStringLiteral("\nSecond line, antialiased."));
    const SizeT<int> size = holder->BoundsSize();
    // The text has to be wide enough for tiling to come into play, otherwise the comparison below
    // would pass without testing it.
    ASSERT_GT(size.width, 2048);
    tRegion<int> changed;
    render(*holder, &changed);
    // A difference of 1 is allowed because Qt and the layer may round differently when dividing by
    // alpha.
    EXPECT_LE(worstDifference(holder->plane, untiled(*holder, size)), 1);
    // Two blank pictures would also agree, so this makes sure that text was really drawn.
    EXPECT_GT(covered(holder->plane), 1000);
}

// The region begins at row 40, inside the text, so lines that cross that row are cut. Rows above
// it must keep their contents and rows below must look as they did after a full render.
TEST(TextLayerTest, RegionBelowTheTopPaintsItsBandWithoutStoringIt)
{
    TextLayer::DataHolderPtr holder = textHolder(QStringLiteral("Band above\nthe region\nbelow"), 30);
    ASSERT_TRUE(holder->antialias);
    render(*holder);
    const SizeT<int> size = holder->BoundsSize();
    const std::vector<unsigned char> full = pixels(holder->plane, RectT<int>(holder->plane.size()));

    // Mark the rows above the region; erase the region; render only the region again.
    const int top = 40;
    // These bytes differ from one another, so shifted or swapped channels would be noticed as well
    // as overwritten pixels.
    const unsigned char mark[4] = {9, 8, 7, 6};
    std::vector<unsigned char> marks(std::size_t(size.width) * top * 4);
    for (std::size_t i = 0; i < marks.size(); ++i)
        marks[i] = mark[i % 4];
    DataStorage::setData(holder->plane, RectT<int>(0, 0, size.width, top), marks.data(), unsigned(size.width * 4),
                         PixelFormat::qrgbaFormat());
    DataStorage::fill(holder->plane, RectT<int>(0, top, holder->plane.width(), holder->plane.height()), nullptr,
                      PixelFormat::qrgbaFormat());
    tRegion<int> region;
    region = RectT<int>(0, top, size.width, size.height);
    tRegion<int> changed;
    render(*holder, &changed, region);
    // Inside the text's bounds only the region was written; outside them the plane is cleared.
    EXPECT_FALSE(changed.intersects(RectT<int>(0, 0, size.width, top)));
    const std::vector<unsigned char> after = pixels(holder->plane, RectT<int>(holder->plane.size()));
    // A plane row can be wider than the text because of the rounding to 64, so offsets use the
    // plane's width while the marked columns stop at the text's width.
    const std::size_t rowBytes = std::size_t(holder->plane.width()) * 4;
    for (int y = 0; y < top; ++y)
        for (std::size_t i = 0; i < std::size_t(size.width) * 4; ++i)
            ASSERT_EQ(after[y * rowBytes + i], mark[i % 4]) << y << " " << i;
    int worst = 0;
    // Runs from row 40 to the end of the plane, so it also covers the padding to the right of and
    // below the text.
    for (std::size_t i = rowBytes * top; i < after.size(); ++i)
        worst = std::max(worst, std::abs(int(after[i]) - int(full[i])));
    EXPECT_LE(worst, 1);
}

// A layout that counts the tiles drawn and draws nothing.
class CountingLayout : public QPlainTextDocumentLayout
{
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;
    // Painting nothing keeps the test cheap and independent of fonts; the count alone tells how
    // many tiles were visited.
    void draw(QPainter*, const PaintContext&) override { ++draws; }
    int draws = 0;
};

// A short text in a huge box (a layered document may give any box) paints the tiles near its
// lines only; the rest of the box is cleared without drawing, so the box's size costs nothing.
TEST(TextLayerTest, AHugeBoxPaintsOnlyNearItsText)
{
    // The turned box is tested too, because its tiles have to be matched against lines that no
    // longer run along the pixel rows.
    for (float angle : {0.0f, 12.5f}) {
        SCOPED_TRACE(angle);
        TextLayer::DataHolderPtr holder = textHolder(QStringLiteral("Hello"), 20);
        // The layout is a QObject child of the document it is built for, so the document deletes
        // it and the test must not.
        auto* layout = new CountingLayout(holder->text);
        holder->text->setDocumentLayout(layout);
        holder->boxSize = SizeT<int>(16000, 16000);
        holder->angle = angle;
        tRegion<int> changed;
        render(*holder, &changed);
        ASSERT_GE(holder->plane.width(), 16000);
        EXPECT_GE(layout->draws, 1);
        // A short word can at worst lie across the corner where four tiles meet. The lower limit
        // of 1 above rules out passing by drawing nothing.
        EXPECT_LE(layout->draws, 4);
        EXPECT_TRUE(changed.intersects(RectT<int>(holder->plane.size())));
    }
}

// Moving a text layer by whole pixels changes its offset and nothing else: (10, 10) + (5, -3) =
// (15, 7).
TEST(TextLayerTest, TranslateKeepsPlaneAndState)
{
    TextLayer layer;
    TextLayer::DataHolderPtr holder = textHolder(QStringLiteral("Move"), 20);
    render(*holder);
    layer.SetDataHolder(holder);
    layer.SetOffset(PointT<int>(10, 10));
    (void)layer.OpacityBounds();
    // The state is recorded after the opacity bounds were asked for, so whatever that query sets
    // up is not mistaken for an effect of the move.
    const Document::LayerState state = layer.State();
    const std::vector<unsigned char> before = pixels(layer.RasterPlane(), RectT<int>(layer.RasterPlane().size()));
    Buffers buffers;
    layer.Translate(PointT<int>(5, -3), SizeT<int>(100, 100), buffers, Document::XFormStrategy());
    EXPECT_EQ(layer.Offset(), PointT<int>(15, 7));
    EXPECT_EQ(layer.State(), state);
    // The same holder address shows that the move did not clone the shared data, which equal
    // pixels alone could not prove.
    EXPECT_EQ(layer.DataHolder().get(), holder.get());
    EXPECT_EQ(pixels(layer.RasterPlane(), RectT<int>(layer.RasterPlane().size())), before);
}

// A document with other channels needs a plane in its own format. The layer has to make one
// without touching the holder that the test still shares with it.
TEST(TextLayerTest, ValidationInAnotherChannelSetRendersAgain)
{
    TextLayer layer;
    TextLayer::DataHolderPtr holder = textHolder(QStringLiteral("Grey"), 24);
    render(*holder);
    const int coverage = covered(holder->plane);
    ASSERT_GT(coverage, 0);
    layer.SetDataHolder(holder);
    Document::shared_ptr<Document::DocumentData> doc(new Document::DocumentData);
    const DataStorage::ChannelSet greyAlpha{DataStorage::Gray, DataStorage::Alpha};
    doc->SetChannelSet(greyAlpha);
    doc->SetChannelType(DataStorage::TypeU16);
    doc->SetSize(SizeT<int>(200, 100));
    layer.InitValidation(doc.get(), false);
    const PixelPlane& plane = layer.RasterPlane();
    EXPECT_EQ(plane.channelSet(DataStorage::FilterAll), greyAlpha);
    EXPECT_EQ(plane.channelType(DataStorage::Alpha), DataStorage::TypeU16);
    // Coverage depends on alpha alone, so the new 16-bit grey plane has to cover as many pixels as
    // the RGBA one did.
    EXPECT_EQ(covered(plane), coverage);
    // The shared holder of other snapshots keeps its plane.
    EXPECT_EQ(holder->plane.channelSet(DataStorage::FilterAll), kRGBA);
}

// Renders each text alone first and then both at the same time, so state shared between renders
// would show up as different pixels.
TEST(TextLayerTest, RendersOnTwoThreadsMatchSequentialOnes)
{
    const QString texts[2] = {QStringLiteral("Load thread text that is wide enough. ").repeated(4),
                              QStringLiteral("GUI thread")};
    std::vector<unsigned char> sequential[2];
    for (int i = 0; i < 2; ++i) {
        TextLayer::DataHolderPtr holder = textHolder(texts[i], 36);
        render(*holder);
        sequential[i] = pixels(holder->plane, RectT<int>(holder->plane.size()));
    }
    std::vector<unsigned char> parallel[2];
    auto run = [&](int i) {
        // A new holder per round means that the threads share no document or plane of their own.
        // Each thread writes to its own slot, which ends up holding the pixels of the last round.
        for (int round = 0; round < 3; ++round) {
            TextLayer::DataHolderPtr holder = textHolder(texts[i], 36);
            render(*holder);
            parallel[i] = pixels(holder->plane, RectT<int>(holder->plane.size()));
        }
    };
    std::thread load(run, 0);
    run(1);
    // Both results may be read only after the join, since the other thread is still replacing
    // parallel[0] until then.
    load.join();
    EXPECT_TRUE(parallel[0] == sequential[0]);
    EXPECT_TRUE(parallel[1] == sequential[1]);
}

}  // namespace TextLayerTestFile
} // namespace
} // namespace Nurvo::Test
