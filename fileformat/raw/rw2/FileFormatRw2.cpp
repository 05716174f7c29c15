/*
 * Recognises Panasonic RW2 files and loads them through the shared RAW steps. CanLoadFile looks at
 * the first four bytes alone. LoadPlane works on one Rw2FileStruct and its node tree: it reads the
 * mosaic, develops, turns and converts it in a single plane, then fills the profile, metadata and
 * thumbnail. The remaining readers pass the device to shared templates with Rw2FileStruct as the
 * file type. Messages go to lastError and lastWarning, which even these const methods write.
 */
#include "fileformat/raw/rw2/FileFormatRw2.h"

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
#include "fileformat/raw/rw2/Rw2FileStruct.h"

#include <QImage>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

bool FileFormatRw2::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!(device->isOpen() && device->isReadable()) && !device->open(QIODevice::ReadOnly)) {
        lastError = FormatText("Can not open file");
        return false;
    }
    // The test must see the file's start wherever the caller left the device; peek then leaves the
    // position at 0.
    device->seek(0);
    const QByteArray head = device->peek(4);
    // 0x55 in either byte order: 55 00 after II, 00 55 after MM. The explicit length 4 matters, as
    // a plain C string would end at the zero byte.
    if (head == QByteArray("IIU\0", 4) || head == QByteArray("MM\0U", 4))
        return true;
    lastError = FormatText("Bad File Format");
    return false;
}

bool FileFormatRw2::LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                              QImage* thumbnail, ProgressData* progress) const
{
    lastWarning.clear();
    return WithMetaData<Rw2FileStruct>("LoadPlane", true, device, [&](Rw2FileStruct& rw2, PContainerNode& root) {
        const ProgressDataIsolation isolation(progress);
        RawTiff::ReadLinear(rw2, out, progress, true);
        RawTiff::DevelopBayer(rw2, out, progress);
        // Turned only after DevelopBayer, because cfaPattern describes the sensor's unturned rows
        // and columns.
        CameraSensor::Rotate(out, rw2.orientation);
        const bool kept = RawTiff::DevelopOutput(rw2, out, options & 1, meta, progress);
        RawTiff::AddLoadRecords(root, rw2, QStringLiteral("RW2"), kept);
        // A second raw read is possible here because Rw2FileStruct::LoadThumbnail resets the strip
        // walk and installs a new codec. It reports failure by returning false.
        RawTiff::FinishLoad(out, profile, meta, root, thumbnail, [&](PixelPlane& small) {
            return rw2.LoadThumbnail(root, small, RawThumbnailSize, nullptr);
        });
        NoteDamage(rw2.dataComplete);
        return true;
    }, true, true);
}

bool FileFormatRw2::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const
{
    return StructMetaInfo<Rw2FileStruct>(device, meta, QStringLiteral("RW2"));
}

bool FileFormatRw2::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return StructImageInfo<Rw2FileStruct>(device, info);
}

QList<QSize> FileFormatRw2::GetThumbnailSizes(QIODevice* device) const
{
    return StructThumbnailSizes<Rw2FileStruct>(device);
}

bool FileFormatRw2::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    return StructThumbnail<Rw2FileStruct>(device, image, size, progress);
}

// The profile parameter is unnamed because raw data leave the caller's profile as it was.
bool FileFormatRw2::LoadRawData(QIODevice* device, PixelPlane& out, ProfilePtr&, shared_ptr<MetaData>& meta,
                                ProgressData* progress) const
{
    return StructRawData<Rw2FileStruct>(device, out, meta, progress, QStringLiteral("RW2"));
}

} // namespace Nurvo::Document::FileFormat
