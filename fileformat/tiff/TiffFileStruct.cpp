/*
 * Turns the tags of a TIFF directory into plain fields for decoding and picks the matching codec.
 * ReadMetaData lets the base class read the tag tree, chooses the directory of the main image and
 * hands it to SetDirectory, which resets the fields, fills them and turns away what it does not
 * accept. DirectoryColorSpace, SetCodec and AddStdContainer work from those fields, so a directory
 * has to be set first; GetImageInfo does that itself. The ICC profile and the descriptive texts
 * come from IFD0, whichever directory was chosen.
 */
#include "fileformat/tiff/TiffFileStruct.h"

#include "cmm/profile/cProfile.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/tiff/TiffCCITTCodec.h"
#include "fileformat/tiff/TiffJpegCodec.h"
#include "fileformat/tiff/TiffLZWCodec.h"
#include "fileformat/tiff/TiffPackBitsCodec.h"
#include "fileformat/tiff/TiffSGILogCodec.h"
#include "fileformat/tiff/TiffThunderScanCodec.h"
#include "fileformat/tiff/TiffYCbCrCodec.h"
#include "fileformat/tiff/TiffZipCodec.h"

#include <QCoreApplication>

namespace Nurvo::Document::FileFormat {

namespace {
// Runs inside the constructor's initialiser list, so a null device throws before the base class is
// given it.
QIODevice* checkedDevice(QIODevice* device)
{
    if (!device)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Can not create TiffFileStruct!"));
    return device;
}

FileFormatError formatError(const char* text)
{
    return FileFormatError(QCoreApplication::translate("FileFormat", text));
}

// A tag counts as present when its node has a value or an attribute.
bool has(const PContainerNode& dir, const char* tag)
{
    return !dir.GetDataNode(tag).IsEmpty();
}

// QVariant yields 0 for a value it cannot convert. Where 0 would be misleading, callers ask has()
// first; for the image width and height the 0 itself is the error.
unsigned int value(const PContainerNode& dir, const char* tag, int i = 0)
{
    return dir.GetDataNode(tag).GetValue(i).toUInt();
}

// Also called for tags that may be absent (ExtraSamples, the JPEG tables), so it relies on
// GetDataNode returning a node whose list can be read even then; an empty list gives an empty
// vector.
std::vector<unsigned int> values(const PContainerNode& dir, const char* tag)
{
    const PDataNode node = dir.GetDataNode(tag);
    std::vector<unsigned int> out;
    out.reserve(node->values.size());
    for (const QVariant& v : node->values)
        out.push_back(v.toUInt());
    return out;
}

// Compressions without a decoder here that have a well-known name.
const char* compressionName(unsigned int compression)
{
    switch (compression) {
    case 32766: return "NeXT";
    case 32895: return "IT8 CT w/padding";
    case 32896: return "IT8 Linework RLE";
    case 32897: return "IT8 Monochrome picture";
    case 32898: return "IT8 Binary line art";
    case 32908: return "PixarFilm";
    case 32909: return "PixarLog";
    case 32947: return "Kodak DCS";
    case 34661: return "ISO JBIG";
    case 34712: return "JP2000";
    case 34925: return "LZMA";
    default: return nullptr;
    }
}

// The gate that SetDirectory applies before it stores a compression. compressionName only serves
// the message for values refused here, so a new codec needs its number in this list as well as a
// case in SetCodec.
bool compressionAccepted(unsigned int compression)
{
    switch (compression) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8:
    case 32771: case 32773: case 32809: case 32946: case 34676: case 34677:
        return true;
    default:
        return false;
    }
}

bool startsWith(const PContainerNode& node, const char* prefix)
{
    return node->name.startsWith(prefix);
}

// Neither a reduced-resolution image (bit 0) nor a transparency mask (bit 2).
bool isMainImage(const PContainerNode& dir)
{
    return has(dir, "NewSubfileType") && (dir.GetDataNode("NewSubfileType").GetValue(0).toInt() & 5) == 0;
}

// Finds or creates, so a second call with the same name adds no duplicate. Callers add nodes to
// the result after it has been attached, which relies on the handle and the tree sharing one node.
PContainerNode childContainer(const PContainerNode& parent, const QByteArray& name)
{
    PContainerNode child = parent.GetSubContainer(name);
    if (child.IsEmpty()) {
        child->name = name;
        parent.AddNode(child);
    }
    return child;
}

QString trimmedText(const PContainerNode& dir, const char* tag)
{
    const QVariant v = dir.GetDataNode(tag).GetValue(0);
    if (!v.isValid())
        return {};
    // Byte arrays are read as Latin-1, where every byte is a character; QVariant::toString would
    // take them for UTF-8 and lose bytes that are not valid there.
    return (v.type() == QVariant::ByteArray ? QString::fromLatin1(v.toByteArray()) : v.toString()).trimmed();
}
} // namespace

TiffFileStruct::TiffFileStruct(QIODevice* device)
    : TiffFileStruct(device, OrderII)
{
}

// Any value other than OrderMM falls back to OrderII.
TiffFileStruct::TiffFileStruct(QIODevice* device, unsigned short byteOrder)
    : TagsFileStruct(checkedDevice(device), byteOrder == OrderMM ? OrderMM : OrderII)
{
}

TiffFileStruct::~TiffFileStruct() = default;

// Takes the first main image in directory order. The SubIFDs of a directory are searched only when
// the directory itself is not a main image, which covers files that keep a reduced image on top
// and the full one beneath it.
bool TiffFileStruct::ReadMetaData(PContainerNode root)
{
    if (!TagsFileStruct::ReadMetaData(root))
        return false;
    const PContainerNode tmp = root.GetSubContainer("TMP");
    PContainerNode main;
    bool chosen = false;
    for (const PContainerNode& dir : tmp->containers) {
        // A directory without NewSubfileType is passed over together with its SubIFDs; it can
        // still be picked by the IFD0 fallback below.
        if (!startsWith(dir, "IFD") || !has(dir, "NewSubfileType"))
            continue;
        if (isMainImage(dir)) {
            main = dir;
            chosen = true;
        } else {
            for (const PContainerNode& sub : dir->containers) {
                if (startsWith(sub, "SubIFD") && isMainImage(sub)) {
                    main = sub;
                    chosen = true;
                    break;
                }
            }
        }
        if (chosen)
            break;
    }
    // Plain files often carry no NewSubfileType at all, so IFD0 is the default.
    if (!chosen)
        main = root.FindContainer("TMP/IFD0");
    if (!SetDirectory(main, 1))
        return false;
    // Strip or tile reading starts over with the newly chosen directory.
    chunkIndex = 0;
    return true;
}

// Returns false for an empty directory or a layout it does not accept, and throws FileFormatError
// where the user should get a specific message. Except for the empty directory, the fields have
// been partly overwritten by then, so they must not be used after a failure. The order of the
// reads matters: the photometric checks at the end use the bit depth, extra samples and colour map
// read before them.
bool TiffFileStruct::SetDirectory(const PContainerNode& dir, unsigned int defaultOrientation)
{
    if (dir.IsEmpty())
        return false;
    // Defaults for absent tags. Resetting them first keeps values of a previously set directory
    // from showing through, above all in the lists, which are appended to or filled only when
    // their tag exists.
    width = height = 0;
    tiled = false;
    orientation = defaultOrientation;
    compression = 1;
    planarConfiguration = 1;
    bitsPerSample = 1;
    samplesPerPixel = 1;
    resolutionUnit = 2;
    predictor = 1;
    inkSet = 1;
    sampleFormat = 1;
    photometric = 2;
    yCbCrSubsampling[0] = yCbCrSubsampling[1] = 1;
    tileWidth = tileLength = 0;
    tileDepth = 1;
    fillOrder = 1;
    t4Options = 0;
    chunkOffsets.clear();
    chunkByteCounts.clear();
    extraSamples.clear();
    colorMap.clear();
    jpegTables.clear();
    jpegQTables.clear();
    jpegDCTables.clear();
    jpegACTables.clear();

    // As with most tags below, a value out of range is ignored and the default stays; here that is
    // the caller's defaultOrientation.
    if (has(dir, "Orientation")) {
        const unsigned int v = value(dir, "Orientation");
        if (v >= 1 && v <= 8)
            orientation = v;
    }
    width = value(dir, "ImageWidth");
    if (width == 0)
        throw formatError("Image width is zero!");
    height = value(dir, "ImageLength");
    // Without a RowsPerStrip tag the whole image counts as one strip; the tag, if present,
    // replaces this further down.
    rowsPerStrip = height;
    if (height == 0)
        throw formatError("Image height is zero!");
    if (has(dir, "Compression")) {
        // The message shows the name if compressionName knows one and the bare number otherwise:
        // 34925 reads "LZMA", 50000 reads "50000".
        const unsigned int v = value(dir, "Compression");
        if (!compressionAccepted(v)) {
            const char* name = compressionName(v);
            throw FileFormatError(QCoreApplication::translate("FileFormat", "Unsupported compression: %1")
                                      .arg(name ? QString::fromLatin1(name) : QString::number(v)));
        }
        compression = v;
    }
    if (has(dir, "Predictor")) {
        const unsigned int v = value(dir, "Predictor");
        if (v >= 1 && v <= 3)
            predictor = v;
    }
    // Only the first entry is read, so 8, 8, 8 gives 8 and one depth stands for all samples.
    if (has(dir, "BitsPerSample")) {
        bitsPerSample = value(dir, "BitsPerSample");
        if (bitsPerSample < 1 || bitsPerSample > 64)
            throw formatError("Invalid bit depth!");
    }
    if (has(dir, "SamplesPerPixel"))
        samplesPerPixel = value(dir, "SamplesPerPixel");
    if (has(dir, "PlanarConfiguration")) {
        const unsigned int v = value(dir, "PlanarConfiguration");
        if (v == 1 || v == 2)
            planarConfiguration = v;
    }
    if (has(dir, "InkSet")) {
        const unsigned int v = value(dir, "InkSet");
        if (v == 1 || v == 2)
            inkSet = v;
    }
    // Values above 2 are dropped, so the list can be shorter than the tag. Whether it is empty
    // decides the photometric guess below.
    for (unsigned int v : values(dir, "ExtraSamples"))
        if (v < 3)
            extraSamples.push_back(v);
    if (has(dir, "SampleFormat")) {
        const unsigned int v = value(dir, "SampleFormat");
        if (v >= 1 && v <= 6)
            sampleFormat = v;
    }
    // Strip offsets win when both tags exist; a directory with neither has no image data to read.
    if (has(dir, "StripOffsets"))
        chunkOffsets = values(dir, "StripOffsets");
    else if (has(dir, "TileOffsets"))
        chunkOffsets = values(dir, "TileOffsets");
    else
        return false;
    chunkByteCounts = values(dir, has(dir, "StripByteCounts") ? "StripByteCounts" : "TileByteCounts");
    // Tiling follows from the tile dimensions, not from which offsets tag was found above.
    if (has(dir, "TileWidth") && has(dir, "TileLength")) {
        tiled = true;
        tileWidth = value(dir, "TileWidth");
        tileLength = value(dir, "TileLength");
        if (has(dir, "TileDepth"))
            tileDepth = value(dir, "TileDepth");
    }
    if (has(dir, "RowsPerStrip"))
        rowsPerStrip = value(dir, "RowsPerStrip");
    if (has(dir, "ColorMap")) {
        const std::vector<unsigned int> map = values(dir, "ColorMap");
        // The map holds all reds, then all greens, then all blues. With 768 values n is 256, and
        // entry 1 takes map[1], map[257] and map[513]; one or two values left over by the division
        // are ignored.
        const std::size_t n = map.size() / 3;
        colorMap.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            colorMap.push_back({(unsigned short)map[i], (unsigned short)map[n + i], (unsigned short)map[2 * n + i]});
    }
    if (has(dir, "YCbCrSubSampling")) {
        const std::vector<unsigned int> v = values(dir, "YCbCrSubSampling");
        auto allowed = [](unsigned int f) { return f == 1 || f == 2 || f == 4; };
        // Each factor must be 1, 2 or 4 and the first no smaller than the second: 2, 1 passes, 1,
        // 2 makes the directory fail.
        if (v.size() != 2 || !allowed(v[0]) || !allowed(v[1]) || v[0] < v[1])
            return false;
        yCbCrSubsampling[0] = (unsigned short)v[0];
        yCbCrSubsampling[1] = (unsigned short)v[1];
    }
    // The tables are only collected here; SetCodec chooses the JPEG codec's constructor by which
    // of them are filled.
    if (has(dir, "JPEGTables"))
        jpegTables = dir.GetDataNode("JPEGTables").GetValue(0).toByteArray();
    jpegQTables = values(dir, "JPEGQTables");
    jpegDCTables = values(dir, "JPEGDCTables");
    jpegACTables = values(dir, "JPEGACTables");
    if (has(dir, "PhotometricInterpretation")) {
        const unsigned int v = value(dir, "PhotometricInterpretation");
        // YCbCr (6) is accepted only with 8 or 12 bits per sample. Acceptance does not mean there
        // is a colour space: DirectoryColorSpace returns none for 9, 10 and 32803.
        const bool accepted = v <= 5 || v == 8 || v == 9 || v == 10 || (v == 6 && (bitsPerSample == 8 || bitsPerSample == 12))
                              || v == 32803 || v == 32844 || v == 32845;
        if (!accepted)
            return false;
        photometric = v;
    } else {
        // Without the tag the interpretation is guessed from the sample count. Two samples need an
        // extra sample and are then treated like one: palette if there is a colour map, else gray
        // with white at 0. Four samples are CMYK, or RGB when an extra sample is declared.
        switch (samplesPerPixel) {
        case 2:
            if (extraSamples.empty())
                return false;
            [[fallthrough]];
        case 1:
            photometric = colorMap.empty() ? 0 : 3;
            break;
        case 3:
            photometric = 2;
            break;
        case 4:
            photometric = extraSamples.empty() ? 5 : 2;
            break;
        default:
            return false;
        }
    }
    if (has(dir, "FillOrder") && value(dir, "FillOrder") == 2)
        fillOrder = 2;
    if (has(dir, "T4Options"))
        t4Options = value(dir, "T4Options");
    if (has(dir, "ResolutionUnit")) {
        const unsigned int v = value(dir, "ResolutionUnit");
        if (v >= 1 && v <= 3)
            resolutionUnit = (unsigned short)v;
    }
    if (has(dir, "XResolution"))
        xResolution = dir.GetDataNode("XResolution").GetValue(0).toDouble();
    if (has(dir, "YResolution"))
        yResolution = dir.GetDataNode("YResolution").GetValue(0).toDouble();
    return true;
}

// Returns true only with a loaded profile. If IFD0 or its tag is absent, `profile` is left as the
// caller passed it; if the data is empty or Load refuses it, `profile` becomes null.
bool TiffFileStruct::LoadICCProfile(const PContainerNode& root, SmartPtr<CMM::cProfile>& profile)
{
    const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
    if (ifd0.IsEmpty() || !has(ifd0, "InterColorProfile"))
        return false;
    const QByteArray bytes = ifd0.GetDataNode("InterColorProfile").GetValue(0).toByteArray();
    profile = SmartPtr<CMM::cProfile>(new CMM::cProfile);
    if (bytes.isEmpty() || !profile->Load(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                          (unsigned long)bytes.size())) {
        profile = nullptr;
        return false;
    }
    return true;
}

// Size and resolution come from the fields, so this belongs after ReadMetaData or SetDirectory;
// the texts are looked up in the tree under `root`, which must be the one that was read.
void TiffFileStruct::AddStdContainer(PContainerNode root)
{
    const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
    const PContainerNode std = childContainer(root, "STD");
    std.AddNode(PDataNode("XResolution", xResolution));
    std.AddNode(PDataNode("YResolution", yResolution));
    std.AddNode(PDataNode("ResolutionUnit", int(resolutionUnit)));
    std.AddNode(PDataNode("Width", uint(width)));
    std.AddNode(PDataNode("Height", uint(height)));
    // Pairs the name used under STD with the TIFF tag it is read from; they differ only for
    // Author, which comes from Artist. Texts that are empty after trimming are left out.
    const struct
    {
        const char* name;
        const char* tag;
    } texts[] = {{"Make", "Make"}, {"Model", "Model"}, {"Author", "Artist"}, {"Copyright", "Copyright"}};
    for (const auto& t : texts) {
        const QString text = trimmedText(ifd0, t.tag);
        if (!text.isEmpty())
            std.AddNode(PDataNode(t.name, text));
    }
    childContainer(childContainer(root, "TMP"), "FileHints").AddNode(PDataNode("FileFormat", QStringLiteral("TIFF")));
}

// Reads the tags into a temporary tree and keeps only the fields. Errors thrown by SetDirectory
// pass through to the caller.
bool TiffFileStruct::GetImageInfo(ImageInfoStruct& info)
{
    if (!ReadMetaData(PContainerNode()))
        return false;
    // Orientations 5 to 8 swap rows and columns, so the size is reported as displayed: 4000 x 3000
    // with orientation 6 becomes 3000 x 4000.
    const bool turned = orientation > 4;
    info.width = int(turned ? height : width);
    info.height = int(turned ? width : height);
    info.bitsPerSample = int(bitsPerSample);
    info.channels = int(samplesPerPixel);
    info.colorSpace = DirectoryColorSpace();
    return width != 0 && height != 0;
}

// The colour space of the decoded pixels rather than of the stored ones: palette images count as
// RGB. ColorSpaceNone stands for an interpretation without a mapping here.
DataStorage::ColorSpace TiffFileStruct::DirectoryColorSpace() const
{
    using namespace DataStorage;
    switch (photometric) {
    case 0: case 1: case 4:
        return ColorSpaceGray;
    case 2: case 3: case 32845:
        return ColorSpaceRGB;
    case 5:
        return ColorSpaceCMYK;
    case 6:
        // YCbCr counts as RGB only for the compressions where SetCodec picks a YCbCr or JPEG
        // codec; with Zip or PackBits, for example, the result is none.
        return (compression == 1 || compression == 5 || compression == 6 || compression == 7) ? ColorSpaceRGB
                                                                                              : ColorSpaceNone;
    case 8:
        return ColorSpaceLab;
    // One sample holds luminance alone, hence gray; more samples carry colour.
    case 32844:
        return samplesPerPixel == 1 ? ColorSpaceGray : ColorSpaceRGB;
    default:
        return ColorSpaceNone;
    }
}

// Chooses by compression first and then, for some, by photometric or the JPEG tables, so
// SetDirectory must have run for the directory about to be decoded.
void TiffFileStruct::SetCodec()
{
    using namespace Codecs;
    std::shared_ptr<BaseCodec> codec;
    switch (compression) {
    case 1:
        if (photometric == 6)
            codec = std::make_shared<TiffYCbCrCodec>(this);
        else
            codec = std::make_shared<TiffCodec>(this);
        break;
    case 2:
        codec = std::make_shared<TiffCCITTRLECodec>(this);
        break;
    case 3:
        codec = std::make_shared<TiffCCITT_T4Codec>(this);
        break;
    case 4:
        codec = std::make_shared<TiffCCITT_T6Codec>(this);
        break;
    case 5:
        if (photometric == 6)
            codec = std::make_shared<TiffLZWYCbCrCodec>(this);
        else
            codec = std::make_shared<TiffLZWCodec>(this);
        break;
    case 6:
    case 7:
        // A JPEGTables stream takes precedence. The separate lists are used only when all three
        // are filled, and otherwise the codec is built without tables.
        if (!jpegTables.isEmpty())
            codec = std::make_shared<TiffJpegCodec>(this, jpegTables);
        else if (!jpegQTables.empty() && !jpegDCTables.empty() && !jpegACTables.empty())
            codec = std::make_shared<TiffJpegCodec>(this, jpegQTables, jpegDCTables, jpegACTables);
        else
            codec = std::make_shared<TiffJpegCodec>(this);
        break;
    case 8:
    case 32946:
        codec = std::make_shared<TiffZipCodec>(this);
        break;
    case 32771:
        codec = std::make_shared<TiffCCITTRLEWCodec>(this);
        break;
    case 32773:
        codec = std::make_shared<TiffPackBitsCodec>(this);
        break;
    case 32809:
        codec = std::make_shared<TiffThunderScanCodec>(this);
        break;
    case 34676:
        // The same compression number serves both layouts, so the photometric value has to tell
        // them apart.
        if (photometric == 32844)
            codec = std::make_shared<TiffSGILogCodec>(this);
        else
            codec = std::make_shared<TiffSGILog32Codec>(this);
        break;
    default:
        break;
    }
    if (codec)
        BaseReadWrite::SetCodec(std::move(codec));
}

} // namespace Nurvo::Document::FileFormat
