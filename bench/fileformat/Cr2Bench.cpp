// Loading a 6000 × 4000 CR2 of 14-bit samples in two slices, written by the RAW test kit,
// through the format manager (decoding and the whole development to 16-bit sRGB), against the
// lossless-JPEG decoding of its raw image alone in the same run. Run on two cores
// (taskset -c 0,1); the goal is 3 s for the load. The peak resident memory is printed beside it.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include "../../tests/fileformat/raw/kit/Cr2Writer.h"

#include "cmm/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/MetaData.h"
#include "fileformat/FileFormatManager.h"
#include "fileformat/raw/cr2/Cr2FileStruct.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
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
                const double light = 0.3 + 0.4 * double(x + y) / double(kWidth + kHeight) + 0.03 * std::sin(x * 0.37) * std::cos(y * 0.23);
                const double base = ((x / 300 + y / 300) % 4 + 1) * 0.15 * ((x % 2) + (y % 2) + 1) / 3.0;
                raw.samples[std::size_t(y) * std::size_t(raw.width) + std::size_t(x)] =
                    uint16_t(image ? 2048 + std::lround(12000 * base * light) : 2048);
            }
        raw.slices = RawKit::cr2Slices(raw.width, 2, 2);
        return RawKit::cr2File(f);
    }();
    return bytes;
}

void setPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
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
    QByteArray bytes = cr2Bytes();
    FileFormatManager manager;
    manager.SetSilentMode(true);
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        DataStorage::PixelPlane plane;
        Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
        if (!manager.LoadPlane(&device, "cr2", plane, meta, nullptr, nullptr))
            state.SkipWithError(manager.LastError().toStdString().c_str());
        benchmark::DoNotOptimize(plane.channelReadOnly(DataStorage::Red));
    }
    setPeakMemory(state);
}

const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "decode_raw_image");
    Nurvo::Bench::registerIn(kGroup, "decode_raw_image", BM_DecodeRawImage);
    Nurvo::Bench::registerIn(kGroup, "manager_load", BM_ManagerLoad);
    return true;
}();

} // namespace
