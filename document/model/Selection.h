#pragma once

#include "base/Geometry.h"
#include "base/SharedPtr.h"
#include "document/model/Scriptable.h"
#include "document/model/ThumbnailList.h"
#include "document/model/XFormStrategy.h"
#include "document/model/sDocXForm.h"

#include <QString>

#include <atomic>
#include <mutex>

namespace Nurvo::DataStorage {
class DataChannel;
class PixelPlane;
class ProgressData;
}

namespace Nurvo::Document {

class DocumentData;

// One saved selection: an 8-bit coverage raster (0 not selected, 255 fully) placed at an offset
// in the document, with id, name, lock, cached bounds and thumbnails. Immutable once shared.
// As for layers, the flag word is atomic and the caches (bounds, thumbnails) are written under
// the selection's own mutex, so threads reading one snapshot never race.
class Selection : public Scriptable
{
    Q_OBJECT

public:
    using Buffers = Scriptable::tBufferMgr<DataStorage::PixelPlane>;

    enum eFlag : int {
        SelectionLocked = 0x1,
        SelectionBoundsAbsent = 0x2, // bounds found empty for want of a raster
        SelectionBoundsStale = 0x4,
        SelectionChanged = 0x8,      // raster or offset changed since the last validation
    };

    Selection();
    // Shares the raster, copies the rest.
    Selection(const Selection& other);
    ~Selection() override;

    Scriptable* Clone() const override;
    // A request covering the whole raster at the offset (withOffset) or at (0, 0); empty when the
    // bounds are.
    virtual sDocXForm GetXForm(Buffers& buffers, bool withOffset) const;
    // Resamples the raster of `source` (the unchanged selection) by `form`; stores nothing when
    // sampling is cancelled.
    virtual void Transform(const Selection* source, const sDocXForm& form, const Detail::SizeT<int>& documentSize,
                           Buffers& buffers, XFormStrategy strategy, DataStorage::ProgressData* progress);

    unsigned int Id() const { return m_id; }
    const QString& Name() const { return m_name; }
    bool IsLocked() const { return (Flags() & SelectionLocked) != 0; }
    const Detail::PointT<int>& Offset() const { return m_offset; }
    int Flags() const { return m_flags.load(std::memory_order_acquire); }

    void SetId(unsigned int id) { m_id = id; }
    void SetName(const QString& name) { m_name = name; }
    void SetLocked(bool locked);
    // The bounds go stale and the selection awaits validation.
    void SetOffset(const Detail::PointT<int>& offset);

    void SetDirtyOpacityBounds() const;
    // The bounds of the non-zero raster pixels in raster coordinates, measured first when stale.
    Detail::RectT<int> OpacityBounds() const;
    void SetOpacityBounds(const Detail::RectT<int>& bounds, bool valid) const;
    // Clips a document rectangle to the selection's bounds: 0 when it lies inside (unchanged),
    // 2 when clipped, 1 (rectangle emptied) when they do not meet or either is empty.
    int IntersectClipping(Detail::RectT<int>& rect, bool unused = false) const;

    const SharedPtr<DataStorage::DataChannel>& Raster() const { return m_raster; }
    // The holder to write through (exclusiveData() before changing pixels); marks the bounds stale.
    SharedPtr<DataStorage::DataChannel>& rwRaster();
    // A raster without positive width and height is not kept.
    void SetRaster(const SharedPtr<DataStorage::DataChannel>& raster);

    bool GetThumbnail(QImage& out, int size) const;
    void UpdateThumbnail(const QImage& image, const QString& tag) const;

    // Fast strategy: the offset only; otherwise the raster is re-fitted around document and
    // content at the moved offset (with XFormClip: exactly the document).
    void Translate(const Detail::PointT<int>& delta, const Detail::SizeT<int>& documentSize, Buffers& buffers,
                   XFormStrategy strategy);
    // Re-fits the raster (quick: only when changed) and, on a full validation, tags untagged
    // thumbnails. Writes in place: for a snapshot being set up or held exclusively.
    void InitValidation(const DocumentData* document, bool quick) const;

private:
    bool refit(const Detail::PointT<int>& target, bool clip, const Detail::SizeT<int>& documentSize);
    void setFlags(int bits) const { m_flags.fetch_or(bits, std::memory_order_acq_rel); }
    void clearFlags(int bits) const { m_flags.fetch_and(~bits, std::memory_order_acq_rel); }

    unsigned int m_id = 0;
    QString m_name;
    mutable std::atomic<int> m_flags{SelectionBoundsAbsent | SelectionChanged};
    Detail::PointT<int> m_offset;
    mutable Detail::RectT<int> m_bounds;
    SharedPtr<DataStorage::DataChannel> m_raster;
    mutable ThumbnailList m_thumbnails;
    mutable std::recursive_mutex m_cacheMutex;
};

} // namespace Nurvo::Document
