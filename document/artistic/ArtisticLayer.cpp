/*
 * Renders a layer of two-colour background, canvas texture and lit paint into one pixel plane, and
 * keeps that plane and the paint data in step when the layer moves, is transformed or must match
 * the document. UpdateRasterPlane builds the pixels bottom up in a byte buffer: background first,
 * then per pixel the texture and paint normals, lighting and blending, and finally a copy into the
 * rendered plane. The layer keeps all of this in a holder that copies of the layer share, so
 * changes go through rwDataHolder and exclusiveData. rwDataHolder also marks the opacity bounds
 * dirty, which is why callers read the bounds before asking for it.
 */
#include "document/artistic/ArtisticLayer.h"
#include "document/panels/ArtisticLayerUI.h"

#include "datastorage/affine/AffineTransform.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerVisitor.h"
#include "document/model/RasterGeometry.h"
#include "document/model/tBufferMgr.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace Nurvo::Document {

using DataStorage::Alpha;
using DataStorage::Blue;
using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::Green;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::Red;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

namespace {

// Has to equal the tile edge of the data channels: alphaZeroIn divides pixel coordinates by it to
// get the tile numbers it hands to tileIndex.
constexpr int kTile = 64;

// Four bytes per pixel with alpha at offset 3. The render buffers index their bytes by this
// layout, so the channel list and the index arithmetic in UpdateRasterPlane must change together.
const PixelFormat& rgbaFormat()
{
    static const PixelFormat format(ChannelSet{Red, Green, Blue, Alpha}, DataStorage::TypeU8);
    return format;
}

// Three bytes per pixel, for converting the background colours: the fourth byte of the receiving
// arrays is not part of the format.
const PixelFormat& rgbFormat()
{
    static const PixelFormat format(ChannelSet{Red, Green, Blue}, DataStorage::TypeU8);
    return format;
}

bool hasArea(const SizeT<int>& size)
{
    return size.width > 0 && size.height > 0;
}

int roundAway(double v)
{
    return int(std::lround(v)); // lround rounds halves away from zero
}

// Rounds first and clamps afterwards, so 254.5 gives 255 and -0.5 becomes -1 and then 0.
unsigned char clampByte(double v)
{
    return static_cast<unsigned char>(std::min(255, std::max(0, roundAway(v))));
}

// Scales the vector to length 1 in place. A vector shorter than about 0.003 (squared length below
// 1e-5) has no usable direction and becomes the flat normal 0, 0, 1, which also keeps the division
// away from zero.
void normalise(float n[3])
{
    const float len2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    if (len2 < 1e-5f) {
        n[0] = n[1] = 0;
        n[2] = 1;
        return;
    }
    const float len = std::sqrt(len2);
    n[0] /= len;
    n[1] /= len;
    n[2] /= len;
}

// Grows the rectangle outwards to multiples of 64. Integer division truncates towards zero, so
// negative values need their own branch: -1 goes down to -64, not to 0. The upper edge is
// exclusive: 64 stays 64 and 65 becomes 128.
RectT<int> tileAligned(const RectT<int>& r)
{
    auto down = [](int v) { return v >= 0 ? v / kTile * kTile : -((-v + kTile - 1) / kTile) * kTile; };
    auto up = [&](int v) { return down(v + kTile - 1); };
    return RectT<int>(down(r.x0), down(r.y0), up(r.x1), up(r.y1));
}

// True when every tile of the alpha channel meeting `area` holds uniform 0, read from the tile
// records without touching pixels where possible.
bool alphaZeroIn(const DataChannel& alpha, const RectT<int>& area)
{
    // Clipping makes the coordinates non-negative, so the plain divisions below give the right
    // tile numbers. An area wholly outside the channel holds no paint.
    const RectT<int> r = area & RectT<int>(alpha.size());
    if (r.isEmpty())
        return true;
    // The lower right edge is exclusive, hence the - 1: y1 = 64 ends in tile 0, y1 = 65 in tile 1.
    for (int ty = r.y0 / kTile; ty <= (r.y1 - 1) / kTile; ++ty)
        for (int tx = r.x0 / kTile; tx <= (r.x1 - 1) / kTile; ++tx) {
            // A tile with mixed values counts as paint even if its pixels inside the area are all
            // 0. That can cost an unneeded render but never drops paint.
            const int index = alpha.tileIndex(tx, ty);
            if (!alpha.isTileMonotone(index))
                return false;
            // One element of the channel's own depth: a paint plane read from a file may hold
            // 16-bit or float samples. Any set byte counts as paint (a float -0 only costs a
            // render).
            unsigned char value[256] = {};
            alpha.getTileMonotoneValue(index, value);
            unsigned char* const end = value + std::min<std::size_t>(std::size_t(alpha.elementSize()), sizeof value);
            if (std::any_of(value, end, [](unsigned char b) { return b != 0; }))
                return false;
        }
    return true;
}

// The diagonal blend of two colours between the corners the transition sets, dithered by at most
// 0.4 of a level. The dither comes from a generator of the render's own with a fixed seed, so
// renders running at the same time stay deterministic; pixels are visited tile by tile, row by
// row inside a tile, as the tile framework walks them.
void MakeTransitionColors(unsigned char* rgba, const RectT<int>& rect, const SizeT<int>& planeSize,
                          const unsigned char first[4], const unsigned char second[4], float transition)
{
    const int W = planeSize.width, H = planeSize.height;
    // A value from a damaged file must not push the corners out of integer range.
    transition = std::isfinite(transition) ? std::min(1.0f, std::max(-1.0f, transition)) : 0.0f;
    // A positive transition moves the start corner inwards, a negative one the end corner. With W
    // = 101, 0.5 gives columns 50 to 100 and -0.5 gives 0 to 50; 0 spans the whole plane. Before
    // the start corner the first colour is pure, beyond the end corner the second.
    const double d = transition > 0 ? transition : 0.0;
    const double e = transition < 0 ? 1.0 + transition : 1.0;
    int x0 = roundAway((W - 2) * d), x1 = roundAway((W - 1) * e);
    int y0 = roundAway((H - 2) * d), y1 = roundAway((H - 1) * e);
    // Keeps the divisors below at 1 or more. A transition of -1 puts both corners at 0, and so
    // does a plane one pixel wide; the start then becomes -1.
    if (x0 >= x1)
        x0 = x1 - 1;
    if (y0 >= y1)
        y0 = y1 - 1;
    std::minstd_rand random(1);
    const int stride = (rect.x1 - rect.x0) * 4;
    for (int ty = rect.y0; ty < rect.y1; ty += kTile)
        for (int tx = rect.x0; tx < rect.x1; tx += kTile)
            for (int y = ty; y < std::min(ty + kTile, rect.y1); ++y)
                for (int x = tx; x < std::min(tx + kTile, rect.x1); ++x) {
                    // The mean of the horizontal and vertical progress, which makes the blend
                    // diagonal. It is measured in plane coordinates, so a partial render computes
                    // the same t for a pixel as a full one.
                    double t = (double(y - y0) / (y1 - y0) + double(x - x0) / (x1 - x0)) * 0.5;
                    t = std::min(1.0, std::max(0.0, t));
                    // One of eleven steps from -0.4 to 0.4, used for all three channels of the
                    // pixel. It stays below half a level, so a channel whose blend is a whole
                    // number, as in the pure colour zones, is unchanged after rounding.
                    const double n = (int(random() % 11) - 5) / 5.0 * 0.4;
                    unsigned char* p = rgba + (y - rect.y0) * stride + (x - rect.x0) * 4;
                    // The alpha byte is left alone; the caller sets it from the opacity.
                    for (int c = 0; c < 3; ++c)
                        p[c] = clampByte(second[c] * t + first[c] * (1 - t) + n);
                }
}

} // namespace

// A vector of length 1 pointing left, up and out of the canvas, as rows count downwards. Slopes
// facing the upper left therefore turn lighter.
const float* ArtisticLightDirection()
{
    static const float light[3] = {-0.3993177f, -0.6916387f, 0.6018150f};
    return light;
}

// Changes only the brightness of the colour and keeps its chroma, by going through luma and two
// colour differences and back. Both vectors are expected at length 1, and the colour is in 0..1.
void ShadeByNormal(const float light[3], const float normal[3], float rgb[3])
{
    // k is the diffuse part, cut to 0 for slopes turned away from the light. z is the upward
    // component of the light mirrored at the normal, so the highlight is strongest where the
    // mirrored light points straight at the viewer.
    const float k = std::max(0.0f, normal[0] * light[0] + normal[1] * light[1] + normal[2] * light[2]);
    const float z = std::max(0.0f, 2 * k * normal[2] - light[2]);
    const float red = rgb[0], green = rgb[1], blue = rgb[2];
    // 0.602 is k for the flat normal, so a level surface keeps its colour almost exactly, while
    // slopes gain or lose up to half of the difference in k.
    float Y = 0.299f * red + 0.587f * green + 0.114f * blue + (k - 0.602f) * 0.5f;
    // The power keeps the highlight narrow: at the flat normal z is about 0.6 and adds practically
    // nothing. Its strength is bounded by the room left up to white and by 0.8 of the luma, so
    // dark paint gets only a weak shine.
    if (z > 0)
        Y += std::pow(z, 32.0f) * std::min(1 - Y, 0.8f * Y);
    const float Cr = 0.5f * red - 0.41869f * green - 0.08131f * blue;
    const float Cb = -0.16874f * red - 0.33126f * green + 0.5f * blue;
    rgb[0] = std::min(1.0f, std::max(0.0f, Y + 1.402f * Cr));
    rgb[1] = std::min(1.0f, std::max(0.0f, Y - 0.34414f * Cb - 0.71414f * Cr));
    rgb[2] = std::min(1.0f, std::max(0.0f, Y + 1.772f * Cb));
}

ArtisticLayer::sDataHolder::sDataHolder() : color1(QColor(Qt::white)), color2(QColor(Qt::lightGray)) {}

// Copies the pointers to texture and paint, not what they point to. The UpdateInternal methods
// therefore build new planes and swap the pointers instead of writing into the old ones, which
// another holder may still use.
ArtisticLayer::sDataHolder::sDataHolder(const sDataHolder& other)
    : RefCounted<MultiThreadedLocks>(other), plane(other.plane), options(other.options),
      textureScale(other.textureScale), textureRelief(other.textureRelief), texture(other.texture),
      opacity(other.opacity), color1(other.color1), color2(other.color2), transition(other.transition),
      paint(other.paint), paintHeight(other.paintHeight), paintExtra(other.paintExtra)
{
}

ArtisticLayer::sDataHolder::~sDataHolder() = default;

// Renders the requested part of the plane from the holder's settings and paint; the rest of the
// plane stays as it is. The plane must already have its final size, because all coordinates here
// are plane coordinates.
void ArtisticLayer::sDataHolder::UpdateRasterPlane(const RectT<int>& requested, Buffers& buffers)
{
    const RectT<int> area = requested & RectT<int>(plane.size());
    if (area.isEmpty())
        return;
    const bool paintPresent = paint && hasArea(paint->size()) && paint->hasChannel(Alpha);
    // The cheap tile test decides whether any paint work is needed. Paint that exists but is
    // absent from this area must not stop the shortcut below.
    const bool paintInArea = paintPresent && !alphaZeroIn(*paint->channelReadOnly(Alpha), area);
    const bool textureUsable = texture && hasArea(texture->size());
    const bool background = (options & OptionBackground) != 0;
    // Without paint here, nothing can show if no option is set, if the background is fully
    // transparent, or if the texture is wanted but has no pixels. The area is then just reset,
    // without allocating the working buffers.
    if (!paintInArea &&
        (options == 0 || (background && std::fabs(opacity) <= 1e-6f) ||
         ((options & OptionTexture) && !textureUsable))) {
        DataStorage::fill(plane, area, nullptr, plane.pixelFormat(DataStorage::FilterAll));
        return;
    }

    PixelPlane* work = buffers.Get(QStringLiteral("cachePP"), DataStorage::TypeU8, plane.size(),
                                   ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, true), true);
    // The working plane holds the colours in the rendered plane's profile when that is an RGB
    // one, so the final copy converts nothing in the common case.
    const bool rgbPlane = plane.hasChannel(Red) && plane.hasChannel(Green) && plane.hasChannel(Blue);
    work->setProfile(rgbPlane && plane.profile() ? plane.profile() : CMM::cProfile::Create_sRGB());

    // Whole tiles, cut at the plane's edge, are prepared even for a small area, so the dither loop
    // starts on tile borders. The buffer's first pixel is a64.x0, a64.y0, not the corner of the
    // requested area.
    const RectT<int> a64 = tileAligned(area) & RectT<int>(plane.size());
    const int bw = a64.x1 - a64.x0, bh = a64.y1 - a64.y0;
    std::vector<unsigned char> rgba(std::size_t(bw) * std::size_t(bh) * 4u, 0);
    // Otherwise the buffer keeps its zeros, which the blending below reads as no background.
    if (background && opacity > 0) {
        unsigned char first[4] = {0, 0, 0, 255}, second[4] = {0, 0, 0, 255};
        color1.ConvertTo(rgbFormat(), work->profile(), first);
        color2.ConvertTo(rgbFormat(), work->profile(), second);
        // At the two ends of the range one colour fills everything, so the blend and its dither
        // are skipped.
        if (transition == 1.0f || transition == -1.0f) {
            const unsigned char* c = transition == 1.0f ? first : second;
            for (std::size_t i = 0; i < rgba.size(); i += 4)
                std::copy(c, c + 3, &rgba[i]);
        } else {
            MakeTransitionColors(rgba.data(), a64, plane.size(), first, second, transition);
        }
        // Opacity is cut at 1 before scaling; 0.5 gives 127.5 and so alpha 128.
        const unsigned char alpha = clampByte(std::min(1.0f, opacity) * 255.0);
        for (std::size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = alpha;
    }

    // With neither texture nor paint the buffer already holds the finished background and the
    // pixel loop is skipped.
    const bool withTexture = (options & OptionTexture) && textureUsable;
    if (withTexture || paintInArea) {
        // The canvas texture, read tiled at x / scale.
        const unsigned char* tex = nullptr;
        int tw = 0, th = 0;
        if (withTexture) {
            tw = texture->width();
            th = texture->height();
            unsigned char* raw = buffers.Get<unsigned char>(QStringLiteral("textureBumpBuff"),
                                                            (unsigned long)tw * (unsigned long)th);
            DataStorage::getData(*texture, RectT<int>(texture->size()), raw, unsigned(tw));
            tex = raw;
        }
        // Paint colour over the area and heights over the area grown by one pixel.
        const int aw = area.x1 - area.x0, ah = area.y1 - area.y0;
        std::vector<unsigned char> paintPixels;
        std::vector<float> heights;
        // The normals need the left, right, upper and lower neighbours, also for pixels on the
        // area's edge. At the plane's border this rectangle starts at -1.
        RectT<int> grown(area.x0 - 1, area.y0 - 1, area.x1 + 1, area.y1 + 1);
        const int gw = aw + 2;
        if (paintPresent) {
            paintPixels.assign(std::size_t(aw) * std::size_t(ah) * 4u, 0);
            DataStorage::getData(*paint, area, paintPixels.data(), unsigned(aw * 4), rgbaFormat());
            // Cells outside the height channel keep 0. The read below is shifted to match: for an
            // area starting at column 0 the height of column 0 lands in buffer column 1.
            heights.assign(std::size_t(gw) * std::size_t(ah + 2), 0.0f);
            if (paintHeight && hasArea(paintHeight->size()) && paintHeight->type() == DataStorage::TypeF32) {
                const RectT<int> have = grown & RectT<int>(paintHeight->size());
                if (!have.isEmpty())
                    DataStorage::getData(*paintHeight, have,
                                         &heights[std::size_t(have.y0 - grown.y0) * gw + (have.x0 - grown.x0)],
                                         unsigned(gw * sizeof(float)));
            }
        }
        const int hw = paintHeight ? paintHeight->width() : 0, hh = paintHeight ? paintHeight->height() : 0;
        // Reads the height at x, y shifted by ox, oy, in plane coordinates. Without a height
        // channel hw and hh are 0 and the result is 0, so the paint is lit as a flat surface.
        auto heightAt = [&](int x, int y, int ox, int oy) {
            // At the outer border the pixel's own height stands in for the missing neighbour.
            if (x + ox < 0 || y + oy < 0 || x + ox >= hw || y + oy >= hh)
                ox = oy = 0;
            if (x < 0 || y < 0 || x >= hw || y >= hh)
                return 0.0f;
            return heights[std::size_t(y + oy - grown.y0) * gw + std::size_t(x + ox - grown.x0)];
        };
        // Repeats the texture endlessly: at scale 2, column 5 reads texel 3 (2.5 rounded) before
        // wrapping. The remainder of a negative number is negative in C++, as for the neighbour at
        // -1, hence the added width or height.
        auto texAt = [&](double vx, double vy) {
            const double s = textureScale > 0 ? textureScale : 1.0;
            long ix = std::lround(vx / s) % tw, iy = std::lround(vy / s) % th;
            if (ix < 0)
                ix += tw;
            if (iy < 0)
                iy += th;
            return float(tex[std::size_t(iy) * std::size_t(tw) + std::size_t(ix)]);
        };
        const float* light = ArtisticLightDirection();
        for (int y = area.y0; y < area.y1; ++y)
            for (int x = area.x0; x < area.x1; ++x) {
                unsigned char* bg = &rgba[(std::size_t(y - a64.y0) * bw + std::size_t(x - a64.x0)) * 4u];
                const unsigned char* pp =
                    paintPresent ? &paintPixels[(std::size_t(y - area.y0) * aw + std::size_t(x - area.x0)) * 4u]
                                 : nullptr;
                const int pa = pp ? pp[3] : 0;
                const int ba = bg[3];
                // Plain background without texture needs no lighting and keeps its bytes.
                if (pa == 0 && !tex)
                    continue;
                float nt[3] = {0, 0, 1};
                const bool relief = tex && textureRelief > 0 && (pa != 0 || ba != 0);
                if (relief) {
                    // A rise towards the right tilts the normal to the left. The fixed third
                    // component shrinks as the relief grows: at relief 1 a full 255 step leans by
                    // 45 degrees, at relief 2 by more.
                    nt[0] = texAt(x - 1, y) - texAt(x + 1, y);
                    nt[1] = texAt(x, y - 1) - texAt(x, y + 1);
                    nt[2] = 255.0f / textureRelief;
                    normalise(nt);
                }
                int shaded[3] = {0, 0, 0};
                if (pa != 0) {
                    float nh[3] = {heightAt(x, y, -1, 0) - heightAt(x, y, 1, 0),
                                   heightAt(x, y, 0, -1) - heightAt(x, y, 0, 1), 1.0f};
                    normalise(nh);
                    float n[3] = {nh[0], nh[1], nh[2]};
                    if (relief) {
                        // Adds the two tilts. A flat texture normal 0, 0, 1 leaves the paint
                        // normal as it is, and a flat paint normal leaves the texture's.
                        n[0] = nt[0] + nh[0];
                        n[1] = nt[1] + nh[1];
                        n[2] = nt[2] - 1 + nh[2];
                        normalise(n);
                    }
                    float rgb[3] = {pp[0] / 255.0f, pp[1] / 255.0f, pp[2] / 255.0f};
                    ShadeByNormal(light, n, rgb);
                    for (int c = 0; c < 3; ++c)
                        shaded[c] = clampByte(rgb[c] * 255.0);
                }
                // Paint over a visible background. Fully opaque paint, or no background, takes the
                // other branch, where the shaded paint and its alpha are the whole result; with
                // neither present the pixel becomes all zero.
                if (pa != 255 && ba != 0) {
                    int back[3] = {bg[0], bg[1], bg[2]};
                    if (tex) {
                        float rgb[3] = {bg[0] / 255.0f, bg[1] / 255.0f, bg[2] / 255.0f};
                        ShadeByNormal(light, nt, rgb);
                        for (int c = 0; c < 3; ++c)
                            back[c] = clampByte(rgb[c] * 255.0);
                    }
                    // Normal "over" blending with unpremultiplied colours. Paint 200 at alpha 128
                    // over an opaque background of 100 gives alpha 255 and (25600 + 12700) / 255 =
                    // 150. Since ba is at least 1 here, alpha cannot be 0 as the divisor.
                    const int alpha = pa + ba - (ba * pa) / 255;
                    for (int c = 0; c < 3; ++c)
                        bg[c] = static_cast<unsigned char>(
                            std::min(255, (pa * shaded[c] + (back[c] * (255 - pa) * ba) / 255) / alpha));
                    bg[3] = static_cast<unsigned char>(alpha);
                } else {
                    for (int c = 0; c < 3; ++c)
                        bg[c] = static_cast<unsigned char>(shaded[c]);
                    bg[3] = static_cast<unsigned char>(pa);
                }
            }
    }
    DataStorage::setData(*work, a64, rgba.data(), unsigned(bw * 4), rgbaFormat());
    // Only the requested area goes to the rendered plane; the extra tile margin stays in the
    // working plane.
    DataStorage::copy(plane, *work, area, PointT<int>(area.x0, area.y0));
}

// Moves paint, heights and extra channel into new storage of the given size: the content inside
// bounds lands at position. The rendered plane is not touched, so the caller must move it by the
// same values or the two drift apart.
void ArtisticLayer::sDataHolder::UpdateInternal(const SizeT<int>& size, const RectT<int>& bounds,
                                                const PointT<int>& position)
{
    if (!hasArea(size)) {
        paint.reset();
        paintHeight.reset();
        paintExtra.reset();
        return;
    }
    if (paint && hasArea(paint->size())) {
        SharedPtr<PixelPlane> moved(
            new PixelPlane(paint->pixelFormat(DataStorage::FilterAll), size, paint->profile()));
        DataStorage::copy(*moved, *paint, bounds, position);
        paint = moved;
    }
    for (SharedPtr<DataChannel>* item : {&paintHeight, &paintExtra}) {
        if (!*item || !hasArea((*item)->size()))
            continue;
        SharedPtr<DataChannel> moved(new DataChannel(size, (*item)->type()));
        moved->copy(**item, bounds, position);
        *item = moved;
    }
}

// Resamples the source's paint data into this holder. The rendered plane is left to the caller,
// which has to replace it and render again.
void ArtisticLayer::sDataHolder::UpdateInternal(const sDataHolder* source, const SizeT<int>& size,
                                                const RectT<int>& destination, const tAffineTransform<double>& matrix,
                                                int method, DataStorage::ProgressData* progress)
{
    if (!hasArea(size) || !source) {
        paint.reset();
        paintHeight.reset();
        paintExtra.reset();
        return;
    }
    const bool withPaint = source->paint && hasArea(source->paint->size());
    const bool withHeight = source->paintHeight && hasArea(source->paintHeight->size());
    const bool withExtra = source->paintExtra && hasArea(source->paintExtra->size());
    // Shares the progress equally among the items present: with paint and heights only, each gets
    // one half. The divisions run only for an item that exists, so the count is then at least 1.
    const int items = int(withPaint) + int(withHeight) + int(withExtra);
    auto canceled = [&] { return progress && progress->isCanceled(); };
    if (withPaint) {
        if (progress)
            progress->setComplexity(1.0 / items);
        DataStorage::ProgressDataIsolation isolation(progress);
        const PixelPlane& from = *source->paint;
        SharedPtr<PixelPlane> made(new PixelPlane(from.pixelFormat(DataStorage::FilterAll), size, from.profile()));
        DataStorage::affineTransform(from, *made, destination, matrix, method, progress);
        // A cancelled item is dropped before it is stored, so no half-filled plane ends up in the
        // holder. Items finished earlier have already been stored.
        if (canceled())
            return;
        paint = made;
    }
    struct Item
    {
        const SharedPtr<DataChannel>* from;
        SharedPtr<DataChannel>* to;
        bool clamp;
    };
    // Heights are not limited to 0..1: their bicubic sampling must not clamp.
    const Item channels[] = {{withHeight ? &source->paintHeight : nullptr, &paintHeight, false},
                             {withExtra ? &source->paintExtra : nullptr, &paintExtra, true}};
    for (const Item& item : channels) {
        if (!item.from)
            continue;
        if (progress)
            progress->setComplexity(1.0 / items);
        DataStorage::ProgressDataIsolation isolation(progress);
        const DataChannel& from = **item.from;
        SharedPtr<DataChannel> made(new DataChannel(size, from.type()));
        // Float channels call the bicubic version directly because only this call passes the clamp
        // flag; other sample types and methods use the general transform.
        if (method == 2 && from.type() == DataStorage::TypeF32)
            DataStorage::bicubicTransform<float>(from, *made, destination, matrix, progress, 0.0f, item.clamp);
        else
            DataStorage::affineTransform(from, *made, destination, matrix, method, progress);
        if (canceled())
            return;
        *item.to = made;
    }
}

ArtisticLayer::ArtisticLayer()
{
    setObjectName(QStringLiteral("ArtisticLayer"));
}

// Shares the holder with the other layer; a copy's pixels separate only when one of them is
// changed through exclusiveData.
ArtisticLayer::ArtisticLayer(const ArtisticLayer& other) : Layer(other), m_dataHolder(other.m_dataHolder) {}

ArtisticLayer::~ArtisticLayer() = default;

Scriptable* ArtisticLayer::Clone() const
{
    return new ArtisticLayer(*this);
}

KindFlagSet ArtisticLayer::KindFlags() const
{
    return KindOwnPlane | KindGenerated;
}

void ArtisticLayer::Translate(const PointT<int>& delta, const SizeT<int>& documentSize, Buffers& buffers,
                              XFormStrategy strategy)
{
    // The fast strategy leaves the holder's data as it is and hands the move to the base class.
    // With the LayerMoved bit set, InitValidation does the refit later.
    if ((int(strategy) & 3) == XFormFast || !m_dataHolder) {
        Layer::Translate(delta, documentSize, buffers, strategy);
        if (!m_dataHolder)
            clearStateBits(LayerMoved);
        return;
    }
    PointT<int> target;
    if (!AddOffset(Offset(), delta, target))
        return;
    // Read before rwDataHolder, which would mark these bounds dirty.
    const RectT<int> content = OpacityBounds();
    RasterRefit refit;
    if (!PlanRasterRefit(content, m_dataHolder->plane.size(), Offset(), target, strategy.testFlag(XFormClip),
                         documentSize, refit))
        return;
    if (refit.changed) {
        sDataHolder* holder = rwDataHolder().exclusiveData();
        holder->UpdateInternal(refit.size, content, refit.position);
        const PixelPlane& old = holder->plane;
        PixelPlane moved(old.pixelFormat(DataStorage::FilterAll), refit.size, old.profile());
        if (!content.isEmpty())
            DataStorage::copy(moved, old, old.channelSet(DataStorage::FilterAll), content, refit.position);
        // After the swap the old pixels sit in the local plane and are freed at the end of the
        // block.
        holder->plane.swap(moved);
        SetOffset(refit.offset);
        // Moving pixels does not change their alpha, so the shifted bounds are stored directly,
        // which settles the dirty mark set by rwDataHolder.
        SetOpacityBounds(refit.bounds, true);
    }
    clearStateBits(LayerMoved);
}

void ArtisticLayer::Transform(const Layer* source, const sDocXForm& form, const SizeT<int>& documentSize,
                              Buffers& buffers, XFormStrategy strategy, DataStorage::ProgressData* progress)
{
    const ArtisticLayer* from = qobject_cast<const ArtisticLayer*>(source);
    if (form.IsEmpty() || !from || !from->m_dataHolder || !m_dataHolder)
        return;
    const PixelPlane& fromPlane = from->m_dataHolder->plane;
    if (!hasArea(fromPlane.size()))
        return;
    TransformPlan plan;
    if (!PlanTransform(from->OpacityBounds(), SourcePlacement(from->GetXForm(buffers, true), from->Offset()), form,
                       documentSize, strategy, plan))
        return;
    // Nothing to resample: the pixels and the holder stay and only the offset changes.
    if (plan.size.isEmpty()) {
        SetOffset(plan.offset);
        clearStateBits(LayerMoved);
        return;
    }
    // Keeps the source's data alive while this layer's holder is replaced.
    const DataHolderPtr sourceHolder = from->m_dataHolder;
    sDataHolder* holder = rwDataHolder().exclusiveData();
    PixelPlane made(fromPlane.pixelFormat(DataStorage::FilterAll), plan.size, fromPlane.profile());
    // The fast way resamples the finished picture and leaves the paint data alone, enough for a
    // quick result.
    if ((int(strategy) & 3) == XFormFast) {
        DataStorage::affineTransform(sourceHolder->plane, made, plan.target, plan.rasterToSource, plan.method,
                                     progress);
        holder->plane.swap(made);
    } else {
        // The full way transforms the paint and renders anew. The light has a fixed direction, so
        // turning finished pixels would turn their highlights and shadows along with them. The new
        // plane must be swapped in before rendering, since UpdateRasterPlane takes its size from
        // it.
        holder->UpdateInternal(sourceHolder.get(), plan.size, plan.target, plan.rasterToSource, 2, progress);
        holder->plane.swap(made);
        holder->UpdateRasterPlane(RectT<int>(plan.size), buffers);
    }
    SetOffset(plan.offset);
    clearStateBits(LayerMoved);
}

// Brings the stored plane to the document's sample type, channels and profile and refits its size.
// It is const for the callers, so changes go through writable(). A quick pass does nothing unless
// the layer has moved.
void ArtisticLayer::InitValidation(const DocumentData* document, bool quick) const
{
    Layer::InitValidation(document, quick);
    if (!document || !m_dataHolder || (quick && !testStateBits(LayerMoved)))
        return;
    const PixelPlane& plane = m_dataHolder->plane;
    const RectT<int> content = OpacityBounds();
    RasterRefit refit;
    if (!PlanRasterRefit(content, plane.size(), Offset(), Offset(), false, document->GetSize(), refit))
        return;
    const bool formatDiffers =
        plane.channelType(DataStorage::ChannelNone) != document->GetChannelType() ||
        plane.channelSet(DataStorage::FilterColor | DataStorage::FilterSpecial) != document->GetChannelSet() ||
        plane.profile() != document->GetProfile();
    if (!refit.changed && !formatDiffers) {
        clearStateBits(LayerMoved);
        return;
    }
    const DataStorage::ChannelType type = document->GetChannelType();
    // Relies on the order of the type constants, with TypeF64 lowest and TypeU8 highest. On this
    // exit LayerMoved stays set.
    if (type > DataStorage::TypeU8 || type < DataStorage::TypeF64) {
        qCritical("ArtisticLayer::InitValidation: document sample type %d not supported\n", type);
        return;
    }
    ArtisticLayer* self = static_cast<ArtisticLayer*>(writable());
    sDataHolder* holder = self->rwDataHolder().exclusiveData();
    if (refit.changed)
        holder->UpdateInternal(refit.size, content, refit.position);
    // The finished pixels are converted and moved in one copy, without rendering again; the paint
    // keeps its own format.
    PixelPlane converted(document->GetChannelSet(), type, refit.size, document->GetProfile());
    if (!content.isEmpty())
        DataStorage::copy(converted, holder->plane, content, refit.position);
    holder->plane.swap(converted);
    if (refit.changed)
        self->SetOffset(refit.offset);
    if (holder->plane.hasChannel(Alpha))
        SetOpacityBounds(refit.bounds, true);
    clearStateBits(LayerMoved);
}

void ArtisticLayer::SetDataHolder(const DataHolderPtr& holder)
{
    m_dataHolder = holder;
    SetDirtyOpacityBounds();
}

// Returns the pointer itself for changing, so the bounds are marked dirty in advance. Callers that
// know the new bounds store them afterwards.
ArtisticLayer::DataHolderPtr& ArtisticLayer::rwDataHolder()
{
    SetDirtyOpacityBounds();
    return m_dataHolder;
}

const PixelPlane& ArtisticLayer::RasterPlane() const
{
    return m_dataHolder ? m_dataHolder->plane : Layer::RasterPlane();
}

// Bounds come from the alpha of the rendered plane. Without a holder, pixels or alpha the base
// class gets a null channel, and the changed area is dropped because it has nothing to refer to.
void ArtisticLayer::DoOpacityBounds(const RectT<int>* changed) const
{
    if (m_dataHolder && hasArea(m_dataHolder->plane.size()) && m_dataHolder->plane.hasChannel(Alpha))
        Layer::DoOpacityBounds(m_dataHolder->plane.channelReadOnly(Alpha), changed);
    else
        Layer::DoOpacityBounds(static_cast<const DataChannel*>(nullptr), nullptr);
}

void ArtisticLayer::Accept(LayerVisitor* visitor) const
{
    visitor->VisitArtisticLayer(this);
}

// The widget is created without a Qt parent, so the caller has to take ownership of it.
QWidget* ArtisticLayer::MakePropertyUI(const void*) const
{
    return new ArtisticLayerUI(this, nullptr);
}

} // namespace Nurvo::Document
