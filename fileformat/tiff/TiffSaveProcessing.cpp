// The pixel walk of the TIFF writer: strips or tiles, chunky or planar, each sample converted
// on the way. The only file that instantiates it.

#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/pixel/PixelFormat.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/stream/LoadArray.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/tiff/TiffCodec.h"
#include "fileformat/tiff/TiffSaveArrays.h"
#include "fileformat/tiff/TiffWriter.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <type_traits>
#include <vector>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// A type other than float or unsigned short counts as 8-bit, so a new sample type must be added
// here before it is instantiated below.
template <class T>
constexpr ChannelType sampleType()
{
    return std::is_same<T, float>::value ? TypeF32 : std::is_same<T, unsigned short>::value ? TypeU16 : TypeU8;
}

// What one pass of the walk reads: the plane's colour channels of its own colour space, plus
// Alpha when asked (a plane without one reads as opaque), in the file's sample type. Mask,
// selection and extra channels are never written, whatever the plane holds.
struct Samples
{
    PixelFormat format;
    unsigned int perPixel;
    quint64 width;
    quint64 height;
};

// Refuses empty images and colour spaces without channels. The walks rely on that: replicateEdges
// steps back by one from the column and row counts. Negative sizes are raised to 0 first, since
// they would turn into huge unsigned numbers.
template <class T>
Samples samplesOf(const PixelPlane& plane, bool alpha)
{
    const ColorSpace space = plane.channelSet(FilterColor).colorSpace();
    Samples s{PixelFormat(ChannelSet::standardChannels(space, alpha), sampleType<T>()), 0,
              quint64(std::max(plane.width(), 0)), quint64(std::max(plane.height(), 0))};
    s.perPixel = unsigned(s.format.count);
    if (s.perPixel == 0 || s.width == 0 || s.height == 0)
        throw FileFormatError(FormatText("Unsupported color space!"));
    return s;
}

// The working buffers hold whole rows (tiles) as getData addresses them: a stride of 32 bits.
void checkBufferBytes(quint64 samples, std::size_t sampleSize)
{
    // Past this test the row stride and the sample counts fit the 32-bit casts of the walks. A
    // tile of 30000 x 30000 pixels with 4 samples of 2 bytes needs 7.2 billion bytes, over the
    // limit of 4294967295, and throws.
    if (samples * sampleSize > quint64(UINT_MAX))
        throw FileFormatError::WriteError();
}

// The start and the size of one strip or tile as the table records them: classic TIFF has
// 32-bit offsets, so data reaching beyond them cannot be addressed.
class ChunkRecorder
{
public:
    ChunkRecorder(TiffWriter& file) : file_(file) {}

    // Must come before the codec's PreEncode call, so that anything written there counts as part
    // of the chunk.
    void start()
    {
        start_ = file_.Position();
        if (start_ < 0 || quint64(start_) > 0xFFFFFFFFull)
            throw FileFormatError::WriteError();
        file_.chunkOffsets.push_back(unsigned(start_));
    }
    void finish()
    {
        // The flush comes first because an encoder may still hold codes back; a position read
        // earlier would leave them out of the byte count.
        file_.GetCodec()->FlushData();
        const qint64 end = file_.Position();
        if (end < start_ || quint64(end) > 0xFFFFFFFFull)
            throw FileFormatError::WriteError();
        // Both positions lie within 32 bits by now, so the difference does too. Offsets and counts
        // are pushed in pairs and share an index.
        file_.chunkByteCounts.push_back(unsigned(end - start_));
    }

private:
    TiffWriter& file_;
    qint64 start_ = 0;
};

int estimate(quint64 steps)
{
    return int(std::min<quint64>(steps, INT_MAX));
}

// Channel c of n-sample pixels into a row of its own.
template <class T>
void extractChannel(const std::vector<T>& pixels, unsigned int c, unsigned int n, std::vector<T>& out)
{
    const std::size_t count = out.size();
    for (std::size_t i = 0; i < count; ++i)
        out[i] = pixels[i * n + c];
}

// Readers ignore the padding of edge tiles; repeating the last column and row there keeps a
// block transform (JPEG) from averaging real pixels with whatever the buffer held.
template <class T>
void replicateEdges(std::vector<T>& tile, quint64 columns, quint64 rows, quint64 tw, quint64 th, unsigned int n)
{
    // Columns first, then rows: the row copies take the full tile width, so the corner comes out
    // right only if the last real row has been widened already. With an image 100 wide and tiles
    // of 64, the second tile has 36 real columns, and columns 36 to 63 repeat column 35.
    if (columns < tw)
        for (quint64 y = 0; y < rows; ++y) {
            T* row = tile.data() + y * tw * n;
            for (quint64 x = columns; x < tw; ++x)
                std::copy_n(row + (columns - 1) * n, n, row + x * n);
        }
    for (quint64 y = rows; y < th; ++y)
        std::copy_n(tile.data() + (rows - 1) * tw * n, tw * n, tile.data() + y * tw * n);
}

} // namespace

// Writes the image row by row in strips. Height 100 with stripRows 32 gives strips of 32, 32, 32
// and 4 rows; 0 puts all rows into one strip. Planar output repeats the whole walk for each
// channel, so with 3 channels the table lists 12 strips, the 4 of the first channel leading.
template <class T, class SaveArray>
void TiffWriter::SaveProcessing(const PixelPlane& plane, bool extraChannels, unsigned short planarConfiguration,
                                unsigned int stripRows, ProgressData* progress)
{
    const Samples s = samplesOf<T>(plane, extraChannels);
    const unsigned int P = s.perPixel;
    const quint64 W = s.width, H = s.height;
    const quint64 R = stripRows == 0 ? H : std::min<quint64>(stripRows, H);
    const bool planar = planarConfiguration != 1;
    const unsigned int passes = planar ? P : 1;
    checkBufferBytes(W * P, sizeof(T));

    // Null when the codec is not a TiffCodec; the preparation of each strip is then left out.
    const auto tiffCodec = std::dynamic_pointer_cast<Codecs::TiffCodec>(GetCodec());
    ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setEstimate(estimate(H * passes));

    std::vector<T> row(std::size_t(W * P), T(0));
    std::vector<T> channel(planar ? std::size_t(W) : 0, T(0));
    const unsigned int stride = unsigned(W * P * sizeof(T));
    ChunkRecorder chunk(*this);
    for (unsigned int c = 0; c < passes; ++c) {
        for (quint64 y0 = 0; y0 < H; y0 += R) {
            const quint64 n = std::min(R, H - y0);
            rowsPerStrip = unsigned(n);
            chunk.start();
            if (tiffCodec)
                tiffCodec->PreEncodeStrip(unsigned(n));
            for (quint64 y = y0; y < y0 + n; ++y) {
                // Fetched anew in each pass, as Convert changes the row in place and must not run
                // twice on the same samples.
                getData(plane, RectT<int>(0, int(y), int(W), int(y + 1)), row.data(), stride, s.format);
                SaveArray::Convert(row.data(), row.size(), P);
                // The channel is taken out only after the conversion, which needs whole pixels:
                // the Lab converters find a and b by their place after L.
                if (planar) {
                    extractChannel(row, c, P, channel);
                    WriteEncoded(channel.data(), unsigned(channel.size()));
                } else {
                    WriteEncoded(row.data(), unsigned(row.size()));
                }
                helper.NextStep();
            }
            chunk.finish();
        }
    }
}

// The tile form of the walk: every tile is encoded at full size, edge tiles included, and planar
// output goes through all tiles once per channel.
template <class T, class SaveArray>
void TiffWriter::SaveProcessing(const PixelPlane& plane, bool extraChannels, unsigned short planarConfiguration,
                                Nurvo::Detail::SizeT<int> tileSize, ProgressData* progress)
{
    const Samples s = samplesOf<T>(plane, extraChannels);
    const unsigned int P = s.perPixel;
    const quint64 W = s.width, H = s.height;
    if (tileSize.width <= 0 || tileSize.height <= 0)
        throw FileFormatError::WriteError();
    const quint64 tw = quint64(tileSize.width), th = quint64(tileSize.height);
    // Rounded up so that a part tile counts: width 100 with tiles of 64 gives (100 + 63) / 64 = 2.
    // Only the progress estimate uses these; the loops below step through the same tiles.
    const quint64 across = (W + tw - 1) / tw, down = (H + th - 1) / th;
    const bool planar = planarConfiguration != 1;
    const unsigned int passes = planar ? P : 1;
    checkBufferBytes(tw * th * P, sizeof(T));

    const auto tiffCodec = std::dynamic_pointer_cast<Codecs::TiffCodec>(GetCodec());
    ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setEstimate(estimate(across * down * passes));

    std::vector<T> tile(std::size_t(tw * th * P), T(0));
    std::vector<T> channel(planar ? std::size_t(tw * th) : 0, T(0));
    const unsigned int stride = unsigned(tw * P * sizeof(T));
    ChunkRecorder chunk(*this);
    for (unsigned int c = 0; c < passes; ++c) {
        for (quint64 top = 0; top < H; top += th) {
            for (quint64 left = 0; left < W; left += tw) {
                // The rectangle can reach past the image at the right and bottom; replicateEdges
                // then overwrites everything in the tile that lies outside the image.
                getData(plane, RectT<int>(int(left), int(top), int(left + tw), int(top + th)), tile.data(), stride,
                        s.format);
                replicateEdges(tile, std::min(tw, W - left), std::min(th, H - top), tw, th, P);
                SaveArray::Convert(tile.data(), tile.size(), P);
                chunk.start();
                if (tiffCodec)
                    tiffCodec->PreEncodeTile(unsigned(tw), unsigned(th));
                if (planar) {
                    extractChannel(tile, c, P, channel);
                    WriteEncoded(channel.data(), unsigned(channel.size()));
                } else {
                    WriteEncoded(tile.data(), unsigned(tile.size()));
                }
                chunk.finish();
                helper.NextStep();
            }
        }
    }
}

#define NURVO_TIFF_SAVE_PROCESSING(T, S)                                                                         \
    template void TiffWriter::SaveProcessing<T, S>(const PixelPlane&, bool, unsigned short, unsigned int,        \
                                                   ProgressData*);                                               \
    template void TiffWriter::SaveProcessing<T, S>(const PixelPlane&, bool, unsigned short, Nurvo::Detail::SizeT<int>,  \
                                                   ProgressData*);

// Each line instantiates both the strip and the tile overload. The converter must accept samples
// of type T, and a pair used elsewhere but not listed here fails at link time.
NURVO_TIFF_SAVE_PROCESSING(unsigned char, SaveArray8)
NURVO_TIFF_SAVE_PROCESSING(unsigned char, SaveArray8Lab)
NURVO_TIFF_SAVE_PROCESSING(unsigned short, SaveArray16)
NURVO_TIFF_SAVE_PROCESSING(unsigned short, SaveArray16Lab)
NURVO_TIFF_SAVE_PROCESSING(float, SaveArrayFloat)

#undef NURVO_TIFF_SAVE_PROCESSING

} // namespace Nurvo::Document::FileFormat
