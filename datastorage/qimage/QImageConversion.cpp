/*
 * Converts between planes and QImages in both directions. Export picks an 8-bit indexed or a
 * 32-bit image, clears it, then fills it through a colour transform if GetProcessingCMM supplies
 * one and by a direct copy otherwise. Import first brings the image into one of two readable
 * layouts, 8-bit grey or 32-bit, and then writes it either into the plane's existing format or
 * into a new plane that replaces the old. Both conversions return true on every path, so an export
 * that gets no memory shows only as a null image.
 */
#include "datastorage/qimage/QImageConversion.h"

#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/qimage/QImageConversion_p.h"

#include "cmm/profile/cProfile.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace Nurvo::DataStorage {

namespace QImageDetail {

QVector<QRgb> greyRamp()
{
    QVector<QRgb> ramp(256);
    // For i = 128 the entry is 0xFF808080: opaque, with the level in all three colour bytes.
    for (int i = 0; i < 256; ++i)
        ramp[i] = 0xFF000000u | (unsigned(i) * 0x010101u);
    return ramp;
}

// Every entry grey, in any order: Qt 5's QImage::isGrayscale accepts only the identity ramp,
// and inverted or short grey tables must load as grey too.
static bool allGrey(const QVector<QRgb>& table)
{
    return std::all_of(table.begin(), table.end(), [](QRgb c) { return qIsGray(c); });
}

QImage newImage(int width, int height, QImage::Format format, const char* who)
{
    // Any format but Indexed8 is reckoned at 32 bits per pixel.
    const int depth = format == QImage::Format_Indexed8 ? 8 : 32;
    // Rows are padded to 4 bytes: 5 indexed pixels take (40 + 31) / 32 * 4 = 8. Dividing the int
    // limit by height tests the total size without forming a product that could overflow.
    const std::int64_t bytesPerLine = (std::int64_t(width) * depth + 31) / 32 * 4;
    if (width > 0 && height > 0 && bytesPerLine <= std::numeric_limits<int>::max() / height) {
        QImage image(width, height, format);
        if (!image.isNull())
            return image;
    }
    qCritical("%s() : no %d x %d image can be had\n", who, width, height);
    return QImage();
}

ReadableImage readableImage(const QImage& image)
{
    const QImage::Format format = image.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32)
        return {image, PixelFormat::qrgbaFormat()};

    // An empty table passes allGrey too, as all_of is true for an empty range.
    if (format == QImage::Format_Indexed8 && allGrey(image.colorTable())) {
        // Qt shows indices past a short table as black; an empty table counts as the identity.
        const QVector<QRgb> table = image.colorTable();
        std::uint8_t grey[256];
        bool identity = true;
        for (int i = 0; i < 256; ++i) {
            grey[i] = table.isEmpty() ? std::uint8_t(i) : i < table.size() ? std::uint8_t(qRed(table[i])) : 0;
            // identity survives only if each index equals its grey level; an inverted table, with
            // grey[0] = 255, fails at the first entry and has its pixels rewritten below.
            identity = identity && grey[i] == i;
        }
        PixelFormat gray;
        gray.addChannel(Gray, TypeU8);
        if (identity)
            return {image, gray};
        // A deep copy, so the rewriting leaves the caller's pixels alone.
        QImage copy = image.copy();
        const int width = copy.width();
        for (int y = 0; y < copy.height(); ++y) {
            uchar* row = copy.scanLine(y);
            for (int x = 0; x < width; ++x)
                row[x] = grey[row[x]];
        }
        return {copy, gray};
    }

    return {image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32),
            PixelFormat::qrgbaFormat()};
}

} // namespace QImageDetail

namespace {

using QImageDetail::greyRamp;

const QFlags<CMM::eXForm_Flags> kNoDeviceLink(CMM::eXF_NoDeviceLink);

bool holdsRgb(const ChannelSet& set)
{
    return set.contains(Red) || set.contains(Green) || set.contains(Blue);
}

// The colour bytes of a 32-bit image that no conversion wrote: an indexed source shows its
// palette, a grey source or one without colour channels its first channel as grey; CMYK and
// Lab without a transform stay black. A shown Alpha is made opaque.
void fillUnconvertedColours(QImage& image, const PixelPlane& plane, const PixelFormat& source)
{
    const ChannelSet set = source.channels();
    const ChannelSet colours = set.filter(FilterColor);
    Channel shown = ChannelNone;
    if (colours.isEmpty())
        shown = source.channelAt(0);
    else if (colours.count() == 1 && (colours.contains(Gray) || colours.contains(Indexed)))
        shown = colours.first();
    if (shown == ChannelNone)
        return;
    // Without a palette the indices themselves are used as grey levels.
    const DataPalette* palette = shown == Indexed ? plane.palette().get() : nullptr;

    PixelFormat single;
    single.addChannel(shown, TypeU8);
    const int width = image.width();
    const int height = image.height();
    constexpr int Band = 64;
    // Pixels are fetched 64 rows at a time, so the buffer needs width * 64 bytes whatever the
    // height; the last band may be shorter.
    std::vector<std::uint8_t> band(std::size_t(width) * Band);
    for (int y0 = 0; y0 < height; y0 += Band) {
        const int y1 = std::min(height, y0 + Band);
        getData(plane, RectT<int>(0, y0, width, y1), band.data(), unsigned(width), single);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* in = band.data() + std::size_t(y - y0) * std::size_t(width);
            uchar* out = image.scanLine(y);
            for (int x = 0; x < width; ++x, out += 4) {
                if (palette) {
                    const QRgb c = palette->color(in[x]);
                    // The 32-bit formats hold 0xAARRGGBB words, which on a little-endian machine
                    // lie in memory as blue, green, red, alpha.
                    out[0] = uchar(qBlue(c));
                    out[1] = uchar(qGreen(c));
                    out[2] = uchar(qRed(c));
                } else {
                    out[0] = out[1] = out[2] = in[x];
                }
                // Otherwise the same value would act as both grey level and transparency.
                if (shown == Alpha)
                    out[3] = 0xFF;
            }
        }
    }
}

} // namespace

template <>
bool DataStorage2QImage<PixelPlane>(QImage& image, const PixelPlane& plane, bool alwaysRgb)
{
    if (plane.width() < 1 || plane.height() < 1) {
        image = QImage();
        return true;
    }

    PixelFormat source = plane.pixelFormat(FilterColor | FilterSpecial);
    const ChannelSet set = source.channels();
    bool indexed8 = false;
    if (!alwaysRgb) {
        if (set.contains(Indexed)) {
            indexed8 = true;
        } else if (set.contains(Gray)) {
            if (!set.contains(Alpha)) {
                indexed8 = true;
            } else {
                // A constant alpha says nothing worth 32 bits per pixel.
                const DataChannel* alpha = plane.channelReadOnly(Alpha);
                if (alpha && alpha->isMonotone(nullptr)) {
                    // Only source loses Alpha; set still lists it, so the format choice below has
                    // to test indexed8 before Alpha.
                    source.removeChannel(Alpha);
                    indexed8 = true;
                }
            }
        } else if (source.count == 1) {
            // A lone channel of another kind, such as Alpha by itself, is shown as grey levels.
            indexed8 = true;
        }
    }

    const QImage::Format format =
        indexed8 ? QImage::Format_Indexed8 : set.contains(Alpha) ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    QImage result = QImageDetail::newImage(plane.width(), plane.height(), format, "DataStorage2QImage");
    if (result.isNull()) {
        image = QImage();
        return true;
    }

    PixelFormat memory;
    if (indexed8) {
        memory.addChannel(source.channelAt(0), TypeU8);
        if (set.contains(Indexed) && plane.palette()) {
            const DataPalette& palette = *plane.palette();
            // The minimum is taken in 64 bits, before the narrowing to int, and keeps the table
            // within MaxEntries.
            const int count = int(std::min<std::uint64_t>(palette.count(), DataPalette::MaxEntries));
            result.setColorTable(QVector<QRgb>(palette.colors(), palette.colors() + count));
        } else {
            // Also an Indexed channel without a palette: its indices shown as grey levels.
            result.setColorTable(greyRamp());
        }
        result.fill(0);
    } else {
        memory = PixelFormat::qrgbaFormat();
        // Whatever the copy below does not write reads as opaque black, never as old memory.
        result.fill(0xFF000000u);
    }

    const RectT<int> whole(plane.size());
    const SmartPtr<CMM::cProcessing> processing =
        GetProcessingCMM(source, plane.profile(), memory, SmartPtr<CMM::cProfile>(), -1, -1, kNoDeviceLink);
    if (processing) {
        // The image's own row length is passed as the stride, since its rows may be padded beyond
        // the pixels.
        getData(plane, whole, result.bits(), unsigned(result.bytesPerLine()), processing.get());
    } else {
        getData(plane, whole, result.bits(), unsigned(result.bytesPerLine()), memory);
        // A plane without Red, Green and Blue has nothing to copy into the image's colour bytes,
        // which still hold the black of the fill.
        if (!indexed8 && !holdsRgb(set))
            fillUnconvertedColours(result, plane, source);
    }

    image = result;
    return true;
}

template <>
bool QImage2DataStorage<PixelPlane>(PixelPlane& plane, const QImage& image, bool intoFormat, bool addAlpha)
{
    const QImageDetail::ReadableImage readable = QImageDetail::readableImage(image);
    const SizeT<int> size(readable.image.width(), readable.image.height());
    const bool empty = RectT<int>(size).isEmpty();

    if (intoFormat) {
        // The format and profile handed on below are the plane's own, read after the resize, so
        // the image adapts to the plane and not the reverse.
        plane.resize(size, true);
        if (!empty)
            QImageDetail::writeIntoFormat(plane, readable, plane.pixelFormat(FilterColor | FilterSpecial),
                                          plane.profile());
        return true;
    }

    // ownLayout reports through alphaAdded, and writeOwnLayout needs the answer, so the two calls
    // must keep this order.
    bool alphaAdded = false;
    PixelPlane fresh(QImageDetail::ownLayout(readable, addAlpha, alphaAdded), size, SmartPtr<CMM::cProfile>());
    if (!empty)
        QImageDetail::writeOwnLayout(fresh, readable, alphaAdded);
    // Until this swap plane keeps its old contents; afterwards they are released with fresh.
    plane.swap(fresh);
    return true;
}

} // namespace Nurvo::DataStorage
