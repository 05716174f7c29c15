// The camera RAW row codecs on a 6000 × 4000 frame of 14-bit samples, in megapixels per second,
// each against memcpy of the decoded samples in the same run: lossless JPEG and the Nikon
// Huffman coding.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/codecs/DngJpegCodec.h"
#include "fileformat/codecs/NikonCodecs.h"

#include "LosslessJpegWriter.h"
#include "MakerRawWriter.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Nurvo::Document::FileFormat;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr std::size_t kSamples = std::size_t(kWidth) * kHeight;
const std::string kGroup = "raw_14bit/";

// A sensor-like frame: smooth light with a little noise, two interleaved colour planes per row
// as a Bayer row stores them.
const std::vector<unsigned short>& frame()
{
    static const std::vector<unsigned short> samples = [] {
        std::vector<unsigned short> s(kSamples);
        std::mt19937 rng(14);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int light = 2000 + (x * 7 + y * 3) % 6000 + ((x & 1) ? 900 : 0);
                s[std::size_t(y) * kWidth + std::size_t(x)] = static_cast<unsigned short>((light + int(rng() % 64)) & 0x3FFF);
            }
        return s;
    }();
    return samples;
}

const QByteArray& losslessJpeg()
{
    static const QByteArray data = [] {
        Nurvo::Test::LosslessJpeg jpeg;
        jpeg.precision = 14;
        jpeg.components = 2;
        jpeg.width = kWidth / 2;
        jpeg.height = kHeight;
        jpeg.predictor = 1;
        jpeg.samples = frame();
        return jpeg.encode();
    }();
    return data;
}

// The 14-bit lossless Nikon coding (tree 5) of the same frame.
constexpr int kNikonStart[4] = {8192, 8192, 8192, 8192};
const QByteArray& nikonHuffman()
{
    static const QByteArray data = Nurvo::Test::nikonStream(frame(), kWidth, std::vector<unsigned>(kHeight, 5), kNikonStart);
    return data;
}

void setRate(benchmark::State& state)
{
    state.counters["MP/s"] = benchmark::Counter(double(kSamples) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Memcpy(benchmark::State& state)
{
    const std::vector<unsigned short>& src = frame();
    std::vector<unsigned short> out(kSamples);
    for (auto _ : state) {
        std::memcpy(out.data(), src.data(), kSamples * sizeof(unsigned short));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    setRate(state);
}

// Row by row through the strip codec, as a reader of a striped file asks.
void BM_LosslessJpeg(benchmark::State& state)
{
    QByteArray file = losslessJpeg();
    std::vector<unsigned short> out(kSamples);
    for (auto _ : state) {
        QBuffer device(&file);
        device.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&device, 0x4949);
        stream.SetCodec(std::make_shared<Codecs::StripJpegCodec>(&stream, false));
        stream.GetCodec()->Reset();
        for (int y = 0; y < kHeight; ++y) {
            if (stream.ReadDecoded(out.data() + std::size_t(y) * kWidth, kWidth) != kWidth) {
                state.SkipWithError("short row");
                break;
            }
        }
        if (out != frame())
            state.SkipWithError("decoded samples differ");
        benchmark::DoNotOptimize(out.data());
    }
    setRate(state);
}

// One request per image row, as the NEF reader asks, through an identity curve.
void BM_NikonHuffman(benchmark::State& state)
{
    QByteArray file = nikonHuffman();
    std::vector<unsigned short> curve(16384);
    for (std::size_t k = 0; k < curve.size(); ++k)
        curve[k] = static_cast<unsigned short>(k);
    std::vector<unsigned short> out(kSamples);
    for (auto _ : state) {
        QBuffer device(&file);
        device.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&device, 0x4949);
        unsigned short start[4] = {8192, 8192, 8192, 8192};
        stream.SetCodec(std::make_shared<Codecs::NikonHuffmanCodec>(&stream, 5u, 0u, start, curve));
        for (int y = 0; y < kHeight; ++y) {
            if (stream.ReadDecoded(out.data() + std::size_t(y) * kWidth, kWidth) != kWidth) {
                state.SkipWithError("short row");
                break;
            }
        }
        if (out != frame())
            state.SkipWithError("decoded samples differ");
        benchmark::DoNotOptimize(out.data());
    }
    setRate(state);
}

const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "memcpy");
    Nurvo::Bench::registerIn(kGroup, "memcpy", BM_Memcpy);
    Nurvo::Bench::registerIn(kGroup, "lossless_jpeg", BM_LosslessJpeg);
    Nurvo::Bench::registerIn(kGroup, "nikon_huffman", BM_NikonHuffman);
    return true;
}();

} // namespace
