// The peak resident memory of opening a progressive JPEG (made by cjpeg at quality 90, colour
// subsampled 4:2:0 as cameras store it, and not subsampled, 4:4:4, as editors export it) through the format manager, with the preview the editor asks for against the same load
// without it: each load runs in a fresh process (bench_fileformat_jpeg_peak_memory_open), which
// reports its peak (VmHWM) before and after the load. Printed: peak_MiB, the whole process's
// peak; load_MiB, what the load added to the process's peak before it; and both as ratios to the
// load without a preview, beside the load times' ratio; file_MiB, the file's size. A 9.8-megapixel (3840 x 2560) and a
// 24-megapixel (6000 x 4000) frame.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct Size
{
    const char* name;
    int width;
    int height;
    const char* sampling; // cjpeg's -sample
};

constexpr Size kSizes[] = {{"9_8mp_420", 3840, 2560, "2x2"},
                           {"9_8mp_444", 3840, 2560, "1x1"},
                           {"24mp_420", 6000, 4000, "2x2"},
                           {"24mp_444", 6000, 4000, "1x1"}};

// The photo-like frame of the size as a progressive cjpeg file, in a folder that lives as long
// as the run; empty when cjpeg fails.
QString progressiveFile(const Size& size)
{
    static QTemporaryDir dir;
    const QString ppm = dir.filePath(QStringLiteral("frame.ppm"));
    const QString jpg = dir.filePath(QStringLiteral("%1.jpg").arg(QLatin1String(size.name)));
    if (QFile::exists(jpg))
        return jpg;
    QFile out(ppm);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.write(QByteArray("P6\n") + QByteArray::number(size.width) + " " + QByteArray::number(size.height) + "\n255\n");
    const std::vector<unsigned char> pixels = Nurvo::Bench::photoBytes(size.width, size.height, 3);
    out.write(reinterpret_cast<const char*>(pixels.data()), qint64(pixels.size()));
    out.close();
    const int rc = QProcess::execute(QStringLiteral("cjpeg"), {QStringLiteral("-quality"), QStringLiteral("90"),
                                                               QStringLiteral("-sample"), QLatin1String(size.sampling),
                                                               QStringLiteral("-progressive"), QStringLiteral("-outfile"),
                                                               jpg, ppm});
    QFile::remove(ppm);
    return rc == 0 ? jpg : QString();
}

void runOpen(benchmark::State& state, const Size& size, bool withPreview)
{
    const QString file = progressiveFile(size);
    if (file.isEmpty()) {
        state.SkipWithError("cjpeg failed (dev.sh installs libjpeg-turbo-progs)");
        return;
    }
    double peak = 0, load = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QStringLiteral(NURVO_PEAK_OPEN_PROGRAM),
                    {file, withPreview ? QStringLiteral("preview") : QStringLiteral("plain")});
        const QList<QByteArray> fields =
            child.waitForFinished(120000) ? child.readAllStandardOutput().trimmed().split(' ') : QList<QByteArray>();
        bool ok = child.exitCode() == 0 && fields.size() == 3;
        const double before = ok ? fields[0].toDouble(&ok) : 0;
        const double after = ok ? fields[1].toDouble(&ok) : 0;
        const double ms = ok ? fields[2].toDouble(&ok) : 0;
        if (!ok) {
            state.SkipWithError("the load in a fresh process failed");
            return;
        }
        peak += after / 1024;
        load += (after - before) / 1024;
        state.SetIterationTime(ms / 1000);
    }
    const double n = double(state.iterations());
    state.counters["peak_MiB"] = peak / n;
    state.counters["load_MiB"] = load / n;
    state.counters["file_MiB"] = double(QFile(file).size()) / (1 << 20);
}

const bool kRegistered = [] {
    for (const Size& size : kSizes) {
        const std::string group = std::string("jpeg_progressive_peak_") + size.name + "/";
        const std::string plain = group + "without_preview";
        for (const char* counter : {"peak_MiB", "load_MiB"})
            Nurvo::Bench::setCounterReference(group, plain, counter);
        Nurvo::Bench::setReference(group, plain);
        for (bool withPreview : {false, true})
            benchmark::RegisterBenchmark(withPreview ? (group + "with_preview").c_str() : plain.c_str(),
                                         [&size, withPreview](benchmark::State& state) {
                                             runOpen(state, size, withPreview);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3)
                ->UseManualTime();
    }
    return true;
}();

} // namespace
