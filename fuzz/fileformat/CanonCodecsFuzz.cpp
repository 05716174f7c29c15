// The Canon row codecs over hostile bytes.
//   build-fuzz/fuzz/fileformat/CanonCodecsFuzz -max_total_time=300 -timeout=5 <corpus folder>
//
// Input: byte 0 picks the codec (low 2 bits: CR2, CRW, CRW with low bits, 10-bit) and the byte
// order (bit 2); byte 1 holds the CR2 samples per MCU (low 3 bits) and extra luma count (bits
// 3-5), or the CRW table (low 2 bits); bytes 2-3 the CR2 columns or the CRW width, bytes 4-5 the
// CR2 initial predictor or the CRW height, bytes 6-7 the request size and bytes 8-9 the length
// of the CR2 table payload that follows (all little-endian); the rest is the data. Rows are
// exactly as long as asked, so AddressSanitizer catches a codec that writes past `count`.
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/codecs/CanonCodecs.h"

#include <QBuffer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;

namespace {
constexpr int kMaxRequests = 32;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 10)
        return 0;
    const unsigned which = data[0] & 3;
    const unsigned short order = (data[0] & 4) ? 0x4D4D : 0x4949;
    const unsigned word1 = data[2] | (data[3] << 8);
    const unsigned word2 = data[4] | (data[5] << 8);
    const int count = data[6] | (data[7] << 8);
    const std::size_t dhtSize = std::min<std::size_t>(data[8] | (data[9] << 8), size - 10);
    const std::vector<unsigned char> dht(data + 10, data + 10 + dhtSize);
    QByteArray bytes(reinterpret_cast<const char*>(data + 10 + dhtSize), int(size - 10 - dhtSize));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&device, order);
    switch (which) {
    case 0:
        stream.SetCodec(std::make_shared<CanonHuffmanCodec>(&stream, dht, int(word2), word1, data[1] & 7u,
                                                            (data[1] >> 3) & 7u));
        break;
    case 1: stream.SetCodec(std::make_shared<CRWHuffmanCodec>(&stream, word1, data[1] & 3u)); break;
    case 2: stream.SetCodec(std::make_shared<CRWHuffmanCodec>(&stream, word1, word2, data[1] & 3u)); break;
    default: stream.SetCodec(std::make_shared<Canon10Bit>(&stream)); break;
    }
    // The CR2 codec's block road must give what its byte road gives, request by request.
    QBuffer byteDevice(&bytes);
    byteDevice.open(QIODevice::ReadOnly);
    BaseReadWrite byteStream(&byteDevice, order);
    if (which == 0) {
        auto codec = std::make_shared<CanonHuffmanCodec>(&byteStream, dht, int(word2), word1, data[1] & 7u,
                                                         (data[1] >> 3) & 7u);
        codec->SetBlockReads(false);
        byteStream.SetCodec(codec);
    }
    std::vector<unsigned short> row(static_cast<std::size_t>(count));
    std::vector<unsigned short> byteRow(static_cast<std::size_t>(count));
    for (int i = 0; i < kMaxRequests; ++i) {
        const int got = stream.ReadDecoded(row.data(), unsigned(count));
        if (got > count || got < 0)
            std::abort();
        if (which == 0 && (byteStream.ReadDecoded(byteRow.data(), unsigned(count)) != got ||
                           !std::equal(row.begin(), row.begin() + got, byteRow.begin()) ||
                           byteStream.Position() != stream.Position()))
            std::abort();
        if (got < count || count == 0)
            break;
    }
    return 0;
}
