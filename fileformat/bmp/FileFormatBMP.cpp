/*
 * Reads bitmap files at several depths: a signature check, the headers for size and metadata, a
 * reduced image for a thumbnail, or the whole plane with its profile. Each reader first passes
 * CanLoadFile, which leaves the device at byte 0, then builds a BmpFileStruct on it and runs
 * readHeaders, because the size, resolution and colour space used afterwards come from there. The
 * header object lives for one call, so nothing parsed is kept between calls. The remaining
 * functions state which planes the format can hold and create the options for a save.
 */
#include "fileformat/bmp/FileFormatBMP.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/bmp/BmpFileStruct.h"
#include "fileformat/options/FileSaveOptionsBMP.h"

#include <QIODevice>
#include <QImage>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// The headers of a file whose signature was accepted.
void readHeaders(BmpFileStruct& bmp)
{
    bmp.ReadFileHeader();
    bmp.GetInfoHeader();
}

// Resolution (pixels per centimetre, or 72 dpi when either field is 0) and size.
void writeMetaData(const BmpFileStruct& bmp, shared_ptr<MetaData>& meta)
{
    // The header counts pixels per metre, so 2835 becomes 28.35 per centimetre, which unit 3
    // stands for; unit 2 means per inch.
    double x = bmp.xPelsPerMeter / 100.0;
    double y = bmp.yPelsPerMeter / 100.0;
    int unit = 3;
    // One zero field discards the other value too, so both axes always share one unit.
    if (bmp.xPelsPerMeter == 0 || bmp.yPelsPerMeter == 0) {
        x = y = 72.0;
        unit = 2;
    }
    MetaData* data = meta.ExclusiveData();
    if (MetaDataSection* std = data->rwGetSection("/STD").ExclusiveData()) {
        std->SetValue("XResolution", x);
        std->SetValue("YResolution", y);
        std->SetValue("ResolutionUnit", unit);
        std->SetValue("Width", uint(bmp.Width()));
        std->SetValue("Height", uint(bmp.Height()));
    }
    if (MetaDataSection* hints = data->rwGetSection("/TMP/FileHints").ExclusiveData())
        hints->SetValue("FileFormat", QStringLiteral("BMP"));
}

} // namespace

ColorSpace FileFormatBMP::TrueColorSpace(ColorSpace space) const
{
    // Every space but grey is mapped to RGB, the only other one that Save accepts.
    return space == ColorSpaceGray ? ColorSpaceGray : ColorSpaceRGB;
}

ChannelType FileFormatBMP::TrueChannelType(ChannelType) const
{
    return TypeU8;
}

ChannelSet FileFormatBMP::TrueChannelSet(const ChannelSet& set) const
{
    // Grey is offered without alpha because its pixels are saved as single bytes; anything else
    // gets RGB with alpha, which the 32-bit layout can hold.
    return set.colorSpace() == ColorSpaceGray ? ChannelSet::standardChannels(ColorSpaceGray, false)
                                              : ChannelSet::standardChannels(ColorSpaceRGB, true);
}

bool FileFormatBMP::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    // A device already open for reading is used as it is; one opened here stays open, since the
    // caller goes on to read from it.
    if ((!device->isOpen() || !device->isReadable()) && !device->open(QIODevice::ReadOnly)) {
        lastError = FormatText("Can not open file");
        return false;
    }
    device->seek(0);
    // Peeking does not move the position, so the header read that follows still starts at the
    // signature.
    if (device->peek(2) != QByteArrayLiteral("BM")) {
        lastError = FormatText("Bad File Format");
        return false;
    }
    return true;
}

bool FileFormatBMP::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                              QImage* thumbnail, ProgressData* progress) const
{
    return Guarded("LoadPlane", true, [&] {
        if (!CanLoadFile(device))
            return false;
        BmpFileStruct bmp(device);
        readHeaders(bmp);
        // Metadata is optional here, whereas LoadMetaInfo fails without a holder to fill.
        if (meta)
            writeMetaData(bmp, meta);
        // A profile from the file takes precedence; the standard one for the header's colour space
        // is the fallback.
        if (!bmp.LoadICCProfile(profile))
            profile = StandardProfile(bmp.colorSpace);
        // The sRGB mark of a header that turns out grey, for one.
        FitProfile(profile, bmp.colorSpace);
        // With a thumbnail wanted, a single ReadImage call delivers both the full plane and a
        // reduced one, so the pixel data need not be requested twice. The reduced plane gets the
        // profile before its conversion to an image of size 256.
        if (thumbnail) {
            PixelPlane reduced;
            bmp.ReadImage(plane, reduced, TwoMaxThumbnailSize, progress);
            reduced.setProfile(profile);
            ThumbnailToQImage(*thumbnail, reduced, 256);
        } else {
            bmp.ReadScaledImage(plane, 1, progress);
        }
        CheckMonotone(plane);
        return true;
    });
}

bool FileFormatBMP::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const
{
    return Guarded("LoadMetaInfo", false, [&] {
        if (!CanLoadFile(device) || !meta)
            return false;
        BmpFileStruct bmp(device);
        readHeaders(bmp);
        writeMetaData(bmp, meta);
        return true;
    });
}

bool FileFormatBMP::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return Guarded("GetImageInfo", false, [&] {
        if (!CanLoadFile(device))
            return false;
        BmpFileStruct bmp(device);
        readHeaders(bmp);
        info.width = int(bmp.Width());
        // The height is limited as a 64-bit value before it is narrowed: 2147483648 becomes
        // 2147483647 rather than a negative int.
        info.height = int(std::min<qint64>(bmp.Height(), 0x7FFFFFFF));
        info.colorSpace = bmp.colorSpace;
        // These figures follow the stored bit count alone, not the 8-bit plane that loading
        // produces. A palette file thus reports one channel of 1, 4 or 8 bits, and 16 bits are
        // reported as four channels of 4. Another bit count leaves both fields as the caller set
        // them.
        switch (bmp.bitCount) {
        case 1:
        case 4:
        case 8:
            info.bitsPerSample = bmp.bitCount;
            info.channels = 1;
            break;
        case 16:
            info.bitsPerSample = 4;
            info.channels = 4;
            break;
        case 24:
            info.bitsPerSample = 8;
            info.channels = 3;
            break;
        case 32:
            info.bitsPerSample = 8;
            info.channels = 4;
            break;
        default:
            break;
        }
        return true;
    });
}

QList<QSize> FileFormatBMP::GetThumbnailSizes(QIODevice* device) const
{
    QList<QSize> sizes;
    // The result of the guarded call is not needed: on failure the list simply stays empty.
    Guarded("GetThumbnailSizes", false, [&] {
        if (!CanLoadFile(device))
            return false;
        BmpFileStruct bmp(device);
        readHeaders(bmp);
        // The single entry is the full image size, as thumbnails are reduced from the image
        // itself.
        sizes << QSize(int(bmp.Width()), int(std::min<qint64>(bmp.Height(), 0x7FFFFFFF)));
        return true;
    });
    return sizes;
}

bool FileFormatBMP::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    return Guarded("LoadThumbnail", false, [&] {
        if (!CanLoadFile(device))
            return false;
        BmpFileStruct bmp(device);
        readHeaders(bmp);
        PixelPlane reduced;
        // The wanted size decides the reduction factor; LoadPlane passes 1 here to get the full
        // size.
        bmp.ReadScaledImage(reduced, bmp.ReductionFactor(size), progress);
        // The colour space is taken from the plane actually read, and the profile is then matched
        // to that.
        const ColorSpace space = reduced.channelSet(FilterColor).colorSpace();
        ProfilePtr profile;
        if (bmp.LoadICCProfile(profile))
            VerificationProfile(profile, space);
        else
            profile = StandardProfile(space);
        reduced.setProfile(profile);
        // The unsigned size is capped so that a huge request stays positive as an int.
        return ThumbnailToQImage(image, reduced, int(std::min<unsigned int>(size, 0x7FFFFFFF)));
    });
}

FileFormatBase::SaveOptionsPtr FileFormatBMP::CreateNativeSaveOptions(ColorSpace space, ChannelType type,
                                                                      const Detail::SizeT<int>&, BaseCapsFlags caps,
                                                                      LostFeaturesFlags lost) const
{
    // Differs from CreateSaveOptions only in the last argument, false here and true there; the
    // image size is ignored by both.
    return SaveOptionsPtr(new FileSaveOptionsBMP(this, space, type, caps, lost, false));
}

FileFormatBase::SaveOptionsPtr FileFormatBMP::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                                const Detail::SizeT<int>&, BaseCapsFlags caps,
                                                                LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsBMP(this, space, type, caps, lost, true));
}

} // namespace Nurvo::Document::FileFormat
