/*
 * Writes a plane and its metadata as a TIFF file with a main image and, where one can be made, a
 * thumbnail. WriteData checks the options, fills the directory members, installs a codec and
 * builds the tag tree, which it hands to one of the two WriteImage overloads. That counts the
 * strips or tiles and lets writeDirectoryAndChunks write the directory, run the pixel pass through
 * savePixels and fill in the chunk table. The thumbnail then takes the same path with the same
 * members and chunk vectors, so these must be set again before its codec is made.
 */
#include "fileformat/tiff/TiffWriter.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ChannelSet.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageConversion.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/core/FileFormatBase.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/stream/LoadArray.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/jpeg/JpegFileStruct.h"
#include "fileformat/options/FileSaveOptionsTiff.h"
#include "fileformat/tags/TagsWriter.h"
#include "fileformat/tiff/TiffJpegCodec.h"
#include "fileformat/tiff/TiffLZWCodec.h"
#include "fileformat/tiff/TiffPackBitsCodec.h"
#include "fileformat/tiff/TiffSaveArrays.h"
#include "fileformat/tiff/TiffZipCodec.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>

#include <vector>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

constexpr unsigned int kThumbnailSide = 256;

// Photometric interpretation of a written colour space.
unsigned int photometricOf(ColorSpace space, unsigned int compression)
{
    // WriteData admits just four colour spaces, so the default case is RGB. Under JPEG (7) it is
    // stored as YCbCr, hence 6; under the other compressions it stays 2.
    switch (space) {
    case ColorSpaceGray:
        return 1;
    case ColorSpaceCMYK:
        return 5;
    case ColorSpaceLab:
        return 8;
    default:
        return compression == 7 ? 6 : 2;
    }
}

// WriteData calls this before it writes anything, so a sample type that savePixels has no case for
// is refused while the device is still untouched.
unsigned int bitsOf(ChannelType type)
{
    switch (type) {
    case TypeU8:
        return 8;
    case TypeU16:
        return 16;
    case TypeF32:
        return 32;
    default:
        throw FileFormatError(FormatText("Unsupported bit depth!"));
    }
}

// Rounds up to a multiple of step: 100 by 16 gives 115 / 16 = 7, so 112, and 0 stays 0. The sum is
// taken in 64 bits so that it cannot wrap, and the cap is itself a multiple of 16 that still fits
// the int tile size built from it later.
unsigned int roundUp(unsigned int value, unsigned int step)
{
    return unsigned(std::min<quint64>((quint64(value) + step - 1) / step * step, 0x7FFFFFF0u));
}

// ASCII values end in a zero byte.
QByteArray asciiValue(const QByteArray& text)
{
    return text + QByteArray(1, '\0');
}

// Empty text adds no entry, so a missing metadata value leaves no blank tag in the directory.
void addText(const PContainerNode& ifd, const char* name, const QByteArray& text)
{
    if (!text.isEmpty())
        ifd.AddNode(PDataNode(name, asciiValue(text)));
}

// `count` values of `value` in one node.
PDataNode repeated(const char* name, unsigned int value, unsigned int count)
{
    // The constructor supplies the first value and the loop the rest, so a count of 0 would still
    // give one value. Callers pass at least 1.
    PDataNode node(name, value);
    for (unsigned int i = 1; i < count; ++i)
        node.AddValue(value);
    return node;
}

// A null section or a missing value gives an empty array, which addText then drops. The text is in
// the system's local 8-bit encoding, so the bytes depend on the machine's locale.
QByteArray localText(const shared_ptr<MetaDataSection>& section, const char* name)
{
    return section && section->IsExistValue(name) ? section->GetValue(name).toString().toLocal8Bit() : QByteArray();
}

// Needs a non-null meta, which WriteData ensures by calling it only under withMetadata.
PContainerNode sectionContainer(const shared_ptr<MetaData>& meta, const char* path, const QByteArray& name)
{
    PContainerNode node(name);
    MetaDataSectionToNodeContainer(node, meta->GetSection(path));
    return node;
}

// EXIF ColorSpace: 1 (sRGB) for an RGB plane whose profile says it is sRGB, else 65535.
int exifColorSpace(const PixelPlane& plane, ColorSpace space)
{
    const PixelPlane::ProfilePtr& profile = plane.profile();
    if (space != ColorSpaceRGB || !profile)
        return 0xFFFF;
    if (profile->colorSpace != CMM::Sig::RGB)
        return 1;
    const QString* description = profile->FindTag<QString>(CMM::Sig::desc);
    // A case-sensitive prefix test on the profile's description: "sRGB IEC61966-2.1" gives 1,
    // while "Adobe RGB" or a profile without a description gives 65535.
    return description && description->startsWith(QLatin1String("sRGB")) ? 1 : 0xFFFF;
}

// A null profile and a failed save both give an empty array, which the caller takes as no profile
// to embed.
QByteArray profileBytes(const PixelPlane::ProfilePtr& profile)
{
    if (!profile)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return profile->Save(buffer) ? buffer.data() : QByteArray();
}

// Pixels per unit in both directions, with unit as in the TIFF ResolutionUnit tag: 2 for inch, 3
// for centimetre.
struct Resolution
{
    double x;
    double y;
    unsigned int unit;
};

// The document's own resolution when "/STD" has a usable one, else the screen's per inch.
Resolution resolutionOf(const shared_ptr<MetaData>& meta)
{
    const double screen = JpegFileStruct::ScreenResolution();
    Resolution r{screen, screen, 2};
    const shared_ptr<MetaDataSection>& std = meta ? meta->GetSection("/STD") : nullHolder<MetaDataSection>();
    if (std && std->IsExistValue("XResolution") && std->IsExistValue("YResolution")
        && std->IsExistValue("ResolutionUnit")) {
        const double x = std->GetValue("XResolution").toDouble();
        const double y = std->GetValue("YResolution").toDouble();
        const unsigned int unit = std->GetValue("ResolutionUnit").toUInt();
        // The three values are replaced together or not at all, so a stored number is never paired
        // with the screen's unit. 118 per centimetre is kept as {118, 118, 3} without conversion;
        // unit 1 or a zero resolution leaves the screen default.
        if ((unit == 2 || unit == 3) && x > 0 && y > 0)
            r = {x, y, unit};
    }
    return r;
}

} // namespace

TiffWriter::TiffWriter(QIODevice* device, unsigned short byteOrder) : TiffFileStruct(device, byteOrder) {}

TiffWriter::~TiffWriter() = default;

// Layout is either a number of rows or a tile size, and its type selects the SaveProcessing
// overload. Integer samples have a separate converter for Lab, while float samples share one for
// all colour spaces. The types handled here must match those in bitsOf.
template <class Layout>
void TiffWriter::savePixels(const PixelPlane& plane, bool alpha, unsigned short planar, const Layout& layout,
                            ProgressData* progress)
{
    const bool lab = plane.channelSet(FilterColor).colorSpace() == ColorSpaceLab;
    switch (plane.colorChannelType()) {
    case TypeU8:
        if (lab)
            SaveProcessing<unsigned char, SaveArray8Lab>(plane, alpha, planar, layout, progress);
        else
            SaveProcessing<unsigned char, SaveArray8>(plane, alpha, planar, layout, progress);
        break;
    case TypeU16:
        if (lab)
            SaveProcessing<unsigned short, SaveArray16Lab>(plane, alpha, planar, layout, progress);
        else
            SaveProcessing<unsigned short, SaveArray16>(plane, alpha, planar, layout, progress);
        break;
    case TypeF32:
        SaveProcessing<float, SaveArrayFloat>(plane, alpha, planar, layout, progress);
        break;
    default:
        throw FileFormatError(FormatText("Unsupported bit depth!"));
    }
}

// Works in two passes because chunk sizes are known only after compression: the directory goes out
// with its tables at full length, pixels() appends the data, and the values are then written over
// the zeros. Nothing moves in the second pass, since each zero already takes the four bytes of its
// final value.
template <class Pixels>
void TiffWriter::writeDirectoryAndChunks(const PContainerNode& directory, const char* offsetsName,
                                         const char* countsName, quint64 count, unsigned int& nextIfdPosition,
                                         Pixels&& pixels)
{
    // Every entry of the two tables takes four bytes of a file with 32-bit offsets.
    if (count == 0 || count > 0x3FFFFFFFull)
        throw FileFormatError::WriteError();
    directory.AddNode(repeated(offsetsName, 0, unsigned(count)));
    directory.AddNode(repeated(countsName, 0, unsigned(count)));
    std::vector<unsigned int> offsetFields;
    unsigned int offsetsField = 0;
    unsigned int countsField = 0;
    // Besides writing the directory, this reports where the two tables ended up; those positions
    // are what patch seeks to. A result of 0 is treated as failure.
    if (TagsFileStruct::SaveTiffIfd(directory, *this, offsetFields, nextIfdPosition, offsetsField, countsField) == 0)
        throw FileFormatError::WriteError();

    // The vectors are members shared by both images of a file, so the entries of the main image
    // must go before the thumbnail adds its own.
    chunkOffsets.clear();
    chunkByteCounts.clear();
    pixels();
    // The tables have room for exactly count values. More would overwrite the bytes behind them,
    // and fewer would leave zero offsets in the file.
    if (chunkOffsets.size() != count || chunkByteCounts.size() != count)
        throw FileFormatError::WriteError();

    // Taken before the patches move the position back into the directory; the last seek returns
    // here so that the caller can go on appending.
    const qint64 end = Size();
    const auto patch = [this](unsigned int field, const std::vector<unsigned int>& values) {
        if (!Seek(field))
            throw FileFormatError::SeekError();
        // Each write advances the position by four bytes, so one seek serves the whole table.
        for (unsigned int v : values)
            WriteLong(v);
    };
    patch(offsetsField, chunkOffsets);
    patch(countsField, chunkByteCounts);
    if (!Seek(quint64(end)))
        throw FileFormatError::SeekError();
}

// The strip variant. It has to predict the exact number of strips that savePixels will produce,
// because the directory is written first and the count is checked afterwards.
void TiffWriter::WriteImage(const PContainerNode& directory, const PixelPlane& plane, bool alpha,
                            TIFFPlanarConfiguration planar, unsigned int stripRows, unsigned int& nextIfdPosition,
                            ProgressData* progress)
{
    const quint64 H = quint64(std::max(plane.height(), 0));
    // Zero rows stands for one strip of the full height.
    const quint64 R = stripRows == 0 ? H : stripRows;
    const quint64 channels = ChannelSet::standardChannels(plane.channelSet(FilterColor).colorSpace(), alpha).count();
    // Division rounding up: 100 rows in strips of 16 give 115 / 16 = 7 strips, and separate planes
    // with 4 channels give 28. The inner max avoids dividing by zero for an empty plane, whose
    // count of 0 is then refused by writeDirectoryAndChunks.
    const quint64 strips = (H + R - 1) / std::max<quint64>(R, 1) * (planar == TIFFPlanarSeparate ? channels : 1);
    writeDirectoryAndChunks(directory, "StripOffsets", "StripByteCounts", strips, nextIfdPosition,
                            [&] { savePixels(plane, alpha, planar, unsigned(R), progress); });
}

void TiffWriter::WriteImage(const PContainerNode& directory, const PixelPlane& plane, bool alpha,
                            TIFFPlanarConfiguration planar, Nurvo::Detail::SizeT<int> tileSize, unsigned int& nextIfdPosition,
                            ProgressData* progress)
{
    // Must come before the divisions by the tile sides below.
    if (tileSize.width <= 0 || tileSize.height <= 0)
        throw FileFormatError::WriteError();
    const quint64 W = quint64(std::max(plane.width(), 0)), H = quint64(std::max(plane.height(), 0));
    const quint64 tw = quint64(tileSize.width), th = quint64(tileSize.height);
    const quint64 channels = ChannelSet::standardChannels(plane.channelSet(FilterColor).colorSpace(), alpha).count();
    // Partial tiles at the right and bottom count as whole ones: 1000 x 600 in tiles of 256 gives
    // 4 * 3 = 12, or 36 for separate RGB planes.
    const quint64 tiles = ((W + tw - 1) / tw) * ((H + th - 1) / th) * (planar == TIFFPlanarSeparate ? channels : 1);
    writeDirectoryAndChunks(directory, "TileOffsets", "TileByteCounts", tiles, nextIfdPosition,
                            [&] { savePixels(plane, alpha, planar, tileSize, progress); });
}

// Options are checked and normalised first, so unsupported choices throw before the header is
// written. The rest depends on its order: members, codec, IFD0 with its pixels, then the link to
// IFD1 and the thumbnail.
void TiffWriter::WriteData(const FileSaveOptionsTiff& options, ProgressData* progress)
{
    const PixelPlane& plane = options.plane;
    const ColorSpace space = plane.channelSet(FilterColor).colorSpace();
    if (space != ColorSpaceGray && space != ColorSpaceRGB && space != ColorSpaceCMYK && space != ColorSpaceLab)
        throw FileFormatError(FormatText("Unsupported color space!"));
    if (plane.width() <= 0)
        throw FileFormatError(FormatText("Image width is zero!"));
    if (plane.height() <= 0)
        throw FileFormatError(FormatText("Image height is zero!"));
    const unsigned int bits = bitsOf(plane.colorChannelType());

    const bool alpha = options.Keeps(CapAlpha);
    const bool withExif = options.Keeps(CapExif);
    const shared_ptr<MetaData>& meta = options.metaData;
    // Copied metadata needs both the record and the EXIF choice; the Software and DateTime entries
    // further down need the choice alone.
    const bool withMetadata = meta && withExif;
    const unsigned int samples = ChannelSet::standardChannels(space, alpha).count();

    // 32946 is the older code for Deflate and is written as 8. Values without a codec here, such
    // as 2, fall back to 1, uncompressed.
    unsigned int chosen = options.compression == 32946 ? 8 : options.compression;
    if (chosen != 5 && chosen != 7 && chosen != 8 && chosen != 32773)
        chosen = 1;
    // Our JPEG strips are baseline 8-bit frames of grey, YCbCr from RGB, or CMYK, with all
    // samples of a pixel together; anything else would be written as garbage.
    if (chosen == 7 && (bits != 8 || alpha || space == ColorSpaceLab))
        throw FileFormatError(FormatText("Unsupported compression: %1").arg(QStringLiteral("JPEG")));
    // JPEG overrides a request for separate planes: planar 2 stays 2 with LZW but becomes 1 with
    // JPEG.
    const unsigned short planar = chosen == 7 || options.planar != 2 ? 1 : 2;
    const int division = options.division;
    const Resolution resolution = resolutionOf(meta);

    writeColorSpace = space;
    width = unsigned(plane.width());
    height = unsigned(plane.height());
    compression = chosen;
    planarConfiguration = planar;
    bitsPerSample = bits;
    samplesPerPixel = samples;
    photometric = photometricOf(space, chosen);
    // TIFF wants tile sides in multiples of 16, and JPEG strips in whole rows of MCUs (8 rows
    // times the vertical subsampling); other sizes make files that readers refuse.
    tileWidth = roundUp(unsigned(std::max(options.tileWidth, 0)), 16);
    tileLength = roundUp(unsigned(std::max(options.tileHeight, 0)), 16);
    tiled = division == 2;
    // RGB and CMYK JPEG data is subsampled 2 x 2, which makes an MCU 16 rows high; grey keeps 8.
    // The strip height below relies on this.
    const bool subsampled = chosen == 7 && (space == ColorSpaceRGB || space == ColorSpaceCMYK);
    yCbCrSubsampling[0] = yCbCrSubsampling[1] = subsampled ? 2 : 1;
    const unsigned int stripRows = unsigned(std::max(options.rowsPerStrip, 1));
    // Division 1 means strips of the requested height, other values one strip for the whole image.
    // A request for 20 rows becomes 32 for RGB JPEG, 24 for grey JPEG and stays 20 otherwise.
    rowsPerStrip = division != 1 ? height : chosen == 7 ? roundUp(stripRows, subsampled ? 16 : 8) : stripRows;
    xResolution = resolution.x;
    yResolution = resolution.y;
    resolutionUnit = static_cast<unsigned short>(resolution.unit);
    if (tiled && (tileWidth == 0 || tileLength == 0))
        throw FileFormatError::WriteError();

    // Header: byte order, 42, IFD0 at 8.
    if (!Seek(0))
        throw FileFormatError::SeekError();
    // Both marks consist of two equal bytes, so they read the same in either order; the 42 that
    // follows is the first value whose bytes depend on it.
    WriteWord(ByteOrder() == OrderMM ? OrderMM : OrderII);
    WriteWord(42);
    WriteLong(8);

    std::shared_ptr<Codecs::BaseCodec> codec;
    switch (chosen) {
    case 5:
        codec = std::make_shared<Codecs::TiffLZWCodec>(this);
        break;
    case 7: {
        auto jpeg = std::make_shared<Codecs::TiffJpegCodec>(this, options.quality);
        // The tables have to be fetched before IFD0 is built, since its JPEGTables entry carries
        // them.
        jpegTables = jpeg->Tables();
        codec = jpeg;
        break;
    }
    case 8:
        codec = std::make_shared<Codecs::TiffZipCodec>(this);
        break;
    case 32773:
        codec = std::make_shared<Codecs::TiffPackBitsCodec>(this);
        break;
    default:
        codec = std::make_shared<Codecs::TiffCodec>(this);
        break;
    }
    BaseReadWrite::SetCodec(codec);

    const PContainerNode ifd0("IFD0");
    // 0 marks the full-resolution image; the thumbnail's directory uses 1.
    ifd0.AddNode(PDataNode("NewSubfileType", 0u));
    ifd0.AddNode(PDataNode("ImageWidth", width));
    ifd0.AddNode(PDataNode("ImageLength", height));
    // One value per sample, so RGB with alpha at 8 bits lists 8 four times.
    ifd0.AddNode(repeated("BitsPerSample", bits, samples));
    ifd0.AddNode(PDataNode("Compression", chosen));
    ifd0.AddNode(PDataNode("PhotometricInterpretation", photometric));
    ifd0.AddNode(PDataNode("Orientation", 1u));
    ifd0.AddNode(PDataNode("SamplesPerPixel", samples));
    // Also for one strip of the whole height: baseline TIFF lists the entry as required, and
    // validators report a file without it.
    if (!tiled)
        ifd0.AddNode(PDataNode("RowsPerStrip", rowsPerStrip));
    ifd0.AddNode(PDataNode("XResolution", xResolution));
    ifd0.AddNode(PDataNode("YResolution", yResolution));
    ifd0.AddNode(PDataNode("PlanarConfiguration", unsigned(planar)));
    ifd0.AddNode(PDataNode("ResolutionUnit", unsigned(resolutionUnit)));
    if (tiled) {
        ifd0.AddNode(PDataNode("TileWidth", tileWidth));
        ifd0.AddNode(PDataNode("TileLength", tileLength));
    }
    // Planes hold straight colours: the alpha is unassociated.
    if (alpha)
        ifd0.AddNode(PDataNode("ExtraSamples", 2u));
    // 3 means IEEE floating point. Testing for 32 bits is enough, as bitsOf gives 32 for TypeF32
    // alone; integer samples rely on the tag's default, unsigned.
    if (bits == 32)
        ifd0.AddNode(repeated("SampleFormat", 3, samples));
    if (chosen == 7) {
        ifd0.AddNode(PDataNode("JPEGTables", jpegTables));
        // Written for grey JPEG too, as 1 and 1.
        PDataNode subsampling("YCbCrSubSampling", unsigned(yCbCrSubsampling[0]));
        subsampling.AddValue(unsigned(yCbCrSubsampling[1]));
        ifd0.AddNode(subsampling);
    }
    if (withExif) {
        ifd0.AddNode(PDataNode("Software", asciiValue(QByteArray(NurvoSoftware))));
        ifd0.AddNode(PDataNode("DateTime", QDateTime::currentDateTime()));
    }

    const PixelPlane::ProfilePtr profile = FileFormatBase::ProfileToEmbed(plane, space, options.Keeps(CapProfile));
    const QByteArray icc = profileBytes(profile);
    if (!icc.isEmpty())
        ifd0.AddNode(PDataNode("InterColorProfile", icc));

    if (withMetadata) {
        const shared_ptr<MetaDataSection>& std = meta->GetSection("/STD");
        AddDescriptiveTags(ifd0, meta);
        // Our JPEG strips site chroma as libjpeg does, centred, whatever the old file said.
        if (photometric == 6)
            ifd0.AddNode(PDataNode("YCbCrPositioning", 1u));
        addText(ifd0, "Make", localText(std, "Make"));
        addText(ifd0, "Model", localText(std, "Model"));
        // The document keeps this value under "Author", while TIFF calls the tag Artist.
        addText(ifd0, "Artist", localText(std, "Author"));
        addText(ifd0, "Copyright", localText(std, "Copyright"));
        const QByteArray iptc = TagsFileStruct::WriteIPTC(meta);
        if (!iptc.isEmpty())
            ifd0.AddNode(PDataNode("IPTCNAA", iptc));
        const shared_ptr<MetaDataSection>& xmp = meta->GetSection("XMP");
        // The XMP packet goes in as the stored bytes, with no closing zero added, because the tag
        // is not an ASCII value.
        const QByteArray packet = xmp && xmp->IsExistValue("XMLPacket") ? xmp->GetValue("XMLPacket").toByteArray()
                                                                         : QByteArray();
        if (!packet.isEmpty())
            ifd0.AddNode(PDataNode("XMLPacket", packet));

        const PContainerNode exif = sectionContainer(meta, "/EXIF", "EXIF");
        // Exif defines the two version values as exactly four bytes, so they are not passed
        // through asciiValue.
        exif.AddNode(PDataNode("ExifVersion", QByteArrayLiteral("0230")));
        // Required beside the version; 1.0 is the only FlashPix format there is.
        if (exif.GetDataNode("FlashpixVersion").IsEmpty())
            exif.AddNode(PDataNode("FlashpixVersion", QByteArrayLiteral("0100")));
        // Size and colour space are taken from the plane being written, which may differ from the
        // image that the metadata was read from.
        exif.AddNode(PDataNode("PixelXDimension", width));
        exif.AddNode(PDataNode("PixelYDimension", height));
        exif.AddNode(PDataNode("ColorSpace", exifColorSpace(plane, space)));
        const QDateTime created = std && std->IsExistValue("CreationDate") ? std->GetValue("CreationDate").toDateTime()
                                                                           : QDateTime();
        // A missing or unreadable creation date leaves the entry out.
        if (created.isValid())
            exif.AddNode(PDataNode("DateTimeOriginal", created));
        ifd0.AddNode(exif);
        if (meta->GetSection("GPS"))
            ifd0.AddNode(sectionContainer(meta, "GPS", "GPS"));
    }

    unsigned int nextIfd = 0;
    const TIFFPlanarConfiguration layout = planar == 2 ? TIFFPlanarSeparate : TIFFPlanarChunky;
    // The type of the layout argument picks the overload: a SizeT writes tiles, a plain number of
    // rows writes strips. The casts to int hold because roundUp caps the sides.
    if (tiled)
        WriteImage(ifd0, plane, alpha, layout, Nurvo::Detail::SizeT<int>(int(tileWidth), int(tileLength)), nextIfd, progress);
    else
        WriteImage(ifd0, plane, alpha, layout, rowsPerStrip, nextIfd, progress);

    // IFD1, the thumbnail, on a word boundary after the image data.
    QImage image;
    ThumbnailToQImage(image, plane, int(kThumbnailSide));
    // Without a thumbnail the file ends after the main image, and the link in IFD0 is not touched.
    if (image.isNull())
        return;
    // The thumbnail is 8-bit RGB whatever the colour space and depth of the source; only alpha
    // follows the main image.
    PixelPlane thumbnail(ChannelSet::standardChannels(ColorSpaceRGB, alpha), TypeU8, {image.width(), image.height()},
                         {});
    QImage2DataStorage(thumbnail, image, true, false);

    // A size of 1001 gets one zero byte, so that IFD1 starts at 1002.
    if (Size() % 2 != 0) {
        if (!Seek(quint64(Size())))
            throw FileFormatError::SeekError();
        PutChar(0);
    }
    const qint64 ifd1Position = Size();
    // The link to the next directory is a 32-bit field, so a main image that ends beyond 4 GB
    // cannot be followed by another directory.
    if (quint64(ifd1Position) > 0xFFFFFFFFull)
        throw FileFormatError::WriteError();
    // IFD1's position is final at this point, so the link is filled in before the directory
    // exists; the second seek goes back to the end, where IFD1 is to be written.
    if (!Seek(nextIfd))
        throw FileFormatError::SeekError();
    WriteLong(quint32(ifd1Position));
    if (!Seek(quint64(ifd1Position)))
        throw FileFormatError::SeekError();

    // The directory members now describe the thumbnail, which its codec reads.
    writeColorSpace = ColorSpaceRGB;
    width = unsigned(thumbnail.width());
    height = unsigned(thumbnail.height());
    compression = 8;
    planarConfiguration = 1;
    bitsPerSample = 8;
    samplesPerPixel = alpha ? 4 : 3;
    photometric = 2;
    tiled = false;
    rowsPerStrip = height;
    yCbCrSubsampling[0] = yCbCrSubsampling[1] = 1;
    // A fresh codec is needed even if the main image used Deflate as well, because the earlier one
    // was built from the main image's dimensions and sample layout.
    BaseReadWrite::SetCodec(std::make_shared<Codecs::TiffZipCodec>(this));

    const PContainerNode ifd1("IFD1");
    ifd1.AddNode(PDataNode("NewSubfileType", 1u));
    ifd1.AddNode(PDataNode("ImageWidth", width));
    ifd1.AddNode(PDataNode("ImageLength", height));
    // Uses the member set above, 4 with alpha and 3 without, so the number of values agrees with
    // SamplesPerPixel and ExtraSamples.
    ifd1.AddNode(repeated("BitsPerSample", 8, samplesPerPixel));
    ifd1.AddNode(PDataNode("Compression", 8u));
    ifd1.AddNode(PDataNode("PhotometricInterpretation", 2u));
    ifd1.AddNode(PDataNode("Orientation", 1u));
    ifd1.AddNode(PDataNode("SamplesPerPixel", samplesPerPixel));
    // A fixed 72 per inch: the document's own resolution describes the full image and would give
    // the reduced one a wrong print size.
    ifd1.AddNode(PDataNode("XResolution", 72.0));
    ifd1.AddNode(PDataNode("YResolution", 72.0));
    ifd1.AddNode(PDataNode("PlanarConfiguration", 1u));
    ifd1.AddNode(PDataNode("ResolutionUnit", 2u));
    if (alpha)
        ifd1.AddNode(PDataNode("ExtraSamples", 2u));
    unsigned int lastNext = 0;
    // Passing the full height as the strip height gives (H + H - 1) / H = 1 strip. The null
    // progress keeps the thumbnail out of the reported progress, and lastNext is not patched
    // because IFD1 ends the chain.
    WriteImage(ifd1, thumbnail, alpha, TIFFPlanarChunky, height, lastNext, nullptr);
}

} // namespace Nurvo::Document::FileFormat
