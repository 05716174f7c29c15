/*
 * Walks a Pentax maker note, turns its directory entries into named nodes under TMP/MakerNote, and
 * takes out the one entry that feeds the Huffman decoder. ReadMakerNote finds the directory and
 * the base of its offsets, then has SetMakerNoteDescription name each entry. Entry 0x0220 leaves
 * that path: ReadHuffmanTable unpacks it into huffmanCodeCounts and huffmanSymbols, so the note
 * has to be read before those members are used. An exception anywhere in the walk ends it without
 * reaching the caller.
 */
#include "fileformat/raw/pef/PefFileStruct.h"

#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/raw/RawTiffCommon_p.h"
#include "fileformat/tags/TagNames.h"

#include <QBuffer>

#include <algorithm>
#include <utility>

namespace Nurvo::Document::FileFormat {

void PefFileStruct::ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int, std::set<unsigned int>*)
{
    // The code below moves the stream and changes its byte order, so this object is made first and
    // lives through every exit, the early returns and the catch included.
    const RawTiff::StreamState state(*this);
    try {
        unsigned char head[8] = {};
        quint64 at = offset;
        const qint64 got = ReadBuffer(head, 8, at);
        unsigned int base = 0;
        quint64 directory = 0;
        // The length read is tested before the bytes are compared, so a note cut short by the end
        // of the file cannot match on the zeros left in head. For a note at 1000 the AOC form has
        // its byte order mark at 1004 and its entry count at 1006; the PENTAX form has them at
        // 1008 and 1010.
        if (got >= 3 && std::equal(head, head + 3, "AOC")) {
            directory = quint64(offset) + 4;
        } else if (got >= 6 && std::equal(head, head + 6, "PENTAX")) {
            // Value offsets in this form count from the note itself; in the AOC form base stays 0
            // and they count from the start of the file.
            base = offset;
            directory = quint64(offset) + 8;
        } else {
            return;
        }
        if (!Seek(directory))
            return;
        // The mark is two equal bytes, II or MM, so it reads the same under whichever byte order
        // is in force. The count after it does not, which is why the order is set in between.
        const unsigned short order = ReadWord();
        SetByteOrder(order);
        const unsigned count = ReadWord();
        if (count == 0)
            return;
        const PContainerNode note = RawTiff::subContainer(RawTiff::subContainer(root, QByteArrayLiteral("TMP")), QByteArrayLiteral("MakerNote"));
        for (unsigned i = 0; i < count; ++i) {
            PDataNode node;
            // The base is handed down so that values stored outside the entry are found in either
            // form.
            GetTiffTag(node, int(base));
            SetMakerNoteDescription(node);
            // The table is consumed here and gets no node in the note. If it is malformed, the
            // exception also ends the loop, and later entries are not read.
            if (node.GetAttribute("Id").toUInt() == 0x0220)
                ReadHuffmanTable(node, order);
            else
                note.AddNode(node);
        }
    } catch (...) {
        // A damaged note costs only itself; the entries read so far stay.
    }
}

// Value layout: a count word, further bytes up to 14, then n code words, then n length bytes. The
// symbol of a code is its index in the table, not a stored value.
void PefFileStruct::ReadHuffmanTable(const PDataNode& node, unsigned short byteOrder)
{
    // Both lists change together: a table that fails leaves both empty, never half filled.
    huffmanSymbols.clear();
    huffmanCodeCounts.clear();
    // QBuffer works on this array through a pointer, so the array must stay alive and unchanged
    // while the table is read.
    QByteArray bytes = node.GetValue(0).toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A separate reader over the value does not share the note reader's state, so the byte order
    // has to be passed in.
    TagsFileStruct table(&buffer, byteOrder);
    // The mask keeps n within 0 to 15: a stored 1 gives 13, a stored 3 gives 15 and a stored 4
    // wraps to 0.
    const unsigned n = (table.ReadWord() + 12u) & 15u;
    // Each code takes two bytes and its length one, so 13 codes need 14 + 39 = 53 bytes.
    if (bytes.size() < int(14 + 3 * n))
        throw FileFormatError(FormatText("Read error!"));
    table.Seek(14);
    std::vector<std::pair<unsigned short, unsigned char>> codes;
    for (unsigned i = 0; i < n; ++i)
        codes.emplace_back(table.ReadWord(), static_cast<unsigned char>(i));
    // Sorting by code value fixes the order of the symbols: codes 0x8000, 0x0000 and 0x4000 at
    // indexes 0, 1 and 2 give the symbols 1, 2, 0. The stable sort keeps equal codes in table
    // order.
    std::stable_sort(codes.begin(), codes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Collected locally because a bad length can still throw inside the loop; the members are
    // filled only after the last check.
    std::vector<unsigned char> counts(16, 0);
    for (unsigned i = 0; i < n; ++i) {
        const unsigned length = table.GetChar();
        if (length < 1 || length > 16)
            throw FileFormatError(FormatText("Read error!"));
        // Slot 0 counts the one-bit codes and slot 15 the sixteen-bit ones, so the range check
        // above also keeps this index inside the vector.
        ++counts[length - 1];
    }
    for (const auto& c : codes)
        huffmanSymbols.push_back(c.second);
    huffmanCodeCounts = std::move(counts);
}

void PefFileStruct::SetMakerNoteDescription(PDataNode node)
{
    // Rows must stay in ascending tag order, because the lookup below is a binary search; a row
    // out of place could hide itself or others. Some names stand for two tags, such as PictureMode
    // for 0x000B and 0x0033, so only the Id tells them apart.
    static const std::pair<unsigned, const char*> kNames[] = {
        {0x0000, "PentaxVersion"},
        {0x0001, "PentaxModelType"},
        {0x0002, "PreviewImageSize"},
        {0x0003, "PreviewImageLength"},
        {0x0004, "PreviewImageStart"},
        {0x0005, "ModelID"},
        {0x0006, "Date"},
        {0x0007, "Time"},
        {0x0008, "Quality"},
        {0x0009, "PentaxImageSize"},
        {0x000B, "PictureMode"},
        {0x000C, "FlashMode"},
        {0x000D, "FocusMode"},
        {0x000E, "AFPointSelected"},
        {0x000F, "AFPointsInFocus"},
        {0x0010, "FocusPosition"},
        {0x0012, "ExposureTime"},
        {0x0013, "FNumber"},
        {0x0014, "ISO"},
        {0x0015, "LightReading"},
        {0x0016, "ExposureCompensation"},
        {0x0017, "MeteringMode"},
        {0x0018, "AutoBracketing"},
        {0x0019, "WhiteBalance"},
        {0x001A, "WhiteBalanceMode"},
        {0x001B, "BlueBalance"},
        {0x001C, "RedBalance"},
        {0x001D, "FocalLength"},
        {0x001E, "DigitalZoom"},
        {0x001F, "Saturation"},
        {0x0020, "Contrast"},
        {0x0021, "Sharpness"},
        {0x0022, "WorldTimeLocation"},
        {0x0023, "HometownCity"},
        {0x0024, "DestinationCity"},
        {0x0025, "HometownDST"},
        {0x0026, "DestinationDST"},
        {0x0027, "DSPFirmwareVersion"},
        {0x0028, "CPUFirmwareVersion"},
        {0x0029, "FrameNumber"},
        {0x002D, "EffectiveLV"},
        {0x0032, "ImageEditing"},
        {0x0033, "PictureMode"},
        {0x0034, "DriveMode"},
        {0x0035, "SensorSize"},
        {0x0037, "ColorSpace"},
        {0x0038, "ImageAreaOffset"},
        {0x0039, "RawImageSize"},
        {0x003C, "AFPointsInFocus"},
        {0x003E, "PreviewImageBorders"},
        {0x003F, "LensType"},
        {0x0040, "SensitivityAdjust"},
        {0x0041, "ImageEditCount"},
        {0x0047, "CameraTemperature"},
        {0x0048, "AELock"},
        {0x0049, "NoiseReduction"},
        {0x004D, "FlashExposureComp"},
        {0x004F, "ImageTone"},
        {0x0050, "ColorTemperature"},
        {0x005C, "ShakeReductionInfo"},
        {0x005D, "ShutterCount"},
        {0x0060, "FaceInfo"},
        {0x0067, "Hue"},
        {0x0068, "AWBInfo"},
        {0x0069, "DynamicRangeExpansion"},
        {0x006B, "TimeInfo"},
        {0x006C, "HighLowKeyAdj"},
        {0x006D, "ContrastHighlight"},
        {0x006E, "ContrastShadow"},
        {0x006F, "ContrastHighlightShadowAdj"},
        {0x0070, "FineSharpness"},
        {0x0071, "HighISONoiseReduction"},
        {0x0072, "AFAdjustment"},
        {0x0073, "MonochromeFilterEffect"},
        {0x0074, "MonochromeToning"},
        {0x0076, "FaceDetect"},
        {0x0077, "FaceDetectFrameSize"},
        {0x0079, "ShadowCompensation"},
        {0x007A, "ISOAutoParameters"},
        {0x007B, "CrossProcess"},
        {0x007D, "LensCorr"},
        {0x007F, "BleachBypassToning"},
        {0x0200, "BlackLevel"},
        {0x0201, "WhitePoint"},
        {0x0203, "ColorMatrixA"},
        {0x0204, "ColorMatrixB"},
        {0x0205, "CameraSettings"},
        {0x0206, "AEInfo"},
        {0x0207, "LensInfo"},
        {0x0208, "FlashInfo"},
        {0x0209, "AEMeteringSegments"},
        {0x020A, "FlashMeteringSegments"},
        {0x020B, "SlaveFlashMeteringSegments"},
        {0x020D, "WB_RGGBLevelsDaylight"},
        {0x020E, "WB_RGGBLevelsShade"},
        {0x020F, "WB_RGGBLevelsCloudy"},
        {0x0210, "WB_RGGBLevelsTungsten"},
        {0x0211, "WB_RGGBLevelsFluorescentD"},
        {0x0212, "WB_RGGBLevelsFluorescentN"},
        {0x0213, "WB_RGGBLevelsFluorescentW"},
        {0x0214, "WB_RGGBLevelsFlash"},
        {0x0215, "CameraInfo"},
        {0x0216, "BatteryInfo"},
        {0x021B, "SaturationInfo"},
        {0x021F, "AFInfo"},
        {0x0220, "HuffmanTable"},
        {0x0222, "ColorInfo"},
        {0x0224, "EVStepInfo"},
        {0x0226, "ShotInfo"},
        {0x0229, "SerialNumber"},
        {0x022A, "FilterInfo"},
        {0x022B, "LevelInfo"},
        {0x022E, "Artist"},
        {0x022F, "Copyright"},
        {0x0230, "FirmwareVersion"},
        {0x0231, "ContrastDetectAFArea"},
        {0x0235, "CrossProcessParams"},
        {0x03FE, "DataDump"},
        {0x03FF, "TempInfoK5"},
        {0x0402, "ToneCurve"},
        {0x0403, "ToneCurves"},
        {0x0E00, "PrintIM"},
    };
    const unsigned tag = node.GetAttribute("Id").toUInt();
    const auto* end = std::end(kNames);
    // This finds the first row whose tag is not below the one sought, which need not be equal:
    // 0x000A lands on the row of 0x000B. The equality test that follows sends such gaps, and tags
    // past the last row, to UnknownTagName.
    const auto* hit = std::lower_bound(std::begin(kNames), end, tag,
                                       [](const std::pair<unsigned, const char*>& row, unsigned t) { return row.first < t; });
    node->name = hit != end && hit->first == tag ? QByteArray(hit->second) : UnknownTagName(tag);
}

} // namespace Nurvo::Document::FileFormat
