// JPEG decoding of the 24-megapixel frame against djpeg in the same run: a file made by cjpeg
// from the photo-like frame, opened by name through the format manager (no preview) against
// `djpeg` decoding it with its output discarded; and the 1/8 decode against `djpeg -scale 1/8`.
// The djpeg times include starting the process (a few milliseconds). The format manager's loads
// are also set against libjpeg decoding the file to memory in this process, with and without the
// preview the editor asks for.
#include "common/BenchData.h"
#include "common/LibjpegDecode.h"
#include "common/BenchRatio.h"
#include "datastorage/plane/PhotoPlane.h"

#include "cmm/profile/cProfile.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/jpeg/JpegFileStruct.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;
namespace Photo = Nurvo::Bench::Photo;

namespace {

const std::string kFullGroup = "jpeg_load_24mp/";
const std::string kEighthGroup = "jpeg_load_24mp_1_8/";

// The frame as a cjpeg file (quality 90, 4:2:0) in a folder that lives as long as the run.
const QString& jpegFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString ppm = dir.filePath(QStringLiteral("photo.ppm"));
        const QString jpg = dir.filePath(QStringLiteral("photo.jpg"));
        QFile out(ppm);
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray("P6\n") + QByteArray::number(Photo::kWidth) + " " + QByteArray::number(Photo::kHeight)
                  + "\n255\n");
        const std::vector<unsigned char> pixels = Photo::pixels(3);
        out.write(reinterpret_cast<const char*>(pixels.data()), qint64(pixels.size()));
        out.close();
        QProcess::execute(QStringLiteral("cjpeg"),
                          {QStringLiteral("-quality"), QStringLiteral("90"), QStringLiteral("-outfile"), jpg, ppm});
        return jpg;
    }();
    return path;
}

void runDjpeg(benchmark::State& state, const QStringList& scale)
{
    const QString& file = jpegFile();
    for (auto _ : state) {
        const int rc = QProcess::execute(QStringLiteral("djpeg"),
                                         scale + QStringList{QStringLiteral("-outfile"), QStringLiteral("/dev/null"), file});
        if (rc != 0)
            state.SkipWithError("djpeg failed (dev.sh installs libjpeg-turbo-progs)");
    }
}

void BM_Djpeg(benchmark::State& state)
{
    runDjpeg(state, {});
}

void BM_DjpegEighth(benchmark::State& state)
{
    runDjpeg(state, {QStringLiteral("-scale"), QStringLiteral("1/8")});
}

void BM_LibjpegInProcess(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(jpegFile());
    for (auto _ : state) {
        const std::unique_ptr<unsigned char[]> pixels = Nurvo::Bench::libjpegDecode(path.constData());
        if (!pixels)
            state.SkipWithError("libjpeg could not open the file");
        benchmark::DoNotOptimize(pixels.get());
    }
    Nurvo::Bench::setBytes(state, Photo::kPixels * 3);
}

void runManagerLoad(benchmark::State& state, bool withPreview)
{
    const QString& file = jpegFile();
    FileFormatManager manager;
    manager.Init(false, false, false, true, false);
    manager.SetSilentMode(true);
    for (auto _ : state) {
        DataStorage::PixelPlane plane;
        Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
        QImage preview;
        if (!manager.LoadPlane(file, plane, meta, withPreview ? &preview : nullptr, nullptr))
            state.SkipWithError(manager.LastError().toStdString().c_str());
        benchmark::DoNotOptimize(plane.channelReadOnly(DataStorage::Red));
    }
    Nurvo::Bench::setBytes(state, Photo::kPixels * 3);
}

void BM_ManagerLoad(benchmark::State& state)
{
    runManagerLoad(state, false);
}

void BM_ManagerLoadWithPreview(benchmark::State& state)
{
    runManagerLoad(state, true);
}

void BM_ScaledEighth(benchmark::State& state)
{
    const QString& file = jpegFile();
    for (auto _ : state) {
        QFile device(file);
        device.open(QIODevice::ReadOnly);
        JpegFileStruct jpeg(&device, true);
        jpeg.ReadHeader(true, false);
        DataStorage::PixelPlane plane;
        jpeg.ReadScaledImage(plane, 8, false, 1, nullptr);
        benchmark::DoNotOptimize(plane.channelReadOnly(DataStorage::Red));
    }
}

const bool kRegistered = [] {
    Nurvo::Bench::setReference(kFullGroup, kFullGroup + "djpeg");
    Nurvo::Bench::registerIn(kFullGroup, "djpeg", BM_Djpeg);
    Nurvo::Bench::registerIn(kFullGroup, "libjpeg_in_process", BM_LibjpegInProcess);
    Nurvo::Bench::registerIn(kFullGroup, "manager_load_by_name", BM_ManagerLoad);
    Nurvo::Bench::registerIn(kFullGroup, "manager_load_with_preview", BM_ManagerLoadWithPreview);
    // A second group over the manager's loads alone, against the in-process decode.
    Nurvo::Bench::setReference(kFullGroup + "manager", kFullGroup + "libjpeg_in_process");
    Nurvo::Bench::setReference(kEighthGroup, kEighthGroup + "djpeg");
    Nurvo::Bench::registerIn(kEighthGroup, "djpeg", BM_DjpegEighth);
    Nurvo::Bench::registerIn(kEighthGroup, "read_scaled", BM_ScaledEighth);
    return true;
}();

} // namespace
