// The TIFF row decoders over hostile strips, the directory values taken from the leading bytes.
//   build-fuzz/fuzz/fileformat/TiffCodecsFuzz -max_total_time=600 <corpus folder>
//
// Input: byte 0 picks the compression (bit 7: the other photometric: YCbCr for plain and LZW
// data, LogL rather than LogLuv), byte 1 the byte order (bit 0), FillOrder 2 (bit 1), tiles
// (bit 2) and the bit depth (bits 4-6: 1, 8, 16, 12, 4, 2, 8, 16), byte 2 the samples per pixel (1 to 5), bytes 3-4 the width (little-endian, at most 2047),
// byte 5 the YCbCr factors (bits 0-1 horizontal, bits 2-3 vertical: 1, 2 or 4), the T4Options
// two-dimensional bit (bit 4) and horizontal differencing (bit 5, Predictor 2), byte 6 the rows
// per strip (1 to 64). The rest is the strip. Rows are exactly as long as asked, so
// AddressSanitizer catches a decoder that writes past them.
#include "fileformat/tiff/TiffCodec.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Nurvo::Document::FileFormat;

namespace {

constexpr unsigned kCompressions[] = {1, 5, 8, 32773, 32946, 32809, 34676, 2, 3, 4, 32771, 7, 6};
constexpr unsigned kBits[] = {1, 8, 16, 12, 4, 2, 8, 16};
constexpr unsigned short kFactors[] = {1, 2, 4, 1};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

template <class T>
void decodeRows(TiffFileStruct& file, unsigned count, unsigned rows)
{
    std::vector<T> row(count ? count : 1);
    for (unsigned r = 0; r < rows; ++r) {
        const int got = file.ReadDecoded(row.data(), count);
        check(got <= int(count));
        if (got < int(count) || count == 0)
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 7)
        return 0;
    QByteArray strip(reinterpret_cast<const char*>(data) + 7, int(size - 7));
    QBuffer buffer(&strip);
    buffer.open(QIODevice::ReadOnly);
    try {
        TiffFileStruct file(&buffer, (data[1] & 1) ? 0x4D4D : 0x4949);
        file.compression = kCompressions[(data[0] & 0x7F) % (sizeof(kCompressions) / sizeof(kCompressions[0]))];
        const bool other = (data[0] & 0x80) != 0;
        file.photometric = file.compression == 34676 ? (other ? 32844 : 32845) : other ? 6 : 1;
        file.fillOrder = (data[1] & 2) ? 2 : 1;
        file.tiled = (data[1] & 4) != 0;
        file.bitsPerSample = kBits[(data[1] >> 4) & 7];
        file.samplesPerPixel = 1 + data[2] % 5;
        file.width = (data[3] | (unsigned(data[4]) << 8)) & 0x7FF;
        file.tileWidth = file.width;
        file.rowsPerStrip = 1 + data[6] % 64;
        file.tileLength = file.rowsPerStrip;
        file.yCbCrSubsampling[0] = kFactors[data[5] & 3];
        file.yCbCrSubsampling[1] = kFactors[(data[5] >> 2) & 3];
        file.t4Options = (data[5] >> 4) & 1;
        file.predictor = (data[5] & 0x20) ? 2 : 1;
        file.SetCodec();
        file.GetCodec()->Reset();
        const unsigned rowSamples = file.width * file.samplesPerPixel;
        if (file.bitsPerSample == 16)
            decodeRows<unsigned short>(file, rowSamples, file.rowsPerStrip);
        else
            decodeRows<unsigned char>(file, (rowSamples * file.bitsPerSample + 7) / 8, file.rowsPerStrip);
    } catch (const FileFormatError&) {
        // The decoders' error channel.
    }
    return 0;
}
