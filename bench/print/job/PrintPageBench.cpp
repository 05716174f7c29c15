// Printing a 24-megapixel image on one 300 dpi Letter page to a PDF file, relative to one
// conversion of the same pixels to a QImage.
#include "common/BenchRatio.h"

#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/qimage/QImageConversion.h"
#include "print/job/PrintJob.h"
#include "print/layout/PrinterPageAdapter.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// At 300 dpi these pixels cover 20 by 13.33 inches, more than a Letter page in either orientation.
constexpr int kWidth = 6000, kHeight = 4000;

struct Scene
{
    QTemporaryDir dir;
    Nurvo::DataStorage::DataPyramid image;
};

// Builds the application and the image on the first call; later calls return the same scene, so
// neither benchmark pays for it in its timed loop.
Scene& scene()
{
    static Scene* s = [] {
        // Qt reads the platform while the application is constructed, so this has to come first.
        // It replaces a value already set in the environment.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_print_page";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
        auto* created = new Scene;
        QImage source(kWidth, kHeight, QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
            // Red and green are smooth ramps, while blue changes from pixel to pixel. At x = 3000,
            // y = 2000 the colour is (127, 127, 104).
            for (int x = 0; x < kWidth; ++x)
                line[x] = qRgb(x * 255 / kWidth, y * 255 / kHeight, (x ^ y) & 255);
        }
        Nurvo::DataStorage::QImage2DataStorage(created->image, source, false, false);
        return created;
    }();
    return *s;
}

void BM_Print_ConvertToQImage(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state) {
        // A new image for each iteration, so no buffer is carried over from the previous
        // conversion.
        QImage image;
        Nurvo::DataStorage::DataStorage2QImage(image, s.image.level(0), false);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_Print_LetterPageToPdf(benchmark::State& state)
{
    Scene& s = scene();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(s.dir.filePath(QStringLiteral("page.pdf")));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    // Resolution, page size and margins are set before ReadGeometry, which takes the page geometry
    // from the printer into the parameters.
    printer.setResolution(300);
    Nurvo::PrinterPage::SetMargins(printer, 75, 75, 75, 75);
    Nurvo::tPrintParams params;
    Nurvo::PrinterPage::ReadGeometry(printer, params);
    params.defaultPageRect = params.pageRect;
    // Pixels divided by 300 dpi give the size in inches.
    params.imageSize = {kWidth / 300.0, kHeight / 300.0};
    params.placement = Nurvo::tPrintParams::moveFit;
    // One job object serves all iterations; the wait below lets each run end before Start is
    // called again.
    Nurvo::PrintJob job;
    for (auto _ : state) {
        if (!job.Start(params, s.image, {300, 300}, 1, &printer)) {
            state.SkipWithError("the job did not start");
            break;
        }
        // The painter runs here, on the GUI thread: the loop turns until the job has ended.
        while (job.IsRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Both are measured in wall time, since the CPU time of the calling thread would leave out work
// done on other threads.
BENCHMARK(BM_Print_ConvertToQImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Print_LetterPageToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

const int kReference = (Nurvo::Bench::setReference("BM_Print_", "BM_Print_ConvertToQImage"), 0);

} // namespace
