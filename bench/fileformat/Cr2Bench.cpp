// Loading a 6000 × 4000 CR2 of 14-bit samples in two slices, written by the RAW test kit,
// through the format manager (decoding and the whole development to 16-bit sRGB), against the
// lossless-JPEG decoding of its raw image alone in the same run. Run on two cores
// (taskset -c 0,1); the goal is 3 s for the load. The peak resident memory is printed beside it.
#include "common/BenchData.h"
#include "common/BenchRatio.h"
#include "RawSceneBench.h"

#include "../../tests/fileformat/raw/kit/Cr2Writer.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatManager.h"
#include "fileformat/raw/cr2/Cr2FileStruct.h"

#include <QBuffer>

#include <benchmark/benchmark.h>


#include <vector>

using namespace Nurvo;
using namespace Nurvo::Document::FileFormat;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
const std::string kGroup = "cr2_load/";

// Patches under a soft light with fine texture, inside the sensor's margins.
const QByteArray& cr2Bytes()
{
    static const QByteArray bytes = [] {
        RawKit::Cr2File f;
        f.modelId = 0x12345678;
        f.left = 24;
        f.top = 12;
        f.right = 0;
        f.bottom = 0;
        RawKit::Cr2Raw& raw = f.raw;
        raw.width = kWidth + f.left;
        raw.height = kHeight + f.top;
        raw.precision = 14;
        raw.samples.resize(std::size_t(raw.width) * std::size_t(raw.height));
        for (int y = 0; y < raw.height; ++y)
            for (int x = 0; x < raw.width; ++x) {
                const bool image = x >= f.left && y >= f.top;
                raw.samples[std::size_t(y) * std::size_t(raw.width) + std::size_t(x)] =
                    uint16_t(image ? 2048 + Nurvo::Bench::rawSceneSample(x, y, kWidth + kHeight, 12000) : 2048);
            }
        raw.slices = RawKit::cr2Slices(raw.width, 2, 2);
        return RawKit::cr2File(f);
    }();
    return bytes;
}

// The raw image's decoding alone: the header, then every sample through the codec.
void BM_DecodeRawImage(benchmark::State& state)
{
    QByteArray bytes = cr2Bytes();
    const quint64 samples = quint64(kWidth + 24) * quint64(kHeight + 12);
    std::vector<unsigned short> out(samples);
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        Cr2FileStruct cr2(&device);
        const PContainerNode root;
        if (!cr2.ReadMetaData(root)) {
            state.SkipWithError("the kit file has no raw image");
            break;
        }
        cr2.SetCodec();
        if (cr2.ReadDecoded(out.data(), unsigned(samples)) != int(samples))
            state.SkipWithError("the raw image decoded short");
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_ManagerLoad(benchmark::State& state)
{
    Nurvo::Bench::runManagerLoad(state, cr2Bytes(), "cr2");
    Nurvo::Bench::setPeakMemory(state);
}

const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "decode_raw_image");
    Nurvo::Bench::registerIn(kGroup, "decode_raw_image", BM_DecodeRawImage);
    Nurvo::Bench::registerIn(kGroup, "manager_load", BM_ManagerLoad);
    return true;
}();

} // namespace
