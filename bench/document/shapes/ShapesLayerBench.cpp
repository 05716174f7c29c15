// Rendering a 4000 x 4000 shapes layer (a wavy closed path of cubics) with a gradient fill and a
// 6-pixel stroke into its RGBA 8-bit plane, against one QPainter drawing of the same path with
// a solid brush and the same pen into one 4000 x 4000 QImage plus a copy of its bytes. The
// layer draws in 2048-pixel tiles, twice per tile (coverage and stroke), then fills from its
// cached gradient and lays the stroke over it; the ratio shows what that costs. The gradient
// stays cached across iterations, as it does while a panel edits other parameters.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/tBufferMgr.h"
#include "document/shapes/ShapesLayer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Nurvo;
using Detail::PointT;
using Detail::SizeT;

namespace {

constexpr int kSide = 4000;
constexpr int kPen = 6;
const std::string kGroup = "shapes4000/";

// A closed wavy ring of 64 cubic segments inside the square, anchored at the stroke margin.
Document::Shapes::PathHolder wavyPath()
{
    Document::Shapes::PathHolder path(new Document::Shape_Elements);
    const double c = kSide / 2.0;
    const int n = 64;
    auto at = [&](double t) {
        const double r = (kSide / 2.0 - 2 * kPen) * (0.85 + 0.15 * std::sin(8 * t));
        return PointT<double>(c + r * std::cos(t), c + r * std::sin(t));
    };
    const double step = 2 * 3.14159265358979323846 / n;
    path->moveTo(at(0).x, at(0).y);
    for (int i = 0; i < n; ++i) {
        const PointT<double> a = at(i * step);
        const PointT<double> b = at((i + 1) * step);
        const PointT<double> m1 = at((i + 1.0 / 3) * step);
        const PointT<double> m2 = at((i + 2.0 / 3) * step);
        path->cubicTo({2 * m1.x - (a.x + b.x) / 2, 2 * m1.y - (a.y + b.y) / 2},
                      {2 * m2.x - (a.x + b.x) / 2, 2 * m2.y - (a.y + b.y) / 2}, b);
    }
    return path;
}

Document::ShapesLayer::DataHolderPtr layerData()
{
    Document::ShapesLayer::DataHolderPtr holder(new Document::ShapesLayer::sDataHolder);
    holder->plane = DataStorage::PixelPlane(
        DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true), DataStorage::TypeU8,
        SizeT<int>(0, 0), {});
    holder->shapes->shapes.push_back(wavyPath());
    holder->params.fillMode = 2;
    holder->params.overlay.dither = false;
    holder->params.overlay.type = 1;
    holder->params.penMode = 1;
    holder->params.penWidth = kPen;
    holder->params.joinStyle = 128;
    holder->params.penColor = QColor(200, 30, 30);
    return holder;
}

void BM_PainterAndCopy(benchmark::State& state)
{
    Document::Layer::Buffers buffers;
    const Document::ShapesLayer::DataHolderPtr holder = layerData();
    const QPainterPath path = holder->shapes->GetQPath(buffers);
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    std::vector<unsigned char> copy(std::size_t(image.sizeInBytes()));
    QPen pen(QColor(200, 30, 30));
    pen.setWidth(kPen);
    pen.setJoinStyle(Qt::RoundJoin);
    for (auto _ : state) {
        image.fill(0);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(pen);
            painter.setBrush(QColor(20, 120, 220));
            painter.drawPath(path);
        }
        std::memcpy(copy.data(), image.constBits(), copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
    Bench::setBytes(state, std::size_t(kSide) * kSide * 4);
}

void BM_ShapesLayer(benchmark::State& state)
{
    Document::Layer::Buffers buffers;
    Document::ShapesLayer::DataHolderPtr holder = layerData();
    holder->UpdateRasterPlane({}, SizeT<int>(kSide, kSide), PointT<int>(0, 0), buffers, nullptr);
    for (auto _ : state) {
        holder->UpdateRasterPlane({}, SizeT<int>(kSide, kSide), PointT<int>(0, 0), buffers, nullptr);
        benchmark::ClobberMemory();
    }
    Bench::setBytes(state, std::size_t(kSide) * kSide * 4);
}

const bool kRegistered = [] {
    Bench::setReference(kGroup, kGroup + "painter_and_copy");
    benchmark::RegisterBenchmark((kGroup + "painter_and_copy").c_str(), BM_PainterAndCopy)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((kGroup + "shapes_layer_gradient_stroke").c_str(), BM_ShapesLayer)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
