// The image window's application-wide event filter as seen by the rest of the program: the cost
// of sending events to objects that are not its viewports (a plain widget's mouse moves and
// shows, and a QObject's user events) while a shown image window filters them, against the same
// events under an application event filter that does nothing. Run under xvfb-run.
#include "common/BenchRatio.h"

#include "dataview/window/ImageWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <memory>

using namespace Nurvo;
using namespace Nurvo::DataView;

namespace {

const std::string kGroup = "WindowFilter/";
constexpr int kEventsPerIteration = 1000;

class EmptyFilter : public QObject
{
public:
  bool eventFilter(QObject*, QEvent*) override { return false; }
};

struct Scene
{
  std::unique_ptr<ImageWindow> window;
  std::unique_ptr<QWidget> other;
  QObject plain;
  EmptyFilter empty;
};

Scene* Setup()
{
  static Scene* scene = [] {
    static int argc = 1;
    static char name[] = "bench_dataview_filter";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
      new QApplication(argc, argv);
    auto* s = new Scene;
    s->window = std::make_unique<ImageWindow>(nullptr);
    s->window->resize(800, 600);
    s->window->show();
    s->other = std::make_unique<QWidget>();
    s->other->resize(200, 200);
    s->other->show();
    for (int i = 0; i < 50; ++i)
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    return s;
  }();
  return scene;
}

// The events a busy program sends to everything else: moves over a widget, a user event.
void SendOthers(Scene& s)
{
  QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QEvent user(QEvent::User);
  for (int i = 0; i < kEventsPerIteration / 2; ++i) {
    QApplication::sendEvent(s.other.get(), &move);
    QApplication::sendEvent(&s.plain, &user);
  }
}

void BM_EmptyFilter(benchmark::State& state)
{
  Scene* s = Setup();
  qApp->removeEventFilter(s->window.get());
  qApp->installEventFilter(&s->empty);
  for (auto _ : state)
    SendOthers(*s);
  qApp->removeEventFilter(&s->empty);
  qApp->installEventFilter(s->window.get());
  state.SetItemsProcessed(state.iterations() * kEventsPerIteration);
}

void BM_ImageWindowFilter(benchmark::State& state)
{
  Scene* s = Setup();
  for (auto _ : state)
    SendOthers(*s);
  state.SetItemsProcessed(state.iterations() * kEventsPerIteration);
}

const bool kRegistered = [] {
  const std::string reference = kGroup + "EmptyFilter";
  Nurvo::Bench::setReference(kGroup, reference);
  benchmark::RegisterBenchmark(reference.c_str(), BM_EmptyFilter)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark((kGroup + "ImageWindowFilter").c_str(), BM_ImageWindowFilter)
      ->Unit(benchmark::kMicrosecond);
  return true;
}();

} // namespace
