// The Samsung row codecs over hostile bytes.
//   build-fuzz/fuzz/fileformat/SamsungCodecsFuzz -max_total_time=300 -timeout=5 <corpus folder>
//
// Input: byte 0 picks the codec (0 Huffman, 1 the 32768 coding, 2 the 32773 coding; modulo 3),
// byte 1 the number of strips (each starts with Reset), bytes 2-3 the row length (little-endian);
// the rest is the data, read little-endian as the reader does. Rows are exactly as long as
// asked, so AddressSanitizer catches a codec that writes past `count`.
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/codecs/SamsungCodecs.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const int strips = 1 + (data[1] & 3);
    const int count = data[2] | (data[3] << 8);
    QByteArray bytes(reinterpret_cast<const char*>(data + 4), int(size - 4));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&device, 0x4949);
    switch (data[0] % 3) {
    case 0: stream.SetCodec(std::make_shared<SamsungHuffmanCodec>(&stream)); break;
    case 1: stream.SetCodec(std::make_shared<SamsungCodec>(&stream)); break;
    default: stream.SetCodec(std::make_shared<SamsungCodec5>(&stream)); break;
    }
    try {
        std::vector<unsigned short> row(static_cast<std::size_t>(count));
        for (int s = 0; s < strips; ++s) {
            stream.GetCodec()->Reset();
            for (int i = 0; i < 16; ++i) {
                const int got = stream.ReadDecoded(row.data(), unsigned(count));
                if (got > count)
                    std::abort();
                if (got < count || count == 0)
                    break;
            }
        }
    } catch (const FileFormatError&) {
    }
    return 0;
}
