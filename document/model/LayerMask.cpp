// Moving, transforming and re-fitting the layer mask (Layer's mask operations).
#include "document/model/Layer.h"

#include "datastorage/channel/DataChannel.h"
#include "document/model/RasterGeometry.h"

namespace Nurvo::Document {

using DataStorage::DataChannel;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

sDocXForm Layer::GetMaskXForm(bool withOffset) const
{
    sDocXForm form;
    // The pointer test guards the size call below; the bounds test returns the default form for a
    // mask with no non-zero element.
    if (!m_mask || MaskOpacityBounds().isEmpty())
        return form;
    form.ContentsResize(withOffset ? m_maskOffset : PointT<int>(0, 0), m_mask->size());
    return form;
}

// The mask must exist, since it is dereferenced without a test; TranslateMask checks that before
// calling.
bool Layer::refitMask(const PointT<int>& target, bool clip, const SizeT<int>& documentSize)
{
    const RectT<int> bounds = MaskOpacityBounds();
    RasterRefit refit;
    SharedPtr<DataChannel> rebuilt;
    if (!RefitChannelRaster(*m_mask, bounds, m_maskOffset, target, clip, documentSize, refit, rebuilt))
        return false;
    if (rebuilt) {
        // The order matters: SetMask and SetMaskOffset both mark the bounds stale, and storing the
        // refitted bounds last makes them current again.
        SetMask(rebuilt);
        SetMaskOffset(refit.offset);
        SetMaskOpacityBounds(refit.bounds, true);
    }
    return true;
}

void Layer::TranslateMask(const PointT<int>& delta, const SizeT<int>& documentSize, Buffers&, XFormStrategy strategy)
{
    PointT<int> target;
    if (!AddOffset(m_maskOffset, delta, target))
        return;
    // The fast move changes only the offset, even without a mask, and leaves the fitting to
    // validation through the changed bit. The bounds are in mask coordinates and stay valid.
    if ((int(strategy) & 3) == XFormFast) {
        m_maskOffset = target;
        setStateBits(LayerMaskChanged);
        return;
    }
    if (!m_mask)
        return;
    if (refitMask(target, strategy.testFlag(XFormClip), documentSize))
        clearStateBits(LayerMaskChanged);
}

void Layer::TransformMask(const Layer* source, const sDocXForm& form, const SizeT<int>& documentSize, Buffers&,
                          XFormStrategy strategy, DataStorage::ProgressData* progress)
{
    if (!source || !source->m_mask)
        return;
    SharedPtr<DataChannel> made;
    PointT<int> offset;
    if (!TransformChannelRaster(m_mask, *source->m_mask, source->MaskOpacityBounds(), source->GetMaskXForm(true),
                                source->m_maskOffset, form, documentSize, strategy, progress, made, offset))
        return;
    // Success without a new channel keeps the present mask and only updates its offset.
    if (made)
        SetMask(made);
    SetMaskOffset(offset);
    // This has to follow the setters, which raise the changed bit. The stale bit remains, so the
    // bounds are measured on the next request.
    clearStateBits(LayerMaskChanged);
}

} // namespace Nurvo::Document
