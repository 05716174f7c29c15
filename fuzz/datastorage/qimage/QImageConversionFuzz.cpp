// QImages built from untrusted bytes (as image readers hand them over: any format, any colour
// table, indices past the table) loaded into planes and pyramids and rendered back, with
// thumbnails and quick rescaling: no sanitizer report, no hang, no allocation beyond the image.
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/pyramid/DataPyramid.h"
#include "datastorage/qimage/CheatScaled.h"
#include "datastorage/qimage/QImageConversion.h"
#include "datastorage/qimage/QImageThumbnail.h"

#include "cmm/profile/cProfile.h"

#include <QImage>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Nurvo::DataStorage;

namespace {

void Quiet(QtMsgType type, const QMessageLogContext&, const QString&)
{
    // Other messages are dropped; a fatal one must still end the process so that the fuzzer
    // records it.
    if (type == QtFatalMsg)
        abort();
}

const QImage::Format kFormats[] = {
    QImage::Format_Indexed8, QImage::Format_RGB32,     QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
    QImage::Format_Grayscale8, QImage::Format_Mono,    QImage::Format_RGB16,  QImage::Format_RGB888,
    QImage::Format_Alpha8,   QImage::Format_RGBA64,
};

} // namespace

// The input is five header bytes, then colour table entries for Indexed8 only, then pixel rows;
// what is left over is ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The static initialiser installs the handler once, on the first input.
    static const bool quiet = (qInstallMessageHandler(Quiet), true);
    (void)quiet;
    if (size < 5)
        return 0;
    const QImage::Format format = kFormats[data[0] % (sizeof(kFormats) / sizeof(kFormats[0]))];
    // The sides run from 1 to 96, never 0: byte 95 gives 96 and byte 96 gives 1.
    const int width = data[1] % 96 + 1;
    const int height = data[2] % 96 + 1;
    // At most 255 entries, so pixel index 255 is past the table whatever its size.
    const int tableSize = data[3];
    // Steps share these bits: 0x30 asks for a grey table, passes 2 to the thumbnail and 4 to the
    // final fit.
    const std::uint8_t flags = data[4];
    data += 5;
    size -= 5;

    QImage image(width, height, format);
    if (format == QImage::Format_Indexed8) {
        QVector<QRgb> table(tableSize);
        // Entries the input cannot fill stay 0. With a table of 10 and 22 bytes left, 5 entries
        // are copied and 2 bytes remain for the pixels.
        const std::size_t entries = std::min<std::size_t>(std::size_t(tableSize), size / 4);
        for (std::size_t i = 0; i < entries; ++i)
            std::memcpy(&table[int(i)], data + i * 4, 4);
        if (flags & 0x10) // a grey table of the given size
            for (int i = 0; i < tableSize; ++i)
                table[i] = qRgb(table[i] & 0xFF, table[i] & 0xFF, table[i] & 0xFF);
        image.setColorTable(table);
        data += entries * 4;
        size -= entries * 4;
    }
    const std::size_t rowBytes = std::size_t(image.bytesPerLine());
    for (int y = 0; y < height; ++y) {
        const std::size_t n = std::min(rowBytes, size);
        // The whole line is filled first, padding included, because QImage leaves new pixels
        // uninitialised and the input may run out in mid-image.
        std::memset(image.scanLine(y), 0x5A, rowBytes);
        std::memcpy(image.scanLine(y), data, n);
        data += n;
        size -= n;
    }

    PixelPlane plane;
    QImage2DataStorage(plane, image, false, (flags & 1) != 0);
    QImage back;
    DataStorage2QImage(back, plane, (flags & 2) != 0);
    QImage thumb;
    ThumbnailToQImage(thumb, plane, 1 + (flags >> 5));

    // Starts at 3 by 3 in 16-bit CMYK whatever the image is, so the load meets a plane that
    // already has another layout.
    PixelPlane cmyk(ChannelSet::standardChannels(ColorSpaceCMYK, (flags & 4) != 0), TypeU16, SizeT<int>(3, 3),
                    PixelPlane::ProfilePtr());
    QImage2DataStorage(cmyk, image, true, false);
    DataStorage2QImage(back, cmyk, false);

    DataPyramid pyramid;
    QImage2DataStorage(pyramid, image, (flags & 8) != 0, (flags & 1) != 0);
    if (pyramid.levelCount() > 0)
        DataStorage2QImage(back, pyramid.level(pyramid.levelCount() - 1), (flags & 2) != 0);

    // Either target side can be 0: width 2 with the low three flag bits clear, or height 1.
    const QImage scaled = CheatScaled(image, width / 3 + (flags & 7), height / 2);
    (void)CheatScaled_FitToSize(scaled, 1 + (flags >> 4));
    return 0;
}
