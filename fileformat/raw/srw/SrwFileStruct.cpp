/*
 * Turns the tag tree of an SRW file into the fields that the sensor development needs.
 * ReadMetaData lets the base class read the directories into root, then takes the identity, the
 * raw directory, the exposure data and the maker note from that tree, and finally applies the
 * model's overrides and computes the active size. ReadRowTable replaces the strip list when the
 * raw directory points to a table of row offsets. The order matters: overrides must follow the
 * values they replace, and margins must be final before they are checked and subtracted. The strip
 * cursor set at the end is what the row readers then advance.
 */
#include "fileformat/raw/srw/SrwFileStruct.h"

#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/raw/RawTiffCommon_p.h"

#include <algorithm>

namespace Nurvo::Document::FileFormat {

namespace {

using RawTiff::firstValue;

// A node may exist and yet hold nothing, so the callers test this before they take values from it.
bool present(const PDataNode& node)
{
    return !node.IsEmpty() && (!node->values.empty() || !node->attributes.isEmpty());
}

} // namespace

SrwFileStruct::SrwFileStruct(QIODevice* device) : TagsFileStruct(device, OrderII)
{
    if (!device || !ReadByteOrderMark())
        throw FileFormatError(FormatText("Can not create SrwFileStruct!"));
}

bool SrwFileStruct::ReadMetaData(PContainerNode root)
{
    // Everything below works on the tree this call fills, and the maker-note entries looked up
    // later carry the names given by SetMakerNoteDescription.
    if (!TagsFileStruct::ReadMetaData(root))
        return false;
    // Defaults for tags the file may lack; they are set before any tag is read so that a tag that
    // is present wins.
    colorCount = 3;
    orientation = 1;
    bitsPerSample = 12;
    mosaicType = 5;
    cfaRows = 2;
    cfaCols = 2;
    // A second reading starts from the same state as the first.
    topMargin = leftMargin = rightMargin = bottomMargin = 0;
    cfaPattern.clear();

    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    if (ifd0.IsEmpty())
        return false;
    RawTiff::ReadIdentity(ifd0, *this);
    QVariant v;
    if ((v = firstValue(ifd0, "ResolutionUnit")).isValid())
        resolutionUnit = v.toUInt();
    if ((v = firstValue(ifd0, "XResolution")).isValid())
        xResolution = v.toDouble();
    if ((v = firstValue(ifd0, "YResolution")).isValid())
        yResolution = v.toDouble();

    const PContainerNode raw = ifd0.GetSubContainer(QByteArrayLiteral("SubIFD1"));
    if (!raw.IsEmpty()) {
        if ((v = firstValue(raw, "ImageWidth")).isValid())
            rawWidth = v.toUInt();
        if ((v = firstValue(raw, "ImageLength")).isValid())
            rawHeight = v.toUInt();
        if ((v = firstValue(raw, "BitsPerSample")).isValid())
            bitsPerSample = v.toUInt();
        const PDataNode offsets = raw.GetDataNode(QByteArrayLiteral("StripOffsets"));
        if (!offsets.IsEmpty()) {
            stripOffsets.clear();
            for (const QVariant& o : offsets->values)
                stripOffsets.push_back(o.toUInt());
        }
        v = firstValue(raw, "RowsPerStrip");
        // Without the tag the whole raw image counts as one strip.
        rowsPerStrip = v.isValid() ? v.toUInt() : rawHeight;
        const QByteArray pattern = firstValue(raw, "CFAPattern").toByteArray();
        // A pattern of no bytes gives nothing to repeat: the default pattern applies.
        if (!pattern.isEmpty()) {
            // Short patterns are repeated to fill 16 cells: 4 bytes are copied 16 / 4 = 4 times. A
            // pattern of 36 bytes keeps its size and is copied once.
            cfaPattern = QByteArray(std::max(16, pattern.size()), '\0');
            const int copies = cfaPattern.size() / pattern.size();
            for (int k = 0, at = 0; k < copies; ++k)
                for (char code : pattern)
                    cfaPattern[at++] = char(CfaRgb(static_cast<signed char>(code)));
        }
        if ((v = firstValue(raw, "Compression")).isValid())
            compression = v.toUInt();
        const PDataNode table = raw.GetDataNode(QByteArrayLiteral("Unknown (40976)"));
        if (present(table)) {
            // Data with a row table drop the file's pattern, so the default pattern further down
            // applies to them.
            cfaPattern.clear();
            // A table offset of zero leaves the strips and the compression as the directory gave
            // them.
            if (const quint64 at = table.GetValue(0).toUInt())
                ReadRowTable(at, raw);
        }
    }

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
        // Read after MaxApertureValue on purpose of order: when both tags are present, this one
        // stays.
        if ((v = firstValue(exif, "ApertureValue")).isValid())
            apertureValue = v.toFloat();
    }

    const PContainerNode note = root.FindContainer("/TMP/MakerNote");
    if (!note.IsEmpty()) {
        const PDataNode levels = note.GetDataNode(QByteArrayLiteral("WB_RGGBLevelsUncorrected"));
        if (present(levels)) {
            // The file's unsigned levels and blacks in a range that holds every difference.
            int64_t l[4];
            for (int i = 0; i < 4; ++i)
                l[i] = int64_t(levels.GetValue(i).toUInt());
            const PDataNode black = note.GetDataNode(QByteArrayLiteral("WB_RGGBLevelsBlack"));
            if (present(black))
                for (int i = 0; i < 4; ++i)
                    l[i] -= int64_t(black.GetValue(i).toUInt());
            // A zero green would divide by zero here, and a zero red or blue would do so in
            // asShotNeutral below. Levels of 2000, 1000, 1000, 1500 after the blacks give factors
            // of 2.0 for red and 1.5 for blue.
            if (l[0] != 0 && l[1] != 0 && l[2] != 0 && l[3] != 0) {
                whiteBalance[0] = float(l[0]) / float(l[1]);
                whiteBalance[2] = float(l[3]) / float(l[2]);
            }
        }
        const PDataNode lens = note.GetDataNode(QByteArrayLiteral("LensType"));
        if (present(lens)) {
            lensInfo.clear();
            for (float f : GetLensType(lens.GetValue(0).toUInt()))
                lensInfo.append(f);
        }
    }

    // 12 bits give 4095 and 14 bits give 16383. The mask keeps the shift below the width of the
    // type whatever the file claims. This must come before ApplyModelGeometry, which may set
    // another white level.
    whiteLevel = (1u << (bitsPerSample & 31)) - 1;
    ApplyModelGeometry();
    // The result is even and at least one row further down: 0 becomes 2, 13 becomes 14, 14 becomes
    // 16. An odd margin would make ReadImage2 start in the middle of a pair of stored rows.
    topMargin = (topMargin + 2) & ~1u;
    // Two bits per cell, lowest first: 0x61 gives 1, 0, 2, 1, which is green, red, blue, green,
    // repeated four times.
    if (cfaPattern.isEmpty()) {
        cfaPattern.resize(16);
        for (int i = 0; i < 16; ++i)
            cfaPattern[i] = char((0x61616161u >> (2 * i)) & 3);
    }
    temperature1 = 2850.0;
    temperature2 = 6500.0;
    asShotNeutral.resize(colorCount);
    for (uint32_t i = 0; i < colorCount; ++i)
        asShotNeutral[i] = 1.0 / double(whiteBalance[i]);

    // Margins beyond the sensor would wrap the sizes into a huge image.
    if (quint64(leftMargin) + rightMargin > rawWidth || quint64(topMargin) + bottomMargin > rawHeight)
        throw FileFormatError(FormatText("Damaged file!"));
    // The check above guarantees that neither subtraction wraps. A raw height of 3000 with margins
    // of 16 and 24 leaves 2960 rows.
    height = rawHeight - topMargin - bottomMargin;
    width = rawWidth - leftMargin - rightMargin;
    MovingMosaic();
    // ReadRawRow moves this cursor on, and neither ReadImage nor ReadImage2 sets it back, so a
    // further pass over the rows needs a new ReadMetaData.
    nextStrip = 0;
    stripRow = rowsPerStrip;
    return true;
}

void SrwFileStruct::ReadRowTable(quint64 table, const PContainerNode& raw)
{
    const RawTiff::StreamState state(*this);
    // The table's words are little-endian even when the file's directories are not.
    SetByteOrder(OrderII);
    if (!Seek(table))
        return;
    // The tag holds the table's length in bytes, four for each row: 8000 bytes describe 2000 rows.
    const uint32_t rows = firstValue(raw, "Unknown (40977)").toUInt() / 4;
    if (rows == 0)
        return;
    // The table counts from the first strip; without one the rows have no place.
    if (stripOffsets.empty())
        throw FileFormatError(FormatText("Damaged file!"));
    // Every entry is a word of the file: a count the file cannot hold is damage.
    const quint64 size = quint64(std::max<qint64>(Size(), 0));
    // The offset is compared first, so that size - table cannot wrap in the second test.
    if (table > size || quint64(rows) * 4 > size - table)
        throw FileFormatError::ReadError();
    // Kept apart because the loop overwrites the first offset with that of row 0.
    const uint32_t base = stripOffsets.front();
    stripOffsets.resize(rows);
    for (uint32_t i = 0; i < rows; ++i)
        stripOffsets[i] = base + ReadLong();
    // Each stored row is now a strip of its own.
    rowsPerStrip = 1;
    // ApplyModelGeometry runs later and can still replace this marker for a model with its own
    // compression.
    compression = RowTable;
}

void SrwFileStruct::AddStdContainer(PContainerNode root)
{
    RawTiff::AddStdContainer(root, *this);
}

bool SrwFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    if (!ReadMetaData(PContainerNode()))
        return false;
    // Orientations 5 to 8 swap the sides, so a 6000 x 4000 sensor is reported as 4000 x 6000.
    const bool turned = orientation > 4;
    info.width = int(turned ? height : width);
    info.height = int(turned ? width : height);
    info.bitsPerSample = int(bitsPerSample);
    info.channels = 1;
    info.colorSpace = DataStorage::ColorSpaceRGB;
    // Margins that use up the sensor exactly pass the check in ReadMetaData but leave a side of
    // zero, which is refused here.
    return width != 0 && height != 0;
}

} // namespace Nurvo::Document::FileFormat
