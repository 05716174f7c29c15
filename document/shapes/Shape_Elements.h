#pragma once

#include "base/Geometry.h"
#include "base/RefCounted.h"
#include "base/tAffineTransform.h"
#include "document/model/Scriptable.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Nurvo::DataStorage {
class PixelPlane;
}

namespace Nurvo::Document {

// One vector path: move, line and cubic elements (Qt's element kinds and numbers), a combination
// mode for its place in a Shapes list and a cached bounding box. Document data: shared between
// snapshots and copied (exclusiveData) before a change.
//
// Every change takes a fresh value of the process-wide change counter as its stamp, so a stamp
// names one content only; the path caches in a buffer manager compare stamps. The bounds and the
// flag bits are caches that const readers on several threads refresh, hence the lock and atomics.
class Shape_Elements : public RefCounted<MultiThreadedLocks>
{
public:
    enum eCreateMode : int { Unite = 0, Subtract = 1, Intersect = 2 };
    enum eFlags : int {
        FlagConvex = 0x1,
        FlagBoundsStale = 0x4,
        FlagChanged = 0x8, // changed since the path cache was last rebuilt
    };
    enum eElementType : int { MoveTo = 0, LineTo = 1, CurveTo = 2, CurveToData = 3 };

    struct Element
    {
        double x;
        double y;
        int type;
    };

    using Buffers = Scriptable::tBufferMgr<DataStorage::PixelPlane>;

    Shape_Elements();
    // Every field, the stamp and the flags included.
    Shape_Elements(const Shape_Elements& other);
    Shape_Elements& operator=(const Shape_Elements&) = delete;
    ~Shape_Elements() override;

    // Starts a sub-path; a move right after a move replaces its point.
    void moveTo(double x, double y);
    // Appends a cubic segment; one whose points all equal the last point is dropped.
    void cubicTo(const ::Nurvo::Detail::PointT<double>& c1, const ::Nurvo::Detail::PointT<double>& c2,
                 const ::Nurvo::Detail::PointT<double>& end);
    bool isClosed() const;

    eCreateMode createMode() const { return m_createMode; }
    // A different mode changes what the list combines to: it counts as a change.
    void SetCreateMode(eCreateMode mode);
    void SetConvex(bool convex);
    int flags() const { return m_flags.load(std::memory_order_acquire); }
    int changeStamp() const { return m_changeStamp; }
    int subpathStart() const { return m_subpathStart; }

    // true: marks the path changed (readers call it after appending elements); false: declares
    // the stored bounds valid.
    void SetDirtyBoundsBox(bool dirty) const;
    // (x0, y0, x1, y1) of every point and the tight box of every cubic; (0, 0, 0, 0) when empty.
    ::Nurvo::Detail::RectT<double> BoundsBox() const;
    // Stores bounds that a reader restored with the elements; pair with SetDirtyBoundsBox(false).
    void SetBounds(const ::Nurvo::Detail::RectT<double>& bounds) { m_bounds = bounds; }
    void ApplyTransform(const tAffineTransform<double>& m);
    // Brings this path's QPainterPath cache in `buffers` up to date.
    void RefreshCache(Buffers& buffers) const;

    // False for content that no reader should have produced: a curve cut short by the end of
    // the list, or a coordinate that is not finite or lies beyond kMaxCoordinate. Such a path
    // is skipped wherever paths are combined or measured.
    bool IsUsable() const;
    static constexpr double kMaxCoordinate = 300000.0;

    // Open to readers that restore a stored path: append, then SetDirtyBoundsBox(true).
    std::vector<Element> elements;

private:
    void markChanged() const;

    eCreateMode m_createMode = Unite;
    mutable std::atomic<int> m_flags{0};
    mutable int m_changeStamp = 0;
    int m_subpathStart = 0;
    mutable ::Nurvo::Detail::RectT<double> m_bounds{0, 0, 0, 0};
    mutable std::mutex m_boundsMutex;
};

// The tight box of the cubic p1..p4 (control points p2, p3), extending `box` (whose corners the
// caller has set, usually to p1 and p4).
void ExtendByCubicBounds(const ::Nurvo::Detail::PointT<double> p[4], ::Nurvo::Detail::RectT<double>& box);

// The next value of the process-wide change counter (atomic: the GUI and loading threads both
// build paths).
int NextShapeChangeStamp();

} // namespace Nurvo::Document
