#pragma once

#include "base/tAffineTransform.h"
#include "gpu/decorations/LineStyle.h"
#include "gpu/viewport/DrawEffect.h"
#include "gpu/viewport/DrawItemGPU.h"

#include <QColor>
#include <QObject>

#include <memory>
#include <vector>

namespace Nurvo::DataStorage {
class DataPyramid;
class PixelPlane;
} // namespace Nurvo::DataStorage

namespace Nurvo::GPU {

class cDecoShape;

using Nurvo::tAffineTransform;

// The vector overlay that tools and views draw over the image: lines, segment lists, polylines,
// rectangles and pie sectors, each addressed by an item id and all mapped through one transform
// from the owner's coordinates to viewport pixels. Owned by whoever made it; a viewport only
// refers to it while it is connected and orders it by its priority. Built once between
// BeginConstruct and EndConstruct, changed in place by id between BeginUpdate and EndUpdate.
// GUI thread only.
class Decoration : public QObject, public DrawItemGPU
{
    Q_OBJECT

public:
    // The callers use 0 to 4; lower priorities are painted first.
    enum ePriority : int {};

    // 0 asks whether a point lies inside a shape's area; anything else whether it lies near its
    // outline (the line kinds always test nearness).
    enum eHitTestType : int { HitInside = 0, HitOutline = 1 };

    enum eFlags : int {
        Connected = 1 << 0,
        Constructing = 1 << 1,
        Updating = 1 << 2,
        Visible = 1 << 3,
        Drawable = 1 << 4,  // visible with at least one visible shape
        ScreenBoundsStale = 1 << 5,
        ScreenGeometryStale = 1 << 6,
    };

    explicit Decoration(QObject* parent = nullptr);
    ~Decoration() override;

    // Construction: everything drawn is forgotten, the transform becomes the identity and the
    // current colour, style and width their defaults. Nothing repaints until EndConstruct.
    void BeginConstruct(DataView::DrawEffect effect, float opacity, bool visible, ePriority priority);
    void EndConstruct();
    // Updates by id between these repaint once, at EndUpdate.
    void BeginUpdate();
    void EndUpdate();

    bool IsConnected() const { return (m_flags & Connected) != 0; }
    // Set and cleared by the viewport's Connect and Disconnect.
    void SetConnected(bool on);
    int Flags() const { return m_flags; }
    ePriority Priority() const { return m_priority; }
    bool IsVisible() const { return (m_flags & Visible) != 0; }
    void SetVisible(bool on);
    // Visible with at least one visible shape.
    bool IsDrawn() const { return (m_flags & Drawable) != 0; }

    const tAffineTransform<double>& Transform() const { return m_transform; }
    // The union of the shapes' bounds in the owner's coordinates.
    const RectT<double>& LocalBounds() const { return m_localBounds; }
    // The local bounds mapped to viewport pixels.
    RectT<double> ScreenBounds() const;
    // The viewport area the decoration covered when last listed (multiples of 8).
    const RectT<int>& LastPaintedArea() const { return m_lastPainted; }

    // Item ids of the visible shapes with negative ids under `point` (viewport pixels), in shape
    // order.
    std::vector<int> HitTest(const PointT<double>& point, eHitTestType type) const;

    // Asks the shapes to upload again (a new monitor profile); true when any had something to do.
    virtual bool MarkFullDirty();

    // The values copied into shapes made afterwards.
    void SetDrawEffect(DataView::DrawEffect effect) { m_effect = effect; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    void SetLineColor(const QColor& colour) { m_colour = colour; }
    void SetLineStyle(DataView::LineStyle style) { m_style = style; }
    void SetMagnificationFiltering(bool on) { m_magnificationFiltering = on; }
    bool MagnificationFiltering() const { return m_magnificationFiltering; }

    // Drawing calls append a shape; none repaints.
    void DrawLine(double x0, double y0, double x1, double y1, bool visible, int id);
    // Separate segments: points 0-1, 2-3, ...; an odd last point is ignored.
    void DrawLines(const PointT<double>* points, size_t count, bool visible, int id);
    void DrawPolyline(const PointT<double>* points, size_t count, bool visible, int id);
    // Covers the pixels x0..x1 and y0..y1 inclusive.
    void DrawArea(double x0, double y0, double x1, double y1, bool filled, bool visible, int id);
    // Angles in radians, counter-clockwise on screen; `verticalScale` squeezes the circle.
    void DrawPie(const PointT<double>& centre, double radius, double verticalScale, double startAngle,
                 double endAngle, bool filled, bool visible, int id);

    // Pictures: the copying forms keep a copy of `rect` of the source; the referencing form shows
    // the pyramid itself, which must outlive the shape or be replaced by UpdateImage. Source
    // pixel (u, v) lies at (u - position.x, v - position.y).
    void DrawImage(const DataStorage::PixelPlane& plane, const RectT<int>& rect, const PointT<double>& position,
                   bool visible, int id);
    void DrawImage(const DataStorage::DataPyramid& pyramid, const RectT<int>& rect, const PointT<double>& position,
                   bool visible, int id);
    void DrawImage(const DataStorage::DataPyramid* pyramid, const RectT<int>& rect, const PointT<double>& position,
                   bool visible, int id);

    // Updates by id: geometry updates change the first shape of that id and kind; the others the
    // first shape of that id. Id 0 changes nothing.
    void UpdateLine(int id, double x0, double y0, double x1, double y1);
    void UpdateLines(int id, const PointT<double>* points, size_t count);
    void UpdatePolyline(int id, const PointT<double>* points, size_t count);
    void UpdateArea(int id, double x0, double y0, double x1, double y1, bool filled);
    void UpdatePie(int id, const PointT<double>& centre, double radius, double verticalScale, double startAngle,
                   double endAngle, bool filled);
    void UpdateImage(int id, const DataStorage::PixelPlane& plane, const RectT<int>& rect,
                     const PointT<double>& position);
    void UpdateImage(int id, const DataStorage::DataPyramid* pyramid, const RectT<int>& rect,
                     const PointT<double>& position);
    void UpdateVisible(int id, bool visible);
    void UpdateOpacity(int id, float opacity);
    void UpdateLineColor(int id, const QColor& colour);
    void UpdateLineStyle(int id, DataView::LineStyle style);

    const std::vector<std::unique_ptr<cDecoShape>>& Shapes() const { return m_shapes; }

    // DrawItemGPU
    bool AddDirtyBackgroundGPU(FastViewport* viewport, tRegion<int>& dirty, const RectT<int>& bounds,
                               bool animationTick, int& animationRequests) override;
    bool CanPaintGPU(const tRegion<int>& region) const override;
    void PaintGPU(FastViewport* viewport, const tRegion<int>& region) override;
    bool IsResourcesGPU() const override;
    void CleanupGPU(FastViewport* viewport) override;
    GPU::ClipperItem* ClipperItem() const override { return m_clipper; }
    // The owner unsets the clipper before deleting it.
    void SetClipperItem(GPU::ClipperItem* clipper);

public slots:
    void SetTransform(const Nurvo::tAffineTransform<double>& transform);

signals:
    // `full` asks for a repaint of the whole view.
    void Repaint(bool full);

protected:
    int m_flags = Visible | ScreenBoundsStale | ScreenGeometryStale;
    ePriority m_priority = ePriority(0);

private slots:
    void ClipperItemUpdated();
    void ClipperDestroyed(QObject* object);

private:
    template <class Shape>
    Shape* FindShape(int id) const;
    cDecoShape* FindAny(int id) const;
    template <class Shape>
    Shape* Append(bool visible, int id);
    void MarkStale() { m_flags |= ScreenBoundsStale | ScreenGeometryStale; }
    void CalcDrawable();
    void CalcLocalBounds();

    RectT<double> m_localBounds;
    mutable RectT<double> m_screenBounds;
    tAffineTransform<double> m_transform;
    std::vector<std::unique_ptr<cDecoShape>> m_shapes;
    DataView::DrawEffect m_effect = DataView::Overlay;
    float m_opacity = 1;
    QColor m_colour = Qt::black;
    DataView::LineStyle m_style = DataView::kSolidLine;
    double m_width = 1;
    bool m_magnificationFiltering = false;
    RectT<int> m_lastPainted;
    GPU::ClipperItem* m_clipper = nullptr;
};

} // namespace Nurvo::GPU
