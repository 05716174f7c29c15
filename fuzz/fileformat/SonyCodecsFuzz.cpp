// The Sony row codecs over hostile bytes.
//   build-fuzz/fuzz/fileformat/SonyCodecsFuzz -max_total_time=300 -timeout=5 <corpus folder>
//
// Input: byte 0 picks the codec (bit 0), bytes 1-2 the request length (little-endian), byte 3 the
// number of curve points (0 to 7) whose 16-bit values follow; the rest is the data. Rows are
// exactly as long as asked, so AddressSanitizer catches a codec that writes past `count`.
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/codecs/SonyCodecs.h"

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
    const int count = data[1] | ((data[2] & 0x1F) << 8);
    const std::size_t points = data[3] & 7;
    if (size < 4 + 2 * points)
        return 0;
    std::vector<unsigned int> curve;
    for (std::size_t i = 0; i < points; ++i)
        curve.push_back((data[4 + 2 * i] | (data[5 + 2 * i] << 8)) & 0xFFF);
    const std::size_t at = 4 + 2 * points;
    QByteArray bytes(reinterpret_cast<const char*>(data + at), int(size - at));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&device, 0x4949);
    if (data[0] & 1)
        stream.SetCodec(std::make_shared<Sony8Bit>(&stream, curve));
    else
        stream.SetCodec(std::make_shared<SonyHuffmanCodec>(&stream));
    std::vector<unsigned short> row(static_cast<std::size_t>(count));
    for (int r = 0; r < 300; ++r) {
        const int got = stream.ReadDecoded(row.data(), unsigned(count));
        if (got < 0 || got > count)
            std::abort();
        if (got < count || count == 0)
            break;
    }
    return 0;
}
