// The byte stream and the PNG Deflate codec over 64 MB, each against its reference in the same
// run: an "MM" 16-bit array read (one device read and one byte-reversal pass) against memcpy of
// the same bytes, and PngZipCodec row decoding against one zlib uncompress of the same data.
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/codecs/PngZipCodec.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using Nurvo::Bench::photoBytes;
using Nurvo::Bench::runMemcpy;
using Nurvo::Bench::setBytes;

namespace {

// 64 MB: rows of 8192 bytes (a PNG scanline of 2730 RGB pixels and its filter byte, rounded).
constexpr int kRowBytes = 8192;
constexpr int kRows = 8192;
// 8192 x 8192 = 67,108,864 bytes. The cast makes the multiplication run in size_t rather than int.
constexpr std::size_t kBytes = std::size_t(kRowBytes) * kRows;
const std::string kStreamGroup = "stream_mm16/";
const std::string kInflateGroup = "pngzip_decode/";

const std::vector<unsigned char>& source()
{
    // 8192 / 4 = 2048 pixels of 4 bytes give rows of 8192 bytes, so the buffer holds kBytes in
    // total, the length the decoding benchmarks expect back.
    static const std::vector<unsigned char> bytes = photoBytes(kRowBytes / 4, kRows, 4);
    return bytes;
}

const std::vector<unsigned char>& compressed()
{
    static const std::vector<unsigned char> data = [] {
        const std::vector<unsigned char>& src = source();
        // compressBound gives the worst-case length to allocate. compress2 then replaces size with
        // the length actually written, and the resize cuts off the unused tail.
        uLongf size = compressBound(uLong(src.size()));
        std::vector<unsigned char> out(size);
        compress2(out.data(), &size, src.data(), uLong(src.size()), Z_DEFAULT_COMPRESSION);
        out.resize(size);
        return out;
    }();
    return data;
}

void BM_StreamMemcpy(benchmark::State& state)
{
    runMemcpy(state, source());
}

void BM_StreamReadMM16(benchmark::State& state)
{
    const std::vector<unsigned char>& src = source();
    QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(src.data()), int(src.size()));
    // Two bytes per word: 33,554,432 words, allocated outside the timing.
    std::vector<unsigned short> words(kBytes / 2);
    for (auto _ : state) {
        QBuffer device(&file);
        device.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&device, BaseReadWrite::OrderMM);
        // ReadBuffer is given a count of words, not bytes, and its result is compared with the
        // same count.
        if (stream.ReadBuffer(words.data(), qint64(words.size())) != qint64(words.size()))
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(words.data());
        benchmark::ClobberMemory();
    }
    setBytes(state, kBytes);
}

void BM_Uncompress(benchmark::State& state)
{
    const std::vector<unsigned char>& zipped = compressed();
    std::vector<unsigned char> out(kBytes);
    for (auto _ : state) {
        // uncompress reads size as the capacity of the output and overwrites it with the length
        // produced, so it is set again each round. A result of any length other than kBytes counts
        // as a failure.
        uLongf size = uLongf(out.size());
        if (uncompress(out.data(), &size, zipped.data(), uLong(zipped.size())) != Z_OK || size != kBytes)
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    setBytes(state, kBytes);
}

void BM_PngZipRows(benchmark::State& state)
{
    const std::vector<unsigned char>& zipped = compressed();
    QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(zipped.data()), int(zipped.size()));
    std::vector<unsigned char> out(kBytes);
    for (auto _ : state) {
        // Decoding moves forward through the data, so device, stream and codec are all rebuilt
        // each round, within the timing. The codec holds a pointer to the stream it is set on, and
        // the stream one to the device; the declaration order destroys the stream before the
        // device.
        QBuffer device(&file);
        device.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&device, BaseReadWrite::OrderMM);
        stream.SetCodec(std::make_shared<Codecs::PngZipCodec>(&stream, false, -1));
        for (int y = 0; y < kRows; ++y) {
            // Row y lands at y * 8192, so the last one, 8191, ends exactly at kBytes. Every call
            // must deliver a full row.
            if (stream.ReadDecoded(out.data() + std::size_t(y) * kRowBytes, kRowBytes) != kRowBytes) {
                state.SkipWithError("short row");
                // This leaves the row loop only; the benchmark loop ends at its next check because
                // of the reported error.
                break;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Counts decoded bytes, not compressed ones, as BM_Uncompress does, so the two throughputs
    // compare directly.
    setBytes(state, kBytes);
}

// Each group name passed to setReference must match the one used to register its members, and the
// reference is the full name, prefix included.
const bool kRegistered = [] {
    Nurvo::Bench::setReference(kStreamGroup, kStreamGroup + "memcpy");
    Nurvo::Bench::registerIn(kStreamGroup, "memcpy", BM_StreamMemcpy);
    Nurvo::Bench::registerIn(kStreamGroup, "read_buffer", BM_StreamReadMM16);
    Nurvo::Bench::setReference(kInflateGroup, kInflateGroup + "uncompress");
    Nurvo::Bench::registerIn(kInflateGroup, "uncompress", BM_Uncompress);
    Nurvo::Bench::registerIn(kInflateGroup, "rows", BM_PngZipRows);
    return true;
}();

} // namespace
