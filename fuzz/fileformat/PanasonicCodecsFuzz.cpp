// The Panasonic row codecs over hostile bytes.
//   build-fuzz/fuzz/fileformat/PanasonicCodecsFuzz -max_total_time=300 -timeout=5 <corpus folder>
//
// Input: byte 0 picks the codec (bit 0), the byte order (bit 1) and the split (bits 2-3: 0, 8200,
// 0x4000 or a value past it); byte 1 is the bit depth; bytes 2-3 the row length (little-endian);
// the rest is the data. Rows are exactly as long as asked, so AddressSanitizer catches a codec
// that writes past `count`.
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/codecs/PanasonicCodecs.h"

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
    constexpr unsigned kSplits[] = {0, 8200, 0x4000, 0x9000};
    const unsigned short order = (data[0] & 2) ? 0x4D4D : 0x4949;
    const unsigned split = kSplits[(data[0] >> 2) & 3];
    const int count = data[2] | (data[3] << 8);
    QByteArray bytes(reinterpret_cast<const char*>(data + 4), int(size - 4));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&device, order);
    if (data[0] & 1)
        stream.SetCodec(std::make_shared<PanasonicUnpacked>(&stream, data[1]));
    else
        stream.SetCodec(std::make_shared<PanasonicCodec>(&stream, split));
    try {
        std::vector<unsigned short> row(static_cast<std::size_t>(count));
        for (int i = 0; i < 64; ++i) {
            const int got = stream.ReadDecoded(row.data(), unsigned(count));
            if (got > count)
                std::abort();
            if (got < count || count == 0)
                break;
        }
    } catch (const FileFormatError&) {
    }
    return 0;
}
