// TIFF strip decoding of a 24-megapixel RGB image: LZW, Deflate and JPEG at quality 90, each
// against memcpy of the decoded bytes in the same run. The strips are written once by our own
// encoders (16 rows each, as JPEG's 2 × 2 sampling needs whole MCU rows).
#include "common/BenchData.h"
#include "common/BenchRatio.h"

#include "fileformat/tiff/TiffFileStruct.h"
#include "fileformat/tiff/TiffJpegCodec.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace Nurvo::Document::FileFormat;
using Nurvo::Document::FileFormat::Codecs::TiffJpegCodec;
using Nurvo::Bench::photoBytes;
using Nurvo::Bench::runMemcpy;
using Nurvo::Bench::setBytes;

namespace {

// Rows of a generated image are encoded once per compression into strips held in memory; each
// codec benchmark then decodes its strips row by row into a buffer of the image's size. describe()
// gives the writing and the reading structure the same fields, so both sides agree on layout and
// codec. The encoded strips are kept for the process, which keeps encoding out of the timed loops.
constexpr unsigned kWidth = 6000;
constexpr unsigned kHeight = 4000;
// kHeight has to stay a multiple of this: encode() and decode() handle full strips only, here 4000
// / 16 = 250, and a partial last one would run past the image's rows.
constexpr unsigned kRowsPerStrip = 16;
constexpr std::size_t kRowBytes = std::size_t(kWidth) * 3;
constexpr std::size_t kBytes = kRowBytes * kHeight;
constexpr unsigned short kII = 0x4949;
const std::string kGroup = "tiff_decode/";

const std::vector<unsigned char>& image()
{
    static const std::vector<unsigned char> bytes = photoBytes(int(kWidth), int(kHeight), 3);
    return bytes;
}

void describe(TiffFileStruct& file, unsigned compression)
{
    file.width = kWidth;
    file.height = kHeight;
    file.rowsPerStrip = kRowsPerStrip;
    file.bitsPerSample = 8;
    file.samplesPerPixel = 3;
    file.compression = compression;
    // In TIFF's numbering 7 is JPEG, stored here as YCbCr (6); LZW (5) and Deflate (8) keep RGB
    // (2).
    file.photometric = compression == 7 ? 6 : 2;
    file.yCbCrSubsampling[0] = file.yCbCrSubsampling[1] = 2;
}

struct Strips
{
    QByteArray data;
    std::vector<qint64> offsets;
    QByteArray tables; // JPEG only
};

// The image written strip by strip through the codec the structure chooses (or JPEG at 90).
Strips encode(unsigned compression)
{
    Strips out;
    QBuffer buffer(&out.data);
    buffer.open(QIODevice::ReadWrite);
    TiffFileStruct file(&buffer, kII);
    describe(file, compression);
    // The JPEG codec is driven directly, not installed in `file`. Declared after the structure
    // whose address it takes, it is destroyed first.
    std::shared_ptr<TiffJpegCodec> jpeg;
    if (compression == 7) {
        file.writeColorSpace = Nurvo::DataStorage::ColorSpaceRGB;
        jpeg = std::make_shared<TiffJpegCodec>(&file, 90u);
        out.tables = jpeg->Tables();
    } else {
        file.SetCodec();
    }
    for (unsigned y0 = 0; y0 < kHeight; y0 += kRowsPerStrip) {
        // Recorded after the previous strip's flush and before this one's first row, so decode()
        // can seek straight to it.
        out.offsets.push_back(file.Position());
        if (jpeg)
            jpeg->PreEncodeStrip(kRowsPerStrip);
        for (unsigned y = y0; y < y0 + kRowsPerStrip; ++y) {
            const unsigned char* row = image().data() + std::size_t(y) * kRowBytes;
            if (jpeg)
                jpeg->EncodeRow(row, int(kRowBytes));
            else
                file.WriteEncoded(row, unsigned(kRowBytes));
        }
        if (jpeg)
            jpeg->FlushData();
        else
            file.GetCodec()->FlushData();
    }
    return out;
}

const Strips& strips(unsigned compression)
{
    // The first call encodes all three, whichever is asked for, so a run filtered to one codec
    // still waits for the others before its loop starts.
    static const Strips lzw = encode(5);
    static const Strips zip = encode(8);
    static const Strips jpeg = encode(7);
    return compression == 5 ? lzw : compression == 8 ? zip : jpeg;
}

void decode(benchmark::State& state, unsigned compression)
{
    const Strips& s = strips(compression);
    QByteArray content = s.data;
    std::vector<unsigned char> out(kBytes);
    for (auto _ : state) {
        QBuffer buffer(&content);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct file(&buffer, kII);
        describe(file, compression);
        // The JPEG decoder takes the tables that encode() kept apart from the strips, so it is
        // built here and handed to the base class's SetCodec().
        if (compression == 7)
            file.BaseReadWrite::SetCodec(std::make_shared<TiffJpegCodec>(&file, s.tables));
        else
            file.SetCodec();
        for (std::size_t strip = 0; strip < s.offsets.size(); ++strip) {
            file.Seek(quint64(s.offsets[strip]));
            // Strips were flushed one by one, so state left from the previous strip must not carry
            // over into this one.
            file.GetCodec()->Reset();
            for (unsigned r = 0; r < kRowsPerStrip; ++r) {
                // Rows land at their place in the whole image: strip 2, r = 3 is image row 35, at
                // byte 35 × 18000 = 630000.
                unsigned char* row = out.data() + (strip * kRowsPerStrip + r) * kRowBytes;
                if (file.ReadDecoded(row, unsigned(kRowBytes)) != int(kRowBytes)) {
                    state.SkipWithError("short row");
                    return;
                }
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // LZW and Deflate are lossless: the rows must be the image.
    if (compression != 7 && out != image())
        state.SkipWithError("decoded rows differ");
    setBytes(state, kBytes);
}

void BM_Memcpy(benchmark::State& state) { runMemcpy(state, image()); }
void BM_Lzw(benchmark::State& state) { decode(state, 5); }
void BM_Deflate(benchmark::State& state) { decode(state, 8); }
void BM_Jpeg90(benchmark::State& state) { decode(state, 7); }

// Registration happens during static initialisation. kGroup has to stay defined above, as globals
// of one source file are initialised in order of definition.
const bool kRegistered = [] {
    Nurvo::Bench::setReference(kGroup, kGroup + "memcpy");
    Nurvo::Bench::registerIn(kGroup, "memcpy", BM_Memcpy);
    Nurvo::Bench::registerIn(kGroup, "lzw", BM_Lzw);
    Nurvo::Bench::registerIn(kGroup, "deflate", BM_Deflate);
    Nurvo::Bench::registerIn(kGroup, "jpeg_q90", BM_Jpeg90);
    return true;
}();

} // namespace
