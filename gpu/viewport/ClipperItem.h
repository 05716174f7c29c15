#pragma once

#include "base/Geometry.h"
#include "base/tAffineTransform.h"
#include "base/tRegion.h"

#include <QObject>

#include <memory>
#include <vector>

namespace Nurvo::GPU {

class ClipperItem;
class FastViewport;

using Nurvo::tAffineTransform;
using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::tRegion;

// One piece of a clip shape.
class cClipShape
{
public:
    explicit cClipShape(ClipperItem* owner) : m_owner(owner) {}
    virtual ~cClipShape();
    cClipShape(const cClipShape&) = delete;
    cClipShape& operator=(const cClipShape&) = delete;

    virtual int Kind() const = 0;
    virtual RectT<double> LocalBounds() const = 0;
    // Recomputes the screen points through the owner's transform.
    virtual void ScreenGeometry() = 0;
    virtual void Paint(FastViewport* viewport) const = 0;

protected:
    ClipperItem* m_owner;
};

// A rectangle of the clip shape, far edges exclusive.
class cClipShapeArea : public cClipShape
{
public:
    cClipShapeArea(ClipperItem* owner, const RectT<double>& rect) : cClipShape(owner), m_rect(rect) {}

    int Kind() const override { return 0; }
    RectT<double> LocalBounds() const override { return m_rect; }
    void ScreenGeometry() override;
    void Paint(FastViewport* viewport) const override;
    // The corners clockwise from (x0, y0), rounded to whole pixels, and the first again.
    const PointT<float>* ScreenPoints() const { return m_points; }

private:
    RectT<double> m_rect;
    PointT<float> m_points[5];
};

// A clip shape made of rectangles in viewport pixels. A decoration that has one is drawn only
// inside it or only outside it: the viewport writes the shape into the depth buffer first. Owners
// rebuild it between BeginConstruct and EndConstruct and unset it from every decoration before
// deleting it. GUI thread only.
class ClipperItem : public QObject
{
    Q_OBJECT

public:
    enum eFlags : int {
        KeepInside = 1 << 0,
        Constructing = 1 << 1,
        ScreenBoundsStale = 1 << 2,
        ScreenGeometryStale = 1 << 3,
    };

    ClipperItem();
    ~ClipperItem() override;

    void BeginConstruct(bool keepInside);
    // Covers the pixels x0..x1 and y0..y1 inclusive (viewport coordinates).
    void SetArea(double x0, double y0, double x1, double y1);
    // Ends a rebuild and tells every decoration using the clipper to repaint fully.
    void EndConstruct();
    void CalcLocalBounds();

    int Flags() const { return m_flags; }
    bool IsKeepInside() const { return m_flags & KeepInside; }
    const RectT<double>& LocalBounds() const { return m_localBounds; }
    RectT<double> ScreenBounds() const;
    const tAffineTransform<double>& Transform() const { return m_transform; }
    const std::vector<std::unique_ptr<cClipShape>>& Areas() const { return m_areas; }

    // Adds the screen area this clipper can change to `dirty`: its bounds (aligned outward to
    // multiples of 8) when it keeps the inside, the whole `view` when it keeps the outside.
    virtual void GetDirtyBackground(RectT<int>& dirty, const RectT<int>& view);
    // Draws every area; the region is not consulted.
    virtual void PaintGPU(FastViewport* viewport, const tRegion<int>& region);

signals:
    void Invalidate();

protected:
    int m_flags = ScreenBoundsStale | ScreenGeometryStale;

private:
    RectT<double> m_localBounds;
    mutable RectT<double> m_screenBounds;
    tAffineTransform<double> m_transform;
    std::vector<std::unique_ptr<cClipShape>> m_areas;
};

} // namespace Nurvo::GPU
