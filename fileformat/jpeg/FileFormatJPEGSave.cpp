// Writing of FileFormatJpeg: settings, metadata segments, profile, then the rows.
#include "fileformat/jpeg/FileFormatJPEG.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/FormatSamples_p.h"
#include "fileformat/meta/NodeConversion.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/jpeg/JpegFileStruct.h"
#include "fileformat/options/FileSaveOptionsJpeg.h"
#include "fileformat/tags/TagsWriter.h"

#include <QBuffer>
#include <QDateTime>
#include <QtDebug>

#include <algorithm>
#include <vector>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;

namespace {

// What "/STD" says of the document, read only when the record keeps its EXIF data.
struct StdTexts
{
    // Stays invalid when the section has no such value; Save tests isValid() before it writes
    // DateTimeOriginal.
    QDateTime creationDate;
    QByteArray make, model, author, copyright;
};

// The caller must have checked `std` for null. A missing value gives an empty array, which
// addBytes then leaves out, so absent and empty texts are treated alike.
QByteArray localText(const shared_ptr<MetaDataSection>& std, const char* name)
{
    return std->IsExistValue(name) ? std->GetValue(name).toString().toLocal8Bit() : QByteArray();
}

void addBytes(const PContainerNode& ifd, const char* name, const QByteArray& value)
{
    if (!value.isEmpty())
        ifd.AddNode(PDataNode(name, value));
}

// `path` finds the section in the metadata, while `name` is what the container is called in the
// EXIF tree; the two can differ, as with "/EXIF" and "EXIF".
PContainerNode sectionContainer(const shared_ptr<MetaData>& meta, const char* path, const QByteArray& name)
{
    PContainerNode node(name);
    MetaDataSectionToNodeContainer(node, meta->GetSection(path));
    return node;
}

// 1 (sRGB) for a profile described as sRGB, or for RGB data without a profile; else
// uncalibrated.
int exifColorSpace(const FileFormatBase::ProfilePtr& profile, int jpegColorSpace)
{
    // Code 2 is RGB input. Grey (1) or CMYK (4) without a profile yields 0xFFFF.
    if (!profile)
        return jpegColorSpace == 2 ? 1 : 0xFFFF;
    // A profile without a description counts as uncalibrated. Only the first four characters are
    // compared, with case, so "sRGB IEC61966-2.1" gives 1 and "Adobe RGB" gives 0xFFFF.
    const QString* description = profile->FindTag<QString>(CMM::Sig::desc);
    return description && description->left(4) == QLatin1String("sRGB") ? 1 : 0xFFFF;
}

} // namespace

// The order follows libjpeg: parameters are settled before StartCompress, marker segments go
// between it and the first row, then come exactly H rows and FinishCompress. A libjpeg error in
// any of the wrappers arrives here as a FileFormatError.
bool FileFormatJpeg::Save(const SaveOptionsPtr& record, ProgressData* progress) const
{
    return Guarded("Save", true, [&] {
        if (!record)
            return false;
        if (!record->device)
            throw FileFormatError(FormatText("Can not open file"));
        const PixelPlane& plane = record->plane;
        const int W = plane.width(), H = plane.height();
        const auto* options = dynamic_cast<const FileSaveOptionsJpeg*>(record.get());
        const ColorSpace space = plane.channelSet(FilterColor).colorSpace();
        // A record of another kind saves with this format's defaults.
        const int quality = options ? int(options->quality) : 90;
        // 1 is grey, 2 RGB and 4 CMYK. This one number decides libjpeg's input layout, the EXIF
        // colour tags, the pixel format of the rows and the CMYK inversion, so a new code has to
        // be handled in each of these places.
        const int code = options ? options->jpegColorSpace
                                 : space == ColorSpaceGray ? 1 : space == ColorSpaceCMYK ? 4 : 2;

        JpegFileStruct jpeg(record->device);
        jpeg_compress_struct* c = jpeg.compressor.get();
        c->image_width = JDIMENSION(W);
        c->image_height = JDIMENSION(H);
        switch (code) {
        case 1:
            c->in_color_space = JCS_GRAYSCALE;
            c->input_components = 1;
            break;
        case 2:
            c->in_color_space = JCS_RGB;
            c->input_components = 3;
            break;
        case 4:
            c->in_color_space = JCS_CMYK;
            c->input_components = 4;
            break;
        // Leaves before StartCompress, so nothing has been written to the device yet.
        default:
            qCritical("FileFormatJpeg::Save() : Unsupported color space\n");
            lastError = FormatText("Unsupported color space!");
            return false;
        }
        // jpeg_set_defaults derives the file's colour space and sampling from in_color_space,
        // which must therefore be set already. It also resets the settings that follow, so they
        // cannot move above it.
        jpeg.SetDefaults();
        // Huffman tables fitted to the picture need a pass over all of it first, so libjpeg holds
        // the coefficients of the whole image in memory until FinishCompress.
        c->optimize_coding = TRUE;
        // SetQuality also sets the first component's sampling to 1x1, replacing the 2x2 default
        // for YCbCr, so chroma keeps its full resolution.
        jpeg.SetQuality(quality);
        // ReadScaledImage inverts CMYK only when it has seen this marker, the counterpart of the
        // inversion in the row loop below.
        c->write_Adobe_marker = TRUE;

        // A variable named `std` does not disturb std::vector and the like below: name lookup
        // before `::` ignores variables.
        const shared_ptr<MetaData>& meta = record->metaData;
        const shared_ptr<MetaDataSection>& std = meta ? meta->GetSection("/STD") : nullHolder<MetaDataSection>();
        double xRes = JpegFileStruct::ScreenResolution(), yRes = xRes;
        unsigned int unit = 2;
        // The three values are taken together or not at all, since a number without its unit would
        // be ambiguous.
        if (std && std->IsExistValue("XResolution") && std->IsExistValue("YResolution")
            && std->IsExistValue("ResolutionUnit")) {
            xRes = std->GetValue("XResolution").toDouble();
            yRes = std->GetValue("YResolution").toDouble();
            unit = std->GetValue("ResolutionUnit").toUInt();
        }
        // EXIF counts 2 as inch and 3 as centimetre, JFIF 1 and 2: a unit of 2 becomes 1, and 3
        // becomes 2.
        c->density_unit = unit == 2 ? 1 : 2;
        // JFIF holds whole numbers, so 300.5 is cut to 300 here, while the EXIF tags below receive
        // the unrounded value.
        c->X_density = UINT16(int(xRes));
        c->Y_density = UINT16(int(yRes));

        const bool withExif = record->Keeps(CapExif);
        StdTexts texts;
        if (withExif && std) {
            if (std->IsExistValue("CreationDate"))
                texts.creationDate = std->GetValue("CreationDate").toDateTime();
            texts.make = localText(std, "Make");
            texts.model = localText(std, "Model");
            texts.author = localText(std, "Author");
            texts.copyright = localText(std, "Copyright");
        }

        // Emits the start of the file with the JFIF and Adobe segments, so density and marker
        // flags set later would have no effect.
        jpeg.StartCompress(true);

        if (meta) {
            const PContainerNode ifd0("IFD0");
            // Loading already turns the pixels upright; repeating the old orientation would make a
            // viewer turn them again.
            ifd0.AddNode(PDataNode("Orientation", 1));
            ifd0.AddNode(PDataNode("XResolution", xRes));
            ifd0.AddNode(PDataNode("YResolution", yRes));
            ifd0.AddNode(PDataNode("ResolutionUnit", unit));
            if (withExif) {
                AddDescriptiveTags(ifd0, meta);
                ifd0.AddNode(PDataNode("Software", QByteArray(NurvoSoftware)));
                ifd0.AddNode(PDataNode("DateTime", QDateTime::currentDateTime()));
                addBytes(ifd0, "Make", texts.make);
                addBytes(ifd0, "Model", texts.model);
                addBytes(ifd0, "Artist", texts.author);
                addBytes(ifd0, "Copyright", texts.copyright);
                const PContainerNode exif = sectionContainer(meta, "/EXIF", "EXIF");
                exif.AddNode(PDataNode("ExifVersion", QStringLiteral("0230")));
                // Required beside the version; 1.0 is the only FlashPix format there is.
                if (exif.GetDataNode("FlashpixVersion").IsEmpty())
                    exif.AddNode(PDataNode("FlashpixVersion", QByteArrayLiteral("0100")));
                // The sizes come from the plane being saved, not from the old metadata, which may
                // describe a picture of other dimensions.
                exif.AddNode(PDataNode("PixelXDimension", W));
                exif.AddNode(PDataNode("PixelYDimension", H));
                exif.AddNode(PDataNode("ColorSpace", exifColorSpace(plane.profile(), code)));
                // The components as stored: Y, Cb, Cr for colour, Y alone for grey.
                if (code != 4)
                    exif.AddNode(PDataNode("ComponentsConfiguration",
                                           code == 2 ? QByteArray("\1\2\3\0", 4) : QByteArray("\1\0\0\0", 4)));
                if (texts.creationDate.isValid())
                    exif.AddNode(PDataNode("DateTimeOriginal", texts.creationDate));
                ifd0.AddNode(exif);
                ifd0.AddNode(sectionContainer(meta, "GPS", "GPS"));
            }
            // libjpeg's downsampling sites chroma centred, whatever the old file said.
            ifd0.AddNode(PDataNode("YCbCrPositioning", 1));
            // IFD1 describes the embedded thumbnail, with its own resolution; compression 6 marks
            // it as JPEG data.
            const PContainerNode ifd1("IFD1");
            ifd1.AddNode(PDataNode("Orientation", 1));
            ifd1.AddNode(PDataNode("XResolution", 72.0));
            ifd1.AddNode(PDataNode("YResolution", 72.0));
            ifd1.AddNode(PDataNode("ResolutionUnit", 2));
            ifd1.AddNode(PDataNode("Compression", 6));
            ifd1.AddNode(PDataNode("JPEGInterchangeFormatArray", jpeg.MakeThumbnail(plane)));
            jpeg.WriteExif(ifd0, ifd1);
            if (withExif) {
                jpeg.WriteXMP(meta);
                jpeg.WriteIPTC(meta);
            }
        }

        const ProfilePtr profile = ProfileToEmbed(plane, space, record->Keeps(CapProfile));
        if (profile) {
            // The profile is serialized into memory first because a segment states its length
            // ahead of its data. If that fails, the picture is saved without a profile.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (profile->Save(buffer))
                jpeg.WriteProfile(reinterpret_cast<const unsigned char*>(bytes.constData()), unsigned(bytes.size()));
        }

        ProgressDataIsolation isolation(progress);
        ProgressHelper helper(progress);
        helper.setEstimate(H);
        const ColorSpace written = code == 1 ? ColorSpaceGray : code == 4 ? ColorSpaceCMYK : ColorSpaceRGB;
        const PixelFormat format(ChannelSet::standardChannels(written, false), TypeU8);
        // Without alpha the format has as many bytes per pixel as input_components: an RGB row of
        // 100 pixels takes 300 bytes.
        const std::size_t rowBytes = std::size_t(W) * std::size_t(c->input_components);
        std::vector<unsigned char> row(rowBytes);
        unsigned char* rows[] = {row.data()};
        // WriteScanlines advances next_scanline. The destination never suspends, as
        // emptyOutputBuffer either succeeds or raises an error, so each pass consumes its row.
        while (int(c->next_scanline) < H) {
            const int y = int(c->next_scanline);
            // The buffer still holds the previous row, inverted for CMYK; clearing it keeps those
            // values out of any pixel getData does not fill.
            std::fill(row.begin(), row.end(), 0);
            getData(plane, RectT<int>(0, y, W, y + 1), row.data(), unsigned(rowBytes), format);
            // The Adobe segment says CMYK is stored inverted.
            if (code == 4)
                for (unsigned char& b : row)
                    b = static_cast<unsigned char>(255 - b);
            jpeg.WriteScanlines(rows, 1);
            helper.NextStep();
        }
        // Writes the coded picture data still held back and the last partial buffer. A short write
        // throws here, so success is returned only after the device has taken every byte.
        jpeg.FinishCompress();
        return true;
    });
}

} // namespace Nurvo::Document::FileFormat
