/*
 * Reads and writes TIFF files by checking the device here and handing the real work to
 * TiffFileStruct, the thumbnail and mask helpers, and TiffWriter. The reading methods all pass
 * through CanLoadFile first, which also opens the device and rewinds it, so no caller has to do
 * either. Work on the device runs inside Guarded, and results leave through the reference
 * parameters with a bool for success. The methods are const yet share lastError and lastWarning,
 * so a later call can replace the text an earlier one left. The True... methods map a requested
 * colour space, channel type or channel set to one that this format writes.
 */
#include "fileformat/tiff/FileFormatTiff.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/options/FileSaveOptionsTiff.h"
#include "fileformat/tiff/TiffFileStruct.h"
#include "fileformat/tiff/TiffReading.h"
#include "fileformat/tiff/TiffWriter.h"

#include <QFile>
#include <QIODevice>
#include <QImage>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

bool isWrittenSpace(ColorSpace space)
{
    return space == ColorSpaceGray || space == ColorSpaceRGB || space == ColorSpaceCMYK || space == ColorSpaceLab;
}

} // namespace

// Leaves the device open and at position 0 when it accepts, and the readers above it build their
// TiffFileStruct on that state.
bool FileFormatTiff::CanLoadFile(QIODevice* device) const
{
    // A null device is refused without touching lastError, unlike the other refusals.
    if (!device)
        return false;
    if ((!device->isOpen() || !device->isReadable()) && !device->open(QIODevice::ReadOnly)) {
        lastError = FormatText("Can not open file");
        return false;
    }
    if (device->isSequential()) {
        lastError = FormatText("File is sequential!");
        return false;
    }
    // Only a QFile has a name to test; a memory buffer, for example, is judged by its header
    // alone. The comparison has no dot, so it checks just the last letters of the name.
    if (const auto* file = qobject_cast<const QFile*>(device)) {
        const QString name = file->fileName();
        if (!name.endsWith(QLatin1String("tif"), Qt::CaseInsensitive)
            && !name.endsWith(QLatin1String("tiff"), Qt::CaseInsensitive)) {
            lastError = FormatText("Bad File Format");
            return false;
        }
    }
    device->seek(0);
    const QByteArray header = device->peek(4);
    // The explicit length 4 is needed because the signatures contain a zero byte, at which a plain
    // C string would end. "II" marks little-endian and "MM" big-endian, each followed by the
    // number 42 in that order. A file shorter than four bytes matches neither.
    if (header != QByteArray("II*\0", 4) && header != QByteArray("MM\0*", 4)) {
        lastError = FormatText("Bad File Format");
        return false;
    }
    return true;
}

ColorSpace FileFormatTiff::TrueColorSpace(ColorSpace space) const
{
    return isWrittenSpace(space) ? space : ColorSpaceRGB;
}

// 16-bit integer and 32-bit float samples stay as they are and 64-bit floats drop to 32 bits.
// Every other type becomes 8-bit.
ChannelType FileFormatTiff::TrueChannelType(ChannelType type) const
{
    switch (type) {
    case TypeU16:
    case TypeF32:
        return type;
    case TypeF64:
        return TypeF32;
    default:
        return TypeU8;
    }
}

// Only the colour space of the given set counts: the result is a newly made standard set, with the
// same fallback to RGB as TrueColorSpace.
ChannelSet FileFormatTiff::TrueChannelSet(const ChannelSet& set) const
{
    const ColorSpace space = set.colorSpace();
    return ChannelSet::standardChannels(space == ColorSpaceGray || space == ColorSpaceCMYK || space == ColorSpaceLab
                                            ? space
                                            : ColorSpaceRGB,
                                        true);
}

bool FileFormatTiff::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                               QImage* thumbnail, ProgressData* progress) const
{
    // Cleared before anything can fail, so a warning from an earlier load is not taken for one
    // about this file.
    lastWarning.clear();
    return Guarded("LoadPlane", true, [&] {
        if (!CanLoadFile(device))
            return false;
        TiffFileStruct tiff(device);
        const PContainerNode root;
        // Throwing, rather than returning false, gives the failure its own message.
        if (!tiff.ReadMetaData(root))
            throw FileFormatError(FormatText("Damaged file!"));
        // Without a usable embedded profile, the standard one for the directory's colour space
        // stands in. Either way FitProfile then gets the profile together with that same space.
        if (!tiff.LoadICCProfile(root, profile))
            profile = StandardProfile(tiff.DirectoryColorSpace());
        FitProfile(profile, tiff.DirectoryColorSpace());
        // One ReadImage call fills both the full plane and the preview, so the pixels are not read
        // a second time for the thumbnail. The preview needs its profile before it is converted to
        // a QImage.
        if (thumbnail) {
            PixelPlane preview;
            tiff.ReadImage(plane, preview, TwoMaxThumbnailSize, progress);
            preview.setProfile(profile);
            ThumbnailToQImage(*thumbnail, preview, 256);
        } else {
            tiff.ReadScaledImage(plane, 1, progress);
        }
        // "STD" carries the size as shown, after the orientation.
        tiff.width = unsigned(plane.width());
        tiff.height = unsigned(plane.height());
        if (meta) {
            tiff.AddStdContainer(root);
            NodeContainerToMetaData(meta, root);
        }
        CheckMonotone(plane);
        // Missing chunks do not fail the load: the caller still gets the plane and true, and
        // learns of the gap only from lastWarning.
        if (!tiff.chunksComplete)
            lastWarning = PartlyReadWarning();
        return true;
    });
}

// Needs an existing `meta` to fill. No pixels are read, so "STD" is built from the structure as
// ReadMetaData left it, without the size update that LoadPlane makes.
bool FileFormatTiff::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const
{
    return Guarded("LoadMetaInfo", false, [&] {
        if (!CanLoadFile(device) || !meta)
            return false;
        TiffFileStruct tiff(device);
        const PContainerNode root;
        if (!tiff.ReadMetaData(root))
            return false;
        tiff.AddStdContainer(root);
        NodeContainerToMetaData(meta, root);
        return true;
    });
}

bool FileFormatTiff::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return Guarded("GetImageInfo", false, [&] {
        if (!CanLoadFile(device))
            return false;
        TiffFileStruct tiff(device);
        return tiff.GetImageInfo(info);
    });
}

// Runs `body` only if CanLoadFile accepts the device, and puts back the earlier lastError if it
// does not. An error raised by `body` itself stays, because `refused` is false by then.
bool FileFormatTiff::GuardedKeepingRefusal(const char* method, QIODevice* device,
                                          const std::function<bool()>& body) const
{
    const QString kept = lastError;
    bool refused = false;
    const bool done = Guarded(method, false, [&] {
        refused = !CanLoadFile(device);
        return !refused && body();
    });
    if (refused)
        lastError = kept;
    return done;
}

// The list is the only result: it stays empty when the device is refused, and the bool of the
// guarded call is ignored.
QList<QSize> FileFormatTiff::GetThumbnailSizes(QIODevice* device) const
{
    QList<QSize> sizes;
    GuardedKeepingRefusal("GetThumbnailSizes", device, [&] {
        sizes = TiffThumbnailSizes(device);
        return true;
    });
    return sizes;
}

bool FileFormatTiff::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    // Here a refusal keeps CanLoadFile's "Bad File Format", on which the manager goes on to the
    // next format.
    return Guarded("LoadThumbnail", false, [&] {
        return CanLoadFile(device) && TiffLoadThumbnail(device, image, size, progress);
    });
}

bool FileFormatTiff::LoadMask(QIODevice* device, ChannelPtr& mask) const
{
    return GuardedKeepingRefusal("LoadMask", device, [&] { return TiffLoadMask(device, mask); });
}

FileFormatBase::SaveOptionsPtr FileFormatTiff::CreateNativeSaveOptions(ColorSpace space, ChannelType type,
                                                                       const Detail::SizeT<int>& size,
                                                                       BaseCapsFlags caps, LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsTiff(this, space, type, size, caps, lost, false));
}

FileFormatBase::SaveOptionsPtr FileFormatTiff::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                                 const Detail::SizeT<int>& size, BaseCapsFlags caps,
                                                                 LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsTiff(this, space, type, size, caps, lost, true));
}

// A null record returns false without a message, while a record without a device throws one.
bool FileFormatTiff::Save(const SaveOptionsPtr& record, ProgressData* progress) const
{
    return Guarded("Save", true, [&] {
        if (!record)
            return false;
        if (!record->device)
            throw FileFormatError(FormatText("Can not open file"));
        const auto* options = dynamic_cast<const FileSaveOptionsTiff*>(record.get());
        // A record of another kind saves with this format's defaults.
        SmartPtr<FileSaveOptionsTiff> defaults;
        // `defaults` is declared outside this block because `options` becomes a bare pointer into
        // it and must stay valid until WriteData returns.
        if (!options) {
            const PixelPlane& plane = record->plane;
            // Colour space, sample type and size come from the plane being saved, so the defaults
            // describe the actual picture. The final false matches CreateNativeSaveOptions.
            defaults = SmartPtr<FileSaveOptionsTiff>(new FileSaveOptionsTiff(this, plane.channelSet(FilterColor).colorSpace(),
                                               plane.colorChannelType(), plane.size(), BaseCapsFlags(record->caps),
                                               LostFeaturesFlags(record->lost), false));
            // The constructor is not given these four, so they are carried over by hand; a field
            // added to the record that the writer needs must be copied here too.
            defaults->used = record->used;
            defaults->plane = plane;
            defaults->metaData = record->metaData;
            defaults->device = record->device;
            options = defaults.get();
        }
        TiffWriter writer(record->device, options->byteOrder);
        writer.WriteData(*options, progress);
        return true;
    });
}

} // namespace Nurvo::Document::FileFormat
