/*
 * Reads and writes PNG files by driving a PngFileStruct, which handles the chunks, while this code
 * decides on profile, metadata, sizes and sample type. The reading methods first pass CanLoadFile,
 * which leaves the device at the signature, and then call ReadHeader before using any image field.
 * Saving derives the header from the pixel plane and takes depth, compression level, interlacing
 * and resolution from a FileSaveOptionsPNG record, or defaults if the record is of another kind.
 * The work runs inside Guarded with a lambda that returns false when an input is refused.
 */
#include "fileformat/png/FileFormatPNG.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/QImageThumbnail.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/stream/LoadArray.h"
#include "fileformat/options/FileSaveOptionsPNG.h"
#include "fileformat/png/PngFileStruct.h"
#include "services/app/NurvoApplication.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>
#include <QSettings>

#include <cmath>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// Has no terminating zero, so the length 8 must be passed wherever it becomes a QByteArray.
constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};

// Dereferences the metadata without a check, so callers must rule out a null meta first. The date
// is written only if withTime is set; otherwise an existing DateTime stays as it is.
void writeMetaData(const PngFileStruct& png, shared_ptr<MetaData>& meta, bool withTime)
{
    MetaData* data = meta.ExclusiveData();
    if (MetaDataSection* std = data->rwGetSection("/STD").ExclusiveData()) {
        std->SetValue("XResolution", png.xResolution);
        std->SetValue("YResolution", png.yResolution);
        std->SetValue("ResolutionUnit", int(png.resolutionUnit));
        std->SetValue("Width", uint(png.width));
        std->SetValue("Height", uint(png.height));
    }
    if (MetaDataSection* hints = data->rwGetSection("/TMP/FileHints").ExclusiveData())
        hints->SetValue("FileFormat", QStringLiteral("PNG"));
    if (withTime)
        if (MetaDataSection* ifd0 = data->rwGetSection("/TMP/IFD0").ExclusiveData())
            ifd0->SetValue("DateTime", png.modificationTime);
}

// The application's "Units/ScreenResolution" (72 without an application object).
int screenResolution()
{
    auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance());
    if (!app)
        return 72;
    app->settings.beginGroup(QStringLiteral("Units"));
    const int r = app->settings.value(QStringLiteral("ScreenResolution"), 72).toInt();
    // The settings object is shared with the rest of the application: a group left open would put
    // "Units/" in front of every key used afterwards.
    app->settings.endGroup();
    return r;
}

// Rounds halves away from zero by adding 0.5 and truncating, so 2834.65 becomes 2835. The step
// through qint64 matters for negative values, whose direct conversion from double to unsigned is
// undefined.
unsigned int roundedDensity(double v)
{
    return unsigned(qint64(v < 0 ? v - 0.5 : v + 0.5));
}

// Pixels per metre from "/STD" when it holds all three resolution values, else from the screen
// resolution.
void pixelsPerMetre(const shared_ptr<MetaData>& meta, unsigned int& x, unsigned int& y)
{
    const shared_ptr<MetaDataSection>& std = meta ? meta->GetSection("/STD") : nullHolder<MetaDataSection>();
    if (std && std->IsExistValue("XResolution") && std->IsExistValue("YResolution")
        && std->IsExistValue("ResolutionUnit")) {
        const double xr = std->GetValue("XResolution").toDouble();
        const double yr = std->GetValue("YResolution").toDouble();
        // Unit 2 means per inch; any other value is taken as per centimetre. For example, 300 per
        // inch gives 300 / 0.0254 = 11811 per metre, and 118 per centimetre gives 11800.
        const bool inch = std->GetValue("ResolutionUnit").toInt() == 2;
        x = roundedDensity(inch ? xr / 0.0254 : xr * 100);
        y = roundedDensity(inch ? yr / 0.0254 : yr * 100);
        return;
    }
    // Both axes get the same density; the default of 72 gives 2835.
    x = y = roundedDensity(screenResolution() / 0.0254);
}

} // namespace

// Anything that is not grey is to be saved as RGB, CMYK and indexed images included. Save relies
// on such a conversion, because it refuses planes in other spaces.
ColorSpace FileFormatPNG::TrueColorSpace(ColorSpace space) const
{
    return space == ColorSpaceGray ? ColorSpaceGray : ColorSpaceRGB;
}

ChannelType FileFormatPNG::TrueChannelType(ChannelType type) const
{
    // Only 16-bit unsigned samples keep their depth; every other type goes down to 8 bits.
    return type == TypeU16 ? TypeU16 : TypeU8;
}

ChannelSet FileFormatPNG::TrueChannelSet(const ChannelSet& set) const
{
    return ChannelSet::standardChannels(set.colorSpace() == ColorSpaceGray ? ColorSpaceGray : ColorSpaceRGB, true);
}

bool FileFormatPNG::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    // A device opened here is left open for the caller, which goes on reading from it.
    if ((!device->isOpen() || !device->isReadable()) && !device->open(QIODevice::ReadOnly)) {
        lastError = FormatText("Can not open file");
        return false;
    }
    // Peeking does not consume the bytes, so after success the device still stands at 0 and
    // PngFileStruct starts at the signature. A file shorter than 8 bytes fails the comparison as
    // well.
    device->seek(0);
    if (device->peek(8) != QByteArray(kSignature, 8)) {
        lastError = FormatText("Bad File Format");
        return false;
    }
    return true;
}

bool FileFormatPNG::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& meta,
                              QImage* thumbnail, ProgressData* progress) const
{
    return Guarded("LoadPlane", true, [&] {
        if (!CanLoadFile(device))
            return false;
        PngFileStruct png(device);
        png.ReadHeader();
        // Needs the header first, since the fallback and the fitting below both use the colour
        // space found there.
        png.ReadProfile(profile);
        if (!profile)
            profile = StandardProfile(png.colorSpace);
        FitProfile(profile, png.colorSpace);
        // With a thumbnail wanted, one ReadImage call serves both the plane and the preview, so
        // the file is not decoded twice. The preview gets its profile before it is converted to a
        // QImage.
        if (thumbnail) {
            PixelPlane preview;
            png.ReadImage(plane, preview, TwoMaxThumbnailSize, progress);
            preview.setProfile(profile);
            ThumbnailToQImage(*thumbnail, preview, 256);
        } else {
            png.ReadScaledImage(plane, 1, progress);
        }
        // ReadtIME runs as an argument, so it has finished before writeMetaData looks at the
        // modification time, and its result decides whether a date is written. A null meta here
        // just means no metadata is wanted.
        if (meta)
            writeMetaData(png, meta, png.ReadtIME());
        CheckMonotone(plane);
        return true;
    });
}

bool FileFormatPNG::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& meta) const
{
    return Guarded("LoadMetaInfo", false, [&] {
        // Unlike in LoadPlane, a null meta is a failure, because metadata is all this method
        // delivers.
        if (!CanLoadFile(device) || !meta)
            return false;
        PngFileStruct png(device);
        png.ReadHeader();
        writeMetaData(png, meta, png.ReadtIME());
        return true;
    });
}

bool FileFormatPNG::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return Guarded("GetImageInfo", false, [&] {
        if (!CanLoadFile(device))
            return false;
        PngFileStruct png(device);
        png.ReadHeader();
        // The header's sides are unsigned 32-bit values; limiting them keeps the int from turning
        // negative: 4000000000 is reported as 2147483647.
        info.width = int(std::min<quint32>(png.width, 0x7FFFFFFF));
        info.height = int(std::min<quint32>(png.height, 0x7FFFFFFF));
        info.bitsPerSample = png.bitDepth;
        info.channels = png.samplesPerPixel;
        info.colorSpace = png.colorSpace;
        return true;
    });
}

QList<QSize> FileFormatPNG::GetThumbnailSizes(QIODevice* device) const
{
    // Declared outside the lambda so that a refused file returns an empty list. Otherwise it has
    // one entry, the full image size.
    QList<QSize> sizes;
    Guarded("GetThumbnailSizes", false, [&] {
        if (!CanLoadFile(device))
            return false;
        PngFileStruct png(device);
        png.ReadHeader();
        sizes << QSize(int(std::min<quint32>(png.width, 0x7FFFFFFF)), int(std::min<quint32>(png.height, 0x7FFFFFFF)));
        return true;
    });
    return sizes;
}

bool FileFormatPNG::LoadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    return Guarded("LoadThumbnail", false, [&] {
        if (!CanLoadFile(device))
            return false;
        PngFileStruct png(device);
        png.ReadHeader();
        ProfilePtr profile;
        png.ReadProfile(profile);
        PixelPlane plane;
        png.ReadScaledImage(plane, png.ReductionFactor(size), progress);
        // Taken from the decoded plane rather than the header, so that the profile is matched to
        // the pixels it will be attached to.
        const ColorSpace space = plane.channelSet(FilterColor).colorSpace();
        if (profile)
            VerificationProfile(profile, space);
        else
            profile = StandardProfile(space);
        plane.setProfile(profile);
        return ThumbnailToQImage(image, plane, int(std::min<unsigned int>(size, 0x7FFFFFFF)));
    });
}

FileFormatBase::SaveOptionsPtr FileFormatPNG::CreateNativeSaveOptions(ColorSpace space, ChannelType type,
                                                                      const Detail::SizeT<int>&, BaseCapsFlags caps,
                                                                      LostFeaturesFlags lost) const
{
    // Differs from CreateSaveOptions only in the last argument: this record gets no panel. The
    // image size plays no part in either.
    return SaveOptionsPtr(new FileSaveOptionsPNG(this, space, type, caps, lost, false));
}

FileFormatBase::SaveOptionsPtr FileFormatPNG::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                                const Detail::SizeT<int>&, BaseCapsFlags caps,
                                                                LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsPNG(this, space, type, caps, lost, true));
}

bool FileFormatPNG::Save(const SaveOptionsPtr& record, ProgressData* progress) const
{
    return Guarded("Save", true, [&] {
        if (!record)
            return false;
        if (!record->device)
            throw FileFormatError(FormatText("Can not open file"));
        const PixelPlane& plane = record->plane;
        const bool alpha = record->Keeps(CapAlpha);
        const bool ownProfile = record->Keeps(CapProfile);
        // Without kept alpha only the colour channels are selected, so the special ones do not
        // influence the set.
        const ChannelSet set = plane.channelSet(alpha ? FilterColor | FilterSpecial : FilterColor);
        const ColorSpace space = set.colorSpace();
        // Refused before anything is written, so the device is still untouched.
        if (space != ColorSpaceGray && space != ColorSpaceRGB)
            return false;
        // A record of another kind saves with this format's defaults.
        const auto* options = dynamic_cast<const FileSaveOptionsPNG*>(record.get());
        const int depth = options ? options->bitDepth : plane.colorChannelType() == TypeU16 ? 16 : 8;
        const int level = options ? options->compression : 6;
        const bool interlaced = options && options->interlaced;
        const bool resolution = !options || options->writeResolution;

        PngFileStruct png(record->device);
        png.width = quint32(plane.width());
        png.height = quint32(plane.height());
        // Any depth other than 16 becomes 8, which leaves just two cases for the choice of
        // WriteImage below.
        png.bitDepth = static_cast<unsigned char>(depth == 16 ? 16 : 8);
        png.colorSpace = space;
        // Computed from the plane and the current alpha choice instead of the record's colorType,
        // so header and pixels agree. RGB with alpha gives 2 | 4 = 6 and 4 samples; plain grey
        // gives 0 and 1 sample.
        png.colorType = static_cast<unsigned char>((space == ColorSpaceGray ? 0 : 2) | (alpha ? 4 : 0));
        png.compressionMethod = 0;
        png.filterMethod = 0;
        png.interlaceMethod = interlaced ? 1 : 0;
        png.samplesPerPixel = static_cast<unsigned char>((space == ColorSpaceGray ? 1 : 3) + (alpha ? 1 : 0));
        png.WriteHeader();
        // Must be set before WritetIME, which writes the time chunk.
        png.modificationTime = QDateTime::currentDateTime();
        png.WritetIME();
        png.WritetEXt();
        // PNG requires the density and the colour profile to come before the image data, so both
        // are written ahead of WriteImage.
        if (resolution) {
            unsigned int x = 0, y = 0;
            pixelsPerMetre(record->metaData, x, y);
            png.WritepHYs(x, y);
        }
        png.WriteProfile(ProfileToEmbed(plane, space, ownProfile));
        if (png.bitDepth == 16)
            png.WriteImage<unsigned short, SaveArray16>(plane, alpha, level, progress);
        else
            png.WriteImage<unsigned char, SaveArray8>(plane, alpha, level, progress);
        // Closes the chunk sequence; a PNG without its end chunk counts as truncated.
        png.WriteIEND();
        return true;
    });
}

} // namespace Nurvo::Document::FileFormat
