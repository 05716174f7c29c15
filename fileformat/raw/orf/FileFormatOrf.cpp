/*
 * Loads Olympus ORF files: the developed image, the linear sensor data, the metadata, and the
 * thumbnails with their sizes. The loaders open the file through one helper, which checks the
 * signature and reads the directories into a node tree, and then work on the resulting structure
 * inside Guarded. Developing runs in a fixed order, from decoding and linearisation through white
 * balance and demosaicing to rotation and output. The raw-data load stops after linearisation and
 * the matrix set-up, so its plane stays undeveloped. Failures are reported through a false result
 * and lastError.
 */
#include "fileformat/raw/orf/FileFormatOrf.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/raw/RawTiffCommon_p.h"
#include "fileformat/raw/orf/OrfFileStruct.h"

#include <QIODevice>
#include <QImage>

#include <memory>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// The mosaic is read without alpha; the developed plane is opaque.
void FillAlpha(PixelPlane& plane)
{
    // addChannel is called only when alpha is missing, so a plane that already has one simply gets
    // it overwritten with 1.0.
    if (!plane.hasChannel(Alpha))
        plane.addChannel(Alpha, TypeF32);
    const float opaque = 1.0f;
    plane.channelWriteOnly(Alpha)->fillRect(RectT<int>(plane.size()), &opaque);
}

} // namespace

// The entry points' start: the signature, then a structure with the file's metadata in `root`;
// null when either fails. A file cut in its header or first directory says so rather than
// failing without a word.
static std::unique_ptr<OrfFileStruct> Opened(const FileFormatOrf& format, QIODevice* device, const PContainerNode& root)
{
    // CanLoadFile has already set lastError when it refuses an existing device; a null device is
    // refused without a message.
    if (!format.CanLoadFile(device))
        return nullptr;
    auto orf = std::make_unique<OrfFileStruct>(device);
    if (!orf->ReadMetaData(root)) {
        // The general message is only a fallback: a text already in lastError is kept.
        if (format.lastError.isEmpty())
            format.lastError = FormatText("Damaged file!");
        return nullptr;
    }
    return orf;
}

bool FileFormatOrf::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    // A device opened here stays open, since the reading that follows uses the same device.
    if ((!device->isOpen() || !device->isReadable()) && !device->open(QIODevice::ReadOnly)) {
        lastError = FormatText("Can not open file");
        return false;
    }
    device->seek(0);
    // peek leaves the position at 0, and a file shorter than four bytes gives a shorter array that
    // matches none of the signatures.
    const QByteArray head = device->peek(4);
    if (head == "IIRO" || head == "MMOR" || head == "IIRS" || head == "MMSR")
        return true;
    lastError = FormatText("Bad File Format");
    return false;
}

bool FileFormatOrf::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                              QImage* thumbnail, ProgressData* progress) const
{
    lastWarning.clear();
    return Guarded("LoadPlane", true, [&] {
        PContainerNode root;
        const std::unique_ptr<OrfFileStruct> opened = Opened(*this, device, root);
        if (!opened)
            return false;
        OrfFileStruct& orf = *opened;
        orf.SetCodec();
        const ProgressDataIsolation isolation(progress);
        ProgressHelper helper(progress);
        // The helper is only told a share when the caller passed a progress object. The shares
        // below add up to 0.97 by the time DevelopOutput starts.
        const auto share = [&](double c) {
            if (progress)
                helper.setComplexity(c);
        };
        // The work is done on a local plane and swapped in at the end, so a failed load leaves the
        // caller's pixels untouched.
        PixelPlane out;
        share(0.44);
        // LoadRawData makes the same choice between the two readers; the two have to stay in step.
        if (orf.photometric == 2)
            orf.ReadImage2(out, progress);
        else
            orf.ReadImage(out, progress);
        // The table has to exist before Linearize runs. The tone curve is needed only for
        // developed output, which is why LoadRawData does not build it.
        orf.BuildLinearizationTable();
        orf.BuildToneCurve();
        share(0.02);
        orf.Linearize(out, progress);
        orf.SetMatrix();
        orf.PreTransform();
        share(0.02);
        // The balance is put on only for the demosaicing, so that it interpolates between balanced
        // channels, and is taken off afterwards with the same whiteBalance values.
        CameraSensor::SetWhiteBalance(out, orf.whiteBalance, progress);
        share(0.45);
        CameraSensor::DeMosaic(out, orf.cfaPattern, progress);
        share(0.02);
        CameraSensor::UnsetWhiteBalance(out, orf.whiteBalance, progress);
        share(0.02);
        orf.FixGreen(out, progress);
        // Turned only now, because cfaPattern describes the mosaic in its stored orientation and
        // would no longer fit a rotated plane.
        CameraSensor::Rotate(out, orf.orientation);
        FillAlpha(out);
        // Bit 0 of options is handed on, and the result tells the load records whether linear data
        // was kept.
        const bool rawData = RawTiff::DevelopOutput(orf, out, options & 1, meta, progress);
        RawTiff::AddLoadRecords(root, orf, QStringLiteral("ORF"), rawData);
        // A profile supplied by the caller is kept. An empty one gets the registry's RGB profile,
        // or stays empty when there is no registry.
        if (!profile.get()) {
            if (const cManagerCMM_Profile* registry = ManagerCMM_Profile())
                profile = registry->Get(registry->ProfileName(ColorSpaceRGB));
        }
        if (thumbnail) {
            // The thumbnail reads the file again with a structure of its own.
            OrfFileStruct small(device);
            // A separate node tree keeps the second read from adding to root, which is turned into
            // the caller's metadata below. If either call returns false, the image still loads and
            // the thumbnail is left as it was.
            PContainerNode smallRoot;
            PixelPlane thumb;
            if (small.ReadMetaData(smallRoot) && small.LoadThumbnail(smallRoot, thumb, RawThumbnailSize, nullptr))
                ThumbnailToQImage(*thumbnail, thumb, int(RawThumbnailSize));
        }
        // Converted only after AddLoadRecords, so that the load records reach the caller's
        // metadata as well.
        if (meta.get())
            NodeContainerToMetaData(meta, root);
        CheckMonotone(out);
        plane.swap(out);
        // Incomplete sensor data does not fail the load: the image is returned and the flag goes
        // to NoteDamage.
        NoteDamage(orf.dataComplete);
        return true;
    });
}

bool FileFormatOrf::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const
{
    return Guarded("LoadMetaInfo", false, [&] {
        // Without a metadata object there is nothing to fill and the result is false; the
        // signature check still runs so that lastError can name a bad file.
        if (!meta.get()) {
            CanLoadFile(device);
            return false;
        }
        PContainerNode root;
        const std::unique_ptr<OrfFileStruct> opened = Opened(*this, device, root);
        if (!opened)
            return false;
        OrfFileStruct& orf = *opened;
        // Orientations 5 to 8 include a quarter turn, so the size is reported as shown: 4032 x
        // 3024 becomes 3024 x 4032. This has to precede AddLoadRecords, which receives the
        // structure.
        if (orf.orientation >= 5)
            std::swap(orf.width, orf.height);
        RawTiff::AddLoadRecords(root, orf, QStringLiteral("ORF"), false);
        NodeContainerToMetaData(meta, root);
        return true;
    });
}

bool FileFormatOrf::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return StructImageInfo<OrfFileStruct>(device, info);
}

QList<QSize> FileFormatOrf::GetThumbnailSizes(QIODevice* device) const
{
    // Filled from inside the lambda; Guarded's result is ignored, so a file that cannot be opened
    // gives an empty list.
    QList<QSize> sizes;
    Guarded("GetThumbnailSizes", false, [&] {
        PContainerNode root;
        const std::unique_ptr<OrfFileStruct> opened = Opened(*this, device, root);
        if (!opened)
            return false;
        OrfFileStruct& orf = *opened;
        sizes = orf.GetSizesOfImages(root);
        return true;
    });
    return sizes;
}

bool FileFormatOrf::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    return Guarded("LoadThumbnail", false, [&] {
        PContainerNode root;
        const std::unique_ptr<OrfFileStruct> opened = Opened(*this, device, root);
        if (!opened)
            return false;
        OrfFileStruct& orf = *opened;
        PixelPlane plane;
        // The conversion to a QImage runs only if a thumbnail was read, and both have to succeed
        // for a true result.
        return orf.LoadThumbnail(root, plane, size, progress) && ThumbnailToQImage(image, plane, int(size));
    });
}

// The profile parameter is left unnamed because it is not used. Unlike LoadPlane this writes
// straight into the caller's plane, so a failure partway can leave it changed.
bool FileFormatOrf::LoadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr&, shared_ptr<MetaData>& meta,
                                ProgressData* progress) const
{
    return Guarded("LoadRawData", true, [&] {
        PContainerNode root;
        const std::unique_ptr<OrfFileStruct> opened = Opened(*this, device, root);
        if (!opened)
            return false;
        OrfFileStruct& orf = *opened;
        orf.SetCodec();
        if (orf.photometric == 2)
            orf.ReadImage2(plane, progress);
        else
            orf.ReadImage(plane, progress);
        orf.BuildLinearizationTable();
        orf.Linearize(plane, progress);
        // The matrix comes before PreTransform, as in LoadPlane, and both before the records are
        // made from orf. There is no demosaicing, rotation or alpha here: the plane keeps its
        // stored layout.
        orf.SetMatrix();
        orf.PreTransform();
        RawTiff::AddLoadRecords(root, orf, QStringLiteral("ORF"), true);
        if (meta.get())
            NodeContainerToMetaData(meta, root);
        return true;
    });
}

} // namespace Nurvo::Document::FileFormat
