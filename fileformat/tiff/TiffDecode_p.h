#pragma once

// What the strip and tile walks share besides their sample unpacker: the geometry of the
// current directory, checked against the file before anything is allocated, and the byte-level
// steps that do not depend on the sample width.

#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/Channel.h"
#include "datastorage/pixel/PixelFormat.h"

#include <cstddef>
#include <vector>

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::Document::FileFormat {

class TiffFileStruct;

struct TiffDecodeLayout
{
    unsigned int width = 0, height = 0;
    unsigned int samples = 1;   // stored per pixel
    unsigned int bits = 8;      // per sample
    unsigned int positions = 1; // P: channels of the destination pixel, alpha last when present
    bool alpha = false;         // the first extra sample is the alpha
    bool associated = false;    // ... and the colours are premultiplied by it
    bool palette = false;
    bool planar = false;
    bool tiled = false;
    bool minIsWhite = false;
    bool lab = false;
    bool differencing = false;
    unsigned int passes = 1;         // strip or tile walks over the table
    unsigned int chunkWidth = 0;     // pixels per row of a strip or tile
    unsigned int chunkRows = 0;      // rows placed from a tile; rows per strip
    unsigned int chunkRowBytes = 0;  // bytes of one decoded row of a strip or tile
    unsigned int chunkReadRows = 0;  // rows decoded per tile (TileDepth included)
    unsigned int chunksAcross = 1;
    unsigned int chunksPerPass = 0;
    unsigned int storedPerPixel = 1; // samples of one pixel in one row: S chunky, 1 planar

    // The destination positions a pass writes, as a bit set.
    unsigned int passMask(unsigned int pass) const;
};

// Checks the current directory for `positions` destination channels and lays out the walk.
// Throws "Damaged file!" for a layout the walk cannot follow (too few samples, zero or absurd
// tile sizes, strip or tile tables shorter than the walk), "Read error!" for strips or tiles
// outside the file, and the plane-size error for images beyond the pixel limit.
TiffDecodeLayout MakeTiffDecodeLayout(TiffFileStruct& file, DataStorage::ColorSpace space, unsigned int positions);

// Undoes horizontal differencing on `rows` rows of `rowBytes` bytes, `count` samples of `bits`
// each per row, `stride` samples apart (sums modulo 2^bits, per sample position).
void UndoTiffDifferencing(unsigned char* data, unsigned int rows, unsigned int rowBytes, unsigned int count,
                          unsigned int stride, unsigned int bits);

// The floating-point predictor (3) undone on one decoded row of `rowBytes` bytes: the bytes are
// summed `stride` apart, then the byte planes (most significant first) put back together as
// elements of `size` bytes, least significant byte first in memory when `lowFirst`. `scratch`
// holds `rowBytes` bytes.
void UndoTiffFloatPredictor(unsigned char* row, unsigned char* scratch, unsigned int rowBytes, unsigned int stride,
                            unsigned int size, bool lowFirst);

// Straight colours from colours premultiplied by the alpha at `alphaPosition` (the positions
// before it), for `count` pixels of `size` samples.
void UnpremultiplyTiffPixels(unsigned char* pixels, std::size_t count, unsigned int size, unsigned int alphaPosition);
void UnpremultiplyTiffPixels(unsigned short* pixels, std::size_t count, unsigned int size, unsigned int alphaPosition);
void UnpremultiplyTiffPixels(float* pixels, std::size_t count, unsigned int size, unsigned int alphaPosition);

// Full-size strip rows of every channel, in the plane's own sample type, written a few at a time
// into the tiles of their row of tiles, which stay open until the row of tiles is complete: the
// rows are split into the tiles while still in the cache they were decoded into, where a block of
// a whole row of tiles has left it, and every tile is still opened and scanned once. A walk that
// stops early (a read error, a cancel) leaves the unfinished row of tiles zero, as its rows were
// before.
class TiffTileRowWriter
{
public:
    // format: the walk's positions, every one a channel of the plane, 3 or 4 samples of 2 or 4
    // bytes (a layout DataStorage::splitMemory2D splits).
    TiffTileRowWriter(DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format);
    TiffTileRowWriter(const TiffTileRowWriter&) = delete;
    TiffTileRowWriter& operator=(const TiffTileRowWriter&) = delete;
    ~TiffTileRowWriter();

    // `rows` rows of the plane from row y on (its full width in the format's pixels, one after
    // another), all in one row of tiles; rows come in order.
    void Write(unsigned int y, unsigned int rows, const void* data);
    // Closes a row of tiles left open (rows ending before the plane's last); a complete one
    // closes with its last row.
    void Finish();

private:
    void open(int tileRow);
    void close(bool keep);

    std::vector<DataStorage::DataChannel*> channels_;
    std::vector<DataStorage::DataChannel::TileReadWrite> writers_; // tile by tile, channels within
    int count_ = 0;
    int elementSize_ = 0;
    int width_ = 0;
    int height_ = 0;
    int tileRow_ = -1; // open row of tiles, -1 for none
};

// The preview step (1, 2, 4 or 8) that the full-size walk uses for a limit.
unsigned int TiffPreviewFactor(unsigned int width, unsigned int height, unsigned int limit);

} // namespace Nurvo::Document::FileFormat
