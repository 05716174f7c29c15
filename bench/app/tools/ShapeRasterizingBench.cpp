// Shape selections in a 12-megapixel document, from the hand-over of the shape to the mask
// combined into the selection: an antialiased 3000 x 2000 ellipse feathered by 20 and a lasso
// of 10 000 points around a 3000 x 2000 area; against one dense pass over the mask's bytes.
#include "app/tools/ShapeCombine.h"
#include "app/tools/ShapeRasterizer.h"
#include "common/BenchRatio.h"

#include "datastorage/channel/DataChannel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Nurvo;
using namespace Nurvo::DataStorage;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
const std::string kGroup = "ShapeSelection/12MP/";

void BM_DensePass(benchmark::State& state)
{
    std::vector<unsigned char> mask(std::size_t(kWidth) * kHeight, 7);
    for (auto _ : state) {
        // Invert in place: one read and one write of every byte.
        for (unsigned char& v : mask)
            v = static_cast<unsigned char>(255 - v);
        benchmark::DoNotOptimize(mask.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(mask.size()));
}

// One job and its commit into a selection that already holds a rectangle (Include mode).
void runShape(benchmark::State& state, int shape, const RectT<double>& rect, const std::vector<PointT<double>>& points,
              int feather)
{
    const SizeT<int> size(kWidth, kHeight);
    ShapeRasterizer rasterizer;
    DataChannel mask(size, TypeU8);
    DataChannel selection(size, TypeU8);
    const unsigned char full = 255;
    const RectT<int> old(200, 200, 1200, 900);
    for (auto _ : state) {
        selection.fillRect(RectT<int>(size), nullptr);
        selection.fillRect(old, &full);
        mask.fillRect(RectT<int>(size), nullptr);
        const RectT<int> bounds = rasterizer.Rasterize(mask, shape, rect, points, true, feather, nullptr);
        const ShapeCombinePlan plan = PlanShapeCombine(1, &old, bounds);
        CombineShapeMask(selection, PointT<int>(), old, mask, plan, 1);
        benchmark::DoNotOptimize(&selection);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kWidth * kHeight);
}

void BM_Ellipse(benchmark::State& state)
{
    runShape(state, ShapeRasterizer::Ellipse, RectT<double>(500.5, 500.25, 3500.5, 2500.25), {}, 20);
}

void BM_Lasso(benchmark::State& state)
{
    // A hand-drawn outline: an ellipse with a wobble, 10 000 points.
    std::vector<PointT<double>> points;
    for (int i = 0; i < 10000; ++i) {
        const double t = 2 * M_PI * i / 10000, wobble = 1 + 0.03 * std::sin(37 * t);
        points.push_back(PointT<double>(2000 + 1500 * wobble * std::cos(t), 1500 + 1000 * wobble * std::sin(t)));
    }
    points.push_back(points.front());
    runShape(state, ShapeRasterizer::Freelines, RectT<double>(), points, 0);
}

const bool kRegistered = [] {
    const std::string reference = kGroup + "densePass";
    Nurvo::Bench::setReference(kGroup, reference);
    benchmark::RegisterBenchmark(reference.c_str(), BM_DensePass)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((kGroup + "ellipseAntialiasedFeather20").c_str(), BM_Ellipse)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((kGroup + "lasso10000").c_str(), BM_Lasso)->Unit(benchmark::kMillisecond)->UseRealTime();
    return true;
}();

} // namespace
