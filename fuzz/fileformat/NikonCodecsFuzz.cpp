// The Nikon row codecs over hostile bytes.
//   build-fuzz/fuzz/fileformat/NikonCodecsFuzz -max_total_time=300 -timeout=5 <corpus folder>
//
// Input: byte 0 picks the codec (bit 0) and the tree (bits 1-3, 6 and 7 naming none), byte 1 the
// split row, bytes 2-3 the row length (little-endian), byte 4 the curve length in 16s (0: none),
// bytes 5-12 the four initial predictors; the rest is the data. Rows are exactly as long as
// asked, so AddressSanitizer catches a codec that writes past `count`.
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/codecs/NikonCodecs.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 13)
        return 0;
    const unsigned tree = (data[0] >> 1) & 7;
    const unsigned split = data[1];
    const int count = data[2] | ((data[3] & 0x0F) << 8);
    std::vector<unsigned short> curve(std::size_t(data[4]) * 16);
    for (std::size_t k = 0; k < curve.size(); ++k)
        curve[k] = static_cast<unsigned short>(k * 37);
    unsigned short vpred[4];
    for (int i = 0; i < 4; ++i)
        vpred[i] = static_cast<unsigned short>(data[5 + 2 * i] | (data[6 + 2 * i] << 8));
    QByteArray bytes(reinterpret_cast<const char*>(data + 13), int(size - 13));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&device, 0x4949);
    if (data[0] & 1)
        stream.SetCodec(std::make_shared<Nikon12Bit>(&stream));
    else
        stream.SetCodec(std::make_shared<NikonHuffmanCodec>(&stream, tree, split, vpred, curve));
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
