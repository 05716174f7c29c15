/*
 * Fills the sensor settings the readers work from, in passes whose order matters because later
 * ones overwrite earlier ones. ReadMetaData first gathers the raw blocks, the preview's metadata
 * and the record directory into one node tree, starting from the offsets ReadHeader has stored. It
 * then takes the camera tags and raw directory values from that tree, lets ReadSensorRecords
 * replace them with what the records say, and lets ApplyModelCorrections override single models
 * last. Only then are the image size, the filter pattern and the data segments computed. A failed
 * seek or an impossible size throws, while an unreadable preview returns false.
 */
#include "fileformat/raw/raf/RafFileStruct.h"

#include "fileformat/raw/raf/RafNodes_p.h"

#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/jpeg/JpegFileStruct.h"

#include <zlib.h>

#include <algorithm>
#include <set>

namespace Nurvo::Document::FileFormat {

namespace {

using Raf::childOf;

// A pattern word holds sixteen cells of two bits each, the first cell in the lowest bits, with 0
// red, 1 green and 2 blue. The byte 0x94 is binary 10 01 01 00, so its cells are red, green,
// green, blue.
constexpr uint32_t kDefaultPattern = 0x94949494;
// Read in rows of four cells: 0x64 gives red, green, blue, green and 0x46 gives blue, green, red,
// green, in turn.
constexpr uint32_t kSuperCcdPattern = 0x46644664;
// The byte 0x16 gives blue, green, green, red: the default with red and blue exchanged.
constexpr uint32_t kBlueFirstPattern = 0x16161616;

bool has(const PDataNode& node)
{
    return node.GetValue(0).isValid();
}

// Byte values are cut at the first zero before trimming, so padding behind the terminator never
// reaches the text. The model's checksum is taken over this result.
QString trimmedText(const PDataNode& node)
{
    const QVariant v = node.GetValue(0);
    if (v.type() == QVariant::ByteArray) {
        QByteArray bytes = v.toByteArray();
        const int zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        return QString::fromLatin1(bytes).trimmed();
    }
    return v.toString().trimmed();
}

// The margins a difference of full and active size leaves; 0 when the active area is larger.
uint32_t positiveHalf(uint32_t full, uint32_t active)
{
    // The unsigned difference may wrap, and the signed view makes it negative again: 4000 - 4032
    // becomes -32 and yields 0, while 4032 - 4000 yields 16. An odd difference rounds down, which
    // leaves the spare line in the image.
    const int32_t d = int32_t(full - active);
    return d > 0 ? uint32_t(d) / 2 : 0;
}

bool keyIn(uint32_t key, std::initializer_list<uint32_t> keys)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

// A block that does not begin with a TIFF byte order mark is left alone, as it has no directory to
// read. The stream's byte order is switched for the directory only and put back on both ways out,
// since the caller goes on reading with the old one.
void RafFileStruct::ReadRawBlock(PContainerNode root, uint32_t offset)
{
    if (!Seek(offset))
        throw FileFormatError::ReadError();
    const unsigned short mark = ReadWord();
    if (mark != OrderII && mark != OrderMM)
        return;
    const unsigned short order = ByteOrder();
    SetByteOrder(mark);
    rawByteOrder = OrderII;
    try {
        // The word behind the mark is passed over unchecked; the long after it locates the first
        // directory.
        ReadWord();
        const quint32 first = ReadLong();
        std::set<unsigned int> visited;
        ReadIFD(root, childOf(root, "TMP"), first, "IFD", visited, offset);
    } catch (...) {
        SetByteOrder(order);
        throw;
    }
    SetByteOrder(order);
}

void RafFileStruct::ReadSensorRecords(PContainerNode root, uint32_t& patternWord)
{
    const PContainerNode notes = root.FindContainer("TMP/MakerNote");
    if (notes.IsEmpty())
        return;
    const PDataNode layout = notes.GetDataNode("FujiLayout");
    if (has(layout)) {
        const unsigned char b = layout.GetUCharValue(0);
        // Bit 0x08 clear means superCcd, while the 6x6 pattern needs both 0x08 and 0x04, so one
        // byte can never select both. A byte of 0x80 gives superCcd with fujiLayout, 0x0C gives
        // 6x6.
        superCcd = !(b & 0x08);
        cfa6x6 = (b & 0x0C) == 0x0C;
        if (superCcd) {
            fujiLayout = b & 0x80;
            patternWord = kSuperCcdPattern;
            if (!fujiLayout)
                cfaLayout = 2;
        }
    }
    const QByteArray pattern = notes.GetDataNode("CFAPattern").GetValue(0).toByteArray();
    // An empty pattern would repeat without end; it leaves the pattern word in charge.
    if (!pattern.isEmpty()) {
        // The record is stored back to front and is repeated to fill at least sixteen cells. Four
        // bytes a b c d become d c b a four times over; 36 bytes are written once.
        const int length = pattern.size();
        const int cells = std::max(16, length);
        // Cells a length that does not divide 16 leaves unwritten are red.
        cfaPattern = QByteArray(cells, '\0');
        int cell = 0;
        for (int r = 0; r < cells / length; ++r)
            for (int i = length; i-- > 0;)
                cfaPattern[cell++] = char(CfaRgb(static_cast<unsigned char>(pattern[i])));
    }
    const PDataNode full = notes.GetDataNode("RawImageFullSize");
    if (has(full)) {
        // The records give the height first, and they replace the sizes taken from SubIFD0.
        rawHeight = full.GetValue(0).toUInt();
        rawWidth = full.GetValue(1).toUInt();
    }
    const PDataNode size = notes.GetDataNode("RawImageSize");
    const PDataNode size2 = notes.GetDataNode("RawImageSize2");
    if (has(size)) {
        const uint32_t a = size.GetValue(0).toUInt(), b = size.GetValue(1).toUInt();
        // With fujiLayout the record describes the image and not the raw rows. A record of 1500 by
        // 4000 means 3000 raw rows of 2000 samples, which ReadMetaData turns back into 1500 by
        // 4000 at its end.
        uint32_t activeHeight = a, activeWidth = b;
        if (swappedRawSize) {
            activeHeight = b / 2;
            activeWidth = a * 2;
            bitsPerSample = 12;
        } else if (fujiLayout) {
            activeHeight = a * 2;
            activeWidth = b / 2;
        }
        topMargin = bottomMargin = positiveHalf(rawHeight, activeHeight);
        leftMargin = rightMargin = positiveHalf(rawWidth, activeWidth);
    } else if (has(size2)) {
        // Up to four leading values above 10000 are passed over before the size. Here the width
        // comes first, the reverse of RawImageSize.
        int taken = 0;
        while (taken < 4 && size2.GetValue(taken).toUInt() > 10000)
            ++taken;
        const uint32_t activeWidth = size2.GetValue(taken).toUInt();
        const uint32_t activeHeight = size2.GetValue(taken + 1).toUInt();
        topMargin = bottomMargin = positiveHalf(rawHeight, activeHeight);
        // With a raw width of 6160 and an active width of 6032 the surplus is 128. It goes wholly
        // to the right when values were passed over or the pattern is 6x6, otherwise 64 go to each
        // side.
        const int32_t d = int32_t(rawWidth - activeWidth);
        const uint32_t extra = d > 0 ? uint32_t(d) : 0;
        if (taken > 0 || cfa6x6)
            rightMargin = extra;
        else
            leftMargin = rightMargin = extra / 2;
    }
    const PDataNode levels = notes.GetDataNode("WB_GRGBLevels");
    if (has(levels)) {
        // The levels come as green, red, green, blue, and each colour is divided by the green
        // stored before it. Levels of 300, 600, 300, 450 give factors of 2 and 1.5.
        const double g1 = levels.GetValue(0).toDouble(), r = levels.GetValue(1).toDouble();
        const double g2 = levels.GetValue(2).toDouble(), b = levels.GetValue(3).toDouble();
        // A zero colour level would make its neutral infinite: that factor stays as it was.
        if (g1 != 0 && g2 != 0) {
            if (r != 0)
                whiteBalance[0] = float(r) / float(g1);
            if (b != 0)
                whiteBalance[2] = float(b) / float(g2);
        }
    }
}

// The keys are checksums of model names, and the first matching group ends the search. Each group
// sets only what it names, so other margins keep the values the records gave. A changed pattern
// word counts only for files without a CFAPattern record.
void RafFileStruct::ApplyModelCorrections(uint32_t& patternWord)
{
    const uint32_t key = modelId;
    if (keyIn(key, {0x0dc5d41d, 0x49da32b0})) {
        topMargin = leftMargin = rightMargin = bottomMargin = 0;
    } else if (keyIn(key, {0x11fdaa5d, 0x5ab1c722, 0x8f993ffe, 0xf55a1fe0})) {
        leftMargin = 4;
        rightMargin = 52;
    } else if (keyIn(key, {0x9b58ac89, 0xa152cdf9, 0xd4fe33ed, 0xd52c5157, 0xe224a33c, 0xe99e1a5d})) {
        leftMargin = 34;
        rightMargin = 32;
    } else if (keyIn(key, {0x44af1558, 0x5db42419, 0x7398358a, 0x92e413bc})) {
        whiteBalance[0] *= 0.9009f;
        whiteBalance[2] *= 0.884955f;
    } else if (key == 0x5bbec64d) {
        rightMargin = 64;
        patternWord = kBlueFirstPattern;
    } else if (keyIn(key, {0x15ccf982, 0x6a134ea3, 0x7d6a9104, 0xdf20234f})) {
        patternWord = kBlueFirstPattern;
    } else if (key == 0x6214470a) {
        // This replaces the level derived from the sample depth, so that one has to be computed
        // before this method runs.
        whiteLevel = 8191;
        topMargin = 0;
        bottomMargin = 2;
    }
}

bool RafFileStruct::ReadMetaData(PContainerNode root)
{
    bitsPerSample = 14;
    colorCount = 3;
    mosaicType = 5;
    cfaRows = cfaCols = 2;

    ReadRawBlock(root, cfaOffset);
    if (cfaOffset2)
        ReadRawBlock(root, cfaOffset2);

    JpegFileStruct jpeg(this, jpegOffset);
    if (jpeg.ReadHeader(true, true) != 1)
        return false;
    if (!jpeg.ReadMetaData(root))
        return false;

    ReadMakerNote(root, directoryOffset, 0, nullptr);

    const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
    if (!ifd0.IsEmpty()) {
        const auto node = [&ifd0](const char* name) { return ifd0.GetDataNode(name); };
        if (has(node("Orientation")))
            orientation = uint16_t(node("Orientation").GetValue(0).toUInt());
        if (has(node("Make")))
            make = trimmedText(node("Make"));
        if (has(node("Model"))) {
            model = trimmedText(node("Model"));
            const QByteArray latin = model.toLatin1();
            // The key is the CRC-32 of the trimmed Latin-1 name. Any change to the trimming or the
            // encoding changes the keys, and the model tables would no longer match.
            modelId = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(latin.constData()), uInt(latin.size())));
            swappedRawSize = modelId == 0x7398358a;
        }
        if (has(node("Artist")))
            artist = trimmedText(node("Artist"));
        if (has(node("Copyright")))
            copyright = trimmedText(node("Copyright"));
        if (has(node("ResolutionUnit")))
            resolutionUnit = node("ResolutionUnit").GetValue(0).toUInt();
        if (has(node("XResolution")))
            xResolution = node("XResolution").GetValue(0).toDouble();
        if (has(node("YResolution")))
            yResolution = node("YResolution").GetValue(0).toDouble();

        const PContainerNode sub0 = ifd0.GetSubContainer("SubIFD0");
        if (!sub0.IsEmpty()) {
            const auto raw = [&sub0](const char* name) { return sub0.GetDataNode(name); };
            if (has(raw("ImageWidth")))
                rawWidth = raw("ImageWidth").GetValue(0).toUInt();
            if (has(raw("ImageHeight")))
                rawHeight = raw("ImageHeight").GetValue(0).toUInt();
            if (has(raw("BitsPerSample")))
                bitsPerSample = raw("BitsPerSample").GetValue(0).toUInt();
            if (has(raw("Packed")))
                packed = raw("Packed").GetValue(0).toUInt() != 0;
            // Until here cfaOffset was the start of the raw block; from here on it is the start of
            // the samples, taken from the node's attribute and not from its value.
            if (raw("ImageOffset").GetAttribute("Offset").isValid())
                cfaOffset = raw("ImageOffset").GetAttribute("Offset").toUInt();
            if (has(raw("ImageLength")))
                cfaLength = raw("ImageLength").GetValue(0).toUInt();
            const PDataNode balance = raw("WhiteBalance");
            // The order is green, red, blue. A missing tag reads as zeros and leaves the factors
            // alone.
            const float g = balance.GetValue(0).toFloat(), r = balance.GetValue(1).toFloat();
            const float b = balance.GetValue(2).toFloat();
            if (g != 0 && r != 0 && b != 0) {
                whiteBalance[0] = r / g;
                whiteBalance[2] = b / g;
            }
            const PDataNode black = raw("BlackLevel");
            // Levels found here stop the readers from estimating their own.
            if (has(black)) {
                const int count = int(black->values.size());
                blackLevels.assign(std::size_t(count), 0);
                for (int i = 0; i < count; ++i)
                    blackLevels[std::size_t(i)] = uint16_t(black.GetValue(i).toUInt());
            }
        }
        const PContainerNode sub1 = ifd0.GetSubContainer("SubIFD1");
        if (!sub1.IsEmpty() && sub1.GetDataNode("ImageOffset").GetAttribute("Offset").isValid())
            cfaOffset2 = sub1.GetDataNode("ImageOffset").GetAttribute("Offset").toUInt();
    }

    const PContainerNode exif = root.GetSubContainer("EXIF");
    if (!exif.IsEmpty()) {
        const auto node = [&exif](const char* name) { return exif.GetDataNode(name); };
        if (has(node("ExposureTime")))
            exposureTime = float(node("ExposureTime").GetValue(0).toDouble());
        if (has(node("FNumber")))
            fNumber = float(node("FNumber").GetValue(0).toDouble());
        if (has(node("FocalLength")))
            focalLength = float(node("FocalLength").GetValue(0).toDouble());
        if (has(node("ISOSpeedRatings")))
            iso = node("ISOSpeedRatings").GetValue(0).toUInt();
        if (has(node("MaxApertureValue")))
            apertureValue = float(node("MaxApertureValue").GetValue(0).toDouble());
        // ApertureValue is read second so that it wins over MaxApertureValue when both are
        // present.
        if (has(node("ApertureValue")))
            apertureValue = float(node("ApertureValue").GetValue(0).toDouble());
    }

    uint32_t patternWord = kDefaultPattern;
    ReadSensorRecords(root, patternWord);

    // A depth of 14 gives 16383. The remainder keeps the shift defined for a damaged depth of 32
    // or more. ReadSensorRecords may have set the depth to 12, so this has to follow it.
    whiteLevel = (uint32_t(1) << (bitsPerSample % 32)) - 1;
    ApplyModelCorrections(patternWord);

    // Less than one byte a site can only be compressed data. For 4000 x 3000 sites, 21,000,000
    // bytes are under two bytes a site but not compressed, and 24,000,000 are neither.
    compressed = cfaLength < rawWidth * rawHeight;
    underTwoBytes = cfaLength < 2 * rawWidth * rawHeight;

    stripeWidths.assign(1, rawWidth);
    temperature1 = 2850.0;
    temperature2 = 6500.0;
    asShotNeutral.assign(colorCount, 1.0);
    for (uint32_t i = 0; i < colorCount && i < 4; ++i)
        asShotNeutral[i] = 1.0 / double(whiteBalance[i]);

    exrLayout = !superCcd && cfaOffset2 != 0;
    // The two factors multiply to about 1, so the scaling changes the proportions but hardly the
    // pixel count: 4000 by 1500 becomes about 2828 by 2121.
    if (superCcd || exrLayout) {
        defaultScaleH = 0.70710677f;
        defaultScaleV = 1.4142135f;
    }
    if (cfa6x6) {
        mosaicType = 4;
        cfaRows = cfaCols = 6;
    } else if (superCcd) {
        mosaicType = 2;
        cfaRows = 2;
        cfaCols = 4;
    }
    if (cfaPattern.isEmpty()) {
        cfaPattern = QByteArray(16, '\0');
        // At i = 3 the default word is shifted by 6 and ends in binary 10, so cell 3 is blue.
        for (int i = 0; i < 16; ++i)
            cfaPattern[i] = char((patternWord >> (2 * i)) & 3);
    }

    // Margins that do not fit the raw size, and sizes past the pixel limit, are a damaged file:
    // the unsigned differences would wrap into enormous planes. Every coding takes at least a
    // bit a sample, so a raw size the file cannot hold at that rate is one too.
    const quint64 across = quint64(leftMargin) + rightMargin, down = quint64(topMargin) + bottomMargin;
    const quint64 sites = quint64(rawWidth) * rawHeight;
    if (across > rawWidth || down > rawHeight || sites > MaxPlanePixels || sites > 8 * quint64(std::max<qint64>(Size(), 0)))
        throw FileFormatError(FormatText("Damaged file!"));
    height = rawHeight - topMargin - bottomMargin;
    width = rawWidth - leftMargin - rightMargin;
    if (fujiLayout) {
        height /= 2;
        width *= 2;
    }
    MovingMosaic();

    dataOffsets.assign(1, cfaOffset);
    // The two frames fill alternate columns, which doubles the width. The order of the offsets
    // matters: the reader asks for a frame by its index here.
    if (exrLayout) {
        mosaicType = 3;
        dataOffsets.push_back(cfaOffset2);
        width *= 2;
    }
    // A row counter equal to the row count means the segment is done, so the first FetchRow opens
    // segment 0. A segment counts whole raw rows, margins included.
    segmentIndex = 0;
    segmentRows = rawHeight;
    segmentRow = rawHeight;
    return true;
}

} // namespace Nurvo::Document::FileFormat
