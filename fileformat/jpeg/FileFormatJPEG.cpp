#include "fileformat/jpeg/FileFormatJPEG.h"

#include "cmm/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/MetaData.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FormatSamples_p.h"
#include "fileformat/NodeConversion.h"
#include "fileformat/jpeg/JpegFileStruct.h"
#include "fileformat/options/FileSaveOptionsJpeg.h"

#include <QIODevice>
#include <QImage>

#include <algorithm>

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
        if (jpeg.ReadHeader(false, false) != JPEG_HEADER_OK) {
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
        jpeg.ReadScaledImage(plane, 1, true, jpeg.orientation, progress);
        // The part that was read is worth having; the user learns that the rest is not there.
        const bool damaged = jpeg.dataDamaged;
        profile = loadedProfile(jpeg, root);
        if (meta)
            addFileHints(jpeg, root, meta);
        if (preview) {
            PixelPlane reduced;
            if (!jpeg.LoadThumbnail(root, reduced, 256, nullptr)) {
                jpeg.ReadHeader(true, false);
                const unsigned int n = reductionFor(unsigned(plane.width()), unsigned(plane.height()),
                                                    TwoMaxThumbnailSize);
                jpeg.ReadScaledImage(reduced, n, false, jpeg.orientation, nullptr);
                reduced.setProfile(profile);
            }
            ThumbnailToQImage(*preview, reduced, 256);
            CheckMonotone(plane);
        }
        if (damaged)
            lastWarning = FormatText("The file is damaged: the image could be read only in part.");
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
