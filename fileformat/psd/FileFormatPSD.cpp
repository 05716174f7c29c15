/*
 * Loads PSD and PSB files as a plane, a layered document, metadata, basic image facts or a
 * thumbnail, and creates the options for saving them. Every load runs inside Guarded, checks the
 * signature with CanLoadFile and then works on a PsdFileStruct of its own, so no parsed data
 * passes from one call to the next. The sections have to be read in file order, because each read
 * starts where the one before it ended. Pixels come from the stored thumbnail, the merged image or
 * the layers, depending on what is asked for and what the file holds.
 */
#include "fileformat/psd/FileFormatPSD.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/combiner/LayerCombiner.h"
#include "document/model/ActiveLayers.h"
#include "document/model/DocumentData.h"
#include "document/model/MetaData.h"
#include "document/model/RasterLayer.h"
#include "document/model/SnapshotInfo.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/options/FileSaveOptionsPSD.h"
#include "fileformat/psd/PsdFileStruct.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Header, colour mode data, image resources and the layer and mask framing, in file order.
void readSections(PsdFileStruct& psd, const PContainerNode& root)
{
    // The header has a fixed length of 26 bytes, so the colour mode data starts at 26. The later
    // sections vary in length, and their starts are known only after the read before them.
    psd.ReadFileHeader();
    psd.ReadColorModeData(26);
    psd.ReadImageResources(psd.colorModeDataEnd, root);
    psd.ReadLayerAndMaskInfo(psd.imageResourcesEnd);
}

// The file's profile when it loads and fits, else the registry's standard one of `space`.
FileFormatBase::ProfilePtr profileOf(const PsdFileStruct& psd, ColorSpace space)
{
    // Stays empty until LoadICCProfile succeeds, so the caller gets either the checked file
    // profile or the standard one.
    FileFormatBase::ProfilePtr profile;
    if (psd.LoadICCProfile(profile))
        FileFormatBase::VerificationProfile(profile, space);
    else
        profile = StandardProfile(space);
    return profile;
}

// Records the file format under TMP/FileHints, reusing either container if it is already there.
void addFileHints(const PContainerNode& root)
{
    PContainerNode tmp = root.GetSubContainer("TMP");
    if (tmp.IsEmpty()) {
        tmp->name = "TMP";
        // The new container is attached first and filled afterwards, which relies on the handles
        // sharing one node. That is also why a const root can gain children.
        root.AddNode(tmp);
    }
    PContainerNode hints = tmp.GetSubContainer("FileHints");
    if (hints.IsEmpty()) {
        hints->name = "FileHints";
        tmp.AddNode(hints);
    }
    hints.AddNode(PDataNode("FileFormat", QStringLiteral("PSD")));
}

} // namespace

// Besides testing, this prepares the device for the reader that follows: a closed device is opened
// and left open. On failure lastError holds the reason, except for a null device.
bool FileFormatPSD::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if ((!device->isOpen() || !device->isReadable()) && !device->open(QIODevice::ReadOnly)) {
        lastError = FormatText("Can not open file");
        return false;
    }
    device->seek(0);
    // peek does not move the position, so the device stays at the start after the check.
    const QByteArray head = device->peek(12);
    // Signature, version and six reserved zero bytes; version 1 is PSD and version 2 is PSB. The
    // explicit length of 12 is needed because the arrays contain zeros, and a file shorter than 12
    // bytes can match neither.
    static const char psd[12] = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
    static const char psb[12] = {'8', 'B', 'P', 'S', 0, 2, 0, 0, 0, 0, 0, 0};
    if (head != QByteArray(psd, 12) && head != QByteArray(psb, 12)) {
        lastError = FormatText("Bad File Format");
        return false;
    }
    return true;
}

// Maps a colour space to one that this format class works with; whatever is not listed becomes
// RGB.
ColorSpace FileFormatPSD::TrueColorSpace(ColorSpace space) const
{
    switch (space) {
    case ColorSpaceGray:
    case ColorSpaceRGB:
    case ColorSpaceCMYK:
    case ColorSpaceLab:
        return space;
    default:
        return ColorSpaceRGB;
    }
}

// Both floating-point types end up as 32-bit float, and anything that is neither floating-point
// nor 16-bit becomes 8-bit.
ChannelType FileFormatPSD::TrueChannelType(ChannelType type) const
{
    switch (type) {
    case TypeU16:
        return TypeU16;
    case TypeF32:
    case TypeF64:
        return TypeF32;
    default:
        return TypeU8;
    }
}

ChannelSet FileFormatPSD::TrueChannelSet(const ChannelSet& set) const
{
    const ColorSpace space = set.colorSpace();
    // RGB is not in the list because the fallback yields it anyway, so the result agrees with
    // TrueColorSpace.
    const bool kept = space == ColorSpaceGray || space == ColorSpaceCMYK || space == ColorSpaceLab;
    return ChannelSet::standardChannels(kept ? space : ColorSpaceRGB, true);
}

// Reads the merged image into `plane`. The preview and the metadata are optional and are skipped
// when their pointer is null.
bool FileFormatPSD::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                              QImage* preview, ProgressData* progress) const
{
    return Guarded("LoadPlane", true, [&] {
        if (!CanLoadFile(device))
            return false;
        PsdFileStruct psd(device, 1);
        // The read's share of the caller's record, ended where the read ends.
        const ProgressDataIsolation isolation(progress);
        psd.StartProgress(progress);
        const PContainerNode root;
        readSections(psd, root);
        if (!psd.LoadICCProfile(profile))
            profile = StandardProfile(psd.colorSpace);
        // A profile of another colour space than the file's cannot be applied to its samples.
        FitProfile(profile, psd.colorSpace);
        if (preview) {
            PixelPlane small;
            // A stored thumbnail saves making a preview from the pixels. Without one, ReadImage
            // delivers the plane and the small image together, so the merged image is not read
            // twice.
            if (psd.LoadThumbnail(small, 256, nullptr)) {
                ThumbnailToQImage(*preview, small, 256);
                psd.ReadScaledImage(plane, 1);
            } else {
                psd.ReadImage(plane, small, TwoMaxThumbnailSize);
                // The small plane gets the profile before it is turned into the QImage.
                small.setProfile(profile);
                ThumbnailToQImage(*preview, small, 256);
            }
        } else {
            psd.ReadScaledImage(plane, 1);
        }
        if (meta) {
            addFileHints(root);
            psd.AddStdContainer(root);
            NodeContainerToMetaData(meta, root);
        }
        CheckMonotone(plane);
        return true;
    });
}

bool FileFormatPSD::LoadData(QIODevice* device, snapshots_t& snapshots, ProgressData* progress) const
{
    return Guarded("LoadData", true, [&] {
        if (!CanLoadFile(device))
            return false;
        PsdFileStruct psd(device, 1);
        // One option bit switches text and shape layers together, and it has to be set before
        // ReadLayers runs.
        psd.readTextLayers = psd.readShapeLayers = (options & 2) != 0;
        // The read's share of the caller's record, ended where the read ends.
        const ProgressDataIsolation isolation(progress);
        psd.StartProgress(progress);
        const PContainerNode root;
        readSections(psd, root);
        psd.ReadLayers();
        ProfilePtr profile;
        if (!psd.LoadICCProfile(profile))
            profile = StandardProfile(psd.colorSpace);
        FitProfile(profile, psd.colorSpace);

        QImage preview;
        // When the merged image has alpha the stored thumbnail is not used and the preview stays
        // null. A file without layers then gets one from its pixels, while a layered one gets no
        // document thumbnail here.
        if (!psd.MergedHasAlpha()) {
            PixelPlane small;
            if (psd.LoadThumbnail(small, 160, nullptr))
                ThumbnailToQImage(preview, small, 160);
        }
        shared_ptr<MetaData> meta(new MetaData);
        addFileHints(root);
        psd.AddStdContainer(root);
        NodeContainerToMetaData(meta, root);

        shared_ptr<DocumentData> document(new DocumentData);
        const ChannelSet set = ChannelSet::standardChannels(psd.colorSpace, true);
        // Channel set, type and size are set before any layer is added; the background plane below
        // takes its size from the document.
        document->SetChannelSet(set);
        document->SetChannelType(psd.channelType);
        document->SetSize({int(psd.width), int(psd.height)});
        document->SetProfile(profile);
        document->SetMetaData(meta);

        ActiveLayers active;
        // A file without layers becomes a document with one raster layer that holds the merged
        // image.
        if (psd.layers.empty()) {
            SharedPtr<PixelPlane> holder(new PixelPlane(set, psd.channelType, document->GetSize(), {}));
            // The plane is filled through this reference while `holder` is its only owner, before
            // SetPlane passes it on.
            PixelPlane& plane = *holder.exclusiveData();
            if (preview.isNull()) {
                PixelPlane small;
                psd.ReadImage(plane, small, TwoMaxThumbnailSize);
                small.setProfile(profile);
                ThumbnailToQImage(preview, small, 256);
            } else {
                psd.ReadScaledImage(plane, 1);
            }
            CheckMonotone(plane);
            auto* raster = new RasterLayer;
            // The shared pointer takes ownership at once; the raw pointer only serves the calls
            // that are specific to raster layers.
            shared_ptr<Layer> layer(raster);
            raster->SetLayerLocks(LayerLockPosition | LayerLockTransparency);
            raster->SetName(QCoreApplication::translate("Document", "Background"));
            raster->SetBlendChannels(set);
            raster->SetPlane(holder);
            raster->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
            // The returned id is needed both to make the layer active and to attach its thumbnail.
            const unsigned id = document->internalAddLayer(layer, 0, 0, InsertAtReference);
            active.SetSingleActiveLayer(id);
            // The only layer is the whole image, so the same picture serves id 0 and the layer.
            if (!preview.isNull()) {
                document->UpdateThumbnail(ThumbnailLayer, 0, preview, QString());
                document->UpdateThumbnail(ThumbnailLayer, id, preview, QString());
            }
        } else {
            PsdFileStruct::RecordIterator record = psd.layers.cbegin();
            // Adds the layers to the document and receives `active`, which goes into the snapshot
            // below.
            psd.GetLayers(*document, record, active, nullptr);
            if (!preview.isNull())
                document->UpdateThumbnail(ThumbnailLayer, 0, preview, QString());
        }
        SnapshotInfo info;
        info.document = document;
        info.SetActiveLayers(active);
        // Appended as the last step, so a load that fails earlier leaves the caller's list
        // unchanged.
        snapshots.list.push_back(info);
        return true;
    });
}

// Reads the sections but no pixels. Unlike LoadPlane, it treats a null meta as a failure, since
// there would be nothing to fill.
bool FileFormatPSD::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const
{
    return Guarded("LoadMetaInfo", false, [&] {
        if (!CanLoadFile(device) || !meta)
            return false;
        PsdFileStruct psd(device, 1);
        const PContainerNode root;
        readSections(psd, root);
        addFileHints(root);
        psd.AddStdContainer(root);
        NodeContainerToMetaData(meta, root);
        return true;
    });
}

bool FileFormatPSD::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return Guarded("GetImageInfo", false, [&] {
        if (!CanLoadFile(device))
            return false;
        PsdFileStruct psd(device, 1);
        // The header alone supplies all the values below, so nothing after it is read.
        psd.ReadFileHeader();
        info.width = int(psd.width);
        info.height = int(psd.height);
        info.bitsPerSample = psd.depth;
        info.channels = psd.channelCount;
        info.colorSpace = psd.colorSpace;
        return true;
    });
}

// Lists the full image size first and then, if it qualifies, the size of the stored thumbnail.
QList<QSize> FileFormatPSD::GetThumbnailSizes(QIODevice* device) const
{
    QList<QSize> sizes;
    const bool ok = Guarded("GetThumbnailSizes", false, [&] {
        if (!CanLoadFile(device))
            return false;
        PsdFileStruct psd(device, 1);
        psd.ReadFileHeader();
        sizes << QSize(int(psd.width), int(psd.height));
        psd.ReadColorModeData(26);
        psd.FindThumbnailResource(psd.colorModeDataEnd);
        // Both sides have to be between 1 and 160: a 160 x 120 thumbnail is listed, one of 200 x
        // 150 or with a zero side is not.
        const auto within = [](quint32 side) { return side >= 1 && side <= 160; };
        if (within(psd.thumbnailWidth) && within(psd.thumbnailHeight))
            sizes << QSize(int(psd.thumbnailWidth), int(psd.thumbnailHeight));
        return true;
    });
    // The full size may already be in the list when a later section fails, so a failed call must
    // empty it.
    if (!ok)
        sizes.clear();
    return sizes;
}

// Tries the stored thumbnail first, which needs neither the layers nor the merged image, and reads
// the merged image at reduced size only when that fails.
bool FileFormatPSD::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    return Guarded("LoadThumbnail", false, [&] {
        if (!CanLoadFile(device))
            return false;
        PsdFileStruct psd(device, 1);
        psd.ReadFileHeader();
        psd.ReadColorModeData(26);
        // Takes the place of the full resource read done in readSections. imageResourcesEnd has to
        // be known afterwards, because the merged image is located from it.
        psd.FindThumbnailResource(psd.colorModeDataEnd);
        // The size is unsigned while ThumbnailToQImage gets an int, so large values are capped
        // instead of turning negative.
        const int side = int(std::min<unsigned int>(size, 0x7FFFFFFF));
        PixelPlane plane;
        if (psd.LoadThumbnail(plane, size, progress))
            return ThumbnailToQImage(image, plane, side);
        // The merged image follows the layers, found from the section's length alone.
        psd.ReadLayerAndMaskInfo(psd.imageResourcesEnd);
        // The read's share of the caller's record, ended where the read ends.
        const ProgressDataIsolation isolation(progress);
        psd.StartProgress(progress);
        psd.ReadScaledImage(plane, psd.ReductionFactor(size));
        // The profile is matched to the plane's own colour space, which is available only after
        // the pixels have been read.
        plane.setProfile(profileOf(psd, plane.channelSet(FilterColor).colorSpace()));
        return ThumbnailToQImage(image, plane, side);
    });
}

// Differs from CreateSaveOptions only in the last argument, false here and true there. The image
// size is ignored by both.
FileFormatBase::SaveOptionsPtr FileFormatPSD::CreateNativeSaveOptions(ColorSpace space, ChannelType type,
                                                                      const Detail::SizeT<int>&, BaseCapsFlags caps,
                                                                      LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsPSD(this, space, type, caps, lost, Version(), false));
}

FileFormatBase::SaveOptionsPtr FileFormatPSD::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                                const Detail::SizeT<int>&, BaseCapsFlags caps,
                                                                LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsPSD(this, space, type, caps, lost, Version(), true));
}

} // namespace Nurvo::Document::FileFormat
