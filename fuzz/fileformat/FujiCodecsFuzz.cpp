// The Fuji row codecs over hostile bytes.
//   build-fuzz/fuzz/fileformat/FujiCodecsFuzz -max_total_time=300 -timeout=5 <corpus folder>
//
// Input: byte 0 picks the codec (bit 0: the two-run codec, else the compressed one) and the byte
// order (bit 1); bytes 1-2 the row length (little-endian; 0 asks the compressed codec for each
// block's width); the rest is the data, for the compressed codec its header, size table and
// blocks. Rows are exactly as long as asked, so AddressSanitizer catches a codec that writes
// past `count`.
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/codecs/FujiCodecs.h"
#include "fileformat/raw/raf/RafFileStruct.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const unsigned short order = (data[0] & 2) ? 0x4D4D : 0x4949;
    const int asked = data[1] | (data[2] << 8);
    QByteArray bytes(reinterpret_cast<const char*>(data + 3), int(size - 3));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    RafFileStruct raf(&device, order);
    try {
        if (data[0] & 1) {
            FujiCodec codec(&raf);
            std::vector<unsigned short> row(static_cast<std::size_t>(asked));
            for (int i = 0; i < 64; ++i) {
                const int got = codec.DecodeRow(row.data(), asked);
                if (got > asked)
                    std::abort();
                if (got < asked || asked == 0)
                    break;
            }
            return 0;
        }
        FujiHuffmanCodec codec(&raf);
        const auto widths = codec.Segments();
        for (std::size_t b = 0; b < widths.size(); ++b) {
            codec.Reset();
            const int count = asked ? asked : int(widths[b]);
            std::vector<unsigned short> row(static_cast<std::size_t>(count));
            for (int r = 0; r < 48; ++r) {
                const int got = codec.DecodeRow(row.data(), count);
                if (got > count)
                    std::abort();
                if (got == 0)
                    break;
            }
        }
    } catch (const FileFormatError&) {
    }
    return 0;
}
