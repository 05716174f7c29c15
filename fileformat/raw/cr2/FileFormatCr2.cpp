/*
 * Turns a CR2 file into pixels, a thumbnail or metadata through a Cr2FileStruct that each loading
 * method builds afresh on the device. These methods share one path: check the header, read the
 * directories, then use what the struct holds, so readMetaData has to come before codec, matrix
 * and size are touched. LoadPlane goes the whole way from decoding through linearizing,
 * demosaicing and rotating to developed output. LoadRawData stops at the linear sensor values, and
 * the metadata and thumbnail methods skip the raw image. Image info and thumbnail sizes go to
 * shared templates with the struct type as parameter.
 */
#include "fileformat/raw/cr2/FileFormatCr2.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/raw/OutputStages_p.h"
#include "fileformat/raw/RawTiffCommon_p.h"
#include "fileformat/raw/cr2/Cr2FileStruct.h"

#include <QIODevice>
#include <QImage>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// The directories and the maker note; a file without them is damaged, and says so rather than
// failing without a message.
void readMetaData(Cr2FileStruct& cr2, const PContainerNode& root)
{
    if (!cr2.ReadMetaData(root))
        throw FileFormatError(FormatText("Damaged file!"));
}

// Decodes the raw image with the decoder its kind needs.
void readImage(Cr2FileStruct& cr2, PixelPlane& plane, ProgressData* progress)
{
    // LoadPlane tests the same field to weight its progress, so the two tests have to agree on
    // what counts as a reduced image.
    if (cr2.srawQuality != 0)
        cr2.ReadImage15(plane, progress);
    else
        cr2.ReadImage(plane, progress);
}

} // namespace

bool FileFormatCr2::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    // A device that is open but not readable also gets an open attempt. One that is opened here
    // stays open, since the load goes on reading from it.
    if ((!device->isOpen() || !device->isReadable()) && !device->open(QIODevice::ReadOnly)) {
        lastError = FormatText("Can not open file");
        return false;
    }
    device->seek(0);
    // Both literals contain a zero byte, so their length is given; without it QByteArray would
    // stop at the zero and the four peeked bytes could not match. A file too short for a peek
    // compares unequal and is refused.
    const bool tiff = device->peek(4) == QByteArray("II*\0", 4);
    device->seek(8);
    const bool cr2 = device->peek(4) == QByteArray("CR\x02\0", 4);
    if (tiff && cr2)
        return true;
    lastError = FormatText("Bad File Format");
    return false;
}

bool FileFormatCr2::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                              QImage* thumbnail, ProgressData* progress) const
{
    // A warning left by an earlier load would otherwise be taken for one about this file.
    lastWarning.clear();
    return Guarded("LoadPlane", true, [&] {
        if (!CanLoadFile(device))
            return false;
        Cr2FileStruct cr2(device);
        PContainerNode root;
        readMetaData(cr2, root);
        cr2.SetCodec();
        cr2.SetMatrix();
        const ProgressDataIsolation isolation(progress);
        ProgressHelper helper(progress);
        const bool reduced = cr2.srawQuality != 0;
        // The weights are shares of the whole load. With demosaicing and one-pass output they add
        // up to 0.44 + 0.02 + 0.02 + 0.45 + 0.02 + 0.02 + 0.03 = 1. The 0.91 of a reduced image
        // leaves no room for the 0.51 of the mosaic steps.
        helper.setComplexity(reduced ? 0.91 : 0.44);
        readImage(cr2, plane, progress);
        cr2.BuildLinearizationTable();
        cr2.BuildToneCurve();
        helper.setComplexity(0.02);
        cr2.Linearize(plane, progress);
        cr2.PreTransform();
        // Interpolation mixes neighbouring colours, so the channels are first brought to
        // comparable levels and the same factors are taken out again afterwards. FixGreen
        // therefore works on values without white balance.
        if (cr2.mosaicType == 5) {
            helper.setComplexity(0.02);
            CameraSensor::SetWhiteBalance(plane, cr2.whiteBalance, progress);
            helper.setComplexity(0.45);
            CameraSensor::DeMosaic(plane, cr2.cfaPattern, progress);
            helper.setComplexity(0.02);
            CameraSensor::UnsetWhiteBalance(plane, cr2.whiteBalance, progress);
            helper.setComplexity(0.02);
            cr2.FixGreen(plane, progress);
        }
        // Turning waits until the mosaic is gone, because cfaPattern describes the sensor as
        // stored.
        CameraSensor::Rotate(plane, cr2.CameraSensor::orientation);
        bool keep = false;
        // Keeping the linear plane needs a place to put it, so a null meta takes the one-pass
        // branch even with bit 0 set.
        if ((options & 1) != 0 && meta) {
            keep = RawTiff::DevelopOutput(cr2, plane, true, meta, progress);
        } else {
            // Nothing keeps the linear plane: its four output stages in one pass.
            const float opaque = 1.0f;
            plane.channelWriteOnly(Alpha)->fillRect({0, 0, plane.width(), plane.height()}, &opaque);
            helper.setComplexity(0.03);
            developToSrgb16(plane, cr2.cameraToPcs, cr2.toneTable, progress);
        }
        // The plane is already turned here, so the records get the size as shown rather than the
        // sensor's.
        cr2.width = unsigned(plane.width());
        cr2.height = unsigned(plane.height());
        RawTiff::AddLoadRecords(root, cr2, QStringLiteral("CR2"), keep);
        // The qualified call picks the TiffFileStruct version of the thumbnail loader, while the
        // LoadThumbnail method below calls it through Cr2FileStruct.
        RawTiff::FinishLoad(plane, profile, meta, root, thumbnail, [&](PixelPlane& small) {
            return cr2.TiffFileStruct::LoadThumbnail(root, small, 1, RawThumbnailSize, nullptr);
        });
        // Incomplete data is passed on as a note and does not fail the load: the plane holds what
        // could be decoded.
        NoteDamage(cr2.dataComplete);
        return true;
    });
}

bool FileFormatCr2::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const
{
    return Guarded("LoadMetaInfo", false, [&] {
        // The caller must supply the metadata object; a null pointer fails and none is created
        // here.
        if (!CanLoadFile(device) || !meta)
            return false;
        Cr2FileStruct cr2(device);
        PContainerNode root;
        readMetaData(cr2, root);
        // Orientations 5 to 8 include a quarter turn. No plane is rotated here, so the sides are
        // exchanged by hand: 6000 x 4000 with orientation 6 is recorded as 4000 x 6000, as after a
        // full load.
        if (cr2.CameraSensor::orientation >= 5)
            std::swap(cr2.width, cr2.height);
        RawTiff::AddLoadRecords(root, cr2, QStringLiteral("CR2"), false);
        NodeContainerToMetaData(meta, root);
        return true;
    });
}

bool FileFormatCr2::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return StructImageInfo<Cr2FileStruct>(device, info);
}

QList<QSize> FileFormatCr2::GetThumbnailSizes(QIODevice* device) const
{
    return StructThumbnailSizes<Cr2FileStruct>(device);
}

bool FileFormatCr2::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    return Guarded("LoadThumbnail", false, [&] {
        if (!CanLoadFile(device))
            return false;
        Cr2FileStruct cr2(device);
        PContainerNode root;
        readMetaData(cr2, root);
        PixelPlane scratch;
        if (!cr2.LoadThumbnail(root, scratch, size, progress))
            return false;
        return ThumbnailToQImage(image, scratch, int(size));
    });
}

bool FileFormatCr2::LoadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr&, shared_ptr<MetaData>& meta,
                                ProgressData* progress) const
{
    // The plane keeps its mosaic, its stored orientation and its linear values, so neither
    // BuildToneCurve nor Rotate is called. The profile argument is left untouched.
    return Guarded("LoadRawData", true, [&] {
        if (!CanLoadFile(device))
            return false;
        Cr2FileStruct cr2(device);
        PContainerNode root;
        readMetaData(cr2, root);
        cr2.SetCodec();
        // Decoding gets no progress object; the linearization below is the step that reports.
        readImage(cr2, plane, nullptr);
        cr2.BuildLinearizationTable();
        cr2.Linearize(plane, progress);
        cr2.SetMatrix();
        cr2.PreTransform();
        RawTiff::AddLoadRecords(root, cr2, QStringLiteral("CR2"), true);
        // Metadata is optional here, unlike in LoadMetaInfo, and a null pointer does not fail the
        // load.
        if (meta)
            NodeContainerToMetaData(meta, root);
        return true;
    });
}

} // namespace Nurvo::Document::FileFormat
