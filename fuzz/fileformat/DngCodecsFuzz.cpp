// The DNG row codecs over hostile bytes.
//   build-fuzz/fuzz/fileformat/DngCodecsFuzz -max_total_time=300 -timeout=5 <corpus folder>
//
// Input: byte 0 picks the codec (low 3 bits) and the sample type (high bits), byte 1 the byte
// order (bit 0) and the predictor (bits 1-3), bytes 2-3 the row length and bytes 4-5 the row size
// in bytes (little-endian); the rest is the data. Rows are exactly as long as asked, so
// AddressSanitizer catches a codec that writes past `count`.
#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/codecs/DngCodecs.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using namespace Nurvo::Document::FileFormat::Codecs;

namespace {

constexpr int kMaxRows = 32;
constexpr quint32 kPredictors[] = {1, 2, 3, 34892, 34893, 34894, 34895, 5};

template <class T>
void decodeRows(BaseReadWrite& stream, int count)
{
    std::vector<T> row(static_cast<std::size_t>(count));
    for (int i = 0; i < kMaxRows; ++i) {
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
    if (size < 6)
        return 0;
    const unsigned which = data[0] & 7;
    const unsigned type = data[0] >> 3;
    const unsigned short order = (data[1] & 1) ? 0x4D4D : 0x4949;
    const quint32 predictor = kPredictors[(data[1] >> 1) & 7];
    const int count = data[2] | (data[3] << 8);
    const quint32 rowBytes = data[4] | (data[5] << 8);
    QByteArray bytes(reinterpret_cast<const char*>(data + 6), int(size - 6));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&device, order);
    switch (which % 5) {
    case 0: stream.SetCodec(std::make_shared<Dng8Bit>(&stream)); break;
    case 1: stream.SetCodec(std::make_shared<Dng10Bit>(&stream)); break;
    case 2: stream.SetCodec(std::make_shared<Dng14Bit>(&stream)); break;
    case 3: stream.SetCodec(std::make_shared<DNGPackBitsCodec>(&stream)); break;
    default: stream.SetCodec(std::make_shared<DNGZipCodec>(&stream, predictor, rowBytes)); break;
    }
    try {
        stream.GetCodec()->Reset();
        switch (type % 7) {
        case 0: decodeRows<unsigned char>(stream, count); break;
        case 1: decodeRows<unsigned short>(stream, count); break;
        case 2: decodeRows<uint24>(stream, count); break;
        case 3: decodeRows<quint32>(stream, count); break;
        case 4: decodeRows<float16>(stream, count); break;
        case 5: decodeRows<float24>(stream, count); break;
        default: decodeRows<float>(stream, count); break;
        }
    } catch (const FileFormatError&) {
        // Damaged Deflate data: the reader reports it.
    }
    return 0;
}
