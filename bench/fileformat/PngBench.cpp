// Loading a 24-megapixel 8-bit RGB PNG written by our writer, against the one zlib uncompress of
// its image data in the same run: the ratio is what filtering, the chunk proxy and the transfer
// into the plane cost on top of inflating.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "datastorage/plane/PhotoPlane.h"

#include "cmm/profile/cProfile.h"
#include "document/model/MetaData.h"
#include "fileformat/options/FileSaveOptionsPNG.h"
#include "fileformat/png/FileFormatPNG.h"

#include <QBuffer>
#include <QtEndian>

#include <zlib.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;
namespace Photo = Nurvo::Bench::Photo;
using Nurvo::Bench::setBytes;

namespace {

// Compares a full PNG load with bare inflation of the same data. The file is encoded once in
// memory and kept; the reference benchmark joins its image data into one zlib stream and inflates
// that, while the other runs the whole loader on the complete file. Both count the same number of
// decoded bytes, so the ratio of their rates is the ratio of their times.
const std::string kGroup = "png_load_rgb8/";

const QByteArray& pngFile()
{
    static const QByteArray file = [] {
        const DataStorage::PixelPlane plane =
            Photo::plane(3, false, DataStorage::PixelFormat(Photo::kRGB, DataStorage::TypeU8), {});
        FileFormatPNG format;
        FileFormatBase::SaveOptionsPtr record =
            format.CreateNativeSaveOptions(DataStorage::ColorSpaceRGB, DataStorage::TypeU8, Photo::kSize, {}, {});
        format.FinalizeSaveOptions(record, plane, {}, {});
        QByteArray bytes;
        QBuffer device(&bytes);
        device.open(QIODevice::ReadWrite);
        // The options record carries the target: Save gets no device of its own, so it is set
        // here, on a buffer already open.
        record->device = &device;
        format.Save(record, nullptr);
        return bytes;
    }();
    return file;
}

// The file's IDAT data joined: what one uncompress call takes.
const QByteArray& imageData()
{
    static const QByteArray data = [] {
        const QByteArray& file = pngFile();
        QByteArray z;
        // Starts past the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, n data
        // bytes and a 4-byte checksum, so a header chunk of 13 bytes at 8 leads to the next at 8 +
        // 12 + 13 = 33. The bound keeps the length read inside the file.
        for (int at = 8; at + 12 <= file.size();) {
            const int n = int(qFromBigEndian<quint32>(file.constData() + at));
            // The chunks split one zlib stream at arbitrary points, so a single one cannot be
            // inflated alone; they are joined in file order.
            if (file.mid(at + 4, 4) == "IDAT")
                z += file.mid(at + 8, n);
            at += 12 + n;
        }
        return z;
    }();
    return data;
}

void BM_Uncompress(benchmark::State& state)
{
    const QByteArray& z = imageData();
    // Filter bytes and samples of every line.
    std::vector<Bytef> out(std::size_t(Photo::kPixels) * 3 + std::size_t(Photo::kSize.height));
    for (auto _ : state) {
        // uncompress takes the room available in n and overwrites it with the size produced, so it
        // is set again for each iteration.
        uLongf n = uLongf(out.size());
        if (uncompress(out.data(), &n, reinterpret_cast<const Bytef*>(z.constData()), uLong(z.size())) != Z_OK)
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.data());
    }
    setBytes(state, out.size());
}

void BM_LoadPlane(benchmark::State& state)
{
    // A non-const copy, because QBuffer takes a pointer to a mutable array; Qt shares the bytes
    // until one side changes.
    QByteArray file = pngFile();
    const FileFormatPNG format;
    for (auto _ : state) {
        QBuffer device(&file);
        device.open(QIODevice::ReadOnly);
        DataStorage::PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        Document::shared_ptr<Document::MetaData> meta;
        if (!format.LoadPlane(&device, plane, profile, meta, nullptr, nullptr))
            state.SkipWithError(format.lastError.toStdString().c_str());
        benchmark::DoNotOptimize(plane.channelReadOnly(DataStorage::Red));
    }
    // Three samples per pixel plus one filter byte per row, the size of the buffer in
    // BM_Uncompress.
    setBytes(state, std::size_t(Photo::kPixels) * 3 + std::size_t(Photo::kSize.height));
}

const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "uncompress");
    Nurvo::Bench::registerIn(kGroup, "uncompress", BM_Uncompress);
    Nurvo::Bench::registerIn(kGroup, "load_plane", BM_LoadPlane);
    return true;
}();

} // namespace
