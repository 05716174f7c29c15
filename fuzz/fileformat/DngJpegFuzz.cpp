// The lossless JPEG row codecs over hostile bytes.
//   fuzz/fileformat/make_dng_jpeg_corpus.py <corpus folder>
//   build-fuzz/fuzz/fileformat/DngJpegFuzz -max_total_time=300 -timeout=5 <corpus folder>
//
// Input: byte 0 picks tile or strip (bit 0), the 1.0 version flag (bit 1) and 8-bit rows (bit 2);
// bytes 1-2 the request length (little-endian); the rest is the JPEG data. Requests are exactly
// as long as asked, so AddressSanitizer catches a codec that stores past `count`.
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/codecs/DngJpegCodec.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;

namespace {

constexpr int kMaxRequests = 64;

template <class T>
void decode(BaseReadWrite& stream, int count)
{
    std::vector<T> row(static_cast<std::size_t>(count));
    for (int i = 0; i < kMaxRequests; ++i) {
        const int got = stream.ReadDecoded(row.data(), unsigned(count));
        if (got > count)
            std::abort();
        if (got < count || count == 0)
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const bool tile = data[0] & 1;
    const bool version = data[0] & 2;
    const bool bytes = data[0] & 4;
    const int count = data[1] | (data[2] << 8);
    QByteArray content(reinterpret_cast<const char*>(data + 3), int(size - 3));
    QBuffer device(&content);
    device.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&device, 0x4949);
    if (tile)
        stream.SetCodec(std::make_shared<TileJpegCodec>(&stream, version));
    else
        stream.SetCodec(std::make_shared<StripJpegCodec>(&stream, version));
    try {
        stream.GetCodec()->Reset();
    } catch (const FileFormatError&) {
        // A damaged header: the reader reports it; decoding must still be harmless.
    }
    if (bytes)
        decode<unsigned char>(stream, count);
    else
        decode<unsigned short>(stream, count);
    return 0;
}
