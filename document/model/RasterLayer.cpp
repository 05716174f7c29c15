/*
 * Keeps a layer's pixel plane fitted around its content and the document through moves, transforms
 * and validation. Translate, Transform and InitValidation follow one path: keptContent tells which
 * pixels must survive, a plan from RasterGeometry gives size, offset and content position, the
 * pixels are written, and then plane and offset are stored. A refused plan leaves plane and offset
 * as they were. SetPlane marks the opacity bounds stale, so bounds known from a plan are stored
 * after it. LayerMoved is cleared once the placement is settled, which lets a quick InitValidation
 * skip the re-fit.
 */
#include "document/model/RasterLayer.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/affine/AffineTransform.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/cmm/PlaneDataMovementCMM.h"
#include "datastorage/operators/DataProcessing.h"
#include "datastorage/operators/DataProcessingFactory.h"
#include "datastorage/pixel/ConvertMemory.h"
#include "datastorage/plane/PixelPlane.h"
#include "datastorage/plane/PlaneDataMovement.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerVisitor.h"
#include "document/model/RasterGeometry.h"

#include <QtGlobal>

#include <climits>

namespace Nurvo::Document {

using DataStorage::Alpha;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

namespace {

bool hasArea(const PixelPlane& plane)
{
    return plane.width() > 0 && plane.height() > 0;
}

// The content a re-fit or transform must keep: the opacity bounds, or the whole plane when it
// has no Alpha (such a plane is opaque everywhere, and its bounds are empty).
RectT<int> keptContent(const Layer& layer)
{
    // A 256 by 128 plane without Alpha gives (0, 0, 256, 128). A plane whose Alpha covers nothing
    // gives empty bounds, and Translate and InitValidation then copy no pixels.
    const PixelPlane& plane = layer.RasterPlane();
    if (hasArea(plane) && !plane.hasChannel(Alpha))
        return RectT<int>(plane.size());
    return layer.OpacityBounds();
}

// A plane without Alpha was opaque: its content stays opaque in a plane that has one.
void keepOpaque(const PixelPlane& from, PixelPlane& to, const RectT<int>& area)
{
    if (from.hasChannel(Alpha) || !to.hasChannel(Alpha) || area.isEmpty())
        return;
    DataChannel* alpha = to.channelReadWrite(Alpha);
    // The fill value starts as 8-bit 255 and is converted to the channel's own sample type,
    // because fillRect is given raw sample bytes. Eight bytes have room for one 64-bit sample.
    unsigned char full[8] = {};
    const unsigned char full8 = 255;
    if (DataStorage::convertMemory(full, &full8, alpha->type(), DataStorage::TypeU8, 1))
        alpha->fillRect(area, full);
}

// Takes format, palette and profile from `plane`, but no pixels. The result has no owner yet, so
// the callers put it straight into a SharedPtr.
PixelPlane* emptyLike(const PixelPlane& plane, const SizeT<int>& size)
{
    PixelPlane* made = new PixelPlane(plane.pixelFormat(DataStorage::FilterAll), size, plane.profile());
    made->setPalette(plane.palette());
    return made;
}

// A range test on enumerator values, with TypeF64 the lowest and TypeU8 the highest accepted: it
// depends on the order of the enumeration.
bool isNumericType(DataStorage::ChannelType type)
{
    return type <= DataStorage::TypeU8 && type >= DataStorage::TypeF64;
}

} // namespace

RasterLayer::RasterLayer()
{
    setObjectName(QStringLiteral("RasterLayer"));
}

RasterLayer::RasterLayer(const RasterLayer& other) : Layer(other), m_plane(other.m_plane) {}

RasterLayer::~RasterLayer() = default;

Scriptable* RasterLayer::Clone() const
{
    return new RasterLayer(*this);
}

void RasterLayer::SetPlane(const SharedPtr<PixelPlane>& plane)
{
    SetDirtyOpacityBounds();
    m_plane = plane;
    if (m_plane && !hasArea(*m_plane))
        m_plane.reset();
}

SharedPtr<PixelPlane>& RasterLayer::rwPlane()
{
    SetDirtyOpacityBounds();
    return m_plane;
}

// Without a plane of its own the layer answers with the base's, so callers get a reference in
// either case and test its area instead of a pointer.
const PixelPlane& RasterLayer::RasterPlane() const
{
    return m_plane ? *m_plane : Layer::RasterPlane();
}

void RasterLayer::DoOpacityBounds(const RectT<int>* changed) const
{
    if (m_plane && hasArea(*m_plane))
        Layer::DoOpacityBounds(m_plane->channelReadOnly(Alpha), changed);
    else
        Layer::DoOpacityBounds(static_cast<const DataChannel*>(nullptr), nullptr);
}

void RasterLayer::Accept(LayerVisitor* visitor) const
{
    visitor->VisitRasterLayer(this);
}

void RasterLayer::AdoptPlaneProfile(const SmartPtr<CMM::cProfile>& profile)
{
    // The plane may be shared with clones; exclusiveData() detaches it first so that they keep
    // their profile.
    if (m_plane)
        m_plane.exclusiveData()->setProfile(profile);
}

void RasterLayer::Translate(const PointT<int>& delta, const SizeT<int>& documentSize, Buffers& buffers,
                            XFormStrategy strategy)
{
    // The mode is compared in the low two bits alone, so flags outside them do not disturb the
    // test.
    if ((int(strategy) & 3) == XFormFast || !m_plane) {
        // Nothing to re-lay without a plane: the offset moves all the same.
        Layer::Translate(delta, documentSize, buffers, strategy);
        if (!m_plane)
            clearStateBits(LayerMoved);
        return;
    }
    PointT<int> target;
    if (!AddOffset(Offset(), delta, target))
        return;
    const PixelPlane& plane = *m_plane;
    const RectT<int> content = keptContent(*this);
    RasterRefit refit;
    if (!PlanRasterRefit(content, plane.size(), Offset(), target, strategy.testFlag(XFormClip), documentSize, refit))
        return;
    if (refit.changed) {
        SharedPtr<PixelPlane> moved(emptyLike(plane, refit.size));
        if (!content.isEmpty())
            DataStorage::copy(*moved, plane, plane.channelSet(DataStorage::FilterAll), content, refit.position);
        // The old plane may be freed here, so `plane` must not be used below. The bounds come last
        // because SetPlane marks them stale.
        SetPlane(moved);
        SetOffset(refit.offset);
        if (m_plane && m_plane->hasChannel(Alpha))
            SetOpacityBounds(refit.bounds, true);
    }
    clearStateBits(LayerMoved);
}

void RasterLayer::Transform(const Layer* source, const sDocXForm& form, const SizeT<int>& documentSize,
                            Buffers& buffers, XFormStrategy strategy, DataStorage::ProgressData* progress)
{
    if (form.IsEmpty() || !source)
        return;
    const PixelPlane& from = source->RasterPlane();
    if (!hasArea(from))
        return;
    const RectT<int> bounds = keptContent(*source);
    TransformPlan plan;
    if (!PlanTransform(bounds, SourcePlacement(source->GetXForm(buffers, true), source->Offset()), form,
                       documentSize, strategy, plan))
        return;
    // With an empty target there is nothing to sample: the present plane is kept and just the
    // offset changes.
    if (plan.size.isEmpty()) {
        SetOffset(plan.offset);
        clearStateBits(LayerMoved);
        return;
    }
    SharedPtr<PixelPlane> made;
    PixelPlane* target = nullptr;
    // Writing in place needs the size and format a new plane would get, no second holder, and a
    // plane other than the source, whose pixels would otherwise be overwritten while still being
    // read.
    const bool reusable = m_plane && m_plane->size() == plan.size && m_plane.useCount() == 1 &&
                          m_plane.get() != &from &&
                          m_plane->pixelFormat(DataStorage::FilterAll) == from.pixelFormat(DataStorage::FilterAll);
    if (reusable) {
        target = m_plane.exclusiveData();
        // Only Alpha needs clearing: colour without coverage does not show.
        if (DataChannel* alpha = target->channelReadWrite(Alpha))
            ClearOutside(*alpha, plan.target);
    } else {
        made = emptyLike(from, plan.size);
        target = made.get();
    }
    if (!DataStorage::affineTransform(from, *target, plan.target, plan.rasterToSource, plan.method, progress) ||
        (progress && progress->isCanceled()))
        return;
    if (made)
        SetPlane(made);
    SetOffset(plan.offset);
    clearStateBits(LayerMoved);
}

void RasterLayer::InitValidation(const DocumentData* document, bool quick) const
{
    Layer::InitValidation(document, quick);
    if (!document || (quick && !testStateBits(LayerMoved)))
        return;
    RasterLayer* self = static_cast<RasterLayer*>(writable());
    const PixelPlane& plane = RasterPlane();
    const RectT<int> content = keptContent(*this);
    RasterRefit refit;
    // Present and target offset are the same: the content stays where it is in the document and
    // the raster around it is re-fitted, without clipping.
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
    // Refused before a plane is built. LayerMoved is not cleared on this path, so a moved layer is
    // tried again by the next quick validation.
    if (!isNumericType(document->GetChannelType())) {
        qCritical("RasterLayer::InitValidation: document sample type %d not supported\n", document->GetChannelType());
        return;
    }
    SharedPtr<PixelPlane> converted(
        new PixelPlane(document->GetChannelSet(), document->GetChannelType(), refit.size, document->GetProfile()));
    if (!content.isEmpty()) {
        DataStorage::copy(*converted, plane, content, refit.position);
        keepOpaque(plane, *converted, RectT<int>(refit.position, content.size()));
    }
    self->SetPlane(converted);
    if (refit.changed)
        self->SetOffset(refit.offset);
    if (m_plane && m_plane->hasChannel(Alpha))
        SetOpacityBounds(refit.bounds, true);
    clearStateBits(LayerMoved);
}

void RasterLayer::ApplyMask()
{
    const SharedPtr<DataChannel>& mask = Mask();
    if (!m_plane || !mask || !m_plane->hasChannel(Alpha))
        return;
    // The mask's position in plane coordinates: mask offset (64, 0) and layer offset (0, 128) give
    // (64, -128). The difference of two ints can leave int, as 2000000000 - (-2000000000) =
    // 4000000000 does, hence the 64 bits.
    const long long dx = (long long)MaskOffset().x - Offset().x;
    const long long dy = (long long)MaskOffset().y - Offset().y;
    // So far apart that the mask cannot meet the plane: the engine would change nothing.
    if (dx < INT_MIN || dx > INT_MAX || dy < INT_MIN || dy > INT_MAX)
        return;
    PixelPlane* plane = m_plane.exclusiveData();
    DataChannel* alpha = plane->channelReadWrite(Alpha);
    // The operator is picked by sample type, since mask and Alpha may differ in theirs; when there
    // is none, Alpha keeps its values.
    const SmartPtr<DataStorage::BaseDataProcessing> multiply =
        DataStorage::GetDataProcessing_mul(alpha->type(), alpha->type(), mask->type());
    if (!multiply)
        return;
    DataStorage::DataProcessingResult result;
    result.channel = alpha;
    result.region = RectT<int>(alpha->size());
    DataStorage::DataProcessingArgument own{alpha, PointT<int>(0, 0)};
    DataStorage::DataProcessingArgument cover{mask.get(), PointT<int>(int(dx), int(dy))};
    DataStorage::DataProcessing(*multiply, result, own, cover, nullptr);
    // Coverage can shrink under the mask, so the cached bounds have to be measured again.
    SetDirtyOpacityBounds();
}

} // namespace Nurvo::Document
