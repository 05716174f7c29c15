/*
 * Turns a TIFF directory into a checked decoding plan and supplies the steps between decoded bytes
 * and the finished plane. MakeTiffDecodeLayout comes first: it throws on sizes, counts or offsets
 * that don't fit the file, so later steps can take its numbers as they are. The predictor and
 * alpha functions then work in place on decoded rows or pixels. TiffTileRowWriter takes finished
 * interleaved rows from top to bottom and splits them into the channel tiles, holding one row of
 * tiles open at a time.
 */
#include "fileformat/tiff/TiffDecode_p.h"

#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/plane/PixelPlane.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace Nurvo::Document::FileFormat {

namespace {

FileFormatError damaged()
{
    return FileFormatError(QCoreApplication::translate("FileFormat", "Damaged file!"));
}

// Division rounded up, so 10 by 4 gives 3; b must not be 0.
quint64 ceilDiv(quint64 a, quint64 b)
{
    return (a + b - 1) / b;
}

// A row or tile may decode to at most this many times the file's bytes (above a floor): more
// than any of the codecs gives for one chunk of a real file, and it keeps a small hostile file
// from making the walk allocate a large buffer it can never fill.
constexpr quint64 kExpansion = 1024;
// Up to 1024 bytes of file this floor is the limit, as the factor alone would allow less than 1
// MiB.
constexpr quint64 kBufferFloor = quint64(1) << 20;
constexpr unsigned int kMaxSamplesPerPixel = 255;

} // namespace

// Bit k stands for position k of the output pixel. A palette index expands to three colours (7),
// and alpha (8) joins them in the same pass when samples are interleaved, which gives 15. With
// separate planes it comes in pass 1, and without a palette each pass fills one position.
unsigned int TiffDecodeLayout::passMask(unsigned int pass) const
{
    if (palette)
        return pass == 0 ? (planar ? 7u : (alpha ? 15u : 7u)) : 8u;
    if (planar)
        return 1u << pass;
    return (1u << positions) - 1u;
}

// `positions` is the number of output samples per pixel. Damage is reported by an exception, so a
// returned layout has passed all the checks below.
TiffDecodeLayout MakeTiffDecodeLayout(TiffFileStruct& file, DataStorage::ColorSpace space, unsigned int positions)
{
    TiffDecodeLayout l;
    l.width = file.width;
    l.height = file.height;
    CheckPlaneSize(qint64(l.width), qint64(l.height));
    l.samples = file.samplesPerPixel;
    l.bits = file.bitsPerSample;
    l.positions = positions;
    l.palette = file.photometric == 3;
    l.alpha = !file.extraSamples.empty();
    // A first extra sample of 1 marks colours already multiplied by alpha. It is honoured for
    // gray, RGB and YCbCr, the models in which dividing by alpha gives the colour back.
    l.associated = l.alpha && file.extraSamples.front() == 1 && !l.palette
                   && (file.photometric == 1 || file.photometric == 2 || file.photometric == 6);
    // With a single sample both arrangements are the same, so such a file takes the interleaved
    // path.
    l.planar = file.planarConfiguration == 2 && l.samples > 1;
    l.tiled = file.tiled;
    l.minIsWhite = file.photometric == 0 && !l.palette;
    l.lab = space == DataStorage::ColorSpaceLab && !l.palette;
    // YCbCr reaches the walk converted to RGB by its codec, which undoes any differencing on
    // the stored data units first.
    l.differencing = file.predictor == 2 && file.photometric != 6;

    // A palette image stores one index, plus alpha if present, however many positions it fills.
    const unsigned int needed = l.palette ? (l.alpha ? 2u : 1u) : positions;
    if (l.samples == 0 || l.samples < needed || l.bits == 0 || l.bits > 64)
        throw damaged();
    // The codecs hold a pixel's sample count in a byte, and no colour model with its extra
    // samples comes near it: a larger count is damage, refused before a row is decoded.
    if (l.samples > kMaxSamplesPerPixel)
        throw damaged();
    // Planes beyond those needed are not visited.
    l.passes = l.planar ? needed : 1;
    l.storedPerPixel = l.planar ? 1 : l.samples;

    const quint64 fileSize = quint64(std::max<qint64>(file.Size(), 0));
    quint64 chunkBytes = 0;
    if (l.tiled) {
        // The 64-bit copies keep the products below from wrapping in 32 bits.
        const quint64 tw = file.tileWidth, tl = file.tileLength;
        const quint64 depth = std::max(1u, file.tileDepth);
        // A tile larger than the image (beyond a megapixel) would make the pixel buffer larger
        // than the plane it fills.
        if (tw == 0 || tl == 0 || tw * tl > std::max<quint64>(quint64(l.width) * l.height, quint64(1) << 20))
            throw damaged();
        l.chunkWidth = unsigned(tw);
        l.chunkRows = unsigned(tl);
        l.chunkRowBytes = unsigned(ceilDiv(tw * l.storedPerPixel * l.bits, 8));
        // Dividing first keeps tl * depth at or below 2^31, which fits the unsigned field.
        if (depth > (quint64(1) << 31) / tl)
            throw damaged();
        l.chunkReadRows = unsigned(tl * depth);
        // Tiles at the right and bottom edges count in full: a 1000 by 600 image with 256 by 256
        // tiles has 4 across and 3 down, so 12 per pass.
        l.chunksAcross = unsigned(ceilDiv(l.width, tw));
        l.chunksPerPass = unsigned(quint64(l.chunksAcross) * ceilDiv(l.height, tl));
        chunkBytes = quint64(l.chunkRowBytes) * l.chunkReadRows;
    } else {
        const unsigned int rows = file.rowsPerStrip;
        l.chunkWidth = l.width;
        // A missing or oversized row count means one strip for the whole image. It also keeps
        // chunkRows from being larger than the image.
        l.chunkRows = (rows == 0 || rows > l.height) ? l.height : rows;
        l.chunkRowBytes = unsigned(ceilDiv(quint64(l.width) * l.storedPerPixel * l.bits, 8));
        // Strips are read one row at a time, so their buffer is a single row, while a tile is held
        // whole.
        l.chunkReadRows = 1;
        l.chunksAcross = 1;
        l.chunksPerPass = unsigned(ceilDiv(l.height, l.chunkRows));
        chunkBytes = l.chunkRowBytes;
    }
    // A 10 KB file may ask for about 10 MB at most. The second test keeps the size within a signed
    // 32-bit int whatever the file size.
    if (chunkBytes > std::max(kBufferFloor, fileSize * kExpansion) || chunkBytes >= (quint64(1) << 31))
        throw damaged();

    // Separate planes list their chunks one plane after another, so 12 chunks in 3 passes need 36
    // offsets.
    const quint64 chunks = quint64(l.chunksPerPass) * l.passes;
    if (file.chunkOffsets.size() < chunks)
        throw damaged();
    for (quint64 i = 0; i < chunks; ++i) {
        const quint64 offset = file.chunkOffsets[i];
        // A missing byte count is taken as 0, which leaves only the offset to check.
        const quint64 count = i < file.chunkByteCounts.size() ? file.chunkByteCounts[i] : 0;
        // The offset is tested first, so the subtraction can't wrap, as offset + count might.
        if (offset > fileSize || count > fileSize - offset)
            throw FileFormatError::ReadError();
    }
    return l;
}

namespace {

// Reads most significant bit first and may cross bytes: 8 bits from bit 4 of 0xAB 0xCD are 0xBC.
// The result holds at most 32 bits.
unsigned int getBits(const unsigned char* data, quint64 bit, unsigned int bits)
{
    unsigned int v = 0;
    for (unsigned int k = 0; k < bits; ++k, ++bit)
        v = (v << 1) | ((data[bit >> 3] >> (7 - (bit & 7))) & 1u);
    return v;
}

// The counterpart of getBits; the neighbouring bits in the first and last byte keep their values.
void putBits(unsigned char* data, quint64 bit, unsigned int bits, unsigned int v)
{
    for (unsigned int k = 0; k < bits; ++k, ++bit) {
        const unsigned char mask = (unsigned char)(0x80u >> (bit & 7));
        if ((v >> (bits - 1 - k)) & 1u)
            data[bit >> 3] |= mask;
        else
            data[bit >> 3] &= (unsigned char)~mask;
    }
}

} // namespace

// Each stored value is the difference from the sample `stride` places to the left, so the first
// `stride` samples of a row are absolute. The sums must run left to right, because each one needs
// its left neighbour already restored. With stride 1, the bytes 10, 5, 250 become 10, 15, 9.
void UndoTiffDifferencing(unsigned char* data, unsigned int rows, unsigned int rowBytes, unsigned int count,
                          unsigned int stride, unsigned int bits)
{
    for (unsigned int r = 0; r < rows; ++r) {
        unsigned char* row = data + std::size_t(r) * rowBytes;
        if (bits == 8) {
            for (unsigned int i = stride; i < count; ++i)
                row[i] = (unsigned char)(row[i] + row[i - stride]);
            continue;
        }
        // Packed samples: the sums run over the stored values, modulo 2^bits.
        const unsigned int mask = (1u << bits) - 1u;
        for (unsigned int i = stride; i < count; ++i) {
            const unsigned int sum = getBits(row, quint64(i) * bits, bits) + getBits(row, quint64(i - stride) * bits, bits);
            putBits(row, quint64(i) * bits, bits, sum & mask);
        }
    }
}

// The row holds the most significant bytes of all its values first, then the next bytes, and so
// on, with differences taken over the whole sequence. `scratch` must hold rowBytes, since the
// bytes can't be regrouped in place.
void UndoTiffFloatPredictor(unsigned char* row, unsigned char* scratch, unsigned int rowBytes, unsigned int stride,
                            unsigned int size, bool lowFirst)
{
    // The sums come before the regrouping, because the differences were taken between bytes in
    // their stored order.
    for (unsigned int i = stride; i < rowBytes; ++i)
        row[i] = (unsigned char)(row[i] + row[i - stride]);
    std::memcpy(scratch, row, rowBytes);
    const unsigned int count = rowBytes / size;
    for (unsigned int k = 0; k < size; ++k) {
        const unsigned char* plane = scratch + std::size_t(k) * count;
        // With 4-byte values and the low byte first, plane 0 goes to offset 3 of each value, so
        // the top byte of value 1 lands at row[7].
        const unsigned int at = lowFirst ? size - 1 - k : k;
        for (unsigned int i = 0; i < count; ++i)
            row[std::size_t(i) * size + at] = plane[i];
    }
}

namespace {

// Divides the positions before alpha by it and leaves alpha and anything after it alone. Full
// alpha needs no change, and zero alpha gives zero colours instead of a division by zero.
template <class T, class Divide>
void unpremultiply(T* pixels, std::size_t count, unsigned int size, unsigned int alphaPosition, T full, Divide divide)
{
    for (std::size_t i = 0; i < count; ++i, pixels += size) {
        const T a = pixels[alphaPosition];
        if (a == full)
            continue;
        for (unsigned int c = 0; c < alphaPosition; ++c)
            pixels[c] = a == T(0) ? T(0) : divide(pixels[c], a);
    }
}

} // namespace

void UnpremultiplyTiffPixels(unsigned char* pixels, std::size_t count, unsigned int size, unsigned int alphaPosition)
{
    unpremultiply<unsigned char>(pixels, count, size, alphaPosition, 255, [](unsigned int c, unsigned int a) {
        // Adding a / 2 rounds to nearest: colour 100 at alpha 128 gives 25564 / 128 = 199. A
        // colour greater than its alpha is damage or rounding and stops at 255.
        return (unsigned char)std::min(255u, (c * 255u + a / 2) / a);
    });
}

void UnpremultiplyTiffPixels(unsigned short* pixels, std::size_t count, unsigned int size, unsigned int alphaPosition)
{
    // The 64-bit parameters matter: 65535 * 65535 is more than a signed 32-bit int can hold.
    unpremultiply<unsigned short>(pixels, count, size, alphaPosition, 65535, [](quint64 c, quint64 a) {
        return (unsigned short)std::min<quint64>(65535u, (c * 65535u + a / 2) / a);
    });
}

void UnpremultiplyTiffPixels(float* pixels, std::size_t count, unsigned int size, unsigned int alphaPosition)
{
    unpremultiply<float>(pixels, count, size, alphaPosition, 1.0f, [](float c, float a) { return std::min(1.0f, c / a); });
}

// Picks the strongest reduction that leaves at least one side no shorter than `limit`. For 4000 by
// 3000 and a limit of 512, 8 gives 500 by 375 and fails, while 4 gives 1000 by 750 and is taken.
unsigned int TiffPreviewFactor(unsigned int width, unsigned int height, unsigned int limit)
{
    for (unsigned int z : {8u, 4u, 2u})
        if (width / z >= limit || height / z >= limit)
            return z;
    return 1;
}

// Channels are kept in the order of the pixel format, so channel k takes sample k of each pixel.
// The writers are laid out tile by tile with the channels of a tile side by side, at tx * count_ +
// k.
TiffTileRowWriter::TiffTileRowWriter(DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format)
    : count_(format.count)
    , elementSize_(DataStorage::elementSize(format.commonType))
    , width_(plane.width())
    , height_(plane.height())
{
    for (int i = 0; i < count_; ++i)
        channels_.push_back(plane.channelReadWrite(format.channelAt(i)));
    writers_.resize(std::size_t(channels_[0]->tilesAcross()) * std::size_t(count_));
}

// Without Finish, a row of tiles still open is cleared, not kept half written.
TiffTileRowWriter::~TiffTileRowWriter()
{
    close(false);
}

void TiffTileRowWriter::open(int tileRow)
{
    using DataStorage::DataChannel;
    tileRow_ = tileRow;
    const int across = channels_[0]->tilesAcross();
    for (int tx = 0; tx < across; ++tx)
        for (int k = 0; k < count_; ++k) {
            // Every element of an interior tile is written before the row of tiles closes; an
            // abandoned one is cleared first.
            DataChannel* const channel = channels_[std::size_t(k)];
            DataChannel::TileReadWrite writer(channel, channel->tileIndex(tx, tileRow), DataChannel::ScanNow, true);
            // The slot takes over the new writer, and the one it held before ends with the local
            // variable.
            writers_[std::size_t(tx) * std::size_t(count_) + std::size_t(k)].swap(writer);
        }
}

// Ends the open row of tiles; `keep` false zeroes it first. With nothing open it does nothing, so
// Finish and the destructor may both call it.
void TiffTileRowWriter::close(bool keep)
{
    if (tileRow_ < 0)
        return;
    tileRow_ = -1;
    // In the order the walk's block writes closed them: tile by tile, channels within.
    for (DataStorage::DataChannel::TileReadWrite& writer : writers_) {
        if (!keep && writer.bytes())
            std::memset(writer.bytes(), 0, std::size_t(elementSize_) * DataStorage::TileElements);
        writer.done();
    }
}

// The rows must all lie in one row of tiles, because only the one that holds y is opened. `data`
// is interleaved, with no padding between rows.
void TiffTileRowWriter::Write(unsigned int y, unsigned int rows, const void* data)
{
    using DataStorage::TileSide;
    const int tileRow = int(y / TileSide);
    if (tileRow != tileRow_) {
        close(true);
        open(tileRow);
    }
    const std::size_t rowOffset = std::size_t(y % TileSide) * TileSide * std::size_t(elementSize_);
    const std::size_t pieceBytes = std::size_t(TileSide) * std::size_t(count_) * std::size_t(elementSize_);
    const int stride = width_ * count_ * elementSize_;
    const unsigned char* source = static_cast<const unsigned char*>(data);
    // There is room for four channels, so count_ must not be larger.
    void* targets[4] = {};
    // `i` runs on across the tiles and so follows the tile-by-tile order of writers_, while
    // `source` moves one tile width of pixels at a time.
    for (int x = 0, i = 0; x < width_; x += TileSide, source += pieceBytes) {
        for (int k = 0; k < count_; ++k, ++i)
            targets[k] = writers_[std::size_t(i)].bytes() + rowOffset;
        // The last tile across takes only the columns that remain in the image.
        DataStorage::splitMemory2D(targets, source, count_, elementSize_, std::min(TileSide, width_ - x), int(rows),
                                   TileSide * elementSize_, stride);
    }
    // A complete row of tiles is closed at once: a stop in the next one must not take it along.
    if ((y + rows) % TileSide == 0 || y + rows >= unsigned(height_))
        close(true);
}

// Keeps a row of tiles that was written only in part, which the destructor would otherwise clear.
void TiffTileRowWriter::Finish()
{
    close(true);
}

} // namespace Nurvo::Document::FileFormat
