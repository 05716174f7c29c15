// Pixels between PNG scan lines and planes: the reading transfers (full size with a preview,
// and reduced) and the writer, with every sample-depth instance they are used with.
#include "fileformat/png/PngFileStruct.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/stream/LoadArray.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/codecs/PngZipCodec.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <type_traits>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;

namespace {

// Describes the pixel grid of one interlace pass, with all four values counted in pixels of the
// full image. The entry {0, 8, 4, 8} stands for rows 0, 8, 16 and so on, and in each of them
// columns 4, 12, 20 and so on.
struct Pass
{
    // The braces in kAdam7 fill these by position, so their order is part of the table. The steps
    // are used as divisors and must not be zero.
    unsigned int rowStart, rowStep, columnStart, columnStep;
};

constexpr Pass kAdam7[7] = {{0, 8, 0, 8}, {0, 8, 4, 8}, {4, 8, 0, 4}, {0, 4, 2, 4},
                            {2, 4, 0, 2}, {0, 2, 1, 2}, {1, 2, 0, 1}};

// Counts the rows y = rowStart + r * rowStep below height by rounding up. For the third pass
// (start 4, step 8) height 10 gives 13 / 8 = 1, the row 4, and height 4 gives 7 / 8 = 0. As each
// start is smaller than its step, the unsigned subtraction cannot wrap even for height 0.
quint64 passRows(const Pass& p, quint64 height)
{
    return (height + p.rowStep - p.rowStart - 1) / p.rowStep;
}

// Works as passRows does, across the line. A 4 pixel wide image gives (4 + 8 - 4 - 1) / 8 = 0
// columns for the second pass, and callers must skip such a pass, as the stream holds no lines for
// it.
quint64 passColumns(const Pass& p, quint64 width)
{
    return (width + p.columnStep - p.columnStart - 1) / p.columnStep;
}

// The passes that carry the pixels whose row and column are multiples of d.
unsigned int previewPasses(unsigned int d)
{
    // The result is a count of leading passes. For 4 it is 3: the first three passes have starts
    // and steps that are multiples of 4, while the fourth starts at column 2. Any other d gets all
    // seven, so the caller has to pick the pixels itself.
    switch (d) {
    case 2:
        return 5;
    case 4:
        return 3;
    case 8:
        return 1;
    default:
        return 7;
    }
}

// Passes 2, 4 and 6 add pixels to rows that earlier passes began.
bool addsToRows(unsigned int pass)
{
    // The index counts from zero, so 1, 3 and 5 are passes 2, 4 and 6. Each starts at row 0 and
    // fills columns between those already present, so the stored row has to be fetched before it
    // is written again.
    return pass == 1 || pass == 3 || pass == 5;
}

// Deflate turns one byte into at most 1032 bytes: data that cannot hold one scan line is refused
// before a line buffer is made for it.
constexpr quint64 kDeflateRatio = 1032;

constexpr quint32 kIDAT = 0x49444154; // IDAT

// Turns the samples of a scan line into plane pixels by the file's colour type, transparency
// key, background and palette. T is the sample type of the plane (and of 16-bit lines).
template <class T, class L>
class PixelConverter
{
public:
    // Converts the background and the palette to plane samples once, so that convert() only copies
    // them for each pixel. The converter keeps a reference to png, which has to outlive it.
    PixelConverter(const PngFileStruct& png, bool transparency, bool background, unsigned int channels)
        : png_(png)
        , transparency_(transparency)
        , background_(background)
        , channels_(channels)
        , colours_(png.colorSpace == ColorSpaceGray ? 1 : 3)
    {
        // The largest raw sample of the file's depth, for example 15 for 4 bits.
        const unsigned int maxRaw = png.bitDepth >= 16 ? 0xFFFF : (1u << png.bitDepth) - 1u;
        // Stretches depths below 8 bits to the whole byte range: 255 / 15 = 17 for 4 bits, so raw
        // 15 becomes 255 and raw 10 becomes 170.
        const unsigned int scale = png.bitDepth >= 8 ? 1u : 255u / maxRaw;
        // Palette entries have 8 bits. The factor 257 repeats the byte in both halves of a 16-bit
        // sample, so 255 becomes 65535.
        const unsigned int widen = std::is_same<T, unsigned short>::value ? 257u : 1u;
        // The mask comes before the multiplication, so surplus high bits in the file's value
        // cannot push the product beyond T.
        auto scaled = [&](unsigned int v) { return T((v & maxRaw) * scale); };
        // The gray value is set in every case and replaced below when the image has three colours.
        backgroundValue_[0] = scaled(png.backgroundGray);
        if (colours_ == 3) {
            backgroundValue_[0] = scaled(png.backgroundRed);
            backgroundValue_[1] = scaled(png.backgroundGreen);
            backgroundValue_[2] = scaled(png.backgroundBlue);
        }
        // Indices beyond the palette (or a palette file without one) read as opaque black.
        for (std::size_t i = 0; i < std::min<std::size_t>(png.palette.size(), 256); ++i) {
            // Rows of the table that get no palette entry keep the zeros of the member
            // initialiser, which is what makes them black.
            lut_[i][0] = T(png.palette[i].r * widen);
            lut_[i][1] = T(png.palette[i].g * widen);
            lut_[i][2] = T(png.palette[i].b * widen);
        }
        // The alpha list may be shorter than the palette; entries after its end are opaque. The
        // loop covers all 256 rows, so an index outside the palette is opaque too.
        for (std::size_t i = 0; i < 256; ++i)
            lut_[i][3] = T(i < png.paletteAlpha.size() ? png.paletteAlpha[i] * widen : kFull);
        // The extra row catches indices above 255, which convert() clamps to 256.
        lut_[256][3] = kFull;
    }

    // Pixel starting at sample s of the line into `out` (channels_ samples).
    void convert(const L& line, std::size_t s, T* out) const
    {
        // From here on there are three separate cases: palette, colour without an alpha sample but
        // with a transparency key, and samples taken over as they are.
        const unsigned int spp = png_.samplesPerPixel;
        // Bit 0 of the PNG colour type marks a palette image, whose line holds one index for each
        // pixel.
        if (png_.colorType & 1) {
            // Without the clamp a large index from a 16-bit line would read past the table.
            const T* e = lut_[std::min<unsigned int>(line[unsigned(s)], 256)];
            for (unsigned int c = 0; c < colours_; ++c)
                out[c] = e[c];
            // With transparency, `out` must have room for colours_ + 1 samples, so the caller's
            // channel count has to include alpha. The same holds for the key case below.
            if (transparency_)
                out[colours_] = e[3];
            return;
        }
        // Bit 2 of the colour type means that the line has its own alpha sample, in which case no
        // key applies.
        if (transparency_ && !(png_.colorType & 4)) {
            bool key;
            // The key is compared with line[], not with the Value() result that goes to the plane.
            // All three colours must match for an RGB pixel to count as transparent.
            if (colours_ == 1)
                key = line[unsigned(s)] == png_.transparentGray;
            else
                key = line[unsigned(s)] == png_.transparentRed && line[unsigned(s + 1)] == png_.transparentGreen
                      && line[unsigned(s + 2)] == png_.transparentBlue;
            // A pixel that matches the key takes the background colour if there is one, and
            // otherwise keeps its own colour.
            for (unsigned int c = 0; c < colours_; ++c)
                out[c] = key && background_ ? backgroundValue_[c] : T(line.Value(unsigned(s + c), c));
            // A key pixel painted with the background is opaque; without a background it gets
            // alpha 0. All other pixels are opaque.
            out[colours_] = key && !background_ ? T(0) : kFull;
            return;
        }
        // The smaller count limits both sides: no sample is read beyond the pixel and none is
        // written beyond the caller's channels.
        const unsigned int n = std::min(spp, channels_);
        for (unsigned int c = 0; c < n; ++c)
            out[c] = T(line.Value(unsigned(s + c), c));
    }

    static constexpr T kFull = std::numeric_limits<T>::max();

private:
    const PngFileStruct& png_;
    bool transparency_;
    bool background_;
    unsigned int channels_;
    unsigned int colours_;
    T backgroundValue_[3] = {};
    // Each row holds up to three colours and then alpha at index 3, also for gray, where only the
    // first colour is read.
    T lut_[257][4] = {};
};

// Used when the file has no transparency. The row transfers then carry colour only, so the plane's
// alpha channel has to be filled separately. T must be the plane's own sample type, because the
// fill value is handed over by address.
template <class T>
void fillAlpha(PixelPlane& plane)
{
    const T full = std::numeric_limits<T>::max();
    plane.channelWriteOnly(Alpha)->fillRect(RectT<int>(plane.size()), &full);
}

// The scan-line buffer: a line's elements and one spare zero for the bit-packed views.
template <class T>
std::vector<T> lineBuffer(quint64 elements)
{
    return std::vector<T>(std::size_t(elements) + 1, T(0));
}

} // namespace

// Prepares the compressed stream for ReadScanLine: finds the IDAT chunks, adds up their lengths,
// checks that total against the line size and then installs the codec. releaseImageData() undoes
// this.
void PngFileStruct::setUpImageData()
{
    std::vector<quint64> positions;
    imageDataBytes_ = 0;
    for (auto range = chunkIndex.equal_range(kIDAT); range.first != range.second; ++range.first) {
        positions.push_back(range.first->second);
        // ReadLong gets a copy, so the position stored in the index stays as it is.
        quint64 at = range.first->second;
        imageDataBytes_ += ReadLong(at);
    }
    // The IDAT chunks form a single compressed stream, so they have to be read in file order.
    std::sort(positions.begin(), positions.end());
    // One byte is added for the filter type in front of every PNG line. With 3000 one-byte
    // elements the line takes 3001 bytes: one byte of image data allows 1032 + 1024 = 2056 and is
    // refused, two allow 3088 and pass.
    const quint64 lineBytes = lineElements(width) * (bitDepth == 16 ? 2 : 1) + 1;
    if (lineBytes > imageDataBytes_ * kDeflateRatio + 1024)
        throw FileFormatError::ReadError();
    // The proxy has to exist before the codec, which is given a bare pointer to it.
    proxy_ = std::make_unique<PngProxy>(Device(), std::move(positions));
    SetCodec(std::make_shared<Codecs::PngZipCodec>(proxy_.get(), hasCgBI, -1));
}

void PngFileStruct::releaseImageData()
{
    // The codec reads through the proxy: it goes first.
    try {
        // This runs inside the destructors of the Release guards. An exception that left them
        // would end the program, so the error stops here.
        SetCodec(nullptr);
    } catch (const FileFormatError&) {
        // Ending a read cannot fail in a way that matters to the pixels already delivered.
    }
    proxy_.reset();
}

// Replaces `plane` by a new one for every d-th pixel in both directions, with an alpha channel
// whatever the file has. d must not be zero. The swap comes last, so a failed size check or
// allocation leaves the caller's plane as it was.
void PngFileStruct::makePlane(PixelPlane& plane, unsigned int d) const
{
    // The check uses the full size, even for a reduced plane, and comes before the conversions to
    // int.
    CheckPlaneSize(width, height);
    // Rounds up, because pixel 0 is always kept: width 10 with d = 4 gives 13 / 4 = 3 columns, for
    // x = 0, 4 and 8.
    const SizeT<int> size(int((quint64(width) + d - 1) / d), int((quint64(height) + d - 1) / d));
    PixelPlane made(ChannelSet::standardChannels(colorSpace, true), channelType, size, PixelPlane::ProfilePtr());
    plane.swap(made);
}

namespace {

// Calls fn with a value-initialised pair (scan-line element, view) for the file's bit depth.
template <class Fn>
void forDepth(unsigned char bitDepth, Fn&& fn)
{
    // The null pointers only carry types. The callers take the types from them with
    // remove_pointer_t and must not dereference them.
    switch (bitDepth) {
    case 1:
        fn(static_cast<unsigned char*>(nullptr), static_cast<LoadArray1pixel*>(nullptr));
        break;
    case 2:
        fn(static_cast<unsigned char*>(nullptr), static_cast<LoadArray2pixel*>(nullptr));
        break;
    case 4:
        fn(static_cast<unsigned char*>(nullptr), static_cast<LoadArray4pixel*>(nullptr));
        break;
    case 8:
        fn(static_cast<unsigned char*>(nullptr), static_cast<LoadArray8*>(nullptr));
        break;
    // Any depth other than 1, 2, 4 and 8 is handled as 16 bits.
    default:
        fn(static_cast<unsigned short*>(nullptr), static_cast<LoadArray16*>(nullptr));
        break;
    }
}

} // namespace

// Decodes the image once and fills the full plane and a preview reduced by d from the same lines.
void PngFileStruct::ReadImage(PixelPlane& plane, PixelPlane& preview, unsigned int limit, ProgressData* progress)
{
    const unsigned int d = ReductionFactor(limit);
    struct Release
    {
        PngFileStruct& png;
        // The guard is built before setUpImageData(), so codec and proxy are also released when
        // the setup, a plane or the decoding throws.
        ~Release() { png.releaseImageData(); }
    } release{*this};
    setUpImageData();
    makePlane(plane, 1);
    makePlane(preview, d);
    // A colour type with its own alpha sample settles the question, and ReadtRNS() is then not
    // called.
    const bool transparency = (colorType & 4) || ReadtRNS();
    forDepth(bitDepth, [&](auto* t, auto* l) {
        using T = std::remove_pointer_t<decltype(t)>;
        using L = std::remove_pointer_t<decltype(l)>;
        Processing<T, L>(plane, preview, d, transparency, progress);
    });
}

void PngFileStruct::ReadScaledImage(PixelPlane& plane, unsigned int factor, ProgressData* progress)
{
    // Factors other than 2, 4 and 8 fall back to full size. The reduced transfer divides pass
    // starts and steps by this value and needs these divisions to be exact.
    const unsigned int a = factor == 2 || factor == 4 || factor == 8 ? factor : 1;
    struct Release
    {
        PngFileStruct& png;
        ~Release() { png.releaseImageData(); }
    } release{*this};
    setUpImageData();
    makePlane(plane, a);
    const bool transparency = (colorType & 4) || ReadtRNS();
    forDepth(bitDepth, [&](auto* t, auto* l) {
        using T = std::remove_pointer_t<decltype(t)>;
        using L = std::remove_pointer_t<decltype(l)>;
        Processing<T, L>(plane, a, transparency, progress);
    });
}

// Full-size transfer. Each line is decoded into `line`, converted into planeRow and stored; the
// preview takes its pixels from planeRow, so nothing is converted twice.
template <class T, class L>
void PngFileStruct::Processing(PixelPlane& plane, PixelPlane& preview, unsigned int d, bool transparency,
                               ProgressData* progress)
{
    using Sample = T;
    // The background is looked up only for files without a palette.
    const bool background = !(colorType & 1) && ReadbKGD();
    // Without transparency the format leaves alpha out, and fillAlpha() supplies it at the end.
    const PixelFormat format = plane.pixelFormat(transparency ? FilterColor | FilterSpecial : FilterColor);
    const unsigned int k = unsigned(format.count);
    const PixelConverter<Sample, L> converter(*this, transparency, background, k);
    const quint64 W = width, H = height;
    const quint64 PW = quint64(preview.width());
    const unsigned int spp = samplesPerPixel;

    std::vector<T> line = lineBuffer<T>(lineElements(W));
    // The view points into the buffer, so `line` must not be resized from here on.
    const L view(line.data());
    std::vector<Sample> planeRow(std::size_t(W) * k, 0);
    std::vector<Sample> previewRow(std::size_t(PW) * k, 0);
    const unsigned int planeStride = unsigned(planeRow.size() * sizeof(Sample));
    const unsigned int previewStride = unsigned(previewRow.size() * sizeof(Sample));

    ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setEstimate(int(std::min<quint64>(H, 0x7FFFFFFF)));
    // A line that cannot be read ends the transfer with an exception; rows stored before it stay
    // in the plane.
    auto readLine = [&](quint64 elements) {
        if (!ReadScanLine(line.data(), unsigned(elements)))
            throw FileFormatError::ReadError();
    };
    // Expects x to be a multiple of d and already converted in planeRow. With d = 4, x = 8 goes to
    // preview column 2.
    auto previewPixel = [&](quint64 x) {
        std::copy_n(planeRow.data() + x * k, k, previewRow.data() + (x / d) * k);
    };

    if (interlaceMethod == 0) {
        for (quint64 y = 0; y < H; ++y) {
            readLine(lineElements(W));
            for (quint64 x = 0; x < W; ++x)
                converter.convert(view, std::size_t(x * spp), planeRow.data() + x * k);
            setData(plane, RectT<int>(0, int(y), int(W), int(y + 1)), planeRow.data(), planeStride, format);
            // Only every d-th row feeds the preview. For W = 10 and d = 4 the loop takes x = 0, 4
            // and 8, which fills exactly the three preview columns.
            if (y % d == 0) {
                for (quint64 x = 0; x < W; x += d)
                    previewPixel(x);
                setData(preview, RectT<int>(0, int(y / d), int(PW), int(y / d + 1)), previewRow.data(),
                        previewStride, format);
            }
            helper.NextStep();
        }
    } else {
        const unsigned int feeding = previewPasses(d);
        for (unsigned int p = 0; p < 7; ++p) {
            const Pass& pass = kAdam7[p];
            const quint64 rows = passRows(pass, H), columns = passColumns(pass, W);
            if (rows == 0 || columns == 0)
                continue;
            // PNG filters treat the line above the first line of a pass as zeros, so the last line
            // of the previous pass must not remain in the buffer.
            std::fill(line.begin(), line.end(), T(0));
            for (quint64 r = 0; r < rows; ++r) {
                const quint64 y = pass.rowStart + r * pass.rowStep;
                // For a d such as 16 all seven passes count as feeding, and the remainder tests
                // here and on x select the pixels.
                const bool feeds = p < feeding && y % d == 0;
                // planeRow still holds some other row. Storing it without this fetch would
                // overwrite the pixels that earlier passes put there.
                if (addsToRows(p)) {
                    getData(plane, RectT<int>(0, int(y), int(W), int(y + 1)), planeRow.data(), planeStride, format);
                    if (feeds)
                        getData(preview, RectT<int>(0, int(y / d), int(PW), int(y / d + 1)), previewRow.data(),
                                previewStride, format);
                }
                readLine(lineElements(columns));
                // Spreads the packed pixels of the pass over the full row: in the second pass j =
                // 1 goes to column 4 + 8 = 12.
                for (quint64 j = 0; j < columns; ++j)
                    converter.convert(view, std::size_t(j * spp),
                                      planeRow.data() + (pass.columnStart + j * pass.columnStep) * k);
                // The whole row is stored, including columns this pass does not reach. In a newly
                // begun row those hold leftovers until later passes fill them.
                setData(plane, RectT<int>(0, int(y), int(W), int(y + 1)), planeRow.data(), planeStride, format);
                if (feeds) {
                    for (quint64 j = 0; j < columns; ++j) {
                        const quint64 x = pass.columnStart + j * pass.columnStep;
                        if (x % d == 0)
                            previewPixel(x);
                    }
                    setData(preview, RectT<int>(0, int(y / d), int(PW), int(y / d + 1)), previewRow.data(),
                            previewStride, format);
                }
                helper.NextStep();
            }
        }
    }
    if (!transparency) {
        fillAlpha<Sample>(plane);
        fillAlpha<Sample>(preview);
    }
}

// Reduced transfer: converts only the pixels kept for factor a and needs no full-size plane. a
// must be 1, 2, 4 or 8, which ReadScaledImage ensures.
template <class T, class L>
void PngFileStruct::Processing(PixelPlane& plane, unsigned int a, bool transparency, ProgressData* progress)
{
    using Sample = T;
    const bool background = !(colorType & 1) && ReadbKGD();
    const PixelFormat format = plane.pixelFormat(transparency ? FilterColor | FilterSpecial : FilterColor);
    const unsigned int k = unsigned(format.count);
    const PixelConverter<Sample, L> converter(*this, transparency, background, k);
    const quint64 W = width, H = height;
    const quint64 RW = quint64(plane.width()), RH = quint64(plane.height());
    const unsigned int spp = samplesPerPixel;

    std::vector<T> line = lineBuffer<T>(lineElements(W));
    const L view(line.data());
    std::vector<Sample> row(std::size_t(RW) * k, 0);
    const unsigned int stride = unsigned(row.size() * sizeof(Sample));

    ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setEstimate(int(std::min<quint64>(RH, 0x7FFFFFFF)));
    auto readLine = [&](quint64 elements) {
        if (!ReadScanLine(line.data(), unsigned(elements)))
            throw FileFormatError::ReadError();
    };

    if (interlaceMethod == 0) {
        for (quint64 r = 0; r < RH; ++r) {
            readLine(lineElements(W));
            for (quint64 j = 0; j < RW; ++j)
                converter.convert(view, std::size_t(j * a * spp), row.data() + j * k);
            setData(plane, RectT<int>(0, int(r), int(RW), int(r + 1)), row.data(), stride, format);
            // The dropped lines are still unfiltered: the next kept one builds on them.
            if (r + 1 < RH)
                for (unsigned int skip = 1; skip < a; ++skip)
                    readLine(lineElements(W));
            helper.NextStep();
        }
    } else {
        // The kept pixels all lie in the leading passes, so reading stops after them and the rest
        // of the stream is not decoded.
        const unsigned int passes = previewPasses(a);
        for (unsigned int p = 0; p < passes; ++p) {
            const Pass& pass = kAdam7[p];
            const quint64 rows = passRows(pass, H), columns = passColumns(pass, W);
            if (rows == 0 || columns == 0)
                continue;
            std::fill(line.begin(), line.end(), T(0));
            for (quint64 r = 0; r < rows; ++r) {
                // The division is exact: for a = 4 the third pass covers file rows 4, 12 and 20,
                // which become plane rows 1, 3 and 5.
                const quint64 y = (pass.rowStart + r * pass.rowStep) / a;
                if (addsToRows(p))
                    getData(plane, RectT<int>(0, int(y), int(RW), int(y + 1)), row.data(), stride, format);
                readLine(lineElements(columns));
                for (quint64 j = 0; j < columns; ++j) {
                    // Start and step are reduced separately. For a = 4 the second pass begins at 4
                    // / 4 = 1 and moves on by 8 / 4 = 2 columns.
                    const quint64 x = pass.columnStart / a + j * (pass.columnStep / a);
                    if (x >= RW)
                        break;
                    converter.convert(view, std::size_t(j * spp), row.data() + x * k);
                }
                setData(plane, RectT<int>(0, int(y), int(RW), int(y + 1)), row.data(), stride, format);
                helper.NextStep();
            }
        }
    }
    if (!transparency)
        fillAlpha<Sample>(plane);
}

// Compresses the plane row by row, or pass by pass when interlaced. T sets the sample type of the
// rows and S converts them in place before they are written.
template <class T, class S>
void PngFileStruct::WriteImage(const PixelPlane& plane, bool alpha, int level, ProgressData* progress)
{
    const ColorSpace space = plane.channelSet(FilterColor).colorSpace();
    const ChannelType type = std::is_same<T, unsigned short>::value ? TypeU16 : TypeU8;
    const PixelFormat format(ChannelSet::standardChannels(space, alpha), type);
    const unsigned int k = unsigned(format.count);
    const quint64 W = quint64(plane.width()), H = quint64(plane.height());
    std::vector<T> row(std::size_t(W) * k, 0);
    std::vector<T> passLine(std::size_t(W) * k, 0);
    const unsigned int stride = unsigned(row.size() * sizeof(T));

    // Declared before the guard and therefore destroyed after it: the codec is detached while the
    // proxy it writes to still exists.
    PngProxy proxy(Device());
    struct Release
    {
        PngFileStruct& png;
        ~Release()
        {
            try {
                png.SetCodec(nullptr);
            } catch (const FileFormatError&) {
                // Only reached when the save fails already.
            }
        }
    } release{*this};
    const auto codec = std::make_shared<Codecs::PngZipCodec>(&proxy, false, level);
    SetCodec(codec);

    ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setEstimate(int(std::min<quint64>(H, 0x7FFFFFFF)));
    // S::Convert changes `row` itself, so each use fetches the row afresh. In an interlaced image
    // row 0 is fetched for up to four passes.
    auto fetch = [&](quint64 y) {
        getData(plane, RectT<int>(0, int(y), int(W), int(y + 1)), row.data(), stride, format);
        S::Convert(row.data(), row.size(), k);
    };
    // No row from before may serve as the line above the first one. For the same reason the
    // interlaced branch clears it after every pass.
    priorRow.clear();
    if (interlaceMethod == 0) {
        for (quint64 y = 0; y < H; ++y) {
            fetch(y);
            WriteScanline(row.data(), unsigned(row.size()));
            helper.NextStep();
        }
        priorRow.clear();
    } else {
        for (const Pass& pass : kAdam7) {
            const quint64 rows = passRows(pass, H), columns = passColumns(pass, W);
            // An empty pass writes nothing, and the readers above skip it by the same test.
            if (rows == 0 || columns == 0)
                continue;
            for (quint64 r = 0; r < rows; ++r) {
                fetch(pass.rowStart + r * pass.rowStep);
                // Packs the pixels of the pass to the front of passLine; only the first columns *
                // k samples are written out.
                for (quint64 j = 0; j < columns; ++j)
                    std::copy_n(row.data() + (pass.columnStart + j * pass.columnStep) * k, k, passLine.data() + j * k);
                WriteScanline(passLine.data(), unsigned(columns * k));
                helper.NextStep();
            }
            priorRow.clear();
        }
    }
    // The stream's end and the last chunk are written here, where a failure can still fail the
    // save: neither the codec's nor the proxy's destructor can report one.
    codec->FlushData();
    // This has to follow the flush, since the codec's last bytes go through the proxy.
    proxy.Close();
}

// These pairs of types must stay in step with those that forDepth() passes on.
template void PngFileStruct::Processing<unsigned char, LoadArray1pixel>(PixelPlane&, PixelPlane&, unsigned int, bool,
                                                                       ProgressData*);
template void PngFileStruct::Processing<unsigned char, LoadArray2pixel>(PixelPlane&, PixelPlane&, unsigned int, bool,
                                                                       ProgressData*);
template void PngFileStruct::Processing<unsigned char, LoadArray4pixel>(PixelPlane&, PixelPlane&, unsigned int, bool,
                                                                       ProgressData*);
template void PngFileStruct::Processing<unsigned char, LoadArray8>(PixelPlane&, PixelPlane&, unsigned int, bool,
                                                                  ProgressData*);
template void PngFileStruct::Processing<unsigned short, LoadArray16>(PixelPlane&, PixelPlane&, unsigned int, bool,
                                                                    ProgressData*);
template void PngFileStruct::Processing<unsigned char, LoadArray1pixel>(PixelPlane&, unsigned int, bool, ProgressData*);
template void PngFileStruct::Processing<unsigned char, LoadArray2pixel>(PixelPlane&, unsigned int, bool, ProgressData*);
template void PngFileStruct::Processing<unsigned char, LoadArray4pixel>(PixelPlane&, unsigned int, bool, ProgressData*);
template void PngFileStruct::Processing<unsigned char, LoadArray8>(PixelPlane&, unsigned int, bool, ProgressData*);
template void PngFileStruct::Processing<unsigned short, LoadArray16>(PixelPlane&, unsigned int, bool, ProgressData*);
// WriteImage is not called here, so callers elsewhere can link only to these two combinations of T
// and S.
template void PngFileStruct::WriteImage<unsigned char, SaveArray8>(const PixelPlane&, bool, int, ProgressData*);
template void PngFileStruct::WriteImage<unsigned short, SaveArray16>(const PixelPlane&, bool, int, ProgressData*);

} // namespace Nurvo::Document::FileFormat
