// A pan with the hand tool in a 1600 x 1000 image window over a 12-megapixel RGBA 8-bit image:
// 200 mouse moves with the left button held, each routed through the window's event filter to
// the tool and timed with the frame it causes (from sending the move to Qt's frameSwapped, until
// the viewport asks for no further frame). The reference, in the same run, is one full repaint
// of the same view (a background colour change), timed the same way. Run under xvfb-run with
// LIBGL_ALWAYS_SOFTWARE=1, as the display tests are.
#include "dataview/WindowBenchScene.h"
#include "common/BenchRatio.h"

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/tools/MoveTool.h"
#include "gpu/viewport/FastViewport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::DataView;

namespace {

using Nurvo::Bench::Settle;

const Detail::SizeT<int> kImage = Nurvo::Bench::kWindowBenchImage;
const std::string kGroup = "HandPan/";
constexpr int kMoves = 200;

struct Scene : Nurvo::Bench::WindowScene
{
  MoveTool hand;
};

Scene* Setup()
{
  static Scene* scene = [] {
    Nurvo::Bench::EnsureApplication();
    auto* s = new Scene;
    Nurvo::Bench::OpenWindowScene(*s);
    s->window->SetTool(&s->hand);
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

void SendMouse(GPU::FastViewport& v, QEvent::Type type, const QPoint& p, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
  QMouseEvent e(type, QPointF(p), QPointF(v.mapToGlobal(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(&v, &e);
}

void BM_FullRepaint(benchmark::State& state)
{
  Scene* s = Ready(state);
  if (!s)
    return;
  bool dark = false;
  for (auto _ : state) {
    QElapsedTimer t;
    t.start();
    dark = !dark;
    s->window->SetBgrColor(dark ? QColor(60, 60, 60) : QColor(70, 70, 70));
    state.SetIterationTime(Settle(*s->viewport, t));
  }
}

// Left for 100 moves of 8 pixels, then back: the first half brings new tiles into view.
void BM_HandMove(benchmark::State& state)
{
  Scene* s = Ready(state);
  if (!s)
    return;
  GPU::FastViewport& v = *s->viewport;
  const QPoint start = v.rect().center() + QPoint(400, 0);
  SendMouse(v, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  const double pivotAtPress = s->window->ImagePivot().x;
  double farthest = 0;
  int step = 0;
  for (auto _ : state) {
    ++step;
    const int offset = step <= kMoves / 2 ? step : kMoves - step;
    QElapsedTimer t;
    t.start();
    SendMouse(v, QEvent::MouseMove, start - QPoint(8 * offset, 0), Qt::NoButton, Qt::LeftButton);
    state.SetIterationTime(Settle(v, t));
    farthest = std::max(farthest, std::abs(s->window->ImagePivot().x - pivotAtPress));
  }
  SendMouse(v, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
  state.counters["moves"] = double(step);
  // Shows that the moves reached the tool: 800 image pixels at the turning point.
  state.counters["farthest_px"] = farthest;
}

const bool kRegistered = [] {
  const std::string reference = kGroup + "FullRepaint";
  Nurvo::Bench::setReference(kGroup, reference);
  benchmark::RegisterBenchmark(reference.c_str(), BM_FullRepaint)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(50);
  benchmark::RegisterBenchmark((kGroup + "HandMove").c_str(), BM_HandMove)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(kMoves);
  return true;
}();

} // namespace
