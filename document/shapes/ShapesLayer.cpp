/*
 * Keeps a layer whose pixels are rendered from vector shapes. The data holder bundles the shape
 * list, the fill and pen parameters and the rendered plane; it is shared between layer copies, and
 * the layer takes exclusiveData before altering it. Moves and transforms change the offset or the
 * list's parameters first and then call UpdateRasterPlane, because rendering uses both. Whatever
 * replaces the plane also marks the opacity bounds dirty, since they are measured from its alpha
 * channel.
 */
#include "document/shapes/ShapesLayer.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/DocumentData.h"
#include "document/model/GeneratedPlane_p.h"
#include "document/model/LayerVisitor.h"
#include "document/model/RasterGeometry.h"
#include "document/model/tBufferMgr.h"
#include "document/panels/ShapesLayerUI.h"
#include "document/shapes/ShapesLayerCache_p.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace Nurvo::Document {

using DataStorage::PixelPlane;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

namespace {

using Generated::kTolerance;

// Stops are compared pairwise in order, so the same stops in another order count as different. A
// stop's colour is compared even when its colorEnabled is off.
bool sameStops(const DataStorage::GradientData& a, const DataStorage::GradientData& b)
{
    if (a.points.size() != b.points.size() || a.smoothness != b.smoothness)
        return false;
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        const DataStorage::GradientPoint& p = a.points[i];
        const DataStorage::GradientPoint& q = b.points[i];
        if (p.position != q.position || p.colorEnabled != q.colorEnabled || p.opacityEnabled != q.opacityEnabled ||
            p.opacity != q.opacity || !p.color.IsEqual(q.color, false))
            return false;
    }
    return true;
}

} // namespace

bool Private::SameShapesGradient(const DataStorage::GradientData& ga, const DataStorage::GradientOverlayPolar& oa,
                        const DataStorage::GradientData& gb, const DataStorage::GradientOverlayPolar& ob)
{
    // The offsets may differ by the tolerance; the remaining fields must match exactly.
    return sameStops(ga, gb) && std::fabs(oa.offsetX - ob.offsetX) <= kTolerance &&
           std::fabs(oa.offsetY - ob.offsetY) <= kTolerance && oa.angle == ob.angle && oa.scale == ob.scale &&
           oa.type == ob.type && oa.opacity == ob.opacity && oa.mode == ob.mode && oa.reverse == ob.reverse &&
           oa.dither == ob.dither;
}

ShapesLayer::sDataHolder::sParamsFill::sParamsFill() : fillColor(QColor(Qt::black)), penColor(QColor(Qt::black)) {}

// Equality covers what the chosen modes use: a different fill colour does not matter under a
// gradient, nor does a gradient under a plain colour.
bool ShapesLayer::sDataHolder::sParamsFill::operator==(const sParamsFill& o) const
{
    if (fillMode != o.fillMode)
        return false;
    if (fillMode == 2) {
        if (!Private::SameShapesGradient(gradient, overlay, o.gradient, o.overlay) ||
            alignWithLayer != o.alignWithLayer)
            return false;
    } else if (fillMode == 1) {
        if (!fillColor.IsEqual(o.fillColor, false) || overlay.opacity != o.overlay.opacity)
            return false;
    }
    // Style, cap, join and width are compared even with the pen off, so two parameter sets without
    // a pen can still be unequal. Colour, opacity and dashes are looked at further down, when a
    // pen is on.
    if (penMode != o.penMode || penStyle != o.penStyle || capStyle != o.capStyle || joinStyle != o.joinStyle ||
        penWidth != o.penWidth)
        return false;
    if (penMode == 0)
        return true;
    if (penMode == 1 && (!penColor.IsEqual(o.penColor, false) || penOpacity != o.penOpacity))
        return false;
    // Style 6 is the one that reads dashPattern; for other styles a leftover pattern makes no
    // difference.
    if (penStyle == 6 && dashPattern != o.dashPattern)
        return false;
    return true;
}

// Every holder gives its list this same name, so the lists share one combined-path entry per
// buffer manager and depend on the stamps to tell them apart.
ShapesLayer::sDataHolder::sDataHolder() : shapes(new Shapes("ShapesLayer")) {}

ShapesLayer::sDataHolder::sDataHolder(const sDataHolder& other)
    : RefCounted<MultiThreadedLocks>(other), shapes(other.shapes), params(other.params), plane(other.plane)
{
}

ShapesLayer::sDataHolder::~sDataHolder() = default;

// How far the pen may reach beyond the outline, used as the margin around the contents. For width
// 10 this is 5 with a joined outline and flat or round caps, 8 with square caps (7.07 rounded up)
// and 20 with miter joins.
int ShapesLayer::sDataHolder::ExtraBounds() const
{
    if (params.penMode == 0 || params.penWidth < 2)
        return 0;
    // The width is capped here so the margin stays bounded even for a pen that IsDrawable turns
    // down.
    const int width = std::min(params.penWidth, kMaxPenWidth);
    if (params.joinStyle != 0) {
        // A square cap's corners reach half the width times the square root of two beyond the
        // end of a path that does not end along an axis; half the width cut them off.
        if (params.capStyle == Qt::SquareCap)
            return int(std::ceil(width * 0.5 * std::sqrt(2.0)));
        return width / 2;
    }
    // Twice the width: the miter limit of a default Qt pen.
    return int(2.0 * width);
}

// A precondition check for rendering: the transform must be usable, and the pen fields must hold
// values that Qt knows. With the pen off its fields are ignored, however odd they are.
bool ShapesLayer::sDataHolder::IsDrawable() const
{
    if (!shapes || !shapes->HasUsableTransform())
        return false;
    if (params.penMode == 0)
        return true;
    if (params.penWidth > kMaxPenWidth || params.penStyle < 0 || params.penStyle > 6)
        return false;
    // These are the numbers of Qt's pen cap styles, and those below of its join styles.
    if (params.capStyle != 0 && params.capStyle != 16 && params.capStyle != 32)
        return false;
    if (params.joinStyle != 0 && params.joinStyle != 64 && params.joinStyle != 128)
        return false;
    if (params.penStyle != 6)
        return true;
    // Qt walks the dash pattern along the whole outline: a pattern that is odd, negative, not
    // finite or shorter than a pixel per period would hang it or never end.
    const std::vector<float>& dash = params.dashPattern;
    // Qt reads the pattern as pairs of dash and gap, hence the even count.
    if (dash.empty() || dash.size() % 2 != 0 || dash.size() > 1024)
        return false;
    double period = 0;
    for (float v : dash) {
        // The finite test catches NaN, which neither comparison would reject.
        if (!std::isfinite(v) || v < 0 || v > 1e6f)
            return false;
        period += v;
    }
    // Qt measures dashes in pen widths, and a width of 0 is counted as 1. The pattern {0.25, 0.25}
    // has a period of 0.5: it fails at width 1 and passes at width 2. A pattern of zeros fails at
    // any width.
    return period * std::max(1, params.penWidth) >= 1.0;
}

ShapesLayer::ShapesLayer()
{
    setObjectName(QStringLiteral("ShapesLayer"));
}

// The copy shares the holder, plane included, until one of the two layers takes exclusiveData.
ShapesLayer::ShapesLayer(const ShapesLayer& other) : Layer(other), m_dataHolder(other.m_dataHolder) {}

ShapesLayer::~ShapesLayer() = default;

Scriptable* ShapesLayer::Clone() const
{
    return new ShapesLayer(*this);
}

QWidget* ShapesLayer::MakePropertyUI(const void*) const
{
    return new ShapesLayerUI(this);
}

void ShapesLayer::SetDataHolder(const DataHolderPtr& holder)
{
    m_dataHolder = holder;
    SetDirtyOpacityBounds();
}

ShapesLayer::DataHolderPtr& ShapesLayer::rwDataHolder()
{
    // Marked before the reference is handed out, because later writes through it go unnoticed
    // here. The holder may still be shared, so callers take exclusiveData before they write to it.
    SetDirtyOpacityBounds();
    return m_dataHolder;
}

const PixelPlane& ShapesLayer::RasterPlane() const
{
    return m_dataHolder ? m_dataHolder->plane : Layer::RasterPlane();
}

void ShapesLayer::DoOpacityBounds(const RectT<int>* changed) const
{
    // Without rendered pixels there is no alpha channel to measure, so the base class gets a null
    // channel and no changed rectangle.
    if (m_dataHolder && m_dataHolder->plane.width() > 0 && m_dataHolder->plane.height() > 0)
        Layer::DoOpacityBounds(m_dataHolder->plane.channelReadOnly(DataStorage::Alpha), changed);
    else
        Layer::DoOpacityBounds(static_cast<const DataStorage::DataChannel*>(nullptr), nullptr);
}

void ShapesLayer::Accept(LayerVisitor* visitor) const
{
    visitor->VisitShapesLayer(this);
}

sDocXForm ShapesLayer::GetXForm(Buffers& buffers, bool withOffset) const
{
    if (!m_dataHolder || !m_dataHolder->shapes)
        return sDocXForm();
    // The contents box includes the pen margin, so it is larger than the bounds of the outline by
    // ExtraBounds on each side.
    return m_dataHolder->shapes->GetXForm(buffers, withOffset ? Offset() : PointT<int>(0, 0),
                                          m_dataHolder->ExtraBounds());
}

void ShapesLayer::Translate(const PointT<int>& delta, const SizeT<int>& documentSize, Buffers& buffers,
                            XFormStrategy)
{
    PointT<int> moved;
    // If no new offset can be formed, the layer stays exactly as it was.
    if (!AddOffset(Offset(), delta, moved))
        return;
    // The plane is in layer coordinates and stays valid: only the offset moves, the state word
    // (bounds and pending bits) is kept as it was.
    const LayerState state = State();
    SetOffset(moved);
    SetState(state);
    // A gradient that is not aligned with the layer depends on where the layer lies in the
    // document, so its plane must be rendered again at the new offset. Other fills move along
    // unchanged.
    if (!m_dataHolder || m_dataHolder->params.fillMode != 2 || m_dataHolder->params.alignWithLayer)
        return;
    // Has to follow SetState, which would otherwise put the old state back over this mark.
    SetDirtyOpacityBounds();
    m_dataHolder.exclusiveData()->UpdateRasterPlane(Detail::tRegion<int>(), documentSize, Offset(), buffers,
                                                    nullptr);
}

// Works from `before`, not from this layer's own state, so repeated calls with the same `before`
// replace each other instead of adding up. The outlines stay untouched: the transform goes into
// the list's parameters.
void ShapesLayer::Transform(const Layer* before, const sDocXForm& form, const SizeT<int>& documentSize,
                            Buffers& buffers, XFormStrategy, DataStorage::ProgressData*)
{
    if (form.IsEmpty() || !before || !m_dataHolder)
        return;
    const ShapesLayer* source = qobject_cast<const ShapesLayer*>(before);
    if (!source || !source->m_dataHolder || !source->m_dataHolder->shapes)
        return;
    // Taken with the offset, so that it maps the source contents to their place in the document.
    const sDocXForm s = before->GetXForm(buffers, true);
    const tAffineTransform<double> c = combined(
        combined(s.contentsToImage, translationMatrix(-form.contents.x0, -form.contents.y0)), form.contentsToImage);
    const RectT<double> placed =
        Generated::MappedBox(c, RectT<double>(0, 0, s.contents.width(), s.contents.height()));
    // A transform that throws the layer out of the integer plane is refused.
    if (!Generated::WithinLimits(placed, 1e9))
        return;
    // Rounded down, so the plane starts at or before the placed box: 12.7 gives 12 and -0.3 gives
    // -1.
    const PointT<int> offset(int(std::floor(placed.x0)), int(std::floor(placed.y0)));

    SetDirtyOpacityBounds();
    // This extra reference keeps the source list alive and, where both layers share it, makes
    // exclusiveData below clone it. CombineXForm then reads an unchanged source.
    const SharedPtr<Shapes, CloneViaCopyConstructor<Shapes>> sourceShapes = source->m_dataHolder->shapes;
    sDataHolder* holder = m_dataHolder.exclusiveData();
    holder->shapes.exclusiveData()->CombineXForm(form, *sourceShapes, buffers);
    SetOffset(offset);
    // Comes last because it renders with the combined parameters and the new offset.
    holder->UpdateRasterPlane(Detail::tRegion<int>(), documentSize, offset, buffers, nullptr);
}

void ShapesLayer::InitValidation(const DocumentData* document, bool pendingOnly) const
{
    Layer::InitValidation(document, pendingOnly);
    if (pendingOnly || !document || !m_dataHolder)
        return;
    const PixelPlane& plane = m_dataHolder->plane;
    // The profiles are compared by pointer: an equal profile held in another object still leads to
    // a conversion.
    if (plane.channelType(DataStorage::Channel(0)) == document->GetChannelType() &&
        plane.channelSet(DataStorage::FilterColor | DataStorage::FilterSpecial) == document->GetChannelSet() &&
        plane.profile().get() == document->GetProfile().get())
        return;
    PixelPlane converted(document->GetChannelSet(), document->GetChannelType(), plane.size(), document->GetProfile());
    // An empty plane has no pixels to copy and simply takes on the document's format.
    if (plane.width() > 0 && plane.height() > 0)
        DataStorage::copy(converted, plane, RectT<int>(plane.size()), PointT<int>(0, 0));
    ShapesLayer* self = static_cast<ShapesLayer*>(writable());
    self->SetDirtyOpacityBounds();
    // Other layers that share the holder keep their plane in the old format.
    self->m_dataHolder.exclusiveData()->plane = converted;
}

// Moves the outlines so that their bounds start at the pen margin, and sets the layer offset so
// that the drawing stays in place. The caller must already own `holder` exclusively, as just its
// shape list is made exclusive here.
void UpdateShapeLayerOffset(ShapesLayer::sDataHolder* holder, Layer* layer, const sDocXForm& contents,
                            Layer::Buffers& buffers)
{
    if (!holder || !layer || !holder->shapes)
        return;
    const int m = holder->ExtraBounds();
    const RectT<int> b = holder->shapes->BoundsBox(buffers);
    // With a margin of 5 and bounds starting at x = 20 the paths move by -15 and start at 5, which
    // puts the left edge of the contents box at 0. Skipping a zero move spares the paths a copy
    // and a new stamp.
    if (b.x0 != m || b.y0 != m)
        holder->shapes.exclusiveData()->ApplyTransform(translationMatrix(double(m) - b.x0, double(m) - b.y0));
    // The contents box as it lay before the move, in the coordinates `contents` maps from.
    const RectT<double> box(double(b.x0) - m, double(b.y0) - m, double(b.x1) + m, double(b.y1) + m);
    const RectT<double> placed = Generated::MappedBox(contents.contentsToImage, box);
    if (!Generated::WithinLimits(placed, 1e9))
        return;
    // Rounded to the nearest pixel, unlike the rounding down in Transform: 12.7 gives 13.
    const PointT<int> offset(int(std::round(placed.x0)), int(std::round(placed.y0)));
    if (offset != layer->Offset())
        layer->SetOffset(offset);
}

namespace Private {

sShapesLayerCache* _GetShapesLayerCache_(Scriptable::tBufferMgr<PixelPlane>& buffers)
{
    // The name is fixed, so shapes layers drawn with the same manager share this one entry.
    return buffers.Get<sShapesLayerCache>(QStringLiteral("ShapesLayerCache")).get();
}

} // namespace Private

} // namespace Nurvo::Document
