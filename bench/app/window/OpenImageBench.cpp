// Opening a 24-megapixel JPEG in the editor: from the system's file-open request to the image
// shown in the window (the load thread, the document and its Lab copy, the work space's
// display and the first paint of the image window), against the format manager's load of the
// same file alone. The ratio is what the window adds to the decode.
// Needs a display, for example:
//   xvfb-run -a -s "-screen 0 1600x1200x24 +extension GLX" env QT_QPA_PLATFORM=xcb
//   LIBGL_ALWAYS_SOFTWARE=1 build/bench/app/window/bench_open_image
#include "app/window/EditorStart.h"
#include "app/window/PluginUI.h"

#include "common/BenchRatio.h"
#include "dataview/ImageWindow.h"
#include "document/model/MetaData.h"
#include "fileformat/FileFormatManager.h"
#include "gpu/viewport/FastViewport.h"
#include "services/NurvoApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileOpenEvent>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
// A request that has not shown its image by then counts as failed.
constexpr qint64 kGiveUpMs = 120000;

const int kReference = (Nurvo::Bench::setReference("BM_Open_", "BM_Open_FormatManagerLoad"), 0);

// The editor as the program starts it, over temporary settings and resources, with the photo.
struct Session
{
    Session()
    {
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            qputenv(variable, QFile::encodeName(dir.path()));
        qputenv("PALVORINE_RESOURCES", QFile::encodeName(dir.path()));
        qputenv("QT_QPA_PLATFORMTHEME", "");
        QFile::copy(QStringLiteral(NURVO_SOURCE_DIR "/resources/TextureLibrary.zip"),
                    dir.filePath(QStringLiteral("TextureLibrary.zip")));

        static int argc = 1;
        static char name[] = "bench_open_image";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<NurvoApplication>(argc, argv);

        // Smooth gradients with fine detail, as a photo has, at JPEG quality 90.
        QImage photo(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < kWidth; ++x)
                line[x] = qRgb((x / 24 + (x ^ y) % 7) & 255, (y / 16 + (x * y) % 5) & 255, ((x + y) / 40) & 255);
        }
        file = dir.filePath(QStringLiteral("photo24mp.jpg"));
        photo.save(file, "JPG", 90);

        window = Nurvo::startEditor(*app);
        settle(500);
    }
    ~Session()
    {
        window.reset();
        app.reset();
    }

    static void settle(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    QTemporaryDir dir;
    std::unique_ptr<NurvoApplication> app;
    std::unique_ptr<PluginUI> window;
    QString file;
};

Session& session()
{
    static Session s;
    return s;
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

void BM_Open_FileOpenRequestToShownImage(benchmark::State& state)
{
    Session& s = session();
    PluginUI& w = *s.window;
    for (auto _ : state) {
        QCoreApplication::postEvent(&w, new QFileOpenEvent(s.file));
        QElapsedTimer clock;
        clock.start();
        // The request starts the load at once; it is done when the finish slot has run.
        while (!w.loadBusy && clock.elapsed() < kGiveUpMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        while (w.loadBusy && clock.elapsed() < kGiveUpMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // The queued zoomInit, then the first paint of the image.
        QCoreApplication::processEvents();
        w.mainView->MasterViewport()->repaint();
        if (w.loadBusy || !w.workSpace.Document() || !w.mainView->BaseImageExist()) {
            state.SkipWithError("the file-open request did not show the photo");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

BENCHMARK(BM_Open_FormatManagerLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Open_FileOpenRequestToShownImage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
