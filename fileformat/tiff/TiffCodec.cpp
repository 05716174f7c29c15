/*
 * Moves rows between the stream and sample arrays for uncompressed chunks, and gives the
 * compressed codecs their common layout and helpers. The constructor derives row size and
 * fill-order table from the file's current directory. The wide overloads all go through the
 * virtual byte version of DecodeRow or EncodeRow, so a derived codec that overrides only that one
 * serves every sample type. Byte order is corrected after decoding and before encoding.
 */
#include "fileformat/tiff/TiffCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/stream/ByteOrder_p.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {
// Bit 0 goes to bit 7, bit 1 to bit 6 and so on: 0x03 becomes 0xC0.
constexpr unsigned char reversedBits(unsigned i)
{
    return static_cast<unsigned char>(((i & 1) << 7) | ((i & 2) << 5) | ((i & 4) << 3) | ((i & 8) << 1)
                                      | ((i & 16) >> 1) | ((i & 32) >> 3) | ((i & 64) >> 5) | ((i & 128) >> 7));
}

// The bit-reversal map followed by the identity map: FillOrder 2 points into the first half.
struct FillOrderMaps
{
    unsigned char bytes[512];
    constexpr FillOrderMaps() : bytes()
    {
        for (unsigned i = 0; i < 256; ++i) {
            bytes[i] = reversedBits(i);
            bytes[256 + i] = static_cast<unsigned char>(i);
        }
    }
};
constexpr FillOrderMaps kMaps;
} // namespace


// A chunk at offset 1000 with 500 bytes and the stream at 1200 has 300 left; at or past 1500 the
// answer is 0. An index of 0 means that no chunk has been opened.
quint64 TiffCodec::ChunkBytesLeft() const
{
    const unsigned int opened = file_->chunkIndex;
    if (opened == 0 || opened > file_->chunkOffsets.size() || opened > file_->chunkByteCounts.size()
        || file_->chunkByteCounts[opened - 1] == 0)
        return std::numeric_limits<quint64>::max();
    const quint64 end = quint64(file_->chunkOffsets[opened - 1]) + file_->chunkByteCounts[opened - 1];
    const quint64 at = quint64(std::max<qint64>(file_->Position(), 0));
    return end > at ? end - at : 0;
}

// The file is marked as incomplete even when n is 0 or less and nothing is cleared.
void TiffCodec::FillMissing(unsigned char* out, int n) const
{
    if (n > 0)
        std::memset(out, 0, std::size_t(n));
    file_->chunksComplete = false;
}

TiffCodec::TiffCodec(TiffFileStruct* file)
    : BaseCodec(file)
    , file_(file)
{
    samplesPerPixel = static_cast<unsigned char>(file->samplesPerPixel);
    bitsPerSample = static_cast<unsigned char>(file->bitsPerSample);
    width = file->tiled ? file->tileWidth : file->width;
    rows = file->tiled ? file->tileLength : file->rowsPerStrip;
    // Separate planes hold one sample per pixel in each row; otherwise all the samples of a pixel
    // lie together.
    const quint64 bitsPerPixel = file->planarConfiguration == 2 ? quint64(bitsPerSample)
                                                                  : quint64(samplesPerPixel) * bitsPerSample;
    // Rows end on a whole byte: 5 pixels of 3 samples at 1 bit are 15 bits, hence 2 bytes. The cap
    // comes before the narrowing, so a huge width can't wrap to a small row.
    rowBytes = static_cast<unsigned int>(std::min<quint64>((quint64(width) * bitsPerPixel + 7) / 8, UINT_MAX));
    reversedFillOrder = file->fillOrder == 2;
    // Both orders have a table, so a decoder can map each byte without testing the order.
    fillOrderTable = kMaps.bytes + (reversedFillOrder ? 0 : 256);
}

void TiffCodec::applyFillOrder(unsigned char* bytes, int n) const
{
    if (!reversedFillOrder)
        return;
    for (int i = 0; i < n; ++i)
        bytes[i] = fillOrderTable[bytes[i]];
}

// Only the bytes actually delivered are mapped; the rest of the caller's row is left alone.
int TiffCodec::DecodeRow(unsigned char* out, int n)
{
    const int got = BaseCodec::DecodeRow(out, n);
    applyFillOrder(out, got);
    return got;
}

// Takes and returns counts of samples, while the byte version it calls works in bytes. The samples
// are put in order in the caller's buffer.
template <class T>
int TiffCodec::decodeWide(T* out, int n)
{
    // The byte count must fit an int, so the test divides instead of multiplying.
    if (n <= 0 || n > INT_MAX / int(sizeof(T)))
        return 0;
    const int got = DecodeRow(reinterpret_cast<unsigned char*>(out), n * int(sizeof(T)));
    // Zero and negative results are passed on unchanged.
    if (got < 1)
        return got;
    // A sample that was cut off is not counted: 7 bytes of 16-bit data give 3 samples.
    const int samples = got / int(sizeof(T));
    // 24-bit samples are reversed for every stream order except OrderII; the other sizes leave the
    // choice to reversesWide.
    const bool reverse = sizeof(T) == 3 ? stream_->ByteOrder() != BaseReadWrite::OrderII
                                        : Detail::reversesWide(stream_->ByteOrder());
    if (reverse)
        Detail::reverseEach(out, std::size_t(samples), sizeof(T));
    return samples;
}

int TiffCodec::DecodeRow(unsigned short* out, int n) { return decodeWide(out, n); }
int TiffCodec::DecodeRow(uint24* out, int n) { return decodeWide(out, n); }
int TiffCodec::DecodeRow(quint32* out, int n) { return decodeWide(out, n); }
int TiffCodec::DecodeRow(quint64* out, int n) { return decodeWide(out, n); }
int TiffCodec::DecodeRow(float* out, int n) { return decodeWide(out, n); }
int TiffCodec::DecodeRow(double* out, int n) { return decodeWide(out, n); }

int TiffCodec::EncodeRow(const unsigned char* row, int n)
{
    return BaseCodec::EncodeRow(row, n);
}

// The scratch vector is kept between rows, so its memory can be reused. Its word has the size of
// T, which is why float shares swap32 and double shares swap64.
template <class T, class Word>
int TiffCodec::encodeWide(const T* row, int n, std::vector<Word>& scratch)
{
    // An empty row still reaches the byte version, with a count of 0.
    if (n <= 0)
        return EncodeRow(reinterpret_cast<const unsigned char*>(row), 0);
    if (n > INT_MAX / int(sizeof(T)))
        throw FileFormatError::WriteError();
    // The caller's row is never touched: swapping happens in the scratch row.
    const unsigned char* bytes = Detail::streamOrderedBytes(row, std::size_t(n), stream_->ByteOrder(), scratch);
    return EncodeRow(bytes, n * int(sizeof(T)));
}

int TiffCodec::EncodeRow(const unsigned short* row, int n) { return encodeWide(row, n, swap16); }
int TiffCodec::EncodeRow(const quint32* row, int n) { return encodeWide(row, n, swap32); }
int TiffCodec::EncodeRow(const quint64* row, int n) { return encodeWide(row, n, swap64); }
int TiffCodec::EncodeRow(const float* row, int n) { return encodeWide(row, n, swap32); }
int TiffCodec::EncodeRow(const double* row, int n) { return encodeWide(row, n, swap64); }

void TiffCodec::PreEncodeStrip(unsigned) {}
void TiffCodec::PreEncodeTile(unsigned, unsigned) {}

} // namespace Nurvo::Document::FileFormat::Codecs
