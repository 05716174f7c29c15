// Loading a 24-megapixel uncompressed 16-bit RGB TIFF and a 32-bit float one through the format
// manager (directories, the strip walk into the plane, the alpha fill), each against memcpy of
// its decoded bytes, in the same run.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "tests/fileformat/tiff/TiffReadTestSupport.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using Nurvo::Bench::runMemcpy;
using Nurvo::Bench::setBytes;

namespace {

// Generated 8-bit samples are widened, cut into uncompressed strips and wrapped in a TIFF held in
// memory, which the timed loop then loads through the format manager. One flag, `real`, picks the
// 16-bit or the float variant all the way through. Samples and files are built on first use and
// kept, so the memcpy reference reads the same bytes that the loaded file contains.
constexpr unsigned kWidth = 6000;
constexpr unsigned kHeight = 4000;
constexpr unsigned kRowsPerStrip = 16;

// The decoded samples: photo-like 8-bit ramps widened to 16 bits or to floats from 0 to 1.
const std::vector<unsigned char>& samples(bool real)
{
    static const std::vector<unsigned char> bytes8 = Nurvo::Bench::photoBytes(int(kWidth), int(kHeight), 3);
    static std::vector<unsigned char> words, floats;
    std::vector<unsigned char>& out = real ? floats : words;
    // Only the requested variant is filled, so a run filtered to one group does not build the
    // other's buffer; later calls find it filled and return at once.
    if (out.empty()) {
        out.resize(bytes8.size() * (real ? 4 : 2));
        for (std::size_t i = 0; i < bytes8.size(); ++i) {
            if (real) {
                const float v = float(bytes8[i]) / 255.f;
                std::memcpy(out.data() + 4 * i, &v, 4);
            } else {
                // Multiplying by 257 repeats the byte in both halves, and the index varies the
                // result between neighbours: byte 100 at i = 3 gives 25700 + 3 = 25703.
                const unsigned short v = static_cast<unsigned short>(bytes8[i] * 257 + (i & 0xFF));
                std::memcpy(out.data() + 2 * i, &v, 2);
            }
        }
    }
    return out;
}

const QByteArray& tiffFile(bool real)
{
    static QByteArray files[2];
    QByteArray& file = files[real ? 1 : 0];
    if (file.isEmpty()) {
        using namespace Nurvo::Test;
        const unsigned bits = real ? 32 : 16;
        const std::vector<unsigned char>& data = samples(real);
        // For 16 bits this is 6000 × 3 × 2 × 16 = 576,000 bytes, for floats twice that. It must
        // agree with the rows-per-strip tag (278) below.
        const std::size_t stripBytes = std::size_t(kWidth) * 3 * (bits / 8) * kRowsPerStrip;
        TiffDir d;
        d.tags = {{256, Long, {kWidth}}, {257, Long, {kHeight}}, {258, Short, {bits, bits, bits}},
                  {259, Short, {1}},     {262, Short, {2}},      {277, Short, {3}},
                  {278, Long, {kRowsPerStrip}}};
        // Tag 339 is the sample format, and 3 means IEEE floating point; without it 32-bit samples
        // count as unsigned integers. Appending it last keeps the tags in the ascending order TIFF
        // requires.
        if (real)
            d.tags.push_back({339, Short, {3, 3, 3}});
        for (std::size_t at = 0; at < data.size(); at += stripBytes)
            d.chunks.push_back(QByteArray(reinterpret_cast<const char*>(data.data() + at),
                                          int(std::min(stripBytes, data.size() - at))));
        file = TiffFileMaker().Make({d});
    }
    return file;
}

void load(benchmark::State& state, bool real)
{
    QByteArray content = tiffFile(real);
    const FileFormatManager manager(nullptr);
    for (auto _ : state) {
        QBuffer buffer(&content);
        buffer.open(QIODevice::ReadOnly);
        // A new plane for each iteration, so its set-up and release are part of the measured load.
        Nurvo::DataStorage::PixelPlane plane;
        Nurvo::Document::shared_ptr<Nurvo::Document::MetaData> meta;
        // The width test also rejects a load that reports success but leaves a plane of another
        // size.
        if (!manager.LoadPlane(&buffer, QStringLiteral("tif"), plane, meta, nullptr, nullptr)
            || plane.width() != int(kWidth)) {
            state.SkipWithError("load failed");
            return;
        }
        benchmark::DoNotOptimize(plane.width());
    }
    // The decoded size, not the file's, so that the rate compares with memcpy of the same samples.
    setBytes(state, samples(real).size());
}

void BM_Memcpy16(benchmark::State& state) { runMemcpy(state, samples(false)); }
void BM_Load16(benchmark::State& state) { load(state, false); }
void BM_MemcpyFloat(benchmark::State& state) { runMemcpy(state, samples(true)); }
void BM_LoadFloat(benchmark::State& state) { load(state, true); }

// Each variant gets a group and a memcpy reference of its own, because the decoded sizes differ:
// 144,000,000 bytes against 288,000,000.
const bool kRegistered = [] {
    const std::string words = "tiff_load_16bit/", floats = "tiff_load_float/";
    Nurvo::Bench::setReference(words, words + "memcpy");
    Nurvo::Bench::registerIn(words, "memcpy", BM_Memcpy16);
    Nurvo::Bench::registerIn(words, "load", BM_Load16);
    Nurvo::Bench::setReference(floats, floats + "memcpy");
    Nurvo::Bench::registerIn(floats, "memcpy", BM_MemcpyFloat);
    Nurvo::Bench::registerIn(floats, "load", BM_LoadFloat);
    return true;
}();

} // namespace
