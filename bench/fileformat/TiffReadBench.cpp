// Loading a 24-megapixel RGB LZW TIFF with its preview in one pass (directories, LZW, the
// strip walk into the image and the preview plane), against LZW decoding of the same strips
// alone and memcpy of the decoded bytes, in the same run.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include "datastorage/plane/PixelPlane.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/codecs/BaseCodec.h"
#include "fileformat/tiff/TiffFileStruct.h"
#include "tests/fileformat/tiff/TiffReadTestSupport.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using Nurvo::Bench::photoBytes;
using Nurvo::Bench::runMemcpy;
using Nurvo::Bench::setBytes;

namespace {

// The generated image is compressed into separate strips, which are then assembled into one TIFF
// in memory; image(), strips() and tiffFile() each build their result from the one before, once
// per process. Both TIFF benchmarks read that same file: one only decodes its strips into a flat
// buffer, the other also parses the directories and fills an image and a preview. The gap between
// their figures is thus the cost of loading beyond LZW.
constexpr unsigned kWidth = 6000;
constexpr unsigned kHeight = 4000;
constexpr unsigned kRowsPerStrip = 16;
constexpr std::size_t kRowBytes = std::size_t(kWidth) * 3;
constexpr std::size_t kBytes = kRowBytes * kHeight;
const std::string kGroup = "tiff_load/";

const std::vector<unsigned char>& image()
{
    static const std::vector<unsigned char> bytes = photoBytes(int(kWidth), int(kHeight), 3);
    return bytes;
}

// Serves the encoding side only; the readers take these values from the tags that tiffFile()
// writes, so a change here has to be repeated there.
void describe(TiffFileStruct& file)
{
    file.width = kWidth;
    file.height = kHeight;
    file.rowsPerStrip = kRowsPerStrip;
    file.bitsPerSample = 8;
    file.samplesPerPixel = 3;
    file.compression = 5;
    file.photometric = 2;
}

// The LZW strips, encoded by our own codec.
const std::vector<QByteArray>& strips()
{
    static const std::vector<QByteArray> out = [] {
        std::vector<QByteArray> result;
        for (unsigned y0 = 0; y0 < kHeight; y0 += kRowsPerStrip) {
            QByteArray data;
            QBuffer buffer(&data);
            buffer.open(QIODevice::ReadWrite);
            // A new structure and codec for every strip make each one an independent LZW stream
            // with its own byte array, ready to be used as a chunk of the file.
            TiffFileStruct file(&buffer, 0x4949);
            describe(file);
            file.SetCodec();
            // Assumes full strips: the last starts at row 3984 and ends at 3999. A height that is
            // not a multiple of 16 would read past the image.
            for (unsigned y = y0; y < y0 + kRowsPerStrip; ++y)
                file.WriteEncoded(image().data() + std::size_t(y) * kRowBytes, unsigned(kRowBytes));
            // Must come before the array is stored, so that output the codec still holds back is
            // part of the strip.
            file.GetCodec()->FlushData();
            result.push_back(data);
        }
        return result;
    }();
    return out;
}

const QByteArray& tiffFile()
{
    static const QByteArray file = [] {
        Nurvo::Test::TiffDir d;
        d.tags = {{256, Nurvo::Test::Long, {kWidth}}, {257, Nurvo::Test::Long, {kHeight}},
                  {258, Nurvo::Test::Short, {8, 8, 8}}, {259, Nurvo::Test::Short, {5}},
                  {262, Nurvo::Test::Short, {2}},       {277, Nurvo::Test::Short, {3}},
                  {278, Nurvo::Test::Long, {kRowsPerStrip}}};
        d.chunks = strips();
        return Nurvo::Test::TiffFileMaker().Make({d});
    }();
    return file;
}

void BM_Memcpy(benchmark::State& state) { runMemcpy(state, image()); }

void BM_LzwStrips(benchmark::State& state)
{
    QByteArray content = tiffFile();
    std::vector<unsigned char> out(kBytes);
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    TiffFileStruct file(&buffer);
    // Done once, outside the timed loop, so directory parsing is not counted here. It supplies the
    // chunk offsets and the fields that SetCodec() relies on below.
    if (!file.ReadMetaData(PContainerNode())) {
        state.SkipWithError("unreadable file");
        return;
    }
    for (auto _ : state) {
        file.SetCodec();
        for (std::size_t strip = 0; strip < file.chunkOffsets.size(); ++strip) {
            file.Seek(file.chunkOffsets[strip]);
            // The strips were encoded independently, so decoding has to start afresh after each
            // seek.
            file.GetCodec()->Reset();
            for (unsigned r = 0; r < kRowsPerStrip; ++r) {
                unsigned char* row = out.data() + (strip * kRowsPerStrip + r) * kRowBytes;
                if (file.ReadDecoded(row, unsigned(kRowBytes)) != int(kRowBytes)) {
                    state.SkipWithError("short row");
                    return;
                }
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    setBytes(state, kBytes);
}

void BM_LoadWithPreview(benchmark::State& state)
{
    QByteArray content = tiffFile();
    for (auto _ : state) {
        QBuffer buffer(&content);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct file(&buffer);
        // Inside the loop, unlike in BM_LzwStrips(), because parsing the directories belongs to
        // the cost of a load.
        if (!file.ReadMetaData(PContainerNode())) {
            state.SkipWithError("unreadable file");
            return;
        }
        Nurvo::DataStorage::PixelPlane plane, preview;
        file.ReadImage(plane, preview, TwoMaxThumbnailSize, nullptr);
        benchmark::DoNotOptimize(plane.width());
        // Guards the meaning of the figure: 6000 / 8 = 750, and a preview of another width would
        // mean a different amount of reduction work.
        if (preview.width() != int(kWidth / 8)) {
            state.SkipWithError("preview not reduced by 8");
            return;
        }
    }
    // Only the full image's 72,000,000 bytes are counted, not the preview's, which keeps the rate
    // comparable with the other two.
    setBytes(state, kBytes);
}

// Initialised after kGroup, which it uses, because it is defined further down in the same source
// file.
const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "memcpy");
    Nurvo::Bench::registerIn(kGroup, "memcpy", BM_Memcpy);
    Nurvo::Bench::registerIn(kGroup, "lzw_strips", BM_LzwStrips);
    Nurvo::Bench::registerIn(kGroup, "load_with_preview", BM_LoadWithPreview);
    return true;
}();

} // namespace
