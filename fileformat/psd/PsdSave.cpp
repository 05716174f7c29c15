// Saving a document or a flat image as PSD or PSB: the save protocol of the format objects and
// the sections the file structure writes around the layer records.
#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/jpeg/JpegFileStruct.h"
#include "fileformat/options/FileSaveOptionsPSD.h"
#include "fileformat/psd/FileFormatPSD.h"
#include "fileformat/psd/PsdFileStruct.h"
#include "fileformat/psd/PsdLayerVisitor.h"
#include "fileformat/psd/PsdSamples_p.h"
#include "fileformat/tags/TagsWriter.h"

#include <QBuffer>
#include <QByteArrayList>
#include <QDateTime>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Passed to JpegFileStruct::MakeThumbnail as the thumbnail's size argument.
constexpr unsigned kThumbnailSide = 160;

// Records the layer count can hold.
constexpr std::size_t kMaxRecords = 32767;

// A negative `current` selects the newest entry: with three snapshots, -1 gives index 2, while 3
// is past the end and gives null. The pointer refers to an element of the list, so it is good only
// while the list is unchanged.
const SnapshotInfo* currentSnapshot(const snapshots_t& snapshots)
{
    if (snapshots.list.empty())
        return nullptr;
    const int index = snapshots.current < 0 ? int(snapshots.list.size()) - 1 : snapshots.current;
    return index < int(snapshots.list.size()) ? &snapshots.list[std::size_t(index)] : nullptr;
}

// Maps a colour space to the mode number of the file header. 0 stands for a space that cannot be
// written here; Save tests for it and returns false before it touches the device.
unsigned short colorModeOf(ColorSpace space)
{
    switch (space) {
    case ColorSpaceGray:
        return 1;
    case ColorSpaceRGB:
        return 3;
    case ColorSpaceCMYK:
        return 4;
    case ColorSpaceLab:
        return 9;
    default:
        return 0;
    }
}

// Serialises a profile into memory. A null profile gives an empty array, the same result as a
// failed save.
QByteArray profileBytes(const SmartPtr<CMM::cProfile>& profile)
{
    if (!profile)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed Save may have left some bytes in the buffer, so the array is returned only on
    // success and a truncated profile is never embedded.
    return profile->Save(buffer) ? bytes : QByteArray();
}

// An EXIF ASCII value counts its terminating zero, so "abc" is stored as four bytes.
QByteArray asciiValue(const QByteArray& text)
{
    return text + QByteArray(1, '\0');
}

// Dereferences `meta` without a test. Save builds the EXIF tree only when there is metadata, and a
// new caller must keep to that.
PContainerNode sectionContainer(const shared_ptr<MetaData>& meta, const char* path, const QByteArray& name)
{
    PContainerNode node(name);
    MetaDataSectionToNodeContainer(node, meta->GetSection(path));
    return node;
}

// The EXIF colour space: sRGB by the profile's description, or for an RGB plane without one.
unsigned exifColorSpace(const PixelPlane& plane, unsigned short mode)
{
    const PixelPlane::ProfilePtr& profile = plane.profile();
    if (!profile)
        return mode == 3 ? 1u : 0xFFFFu;
    // A profile without a description, or with one that does not start with "sRGB", counts as
    // uncalibrated (0xFFFF). The test is case sensitive.
    const QString* description = profile->FindTag<QString>(CMM::Sig::desc);
    return description && description->startsWith(QLatin1String("sRGB")) ? 1u : 0xFFFFu;
}

// The standard values that go both to the EXIF tree and to the resolution resource. The two
// resolutions have no initialiser, so stdValues sets them before its first return; unit 2 means
// inches.
struct StdValues
{
    double resolutionX;
    double resolutionY;
    unsigned resolutionUnit = 2;
    QDateTime created;
    QByteArray make, model, author, copyright;
};

StdValues stdValues(const shared_ptr<MetaData>& meta)
{
    StdValues v;
    // The screen resolution is the fallback for an image without metadata, without a /STD section
    // or without a complete resolution.
    v.resolutionX = v.resolutionY = JpegFileStruct::ScreenResolution();
    const shared_ptr<MetaDataSection>& std = meta ? meta->GetSection("/STD") : nullHolder<MetaDataSection>();
    if (!std)
        return v;
    // The three values are taken together or not at all, because a resolution means nothing
    // without its unit: 118 per centimetre read as per inch would print at about 2.5 times the
    // size.
    if (std->IsExistValue("XResolution") && std->IsExistValue("YResolution") && std->IsExistValue("ResolutionUnit")) {
        v.resolutionX = std->GetValue("XResolution").toDouble();
        v.resolutionY = std->GetValue("YResolution").toDouble();
        v.resolutionUnit = std->GetValue("ResolutionUnit").toUInt();
    }
    if (std->IsExistValue("CreationDate"))
        v.created = std->GetValue("CreationDate").toDateTime();
    // A missing value becomes an empty array, which exifTree leaves out instead of writing an
    // empty tag.
    const auto text = [&](const char* name) {
        return std->IsExistValue(name) ? std->GetValue(name).toString().toLocal8Bit() : QByteArray();
    };
    v.make = text("Make");
    v.model = text("Model");
    v.author = text("Author");
    v.copyright = text("Copyright");
    return v;
}

// Builds IFD0 from the stored sections and then adds the tags that describe the file being
// written, with the EXIF and GPS containers nested inside. `meta` must not be null.
PContainerNode exifTree(const shared_ptr<MetaData>& meta, const StdValues& v, const PixelPlane& plane,
                        unsigned short mode)
{
    PContainerNode ifd0 = sectionContainer(meta, "/TMP/IFD0", "IFD0");
    const auto text = [&](const char* name, const QByteArray& value) {
        if (!value.isEmpty())
            ifd0.AddNode(PDataNode(name, asciiValue(value)));
    };
    text("Make", v.make);
    text("Model", v.model);
    // 1 is EXIF's upright orientation, so a reader applies no rotation to the rows.
    ifd0.AddNode(PDataNode("Orientation", 1u));
    ifd0.AddNode(PDataNode("Software", asciiValue(QByteArray(NurvoSoftware))));
    ifd0.AddNode(PDataNode("DateTime", QDateTime::currentDateTime()));
    ifd0.AddNode(PDataNode("XResolution", v.resolutionX));
    ifd0.AddNode(PDataNode("YResolution", v.resolutionY));
    ifd0.AddNode(PDataNode("ResolutionUnit", v.resolutionUnit));
    text("Artist", v.author);
    text("Copyright", v.copyright);

    PContainerNode exif = sectionContainer(meta, "/EXIF", "EXIF");
    // EXIF version 2.30 is four characters without a terminator, so it does not go through
    // asciiValue.
    exif.AddNode(PDataNode("ExifVersion", QByteArrayLiteral("0230")));
    exif.AddNode(PDataNode("PixelXDimension", unsigned(plane.width())));
    exif.AddNode(PDataNode("PixelYDimension", unsigned(plane.height())));
    exif.AddNode(PDataNode("ColorSpace", exifColorSpace(plane, mode)));
    // A document without a creation date has an invalid QDateTime here, and the tag is left out.
    if (v.created.isValid())
        exif.AddNode(PDataNode("DateTimeOriginal", v.created));
    ifd0.AddNode(exif);
    ifd0.AddNode(sectionContainer(meta, "GPS", "GPS"));
    return ifd0;
}

template <class T, class Converter>
void writeMerged(PsdFileStruct& psd, const PixelPlane& plane, bool alpha, ePSDCompression compression,
                 ProgressData* progress)
{
    psd.WriteImage<T, Converter>(plane, alpha, compression, progress);
}

} // namespace

// Writes the 26 byte header: 4 signature, 2 version, 6 reserved zeros, 2 channels, 4 height, 4
// width, 2 depth and 2 mode. The values come from the object's fields, so they must be set before
// the call, and height goes before width.
void PsdFileStruct::WriteFileHeader()
{
    WriteLong(0x38425053); // "8BPS"
    WriteWord(version);
    WriteWord(0);
    WriteLong(0);
    WriteWord(channelCount);
    WriteLong(height);
    WriteLong(width);
    WriteWord(depth);
    WriteWord(colorMode);
}

// Returns the bytes written, including the length field: 4 for 8 and 16 bits, 78 for 32 bits.
quint64 PsdFileStruct::WriteColorModeData()
{
    if (depth != 32)
        return quint64(WriteLong(0));
    // The HDR toning defaults of a 32-bit file: "Default" local adaptation.
    quint64 n = quint64(WriteLong(74));
    n += quint64(WriteLong(0x68647274)); // "hdrt"
    n += quint64(WriteLong(3));
    n += quint64(WriteFloat(0.5f));
    n += quint64(WriteLong(2));
    // Counts the seven letters of "Default" and the zero word written after them.
    n += quint64(WriteLong(8));
    for (QChar c : QStringLiteral("Default"))
        n += quint64(WriteWord(c.unicode()));
    n += quint64(WriteWord(0));
    n += quint64(WriteWord(2));
    n += quint64(WriteWord(2));
    n += quint64(WriteLong(0));
    n += quint64(WriteWord(255));
    n += quint64(WriteWord(255));
    n += quint64(WriteWord(257));
    n += quint64(WriteLong(0));
    n += quint64(WriteLong(0));
    n += quint64(WriteFloat(16.0f));
    n += quint64(WriteLong(1));
    n += quint64(WriteFloat(0.0f));
    n += quint64(WriteFloat(1.0f));
    return n;
}

// Writes the section with a zero length, then goes back and fills in the sum of what the writers
// returned. Each writer must therefore return exactly what it wrote, and the device must be
// seekable. Thumbnail, profile and alpha identifiers come from fields of this object, so the
// caller fills those first.
quint64 PsdFileStruct::WriteImageResources(const shared_ptr<MetaData>& metadata, const PContainerNode& exif,
                                           bool layered)
{
    const auto start = quint64(Position());
    WriteLong(0);
    quint64 n = WriteResolutionInfo();
    if (layered) {
        // Layer state: the target layer index.
        WriteLong(0x3842494D);
        WriteWord(1024);
        // The zero word is an empty resource name with its padding; the 2 after it is the size of
        // the index.
        WriteWord(0);
        WriteLong(2);
        WriteWord(static_cast<unsigned short>(targetLayerIndex));
        // 4 for the signature, 2 for the id, 2 for the name, 4 for the size and 2 for the index.
        n += 14;
    }
    n += WriteIPTC(metadata);
    n += WriteGuideLines(metadata);
    n += WriteURL();
    n += WriteThumbnail();
    n += WriteProfile();
    n += WriteAlphaIdentifiers();
    n += WriteEXIF(exif);
    n += WriteXMP(metadata);
    if (layered)
        n += WriteActiveLayers();
    // Remembered so that writing resumes behind the resources once the length is filled in.
    const auto end = quint64(Position());
    if (!Seek(start))
        throw FileFormatError::SeekError();
    WriteLong(quint32(n));
    if (!Seek(end))
        throw FileFormatError::SeekError();
    // The stored length leaves out its own four bytes, but the returned count includes them.
    return n + 4;
}

// Fills the thumbnail fields, which WriteImageResources writes later; called after it, this would
// have no effect on the file.
void PsdFileStruct::MakeThumbnail(const PixelPlane& plane)
{
    // JpegFileStruct needs a device to be constructed, but the thumbnail comes back as a byte
    // array.
    QBuffer unused;
    JpegFileStruct jpeg(&unused);
    QSize size;
    thumbnailData = jpeg.MakeThumbnail(plane, int(kThumbnailSide), 100, &size);
    thumbnailFormat = 1;
    // A default QSize is -1 by -1; without the clamp it would turn into a huge unsigned size.
    thumbnailWidth = quint32(std::max(size.width(), 0));
    thumbnailHeight = quint32(std::max(size.height(), 0));
    // Three bytes per pixel, rounded up to a multiple of four: a width of 107 gives 321 bytes and
    // a row of 324.
    thumbnailRowBytes = (3 * thumbnailWidth + 3) / 4 * 4;
    // The size of the unpacked bitmap; the size of the JPEG data is kept separately on the next
    // line.
    thumbnailTotalSize = thumbnailRowBytes * thumbnailHeight;
    thumbnailCompressedSize = quint32(thumbnailData.size());
    thumbnailBitsPerPixel = 24;
    thumbnailPlanes = 1;
}

// Refines the base class's answer on whether the metadata holds something that belongs to this
// program alone. Without metadata, or with an empty root, the base class's flags stand.
void FileFormatPSD::CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile,
                                    const shared_ptr<MetaData>& meta, BaseCapsFlags& caps,
                                    LostFeaturesFlags& lost) const
{
    FileFormatBase::CollectFeatures(plane, profile, meta, caps, lost);
    if (!meta || !meta->Root())
        return;
    const MetaDataSection& root = *meta->Root();
    if (root.Values().empty() && root.Subsections().empty())
        return;
    QByteArrayList names;
    for (const auto& section : root.Subsections())
        if (section)
            names << section->Name();
    // These sections do not count as program specific, so only names outside this list can raise
    // the flag.
    for (const char* kept : {"EXIF", "IPTC", "XMP", "GPS", "STD", "TMP"})
        names.removeAll(kept);
    if (names.contains("NURVO")) {
        // Guides are written as a resource; anything else of ours is not.
        const shared_ptr<MetaDataSection>& own = meta->GetSection("/NURVO");
        // An own section holding just GuidelinesHorz passes; one more value of another name, or
        // any subsection, keeps "NURVO" in the list.
        bool guidesOnly = own && own->Subsections().empty();
        if (own)
            for (const MetaDataSection::Entry& entry : own->Values())
                guidesOnly = guidesOnly && (entry.name == "GuidelinesHorz" || entry.name == "GuidelinesVert");
        if (guidesOnly)
            names.removeAll("NURVO");
    }
    // Both flags are cleared first, so the result rests on the names left over and not on what the
    // base class set.
    caps &= ~BaseCapsFlags(CapNurvoSpecific);
    lost &= ~LostFeaturesFlags(LostNurvoSpecific);
    if (!names.isEmpty()) {
        caps |= CapNurvoSpecific;
        if (!(BaseCaps() & CapNurvoSpecific))
            lost |= LostNurvoSpecific;
    }
}

// Prepares a document for saving: a visitor walks the layer tree of the current snapshot and
// leaves one record list and the selected ids in the options, from which Save writes. If the
// record is of another type, or there is no document, nothing beyond the base class's work
// happens.
void FileFormatPSD::FinalizeSaveOptions(SaveOptionsPtr& record, const snapshots_t& snapshots,
                                        const PixelPlane& plane) const
{
    FileFormatBase::FinalizeSaveOptions(record, snapshots, plane);
    auto* out = dynamic_cast<FileSaveOptionsPSD*>(record.get());
    const SnapshotInfo* current = currentSnapshot(snapshots);
    const DocumentData* document = current ? current->document.get() : nullptr;
    if (!out || !document || !document->RootGroup())
        return;
    if (!out->Keeps(CapLayers) && !out->Keeps(CapAlpha))
        return;
    const bool keepEditable = (options & 2) != 0;
    PsdLayerVisitor visitor(document->GetChannelSet(), Detail::RectT<int>(document->GetSize()),
                            current->ActiveLayers(), document->GetChannelType(), document->GetProfile(), keepEditable,
                            keepEditable);
    document->RootGroup()->Accept(&visitor);
    // Cleared so that finalising the same options again does not add the layers twice.
    out->layers.clear();
    // The records are moved out of the visitor, which is local and not used again except for its
    // selection.
    for (PSDLayerStruct& r : visitor.records)
        out->layers.push_back(std::make_shared<PSDLayerStruct>(std::move(r)));
    out->layerIds = std::move(visitor.selected);
}

// The counterpart for a flat image: when alpha is kept, the whole plane becomes a single layer
// record. It is made from out->plane, the plane Save also writes as the merged image.
void FileFormatPSD::FinalizeSaveOptions(SaveOptionsPtr& record, const PixelPlane& plane, const ProfilePtr& profile,
                                        const shared_ptr<MetaData>& meta) const
{
    FileFormatBase::FinalizeSaveOptions(record, plane, profile, meta);
    auto* out = dynamic_cast<FileSaveOptionsPSD*>(record.get());
    if (!out || !out->Keeps(CapAlpha))
        return;
    auto layer = std::make_shared<PSDLayerStruct>();
    PsdLayerVisitor::VisitPixelPlane(*layer, out->plane);
    out->layers.push_back(layer);
    out->layerIds.insert(1);
}

// Writes the sections in the order the format fixes: header, colour mode data, image resources,
// layer and mask information, merged image. The fields of `psd` are filled just ahead of the
// section that reads them, so moving an assignment below its writer loses the value.
bool FileFormatPSD::Save(const SaveOptionsPtr& record, ProgressData* progress) const
{
    return Guarded("Save", true, [&] {
        const auto* options = dynamic_cast<const FileSaveOptionsPSD*>(record.get());
        if (!options)
            throw FileFormatError::WriteError();
        const PixelPlane& plane = options->plane;
        const bool alpha = options->Keeps(CapAlpha);
        // Keeping alpha alone also makes the file layered, since the overload for flat images
        // supplies a record in that case.
        const bool layered = alpha || options->Keeps(CapLayers);
        const ChannelSet set = plane.channelSet(alpha ? FilterColor | FilterSpecial : FilterColor);
        const unsigned short mode = colorModeOf(set.colorSpace());
        if (mode == 0)
            return false;
        // Refused before the first byte: a file of another depth would have no image data, and
        // the layer count is 16 bits.
        const unsigned short depth = options->bitsPerSample;
        // No depth conversion takes place here: a plane with two byte samples needs bitsPerSample
        // 16 and is refused with 8. This check also ensures that the sample type chosen in the
        // switch below fits the plane.
        if ((depth != 8 && depth != 16 && depth != 32) || elementSize(plane.colorChannelType()) * 8 != depth)
            throw FileFormatError(FormatText("Unsupported bit depth!"));
        if (layered && options->layers.size() > kMaxRecords)
            throw FileFormatError(FormatText("Too many layers!"));
        if (plane.width() <= 0)
            throw FileFormatError(FormatText("Image width is zero!"));
        if (plane.height() <= 0)
            throw FileFormatError(FormatText("Image height is zero!"));

        PsdFileStruct psd(options->device, options->version);
        psd.channelCount = static_cast<unsigned short>(set.count());
        psd.height = quint32(plane.height());
        psd.width = quint32(plane.width());
        psd.depth = depth;
        psd.colorMode = mode;
        psd.colorSpace = set.colorSpace();
        psd.WriteFileHeader();
        psd.WriteColorModeData();

        const shared_ptr<MetaData>& meta = options->metaData;
        const StdValues values = stdValues(meta);
        psd.resolutionX = values.resolutionX;
        psd.resolutionY = values.resolutionY;
        psd.resolutionUnit = values.resolutionUnit;
        // Without metadata, or when EXIF is not kept, an empty container goes to the resource
        // writer.
        const PContainerNode exif =
            meta && options->Keeps(CapExif) ? exifTree(meta, values, plane, mode) : PContainerNode();
        psd.iccProfileData =
            profileBytes(ProfileToEmbed(plane, set.colorSpace(), options->Keeps(CapProfile)));
        psd.MakeThumbnail(plane);
        if (layered) {
            // Null entries are skipped, and the records are copied because the options are const
            // here.
            for (const std::shared_ptr<PSDLayerStruct>& layer : options->layers)
                if (layer)
                    psd.layers.push_back(*layer);
            psd.selectedLayerIds.insert(options->layerIds.begin(), options->layerIds.end());
        }
        if (alpha) {
            // Set ahead of the resources, as WriteAlphaIdentifiers runs among them.
            psd.alphaIdentifiers = {0};
            psd.compositeHasAlpha = true;
        }
        psd.WriteImageResources(meta, exif, layered);
        psd.WriteLayerAndMaskInfo();

        // CMYK picks the inverting converters: a channel at position 4, such as an alpha behind
        // the four inks, keeps its values.
        const bool cmyk = set.colorSpace() == ColorSpaceCMYK;
        switch (depth) {
        case 8:
            if (cmyk)
                writeMerged<unsigned char, SaveArray8Inv>(psd, plane, alpha, PSDPackBits, progress);
            else
                writeMerged<unsigned char, SaveArray8>(psd, plane, alpha, PSDPackBits, progress);
            break;
        case 16:
            if (cmyk)
                writeMerged<unsigned short, SaveArray16Inv>(psd, plane, alpha, PSDPackBits, progress);
            else
                writeMerged<unsigned short, SaveArray16>(psd, plane, alpha, PSDPackBits, progress);
            break;
        // Only 32 reaches this branch, as other depths were refused above.
        default:
            writeMerged<float, SaveArrayFloat>(psd, plane, alpha, PSDRaw, progress);
            break;
        }
        return true;
    });
}

} // namespace Nurvo::Document::FileFormat
