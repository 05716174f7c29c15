/*
 * Turns the directories of an RW2 file into the members that the raw readers work from. While the
 * base class reads the tags, SetDescription gives the maker's tags their names, and ReadMetaData
 * then finds the values by those names. It derives margins, black and white levels, white balance,
 * filter pattern and strip list, and ends with the image size and the start of the strip walk.
 * SetCodec picks the decoder from compressionKey, so it belongs after ReadMetaData and before the
 * first raw row.
 */
#include "fileformat/raw/rw2/Rw2FileStruct.h"

#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/codecs/PanasonicCodecs.h"
#include "fileformat/codecs/RawPackings.h"
#include "fileformat/raw/RawTiffCommon_p.h"

#include <algorithm>
#include <limits>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;
using RawTiff::firstValue;

namespace {

// rawSize - margin - value, or 0 when the image tag claims more than is left.
uint32_t marginBeyond(uint32_t rawSize, uint32_t margin, const QVariant& value)
{
    // Worked out in 64 bits, so an image tag that is too large gives a negative rest and not a
    // huge margin. With a raw width of 4060 and a left margin of 8, an ImageWidth of 4000 leaves
    // 52, while 4100 would leave -48 and gives 0.
    const qint64 rest = qint64(rawSize) - qint64(margin) - qint64(qint32(value.toUInt()));
    return uint32_t(std::clamp<qint64>(rest, 0, std::numeric_limits<uint32_t>::max()));
}

// The 2 x 2 cell of each Filters value, two bits a site, least significant first.
quint32 filterWord(uint32_t filters)
{
    // Colours are 0 red, 1 green, 2 blue. 0x94 is 10 01 01 00 in bits, read from the low end as 0,
    // 1, 1, 2: red and green in one row, green and blue in the next. The value 2 and unknown
    // values share the default cell: green, red, blue, green.
    switch (filters) {
    case 1:
        return 0x94949494;
    case 3:
        return 0x49494949;
    case 4:
        return 0x16161616;
    default:
        return 0x61616161;
    }
}

// ReadMetaData and the JPEG lookup search for these exact strings, so a name changed here must be
// changed there too. An empty result sends SetDescription to the base class's naming.
QByteArray directoryName(unsigned tag)
{
    switch (tag) {
    case 1: return "Version";
    case 2: return "SensorWidth";
    case 3: return "SensorHeight";
    case 4: return "SensorTopBorder";
    case 5: return "SensorLeftBorder";
    case 6: return "ImageHeight";
    case 7: return "ImageWidth";
    case 9: return "Filters";
    case 10: return "BitsPerSample";
    case 11: return "Compression";
    case 17: return "RedBalance";
    case 18: return "BlueBalance";
    case 23: return "ISO";
    case 28: return "BlackLevelRed";
    case 29: return "BlackLevelGreen";
    case 30: return "BlackLevelBlue";
    case 36: return "WBRedLevel";
    case 37: return "WBGreenLevel";
    case 38: return "WBBlueLevel";
    case 45: return "CompressionParam";
    case 46: return "JpgFromRaw";
    case 280: return "RawDataOffset";
    default: return {};
    }
}

} // namespace

Rw2FileStruct::Rw2FileStruct(QIODevice* device) : TagsFileStruct(device, 0)
{
    // The null test stands first so that the byte order mark is not read without a device.
    if (!device || !ReadByteOrderMark())
        throw FileFormatError(FormatText("Can not create Rw2FileStruct!"));
}

void Rw2FileStruct::SetDescription(PDataNode node)
{
    const QByteArray name = directoryName(node.GetAttribute("Id").toUInt());
    if (name.isEmpty())
        TagsFileStruct::SetDescription(node);
    else
        node->name = name;
}

// Order matters throughout: raw size before margins, margins before the model's corrections, and
// those before width and height. A missing tag mostly leaves the member at its earlier value.
// Returns false when the base class fails or there is no first directory.
bool Rw2FileStruct::ReadMetaData(PContainerNode root)
{
    if (!TagsFileStruct::ReadMetaData(root))
        return false;
    // Set before ReadIdentity, which is handed this object, so that nothing it stores is
    // overwritten by these defaults.
    colorCount = 3;
    orientation = 1;
    mosaicType = 5;
    cfaRows = 2;
    cfaCols = 2;

    const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0");
    if (ifd0.IsEmpty())
        return false;
    RawTiff::ReadIdentity(ifd0, *this);
    QVariant v;
    if ((v = firstValue(ifd0, "SensorWidth")).isValid())
        rawWidth = v.toUInt();
    if ((v = firstValue(ifd0, "SensorHeight")).isValid())
        rawHeight = v.toUInt();
    // Capped at the raw width, as the right margin below is what remains after this one and the
    // image width.
    if ((v = firstValue(ifd0, "SensorLeftBorder")).isValid())
        leftMargin = std::min(v.toUInt(), rawWidth);
    if ((v = firstValue(ifd0, "SensorTopBorder")).isValid())
        topMargin = std::min(v.toUInt(), rawHeight);
    if ((v = firstValue(ifd0, "ImageWidth")).isValid())
        rightMargin = marginBeyond(rawWidth, leftMargin, v);
    if ((v = firstValue(ifd0, "ImageHeight")).isValid())
        bottomMargin = marginBeyond(rawHeight, topMargin, v);

    // The file stores each black level less 15; a partial set is not used.
    const QVariant blacks[3] = {firstValue(ifd0, "BlackLevelRed"), firstValue(ifd0, "BlackLevelGreen"),
                                firstValue(ifd0, "BlackLevelBlue")};
    // A stored 128 becomes 143. With one of the three missing, blackLevels is left alone.
    if (blacks[0].isValid() && blacks[1].isValid() && blacks[2].isValid()) {
        blackLevels.assign(3, 15);
        for (int i = 0; i < 3; ++i)
            blackLevels[std::size_t(i)] = uint16_t(blackLevels[std::size_t(i)] + blacks[i].toUInt());
    }
    uint32_t levels[3] = {1, 1, 1};
    const char* levelNames[3] = {"WBRedLevel", "WBGreenLevel", "WBBlueLevel"};
    for (int i = 0; i < 3; ++i)
        if ((v = firstValue(ifd0, levelNames[i])).isValid())
            levels[i] = v.toUInt();

    if ((v = firstValue(ifd0, "BitsPerSample")).isValid())
        bitsPerSample = v.toUInt();
    if ((v = firstValue(ifd0, "ISO")).isValid())
        iso = v.toUInt();
    v = firstValue(ifd0, "Filters");
    const uint32_t filters = v.isValid() ? v.toUInt() : 2;
    // A Compression of 34316 gives 343160, and a CompressionParam of 4 makes it 343164, the first
    // case in SetCodec.
    if ((v = firstValue(ifd0, "Compression")).isValid())
        compressionKey = 10 * v.toUInt();
    if ((v = firstValue(ifd0, "CompressionParam")).isValid())
        compressionKey += v.toUInt();
    v = firstValue(ifd0, "RowsPerStrip");
    // Without the tag the whole sensor counts as one strip.
    rowsPerStrip = v.isValid() ? v.toUInt() : rawHeight;

    const PDataNode strips = ifd0.GetDataNode(QByteArrayLiteral("StripOffsets"));
    const PDataNode rawOffset = ifd0.GetDataNode(QByteArrayLiteral("RawDataOffset"));
    const PDataNode* offsets = nullptr;
    // A first strip offset of 0xFFFFFFFF, -1 as a signed number, marks StripOffsets as unusable,
    // and RawDataOffset takes its place.
    if (strips.GetValue(0).isValid() && qint32(strips.GetValue(0).toUInt()) != -1)
        offsets = &strips;
    else if (rawOffset.GetValue(0).isValid())
        offsets = &rawOffset;
    if (offsets) {
        // Cleared first so that reading the metadata again does not append to the old list.
        stripOffsets.clear();
        for (const QVariant& o : (*offsets)->values)
            stripOffsets.push_back(o.toUInt());
    }

    const PContainerNode exif = root.FindContainer("EXIF");
    if (!exif.IsEmpty()) {
        if ((v = firstValue(exif, "ExposureTime")).isValid())
            exposureTime = float(v.toDouble());
        if ((v = firstValue(exif, "FNumber")).isValid())
            fNumber = float(v.toDouble());
        if ((v = firstValue(exif, "FocalLength")).isValid())
            focalLength = float(v.toDouble());
        if ((v = firstValue(exif, "MaxApertureValue")).isValid())
            apertureValue = float(v.toDouble());
        // Read after MaxApertureValue, so the aperture actually used wins when the file has both.
        if ((v = firstValue(exif, "ApertureValue")).isValid())
            apertureValue = float(v.toDouble());
    }

    const quint32 word = filterWord(filters);
    cfaPattern.resize(16);
    for (int k = 0; k < 16; ++k)
        cfaPattern[k] = char((word >> (2 * k)) & 3);
    // Red and blue are scaled against green: levels 520 and 260 give a factor of 2.0 and a neutral
    // of 0.5 below. Zero levels are skipped, since they would divide by zero here or in
    // asShotNeutral.
    if (levels[1] != 0) {
        if (levels[0] != 0)
            whiteBalance[0] = float(levels[0]) / float(levels[1]);
        if (levels[2] != 0)
            whiteBalance[2] = float(levels[2]) / float(levels[1]);
    }
    // 12 bits give 4095. The mask keeps the shift count below 32, where a larger one would be
    // undefined.
    whiteLevel = (1u << (bitsPerSample & 31)) - 1;
    ApplyModelMargins();
    temperature1 = 2850.0;
    temperature2 = 6500.0;
    asShotNeutral.assign(colorCount, 1.0);
    for (uint32_t i = 0; i < colorCount; ++i)
        asShotNeutral[i] = 1.0 / double(whiteBalance[i]);
    MovingMosaic();

    // Margins that leave no active area give no size; the raw reads refuse such a file.
    const bool fits = quint64(leftMargin) + rightMargin < rawWidth && quint64(topMargin) + bottomMargin < rawHeight;
    // The sums above are made in 64 bits and cannot wrap, so when they fit, these subtractions
    // leave at least 1.
    width = fits ? rawWidth - leftMargin - rightMargin : 0;
    height = fits ? rawHeight - topMargin - bottomMargin : 0;
    // No strip begun yet: stripRow equal to rowsPerStrip counts the current strip as used up.
    // LoadThumbnail restores the same pair before its own read.
    nextStrip = 0;
    stripRow = rowsPerStrip;
    return true;
}

void Rw2FileStruct::SetCodec()
{
    switch (compressionKey) {
    case 343164:
        // The base class name is needed because this SetCodec() without parameters hides the
        // inherited one. Every call makes a new codec, so no decoder state passes from one read to
        // the next.
        BaseReadWrite::SetCodec(std::make_shared<Codecs::PanasonicCodec>(this, 8200));
        break;
    case 343163:
        BaseReadWrite::SetCodec(std::make_shared<Codecs::PanasonicCodec>(this, 0));
        break;
    case 343162:
        BaseReadWrite::SetCodec(std::make_shared<Codecs::PackedRaw>(this));
        break;
    default:
        BaseReadWrite::SetCodec(std::make_shared<Codecs::PanasonicUnpacked>(this, bitsPerSample));
        break;
    }
}

void Rw2FileStruct::AddStdContainer(PContainerNode root)
{
    RawTiff::AddStdContainer(root, *this);
}

bool Rw2FileStruct::GetImageInfo(ImageInfoStruct& info)
{
    // Reads the metadata itself, so no earlier ReadMetaData is needed; if that fails, info is not
    // filled.
    return ReadMetaData(PContainerNode()) && RawTiff::FillImageInfo(info, *this, width, height);
}

} // namespace Nurvo::Document::FileFormat
