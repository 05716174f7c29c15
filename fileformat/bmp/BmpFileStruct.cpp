/*
 * Turns a Windows bitmap into 8-bit planes and writes its headers back. ReadFileHeader comes first
 * and GetInfoHeader second, since the palette, the row layout and the position of the pixels all
 * follow from the fields they fill. ReadImage and ReadScaledImage then share one path: preparePass
 * checks the sizes, installs the row codec and makes the planes, dispatch picks the sample layout,
 * and transfer decodes, converts and stores row by row. Finished rows collect in a RowBand before
 * they enter a plane. Malformed or truncated headers, palettes and rows throw, while an unusable
 * colour profile only makes LoadICCProfile return false.
 */
#include "fileformat/bmp/BmpFileStruct.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/stream/LoadArray.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/bmp/BitFields.h"
#include "fileformat/bmp/RLE4.h"
#include "fileformat/bmp/RLE8.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <type_traits>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;
using namespace Private;

namespace {

// Rows of run-length data that one byte can stand for: a 4-byte delta skips up to 255 rows.
constexpr quint64 kRleRowsPerByte = 64;

// The ICC intent of a v5 header's intent (LCS_GM_*): business is saturation, graphics relative
// colorimetric, images perceptual, absolute colorimetric itself; -1 for anything else.
CMM::icRenderingIntent iccIntent(quint32 headerIntent)
{
    switch (headerIntent) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 4:
        return 0;
    case 8:
        return 3;
    // LoadICCProfile takes -1 as "no wish": it then hands out the sRGB profile with the intent it
    // already has.
    default:
        return -1;
    }
}

// Converted rows on their way into a plane: they collect in a band of one tile row and enter
// the plane with one setData per band, not one per row (each call visits every tile the rect
// touches). Rows arrive in file order, upwards or downwards, each once. A plane is zero when
// made, so an all-zero band is not written (no tile is allocated for it).
class RowBand
{
public:
    // rowBytes must be the length of the rows later passed to add, and the same value is given to
    // setData as the distance between rows.
    RowBand(PixelPlane& plane, const PixelFormat& format, std::size_t rowBytes)
        : plane_(plane)
        , format_(format)
        , rowBytes_(rowBytes)
        // Never more rows than the plane has: the band stays within the plane's own size.
        , data_(rowBytes * std::size_t(std::clamp(plane.height(), 0, TileSide)), 0)
    {
    }

    // Copies the row, so the caller may reuse its buffer at once. Rows of one band must be
    // neighbours in arrival order, up or down: data_ is not cleared between bands, and a gap
    // between first_ and last_ would write rows left over from the band before.
    void add(int y, const unsigned char* row)
    {
        // Rows whose numbers agree above the low TileShift bits share a band. On the first call
        // band_ is -1, so flush runs on an empty range and does nothing.
        if (band_ != y >> TileShift) {
            flush();
            band_ = y >> TileShift;
        }
        // The low bits of y give the slot within the band. With tiles of 256 rows, for example,
        // row 300 belongs to band 1 and goes into slot 44.
        std::copy_n(row, rowBytes_, data_.begin() + std::ptrdiff_t(std::size_t(y & (TileSide - 1)) * rowBytes_));
        first_ = std::min(first_, y);
        last_ = std::max(last_, y);
    }

    // Writes rows first_ to last_ and empties the band. The destructor does not do this, so the
    // owner must call it once after the last add or the final band is lost.
    void flush()
    {
        // An empty band has first_ at the maximum and last_ at -1, so this also covers a band that
        // never received a row.
        if (last_ < first_)
            return;
        // Both ends lie in one band, so their slots ascend with the row numbers and the rows form
        // a single block, even when they arrived bottom row first.
        const auto begin = data_.begin() + std::ptrdiff_t(std::size_t(first_ & (TileSide - 1)) * rowBytes_);
        const auto end = begin + std::ptrdiff_t(std::size_t(last_ - first_ + 1) * rowBytes_);
        if (std::any_of(begin, end, [](unsigned char b) { return b != 0; }))
            setData(plane_, RectT<int>(0, first_, plane_.width(), last_ + 1), &*begin, unsigned(rowBytes_), format_);
        first_ = std::numeric_limits<int>::max();
        last_ = -1;
    }

private:
    // Held by reference: the plane must outlive the band and must not be replaced while rows are
    // waiting.
    PixelPlane& plane_;
    PixelFormat format_;
    std::size_t rowBytes_;
    std::vector<unsigned char> data_;
    int band_ = -1;
    // Together with last_ this is the range of rows waiting to be written; first_ greater than
    // last_ means none.
    int first_ = std::numeric_limits<int>::max();
    int last_ = -1;
};

} // namespace

// OrderII sets little-endian reading and writing, the order of the multi-byte fields in a bitmap.
// The bit-field codecs ask the stream for this order when they assemble pixel values.
BmpFileStruct::BmpFileStruct(QIODevice* device) : BaseReadWrite(device, OrderII)
{
    Seek(0);
}

BmpFileStruct::~BmpFileStruct() = default;

// Must run before GetInfoHeader and the image passes: GetPalette uses dataOffset to bound a core
// palette, and transfer seeks to it for the first row.
void BmpFileStruct::ReadFileHeader()
{
    if (!Seek(0))
        throw FileFormatError::ReadError();
    signature = ReadWord();
    fileSize = ReadLong();
    reserved1 = ReadWord();
    reserved2 = ReadWord();
    dataOffset = ReadLong();
}

// Reads as many fields as headerSize announces, in stored order; fields beyond a shorter header
// keep their defaults of 0, which means uncompressed pixels, a palette of full size and no masks.
// It seeks by itself, so the stream may stand anywhere.
void BmpFileStruct::GetInfoHeader()
{
    if (!Seek(kFileHeaderSize))
        throw FileFormatError::ReadError();
    headerSize = ReadLong();
    if (headerSize < kCoreHeaderSize)
        throw FileFormatError(FormatText("Bad File Format"));
    if (headerSize == kCoreHeaderSize) {
        // The core header of the first bitmap version: 16-bit unsigned sizes, bottom-up rows,
        // no compression, palette and resolution.
        width = ReadWord();
        height = ReadWord();
    } else {
        // The sign of the height carries the row order: positive is bottom-up, negative top-down.
        // Height() gives the absolute value, and transfer tests the sign.
        width = qint32(ReadLong());
        height = qint32(ReadLong());
    }
    planes = ReadWord();
    bitCount = ReadWord();
    if (headerSize >= kInfoHeaderSize) {
        compression = ReadLong();
        imageSize = ReadLong();
        xPelsPerMeter = ReadLong();
        yPelsPerMeter = ReadLong();
        colorsUsed = ReadLong();
        colorsImportant = ReadLong();
    }
    if (headerSize >= kV4HeaderSize) {
        redMask = ReadLong();
        greenMask = ReadLong();
        blueMask = ReadLong();
        alphaMask = ReadLong();
        csType = ReadLong();
        for (quint32& e : endpoints)
            e = ReadLong();
        gammaRed = ReadLong();
        gammaGreen = ReadLong();
        gammaBlue = ReadLong();
    }
    if (headerSize >= kV5HeaderSize) {
        intent = ReadLong();
        profileData = ReadLong();
        profileSize = ReadLong();
        // The reserved last field of the v5 header is read and dropped; WriteHeader puts 0 in its
        // place.
        ReadLong();
    }
    GetPalette();
}

// Also sets colorSpace, so it has to run for images without a palette too. For those the palette
// stays empty and the colour space becomes RGB.
void BmpFileStruct::GetPalette()
{
    palette.clear();
    if (bitCount <= 8) {
        const bool core = headerSize == kCoreHeaderSize;
        const quint64 entrySize = core ? 3 : 4;
        // The palette follows the header, whatever its size (the file offset 54, 122 or 138 for
        // the three usual headers).
        const quint64 position = quint64(kFileHeaderSize) + headerSize;
        // Zero colours used means the full table: 4 bits give 16 entries, 64 bytes at 4 bytes
        // each. The count is 64-bit, so even the largest colorsUsed times the entry size cannot
        // overflow.
        quint64 count = colorsUsed != 0 ? colorsUsed : quint64(1) << bitCount;
        if (core && dataOffset > position) // a core palette may stop short of 2^bits entries
            count = std::min(count, (dataOffset - position) / entrySize);
        const quint64 bytes = count * entrySize;
        const qint64 size = Size();
        // The position is compared first so that the subtraction cannot wrap below zero. The whole
        // test stands before the read, so a huge colour count throws instead of asking for memory.
        if (position > quint64(std::max<qint64>(size, 0)) || bytes > quint64(size) - position || !Seek(position))
            throw FileFormatError::ReadError();
        const QByteArray data = Read(qint64(bytes));
        if (quint64(data.size()) != bytes)
            throw FileFormatError::ReadError();
        palette.resize(std::size_t(count));
        const unsigned char* p = reinterpret_cast<const unsigned char*>(data.constData());
        for (RGBQUAD& entry : palette) {
            // The three-byte entries of a core palette have no fourth byte, so it is set to 0.
            entry = {p[0], p[1], p[2], core ? static_cast<unsigned char>(0) : p[3]};
            p += entrySize;
        }
    }
    // Gray needs at least 256 entries, all with equal components. A black and white 1-bit image
    // therefore loads as RGB, as does an 8-bit grey one with a shortened palette.
    const bool grey = palette.size() >= 256
        && std::all_of(palette.begin(), palette.end(), [](const RGBQUAD& e) {
               return e.rgbBlue == e.rgbGreen && e.rgbGreen == e.rgbRed;
           });
    colorSpace = grey ? ColorSpaceGray : ColorSpaceRGB;
    channelType = TypeU8;
}

// Leaves `profile` untouched unless it returns true. Needs the info header to be read, and only a
// v5 header is considered.
bool BmpFileStruct::LoadICCProfile(SmartPtr<CMM::cProfile>& profile)
{
    if (headerSize < kV5HeaderSize)
        return false;
    try {
        if (csType == kColorSpaceSRGB) {
            // The registry's profile is shared by the whole program: an intent goes on a copy.
            SmartPtr<CMM::cProfile> standard = StandardProfile(ColorSpaceRGB);
            const CMM::icRenderingIntent mapped = iccIntent(intent);
            // The shared profile serves only when its intent already fits or the header names
            // none; otherwise a private copy is made below, so that other users of the shared one
            // see no change.
            if (standard && (mapped < 0 || mapped == standard->renderingIntent)) {
                profile = standard;
                return true;
            }
            SmartPtr<CMM::cProfile> copy = CMM::cProfile::Create_sRGB();
            if (!copy)
                return false;
            if (mapped >= 0)
                copy->SetRenderingIntent(mapped);
            profile = copy;
            return true;
        }
        if (csType == kColorSpaceEmbedded) {
            // The stored offset counts from the start of the info header, not of the file, hence
            // the file header's size is added.
            const quint64 offset = quint64(kFileHeaderSize) + profileData;
            const qint64 size = Size();
            // An empty profile, or one reaching past the end of the file, is refused before the
            // buffer is allocated. The offset is tested first so that the subtraction cannot wrap.
            if (profileSize == 0 || offset > quint64(std::max<qint64>(size, 0))
                || profileSize > quint64(size) - offset)
                return false;
            std::vector<unsigned char> bytes(profileSize, 0);
            quint64 at = offset;
            ReadBuffer(bytes.data(), qint64(profileSize), at);
            SmartPtr<CMM::cProfile> loaded(new CMM::cProfile);
            if (!loaded->Load(bytes.data(), profileSize))
                return false;
            profile = loaded;
            return true;
        }
    } catch (...) {
    }
    // Exceptions from reading or parsing end here as well: a broken profile does not stop the
    // image from loading.
    return false;
}

namespace {

bool isBitFields(unsigned int compression)
{
    return compression == kCompressBitFields || compression == kCompressAlphaBitFields;
}

} // namespace

// For headers below v4 the masks are read from the file on each call, at a fixed position and not
// from the member fields; SetCodec and dispatch both call it and so reach the same answer about
// alpha.
BmpFileStruct::PixelMasks BmpFileStruct::pixelMasks(unsigned int compressionKind, unsigned int bits)
{
    const bool bitFields = isBitFields(compressionKind);
    PixelMasks header{redMask, greenMask, blueMask, alphaMask};
    if (headerSize < kV4HeaderSize) {
        // The masks after the 40 standard bytes: three, and the alpha fourth for alpha bit
        // fields and inside a 56-byte header.
        quint64 at = kFileHeaderSize + kInfoHeaderSize;
        header = {0, 0, 0, 0};
        if (bitFields) {
            // Each read moves `at` on by 4, so the order red, green, blue is the order in the
            // file.
            header.red = ReadLong(at);
            header.green = ReadLong(at);
            header.blue = ReadLong(at);
        } else {
            // Skips the three colour masks, which do not apply to plain pixels, so that `at`
            // stands on the alpha mask.
            at += 12;
        }
        if (headerSize >= kV3HeaderSize || compressionKind == kCompressAlphaBitFields)
            header.alpha = ReadLong(at);
    }
    if (bitFields)
        return header;
    // Plain 16-bit pixels hold five bits per colour, with red in bits 10 to 14; the top bit is
    // unused, so there is no alpha.
    if (bits == 16)
        return {0x7C00, 0x03E0, 0x001F, 0};
    return {0x00FF0000, 0x0000FF00, 0x000000FF, header.alpha};
}

// Chooses how ReadDecoded unpacks a row. The codec stays null for plain 1-, 4-, 8- and 24-bit
// rows, which are taken as stored.
void BmpFileStruct::SetCodec(unsigned int compressionKind, unsigned int bits)
{
    std::shared_ptr<Codecs::BaseCodec> codec;
    if (compressionKind == kCompressRLE8) {
        codec = std::make_shared<Codecs::RLE8>(this);
    } else if (compressionKind == kCompressRLE4) {
        codec = std::make_shared<Codecs::RLE4>(this);
    } else if (bits == 16) {
        const PixelMasks m = pixelMasks(compressionKind, bits);
        codec = std::make_shared<Codecs::BitFields16>(this, static_cast<unsigned short>(m.red),
                                                      static_cast<unsigned short>(m.green),
                                                      static_cast<unsigned short>(m.blue),
                                                      static_cast<unsigned short>(m.alpha));
    } else if (isBitFields(compressionKind) || bits == 32) {
        // Plain 32-bit pixels without an alpha mask keep the plain codec: their rows are read
        // as stored and the fourth bytes left unused.
        const PixelMasks m = pixelMasks(compressionKind, bits);
        if (isBitFields(compressionKind) || m.alpha != 0)
            codec = std::make_shared<Codecs::BitFields32>(this, m.red, m.green, m.blue, m.alpha);
    }
    BaseReadWrite::SetCodec(codec);
}

// For example, 5 pixels of 24 bits are 15 bytes and take 16; 33 pixels of 1 bit need 5 bytes and
// take 8. The 64-bit arithmetic keeps wide rows from overflowing.
quint64 BmpFileStruct::RowStride() const
{
    return ((quint64(bitCount) * quint64(std::max<qint64>(Width(), 0)) + 7) / 8 + 3) / 4 * 4;
}

// Picks the largest of 8, 4 and 2 that leaves at least one side no shorter than maxSide, else 1.
// For 4000 x 3000 and a limit of 900, 8 gives 500 x 375 and fails, while 4 gives 1000 x 750 and is
// taken.
unsigned int BmpFileStruct::ReductionFactor(unsigned int maxSide) const
{
    const qint64 W = Width(), H = Height();
    for (unsigned int d : {8u, 4u, 2u})
        if (W / d >= maxSide || H / d >= maxSide)
            return d;
    return 1;
}

// Must precede dispatch, which relies on the codec, the plane sizes and the checks made here. With
// mainIsReduced the main plane itself gets the reduced size.
void BmpFileStruct::preparePass(PixelPlane& main, PixelPlane* reduced, unsigned int factor, bool mainIsReduced)
{
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        throw FileFormatError(FormatText("Unsupported color space!"));
    }
    const qint64 W = Width(), H = Height();
    CheckPlaneSize(W, H);
    // Refuse what the file cannot hold before any plane is made: stored rows must all be
    // there but the last, run-length data stands for at most kRleRowsPerByte rows a byte.
    const qint64 size = Size();
    if (qint64(dataOffset) > size)
        throw FileFormatError::ReadError();
    const quint64 available = quint64(size - qint64(dataOffset));
    if (compression == kCompressRLE8 || compression == kCompressRLE4) {
        // The extra 256 rows leave room for very short data: 100 bytes admit 100 * 64 + 256 = 6656
        // rows.
        if (quint64(H) > available * kRleRowsPerByte + 256)
            throw FileFormatError::ReadError();
    } else if (quint64(H - 1) * RowStride() > available) {
        throw FileFormatError::ReadError();
    }
    SetCodec(compression, bitCount);

    const unsigned int d = std::max(factor, 1u);
    const SizeT<int> fullSize{int(W), int(H)};
    // Rounded up, so a partial last step still gives a pixel: width 10 reduced by 4 gives 3, from
    // source pixels 0, 4 and 8. transfer uses the same formula, and the two must stay equal.
    const SizeT<int> reducedSize(int((W + d - 1) / d), int((H + d - 1) / d));
    const ChannelSet set = ChannelSet::standardChannels(colorSpace, true);
    // The plane is built aside and swapped in, so if making it throws, the caller's plane is still
    // the old one.
    PixelPlane first(set, TypeU8, mainIsReduced ? reducedSize : fullSize, PixelPlane::ProfilePtr());
    main.swap(first);
    if (reduced) {
        PixelPlane second(set, TypeU8, reducedSize, PixelPlane::ProfilePtr());
        reduced->swap(second);
    }
}

void BmpFileStruct::dispatch(PixelPlane& main, PixelPlane* reduced, unsigned int factor, bool mainIsReduced,
                             ProgressData* progress)
{
    // Only 16- and 32-bit rows are decoded to four bytes per pixel, so only they can carry alpha.
    const bool withAlpha = (bitCount == 16 || bitCount == 32) && pixelMasks(compression, bitCount).alpha != 0;
    switch (bitCount) {
    case 1:
        transfer<LoadArray1pixel>(main, reduced, factor, mainIsReduced, false, progress);
        break;
    case 4:
        transfer<LoadArray4pixel>(main, reduced, factor, mainIsReduced, false, progress);
        break;
    // The view is used for indexed pixels only; at 16, 24 and 32 bits transfer reads the row's
    // bytes directly, so LoadArray8 serves them all.
    default:
        transfer<LoadArray8>(main, reduced, factor, mainIsReduced, withAlpha, progress);
        break;
    }
}

void BmpFileStruct::ReadImage(PixelPlane& full, PixelPlane& reduced, unsigned int maxSide, ProgressData* progress)
{
    const unsigned int d = ReductionFactor(maxSide);
    preparePass(full, &reduced, d, false);
    dispatch(full, &reduced, d, false, progress);
}

void BmpFileStruct::ReadScaledImage(PixelPlane& plane, unsigned int factor, ProgressData* progress)
{
    const unsigned int d = std::max(factor, 1u);
    preparePass(plane, nullptr, d, true);
    dispatch(plane, nullptr, d, true, progress);
}

template <class T>
void BmpFileStruct::Processing(PixelPlane& full, PixelPlane& reduced, unsigned int factor, bool withAlpha,
                               ProgressData* progress)
{
    transfer<T>(full, &reduced, factor, false, withAlpha, progress);
}

template <class T>
void BmpFileStruct::Processing(PixelPlane& plane, unsigned int factor, bool withAlpha, ProgressData* progress)
{
    transfer<T>(plane, nullptr, factor, true, withAlpha, progress);
}

// Makes one pass over the file rows in stored order. `reduced` may be null. withAlpha may be true
// only for 16 and 32 bits, as dispatch ensures: the branches for other depths write no alpha
// sample.
template <class T>
void BmpFileStruct::transfer(PixelPlane& main, PixelPlane* reduced, unsigned int factor, bool mainIsReduced,
                             bool withAlpha, ProgressData* progress)
{
    const unsigned int d = std::max(factor, 1u);
    const qint64 W = Width(), H = Height();
    const qint64 reducedW = (W + d - 1) / d, reducedH = (H + d - 1) / d;
    const qint64 mainW = mainIsReduced ? reducedW : W;
    const qint64 mainH = mainIsReduced ? reducedH : H;
    const bool grey = colorSpace == ColorSpaceGray;
    const int colours = grey ? 1 : 3;
    const int channels = colours + (withAlpha ? 1 : 0);
    const PixelFormat format = main.pixelFormat(withAlpha ? FilterColor | FilterSpecial : FilterColor);
    const bool bottomUp = height > 0;

    const quint64 stride = RowStride();
    // BitFields16 expands two stored bytes to four, so the buffer is twice the stored row. Width 3
    // has a stride of 8 and a buffer of 16: the codec makes 16 / 4 = 4 pixels from 8 bytes, which
    // consumes the padding too and leaves the stream at the next row.
    const unsigned int bufferBytes = unsigned(bitCount == 16 ? 2 * stride : stride);
    // One spare zero byte: a bit-packed view may read one byte past the row.
    std::vector<unsigned char> buffer(std::size_t(bufferBytes) + 1, 0);
    // Converted rows are padded to a multiple of 4 bytes: 5 RGB pixels are 15 bytes and take 16.
    auto rowBytes = [&](qint64 pixels) { return std::size_t((pixels * channels + 3) / 4 * 4); };
    std::vector<unsigned char> mainRow(rowBytes(mainW), 0);
    std::vector<unsigned char> reducedRow(reduced ? rowBytes(reducedW) : 0, 0);

    // Indices beyond the palette read as black: a file cannot make the reader look outside it.
    unsigned char lut[256 * 3] = {};
    for (std::size_t i = 0; i < std::min<std::size_t>(palette.size(), 256); ++i) {
        lut[3 * i] = palette[i].rgbRed;
        lut[3 * i + 1] = palette[i].rgbGreen;
        lut[3 * i + 2] = palette[i].rgbBlue;
    }

    const T view(buffer.data());
    const unsigned char* bytes = buffer.data();
    // Source pixels 0, step, 2 step, ... of the decoded row into `out`.
    auto convert = [&](unsigned char* out, qint64 count, qint64 step) {
        if (bitCount <= 8) {
            for (qint64 i = 0; i < count; ++i, out += colours) {
                // The mask keeps the index within the 256 entries of the table. For a grey palette
                // the first component is enough, since all three are equal.
                const unsigned char* e = lut + 3 * (view[unsigned(i * step)] & 0xFF);
                out[0] = e[0];
                if (!grey) {
                    out[1] = e[1];
                    out[2] = e[2];
                }
            }
        } else if (bitCount == 24) {
            for (qint64 i = 0; i < count; ++i, out += 3) {
                const unsigned char* p = bytes + 3 * i * step;
                // File rows and decoded bit fields are stored blue, green, red; the planes take
                // red first.
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
            }
        } else {
            for (qint64 i = 0; i < count; ++i, out += channels) {
                const unsigned char* p = bytes + 4 * i * step;
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
                if (withAlpha)
                    out[3] = p[3];
            }
        }
    };
    RowBand mainBand(main, format, mainRow.size());
    // Without a reduced plane this band is only a placeholder on `main`: its rows have no bytes,
    // and it is neither filled nor flushed.
    RowBand reducedBand(reduced ? *reduced : main, format, reducedRow.size());
    auto store = [&](RowBand& band, qint64 k, qint64 rows, const std::vector<unsigned char>& row) {
        // In a bottom-up file, row 0 is the lowest. With 10 rows reduced by 4, file rows 0, 4 and
        // 8 have k = 0, 1, 2 and land in plane rows 2, 1 and 0.
        band.add(int(bottomUp ? rows - 1 - k : k), row.data());
    };
    auto readRow = [&](bool lastKept) {
        // What a short last row does not reach is index 0 / black, as for any other reader of
        // the format, rather than what the row before left in the buffer.
        if (lastKept)
            std::fill(buffer.begin(), buffer.end(), 0);
        // Only the last row needed may be short; a short row earlier means missing data and
        // throws.
        if (unsigned(ReadDecoded(buffer.data(), bufferBytes)) < bufferBytes && !lastKept)
            throw FileFormatError::ReadError();
    };

    ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setEstimate(int(mainH));
    // Done last before the rows, because the header, palette and mask reads leave the stream
    // elsewhere.
    if (!Seek(dataOffset))
        throw FileFormatError::ReadError();

    if (!mainIsReduced) {
        for (qint64 f = 0; f < H; ++f) {
            readRow(f == H - 1);
            convert(mainRow.data(), W, 1);
            store(mainBand, f, H, mainRow);
            // Takes the first pixel of every d-th one from every d-th row, the same samples that
            // ReadScaledImage keeps with the same factor, so both ways give the same reduced
            // image.
            if (reduced && f % d == 0) {
                for (qint64 i = 0; i < reducedW; ++i)
                    std::copy_n(mainRow.data() + i * d * channels, channels, reducedRow.data() + i * channels);
                store(reducedBand, f / d, reducedH, reducedRow);
            }
            helper.NextStep();
        }
    } else {
        for (qint64 k = 0; k < reducedH; ++k) {
            readRow(k == reducedH - 1);
            convert(mainRow.data(), reducedW, d);
            store(mainBand, k, reducedH, mainRow);
            helper.NextStep();
            // Rows between the kept ones are still decoded, since run-length rows have no fixed
            // length to seek over. After the last kept row nothing more is read: with 10 rows and
            // factor 4, row 9 is left alone.
            if (k < reducedH - 1)
                for (unsigned int skip = 1; skip < d; ++skip)
                    readRow(false);
        }
    }

    // Must come before the alpha test below, which reads the plane and would miss rows still
    // waiting in the band.
    mainBand.flush();
    if (reduced)
        reducedBand.flush();

    const unsigned char opaque = 255;
    unsigned char alpha = 0;
    // An alpha channel that is 0 throughout would make the picture invisible, so it counts as
    // absent and becomes opaque. The main plane decides for both, so the full and the reduced
    // image agree.
    const bool fill = !withAlpha || (main.channelReadOnly(Alpha)->isMonotone(&alpha) && alpha == 0);
    if (fill) {
        main.channelWriteOnly(Alpha)->fillRect(RectT<int>(main.size()), &opaque);
        if (reduced)
            reduced->channelWriteOnly(Alpha)->fillRect(RectT<int>(reduced->size()), &opaque);
    }
}

// The template bodies are in this source file, so callers elsewhere can link only against the
// layouts instantiated here; a new layout needs its own pair of lines.
template void BmpFileStruct::Processing<LoadArray1pixel>(PixelPlane&, PixelPlane&, unsigned int, bool, ProgressData*);
template void BmpFileStruct::Processing<LoadArray4pixel>(PixelPlane&, PixelPlane&, unsigned int, bool, ProgressData*);
template void BmpFileStruct::Processing<LoadArray8>(PixelPlane&, PixelPlane&, unsigned int, bool, ProgressData*);
template void BmpFileStruct::Processing<LoadArray1pixel>(PixelPlane&, unsigned int, bool, ProgressData*);
template void BmpFileStruct::Processing<LoadArray4pixel>(PixelPlane&, unsigned int, bool, ProgressData*);
template void BmpFileStruct::Processing<LoadArray8>(PixelPlane&, unsigned int, bool, ProgressData*);

// Writes the fields as they stand and computes none, so sizes, offsets and headerSize must be set
// beforehand. Everything up to colorsImportant is written whatever headerSize says, with 32-bit
// width and height; the palette is not written.
void BmpFileStruct::WriteHeader()
{
    WriteWord(signature);
    WriteLong(fileSize);
    WriteWord(reserved1);
    WriteWord(reserved2);
    WriteLong(dataOffset);
    WriteLong(headerSize);
    WriteLong(quint32(width));
    WriteLong(quint32(height));
    WriteWord(planes);
    WriteWord(bitCount);
    WriteLong(compression);
    WriteLong(imageSize);
    WriteLong(xPelsPerMeter);
    WriteLong(yPelsPerMeter);
    WriteLong(colorsUsed);
    WriteLong(colorsImportant);
    if (headerSize >= kV4HeaderSize) {
        for (quint32 v : {redMask, greenMask, blueMask, alphaMask, csType})
            WriteLong(v);
        for (quint32 e : endpoints)
            WriteLong(e);
        for (quint32 v : {gammaRed, gammaGreen, gammaBlue})
            WriteLong(v);
    }
    if (headerSize >= kV5HeaderSize) {
        // The final 0 fills the reserved field that GetInfoHeader skips, which brings the header
        // to its full v5 length.
        for (quint32 v : {intent, profileData, profileSize, quint32(0)})
            WriteLong(v);
    }
}

} // namespace Nurvo::Document::FileFormat
