/*
 * Recognises Pentax raw files and turns them into pixel planes, metadata and thumbnails.
 * CanLoadFile decides from the tags alone, and the other methods pass the device to shared
 * templates instantiated with PefFileStruct, which parses the tags and decodes the sensor rows.
 * LoadPlane spells out its own steps: it reads the mosaic, develops it, rotates it, converts it to
 * the output form and then adds the records and the thumbnail.
 */
#include "fileformat/raw/pef/FileFormatPef.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "document/model/PixelPlaneMetaType.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/raw/RawColorSpace.h"
#include "fileformat/raw/RawTiffCommon_p.h"
#include "fileformat/raw/pef/PefFileStruct.h"

#include <QImage>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

bool FileFormatPef::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    // A device that is already open for reading is used as it is. One that is opened here is not
    // closed again by this method.
    if (!(device->isOpen() && device->isReadable()) && !device->open(QIODevice::ReadOnly)) {
        lastError = FormatText("Can not open file");
        return false;
    }
    try {
        TagsFileStruct tags(device, BaseReadWrite::OrderII);
        // Tag 272 is the TIFF Model tag. A mismatch and an exception both end in the same error
        // below, while success returns before lastError is touched.
        if (RawTiff::NamedWithMakerNote(tags, 272, QByteArrayLiteral("PENTAX")))
            return true;
    } catch (...) {
        // A file that ends inside its directories is not one of ours.
    }
    lastError = FormatText("Bad File Format");
    return false;
}

bool FileFormatPef::LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                              QImage* thumbnail, ProgressData* progress) const
{
    // Cleared first so that a warning from an earlier load on this object is not taken for one
    // about this file.
    lastWarning.clear();
    return WithMetaData<PefFileStruct>("LoadPlane", true, device, [&](PefFileStruct& pef, PContainerNode& root) {
        const ProgressDataIsolation isolation(progress);
        RawTiff::ReadLinear(pef, out, progress, true);
        // White balance, demosaicing, the balance undone and the green fix.
        RawTiff::Share(progress, 0.51);
        pef.DevelopMosaic(out, progress);
        RawTiff::Share(progress, 0.02);
        // Rotation has to wait until the mosaic is developed, because cfaPattern describes the
        // colour cells in the sensor's own orientation.
        CameraSensor::Rotate(out, pef.orientation);
        const bool kept = RawTiff::DevelopOutput(pef, out, options & 1, meta, progress);
        // The records need kept, so they can be added only after DevelopOutput has returned.
        RawTiff::AddLoadRecords(root, pef, QStringLiteral("PEF"), kept);
        RawTiff::FinishLoad(out, profile, meta, root, thumbnail, [&](PixelPlane& small) {
            // The null progress keeps the thumbnail from moving the progress of the main load.
            return pef.LoadThumbnail(root, small, RawThumbnailSize, nullptr);
        });
        // Incomplete sensor data is passed on here, while the lambda returns true either way.
        NoteDamage(pef.dataComplete);
        return true;
    }, true, true);
}

bool FileFormatPef::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const
{
    return StructMetaInfo<PefFileStruct>(device, meta, QStringLiteral("PEF"));
}

bool FileFormatPef::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return StructImageInfo<PefFileStruct>(device, info);
}

QList<QSize> FileFormatPef::GetThumbnailSizes(QIODevice* device) const
{
    return StructThumbnailSizes<PefFileStruct>(device);
}

bool FileFormatPef::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    return StructThumbnail<PefFileStruct>(device, image, size, progress);
}

// The profile parameter is unnamed because raw data gets no profile here: the caller's pointer
// stays as it was.
bool FileFormatPef::LoadRawData(QIODevice* device, PixelPlane& out, ProfilePtr&, shared_ptr<MetaData>& meta,
                                ProgressData* progress) const
{
    return StructRawData<PefFileStruct>(device, out, meta, progress, QStringLiteral("PEF"));
}

} // namespace Nurvo::Document::FileFormat
