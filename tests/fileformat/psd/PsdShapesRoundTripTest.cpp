// Shapes layers saved with their paths, fill and stroke and loaded back: the same parameters
// and, in the image, the same paths; and a file ImageMagick reads with the layers' pixels as we
// rendered them.
#include "document/model/tBufferMgr.h"
#include "document/shapes/ShapesLayer.h"
#include "tests/fileformat/psd/PsdRoundTripKit.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>

namespace Nurvo::Document::FileFormat {
namespace {

using namespace DataStorage;
using namespace Nurvo::Test::Psd;
using Params = ShapesLayer::sDataHolder::sParamsFill;
using P = Detail::PointT<double>;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A path through `corners`, each side a cubic with its control points a third of the way along
// it, bowed outwards by `bow`; closed paths return to the first corner.
Shapes::PathHolder polygon(const std::vector<P>& corners, bool closed, Shape_Elements::eCreateMode mode,
                           double bow = 0)
{
    Shapes::PathHolder path(new Shape_Elements);
    Shape_Elements& e = *path.exclusiveData();
    e.SetCreateMode(mode);
    e.moveTo(corners[0].x, corners[0].y);
    const std::size_t sides = closed ? corners.size() : corners.size() - 1;
    for (std::size_t i = 0; i < sides; ++i) {
        const P a = corners[i];
        const P b = corners[(i + 1) % corners.size()];
        const P normal(b.y - a.y, a.x - b.x);
        e.cubicTo(P(a.x + (b.x - a.x) / 3 + bow * normal.x, a.y + (b.y - a.y) / 3 + bow * normal.y),
                  P(a.x + 2 * (b.x - a.x) / 3 + bow * normal.x, a.y + 2 * (b.y - a.y) / 3 + bow * normal.y), b);
    }
    return path;
}

std::vector<P> square(double x, double y, double side)
{
    return {P(x, y), P(x + side, y), P(x + side, y + side), P(x, y + side)};
}

GradientPoint stop(float at, QColor colour, int opacity)
{
    GradientPoint p;
    p.position = at;
    p.color = colour;
    p.opacity = opacity;
    return p;
}

struct Look
{
    const char* name;
    std::vector<Shapes::PathHolder> paths; // in image coordinates, or the layer's when turned
    std::function<void(Params&)> set;
    float angle = 0;
    Detail::PointT<int> offset = {0, 0};
};

std::vector<Look> looks()
{
    return {
        {"solid square", {polygon(square(20, 20, 60), true, Shape_Elements::Unite)},
         [](Params& p) {
             p.fillColor = QColor(200, 40, 30);
             p.penMode = 0;
         }},
        {"linear gradient, round stroke", {polygon(square(120, 30, 80), true, Shape_Elements::Unite, 0.2)},
         [](Params& p) {
             p.fillMode = 2;
             p.gradient.points = {stop(0, Qt::red, 100), stop(0.3f, Qt::yellow, 60), stop(1, Qt::blue, 100)};
             p.overlay.angle = 30;
             p.overlay.scale = 1.5;
             p.overlay.dither = false;
             p.penMode = 1;
             p.penWidth = 4;
             p.capStyle = 0x20;
             p.joinStyle = 0x80;
             p.penColor = QColor(10, 120, 20);
             p.penOpacity = 50;
         }},
        {"dashed open path", {polygon({P(240, 40), P(300, 20), P(360, 90)}, false, Shape_Elements::Unite, 0.1)},
         [](Params& p) {
             p.fillMode = 0;
             p.penMode = 1;
             p.penStyle = 2;
             p.penWidth = 4;
             p.capStyle = 0x10;
             p.joinStyle = 0x40;
             p.penColor = QColor(0, 0, 255);
         }},
        {"several paths and operations",
         {polygon(square(30, 130, 100), true, Shape_Elements::Unite),
          polygon(square(60, 160, 40), true, Shape_Elements::Subtract),
          polygon(square(20, 120, 90), true, Shape_Elements::Intersect, 0.15)},
         [](Params& p) {
             p.fillColor = QColor(20, 60, 220);
             p.penMode = 1;
             p.penStyle = 6;
             p.dashPattern = {3, 1.5f};
             p.penWidth = 2;
             p.penColor = QColor(250, 250, 0);
         }},
        {"reflected gradient, reversed and offset, not aligned",
         {polygon(square(170, 150, 70), true, Shape_Elements::Unite),
          polygon(square(260, 150, 50), true, Shape_Elements::Unite, -0.1)},
         [](Params& p) {
             p.fillMode = 2;
             p.gradient.points = {stop(0, Qt::white, 20), stop(1, Qt::darkGreen, 100)};
             p.overlay.type = 3;
             p.overlay.reverse = true;
             p.overlay.offsetX = 0.1;
             p.overlay.offsetY = -0.2;
             p.alignWithLayer = false;
             p.penMode = 0;
         }},
        {"rotated, thin stroke", {polygon(square(0, 0, 50), true, Shape_Elements::Unite)},
         [](Params& p) {
             p.fillColor = QColor(120, 0, 120);
             p.penMode = 1;
         },
         25, {300, 200}},
        {"rotated, wide miter stroke", {polygon(square(0, 0, 40), true, Shape_Elements::Unite, 0.1)},
         [](Params& p) {
             p.fillColor = QColor(0, 150, 150);
             p.penMode = 1;
             p.penWidth = 6;
         },
         -40, {250, 210}},
    };
}

// A shapes layer as the reader makes one: paths moved to the stroke margin, offset from them.
ShapesLayer* addShapes(TestDocument& doc, const Look& look)
{
    auto* layer = doc.add(new ShapesLayer, QString::fromUtf8(look.name));
    ShapesLayer::DataHolderPtr holder(new ShapesLayer::sDataHolder);
    Shapes& shapes = *holder->shapes.exclusiveData();
    shapes.shapes = look.paths;
    shapes.angle = look.angle;
    look.set(holder->params);
    holder->plane = PixelPlane(doc.set, TypeU8, {0, 0}, doc.document->GetProfile());
    layer->SetDataHolder(holder);
    layer->SetOffset(look.offset);
    Layer::Buffers buffers;
    UpdateShapeLayerOffset(holder.get(), layer, layer->GetXForm(buffers, true), buffers);
    holder->UpdateRasterPlane(Detail::tRegion<int>(), doc.document->GetSize(), layer->Offset(), buffers, nullptr);
    return layer;
}

struct Saved
{
    TestDocument doc{ColorSpaceRGB, TypeU8, kWidth, kHeight};
    std::vector<const ShapesLayer*> layers;
    QByteArray bytes;
};

void build(Saved& s, int options)
{
    for (const Look& look : looks())
        s.layers.push_back(addShapes(s.doc, look));
    s.bytes = saveLayered(s.doc, options);
}

// The top-level layers of a load, bottom first, and how many of them are shapes layers.
std::vector<const Layer*> loadLayers(const QByteArray& bytes, snapshots_t& loaded, int options)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    FileFormatPSD format;
    format.options = options;
    EXPECT_TRUE(format.LoadData(&buffer, loaded, nullptr)) << format.lastError.toStdString();
    std::vector<const Layer*> out;
    if (loaded.list.empty())
        return out;
    const auto& children = loaded.list.at(0).document->RootGroup()->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        out.push_back(it->get());
    return out;
}

// Every path of the layer in image coordinates, as the layer places it.
std::vector<std::vector<Shape_Elements::Element>> imagePaths(const ShapesLayer& layer)
{
    Layer::Buffers buffers;
    const tAffineTransform<double> toImage = layer.GetXForm(buffers, true).contentsToImage;
    std::vector<std::vector<Shape_Elements::Element>> out;
    for (const Shapes::PathHolder& path : layer.DataHolder()->shapes->shapes) {
        Shape_Elements copy(*path);
        copy.ApplyTransform(toImage);
        out.push_back(copy.elements);
    }
    return out;
}

void expectColour(const ColorExchange& is, const ColorExchange& was, const char* what)
{
    EXPECT_EQ(is.space, was.space) << what;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(is.values[i], was.values[i], 1e-6) << what << " " << i;
}

void expectSameParams(const Params& is, const Params& was)
{
    EXPECT_EQ(is.fillMode, was.fillMode);
    if (was.fillMode == 1)
        expectColour(is.fillColor, was.fillColor, "fill");
    if (was.fillMode == 2) {
        EXPECT_EQ(is.overlay.type, was.overlay.type);
        EXPECT_EQ(is.overlay.reverse, was.overlay.reverse);
        EXPECT_EQ(is.overlay.dither, was.overlay.dither);
        EXPECT_NEAR(is.overlay.angle, was.overlay.angle, 0.005);
        EXPECT_NEAR(is.overlay.scale, was.overlay.scale, 0.005);
        EXPECT_NEAR(is.overlay.offsetX, was.overlay.offsetX, 1e-9);
        EXPECT_NEAR(is.overlay.offsetY, was.overlay.offsetY, 1e-9);
        EXPECT_EQ(is.alignWithLayer, was.alignWithLayer);
        ASSERT_EQ(is.gradient.points.size(), was.gradient.points.size());
        for (std::size_t i = 0; i < was.gradient.points.size(); ++i) {
            const GradientPoint& a = is.gradient.points[i];
            const GradientPoint& b = was.gradient.points[i];
            EXPECT_NEAR(a.position, b.position, 1.0 / 8192) << "stop " << i;
            EXPECT_EQ(a.opacity, b.opacity) << "stop " << i;
            expectColour(a.color, b.color, "stop");
        }
    }
    EXPECT_EQ(is.penMode, was.penMode);
    EXPECT_EQ(is.penStyle, was.penStyle);
    EXPECT_EQ(is.dashPattern, was.dashPattern);
    EXPECT_EQ(is.capStyle, was.capStyle);
    EXPECT_EQ(is.joinStyle, was.joinStyle);
    EXPECT_EQ(is.penWidth, was.penWidth);
    EXPECT_EQ(is.penOpacity, was.penOpacity);
    expectColour(is.penColor, was.penColor, "pen");
}

TEST(PsdShapesRoundTrip, ShapesLayersComeBackAsTheyWereSaved)
{
    Saved s;
    build(s, 2);
    ASSERT_FALSE(s.bytes.isEmpty());
    snapshots_t loaded;
    const std::vector<const Layer*> back = loadLayers(s.bytes, loaded, 2);
    ASSERT_EQ(back.size(), s.layers.size());
    for (std::size_t n = 0; n < back.size(); ++n) {
        const ShapesLayer& was = *s.layers[n];
        SCOPED_TRACE(was.Name().toStdString());
        const auto* is = dynamic_cast<const ShapesLayer*>(back[n]);
        ASSERT_TRUE(is);
        EXPECT_EQ(is->Name(), was.Name());
        expectSameParams(is->DataHolder()->params, was.DataHolder()->params);
        const auto a = imagePaths(was);
        const auto b = imagePaths(*is);
        ASSERT_EQ(b.size(), a.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(is->DataHolder()->shapes->shapes[i]->createMode(), was.DataHolder()->shapes->shapes[i]->createMode());
            ASSERT_EQ(b[i].size(), a[i].size()) << "path " << i;
            // One step of 8.24 fixed point of the image's larger side.
            const double step = double(kWidth) / 16777216;
            for (std::size_t k = 0; k < a[i].size(); ++k) {
                EXPECT_EQ(b[i][k].type, a[i][k].type) << "path " << i << " element " << k;
                EXPECT_NEAR(b[i][k].x, a[i][k].x, step) << "path " << i << " element " << k;
                EXPECT_NEAR(b[i][k].y, a[i][k].y, step) << "path " << i << " element " << k;
            }
        }
        // The file holds a turned layer's paths turned, and they come back unturned in a box of
        // their own: such a layer's place and pixels are checked by ImageMagick's read below.
        if (was.DataHolder()->shapes->angle != 0)
            continue;
        // Drawn again from the same paths in the same place of the image. The reader's whole-pixel
        // bounds of paths that start a hair above a pixel edge may add an empty row or column.
        EXPECT_LE(std::abs(is->Offset().x - was.Offset().x), 1) << is->Offset().x;
        EXPECT_LE(std::abs(is->Offset().y - was.Offset().y), 1) << is->Offset().y;
        // Compared inside the saved layer's plane, off its border.
        const PixelPlane& pa = was.RasterPlane();
        const PixelPlane& pb = is->RasterPlane();
        int differing = 0;
        int inked = 0;
        for (int y = 2; y < pa.height() - 2; ++y)
            for (int x = 2; x < pa.width() - 2; ++x)
                for (Channel c : {Red, Green, Blue, Alpha}) {
                    const int va = sample8(pa, c, x, y);
                    const int vb = sample8(pb, c, x + was.Offset().x - is->Offset().x, y + was.Offset().y - is->Offset().y);
                    // Antialiased edges may take a level or two from the fixed-point step.
                    differing += std::abs(va - vb) > 2;
                    inked += c == Alpha && va > 0;
                }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inked, 0);
    }
    // Without the option on either side the same records arrive as their pixels.
    for (int saveOptions : {0, 2}) {
        Saved flatSave;
        build(flatSave, saveOptions);
        snapshots_t flat;
        const std::vector<const Layer*> pixels = loadLayers(flatSave.bytes, flat, saveOptions ^ 2);
        ASSERT_EQ(pixels.size(), flatSave.layers.size());
        for (const Layer* layer : pixels)
            EXPECT_FALSE(dynamic_cast<const ShapesLayer*>(layer)) << layer->Name().toStdString();
    }
}

TEST(PsdShapesRoundTrip, ImageMagickReadsTheLayersAsRendered)
{
    Saved s;
    build(s, 2);
    expectImageMagickLayers(s.bytes, std::vector<const Layer*>(s.layers.begin(), s.layers.end()));
}

} // namespace
} // namespace Nurvo::Document::FileFormat
