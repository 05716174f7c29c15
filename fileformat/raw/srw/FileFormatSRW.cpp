/*
 * Recognises Samsung SRW files and loads them through the shared RAW steps. Four bytes do not
 * settle the format here, so CanLoadFile reads the directories and asks for the maker's name and a
 * maker note. LoadPlane takes one SrwFileStruct through reading, developing, turning and
 * converting, then writes the records, profile, metadata and thumbnail. It and LoadRawData both
 * pass readSensor to the shared code, so the two choose the row layout in the same way.
 */
#include "fileformat/raw/srw/FileFormatSRW.h"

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
#include "fileformat/raw/srw/SrwFileStruct.h"

#include <QImage>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// The strips, or the row table's interleaved pairs of rows.
void readSensor(SrwFileStruct& srw, PixelPlane& plane, ProgressData* progress)
{
    // The compression member decides, so the metadata must have been read before this is called.
    if (srw.compression == SrwFileStruct::RowTable)
        srw.ReadImage2(plane, progress);
    else
        srw.ReadImage(plane, progress);
}

} // namespace

bool FileFormatSRW::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!(device->isOpen() && device->isReadable()) && !device->open(QIODevice::ReadOnly)) {
        lastError = FormatText("Can not open file");
        return false;
    }
    // Parsing the directories can throw on foreign or cut-off files. Here that only means "not
    // this format", so an exception and a failed name test end in the same message and false.
    try {
        TagsFileStruct tags(device, BaseReadWrite::OrderII);
        // 271 is the TIFF tag for the camera maker.
        if (RawTiff::NamedWithMakerNote(tags, 271, QByteArrayLiteral("SAMSUNG")))
            return true;
    } catch (...) {
        // A file that ends inside its directories is not one of ours.
    }
    lastError = FormatText("Bad File Format");
    return false;
}

bool FileFormatSRW::LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                              QImage* thumbnail, ProgressData* progress) const
{
    lastWarning.clear();
    return WithMetaData<SrwFileStruct>("LoadPlane", true, device, [&](SrwFileStruct& srw, PContainerNode& root) {
        const ProgressDataIsolation isolation(progress);
        // The same plane is filled here and reworked by each step below, so the steps cannot be
        // reordered freely.
        RawTiff::ReadLinear(srw, out, progress, true, readSensor);
        RawTiff::DevelopBayer(srw, out, progress);
        // Follows DevelopBayer, since the filter pattern belongs to the sensor's own rows and
        // columns.
        CameraSensor::Rotate(out, srw.orientation);
        const bool kept = RawTiff::DevelopOutput(srw, out, options & 1, meta, progress);
        // The records carry the finished image's size, turned as the plane is.
        srw.width = uint32_t(out.size().width);
        // Both sizes are taken after Rotate and DevelopOutput and before AddLoadRecords. For a
        // quarter turn, a 6000 x 4000 plane is recorded as 4000 x 6000.
        srw.height = uint32_t(out.size().height);
        RawTiff::AddLoadRecords(root, srw, QStringLiteral("SRW"), kept);
        RawTiff::FinishLoad(out, profile, meta, root, thumbnail, [&](PixelPlane& small) {
            // The null progress keeps the thumbnail's work out of the caller's progress display.
            return srw.LoadThumbnail(root, small, RawThumbnailSize, nullptr);
        });
        NoteDamage(srw.dataComplete);
        return true;
    }, true, true);
}

bool FileFormatSRW::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const
{
    return StructMetaInfo<SrwFileStruct>(device, meta, QStringLiteral("SRW"));
}

bool FileFormatSRW::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return StructImageInfo<SrwFileStruct>(device, info);
}

QList<QSize> FileFormatSRW::GetThumbnailSizes(QIODevice* device) const
{
    return StructThumbnailSizes<SrwFileStruct>(device);
}

bool FileFormatSRW::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    return StructThumbnail<SrwFileStruct>(device, image, size, progress);
}

// The caller's profile is not touched, hence the parameter without a name.
bool FileFormatSRW::LoadRawData(QIODevice* device, PixelPlane& out, ProfilePtr&, shared_ptr<MetaData>& meta,
                                ProgressData* progress) const
{
    return StructRawData<SrwFileStruct>(device, out, meta, progress, QStringLiteral("SRW"), readSensor);
}

} // namespace Nurvo::Document::FileFormat
