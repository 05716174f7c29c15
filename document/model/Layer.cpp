/*
 * Implements the state common to the layer kinds and keeps their cached bounds and thumbnails
 * current. Setters only raise stale bits in the atomic state word; the next OpacityBounds or
 * MaskOpacityBounds call sees them and measures again under the cache mutex. For opacity bounds
 * that request goes through the kind's virtual DoOpacityBounds, which can come back to the
 * protected worker here with its channel, or store a rectangle through SetOpacityBounds. Many
 * virtuals are neutral defaults, such as an empty plane, a null child or a transform that does
 * nothing.
 */
#include "document/model/Layer.h"

#include "cmm/profile/cProfile.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"
#include "document/combiner/LayerCombiner.h"
#include "document/combiner/LayerCombinerFilter.h"
#include "document/model/LayerVisitor.h"
#include "document/model/RasterGeometry.h"

namespace Nurvo::Document {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

using Guard = std::lock_guard<std::recursive_mutex>;

Layer::Layer() = default;

// The mutex is not copied: the new layer starts with one of its own. Effects, mask, combiner and
// filter are copied as holders, so both layers refer to the same objects afterwards.
Layer::Layer(const Layer& other)
    : Scriptable(other), m_id(other.m_id), m_name(other.m_name), m_locks(other.m_locks), m_offset(other.m_offset),
      m_maskOffset(other.m_maskOffset), m_mask(other.m_mask), m_combiner(other.m_combiner),
      m_blendChannels(other.m_blendChannels), m_filter(other.m_filter), m_effects(other.m_effects)
{
    // The caches of a shared source may be refreshed meanwhile; take them as one state.
    Guard guard(other.m_cacheMutex);
    // A relaxed store is enough because no other thread can know the layer under construction yet.
    m_state.store(other.m_state.load(std::memory_order_acquire), std::memory_order_relaxed);
    m_bounds = other.m_bounds;
    m_maskBounds = other.m_maskBounds;
    m_thumbnails = other.m_thumbnails;
    m_maskThumbnails = other.m_maskThumbnails;
}

Layer::~Layer() = default;

bool Layer::IsVisible() const
{
    // Clearing the last blend channel hides the layer even while its visible flag stays set.
    return testStateBits(LayerVisible) && !m_blendChannels.isEmpty();
}

void Layer::Translate(const PointT<int>& delta, const SizeT<int>&, Buffers&, XFormStrategy)
{
    PointT<int> moved;
    // When the sum is refused, offset and state both stay as they were.
    if (!AddOffset(m_offset, delta, moved))
        return;
    m_offset = moved;
    // The bounds are in layer coordinates, so a move leaves them valid and no stale bit is needed.
    setStateBits(LayerMoved);
}

sDocXForm Layer::GetXForm(Buffers&, bool withOffset) const
{
    sDocXForm form;
    // This may trigger a measurement, so even this const query can take the cache mutex and
    // rewrite the cached bounds.
    if (OpacityBounds().isEmpty())
        return form;
    form.ContentsResize(withOffset ? m_offset : PointT<int>(0, 0), RasterPlane().size());
    return form;
}

void Layer::Transform(const Layer*, const sDocXForm&, const SizeT<int>&, Buffers&, XFormStrategy,
                      DataStorage::ProgressData*)
{
}

const PixelPlane& Layer::RasterPlane() const
{
    // A local static is initialised once, thread-safely, and lets the function return a reference
    // that does not depend on any layer's lifetime.
    static const PixelPlane s_empty;
    return s_empty;
}

void Layer::ApplyMask() {}

void Layer::SetCombiner(const shared_ptr<LayerCombiner>& combiner)
{
    m_combiner = combiner;
}

void Layer::SetBlendChannels(const DataStorage::ChannelSet& channels)
{
    m_blendChannels = channels;
}

void Layer::SetCombinerFilter(const SharedPtr<LayerCombinerFilter>& filter)
{
    m_filter = filter;
}

const shared_ptr<Layer>& Layer::GetChild(unsigned) const
{
    return nullHolder<Layer>();
}

shared_ptr<Layer>& Layer::rwGetChild(unsigned)
{
    return scratchNullHolder<Layer>();
}

void Layer::Accept(LayerVisitor* visitor) const
{
    visitor->VisitAnyLayer(this);
}

void Layer::AdoptPlaneProfile(const SmartPtr<CMM::cProfile>&) {}

void Layer::SetOffset(const PointT<int>& offset)
{
    m_offset = offset;
    setStateBits(LayerBoundsStale | LayerMoved);
}

void Layer::SetMaskOffset(const PointT<int>& offset)
{
    m_maskOffset = offset;
    setStateBits(LayerMaskBoundsStale | LayerMaskChanged);
}

void Layer::SetMask(const SharedPtr<DataChannel>& mask)
{
    setStateBits(LayerMaskBoundsStale | LayerMaskChanged);
    m_mask = mask;
    // Dropping an empty mask here lets the other methods test the pointer alone.
    if (m_mask && (m_mask->width() <= 0 || m_mask->height() <= 0))
        m_mask.reset();
}

RectT<int> Layer::OpacityBounds() const
{
    // The lock is held from the test to the copy of the result, so a second reader waits for the
    // measurement instead of repeating it. The kind's worker locks again on the same thread, which
    // needs the recursive mutex.
    Guard guard(m_cacheMutex);
    if (testStateBits(LayerBoundsAbsent | LayerBoundsStale))
        DoOpacityBounds(static_cast<const RectT<int>*>(nullptr));
    return m_bounds;
}

void Layer::SetDirtyOpacityBounds() const
{
    setStateBits(LayerBoundsStale | LayerMoved);
}

void Layer::SetOpacityBounds(const RectT<int>& bounds, bool clean) const
{
    Guard guard(m_cacheMutex);
    m_bounds = bounds;
    // Without `clean` the state bits are left alone, so bounds already marked stale are still
    // measured again on the next request.
    if (clean)
        clearStateBits(LayerBoundsAbsent | LayerBoundsStale);
}

void Layer::DoOpacityBounds(const DataChannel* channel, const RectT<int>* changed) const
{
    Guard guard(m_cacheMutex);
    // A channel without width or height is treated like a missing one.
    const bool hasChannel = channel && channel->width() > 0 && channel->height() > 0;
    // Without a channel: measured again on every request until there is one.
    if (!hasChannel || !changed || changed->isEmpty() || testStateBits(LayerBoundsAbsent)) {
        RefreshWholeBounds(channel, m_bounds, m_state, LayerBoundsAbsent, LayerBoundsStale);
        return;
    }
    // Stores a measured rectangle and drops both bits together, still under the guard taken above.
    const auto store = [this](const RectT<int>& bounds) {
        m_bounds = bounds;
        clearStateBits(LayerBoundsAbsent | LayerBoundsStale);
    };
    const RectT<int>& c = *changed;
    const RectT<int> b = m_bounds;
    if (b.isEmpty()) {
        // Nothing was opaque before, so any non-zero element must lie in the changed area.
        store(MeasureBounds(*channel, c));
        return;
    }
    // The comparison is strict because a change touching an edge may have erased the elements that
    // define it. With bounds (10, 10, 50, 50), a change of (20, 20, 30, 30) needs no measuring,
    // but one starting at x = 10 does.
    if (c.x0 > b.x0 && c.y0 > b.y0 && c.x1 < b.x1 && c.y1 < b.y1) {
        // The outermost non-zero elements lie outside the change: the bounds stand.
        clearStateBits(LayerBoundsStale);
        return;
    }
    // The bounds may shrink or grow here, so the union is measured: (0, 0, 10, 10) with a change
    // of (5, 5, 20, 12) scans (0, 0, 20, 12).
    if (b.overlaps(c)) {
        RectT<int> both = b;
        both |= c;
        store(MeasureBounds(*channel, both));
        return;
    }
    // A change apart from the old bounds cannot shrink them, so only the changed area is scanned
    // and any find is added.
    const RectT<int> found = MeasureBounds(*channel, c);
    if (found.isEmpty())
        return;
    RectT<int> both = b;
    both |= found;
    store(both);
}

RectT<int> Layer::MaskOpacityBounds() const
{
    Guard guard(m_cacheMutex);
    if (testStateBits(LayerMaskBoundsAbsent | LayerMaskBoundsStale))
        RefreshWholeBounds(m_mask.get(), m_maskBounds, m_state, LayerMaskBoundsAbsent, LayerMaskBoundsStale);
    return m_maskBounds;
}

void Layer::SetDirtyMaskOpacityBounds() const
{
    setStateBits(LayerMaskBoundsStale | LayerMaskChanged);
}

void Layer::SetMaskOpacityBounds(const RectT<int>& bounds, bool clean) const
{
    Guard guard(m_cacheMutex);
    m_maskBounds = bounds;
    if (clean)
        clearStateBits(LayerMaskBoundsAbsent | LayerMaskBoundsStale);
}

int Layer::EffectsCount(LayerEffect::ePriority stage) const
{
    if (stage == LayerEffect::AllStages)
        return int(m_effects.size());
    int count = 0;
    // Null holders are skipped here but included in the AllStages count, so the stages need not
    // add up to that total.
    for (const shared_ptr<LayerEffect>& effect : m_effects)
        if (effect && effect->Priority() == stage)
            ++count;
    return count;
}

int Layer::AddEffect(const shared_ptr<LayerEffect>& effect, int index)
{
    const int count = int(m_effects.size());
    // With three effects, index 1 inserts before the second and returns 1, while -1 or 3 appends
    // and returns 3.
    if (index < 0 || index >= count) {
        m_effects.push_back(effect);
        return count;
    }
    m_effects.insert(m_effects.begin() + index, effect);
    return index;
}

shared_ptr<LayerEffect>* Layer::rwEffect(int index)
{
    if (index < 0 || index >= int(m_effects.size()) || !m_effects[std::size_t(index)])
        return nullptr;
    // The pointer goes into the vector, so a later AddEffect can invalidate it.
    return &m_effects[std::size_t(index)];
}

QString Layer::GetThumbnailTag(bool mask) const
{
    Guard guard(m_cacheMutex);
    return mask ? m_maskThumbnails.Tag() : m_thumbnails.Tag();
}

bool Layer::GetThumbnail(QImage& out, bool mask, int size) const
{
    Guard guard(m_cacheMutex);
    if (mask && !m_mask) {
        out = QImage();
        return false;
    }
    return (mask ? m_maskThumbnails : m_thumbnails).Get(out, size);
}

void Layer::UpdateThumbnail(const QImage& image, bool mask, const QString& tag) const
{
    Guard guard(m_cacheMutex);
    ThumbnailList& list = mask ? m_maskThumbnails : m_thumbnails;
    // Clearing comes before the mask test so that a layer which has lost its mask also loses the
    // mask's old thumbnails.
    list.Clear();
    if (mask && !m_mask)
        return;
    list.Update(image, tag);
}

} // namespace Nurvo::Document
