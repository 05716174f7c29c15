/*
 * Parses the directories of a Pentax raw file into the fields of PefFileStruct and decodes its
 * sensor rows into a 16-bit plane. ReadMetaData has to run first, because the codec choice, the
 * row reading and the plane size all rest on the fields it fills. ReadImage then checks those
 * fields and pulls the rows through ReadRawRow, with nextStrip and stripRow holding the position
 * in the strips. An empty active area or a lacking colour pattern does not fail ReadMetaData but
 * is refused in ReadImage, so the metadata of such a file can still be read.
 */
#include "fileformat/raw/pef/PefFileStruct.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/codecs/OlympusPentaxLeafCodecs.h"
#include "fileformat/codecs/RawPackings.h"
#include "fileformat/raw/SensorColor.h"
#include "fileformat/raw/RawTiffCommon_p.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

using RawTiff::firstValue;

struct Margins
{
    uint32_t modelId;
    uint32_t crc;
    // Raw rows and columns to cut off, in the order the table lists them. Model 78380 loses 28
    // rows at the top, 52 columns at the left, 28 at the right and none at the bottom.
    uint32_t top, left, right, bottom;
};

// Each camera under its maker-note model number and the CRC-32 of its model text.
const Margins kMargins[] = {
    {76450, 0x4680EE37, 0, 0, 0, 2},    {76830, 0xA8BDBD37, 0, 0, 40, 8},  {77050, 0x424061AA, 0, 0, 40, 8},
    {77171, 0x26A562DB, 0, 0, 40, 8},   {77010, 0xAAFB036E, 0, 0, 176, 12}, {77240, 0xAD1BDA31, 2, 0, 52, 12},
    {77310, 0x4B788630, 0, 0, 44, 0},   {77420, 0xABAD6F2E, 0, 0, 44, 0},  {77430, 0x4315BB1D, 0, 10, 32, 0},
    {78370, 0xA5A8C4C1, 28, 58, 0, 12}, {78380, 0x5D8C0AFA, 28, 52, 28, 0},
};

} // namespace

PefFileStruct::PefFileStruct(QIODevice* device) : TagsFileStruct(device, OrderII)
{
    // The null test must come first, since reading the byte order mark needs a device. The mark is
    // read here so that it is known before any tag is parsed.
    if (!device || !ReadByteOrderMark())
        throw FileFormatError(FormatText("Can not create PefFileStruct!"));
}

bool PefFileStruct::ReadMetaData(PContainerNode root)
{
    if (!TagsFileStruct::ReadMetaData(root))
        return false;
    // These defaults are set before the tags are read, so a value the file does not give keeps its
    // default.
    colorCount = 3;
    orientation = 1;
    bitsPerSample = 12;
    nextStrip = 0;
    mosaicType = 5;
    cfaRows = 2;
    cfaCols = 2;

    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    if (ifd0.IsEmpty())
        return false;
    RawTiff::ReadIdentity(ifd0, *this);
    QVariant v;
    if ((v = firstValue(ifd0, "ImageWidth")).isValid())
        rawWidth = v.toUInt();
    if ((v = firstValue(ifd0, "ImageLength")).isValid())
        rawHeight = v.toUInt();
    if ((v = firstValue(ifd0, "BitsPerSample")).isValid())
        bitsPerSample = v.toUInt();
    v = firstValue(ifd0, "RowsPerStrip");
    // Needs rawHeight from above: without the tag the whole image counts as one strip.
    rowsPerStrip = v.isValid() ? v.toUInt() : rawHeight;
    const PDataNode offsets = ifd0.GetDataNode(QByteArrayLiteral("StripOffsets"));
    if (!offsets.IsEmpty()) {
        stripOffsets.clear();
        for (const QVariant& o : offsets->values)
            stripOffsets.push_back(o.toUInt());
    }
    if ((v = firstValue(ifd0, "Compression")).isValid())
        compression = v.toUInt();
    if ((v = firstValue(ifd0, "ResolutionUnit")).isValid())
        resolutionUnit = v.toUInt();
    if ((v = firstValue(ifd0, "XResolution")).isValid())
        xResolution = v.toDouble();
    if ((v = firstValue(ifd0, "YResolution")).isValid())
        yResolution = v.toDouble();

    const PContainerNode exif = root.FindContainer("EXIF");
    if (!exif.IsEmpty()) {
        if ((v = firstValue(exif, "ExposureTime")).isValid())
            exposureTime = v.toFloat();
        if ((v = firstValue(exif, "FNumber")).isValid())
            fNumber = v.toFloat();
        if ((v = firstValue(exif, "FocalLength")).isValid())
            focalLength = v.toFloat();
        if ((v = firstValue(exif, "ISOSpeedRatings")).isValid())
            iso = v.toUInt();
        if ((v = firstValue(exif, "MaxApertureValue")).isValid())
            apertureValue = v.toFloat();
        // Read after MaxApertureValue on purpose of order: when both tags are present,
        // ApertureValue wins.
        if ((v = firstValue(exif, "ApertureValue")).isValid())
            apertureValue = v.toFloat();
        const QByteArray pattern = firstValue(exif, "CFAPattern").toByteArray();
        // In EXIF the first four bytes hold the two repeat counts, so the colours start at byte 4.
        // The four cells are repeated until 16 entries are filled: i = 6 reads byte 4 + 6 % 4 = 6.
        // A shorter value leaves cfaPattern as it was.
        if (pattern.size() >= 8) {
            cfaPattern.resize(16);
            for (int i = 0; i < 16; ++i)
                cfaPattern[i] = char(CfaRgb(uchar(pattern[4 + i % 4])));
        }
    }

    const PContainerNode note = root.FindContainer("/TMP/MakerNote");
    if (!note.IsEmpty()) {
        const PDataNode white = note.GetDataNode(QByteArrayLiteral("WhitePoint"));
        // Fewer than four values or a zero divisor give no ratio: the balance stays neutral.
        if (white->values.size() >= 4 && white.GetValue(1).toUInt() != 0 && white.GetValue(2).toUInt() != 0) {
            // The outer values are divided by the inner ones next to them, and whiteBalance[1] is
            // not touched. Values of 400, 200, 200 and 300 give 2.0 for index 0 and 1.5 for index
            // 2.
            whiteBalance[0] = float(white.GetValue(0).toUInt()) / float(white.GetValue(1).toUInt());
            whiteBalance[2] = float(white.GetValue(3).toUInt()) / float(white.GetValue(2).toUInt());
        }
        const PDataNode black = note.GetDataNode(QByteArrayLiteral("BlackLevel"));
        if (!black->values.empty()) {
            // The first value serves all three colours unless there are at least three values: 64
            // and 66 give 64, 64, 64, while 64, 66 and 65 are each kept.
            blackLevels.assign(colorCount, uint16_t(black.GetValue(0).toUInt()));
            if (black->values.size() >= colorCount && colorCount >= 2)
                for (uint32_t i = 1; i < colorCount; ++i)
                    blackLevels[i] = uint16_t(black.GetValue(int(i)).toUInt());
        }
        // Must come before the margin lookup below, which searches by modelId.
        if ((v = firstValue(note, "ModelID")).isValid())
            modelId = v.toUInt();
        const PDataNode lens = note.GetDataNode(QByteArrayLiteral("LensType"));
        if (!lens->values.empty()) {
            // Cleared before the lookup, so an unknown lens leaves the list empty and not with
            // older data.
            lensInfo.clear();
            for (float f : GetLensType(unsigned(lens.GetUCharValue(0)) * 256 + lens.GetUCharValue(1)))
                lensInfo.append(f);
        }
    }

    // Deeper samples do not fit the 16-bit rows and give no white level.
    if (bitsPerSample > 16)
        throw FileFormatError(FormatText("Unsupported bit depth!"));
    // 12 bits give 4095 and 14 bits give 16383. The check above also keeps the shift within the
    // width of the integer.
    whiteLevel = (1u << bitsPerSample) - 1;

    for (const Margins& m : kMargins)
        if (modelId == m.modelId || modelId == m.crc) {
            // A camera that is not in the table keeps the margins it already had.
            topMargin = m.top;
            leftMargin = m.left;
            rightMargin = m.right;
            bottomMargin = m.bottom;
            break;
        }
    // Without a pattern there is nothing to shift: the row reading refuses the file.
    if (!cfaPattern.isEmpty())
        MovingMosaic();
    // These are the temperatures of the two matrices in kMatrices and must stay in the same order
    // as the matrices there.
    temperature1 = 2850.0;
    temperature2 = 6500.0;
    asShotNeutral.resize(colorCount);
    for (uint32_t i = 0; i < colorCount; ++i)
        asShotNeutral[i] = 1.0 / double(whiteBalance[i]);

    // An active area that the margins leave empty has no size; the row reading refuses it.
    const bool fits = quint64(leftMargin) + rightMargin < rawWidth && quint64(topMargin) + bottomMargin < rawHeight;
    width = fits ? rawWidth - leftMargin - rightMargin : 0;
    height = fits ? rawHeight - topMargin - bottomMargin : 0;
    // A full row count together with nextStrip at 0 is the state before any strip has been
    // started. Both must be set again before the rows are read a second time.
    stripRow = rowsPerStrip;
    return true;
}

void PefFileStruct::SetCodec()
{
    // Any other compression value sets no codec here. In standard TIFF 32773 means PackBits, but
    // here it selects the 12-bit unpacking.
    if (compression == 65535)
        TagsFileStruct::SetCodec(std::make_shared<Codecs::PentaxHuffmanCodec>(this, huffmanCodeCounts, huffmanSymbols));
    else if (compression == 32773)
        TagsFileStruct::SetCodec(std::make_shared<Codecs::Raw12Bit>(this));
}

bool PefFileStruct::ReadRawRow(std::vector<unsigned short>& row)
{
    // Rows are read at rawWidth, not width, because the stored rows include the margins.
    return RawTiff::ReadStripRow(*this, stripOffsets, nextStrip, stripRow, rowsPerStrip, row, rawWidth);
}

void PefFileStruct::ReadImage(PixelPlane& out, ProgressData* progress)
{
    // Catches the sizes that ReadMetaData set to 0 and a colour pattern that was missing or too
    // short.
    if (width == 0 || height == 0 || cfaPattern.size() < 16)
        throw FileFormatError(FormatText("Damaged file!"));
    CheckPlaneSize(width, height);
    // Every coding takes at least a bit a sample: a raw size the file cannot hold at that rate
    // is refused before its plane is made.
    if (quint64(rawWidth) * rawHeight > 8 * quint64(std::max<qint64>(Size(), 0)))
        throw FileFormatError(FormatText("Damaged file!"));
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), TypeU16, {int(width), int(height)}, {});
    RawTiff::ReadBayerMosaic(*this, plane, width, height, [this](std::vector<unsigned short>& row) { return ReadRawRow(row); },
                             progress);
    // Decoding goes into a local plane that is swapped in at the end, so an exception on the way
    // leaves the caller's plane unchanged.
    out.swap(plane);
}

void PefFileStruct::AddStdContainer(PContainerNode root)
{
    RawTiff::AddStdContainer(root, *this);
}

bool PefFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    // The metadata must be read first because it computes width and height, which are the sizes
    // without the margins.
    return ReadMetaData(PContainerNode()) && RawTiff::FillImageInfo(info, *this, width, height);
}

} // namespace Nurvo::Document::FileFormat
