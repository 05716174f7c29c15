// What marching ants cost while the user does nothing: a 2-megapixel photo with an elliptic
// selection of the same size, shown at fit in a 1200 x 900 window, left idle for a window of
// wall time (20 s by default; ANTS_IDLE_SECONDS changes it). The figure is the process's CPU
// time (llvmpipe's threads included) over that wall time, "cpu_per_wall". The reference, in the
// same run, is an OpenGL widget of the same size that draws nothing and is updated at the ants'
// step rate: what Qt's composition of a frame into the window costs at that rate whatever is
// drawn. Beside it, the same viewport with every ants step turned into a full repaint. The
// viewport settles for 2 s before the clock starts, so the figures are those of its idle cadence
// (one ants step every 320 ms); the goal is at most 0.15 under llvmpipe. Run under xvfb-run with
// LIBGL_ALWAYS_SOFTWARE=1, as the display tests are.
#include "common/BenchRatio.h"
#include "gpu/BenchViewport.h"

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "gpu/viewport/FastViewport.h"

#include <QApplication>
#include <QEventLoop>
#include <QOpenGLWidget>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::GPU;
using namespace Nurvo::DataStorage;

namespace {

const SizeT<int> kImage(1600, 1250);
const SizeT<int> kView(1200, 900);
const std::string kGroup = "AntsIdle/";

// Long enough for some 600 ants steps and for a background job of the machine to average
// out; a minute gives the same figure within a few hundredths.
int IdleSeconds()
{
    const char* text = std::getenv("ANTS_IDLE_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 20;
}

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double WallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The viewport that, for the reference, turns every frame into a full repaint.
class IdleViewport : public Nurvo::GPU::Bench::TimedViewport
{
public:
    void OnPaintGPU() override
    {
        if (forceFull)
            DecorationUpdated(true);
        TimedViewport::OnPaintGPU();
        ++frames;
    }
    bool forceFull = false;
    long frames = 0;
};

struct Scene
{
    IdleViewport* viewport = nullptr;
    std::unique_ptr<DataPyramid> image, selection;
};

std::unique_ptr<DataPyramid> Ellipse(const SizeT<int>& size)
{
    const PixelFormat format(ChannelSet{Selection}, TypeU8);
    std::vector<unsigned char> mask(std::size_t(size.width) * size.height, 0);
    const double cx = size.width / 2.0, cy = size.height / 2.0, rx = cx - 20, ry = cy - 20;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy < 1)
                mask[std::size_t(y) * size.width + x] = 255;
        }
    auto pyramid = std::make_unique<DataPyramid>(format, size, SmartPtr<CMM::cProfile>());
    setData(*pyramid, RectT<int>(size), mask.data(), unsigned(size.width), format);
    pyramid->NotifyChanges();
    return pyramid;
}

// Shows `w` as the active window (an inactive one throttles the viewport's timer).
bool Activate(QWidget& w)
{
    w.show();
    w.raise();
    w.activateWindow();
    for (int i = 0; i < 100 && QApplication::activeWindow() != &w; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return QApplication::activeWindow() == &w;
}

Scene& Shared()
{
    static Scene scene = [] {
        Scene s;
        static int argc = 1;
        static char name[] = "bench_gpu_ants_idle";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
        s.viewport = new IdleViewport;
        s.viewport->resize(kView.width, kView.height);
        Activate(*s.viewport);
        s.image = Nurvo::GPU::Bench::NoiseImage(kImage, s.viewport->MonitorProfile());
        s.selection = Ellipse(kImage);
        return s;
    }();
    return scene;
}

// Runs the event loop for `seconds` of wall time.
void Idle(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

struct IdleFigures
{
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double cpuPerWall = 0;
};

IdleFigures MeasureIdle()
{
    const double cpu0 = ProcessCpuSeconds(), wall0 = WallSeconds();
    Idle(IdleSeconds());
    IdleFigures f;
    f.cpuSeconds = ProcessCpuSeconds() - cpu0;
    f.wallSeconds = WallSeconds() - wall0;
    f.cpuPerWall = f.cpuSeconds / f.wallSeconds;
    return f;
}

void Report(benchmark::State& state, const char* what, const IdleFigures& f)
{
    state.counters["cpu_per_wall"] = f.cpuPerWall;
    std::printf("%s: CPU %.3f s per wall second\n", what, f.cpuPerWall);
}

// The reference: a frame that draws nothing, presented at every ants step.
void BM_EmptyFrameEachStep(benchmark::State& state)
{
    Shared();
    QOpenGLWidget widget;
    widget.resize(kView.width, kView.height);
    if (!Activate(widget)) {
        state.SkipWithError("the widget's window is not active");
        return;
    }
    QTimer steps;
    steps.setTimerType(Qt::PreciseTimer);
    QObject::connect(&steps, &QTimer::timeout, &widget, QOverload<>::of(&QWidget::update));
    steps.start(RepaintScheduler::kTickMS);
    IdleFigures f;
    for (auto _ : state) {
        f = MeasureIdle();
        state.SetIterationTime(f.cpuSeconds);
    }
    Report(state, "empty frame each step", f);
}

void BM_Idle(benchmark::State& state, bool forceFull)
{
    Scene& s = Shared();
    if (!s.viewport->IsValidGPU()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    if (!Activate(*s.viewport)) {
        state.SkipWithError("the viewport's window is not active");
        return;
    }
    s.viewport->DisconnectAll();
    s.viewport->Connect(s.image.get(), {}, DataView::MainPlane, 1.0f);
    s.viewport->Connect(s.selection.get(), {}, DataView::Ants, 1.0f);
    s.viewport->Fit2Viewport(false);
    // Every tile uploaded and the outline traced before the clock starts.
    Idle(2);
    s.viewport->forceFull = forceFull;
    IdleFigures f;
    double fps = 0, paintMs = 0;
    for (auto _ : state) {
        s.viewport->frames = 0;
        s.viewport->paintNs = 0;
        f = MeasureIdle();
        fps = s.viewport->frames / f.wallSeconds;
        paintMs = s.viewport->frames > 0 ? s.viewport->paintNs / 1e6 / double(s.viewport->frames) : 0;
        state.SetIterationTime(f.cpuSeconds);
    }
    s.viewport->forceFull = false;
    Report(state, forceFull ? "full repaint each step" : "ants", f);
    state.counters["frames_per_s"] = fps;
    // Wall time of one frame from its first step to glFinish.
    state.counters["paint_ms"] = paintMs;
    s.viewport->DisconnectAll();
}

const bool kRegistered = [] {
    const std::string reference = kGroup + "EmptyFrameEachStep";
    Nurvo::Bench::setReference(kGroup, reference);
    benchmark::RegisterBenchmark(reference.c_str(), BM_EmptyFrameEachStep)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark((kGroup + "FullRepaintEachStep").c_str(), BM_Idle, true)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark((kGroup + "Ants").c_str(), BM_Idle, false)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    return true;
}();

} // namespace
