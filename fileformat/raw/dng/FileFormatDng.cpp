#include "fileformat/raw/dng/FileFormatDng.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/core/FormatTypes.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/raw/FujiDemosaic.h"
#include "fileformat/raw/OutputStages_p.h"
#include "fileformat/raw/RawTiffCommon_p.h"
#include "fileformat/raw/dng/DngFileStruct.h"

#include <QImage>

#include <exception>
#include <list>
#include <memory>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Whether the first directory of a TIFF stream holds a DNGVersion entry. Throws the stream's
// errors for a file that ends too soon.
bool hasDngVersion(TagsFileStruct& tags)
{
    const unsigned short order = tags.ReadFormat();
    if ((order != BaseReadWrite::OrderII && order != BaseReadWrite::OrderMM) || tags.ReadWord() != 42)
        return false;
    if (!tags.Seek(tags.ReadLong()))
        return false;
    const unsigned count = tags.ReadWord();
    for (unsigned i = 0; i < count; ++i) {
        if (tags.ReadWord() == 0xC612)
            return true;
        if (!tags.Skip(10))
            return false;
    }
    return false;
}

void applyOpcodes(const std::list<Opcode>& list, PixelPlane& plane, uint32_t whiteLevel)
{
    for (const Opcode& op : list)
        op->Apply(plane, static_cast<unsigned short>(whiteLevel));
}

} // namespace

// The entry points' start: the signature, then a structure with the file's metadata in `root`;
// null when the signature is not a DNG's (the last error says so), "Damaged file!" when the
// directories cannot be read.
static std::unique_ptr<DngFileStruct> Opened(const FileFormatDng& format, QIODevice* device, const PContainerNode& root)
{
    if (!format.CanLoadFile(device))
        return nullptr;
    auto dng = std::make_unique<DngFileStruct>(device);
    if (!dng->ReadMetaData(root))
        throw FileFormatError(FormatText("Damaged file!"));
    return dng;
}

bool FileFormatDng::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!(device->isOpen() && device->isReadable()) && !device->open(QIODevice::ReadOnly)) {
        lastError = FormatText("Can not open file");
        return false;
    }
    try {
        TagsFileStruct tags(device, BaseReadWrite::OrderII);
        if (hasDngVersion(tags))
            return true;
    } catch (...) {
        // A file that ends inside its first directory is not a DNG file.
    }
    lastError = FormatText("Bad File Format");
    return false;
}

// Steps that leave the plane a mosaic in the colours of its pattern: white balance around the
// demosaicing the layout needs, the third opcode list right after it, then the turn of the
// 45-degree layouts.
static void demosaic(DngFileStruct& dng, PixelPlane& plane, ProgressData* progress)
{
    const auto then = [&](double afterShare, void (*step)(PixelPlane&, ProgressData*)) {
        applyOpcodes(dng.opcodeList3, plane, dng.whiteLevel);
        if (step) {
            RawTiff::Share(progress, afterShare);
            step(plane, progress);
        }
    };
    switch (dng.mosaicType) {
    case 1:
        RawTiff::Share(progress, 0.45);
        CameraSensor::GCMYDeMosaic(plane, dng.cfaPattern, progress);
        then(0, nullptr);
        break;
    case 2:
        RawTiff::Share(progress, 0.23);
        FujiDeMosaic(plane, dng.cfaPattern, progress);
        then(0.22, Turn45);
        break;
    case 3:
        RawTiff::Share(progress, 0.23);
        FujiDeMosaicEXR(plane, dng.cfaPattern, progress);
        then(0.22, Turn45);
        break;
    case 4:
        RawTiff::Share(progress, 0.45);
        FujiDeMosaic6x6(plane, dng.cfaPattern, progress);
        then(0, nullptr);
        break;
    case 5:
        RawTiff::Share(progress, 0.45);
        CameraSensor::DeMosaic(plane, dng.cfaPattern, progress);
        then(0, nullptr);
        break;
    default:
        // Full colour already: no demosaicing and no third list.
        break;
    }
}

// The decoding, linearisation, the first two opcode lists, the white-level search and the
// calibration: what both the developed and the raw-data loads begin with.
static void readLinear(DngFileStruct& dng, PixelPlane& plane, ProgressData* progress, bool shares)
{
    if (shares)
        RawTiff::Share(progress, dng.mosaicType != 0 ? 0.41 : 0.89);
    dng.ReadImage(plane, progress);
    dng.BuildLinearizationTable();
    if (shares)
        dng.BuildToneCurve();
    applyOpcodes(dng.opcodeList1, plane, dng.whiteLevel);
    if (shares)
        RawTiff::Share(progress, 0.02);
    dng.Linearize(plane, progress);
    applyOpcodes(dng.opcodeList2, plane, dng.whiteLevel);
    dng.FindWhiteLevel(plane);
    dng.PreTransform();
}

// `complete` tells whether the sensor data held the whole image.
static bool developPlane(const FileFormatDng& format, QIODevice* device, PixelPlane& plane,
                         FileFormatBase::ProfilePtr& profile, shared_ptr<MetaData>& meta, QImage* thumbnail,
                         ProgressData* progress, bool& complete)
{
    PContainerNode root;
    const std::unique_ptr<DngFileStruct> opened = Opened(format, device, root);
    if (!opened)
        return false;
    DngFileStruct& dng = *opened;
    // Refused before the work: the development runs at the stored size, which such scales put
    // far from the size the file's summary states.
    if (!dng.PlausibleScale())
        throw FileFormatError(FormatText("Damaged file!"));
    dng.SetCodec();
    const ProgressDataIsolation isolation(progress);
    readLinear(dng, plane, progress, true);
    if (!dng.monochrome) {
        RawTiff::Share(progress, 0.02);
        CameraSensor::SetWhiteBalance(plane, dng.whiteBalance, progress);
    }
    demosaic(dng, plane, progress);
    // A NaN scale counts as one to apply, as any value but 1 does.
    if (dng.mosaicType != 2 && dng.mosaicType != 3 && !(dng.defaultScaleH == 1.0f && dng.defaultScaleV == 1.0f)) {
        CameraSensor::AdjustToScale(plane, dng.defaultScaleH, dng.defaultScaleV);
        CheckMonotone(plane);
    }
    if (!dng.monochrome) {
        RawTiff::Share(progress, 0.02);
        CameraSensor::UnsetWhiteBalance(plane, dng.whiteBalance, progress);
    }
    if (!dng.asShotNeutral.empty()) {
        RawTiff::Share(progress, 0.02);
        dng.FixGreen(plane, progress);
    }
    CameraSensor::Rotate(plane, dng.CameraSensor::orientation);
    const float opaque = 1.0f;
    fill(plane, {0, 0, plane.size().width, plane.size().height}, &opaque, PixelFormat(ChannelSet({Alpha}), TypeF32));
    dng.Transform(plane);
    const bool kept = (format.options & 1) && RawTiff::KeepLinear(plane, meta);
    developProPhotoToSrgb16(plane, dng.toneTable, progress, 0.01);
    dng.width = uint32_t(plane.size().width);
    dng.height = uint32_t(plane.size().height);
    RawTiff::AddLoadRecords(root, dng, QStringLiteral("DNG"), kept);
    RawTiff::FinishLoad(plane, profile, meta, root, thumbnail, [&](PixelPlane& small) {
        return dng.TiffFileStruct::LoadThumbnail(root, small, 1, RawThumbnailSize, nullptr);
    });
    complete = dng.dataComplete;
    return true;
}

bool FileFormatDng::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                              QImage* thumbnail, ProgressData* progress) const
{
    lastWarning.clear();
    try {
        bool complete = true;
        if (!developPlane(*this, device, plane, profile, meta, thumbnail, progress, complete))
            return false;
        NoteDamage(complete);
        return true;
    } catch (const FileFormatError& error) {
        qCritical("FileFormatDng::LoadPlane() : exception caught %s\n", error.Text().toLocal8Bit().constData());
        lastError = error.Text();
    } catch (const std::exception&) {
        // A damaged file that trips a matrix or an allocation says so.
        qCritical("FileFormatDng::LoadPlane() : exception caught %s\n", "Damaged file!");
        lastError = FormatText("Damaged file!");
    } catch (...) {
        qCritical("FileFormatDng::LoadPlane() : exception caught\n");
        lastError = FormatText("Unknown exception");
    }
    return false;
}

bool FileFormatDng::LoadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr&, shared_ptr<MetaData>& meta,
                                ProgressData* progress) const
{
    return WithMetaData<DngFileStruct>("LoadRawData", true, device, [&](DngFileStruct& dng, PContainerNode& root) {
        dng.SetCodec();
        readLinear(dng, plane, progress, false);
        RawTiff::AddLoadRecords(root, dng, QStringLiteral("DNG"), true);
        if (meta)
            NodeContainerToMetaData(meta, root);
        return true;
    }, true, true);
}

bool FileFormatDng::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const
{
    return WithMetaData<DngFileStruct>("LoadMetaInfo", false, device, [&](DngFileStruct& dng, PContainerNode& root) {
        // The size as shown: scaled to square pixels and turned.
        const auto [w, h] = dng.ScaledSize();
        const bool turned = dng.CameraSensor::orientation >= 5;
        dng.width = turned ? h : w;
        dng.height = turned ? w : h;
        RawTiff::AddLoadRecords(root, dng, QStringLiteral("DNG"), false);
        NodeContainerToMetaData(meta, root);
        return true;
    }, bool(meta), true);
}

bool FileFormatDng::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return StructImageInfo<DngFileStruct>(device, info);
}

QList<QSize> FileFormatDng::GetThumbnailSizes(QIODevice* device) const
{
    return StructThumbnailSizes<DngFileStruct>(device);
}

bool FileFormatDng::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    return StructThumbnail<DngFileStruct>(device, image, size, progress);
}

} // namespace Nurvo::Document::FileFormat
