#include "fileformat/jpeg/FileFormatJPEG.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/WorkerThreads.h"
#include "datastorage/plane/DecodedRows.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/MetaData.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/jpeg/JpegFileStruct.h"
#include "fileformat/jpeg/ReducedFromCoefficients.h"
#include "fileformat/options/FileSaveOptionsJpeg.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

ColorSpace FileFormatJpeg::TrueColorSpace(ColorSpace space) const
{
    return space == ColorSpaceGray || space == ColorSpaceCMYK ? space : ColorSpaceRGB;
}

ChannelType FileFormatJpeg::TrueChannelType(ChannelType) const
{
    return TypeU8;
}

ChannelSet FileFormatJpeg::TrueChannelSet(const ChannelSet& set) const
{
    return ChannelSet::standardChannels(TrueColorSpace(set.colorSpace()), false);
}

namespace {

ColorSpace outputSpace(const JpegFileStruct& jpeg)
{
    switch (jpeg.decompressor->out_color_space) {
    case JCS_GRAYSCALE:
        return ColorSpaceGray;
    case JCS_CMYK:
        return ColorSpaceCMYK;
    default:
        return ColorSpaceRGB;
    }
}

// The EXIF block's profile, else the APP2 chunks, checked against the colour space; else the
// colour space's standard profile.
FileFormatBase::ProfilePtr loadedProfile(JpegFileStruct& jpeg, const PContainerNode& root)
{
    const ColorSpace space = outputSpace(jpeg);
    FileFormatBase::ProfilePtr profile;
    if (jpeg.LoadExifICCProfile(root, profile) || jpeg.LoadICCProfile(profile)) {
        FileFormatBase::VerificationProfile(profile, space);
        return profile;
    }
    return StandardProfile(space);
}

// The largest DCT reduction (8, 4, 2) that keeps a side at least `limit`, else 1.
unsigned int reductionFor(unsigned int width, unsigned int height, unsigned int limit)
{
    for (unsigned int n : {8u, 4u, 2u})
        if (width / n >= limit || height / n >= limit)
            return n;
    return 1;
}

// Files up to this size are read into memory once more, for the reduced decode beside the full
// one; a larger file decodes its reduced image after the full one, from the device.
constexpr qint64 MostBytesInMemory = qint64(256) << 20;

// After the full image: the reduced one from the device again.
void readReducedAgain(JpegFileStruct& jpeg, PixelPlane& reduced, unsigned int n)
{
    // Damage is the full image's to report.
    const bool damaged = jpeg.dataDamaged;
    jpeg.ReadHeader(true, false);
    jpeg.ReadScaledImage(reduced, n, false, jpeg.orientation, nullptr);
    jpeg.dataDamaged = damaged;
}

void readOneAfterTheOther(JpegFileStruct& jpeg, PixelPlane& plane, PixelPlane& reduced, unsigned int n,
                          ProgressData* progress, DecodedRows* rowsOut)
{
    jpeg.ReadScaledImage(plane, 1, true, jpeg.orientation, progress, rowsOut);
    readReducedAgain(jpeg, reduced, n);
}

// A multi-scan image with its reduced one: both from one decode of the scans when the full
// decode can lend its coefficients (a complete file in YCbCr or grey, whose sequential copy
// decodes as the file does), else one after the other, so that only one set of coefficients of
// the whole image lives at a time.
void readMultiScanWithReduced(JpegFileStruct& jpeg, PixelPlane& plane, PixelPlane& reduced, unsigned int n,
                              ProgressData* progress, DecodedRows* rowsOut)
{
    const J_COLOR_SPACE space = jpeg.decompressor->jpeg_color_space;
    if (space != JCS_YCbCr && space != JCS_GRAYSCALE) {
        readOneAfterTheOther(jpeg, plane, reduced, n, progress, rowsOut);
        return;
    }
    ReducedFromCoefficients loan(reduced, n, jpeg.orientation);
    std::thread second;
    try {
        second = std::thread([&loan] { loan.run(); });
    } catch (const std::system_error&) {
        // Without a second thread nothing can borrow: the full decode keeps its coefficients.
    }
    std::exception_ptr error;
    try {
        jpeg.ReadScaledImage(plane, 1, true, jpeg.orientation, progress, rowsOut, second.joinable() ? &loan : nullptr);
    } catch (...) {
        error = std::current_exception();
    }
    loan.close();
    if (second.joinable())
        second.join();
    if (error)
        std::rethrow_exception(error);
    if (!loan.made)
        readReducedAgain(jpeg, reduced, n);
}

// The full image into `plane` and the DCT-reduced preview into `reduced`. A single-scan file
// decodes a few rows of blocks at a time; its reduced decode reads its own copy of the file on
// a second thread while the full one reads the device on the caller's, so the preview costs no
// extra waiting. The bytes are those of the two decodes one after the other, and so is the
// error: the full decode's first, else the reduced one's.
void readImageWithReduced(QIODevice* device, JpegFileStruct& jpeg, PixelPlane& plane, PixelPlane& reduced,
                          ProgressData* progress, DecodedRows* rowsOut)
{
    const unsigned int n = reductionFor(jpeg.Width(), jpeg.Height(), TwoMaxThumbnailSize);
    if (jpeg.HasMultipleScans()) {
        readMultiScanWithReduced(jpeg, plane, reduced, n, progress, rowsOut);
        return;
    }
    const qint64 size = device->size();
    QByteArray bytes;
    if (size > 0 && size <= MostBytesInMemory) {
        const qint64 position = device->pos();
        if (device->seek(0)) {
            bytes = device->read(size);
            if (!device->seek(position))
                throw FileFormatError::ReadError();
        }
        // A device that gives less than it says reads as it would without the copy.
        if (bytes.size() != size)
            bytes.clear();
    }
    if (bytes.isEmpty()) {
        readOneAfterTheOther(jpeg, plane, reduced, n, progress, rowsOut);
        return;
    }
    // A size the full decode refuses is refused before the reduced one allocates anything.
    CheckPlaneSize(jpeg.Width(), jpeg.Height());
    std::exception_ptr errors[2];
    DataStorage::runParallel(2, [&](int road) {
        try {
            if (road == 0) {
                jpeg.ReadScaledImage(plane, 1, true, jpeg.orientation, progress, rowsOut);
                return;
            }
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            JpegFileStruct copy(&buffer, true);
            copy.ReadHeader(true, false);
            copy.ReadScaledImage(reduced, n, false, jpeg.orientation, nullptr);
        } catch (...) {
            errors[road] = std::current_exception();
        }
    });
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}

void addFileHints(JpegFileStruct& jpeg, const PContainerNode& root, shared_ptr<MetaData>& meta)
{
    PContainerNode tmp = root.GetSubContainer("TMP");
    if (tmp.IsEmpty()) {
        tmp->name = "TMP";
        root.AddNode(tmp);
    }
    PContainerNode hints = tmp.GetSubContainer("FileHints");
    if (hints.IsEmpty()) {
        hints->name = "FileHints";
        tmp.AddNode(hints);
    }
    hints.AddNode(PDataNode("FileFormat", QStringLiteral("JPEG")));
    jpeg.AddStdContainer(root);
    NodeContainerToMetaData(meta, root);
}

} // namespace

bool FileFormatJpeg::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if ((!device->isOpen() || !device->isReadable()) && !device->open(QIODevice::ReadOnly))
        return false;
    const bool ok = Guarded("CanLoadFile", false, [&] {
        JpegFileStruct jpeg(device, true);
        // A file that starts as a JPEG but ends before a frame is a damaged JPEG, not a file of
        // another format: libjpeg's "JPEG datastream contains no image" ends the search.
        if (jpeg.ReadHeader(true, false) != JPEG_HEADER_OK) {
            lastError = FormatText("Bad File Format");
            return false;
        }
        return true;
    });
    if (!ok && lastError.contains(QLatin1String("Not a JPEG file")))
        lastError = FormatText("Bad File Format");
    return ok;
}

bool FileFormatJpeg::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                               QImage* preview, ProgressData* progress) const
{
    lastWarning.clear();
    return Guarded("LoadPlane", true, [&] {
        if (!CanLoadFile(device))
            return false;
        JpegFileStruct jpeg(device, true);
        if (jpeg.ReadHeader(true, true) != JPEG_HEADER_OK)
            return false;
        const PContainerNode root;
        jpeg.GetResolution();
        jpeg.ReadMetaData(root);
        // Whoever takes the rows learns their colours before the pixels; a load without a
        // listener reads the profile after them, where its first use of the profile registry
        // does not add to the decode's peak.
        if (decodedRows) {
            profile = loadedProfile(jpeg, root);
            jpeg.rowsProfile = profile;
        }
        PixelPlane reduced;
        const bool exifPreview = preview && jpeg.LoadThumbnail(root, reduced, 256, nullptr);
        if (preview && !exifPreview)
            readImageWithReduced(device, jpeg, plane, reduced, progress, decodedRows);
        else
            jpeg.ReadScaledImage(plane, 1, true, jpeg.orientation, progress, decodedRows);
        // The part that was read is worth having; the user learns that the rest is not there.
        const bool damaged = jpeg.dataDamaged;
        if (!decodedRows)
            profile = loadedProfile(jpeg, root);
        if (meta)
            addFileHints(jpeg, root, meta);
        if (preview) {
            if (!exifPreview)
                reduced.setProfile(profile);
            ThumbnailToQImage(*preview, reduced, 256);
            CheckMonotone(plane);
        }
        if (damaged)
            lastWarning = PartlyReadWarning();
        return true;
    });
}

bool FileFormatJpeg::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const
{
    return Guarded("LoadMetaInfo", false, [&] {
        if (!CanLoadFile(device) || !meta)
            return false;
        JpegFileStruct jpeg(device, true);
        if (jpeg.ReadHeader(true, true) != JPEG_HEADER_OK)
            return false;
        const PContainerNode root;
        if (!jpeg.ReadMetaData(root))
            return false;
        addFileHints(jpeg, root, meta);
        return true;
    });
}

bool FileFormatJpeg::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return Guarded("GetImageInfo", false, [&] {
        if (!CanLoadFile(device))
            return false;
        JpegFileStruct jpeg(device, true);
        if (jpeg.ReadHeader(false, true) != JPEG_HEADER_OK) {
            lastError = FormatText("Bad File Format");
            return false;
        }
        return jpeg.GetImageInfo(info);
    });
}

QList<QSize> FileFormatJpeg::GetThumbnailSizes(QIODevice* device) const
{
    QList<QSize> sizes;
    const bool ok = Guarded("GetThumbnailSizes", false, [&] {
        if (!CanLoadFile(device))
            return false;
        JpegFileStruct jpeg(device, true);
        if (jpeg.ReadHeader(true, true) != JPEG_HEADER_OK) {
            lastError = FormatText("Bad File Format");
            return false;
        }
        const PContainerNode root;
        sizes = jpeg.ReadMetaData(root) ? jpeg.GetSizesOfImages(root)
                                        : QList<QSize>{QSize(int(jpeg.Width()), int(jpeg.Height()))};
        return true;
    });
    if (!ok) {
        sizes.clear();
        if (lastError.contains(QLatin1String("Not a JPEG file")))
            lastError = FormatText("Bad File Format");
    }
    return sizes;
}

bool FileFormatJpeg::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    return Guarded("LoadThumbnail", false, [&] {
        if (!CanLoadFile(device))
            return false;
        JpegFileStruct jpeg(device, true);
        if (jpeg.ReadHeader(true, true) != JPEG_HEADER_OK)
            return false;
        const PContainerNode root;
        PixelPlane plane;
        const int side = int(std::min<unsigned int>(size, 0x7FFFFFFF));
        if (jpeg.ReadMetaData(root) && jpeg.LoadThumbnail(root, plane, size, progress))
            return ThumbnailToQImage(image, plane, side);
        jpeg.ReadScaledImage(plane, reductionFor(jpeg.Width(), jpeg.Height(), size), false, jpeg.orientation,
                             progress);
        plane.setProfile(loadedProfile(jpeg, root));
        return ThumbnailToQImage(image, plane, side);
    });
}

FileFormatBase::SaveOptionsPtr FileFormatJpeg::CreateNativeSaveOptions(ColorSpace space, ChannelType type,
                                                                       const Detail::SizeT<int>&, BaseCapsFlags caps,
                                                                       LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsJpeg(this, space, type, caps, lost, false));
}

FileFormatBase::SaveOptionsPtr FileFormatJpeg::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                                 const Detail::SizeT<int>&, BaseCapsFlags caps,
                                                                 LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsJpeg(this, space, type, caps, lost, true));
}

} // namespace Nurvo::Document::FileFormat
