// The Olympus, Pentax and Leaf row codecs over hostile bytes.
//   build-fuzz/fuzz/fileformat/OlympusPentaxLeafFuzz -max_total_time=300 -timeout=5 <corpus folder>
//
// Input: byte 0 picks the codec (modulo 3), bytes 1-2 the request length and bytes 3-4 the
// Olympus width (little-endian); for Pentax bytes 5-20 are the 16 code-length counts, byte 21 the
// number of symbols and the symbols follow; the rest is the data (for Leaf the whole JPEG). Rows
// are exactly as long as asked, so AddressSanitizer catches a codec that writes past `count`.
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/codecs/OlympusPentaxLeafCodecs.h"

#include <QBuffer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    const unsigned which = data[0] % 3;
    const int count = data[1] | ((data[2] & 0x1F) << 8);
    const unsigned width = data[3] | ((data[4] & 0x1F) << 8);
    std::size_t at = 5;
    std::vector<unsigned char> counts, symbols;
    if (which == 1) {
        if (size < at + 17)
            return 0;
        counts.assign(data + at, data + at + 16);
        const std::size_t n = std::min<std::size_t>(data[at + 16], size - at - 17);
        symbols.assign(data + at + 17, data + at + 17 + n);
        at += 17 + n;
    }
    QByteArray bytes(reinterpret_cast<const char*>(data + at), int(size - at));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&device, 0x4949);
    switch (which) {
    case 0: stream.SetCodec(std::make_shared<OlympusHuffmanCodec>(&stream, width)); break;
    case 1: stream.SetCodec(std::make_shared<PentaxHuffmanCodec>(&stream, counts, symbols)); break;
    default: stream.SetCodec(std::make_shared<LeafJpegCodec>(&stream)); break;
    }
    std::vector<unsigned short> row(static_cast<std::size_t>(count));
    for (int r = 0; r < 300; ++r) {
        const int got = stream.ReadDecoded(row.data(), unsigned(count));
        if (got < 0 || got > count)
            std::abort();
        if (got == 0)
            break;
    }
    return 0;
}
