// Frames of the fast viewport showing a 12-megapixel RGBA 8-bit image in a 1600 x 1000 window:
// the first complete display, pans at zoom 0.25, 0.5, 1, 2 and 4 (tiles uploaded as they come into
// view) and the partial repaint of one 256 x 256 region. Each frame is timed from the start of
// OnPaintGPU to glFinish; the reference, in the same run, is one plain glTexSubImage2D upload of
// 1600 x 1000 pixels plus one textured quad. The whole cycle from the update request to Qt's
// frameSwapped (composition and the X server's copy) is reported beside as "cycle_ms"; the CPU
// column of the pans counts every thread of the process, the renderer's included, which a busy
// machine disturbs less than the wall time. Run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1, as
// the display tests are.
#include "common/BenchRatio.h"
#include "gpu/BenchViewport.h"

#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "gpu/gl/OGLExtensions.h"
#include "gpu/viewport/FastViewport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::GPU;
using namespace Nurvo::DataStorage;

namespace {

const SizeT<int> kImage(4000, 3000);
const SizeT<int> kView(1600, 1000);
const std::string kGroup = "FastViewport/";

using Nurvo::GPU::Bench::TimedViewport;
using Bench = Nurvo::GPU::Bench::Scene;

Bench& Setup()
{
    static Bench& bench = []() -> Bench& {
        const char* threads = std::getenv("LP_NUM_THREADS");
        std::printf("LP_NUM_THREADS=%s\n", threads ? threads : "(unset)");
        return Nurvo::GPU::Bench::SharedScene(kView, kImage);
    }();
    return bench;
}

// Asks for one frame and waits until Qt has composed it; the wall time of the whole cycle.
double FrameCycle(TimedViewport& v)
{
    QEventLoop loop;
    const auto c = QObject::connect(&v, &QOpenGLWidget::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    v.update();
    loop.exec();
    QObject::disconnect(c);
    return t.nsecsElapsed() / 1e6;
}

// Frames until no item asks for another; adds the painting time and the cycle time.
void RunUntilSettled(TimedViewport& v, double& paintSeconds, double& cycleMs, int& frames)
{
    for (int i = 0; i < 500; ++i) {
        v.paintNs = 0;
        cycleMs += FrameCycle(v);
        paintSeconds += v.paintNs / 1e9;
        ++frames;
        if (v.Scheduler().AnimationRequests() == 0)
            break;
    }
}

// The set-up with a context, or null after marking the benchmark skipped.
Bench* Ready(benchmark::State& state)
{
    Bench& b = Setup();
    if (b.viewport->IsValidGPU())
        return &b;
    state.SkipWithError("no OpenGL context");
    return nullptr;
}

// The image alone in the viewport at `zoom` around `pivot`, every visible tile uploaded.
void ShowImage(Bench& b, const PointT<double>& pivot, double zoom)
{
    b.viewport->DisconnectAll();
    b.viewport->Connect(b.image.get(), {}, DataView::MainPlane, 1.0f);
    b.viewport->SetImagePivotScale(pivot, {zoom, zoom}, false);
    double seconds = 0, cycleMs = 0;
    int frames = 0;
    RunUntilSettled(*b.viewport, seconds, cycleMs, frames);
}

void Report(benchmark::State& state, double cycleMs, int frames)
{
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["cycle_ms"] = benchmark::Counter(cycleMs, benchmark::Counter::kAvgIterations);
}

void BM_UploadAndQuad(benchmark::State& state)
{
    Bench* ready = Ready(state);
    if (!ready)
        return;
    Bench& b = *ready;
    std::vector<unsigned char> pixels(size_t(kView.width) * kView.height * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    b.viewport->makeCurrent();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2048, 1024, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glViewport(0, 0, kView.width, kView.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kView.width, kView.height, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kView.width, kView.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        pixels.data());
        const float s = kView.width / 2048.0f, tt = kView.height / 1024.0f;
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(s, 0);
        glVertex2f(float(kView.width), 0);
        glTexCoord2f(0, tt);
        glVertex2f(0, float(kView.height));
        glTexCoord2f(s, tt);
        glVertex2f(float(kView.width), float(kView.height));
        glEnd();
        glFinish();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &name);
    b.viewport->doneCurrent();
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kView.width * kView.height);
}

void BM_FirstDisplay(benchmark::State& state)
{
    Bench* ready = Ready(state);
    if (!ready)
        return;
    Bench& b = *ready;
    double cycleMs = 0;
    int frames = 0;
    for (auto _ : state) {
        b.viewport->DisconnectAll();
        b.viewport->Connect(b.image.get(), {}, DataView::MainPlane, 1.0f);
        b.viewport->SetImagePivotScale({kImage.width / 2.0, kImage.height / 2.0}, {1, 1}, false);
        double seconds = 0;
        RunUntilSettled(*b.viewport, seconds, cycleMs, frames);
        state.SetIterationTime(seconds);
    }
    Report(state, cycleMs, frames);
    b.viewport->DisconnectAll();
}

// Moves the view by 64 screen pixels a step, wrapping around the image, with every tile that
// comes into view uploaded before the next step.
void BM_Pan(benchmark::State& state)
{
    Bench* ready = Ready(state);
    if (!ready)
        return;
    Bench& b = *ready;
    const double zoom = state.range(0) / 100.0;
    // x unclamped, so that the image also moves at 0.25 where it is narrower than the view.
    b.viewport->SetSpecialPivot(1);
    PointT<double> pivot(0, kImage.height / 2.0);
    ShowImage(b, pivot, zoom);
    double cycleMs = 0;
    int frames = 0;
    for (auto _ : state) {
        pivot.x += 64 / zoom;
        if (pivot.x > kImage.width)
            pivot.x = 0;
        b.viewport->SetImagePivot(pivot, false);
        double seconds = 0;
        RunUntilSettled(*b.viewport, seconds, cycleMs, frames);
        state.SetIterationTime(seconds);
    }
    Report(state, cycleMs, frames);
    b.viewport->SetSpecialPivot(0);
    b.viewport->DisconnectAll();
}

void BM_PartialRepaint(benchmark::State& state)
{
    Bench* ready = Ready(state);
    if (!ready)
        return;
    Bench& b = *ready;
    ShowImage(b, {kImage.width / 2.0, kImage.height / 2.0}, 1);
    std::vector<unsigned char> patch(256 * 256 * 4);
    const RectT<int> region(1872, 1372, 2128, 1628);
    double cycleMs = 0;
    int frames = 0;
    unsigned char value = 0;
    for (auto _ : state) {
        std::fill(patch.begin(), patch.end(), ++value);
        setData(*b.image, region, patch.data(), 256 * 4, PixelFormat::qrgbaFormat());
        b.image->NotifyChanges();
        double seconds = 0;
        RunUntilSettled(*b.viewport, seconds, cycleMs, frames);
        state.SetIterationTime(seconds);
    }
    Report(state, cycleMs, frames);
    b.viewport->DisconnectAll();
}

const bool kRegistered = [] {
    const std::string reference = kGroup + "UploadAndQuad";
    Nurvo::Bench::setReference(kGroup, reference);
    benchmark::RegisterBenchmark(reference.c_str(), BM_UploadAndQuad)->Unit(benchmark::kMillisecond)->UseManualTime();
    benchmark::RegisterBenchmark((kGroup + "FirstDisplay").c_str(), BM_FirstDisplay)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark((kGroup + "Pan").c_str(), BM_Pan)
        ->Arg(25)
        ->Arg(50)
        ->Arg(100)
        ->Arg(200)
        ->Arg(400)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseManualTime();
    benchmark::RegisterBenchmark((kGroup + "PartialRepaint").c_str(), BM_PartialRepaint)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    return true;
}();

} // namespace
