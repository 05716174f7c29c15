// Opening the texture library and painting the thumbnails of a 50-texture folder, against
// reading the same entries' bytes once. Every paint re-reads, inflates and decodes its entry,
// so the ratio shows what the thumbnail path costs beyond the file reads.
//   build/bench/app/zipviewer/bench_zip_library
#include "app/zipviewer/cArchive.h"
#include "app/zipviewer/cListDelegate.h"

#include "common/BenchRatio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Two benchmark cases share one archive that is built on disk the first time either body asks for
// it, before its timed loop starts. The reference case reads the whole file in each iteration; the
// other opens it, lists the folder and paints every row onto a small canvas. Both report the
// archive's file size as the bytes processed, so their rates compare directly as well as their
// times.
constexpr int kTextures = 50;

// setReference returns void, so the comma operator supplies the 0 that lets a constant's
// initialiser make the call before main runs.
const int kReference = (Nurvo::Bench::setReference("BM_Library_", "BM_Library_ReadEntryBytes"), 0);

// The archive: folder "Big/" with 50 noisy 256 x 256 JPEGs, written by Info-ZIP.
struct Library
{
    Library()
    {
        // Has to be set before the QApplication is constructed, which picks its platform then;
        // offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps referring to argc and argv, so they are static like the application
        // itself.
        static int argc = 1;
        static char name[] = "bench_zip_library";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
        QDir(dir.path()).mkpath(QStringLiteral("Big"));
        for (int i = 0; i < kTextures; ++i) {
            QImage image(256, 256, QImage::Format_RGB32);
            // A fixed seed per image makes the 50 files differ from each other but come out the
            // same in every run.
            unsigned seed = 1234u + unsigned(i);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) {
                    seed = seed * 1103515245u + 12345u;
                    // Takes bits 16 to 21, a value from 0 to 63, because the low bits of such a
                    // generator repeat quickly.
                    const int n = int((seed >> 16) & 63);
                    // The mask wraps the sum: x = 250 with n = 10 gives red 4.
                    image.setPixel(x, y, qRgb((x + n) & 255, (y + n) & 255, (x ^ y) & 255));
                }
            image.save(dir.filePath(QStringLiteral("Big/%1.jpg").arg(i)), "JPG", 85);
        }
        QProcess zip;
        // The relative argument makes the entries start with "Big/", the path the paint benchmark
        // looks up.
        zip.setWorkingDirectory(dir.path());
        zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("lib.zip"),
                                          QStringLiteral("Big")});
        // The size is read from the finished file, so zip has to end first.
        zip.waitForFinished(60000);
        file = dir.filePath(QStringLiteral("lib.zip"));
        bytes = QFile(file).size();
    }
    // Deletes the folder, archive included, when the Library is destroyed at exit.
    QTemporaryDir dir;
    QString file;
    qint64 bytes = 0;
};

Library& library()
{
    static Library l;
    return l;
}

void BM_Library_ReadEntryBytes(benchmark::State& state)
{
    Library& l = library();
    for (auto _ : state) {
        QFile f(l.file);
        f.open(QIODevice::ReadOnly);
        const QByteArray all = f.readAll();
        benchmark::DoNotOptimize(all.constData());
    }
    state.SetBytesProcessed(state.iterations() * l.bytes);
}

void BM_Library_OpenAndPaintThumbnails(benchmark::State& state)
{
    Library& l = library();
    QImage canvas(112, 112, QImage::Format_RGB32);
    for (auto _ : state) {
        // A new archive in each iteration keeps opening and directory reading inside the measured
        // time.
        Nurvo::ZipViewer::cArchive archive;
        if (!archive.open(l.file) || !archive.readDir()) {
            state.SkipWithError("library did not open");
            return;
        }
        archive.list_model->setList(archive.getTreeIndexByPath(QStringLiteral("Big")), nullptr);
        // Fewer rows would mean less painting and a ratio that looks too good.
        if (archive.list_model->rowCount() != kTextures) {
            state.SkipWithError("folder incomplete");
            return;
        }
        QStyleOptionViewItem option;
        // All rows use this one rectangle, so each thumbnail is painted over the one before.
        option.rect = canvas.rect();
        option.decorationSize = QSize(112, 112);
        option.decorationPosition = QStyleOptionViewItem::Top;
        // Declared after the archive, so it ends before the archive goes and before the next
        // iteration starts another painter on the canvas.
        QPainter p(&canvas);
        for (int row = 0; row < kTextures; ++row)
            archive.list_delegate->paint(&p, option, archive.list_model->index(row, 0));
    }
    state.SetBytesProcessed(state.iterations() * l.bytes);
}

BENCHMARK(BM_Library_ReadEntryBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Library_OpenAndPaintThumbnails)->Unit(benchmark::kMillisecond);

} // namespace
