// The assistant in a 1600 x 1000 image window over a 12-megapixel image, against one full
// repaint of the same view (a background colour change) in the same run:
// - snapping one rectangle against 1 000 guides and 1 000 layer rectangles (the call alone,
//   highlight update included);
// - redrawing grid, pixel grid and guides after a scroll of 8 pixels at 1200 %, timed from the
//   scroll to the last frame it causes.
// Run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1, as the display tests are.
#include "dataview/WindowBenchScene.h"
#include "common/BenchRatio.h"

#include "dataview/aids/Assistant.h"

#include <random>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataView;

namespace {

using Nurvo::Bench::Settle;
using Scene = Nurvo::Bench::WindowScene;

const Detail::SizeT<int> kImage = Nurvo::Bench::kWindowBenchImage;
const std::string kGroup = "Assistant/";

Scene* Setup()
{
  static Scene* scene = [] {
    auto* s = new Scene;
    Nurvo::Bench::OpenWindowScene(*s);
    QElapsedTimer t;
    t.start();
    Settle(*s->viewport, t);
    return s;
  }();
  return scene;
}

Scene* Ready(benchmark::State& state)
{
  Scene* s = Setup();
  if (s->viewport->IsValidGPU())
    return s;
  state.SkipWithError("no OpenGL context");
  return nullptr;
}

void BM_FullRepaint(benchmark::State& state)
{
  Scene* s = Ready(state);
  if (!s)
    return;
  s->window->SetImagePivotZoom({kImage.width / 2.0, kImage.height / 2.0}, 1, false);
  bool dark = false;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    dark = !dark;
    s->window->SetBgrColor(dark ? QColor(60, 60, 60) : QColor(70, 70, 70));
    state.SetIterationTime(Settle(*s->viewport, t));
  }
}

void BM_SnapRectangle(benchmark::State& state)
{
  Scene* s = Ready(state);
  if (!s)
    return;
  Assistant& a = *s->window->GetAssistantRW();
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> x(0, kImage.width), y(0, kImage.height);
  std::vector<Guideline> guides;
  std::vector<Detail::RectT<double>> layers;
  for (int i = 0; i < 1000; ++i) {
    guides.push_back({i % 2 ? x(rng) : y(rng), i % 2 ? int(Qt::Vertical) : int(Qt::Horizontal)});
    const double x0 = x(rng), y0 = y(rng);
    layers.push_back({x0, y0, x0 + 200, y0 + 150});
  }
  a.SetGuidelines(guides);
  a.SetGuidelinesEnabled(true);
  a.SetSnapLayers(layers);
  Detail::PointT<int> snapped;
  int caught = 0;
  for (auto _ : state) {
    const double x0 = x(rng), y0 = y(rng);
    QElapsedTimer t;
    t.start();
    const auto shift = a.SnapToGuides(Detail::RectT<double>(x0, y0, x0 + 300, y0 + 200), snapped,
                                      SnapModes(SnapImage | SnapGuides | SnapLayers));
    state.SetIterationTime(t.nsecsElapsed() / 1e9);
    benchmark::DoNotOptimize(shift);
    caught += snapped.x + snapped.y;
  }
  a.HideSnapHighlight();
  a.SetGuidelines({});
  a.SetSnapLayers({});
  state.counters["axes_caught"] = double(caught);
}

void BM_AidsAfterScroll(benchmark::State& state)
{
  Scene* s = Ready(state);
  if (!s)
    return;
  Assistant& a = *s->window->GetAssistantRW();
  a.SetGridShown(true);
  a.SetGridSubdivisions(4);
  a.SetPixelGridShown(true);
  std::vector<Guideline> guides;
  for (int i = 0; i < 40; ++i)
    guides.push_back({1900.0 + 5 * i, i % 2 ? int(Qt::Vertical) : int(Qt::Horizontal)});
  a.SetGuidelines(guides);
  a.SetGuidelinesEnabled(true);
  Detail::PointT<double> pivot(kImage.width / 2.0, kImage.height / 2.0);
  s->window->SetImagePivotZoom(pivot, 12, false);
  QElapsedTimer warm;
  warm.start();
  Settle(*s->viewport, warm);
  int step = 0;
  for (auto _ : state) {
    // 8 screen pixels sideways, back and forth, so the same tiles stay in view.
    pivot.x += (++step % 2 ? 8.0 : -8.0) / 12;
    QElapsedTimer t;
    t.start();
    s->window->SetImagePivotZoom(pivot, 12, false);
    a.Update(false, true, true, true);
    state.SetIterationTime(Settle(*s->viewport, t));
  }
  a.SetGridShown(false);
  a.SetPixelGridShown(false);
  a.SetGuidelines({});
  a.Update(false, true, true, true);
  s->window->SetImagePivotZoom({kImage.width / 2.0, kImage.height / 2.0}, 1, false);
}

const bool kRegistered = [] {
  const std::string reference = kGroup + "FullRepaint";
  Nurvo::Bench::setReference(kGroup, reference);
  benchmark::RegisterBenchmark(reference.c_str(), BM_FullRepaint)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(50);
  // The ratio report compares the printed figures, so every member of the group uses ms.
  benchmark::RegisterBenchmark((kGroup + "SnapRectangle").c_str(), BM_SnapRectangle)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(2000);
  benchmark::RegisterBenchmark((kGroup + "AidsAfterScroll1200").c_str(), BM_AidsAfterScroll)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(50);
  return true;
}();

} // namespace
