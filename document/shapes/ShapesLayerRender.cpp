// ShapesLayer::sDataHolder::UpdateRasterPlane: the shapes drawn with QPainter in tiles of at most
// 2048 x 2048 through the thread's paint image, then moved into the layer plane.
#include "document/shapes/ShapesLayer.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/operators/DataProcessingFactory.h"
#include "datastorage/outline/OpacityBounds.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "datastorage/raster/DrawGradient.h"
#include "document/combiner/ApplyCombinerFunction.h"
#include "document/model/GeneratedPlane_p.h"
#include "document/model/tBufferMgr.h"
#include "document/shapes/ShapeCaches_p.h"
#include "document/shapes/ShapesLayerCache_p.h"
#include "document/shapes/TextPaintStorage.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace Nurvo::Document {

using DataStorage::Alpha;
using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;
using Detail::tRegion;
using namespace Generated;

namespace {

// The largest side a shapes layer is drawn at; beyond it the shapes or their transform come
// from a damaged file, and the plane would cost more memory than any document can justify.
constexpr double kMaxPlaneSide = 30000.0;

// Alpha only, read from byte 3 of each Qt ARGB32 pixel.
const PixelFormat& qAlphaFormat()
{
    static const DataStorage::Channel list[] = {DataStorage::Channel(0), DataStorage::Channel(0),
                                                DataStorage::Channel(0), Alpha, DataStorage::Channel(-1)};
    static const PixelFormat format(list, DataStorage::TypeU8);
    return format;
}

RectT<double> toDouble(const RectT<int>& r)
{
    return RectT<double>(r.x0, r.y0, r.x1, r.y1);
}

QRectF toQ(const RectT<double>& r)
{
    // QRectF takes a corner and a size, not two corners: (10, 20, 30, 50) becomes a 20 x 30
    // rectangle at (10, 20).
    return QRectF(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
}

// Runs a two-argument operator over `area` of `result`. An offset says where the argument's own
// (0, 0) lies in the coordinates of `result`. A missing operator or channel leaves `result` as it
// was, so callers can pass lookups on straight away.
void runOperator(const SmartPtr<DataStorage::BaseDataProcessing>& op, DataChannel* result, const RectT<int>& area,
                 const DataChannel* a, const PointT<int>& aOffset, const DataChannel* b, const PointT<int>& bOffset)
{
    if (!op || !result || !a || !b)
        return;
    DataStorage::DataProcessingResult target;
    target.channel = result;
    target.region = area;
    const DataStorage::DataProcessingArgument first{a, aOffset};
    const DataStorage::DataProcessingArgument second{b, bOffset};
    DataStorage::DataProcessing(*op, target, first, second, nullptr);
}

// Gradient planes are kept only while they match the layer plane exactly (size, sample type,
// channels and profile object): the stricter of the reuse tests, so a copy never has to convert.
bool reusable(const PixelPlane& cached, const PixelPlane& layer, const SizeT<int>& size)
{
    // The sample type is compared on channel 0 alone, which stands for the plane as a whole.
    const auto sample = DataStorage::Channel(0);
    return cached.size() == size && cached.channelType(sample) == layer.channelType(sample) &&
           cached.channelSet(DataStorage::FilterAll) == layer.channelSet(DataStorage::FilterAll) &&
           cached.profile().get() == layer.profile().get();
}

} // namespace

// A solid fill and its stroke are painted together and converted tile by tile. A gradient fill
// takes more steps: the fill's coverage goes into the plane's Alpha, the stroke's into the cached
// pen plane, then the gradient colours are laid under the coverage and the stroke is combined on
// top. Along the way `drawn` gathers the painted tiles and `stale` what has to be cleared;
// ReportAndClear gets both at the end.
void ShapesLayer::sDataHolder::UpdateRasterPlane(const tRegion<int>& region, const SizeT<int>& documentSize,
                                                 const PointT<int>& layerOffset, Buffers& buffers,
                                                 tRegion<int>* changed)
{
    const RectT<int> wholePlane(plane.size());

    // Values that a damaged file can carry but no drawing can honour draw nothing.
    if (!shapes || !IsDrawable())
        return ClearWhole(plane, changed);
    const int m = ExtraBounds();
    const RectT<int> b = shapes->BoundsBox(buffers);
    // The margin counts on both sides: bounds 100 wide with a margin of 5 need 110. The sum is
    // made in long long because extreme int bounds could overflow before the limit is tested.
    const long long wideW = (long long)b.x1 - b.x0 + 2LL * m;
    const long long wideH = (long long)b.y1 - b.y0 + 2LL * m;
    if (wideW > kMaxPlaneSide || wideH > kMaxPlaneSide)
        return ClearWhole(plane, changed);
    const int W = int(wideW);
    const int H = int(wideH);
    const int fillOpacity = std::min(std::max(params.overlay.opacity, 0), 100);
    // A stroke alone is enough to draw, even when the fill is off or fully transparent.
    const bool needed = W > 0 && H > 0 && ((params.fillMode != 0 && fillOpacity != 0) || params.penMode != 0);
    if (!needed)
        return ClearWhole(plane, changed);

    // penA draws in the same pass as the brush, penB in a pass of its own. With a gradient fill
    // the stroke goes to penB, so that its coverage stays apart from the fill's and is not
    // multiplied by the gradient's alpha.
    QPen penA(Qt::NoPen);
    QPen penB(Qt::NoPen);
    QBrush brush(Qt::NoBrush);
    const bool gradientFill = params.fillMode == 2;
    if (params.fillMode != 0) {
        // White will do for a gradient because just the alpha of these pixels is read. The next
        // line replaces whatever alpha the fill colour had with the fill opacity, so 50 gives 0.5.
        QColor color = gradientFill ? QColor(Qt::white) : params.fillColor.GetQColor(SmartPtr<CMM::cProfile>());
        color.setAlphaF(fillOpacity / 100.0);
        brush = QBrush(color, Qt::SolidPattern);
    }
    if (params.penMode != 0) {
        QPen& pen = gradientFill ? penB : penA;
        pen.setStyle(Qt::PenStyle(params.penStyle));
        pen.setCapStyle(Qt::PenCapStyle(params.capStyle));
        pen.setJoinStyle(Qt::PenJoinStyle(params.joinStyle));
        // Qt treats a width of 0 as a cosmetic pen that ignores the transform, hence the minimum
        // of 1.
        pen.setWidth(std::max(1, params.penWidth));
        pen.setMiterLimit(2.0);
        if (params.penStyle == 6) {
            // Qt counts dash lengths in pen widths: a pattern of 2, 1 with a pen 4 wide gives
            // dashes of 8 and gaps of 4.
            QVector<qreal> dashes;
            for (float v : params.dashPattern)
                dashes.push_back(double(v));
            pen.setDashPattern(dashes);
        }
        pen.setColor(gradientFill ? QColor(Qt::white) : params.penColor.GetQColor(SmartPtr<CMM::cProfile>()));
    }

    // Target geometry, in plane coordinates.
    const sDocXForm x = shapes->GetXForm(buffers, PointT<int>(0, 0), m);
    const bool identity = IdentityLike(x);
    const RectT<double> contentsBox(0, 0, W, H);
    RectT<double> targetD = identity ? contentsBox : x.ContentsToImage(contentsBox);
    // The contents passed this limit above, but the transform may enlarge them: 20000 wide at a
    // scale of 2 would be 40000.
    if (!WithinLimits(targetD, kMaxPlaneSide))
        return ClearWhole(plane, changed);
    const RectT<int> t = identity ? RectT<int>(0, 0, W, H) : RoundedBox(targetD);
    // Starts as the old plane's whole extent and loses the target box further down. What remains
    // are pixels of an earlier drawing that the new one no longer reaches; tiles found to hold
    // nothing are added in the loop.
    tRegion<int> stale;
    stale = wholePlane;
    RectT<int> r = t;
    // Just the bounding box of the region counts, so two small areas in opposite corners redraw
    // everything between them. The box is given in contents coordinates and has to be mapped
    // before it is cut to the target.
    if (!region.isEmpty()) {
        const RectT<int>& asked = region.BoundsBox();
        if (identity) {
            r = asked;
        } else {
            const RectT<double> mapped = x.ContentsToImage(toDouble(asked));
            if (!WithinLimits(mapped, kMaxPlaneSide))
                return;
            r = RoundedBox(mapped);
        }
        if (!r.isEmpty())
            r &= t;
    }
    // Nothing asked for lies in the target: the plane and `changed` stay as they are.
    if (r.isEmpty())
        return;
    stale.Exclude(t);

    // Plane allocation: grown in multiples of 64, kept while not much too large.
    SizeT<int> size = t.size();
    // A 320 x 384 plane is kept for a 300 x 300 target, since 122880 is below 1.6 x 90000 =
    // 144000. One of 384 x 384 (147456) gives way to 320 x 320.
    if (HasArea(plane) && plane.width() > size.width && plane.height() > size.height &&
        double(plane.width()) * plane.height() < 1.6 * double(size.width) * size.height)
        size = plane.size();
    size = SizeT<int>(RoundUp64(size.width), RoundUp64(size.height));
    if (size != plane.size())
        ResizeKeeping(plane, size, r, stale);

    // Gradient fills draw coverage only; their colours come from the gradient pass.
    DataChannel* coverage = nullptr;
    DataChannel* strokeCoverage = nullptr;
    Private::sShapesLayerCache* cache = nullptr;
    if (gradientFill) {
        // Fetched after the resizing above, so that the pointer belongs to the plane that is drawn
        // into.
        coverage = plane.channelReadWrite(Alpha);
        cache = Private::_GetShapesLayerCache_(buffers);
        if (coverage && params.penMode != 0 && cache) {
            // The pen plane has the size and channels of the layer plane, so the same tile
            // rectangles address both. Its colour channels hold one flat colour and its Alpha
            // takes the stroke's coverage.
            PixelPlane& pen = cache->penPlane;
            if (pen.size() != coverage->size() ||
                pen.channelSet(DataStorage::FilterAll) != plane.channelSet(DataStorage::FilterAll)) {
                pen = PixelPlane(plane.channelSet(DataStorage::FilterAll), DataStorage::TypeU8, coverage->size(),
                                 plane.profile());
                // Spoils the remembered colour so that the comparison below fails and the new
                // plane is filled.
                cache->penPlaneColor.values[0] = -1;
            }
            strokeCoverage = pen.channelReadWrite(Alpha);
            if (!params.penColor.IsEqual(cache->penPlaneColor, false)) {
                cache->penPlaneColor = params.penColor;
                // Restricted to the colour channels: Alpha is left to the stroke coverage written
                // in the tile loop.
                const PixelFormat colours = pen.pixelFormat(DataStorage::FilterColor);
                unsigned char pixel[64] = {};
                params.penColor.ConvertTo(colours, pen.profile(), pixel);
                DataStorage::fill(pen, RectT<int>(pen.size()), pixel, colours);
            }
        }
    }

    // Converts the painted pixels to the plane's colours. When it is null the tiles are stored
    // with the plain qrgba format instead. Gradient fills do not use it, as they take just the
    // alpha from the image.
    const SmartPtr<CMM::cProcessing> processing = FromQtPixels(plane);

    // The image is shared by the thread's drawing and can be smaller than the area asked for,
    // which is why the work is split into tiles.
    QImage& image = GetTextPaintStorage(r.size(), false);
    const int tileW = std::min(r.width(), image.width());
    const int tileH = std::min(r.height(), image.height());
    // Division rounded up: 5000 pixels in tiles of 2048 give (5000 + 2047) / 2048 = 3, the last
    // tile being cut to 904 by the intersection with `r`.
    const int rows = (r.height() + tileH - 1) / tileH;
    const int cols = (r.width() + tileW - 1) / tileW;
    const bool clipped = rows > 1 || cols > 1 || !identity;
    const tAffineTransform<double>& toImage = x.contentsToImage;
    const QTransform forward(toImage.m11, toImage.m12, toImage.m21, toImage.m22, toImage.m31, toImage.m32);

    const QPainterPath& path = shapes->GetQPath(buffers);
    tRegion<int> drawn;
    {
        QPainter painter(&image);
        painter.setPen(penA);
        painter.setBrush(brush);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const int stride = image.bytesPerLine();

        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                RectT<int> tile(r.x0 + col * tileW, r.y0 + row * tileH, r.x0 + (col + 1) * tileW,
                                r.y0 + (row + 1) * tileH);
                tile &= r;
                if (tile.isEmpty())
                    continue;
                // The path test below knows nothing of the pen, so the tile is widened by the
                // stroke's reach. Without that, a tile touched by the stroke but not by the path
                // itself would be skipped and cleared.
                const RectT<int> grownTile(tile.x0 - m, tile.y0 - m, tile.x1 + m, tile.y1 + m);
                if (!clipped) {
                    if (path.isEmpty() || !path.intersects(toQ(toDouble(grownTile)))) {
                        stale.Include(tile);
                        continue;
                    }
                    painter.setTransform(QTransform::fromTranslate(-tile.x0, -tile.y0));
                } else {
                    // The path is in contents coordinates, so the tile is mapped back there for
                    // both the test and the clip.
                    RectT<double> box = toDouble(tile);
                    RectT<double> grownBox = toDouble(grownTile);
                    if (!identity) {
                        box = MappedBox(x.imageToContents, box);
                        grownBox = MappedBox(x.imageToContents, grownBox);
                    }
                    if (!box.isEmpty())
                        box &= contentsBox;
                    if (!grownBox.isEmpty())
                        grownBox &= contentsBox;
                    if (box.isEmpty() || path.isEmpty() || !path.intersects(toQ(grownBox))) {
                        stale.Include(tile);
                        continue;
                    }
                    // Qt applies the left factor first: contents to plane, then the tile's corner
                    // to (0, 0) of the image.
                    painter.setTransform(forward * QTransform::fromTranslate(-tile.x0, -tile.y0));
                    const int cx0 = int(std::floor(box.x0));
                    const int cy0 = int(std::floor(box.y0));
                    // The clip is read in the painter's current coordinates, so the transform has
                    // to be set before it. Rounding outwards keeps pixels that are partly covered:
                    // 10.3 to 20.2 becomes 10 to 21. ReplaceClip drops the clip of the previous
                    // tile.
                    painter.setClipRect(QRect(cx0, cy0, int(std::ceil(box.x1)) - cx0, int(std::ceil(box.y1)) - cy0),
                                        Qt::ReplaceClip);
                }
                // The image still holds the previous tile or an earlier drawing, and SourceOver
                // would blend with it.
                PrivateText::clear4(image.bits(), 0, 0, tile.width(), tile.height(), stride);
                painter.drawPath(path);
                if (gradientFill) {
                    if (coverage)
                        DataStorage::setData(plane, tile, image.constBits(), unsigned(stride), qAlphaFormat());
                    if (strokeCoverage) {
                        // Second pass over the same image, possible because the fill's coverage
                        // has already been copied out. The image is cleared again so that the fill
                        // does not end up in the stroke's coverage.
                        painter.setBrush(Qt::NoBrush);
                        painter.setPen(penB);
                        PrivateText::clear4(image.bits(), 0, 0, tile.width(), tile.height(), stride);
                        painter.drawPath(path);
                        DataStorage::setData(cache->penPlane, tile, image.constBits(), unsigned(stride),
                                             qAlphaFormat());
                        // Puts the fill's tools back for the next tile.
                        painter.setBrush(brush);
                        painter.setPen(penA);
                    }
                } else if (processing) {
                    DataStorage::setData(plane, tile, image.constBits(), unsigned(stride), processing.get());
                } else {
                    DataStorage::setData(plane, tile, image.constBits(), unsigned(stride), PixelFormat::qrgbaFormat());
                }
                drawn.Include(tile);
            }
        }
    }

    if (gradientFill && coverage && cache) {
        // Asked for again, as the tiles were written through the plane since the first request.
        coverage = plane.channelReadWrite(Alpha);
        // The plane is rounded up to multiples of 64, so a layer-aligned gradient is stretched
        // over the box of the visible coverage rather than over the plane.
        const RectT<int> f = DataStorage::opacityBounds(*coverage, RectT<int>(coverage->size()));
        const SizeT<int> gradientSize = params.alignWithLayer ? f.size() : documentSize;
        const int k = params.alignWithLayer ? 0 : 1;
        if (!f.isEmpty() && !gradientSize.isEmpty()) {
            PixelPlane& gradient = cache->gradientPlane[k];
            bool redraw = true;
            // A matching plane drawn from equal parameters is used as it stands. A new one has no
            // content yet, so `redraw` keeps its initial true.
            if (reusable(gradient, plane, gradientSize)) {
                redraw = !Private::SameShapesGradient(params.gradient, params.overlay, cache->cachedGradient[k],
                                                      cache->cachedOverlay[k]);
            } else {
                gradient = PixelPlane(plane.channelSet(DataStorage::FilterAll),
                                      plane.channelType(DataStorage::Channel(0)), gradientSize, plane.profile());
            }
            if (redraw) {
                cache->cachedGradient[k] = params.gradient;
                cache->cachedOverlay[k] = params.overlay;
                DataStorage::GradientOverlayPoints points;
                DataStorage::ConvertGradientOverlay(points, cache->cachedOverlay[k], RectT<int>(gradientSize));
                tRegion<int> all;
                all = RectT<int>(gradientSize);
                DataStorage::DrawGradient(&gradient, cache->cachedGradient[k], points, all, nullptr, 0, nullptr);
            }
            // A layer at (100, 50) puts the document-aligned gradient at (-100, -50), so plane
            // pixel (0, 0) takes the gradient's pixel (100, 50).
            const PointT<int> at = params.alignWithLayer ? PointT<int>(f.x0, f.y0)
                                                         : PointT<int>(-layerOffset.x, -layerOffset.y);
            const ChannelSet colours = plane.channelSet(DataStorage::FilterColor);
            // The colours go first, while Alpha still holds the fill's own coverage; the
            // multiplication after the loop then works the gradient's alpha into it.
            for (DataStorage::Channel id : colours) {
                const DataChannel* source = gradient.channelReadOnly(id);
                DataChannel* target = plane.channelReadWrite(id);
                if (!source || !target)
                    continue;
                runOperator(DataStorage::GetDataProcessing_copy_not_zero(target->type(), source->type(),
                                                                         coverage->type()),
                            target, f, source, at, coverage, PointT<int>(0, 0));
            }
            coverage = plane.channelReadWrite(Alpha);
            if (const DataChannel* gradientAlpha = gradient.channelReadOnly(Alpha))
                runOperator(DataStorage::GetDataProcessing_mul(coverage->type(), coverage->type(),
                                                               gradientAlpha->type()),
                            coverage, f, coverage, PointT<int>(0, 0), gradientAlpha, at);
        }
        // Comes after the gradient so that the stroke lies over the fill where they overlap. The
        // pen plane supplies the flat colour and its Alpha the shape.
        if (strokeCoverage) {
            tRegion<int> strokeArea;
            strokeArea = RectT<int>(strokeCoverage->size());
            Helpers::ApplyCombinerFunction(plane, strokeArea, cache->penPlane, plane.channelSet(DataStorage::FilterAll),
                                           cache->penPlane.channelReadOnly(Alpha), PointT<int>(0, 0),
                                           PointT<int>(0, 0), 1.0f, LayerCombiner::Normal, true, 0);
        }
    }

    ReportAndClear(plane, drawn, stale, changed);
}

} // namespace Nurvo::Document
