// Writing of FileFormatBMP: a 40-byte header (108 bytes with alpha), the grey palette and the
// rows, one at a time.
#include "fileformat/bmp/FileFormatBMP.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/pixel/ProgressData.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/MetaData.h"
#include "document/model/MetaDataSection.h"
#include "fileformat/core/FileFormatError.h"
#include "fileformat/core/ProgressHelper.h"
#include "fileformat/bmp/BmpFileStruct.h"
#include "fileformat/options/FileSaveOptionsBMP.h"
#include "services/app/NurvoApplication.h"

#include <QCoreApplication>
#include <QSettings>
#include <QtDebug>

#include <vector>

namespace Nurvo::Document::FileFormat {

using namespace DataStorage;
using namespace Private;

namespace {

// The application's "Units/ScreenResolution" (72 without an application object).
int screenResolution()
{
    auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance());
    if (!app)
        return 72;
    app->settings.beginGroup(QStringLiteral("Units"));
    const int r = app->settings.value(QStringLiteral("ScreenResolution"), 72).toInt();
    app->settings.endGroup();
    return r;
}

// Pixels per metre from "/STD" when it has all three resolution values, else the screen
// resolution in dots per inch. An inch is taken as 1 / 39.375 metre, as the format always has.
void pixelsPerMetre(const shared_ptr<MetaData>& meta, quint32& horizontal, quint32& vertical)
{
    double x = screenResolution(), y = x;
    unsigned int unit = 2;
    const shared_ptr<MetaDataSection>& std = meta ? meta->GetSection("/STD") : nullHolder<MetaDataSection>();
    if (std && std->IsExistValue("XResolution") && std->IsExistValue("YResolution")
        && std->IsExistValue("ResolutionUnit")) {
        x = std->GetValue("XResolution").toDouble();
        y = std->GetValue("YResolution").toDouble();
        unit = std->GetValue("ResolutionUnit").toUInt();
    }
    const double factor = unit == 2 ? 39.375 : 100.0;
    horizontal = quint32(qint64(x * factor));
    vertical = quint32(qint64(y * factor));
}

} // namespace

bool FileFormatBMP::Save(const SaveOptionsPtr& record, ProgressData* progress) const
{
    return Guarded("Save", true, [&] {
        if (!record)
            return false;
        if (!record->device)
            throw FileFormatError(FormatText("Can not open file"));
        const PixelPlane& plane = record->plane;
        const ColorSpace space = plane.channelSet(FilterColor | FilterSpecial).colorSpace();
        const auto* options = dynamic_cast<const FileSaveOptionsBMP*>(record.get());
        // A record of another kind saves with this format's defaults.
        const int depth = options ? options->bitsPerPixel
                                  : space == ColorSpaceGray ? 8 : record->Keeps(CapAlpha) ? 32 : 24;
        const bool compress = options && options->compress;
        const bool flipped = options && options->flipped;
        const int W = plane.width(), H = plane.height();

        BmpFileStruct bmp(record->device);
        bmp.signature = kBmpSignature;
        bmp.headerSize = kInfoHeaderSize;
        bmp.width = W;
        bmp.planes = 1;
        bmp.bitCount = static_cast<unsigned short>(depth);
        bmp.compression = compress ? kCompressRLE8 : kCompressNone;
        if (depth == 32 && !compress) {
            // The fourth byte of a plain 32-bit pixel is reserved and readers drop it: the alpha
            // is declared by bit fields with an alpha mask, which a version-4 header holds.
            bmp.headerSize = kV4HeaderSize;
            bmp.compression = kCompressBitFields;
            bmp.redMask = 0x00FF0000;
            bmp.greenMask = 0x0000FF00;
            bmp.blueMask = 0x000000FF;
            bmp.alphaMask = 0xFF000000;
            bmp.csType = kColorSpaceSRGB;
        }
        bmp.SetCodec(bmp.compression, unsigned(depth));
        bmp.imageSize = 0;
        pixelsPerMetre(record->metaData, bmp.xPelsPerMeter, bmp.yPelsPerMeter);
        bmp.height = flipped ? -H : H;

        quint32 paletteBytes = 0;
        if (space == ColorSpaceGray) {
            paletteBytes = 1024;
        } else if (space != ColorSpaceRGB) {
            qCritical("FileFormatBMP::Save() : Unsupported color space\n");
            lastError = FormatText("Unsupported color space!");
            return false;
        }
        bmp.dataOffset = kFileHeaderSize + bmp.headerSize + paletteBytes;
        bmp.fileSize = bmp.dataOffset;
        bmp.WriteHeader();
        if (paletteBytes) {
            unsigned char grey[1024];
            for (int i = 0; i < 256; ++i) {
                grey[4 * i] = grey[4 * i + 1] = grey[4 * i + 2] = static_cast<unsigned char>(i);
                grey[4 * i + 3] = 0;
            }
            bmp.WriteBuffer(grey, 1024);
        }

        ProgressDataIsolation isolation(progress);
        ProgressHelper helper(progress);
        helper.setEstimate(H);

        static constexpr Channel kGray[] = {Gray, ChannelListEnd};
        static constexpr Channel kBGR[] = {Blue, Green, Red, ChannelListEnd};
        static constexpr Channel kBGRA[] = {Blue, Green, Red, Alpha, ChannelListEnd};
        PixelFormat format;
        quint64 rowBytes = 0;
        switch (depth) {
        case 8:
            format = PixelFormat(kGray, TypeU8);
            rowBytes = (quint64(W) + 3) / 4 * 4;
            break;
        case 24:
            format = PixelFormat(kBGR, TypeU8);
            rowBytes = (3 * quint64(W) + 3) / 4 * 4;
            break;
        case 32:
            format = PixelFormat(kBGRA, TypeU8);
            rowBytes = 4 * quint64(W);
            break;
        default:
            lastError = FormatText("Unsupported bit depth!");
            return false;
        }
        if (rowBytes > 0x7FFFFFFF)
            throw FileFormatError(FormatText("Image size is not supported!"));

        std::vector<unsigned char> row(std::size_t(rowBytes), 0);
        // Run-length rows hold the pixels only: the row's fill bytes are no pixels of it, and
        // readers that follow the format would take them for the next row's first ones. The
        // end of line after each row stands for them.
        const unsigned encodedBytes = compress ? unsigned(W) : unsigned(rowBytes);
        quint64 written = 0;
        for (int k = 0; k < H; ++k) {
            const int y = flipped ? k : H - 1 - k;
            getData(plane, RectT<int>(0, y, W, y + 1), row.data(), unsigned(rowBytes), format);
            written += quint64(bmp.WriteEncoded(row.data(), encodedBytes));
            helper.NextStep();
        }
        bmp.fileSize = quint32(bmp.dataOffset + written);
        if (!bmp.Seek(0))
            throw FileFormatError::SeekError();
        bmp.WriteHeader();
        return true;
    });
}

} // namespace Nurvo::Document::FileFormat
