// Opening a 24-megapixel JPEG in the editor, through the system's file-open request:
// - to the document ready (the load thread's read with its preview, the document and its Lab
//   copy, the finish slot), against libjpeg decoding the same file to memory in this process;
// - to the image shown in the window (the above, the work space's display and the first paint
//   of the image window), against the format manager's load of the same file alone: the ratio
//   is what the window adds to the decode;
// - the first open in a fresh process against a later open in it (bench_open_image_first_open
//   measures both after the editor's start; each iteration starts it once).
// Needs a display, for example:
//   xvfb-run -a -s "-screen 0 1600x1200x24 +extension GLX" env QT_QPA_PLATFORM=xcb
//   LIBGL_ALWAYS_SOFTWARE=1 build/bench/app/window/bench_open_image
#include "OpenImageSession.h"

#include "common/BenchRatio.h"
#include "common/LibjpegDecode.h"
#include "dataview/window/ImageWindow.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "gpu/viewport/FastViewport.h"

#include <QImage>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

const int kReference = (Nurvo::Bench::setReference("BM_Open_", "BM_Open_FormatManagerLoad"),
                        Nurvo::Bench::setReference("BM_Open_FileOpenRequestTo", "BM_Libjpeg_DecodeInProcess"),
                        Nurvo::Bench::setReference("BM_FirstOpen_", "BM_FirstOpen_LaterOpenInProcess"), 0);

// The started editor and the photo.
struct Session : Nurvo::Bench::OpenImageSession
{
    Session() : OpenImageSession("bench_open_image")
    {
        // Smooth gradients with fine detail, as a photo has, at JPEG quality 90.
        QImage photo(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < kWidth; ++x)
                line[x] = qRgb((x / 24 + (x ^ y) % 7) & 255, (y / 16 + (x * y) % 5) & 255, ((x + y) / 40) & 255);
        }
        file = dir.filePath(QStringLiteral("photo24mp.jpg"));
        photo.save(file, "JPG", 90);
        startEditor();
    }

    QString file;
};

Session& session()
{
    static Session s;
    return s;
}

void BM_Libjpeg_DecodeInProcess(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(session().file);
    for (auto _ : state) {
        const std::unique_ptr<unsigned char[]> pixels = Nurvo::Bench::libjpegDecode(path.constData());
        if (!pixels) {
            state.SkipWithError("libjpeg could not open the photo");
            return;
        }
        benchmark::DoNotOptimize(pixels.get());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_Open_FormatManagerLoad(benchmark::State& state)
{
    Session& s = session();
    Nurvo::Document::FileFormat::FileFormatManager manager;
    manager.SetSilentMode(true);
    for (auto _ : state) {
        Nurvo::DataStorage::PixelPlane plane;
        Nurvo::Document::shared_ptr<Nurvo::Document::MetaData> meta(new Nurvo::Document::MetaData);
        QImage thumbnail;
        if (!manager.LoadPlane(s.file, plane, meta, &thumbnail, nullptr)) {
            state.SkipWithError("the format manager did not load the photo");
            return;
        }
        benchmark::DoNotOptimize(plane.width());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_Open_FileOpenRequestToDocumentReady(benchmark::State& state)
{
    Session& s = session();
    for (auto _ : state) {
        if (!s.openToDocumentReady(s.file)) {
            state.SkipWithError("the file-open request did not make the document");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_Open_FileOpenRequestToShownImage(benchmark::State& state)
{
    Session& s = session();
    PluginUI& w = *s.window;
    for (auto _ : state) {
        const bool ready = s.openToDocumentReady(s.file);
        // The queued zoomInit, then the first paint of the image.
        QCoreApplication::processEvents();
        w.mainView->MasterViewport()->repaint();
        if (!ready || !w.mainView->BaseImageExist()) {
            state.SkipWithError("the file-open request did not show the photo");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// Runs the first-open program once per iteration and reports the open it asks for: 0 the first
// in the process, 1 the later one.
void runFirstOpenProgram(benchmark::State& state, int which)
{
    const QString& file = session().file;
    for (auto _ : state) {
        QProcess child;
        child.start(QStringLiteral(NURVO_FIRST_OPEN_PROGRAM), {file});
        const QList<QByteArray> times = child.waitForFinished(int(Nurvo::Bench::kGiveUpMs))
                                            ? child.readAllStandardOutput().trimmed().split(' ')
                                            : QList<QByteArray>();
        bool ok = child.exitCode() == 0 && times.size() == 2;
        const double ms = ok ? times[which].toDouble(&ok) : 0;
        if (!ok) {
            state.SkipWithError("the first-open program failed");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}

void BM_FirstOpen_FirstOpenInProcess(benchmark::State& state)
{
    runFirstOpenProgram(state, 0);
}

void BM_FirstOpen_LaterOpenInProcess(benchmark::State& state)
{
    runFirstOpenProgram(state, 1);
}

BENCHMARK(BM_Libjpeg_DecodeInProcess)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Open_FormatManagerLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Open_FileOpenRequestToDocumentReady)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Open_FileOpenRequestToShownImage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FirstOpen_FirstOpenInProcess)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_FirstOpen_LaterOpenInProcess)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace
