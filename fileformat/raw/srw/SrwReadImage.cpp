/*
 * Decodes the sensor rows into a three-channel 16-bit plane and serves the embedded previews.
 * SetCodec chooses the decoder from the compression that ReadMetaData settled; ReadImage or
 * ReadImage2 then allocates through StartImage, skips the top margin, spreads each row through
 * MosaicRow and ends with FinishImage, which needs the histograms gathered on the way. Both
 * readers pull rows through ReadRawRow, whose strip cursor lives in the object, so rows come
 * strictly in stored order. The preview methods use only the tag tree and the orientation.
 */
#include "fileformat/raw/srw/SrwFileStruct.h"

#include "datastorage/pixel/ProgressData.h"
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/codecs/RawPackings.h"
#include "fileformat/codecs/SamsungCodecs.h"
#include "fileformat/raw/RawPreviews.h"
#include "fileformat/raw/RawTiffCommon_p.h"
#include "fileformat/raw/SensorColor.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// The samples are read little-endian whatever the file's order; the order is put back after.
class LittleEndianRead
{
public:
    // Holds a reference only, so the stream must outlive the guard; the destructor also restores
    // the order when a read throws.
    explicit LittleEndianRead(BaseReadWrite& s) : s_(s), order_(s.ByteOrder()) { s_.SetByteOrder(BaseReadWrite::OrderII); }
    ~LittleEndianRead() { s_.SetByteOrder(order_); }
    LittleEndianRead(const LittleEndianRead&) = delete;
    LittleEndianRead& operator=(const LittleEndianRead&) = delete;

private:
    BaseReadWrite& s_;
    unsigned short order_;
};

// One output row of the mosaic: each sample in its colour's channel, counted in its histogram.
class MosaicRow
{
public:
    MosaicRow(uint32_t width, const QByteArray& pattern, std::vector<std::vector<uint32_t>>& histograms)
        : rgb_(std::size_t(width) * 3), colour_(pattern), histograms_(histograms)
    {
    }
    // A pixel gets only one of its three channels, and the next row may put its sample in another
    // one; without clearing, the old sample would remain beside the new.
    void clear() { std::fill(rgb_.begin(), rgb_.end(), 0); }
    void put(uint32_t x, uint32_t y, unsigned short v)
    {
        // Limits the colour to the three channels, since it indexes both the histograms and the
        // pixel.
        const unsigned c = std::min<unsigned>(colour_(x, y, 0), 2);
        ++histograms_[c][v];
        rgb_[std::size_t(x) * 3 + c] = v;
    }
    void store(PixelPlane& plane, uint32_t y) const
    {
        const int w = int(rgb_.size() / 3);
        // The row stride is three channels of two bytes, 6 bytes a pixel.
        setData(plane, {0, int(y), w, int(y) + 1}, rgb_.data(), unsigned(w) * 6,
                PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), TypeU16));
    }

private:
    std::vector<unsigned short> rgb_;
    SensorColor colour_;
    std::vector<std::vector<uint32_t>>& histograms_;
};

} // namespace

void SrwFileStruct::SetCodec()
{
    switch (compression) {
    case RowTable: TagsFileStruct::SetCodec(std::make_shared<Codecs::SamsungCodec>(this)); break;
    // This coding needs no decoder object, so none is set.
    case 32769: break;
    case 32770: TagsFileStruct::SetCodec(std::make_shared<Codecs::Raw12Bit>(this)); break;
    case 32771: TagsFileStruct::SetCodec(std::make_shared<Codecs::Raw12BitR>(this)); break;
    case 32772: TagsFileStruct::SetCodec(std::make_shared<Codecs::SamsungHuffmanCodec>(this)); break;
    case 32773: TagsFileStruct::SetCodec(std::make_shared<Codecs::SamsungCodec5>(this)); break;
    default:
        throw FileFormatError(FormatText("Unsupported compression: %1").arg(compression));
    }
}

bool SrwFileStruct::ReadRawRow(std::vector<unsigned short>& row)
{
    return RawTiff::ReadStripRow(*this, stripOffsets, nextStrip, stripRow, rowsPerStrip, row, rawWidth);
}

PixelPlane SrwFileStruct::StartImage()
{
    // Zero sides are refused before anything is allocated.
    if (width == 0 || height == 0)
        throw FileFormatError(FormatText("Damaged file!"));
    CheckPlaneSize(width, height);
    // No coding packs a sample into less than half a bit: a raw size the file cannot hold is
    // refused before its rows are allocated.
    if (quint64(rawWidth) * rawHeight > quint64(std::max<qint64>(Size(), 0)) * 16)
        throw FileFormatError(FormatText("Damaged file!"));
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU16, {int(width), int(height)}, {});
    // One histogram for each channel, with a bin for every 16-bit value, so a sample can index it
    // without a range test.
    histograms.assign(3, std::vector<uint32_t>(65536, 0));
    return plane;
}

void SrwFileStruct::FinishImage()
{
    RawTiff::FinishLevels(*this, width * height);
}

void SrwFileStruct::ReadImage(PixelPlane& out, ProgressData* progress)
{
    PixelPlane plane = StartImage();
    // The plane is handed over before the rows are read: rows are stored straight into out, and
    // those already read stay there when the data end early.
    out.swap(plane);
    const LittleEndianRead order(*this);
    // Ended on every way out, a cancel included, so the caller's bar is left balanced.
    const ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setEstimate(int(height));

    std::vector<unsigned short> raw(rawWidth);
    // The cursor moves only by reading, so the margin rows are read and dropped. Data that end
    // here hold no picture row at all, which is an error and not a short image.
    for (uint32_t r = 0; r < topMargin; ++r)
        if (!ReadRawRow(raw))
            throw FileFormatError(FormatText("Damaged file!"));
    MosaicRow row(width, cfaPattern, histograms);
    uint32_t rows = 0;
    for (uint32_t y = 0; y < height; ++y, ++rows) {
        if (!ReadRawRow(raw))
            break;
        row.clear();
        // The margin check in ReadMetaData keeps leftMargin + x below rawWidth.
        for (uint32_t x = 0; x < width; ++x)
            row.put(x, y, raw[leftMargin + x]);
        row.store(out, y);
        helper.NextStep();
    }
    // Comes before FinishImage, so that no levels are drawn from empty histograms when not a
    // single row was read.
    NoteDataRead(rows, height);
    FinishImage();
}

void SrwFileStruct::ReadImage2(PixelPlane& out, ProgressData* progress)
{
    PixelPlane plane = StartImage();
    out.swap(plane);
    const LittleEndianRead order(*this);
    const ProgressDataIsolation isolation(progress);
    ProgressHelper helper(progress);
    helper.setEstimate(int(height));

    // One sample more than a row: an even last column takes its lower neighbour from there.
    std::vector<unsigned short> a(std::size_t(rawWidth) + 1), b(std::size_t(rawWidth) + 1);
    for (uint32_t r = 0; r < topMargin; ++r)
        if (!ReadRawRow(a))
            throw FileFormatError(FormatText("Damaged file!"));
    MosaicRow upper(width, cfaPattern, histograms), lower(width, cfaPattern, histograms);
    uint32_t rows = 0;
    // The row count is updated after a complete pair and capped for odd heights: a height of 5
    // counts 2, 4, then 5.
    for (uint32_t y = 0; y < height; y += 2, rows = std::min(y, height)) {
        // Each output row takes samples from both stored rows, so a pair with only one of them is
        // dropped.
        if (!ReadRawRow(a) || !ReadRawRow(b))
            break;
        upper.clear();
        lower.clear();
        // With an odd height the last pair has no lower row in the plane, though both of its
        // stored rows are still read.
        const bool last = y + 1 >= height;
        for (uint32_t x = 0; x < width; ++x) {
            // The parity must come from the sensor column and not from x, or an odd left margin
            // would exchange the two stored rows.
            const uint32_t l = leftMargin + x;
            // The first stored row holds the even columns and the second the odd ones, upper
            // sample before lower: a[0] and a[1] are column 0 of the upper and lower row, b[0] and
            // b[1] are column 1. An odd l is at least 1, so l - 1 cannot wrap.
            upper.put(x, y, l % 2 == 0 ? a[l] : b[l - 1]);
            if (!last)
                lower.put(x, y + 1, l % 2 == 0 ? a[l + 1] : b[l]);
        }
        upper.store(out, y);
        helper.NextStep();
        if (!last) {
            lower.store(out, y + 1);
            helper.NextStep();
        }
    }
    NoteDataRead(rows, height);
    FinishImage();
}

bool SrwFileStruct::LoadThumbnail(PContainerNode root, PixelPlane& out, unsigned side, ProgressData* progress)
{
    // The second preview is decoded only when the first attempt returns false.
    return RawPreviews::Decode(RawPreviews::Bytes(root, "/TMP/IFD1/SubIFD2"), out, side, true, orientation, progress)
           || RawPreviews::Decode(RawPreviews::Bytes(root, "/TMP/IFD0/SubIFD0"), out, side, false, orientation,
                                  progress);
}

QList<QSize> SrwFileStruct::GetSizesOfImages(PContainerNode root)
{
    QList<QSize> sizes;
    for (const char* path : {"/TMP/IFD0/SubIFD0", "/TMP/IFD1/SubIFD2"}) {
        const QSize size = RawPreviews::SizeOf(RawPreviews::Bytes(root, path));
        // A preview that is absent or unreadable adds no entry, so the list may be empty.
        if (size.isValid())
            sizes.append(size);
    }
    return sizes;
}

} // namespace Nurvo::Document::FileFormat
