// Loading the merged image of a 24-megapixel 8-bit RGB PackBits PSD from memory, against memcpy
// of the decoded bytes in the same run. The file is written by our own composite writer.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "datastorage/plane/PhotoPlane.h"

#include "cmm/profile/cProfile.h"
#include "document/model/MetaData.h"
#include "fileformat/psd/FileFormatPSD.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "fileformat/psd/PsdSamples_p.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;
namespace Photo = Nurvo::Bench::Photo;
using Nurvo::Bench::runMemcpy;
using Nurvo::Bench::setBytes;

namespace {

// Measures how fast the loader turns a flat PackBits file into a plane. The file is put together
// once, field by field, with the layer section left empty so that the merged image is the only
// picture in it. Each iteration opens a new buffer over the same bytes and loads into an empty
// plane; the reference copies as many bytes as the loader decodes.
const std::string kGroup = "psd_load_rgb8_packbits/";

const std::vector<unsigned char>& psdFile()
{
    static const std::vector<unsigned char> bytes = [] {
        const DataStorage::PixelPlane plane =
            Photo::plane(3, false, DataStorage::PixelFormat(Photo::kRGB, DataStorage::TypeU8), {});
        QByteArray file;
        QBuffer device(&file);
        device.open(QIODevice::ReadWrite);
        PsdFileStruct psd(&device, 1);
        psd.WriteLong(0x38425053); // "8BPS"
        psd.WriteWord(1);
        // The length is passed explicitly because the reserved bytes are zeros, which would end a
        // C string at once.
        psd.WriteBuffer(reinterpret_cast<const unsigned char*>("\0\0\0\0\0\0"), 6);
        psd.WriteWord(3);
        // Height comes before width in this header; swapping them would still give the same pixel
        // count but the wrong rows.
        psd.WriteLong(Photo::kHeight);
        psd.WriteLong(Photo::kWidth);
        psd.WriteWord(8);
        psd.WriteWord(3);
        psd.WriteLong(0);  // colour mode data
        // The length must match what WriteResolutionInfo puts out: signature 4, id 2, empty name
        // 2, size 4 and 16 bytes of data make 28. A different number would shift the sections
        // after it.
        psd.WriteLong(28); // image resources: the resolution alone
        psd.WriteResolutionInfo();
        psd.WriteLong(0); // layer and mask information
        psd.WriteImage<unsigned char, SaveArray8>(plane, false, PSDPackBits, nullptr);
        return std::vector<unsigned char>(file.begin(), file.end());
    }();
    return bytes;
}

void BM_DecodedMemcpy(benchmark::State& state)
{
    static const std::vector<unsigned char> bytes = Photo::pixels(3);
    runMemcpy(state, bytes);
}

void BM_LoadPlane(benchmark::State& state)
{
    const std::vector<unsigned char>& bytes = psdFile();
    // fromRawData does not copy, so the array is valid only as long as the vector behind it; that
    // one is static and outlives the benchmark.
    QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    const FileFormatPSD format;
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
    // Counts decoded samples, one byte for each of three channels, and not the packed size of the
    // file.
    setBytes(state, Photo::kPixels * 3);
}

// The reference name is the group followed by the name registered on the next line; the two have
// to stay in step.
const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "memcpy");
    Nurvo::Bench::registerIn(kGroup, "memcpy", BM_DecodedMemcpy);
    Nurvo::Bench::registerIn(kGroup, "load_plane", BM_LoadPlane);
    return true;
}();

} // namespace
