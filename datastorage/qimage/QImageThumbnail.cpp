/*
 * Renders a channel through a black-to-colour ramp and builds previews of channels and planes. The
 * source's longer side picks the path: a source that fits is converted unscaled, one up to twice
 * the wanted size is converted whole and then scaled, and a larger one is picked down before
 * conversion. The canvas forms express the canvas as a rectangle in source coordinates and pick
 * from that; where they cannot, they build the canvas and hand it to the plain forms. A plane with
 * one channel takes the channel path, unless that channel is Indexed and a palette exists.
 */
#include "datastorage/qimage/QImageThumbnail.h"

#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/qimage/CheatScaled.h"
#include "datastorage/qimage/QImageConversion.h"
#include "datastorage/qimage/QImageConversion_p.h"
#include "datastorage/resample/ScaleData.h"

#include "cmm/profile/cProfile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Nurvo::DataStorage {

namespace {

// Must equal the tile side of DataChannel, as renderTile computes its byte offsets from it.
constexpr int TileSide = 64;

// Ramp entry of one sample. Floats saturate at the ramp's ends (NaN shows black) instead of
// wrapping to the other end.
inline int rampIndex(std::uint8_t v)
{
    return v;
}
inline int rampIndex(std::uint16_t v)
{
    // 65535 is 255 * 257, so the quotient cannot pass entry 255. It truncates: 256 gives 0, 257
    // gives 1.
    return v / 257;
}
inline int rampIndex(double v)
{
    const double scaled = v * 255.0;
    // Negated because NaN fails every ordered comparison: it ends here with zero and the
    // negatives, before the cast to int, which is undefined for it.
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= 255.0)
        return 255;
    // Rounds to nearest: 0.5 scales to 127.5 and gives entry 128. The tests above keep the result
    // within 0 to 255.
    return int(scaled + 0.5);
}
inline int rampIndex(float v)
{
    return rampIndex(double(v));
}

// Copies the valid part of one tile into the image. The rectangle is in image coordinates and must
// lie within a single tile, because its start is reduced modulo the tile side and the pointer then
// just advances along the row. Without asRgb32 the index itself is stored and the image's colour
// table does the mapping.
template <class T>
void renderTile(const unsigned char* tile, const RectT<int>& valid, QImage& image, const QRgb* ramp, bool asRgb32)
{
    for (int y = valid.y0; y < valid.y1; ++y) {
        // With 16-bit samples, y = 70 and x0 = 64 give (6 * 64 + 0) * 2 = 768 bytes into the tile.
        const unsigned char* in = tile + std::size_t((y % TileSide) * TileSide + valid.x0 % TileSide) * sizeof(T);
        uchar* row = image.scanLine(y);
        for (int x = valid.x0; x < valid.x1; ++x, in += sizeof(T)) {
            T sample;
            std::memcpy(&sample, in, sizeof(T));
            const int index = rampIndex(sample);
            if (asRgb32) {
                const QRgb c = ramp[index];
                std::memcpy(row + std::size_t(x) * 4, &c, 4);
            } else {
                row[x] = uchar(index);
            }
        }
    }
}

// The preview size for a source of width x height and a longer side of size.
SizeT<int> thumbnailSize(int width, int height, int size)
{
    const double ratio = double(width) / double(height);
    // 4000 x 3000 at size 100 gives 100 x 75. The lower bound matters for strips: 10000 x 10 would
    // otherwise round to a height of 0.
    if (ratio >= 1.0)
        return {size, std::max(1, int(double(size) / ratio + 0.5))};
    return {std::max(1, int(double(size) * ratio + 0.5)), size};
}

// Whether the source is large enough to be picked down to twice the preview size first.
bool pickDownFirst(int longerSide, int size)
{
    // Doubled in 64 bits, since a size of 2^30 or more would overflow int. At size 100 a longer
    // side of 200 is still converted whole, 201 is picked down.
    return 2 * std::int64_t(size) < longerSide;
}

// A canvas holding its source at `at`, as the rectangle of the source's coordinates that the
// pick reads; false beyond the coordinates scaleData takes (+-2^29), where the canvas is made.
bool canvasInSource(const PointT<int>& at, const SizeT<int>& canvas, RectT<int>& from)
{
    constexpr long long limit = 1LL << 29;
    // The source's top-left is the origin here, so the canvas starts at minus `at`: a source at
    // (10, 20) on a 100 x 50 canvas gives (-10, -20, 90, 30). long long keeps the negation and the
    // sums from overflowing before the limit is tested.
    const long long x0 = -static_cast<long long>(at.x), y0 = -static_cast<long long>(at.y);
    const long long x1 = x0 + canvas.width, y1 = y0 + canvas.height;
    for (long long v : {x0, y0, x1, y1})
        if (v < -limit || v > limit)
            return false;
    from = RectT<int>(int(x0), int(y0), int(x1), int(y1));
    return true;
}

// `from` of the channel picked down to twice the preview size, converted there and halved.
// Picked samples whose source lies outside the channel stay zero, as on a canvas.
void pickDownChannel(QImage& image, const DataChannel& channel, const RectT<int>& from, const QColor& color, int size)
{
    const ChannelType type = channel.type();
    // Returns before anything is allocated, leaving image untouched as DataChannel2QImage does for
    // these types.
    if (type != TypeU8 && type != TypeU16 && type != TypeF32 && type != TypeF64)
        return;
    const SizeT<int> thumb = thumbnailSize(from.width(), from.height(), size);
    // For a 4000 x 3000 rectangle at size 100 this holds 200 x 150 samples, four for each pixel of
    // the 100 x 75 preview.
    DataChannel picked(SizeT<int>(2 * thumb.width, 2 * thumb.height), type);
    scaleData<Nearest>(&picked, &channel, RectT<int>(picked.size()), from);
    QImage full;
    DataChannel2QImage(full, &picked, color, true);
    if (!full.isNull())
        image = CheatScaled_FitToSize(full, size);
}

void pickDownPlane(QImage& image, const PixelPlane& plane, const RectT<int>& from, int size)
{
    const SizeT<int> thumb = thumbnailSize(from.width(), from.height(), size);
    // Each channel keeps its own sample type: planes may mix them (8-bit colour, float alpha).
    const PixelFormat format = plane.pixelFormat(FilterColor | FilterSpecial);
    // The profile and palette go along because the conversion below works on this plane alone: it
    // needs the profile to convert colours and the palette to show indices as colours.
    PixelPlane picked(format, SizeT<int>(2 * thumb.width, 2 * thumb.height), plane.profile());
    picked.setPalette(plane.palette());
    const RectT<int> to(picked.size());
    // All channels use the same two rectangles, so the samples of one picked pixel come from the
    // same source position.
    for (int i = 0; i < format.count; ++i) {
        const Channel id = format.channelAt(i);
        scaleData<Nearest>(picked.channelWriteOnly(id), plane.channelReadOnly(id), to, from);
    }
    QImage full;
    DataStorage2QImage(full, picked, true);
    image = CheatScaled_FitToSize(full, size);
}

} // namespace

void DataChannel2QImage(QImage& image, const DataChannel* channel, const QColor& color, bool asRgb32)
{
    if (!channel || channel->width() < 1 || channel->height() < 1) {
        image = QImage();
        return;
    }
    const ChannelType type = channel->type();
    // Tested before image is assigned, which is what leaves it untouched for other types.
    if (type != TypeU8 && type != TypeU16 && type != TypeF32 && type != TypeF64)
        return;

    QRgb ramp[256];
    const int r = color.red(), g = color.green(), b = color.blue();
    // Adding 127 before the division rounds to nearest: a red of 128 gives (127 + 128) / 255 = 1
    // at entry 1, and entry 255 returns the colour itself. The colour's alpha is not used.
    for (int i = 0; i < 256; ++i)
        ramp[i] = qRgb((127 + i * r) / 255, (127 + i * g) / 255, (127 + i * b) / 255);

    QImage result = QImageDetail::newImage(channel->width(), channel->height(),
                                           asRgb32 ? QImage::Format_RGB32 : QImage::Format_Indexed8, "DataChannel2QImage");
    if (result.isNull()) {
        image = QImage();
        return;
    }
    if (!asRgb32)
        result.setColorTable(QVector<QRgb>(ramp, ramp + 256));

    DataChannel::TileReadOnly reader(channel);
    for (int index = 0; index < channel->tileCount(); ++index) {
        reader.switchTo(index);
        if (!reader.bytes())
            continue;
        // Tiles on the right and bottom edges may reach past the channel: at width 100 the second
        // column covers only x 64 to 99. Writing the full tile would overrun the image rows.
        const RectT<int> valid = channel->tileValidRect(index);
        switch (type) {
        case TypeU8:
            renderTile<std::uint8_t>(reader.bytes(), valid, result, ramp, asRgb32);
            break;
        case TypeU16:
            renderTile<std::uint16_t>(reader.bytes(), valid, result, ramp, asRgb32);
            break;
        case TypeF32:
            renderTile<float>(reader.bytes(), valid, result, ramp, asRgb32);
            break;
        // Only TypeF64 can arrive here, as the type test above has returned for the rest.
        default:
            renderTile<double>(reader.bytes(), valid, result, ramp, asRgb32);
            break;
        }
    }
    image = result;
}

bool ThumbnailToQImage(QImage& image, const DataChannel* channel, const QColor& color, int size)
{
    if (!channel || size < 1) {
        image = QImage();
        return true;
    }
    const int longer = std::max(channel->width(), channel->height());
    // Also takes channels with no samples, whose longer side is 0, so thumbnailSize is not reached
    // with them.
    if (size >= longer) {
        DataChannel2QImage(image, channel, color, true);
        return true;
    }
    if (pickDownFirst(longer, size)) {
        pickDownChannel(image, *channel, RectT<int>(channel->size()), color, size);
        return true;
    }
    QImage full;
    DataChannel2QImage(full, channel, color, true);
    if (!full.isNull())
        image = CheatScaled_FitToSize(full, size);
    return true;
}

bool ThumbnailToQImage(QImage& image, const DataChannel* channel, const PointT<int>& at, const SizeT<int>& canvas,
                       const QColor& color, int size)
{
    if (!channel || size < 1) {
        image = QImage();
        return true;
    }
    const int longer = std::max(canvas.width, canvas.height);
    RectT<int> from;
    // The order matters: `from` is filled only by canvasInSource, and a canvas that fits the
    // preview must come out unscaled.
    if (size < longer && pickDownFirst(longer, size) && canvasInSource(at, canvas, from)) {
        pickDownChannel(image, *channel, from, color, size);
        return true;
    }
    // Sized to the canvas, so the plain form below chooses its path by the same longer side.
    DataChannel placed(canvas, channel->type());
    tRegion<int> all;
    all = RectT<int>(channel->size());
    copy(placed, *channel, all, at);
    return ThumbnailToQImage(image, &placed, color, size);
}

bool ThumbnailToQImage(QImage& image, const PixelPlane& plane, int size)
{
    // A lone channel shows white on black; a lone Indexed channel with a palette shows its
    // colours instead, as its indices mean nothing as grey levels.
    const ChannelSet all = plane.channelSet(FilterAll);
    // Counted over all channels, so a colour channel with an alpha beside it does not qualify and
    // is rendered as a plane.
    if (all.count() == 1 && !(all.first() == Indexed && plane.palette()))
        return ThumbnailToQImage(image, plane.channelReadOnly(all.first()), QColor(Qt::white), size);
    if (size < 1) {
        image = QImage();
        return true;
    }
    const int longer = std::max(plane.width(), plane.height());
    if (size >= longer)
        return DataStorage2QImage(image, plane, true);

    if (pickDownFirst(longer, size)) {
        pickDownPlane(image, plane, RectT<int>(plane.size()), size);
        return true;
    }
    QImage full;
    DataStorage2QImage(full, plane, true);
    image = CheatScaled_FitToSize(full, size);
    return true;
}

bool ThumbnailToQImage(QImage& image, const PixelPlane& plane, const PointT<int>& at, const SizeT<int>& canvas,
                       int size)
{
    const ChannelSet all = plane.channelSet(FilterAll);
    if (all.count() == 1 && !(all.first() == Indexed && plane.palette()))
        return ThumbnailToQImage(image, plane.channelReadOnly(all.first()), at, canvas, QColor(Qt::white), size);
    if (size < 1) {
        image = QImage();
        return true;
    }
    const int longer = std::max(canvas.width, canvas.height);
    RectT<int> from;
    if (size < longer && pickDownFirst(longer, size) && canvasInSource(at, canvas, from)) {
        pickDownPlane(image, plane, from, size);
        return true;
    }
    // Made with all channels because the loop below dereferences the target channel for each id of
    // the source. The palette must be set too: without it the plain form would show a lone Indexed
    // channel as grey levels.
    PixelPlane placed(plane.pixelFormat(FilterAll), canvas, plane.profile());
    placed.setPalette(plane.palette());
    tRegion<int> whole;
    whole = RectT<int>(plane.size());
    for (Channel id : all)
        copy(*placed.channelReadWrite(id), *plane.channelReadOnly(id), whole, at);
    return ThumbnailToQImage(image, placed, size);
}

} // namespace Nurvo::DataStorage
