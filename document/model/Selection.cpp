/*
 * Holds a one-channel selection raster at a document offset and keeps it fitted around content and
 * document. Bounds are cached in raster coordinates and measured on demand by OpacityBounds when a
 * flag bit says they are absent or stale; the cache mutex guards them and the thumbnails.
 * SelectionChanged marks a placement still to be normalised: setters raise it, and Translate,
 * Transform and InitValidation clear it after their own setter calls.
 */
#include "document/model/Selection.h"

#include "datastorage/channel/DataChannel.h"
#include "document/model/DocumentData.h"
#include "document/model/RasterGeometry.h"

namespace Nurvo::Document {

using DataStorage::DataChannel;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

using Guard = std::lock_guard<std::recursive_mutex>;

Selection::Selection()
{
    setObjectName(QStringLiteral("Selection"));
}

Selection::Selection(const Selection& other)
    : Scriptable(other), m_id(other.m_id), m_name(other.m_name), m_offset(other.m_offset), m_raster(other.m_raster)
{
    // Const methods of `other` can change its flags, bounds and thumbnails, so they are copied
    // together under its lock. The new object has no other users yet, which makes the relaxed
    // store enough.
    Guard guard(other.m_cacheMutex);
    m_flags.store(other.m_flags.load(std::memory_order_acquire), std::memory_order_relaxed);
    m_bounds = other.m_bounds;
    m_thumbnails = other.m_thumbnails;
}

Selection::~Selection() = default;

Scriptable* Selection::Clone() const
{
    return new Selection(*this);
}

void Selection::SetLocked(bool locked)
{
    if (locked)
        setFlags(SelectionLocked);
    else
        clearFlags(SelectionLocked);
}

void Selection::SetOffset(const PointT<int>& offset)
{
    m_offset = offset;
    setFlags(SelectionBoundsStale | SelectionChanged);
}

void Selection::SetDirtyOpacityBounds() const
{
    setFlags(SelectionBoundsStale | SelectionChanged);
}

RectT<int> Selection::OpacityBounds() const
{
    Guard guard(m_cacheMutex);
    if (Flags() & (SelectionBoundsAbsent | SelectionBoundsStale))
        RefreshWholeBounds(m_raster.get(), m_bounds, m_flags, SelectionBoundsAbsent, SelectionBoundsStale);
    return m_bounds;
}

void Selection::SetOpacityBounds(const RectT<int>& bounds, bool valid) const
{
    Guard guard(m_cacheMutex);
    m_bounds = bounds;
    // With `valid` false the flags stay as they are, so bounds already marked stale are still
    // measured by the next OpacityBounds.
    if (valid)
        clearFlags(SelectionBoundsAbsent | SelectionBoundsStale);
}

// Returns 0 when rect lies inside the bounds and is left alone, 2 when it was clipped, 1 when
// nothing is left and it becomes empty. With offset (64, 0) and bounds (0, 0, 100, 50), rect (100,
// 10, 200, 40) is (36, 10, 136, 40) in the raster, is clipped to (36, 10, 100, 40) and comes back
// as (100, 10, 164, 40).
int Selection::IntersectClipping(RectT<int>& rect, bool) const
{
    const RectT<int> bounds = OpacityBounds();
    if (!bounds.isEmpty() && !rect.isEmpty()) {
        // In 64 bits: an offset placed near the ends of int must not wrap the comparison.
        const RectT<long long> r((long long)rect.x0 - m_offset.x, (long long)rect.y0 - m_offset.y,
                                 (long long)rect.x1 - m_offset.x, (long long)rect.y1 - m_offset.y);
        const RectT<long long> b(bounds.x0, bounds.y0, bounds.x1, bounds.y1);
        if (b.overlaps(r)) {
            if (b.contains(r))
                return 0;
            const RectT<long long> clipped = b & r;
            // Narrowing is lossless: the clipped area lies within the incoming rect, whose corners
            // were ints.
            rect = RectT<int>(int(clipped.x0 + m_offset.x), int(clipped.y0 + m_offset.y),
                              int(clipped.x1 + m_offset.x), int(clipped.y1 + m_offset.y));
            return 2;
        }
    }
    rect = RectT<int>(0, 0, 0, 0);
    return 1;
}

SharedPtr<DataChannel>& Selection::rwRaster()
{
    SetDirtyOpacityBounds();
    return m_raster;
}

void Selection::SetRaster(const SharedPtr<DataChannel>& raster)
{
    SetDirtyOpacityBounds();
    m_raster = raster;
    if (m_raster && (m_raster->width() <= 0 || m_raster->height() <= 0))
        m_raster.reset();
}

bool Selection::GetThumbnail(QImage& out, int size) const
{
    Guard guard(m_cacheMutex);
    return m_thumbnails.Get(out, size);
}

void Selection::UpdateThumbnail(const QImage& image, const QString& tag) const
{
    Guard guard(m_cacheMutex);
    m_thumbnails.Update(image, tag);
}

sDocXForm Selection::GetXForm(Buffers&, bool withOffset) const
{
    sDocXForm form;
    if (!m_raster || OpacityBounds().isEmpty())
        return form;
    form.ContentsResize(withOffset ? m_offset : PointT<int>(0, 0), m_raster->size());
    return form;
}

// Needs a raster, which both callers check first. True also when the placement was already right
// and nothing was rebuilt. SetRaster and SetOffset mark the bounds stale, so the known bounds are
// stored last; clearing SelectionChanged is left to the caller.
bool Selection::refit(const PointT<int>& target, bool clip, const SizeT<int>& documentSize)
{
    const RectT<int> bounds = OpacityBounds();
    RasterRefit refit;
    SharedPtr<DataChannel> rebuilt;
    if (!RefitChannelRaster(*m_raster, bounds, m_offset, target, clip, documentSize, refit, rebuilt))
        return false;
    if (rebuilt) {
        SetRaster(rebuilt);
        SetOffset(refit.offset);
        SetOpacityBounds(refit.bounds, true);
    }
    return true;
}

void Selection::Translate(const PointT<int>& delta, const SizeT<int>& documentSize, Buffers&, XFormStrategy strategy)
{
    PointT<int> target;
    if (!AddOffset(m_offset, delta, target))
        return;
    // Written directly, not through SetOffset, so the cached bounds stay valid: they are in raster
    // coordinates and do not move. The offset may now be no multiple of 64, as (64, 0) moved by
    // (10, 0) gives (74, 0); the raised bit makes a quick InitValidation re-fit it.
    if ((int(strategy) & 3) == XFormFast) {
        m_offset = target;
        setFlags(SelectionChanged);
        return;
    }
    if (!m_raster) {
        m_offset = target;
        clearFlags(SelectionChanged);
        return;
    }
    if (refit(target, strategy.testFlag(XFormClip), documentSize))
        clearFlags(SelectionChanged);
}

void Selection::InitValidation(const DocumentData* document, bool quick) const
{
    if (!document || (quick && !(Flags() & SelectionChanged)) || !m_raster)
        return;
    Selection* self = const_cast<Selection*>(this);
    if (self->refit(m_offset, false, document->GetSize()))
        clearFlags(SelectionChanged);
    if (quick)
        return;
    Guard guard(m_cacheMutex);
    m_thumbnails.TagIfUntagged(genThumbnailTag(document, this));
}

void Selection::Transform(const Selection* source, const sDocXForm& form, const SizeT<int>& documentSize,
                          Buffers& buffers, XFormStrategy strategy, DataStorage::ProgressData* progress)
{
    if (!source || !source->m_raster)
        return;
    SharedPtr<DataChannel> made;
    PointT<int> offset;
    if (!TransformChannelRaster(m_raster, *source->m_raster, source->OpacityBounds(), source->GetXForm(buffers, true),
                                source->m_offset, form, documentSize, strategy, progress, made, offset))
        return;
    // Without `made` the raster was written in place or the target is empty. SetOffset marks the
    // bounds stale in these cases too, so pixels changed in place are measured again; it also
    // raises SelectionChanged, which is why the bit is cleared after it.
    if (made)
        SetRaster(made);
    SetOffset(offset);
    clearFlags(SelectionChanged);
}

} // namespace Nurvo::Document
