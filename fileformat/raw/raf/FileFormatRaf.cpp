/*
 * Connects the format interface to RafFileStruct for Fujifilm raw files. Each entry point first
 * checks the signature through CanLoadFile, then builds its own RafFileStruct, so no parsed state
 * passes from one call to the next. LoadPlane runs the whole development from sensor data to
 * finished picture, while LoadRawData stops after linearization and the matrix setup. The other
 * calls read the header and metadata and at most decode an embedded JPEG. Within a call the header
 * comes before the metadata, and SetCodec before the sensor rows.
 */
#include "fileformat/raw/raf/FileFormatRaf.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/raw/FujiDemosaic.h"
#include "fileformat/raw/RawTiffCommon_p.h"
#include "fileformat/raw/raf/RafFileStruct.h"

#include <QIODevice>

#include <optional>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// The sensor reader of the file's layout.
void readSensor(RafFileStruct& raf, PixelPlane& plane, ProgressData* progress)
{
    // The order of the tests matters when several flags are set: superCcd wins over exrLayout, and
    // that over cfa6x6. The demosaic choice in LoadPlane follows the same order and has to stay in
    // step with it.
    if (raf.superCcd) {
        if (raf.fujiLayout)
            raf.ReadFujiImage(plane, progress);
        else
            raf.ReadFujiImage2(plane, progress);
    } else if (raf.exrLayout) {
        raf.ReadFujiImageEXR(plane, progress);
    } else if (raf.cfa6x6) {
        raf.ReadFujiImage6x6(plane, progress);
    } else {
        raf.ReadImage(plane, progress);
    }
}

// The header and the metadata a read needs; a file that ends before them is damaged, and the
// refusal says so.
void readHeaders(RafFileStruct& raf, PContainerNode& root)
{
    // A failed header stops here, since the short circuit skips the metadata read.
    if (!raf.ReadHeader() || !raf.ReadMetaData(root))
        throw FileFormatError(FormatText("Damaged file!"));
}

// The common start of every entry point: the structure read up to its sensor settings.
struct Opened
{
    // Members are initialized in the order they are declared, so root must stand before meta,
    // which fills it, and header before meta, so that the header is read first.
    RafFileStruct raf;
    PContainerNode root;
    bool header;
    bool meta;
    // Unlike readHeaders, this runs both reads even when the first fails and leaves the verdict to
    // the caller.
    explicit Opened(QIODevice* device) : raf(device), header(raf.ReadHeader()), meta(raf.ReadMetaData(root)) {}
};

} // namespace

bool FileFormatRaf::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    // A device that is closed or not readable is opened here and stays open for the caller.
    if ((!device->isOpen() || !device->isReadable()) && !device->open(QIODevice::ReadOnly)) {
        lastError = FormatText("Can not open file");
        return false;
    }
    // Peeking leaves the position at 0, so the signature test consumes nothing.
    if (device->seek(0) && device->peek(8) == "FUJIFILM")
        return true;
    lastError = FormatText("Bad File Format");
    return false;
}

bool FileFormatRaf::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                              QImage* thumbnail, ProgressData* progress) const
{
    lastWarning.clear();
    if (!CanLoadFile(device))
        return false;
    return Guarded("LoadPlane", true, [&] {
        RafFileStruct raf(device);
        PContainerNode root;
        readHeaders(raf, root);
        raf.SetCodec();
        // The isolation exists only when there is a progress object, and it lasts until the end of
        // the lambda, covering all the steps below.
        std::optional<ProgressDataIsolation> isolation;
        if (progress)
            isolation.emplace(progress);
        ProgressHelper helper(progress);
        // The weights are shares of the whole run. Both branches add up to the same 0.97, because
        // 0.23 + 0.22 in the turned branch equals the 0.45 of the plain one; a changed share needs
        // the same balance.
        helper.setComplexity(0.44);
        readSensor(raf, plane, progress);

        // The table has to exist before Linearize is called.
        raf.BuildLinearizationTable();
        raf.BuildToneCurve();
        helper.setComplexity(0.02);
        raf.Linearize(plane, progress);
        // The matrices are the model's, chosen once the data are read.
        raf.SetMatrix();
        raf.PreTransform();
        helper.setComplexity(0.02);
        // The channels are balanced only for the interpolation, so that neighbouring samples of
        // different colours are comparable. UnsetWhiteBalance takes the same factors out again
        // after the demosaic.
        CameraSensor::SetWhiteBalance(plane, raf.whiteBalance, progress);
        if (raf.superCcd || raf.exrLayout) {
            helper.setComplexity(0.23);
            if (raf.superCcd)
                FujiDeMosaic(plane, raf.cfaPattern, progress);
            else
                FujiDeMosaicEXR(plane, raf.cfaPattern, progress);
            helper.setComplexity(0.22);
            // The turn comes after the demosaic because the interpolation works on the mosaic as
            // the sensor laid it out.
            Turn45(plane, progress);
            // This extra turn belongs to the sensor layout and comes before the rotation by the
            // file's own orientation. DisplayedSize allows for it by exchanging width and height.
            if (raf.superCcd && raf.swappedRawSize)
                CameraSensor::Rotate(plane, 6);
        } else {
            helper.setComplexity(0.45);
            if (raf.cfa6x6)
                FujiDeMosaic6x6(plane, raf.cfaPattern, progress);
            else
                CameraSensor::DeMosaic(plane, raf.cfaPattern, progress);
        }
        helper.setComplexity(0.02);
        CameraSensor::UnsetWhiteBalance(plane, raf.whiteBalance, progress);
        helper.setComplexity(0.02);
        raf.FixGreen(plane, progress);
        CameraSensor::Rotate(plane, raf.orientation);
        // The result tells whether the raw form was kept and goes into the load records below.
        const bool rawKept = RawTiff::DevelopOutput(raf, plane, options & 1, meta, progress);

        // The records carry the finished image's size.
        raf.width = uint32_t(plane.width());
        raf.height = uint32_t(plane.height());
        RawTiff::AddLoadRecords(root, raf, QStringLiteral("RAF"), rawKept);
        RawTiff::FinishLoad(plane, profile, meta, root, thumbnail, [&](PixelPlane& small) {
            return raf.LoadThumbnail(root, small, RawThumbnailSize, nullptr);
        });
        NoteDamage(raf.dataComplete);
        return true;
    });
}

bool FileFormatRaf::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const
{
    if (!meta || !CanLoadFile(device))
        return false;
    return Guarded("LoadMetaInfo", false, [&] {
        Opened o(device);
        if (!o.header || !o.meta)
            throw FileFormatError(FormatText("Damaged file!"));
        // No pixels are decoded here, so the size is worked out from the metadata; LoadPlane takes
        // it from the finished plane instead.
        const QSize shown = o.raf.DisplayedSize();
        o.raf.width = uint32_t(shown.width());
        o.raf.height = uint32_t(shown.height());
        RawTiff::AddLoadRecords(o.root, o.raf, QStringLiteral("RAF"), false);
        NodeContainerToMetaData(meta, o.root);
        return true;
    });
}

bool FileFormatRaf::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return Guarded("GetImageInfo", false, [&] {
        RafFileStruct raf(device);
        // The result is not checked; whether the call succeeds depends on the metadata read inside
        // GetImageInfo.
        raf.ReadHeader();
        return raf.GetImageInfo(info);
    });
}

QList<QSize> FileFormatRaf::GetThumbnailSizes(QIODevice* device) const
{
    QList<QSize> sizes;
    if (!CanLoadFile(device))
        return sizes;
    Guarded("GetThumbnailSizes", false, [&] {
        RafFileStruct raf(device);
        PContainerNode root;
        // The header supplies jpegOffset, which GetSizesOfImages needs to find the preview.
        raf.ReadHeader();
        if (!raf.ReadMetaData(root))
            return false;
        sizes = raf.GetSizesOfImages(root);
        return true;
    });
    return sizes;
}

bool FileFormatRaf::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return Guarded("LoadThumbnail", false, [&] {
        RafFileStruct raf(device);
        PContainerNode root;
        raf.ReadHeader();
        if (!raf.ReadMetaData(root))
            return false;
        PixelPlane plane;
        // The conversion to a QImage runs only if a JPEG was decoded into the plane.
        return raf.LoadThumbnail(root, plane, size, progress) && ThumbnailToQImage(image, plane, int(size));
    });
}

bool FileFormatRaf::LoadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr&, shared_ptr<MetaData>& meta,
                                ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return Guarded("LoadRawData", true, [&] {
        Opened o(device);
        if (!o.header || !o.meta)
            throw FileFormatError(FormatText("Damaged file!"));
        o.raf.SetCodec();
        // The plane keeps the mosaic: this path does no white balance, demosaic or rotation, and
        // it leaves the profile argument untouched.
        readSensor(o.raf, plane, progress);
        o.raf.BuildLinearizationTable();
        o.raf.Linearize(plane, progress);
        o.raf.SetMatrix();
        o.raf.PreTransform();
        RawTiff::AddLoadRecords(o.root, o.raf, QStringLiteral("RAF"), true);
        // The metadata is optional here, whereas LoadMetaInfo refuses a null pointer.
        if (meta)
            NodeContainerToMetaData(meta, o.root);
        return true;
    });
}

} // namespace Nurvo::Document::FileFormat
