/*
 * Draws a QTextDocument into a layer's pixel plane and keeps that plane usable when the layer is
 * moved, transformed or given another pixel format. The text, its layout device, the transform
 * parameters and the plane sit in a holder that copies of a layer share, so code here takes
 * exclusiveData() before it changes one. BoundsSize yields the text's box, GetXForm joins it with
 * the parameters into a mapping, and UpdateRasterPlane paints through that mapping in tiles.
 * Transform and, for a new channel set, InitValidation redraw the plane themselves; after SetDPI
 * or SetDataHolder that is left to the caller.
 */
#include "document/shapes/TextLayer.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/DocumentData.h"
#include "document/model/GeneratedPlane_p.h"
#include "document/model/LayerVisitor.h"
#include "document/model/RasterGeometry.h"
#include "document/shapes/TextPaintStorage.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace Nurvo::Document {

using DataStorage::Alpha;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;
using Detail::tRegion;
using namespace Generated;

namespace {

// The height of the first line of the first block, 0 without one.
int firstLineHeight(const QTextDocument& text)
{
    // UpdateRasterPlane uses the result twice: as headroom above a tile and as a measure of how
    // far glyphs may overhang. Fractions are dropped, so 18.7 gives 18.
    const QTextBlock block = text.firstBlock();
    const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
    if (!layout || layout->lineCount() < 1)
        return 0;
    const QTextLine line = layout->lineAt(0);
    if (!line.isValid() || !std::isfinite(line.height()))
        return 0;
    // A band taller than half a paint buffer would leave no room for the tile below it.
    return int(std::min(std::max(line.height(), qreal(0)), qreal(1024)));
}

} // namespace

// The 1 x 1 image is not painted on. It lends its dots per metre to the text layout, which
// measures fonts with them.
TextLayer::sDataHolder::sDataHolder() : layoutDevice(1, 1, QImage::Format_Mono), text(new QTextDocument)
{
    text->documentLayout()->setPaintDevice(&layoutDevice);
}

// The document is cloned, so editing one holder's text leaves the other's alone. The clone's
// layout must be pointed at this holder's own device, or it would not follow this holder's
// resolution. Undo recording is off meanwhile and ends up as it was in `other`.
TextLayer::sDataHolder::sDataHolder(const sDataHolder& other)
    : RefCounted<MultiThreadedLocks>(other), antialias(other.antialias), boxSize(other.boxSize), angle(other.angle),
      scale(other.scale), shear(other.shear), resolution(other.resolution), layoutDevice(other.layoutDevice.copy()),
      text(other.text->clone()), plane(other.plane)
{
    const bool undoRedo = other.text->isUndoRedoEnabled();
    text->setUndoRedoEnabled(false);
    text->documentLayout()->setPaintDevice(&layoutDevice);
    if (!text->isEmpty())
        text->setDefaultTextOption(text->defaultTextOption());
    text->setUndoRedoEnabled(undoRedo);
}

TextLayer::sDataHolder::~sDataHolder()
{
    // Runs before the members are destroyed, so the layout goes while the device it points to
    // still exists.
    delete text;
}

void TextLayer::sDataHolder::relayout()
{
    const bool undoRedo = text->isUndoRedoEnabled();
    text->setUndoRedoEnabled(false);
    text->documentLayout()->setPaintDevice(&layoutDevice);
    // Sets the option it already has: no value changes, but QTextDocument lays the whole text out
    // again, now with the device's current resolution.
    text->setDefaultTextOption(text->defaultTextOption());
    text->setUndoRedoEnabled(undoRedo);
}

void TextLayer::sDataHolder::SetDPI(const PointT<double>& dpi)
{
    // An unchanged resolution returns early and spares a full layout.
    if (dpi.x == resolution.x && dpi.y == resolution.y)
        return;
    // Values that are not finite, not positive or too large are dropped and the former resolution
    // stays in force.
    if (!std::isfinite(dpi.x) || !std::isfinite(dpi.y) || dpi.x <= 0 || dpi.y <= 0 || dpi.x > 1e5 || dpi.y > 1e5)
        return;
    resolution = dpi;
    // Dots per inch to dots per metre: 300 x 100 / 2.54 = 11811.02, stored as 11811.
    layoutDevice.setDotsPerMeterX(int(std::round(dpi.x * 100 / 2.54)));
    layoutDevice.setDotsPerMeterY(int(std::round(dpi.y * 100 / 2.54)));
    if (!text->isEmpty())
        relayout();
}

SizeT<int> TextLayer::sDataHolder::BoundsSize() const
{
    // A box with both sides of at least 1 has a fixed size, whatever the text needs. Otherwise
    // this is point text and the laid-out size counts, with fractions dropped (120.7 gives 120)
    // and each side capped. A layout size that is not finite gives 0, which makes
    // UpdateRasterPlane clear the plane.
    if (boxSize.width >= 1 && boxSize.height >= 1)
        return boxSize;
    const QSizeF laid = text->size();
    auto side = [](qreal v) {
        if (!std::isfinite(v) || v <= 0)
            return 0;
        return int(std::min<qreal>(v, kMaxPointTextSide));
    };
    return SizeT<int>(side(laid.width()), side(laid.height()));
}

sDocXForm TextLayer::sDataHolder::GetXForm(const PointT<int>& origin) const
{
    sDocXForm form;
    form.angle = angle;
    form.scaleX = scale.x;
    form.scaleY = scale.y;
    form.shearX = shear.x;
    form.shearY = shear.y;
    // The box comes last, when the angle, scale and shear are already in the record.
    form.ContentsResize(origin, BoundsSize());
    return form;
}

// `region` is in the text's coordinates, and an empty one means everything. The context is changed
// on the way: its text colour is overwritten, and its clip too when tiles or a transform need one.
// `changed` may be null.
void TextLayer::sDataHolder::UpdateRasterPlane(const tRegion<int>& region, const SizeT<int>&,
                                               QAbstractTextDocumentLayout::PaintContext& context,
                                               tRegion<int>* changed)
{
    const RectT<int> wholePlane(plane.size());

    const SizeT<int> s = BoundsSize();
    if (s.width < 1 || s.height < 1)
        return ClearWhole(plane, changed);
    if (s.width > kMaxPlaneSide || s.height > kMaxPlaneSide)
        return ClearWhole(plane, changed);
    const sDocXForm t = GetXForm(PointT<int>(0, 0));
    if (!UsableTransform(t))
        return ClearWhole(plane, changed);
    const bool identity = IdentityLike(t);
    const RectT<double> textBox(0, 0, s.width, s.height);
    const RectT<double> bD = identity ? textBox : t.ContentsToImage(textBox);
    // Tested again after the transform, which can turn a box of acceptable size into one beyond
    // the limit.
    if (!WithinLimits(bD, kMaxPlaneSide))
        return ClearWhole(plane, changed);
    const RectT<int> b = identity ? RectT<int>(0, 0, s.width, s.height) : RoundedBox(bD);

    // The old plane's extent less the new box: pixels of an earlier drawing that would otherwise
    // remain. Tiles without text join it in the loop.
    tRegion<int> clear;
    clear = wholePlane;
    RectT<int> d = b;
    if (!region.isEmpty()) {
        // Just the bounding box of the region is used, mapped to plane coordinates and cut to the
        // text's box. If the mapped box exceeds the limit, or nothing is left of it, the plane
        // stays untouched.
        const RectT<int>& asked = region.BoundsBox();
        if (identity) {
            d = asked;
        } else {
            const RectT<double> mapped = t.ContentsToImage(RectT<double>(asked.x0, asked.y0, asked.x1, asked.y1));
            if (!WithinLimits(mapped, kMaxPlaneSide))
                return;
            d = RoundedBox(mapped);
        }
        if (!d.isEmpty())
            d &= b;
    }
    // Spare rows at the top of the paint buffer, above the tile's own. Painting may run into them,
    // but they are neither cleared nor copied to the plane. Text drawn from the plane's top edge
    // needs none.
    const int band = antialias && d.y0 > 0 ? firstLineHeight(*text) : 0;
    if (d.isEmpty())
        return;
    clear.Exclude(b);

    // Plane size: multiples of 64; point text keeps a plane that is not much too large.
    SizeT<int> size(RoundUp64(b.width()), RoundUp64(b.height()));
    const bool pointText = boxSize.width < 1 || boxSize.height < 1;
    // Point text of 250 x 60 keeps a 320 x 64 plane, as 20480 is below 1.6 x 15000 = 24000,
    // instead of changing to 256 x 64. Text with a fixed box takes the rounded size.
    if (HasArea(plane) && pointText && b.width() < plane.width() && b.height() < plane.height() &&
        double(plane.width()) * plane.height() < 1.6 * double(b.width()) * b.height())
        size = plane.size();
    if (size != plane.size())
        ResizeKeeping(plane, size, d, clear);

    const SmartPtr<CMM::cProcessing> processing = FromQtPixels(plane);

    const SizeT<int> bufferSize(d.width(), d.height() + band);
    // Painting goes into the premultiplied image; the plain one takes the same tile with straight
    // alpha for the conversion to the plane.
    QImage& premultiplied = GetTextPaintStorage(bufferSize, true);
    QImage& plain = GetTextPaintStorage(bufferSize, false);
    // The painted glyphs must have the resolution they were laid out with, or they would not fit
    // their positions.
    premultiplied.setDotsPerMeterX(layoutDevice.dotsPerMeterX());
    premultiplied.setDotsPerMeterY(layoutDevice.dotsPerMeterY());
    const int tileW = std::min(premultiplied.width(), d.width());
    // The band takes its rows from the buffer: with 2048 rows and a band of 20 a tile has 2028, so
    // an area 3000 high needs (3000 + 2027) / 2028 = 2 rows of tiles.
    const int tileH = std::min(premultiplied.height() - band, d.height());
    const int nx = (d.width() + tileW - 1) / tileW;
    const int ny = (d.height() + tileH - 1) / tileH;
    const bool clipping = nx > 1 || ny > 1 || !identity;
    const QSizeF laid = text->size();
    // Whole pixels of the layout against the box, compared without converting what may not fit.
    const bool clipToText = clipping && !pointText && (std::floor(laid.width()) > boxSize.width ||
                                                       std::floor(laid.height()) > boxSize.height);
    const tAffineTransform<double>& f = t.contentsToImage;
    const QTransform forward(f.m11, f.m12, f.m21, f.m22, f.m31, f.m32);
    // Where glyphs can land: the laid-out text and a margin for what overhangs its lines. A tile
    // of the box beyond it holds nothing to paint and is cleared instead, so a huge box costs
    // what its text does. A layout size that is not finite leaves every tile painted.
    const double overhang = std::max(64.0, 2.0 * firstLineHeight(*text));
    const bool inkKnown = std::isfinite(laid.width()) && std::isfinite(laid.height());
    const RectT<double> ink(-overhang, -overhang, laid.width() + overhang, laid.height() + overhang);

    // Text without a colour of its own is drawn in the palette's text colour; setting the three
    // groups makes that black whichever one is current.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        context.palette.setBrush(group, QPalette::Text, QBrush(Qt::black));

    tRegion<int> painted;
    {
        QPainter painter(&premultiplied);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::TextAntialiasing, antialias);
        const int stride = premultiplied.bytesPerLine();
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                RectT<int> r(d.x0 + i * tileW, d.y0 + j * tileH, d.x0 + (i + 1) * tileW, d.y0 + (j + 1) * tileH);
                r &= d;
                if (r.isEmpty())
                    continue;
                // Moves the tile's top-left to column 0, row `band`: with a band of 20, plane row
                // 100 of a tile starting there lands on buffer row 20.
                const QTransform shift = QTransform::fromTranslate(-r.x0, band - r.y0);
                if (clipping) {
                    RectT<double> inText(r.x0, r.y0, r.x1, r.y1);
                    if (!identity)
                        inText = MappedBox(t.imageToContents, inText);
                    inText &= textBox;
                    // Serves just to decide whether the tile can hold ink. The clip below uses the
                    // full `inText`.
                    RectT<double> inked = inText;
                    if (inkKnown)
                        inked &= ink;
                    if (inText.isEmpty() || inked.isEmpty()) {
                        clear.Include(r);
                        continue;
                    }
                    const double x0 = std::floor(inText.x0);
                    const double y0 = std::floor(inText.y0);
                    // Tells the layout which part to draw, in text coordinates and rounded
                    // outwards. It lets the layout leave out what lies elsewhere but does not cut
                    // glyphs; where the text outgrows its box, the painter's clip does that.
                    context.clip = QRectF(x0, y0, std::ceil(inText.x1) - x0, std::ceil(inText.y1) - y0);
                    // The left factor applies first: text to plane, then plane to buffer. It is
                    // set before the clip, which is read in text coordinates.
                    painter.setTransform(forward * shift);
                    if (clipToText)
                        painter.setClipRect(context.clip, Qt::ReplaceClip);
                } else {
                    painter.setTransform(shift);
                }
                // The buffer keeps what was painted before, so the tile's part is emptied first.
                PrivateText::clear4(premultiplied.bits(), 0, band, r.width(), r.height(), stride);
                text->documentLayout()->draw(&painter, context);
                // Divides the colours by their alpha: half-transparent red, stored as (128, 0, 0,
                // 128), becomes (255, 0, 0, 128).
                PrivateText::unpremultiply(premultiplied.constScanLine(band), stride, plain.scanLine(band),
                                           plain.bytesPerLine(), r.width(), r.height());
                if (processing)
                    DataStorage::setData(plane, r, plain.constScanLine(band), unsigned(plain.bytesPerLine()),
                                         processing.get());
                else
                    DataStorage::setData(plane, r, plain.constScanLine(band), unsigned(plain.bytesPerLine()),
                                         PixelFormat::qrgbaFormat());
                painted.Include(r);
            }
        }
    }

    ReportAndClear(plane, painted, clear, changed);
}

TextLayer::TextLayer()
{
    setObjectName(QStringLiteral("TextLayer"));
}

TextLayer::TextLayer(const TextLayer& other) : Layer(other), m_dataHolder(other.m_dataHolder) {}

TextLayer::~TextLayer() = default;

Scriptable* TextLayer::Clone() const
{
    return new TextLayer(*this);
}

void TextLayer::SetDataHolder(const DataHolderPtr& holder)
{
    m_dataHolder = holder;
    SetDirtyOpacityBounds();
}

const PixelPlane& TextLayer::RasterPlane() const
{
    return m_dataHolder ? m_dataHolder->plane : Layer::RasterPlane();
}

void TextLayer::DoOpacityBounds(const RectT<int>* changed) const
{
    // Without a plane there is no Alpha to read, so the base gets a null channel, and `changed` is
    // dropped because it would refer to nothing.
    if (m_dataHolder && HasArea(m_dataHolder->plane))
        Layer::DoOpacityBounds(m_dataHolder->plane.channelReadOnly(Alpha), changed);
    else
        Layer::DoOpacityBounds(static_cast<const DataStorage::DataChannel*>(nullptr), nullptr);
}

void TextLayer::Accept(LayerVisitor* visitor) const
{
    visitor->VisitTextLayer(this);
}

void TextLayer::Translate(const PointT<int>& delta, const SizeT<int>&, Buffers&, XFormStrategy)
{
    PointT<int> moved;
    // A sum that AddOffset refuses leaves the layer where it was.
    if (!AddOffset(Offset(), delta, moved))
        return;
    // The state is saved and put back around SetOffset, so a move leaves no state bits behind. The
    // plane needs no redraw because it is drawn without regard to the offset.
    const LayerState state = State();
    SetOffset(moved);
    SetState(state);
}

sDocXForm TextLayer::GetXForm(Buffers&, bool withOffset) const
{
    if (!m_dataHolder)
        return sDocXForm();
    return m_dataHolder->GetXForm(withOffset ? Offset() : PointT<int>(0, 0));
}

void TextLayer::Transform(const Layer* before, const sDocXForm& form, const SizeT<int>&, Buffers& buffers,
                          XFormStrategy, DataStorage::ProgressData*)
{
    if (form.IsEmpty() || !before || !m_dataHolder)
        return;
    const TextLayer* source = qobject_cast<const TextLayer*>(before);
    if (!source || !source->m_dataHolder)
        return;
    // The starting point is `before`, not this layer's present parameters, so repeated calls with
    // the same `before` do not add up.
    const sDocXForm x = before->GetXForm(buffers, true);
    // Applied from left to right: text to document, then relative to the corner of the form's box,
    // then through the form. With that box starting at x = 100, document x = 130 enters the form's
    // matrix as 30.
    const tAffineTransform<double> c = combined(
        combined(x.contentsToImage, translationMatrix(-form.contents.x0, -form.contents.y0)), form.contentsToImage);
    const RectT<double> placed = MappedBox(c, RectT<double>(0, 0, x.contents.width(), x.contents.height()));
    // Keeps the conversion to int below within range.
    if (!WithinLimits(placed, 1e9))
        return;
    // floor rather than truncation, so that the offset does not fall inside the box on the
    // negative side: -0.4 gives -1, 12.7 gives 12.
    const PointT<int> offset(int(std::floor(placed.x0)), int(std::floor(placed.y0)));

    SetDirtyOpacityBounds();
    // Detaches the holder first, so layers that share it, possibly `before` among them, keep their
    // parameters and plane.
    sDataHolder* holder = m_dataHolder.exclusiveData();
    sDocXForm out;
    CombineParameters(form, x, c, out);
    holder->angle = out.angle;
    holder->scale = PointT<double>(out.scaleX, out.scaleY);
    holder->shear = PointT<double>(out.shearX, out.shearY);
    SetOffset(offset);
    QAbstractTextDocumentLayout::PaintContext context;
    // An empty region redraws the whole text from its glyphs, so repeated transforms do not
    // resample old pixels.
    holder->UpdateRasterPlane(tRegion<int>(), SizeT<int>(), context, nullptr);
}

void TextLayer::InitValidation(const DocumentData* document, bool pendingOnly) const
{
    Layer::InitValidation(document, pendingOnly);
    if (pendingOnly || !document || !m_dataHolder)
        return;
    const PixelPlane& old = m_dataHolder->plane;
    // Channels, sample type and profile object must all match the document's for the plane to stay
    // as it is.
    const bool sameChannels = old.channelSet(DataStorage::FilterAll) == document->GetChannelSet();
    if (sameChannels && old.channelType(DataStorage::Channel(0)) == document->GetChannelType() &&
        old.profile().get() == document->GetProfile().get())
        return;
    PixelPlane converted(document->GetChannelSet(), document->GetChannelType(), old.size(), document->GetProfile());
    // With equal channels a new sample type or profile is handled by converting the pixels. With
    // other channels nothing is copied and the text is drawn again at the end.
    if (sameChannels && HasArea(old))
        DataStorage::copy(converted, old, RectT<int>(old.size()), PointT<int>(0, 0));
    // The method is const, so the change goes through writable(). Reading from `old` is finished
    // by now, which matters because exclusiveData() may give this layer another holder.
    TextLayer* self = static_cast<TextLayer*>(writable());
    self->SetDirtyOpacityBounds();
    sDataHolder* holder = self->m_dataHolder.exclusiveData();
    holder->plane.swap(converted);
    if (!sameChannels) {
        QAbstractTextDocumentLayout::PaintContext context;
        holder->UpdateRasterPlane(tRegion<int>(), SizeT<int>(), context, nullptr);
    }
}

} // namespace Nurvo::Document
