#pragma once

#include "gpu/decorations/Decoration.h"

#include <QColor>

#include <vector>

namespace Nurvo::GPU {

// One shape of a decoration. Geometry is in the owner's coordinates; the screen points are
// made from it through the owner's transform when the decoration is next listed by a viewport.
class cDecoShape
{
public:
    enum eKind : int { KindLine = 2, KindLines = 3, KindPolyline = 4, KindArea = 5, KindPie = 6, KindImage = 7 };

    cDecoShape(Decoration* owner, int id, bool visible, DataView::DrawEffect effect, float opacity,
               const QColor& colour, DataView::LineStyle style, double width)
        : m_owner(owner), m_id(id), m_visible(visible), m_effect(effect), m_opacity(opacity), m_colour(colour),
          m_style(style), m_width(width)
    {
    }
    virtual ~cDecoShape();
    cDecoShape(const cDecoShape&) = delete;
    cDecoShape& operator=(const cDecoShape&) = delete;

    virtual int Kind() const = 0;
    // Empty when the shape is invisible.
    virtual RectT<double> LocalBounds() const = 0;
    // Appends the shape's id to `ids` when `local` (owner's coordinates) hits it.
    virtual void HitTest(const PointT<double>& local, Decoration::eHitTestType type, std::vector<int>& ids) const = 0;
    virtual void UpdateScreenGeometry() = 0;
    virtual void PaintGPU(FastViewport* viewport, const tRegion<int>& region) = 0;
    virtual bool MarkFullDirty() { return false; }
    // Lays the shape out for `view` when the decoration's screen geometry is stale: the screen
    // points, or an image's textures; true while textures are still loading.
    virtual bool LayOut(FastViewport* viewport, const RectT<int>& view);
    virtual bool IsResourcesGPU() const { return false; }
    virtual void CleanupGPU(FastViewport*) {}

    int Id() const { return m_id; }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool on) { m_visible = on; }
    DataView::DrawEffect Effect() const { return m_effect; }
    float Opacity() const { return m_opacity; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    const QColor& Colour() const { return m_colour; }
    void SetColour(const QColor& colour) { m_colour = colour; }
    DataView::LineStyle Style() const { return m_style; }
    void SetStyle(DataView::LineStyle style) { m_style = style; }
    double Width() const { return m_width; }

protected:
    // Draws `points` with the shape's effect: a strip or separate segments. `outline` draws
    // with width 1 (rectangle and pie rims).
    void PaintLines(FastViewport* viewport, const PointT<float>* points, size_t count, bool strip, bool outline) const;
    // The colour with its alpha multiplied by the opacity.
    QColor OverlayColour() const;
    // Maps through the owner's transform and rounds half away from zero.
    PointT<float> MapRounded(double x, double y) const;

    Decoration* m_owner;
    int m_id;
    bool m_visible;
    DataView::DrawEffect m_effect;
    float m_opacity;
    QColor m_colour;
    DataView::LineStyle m_style;
    double m_width;
};

class cShapeLine : public cDecoShape
{
public:
    using cDecoShape::cDecoShape;
    int Kind() const override { return KindLine; }
    RectT<double> LocalBounds() const override;
    void HitTest(const PointT<double>& local, Decoration::eHitTestType type, std::vector<int>& ids) const override;
    void UpdateScreenGeometry() override;
    void PaintGPU(FastViewport* viewport, const tRegion<int>& region) override;

    void Set(double x0, double y0, double x1, double y1);
    const PointT<float>* ScreenPoints() const { return m_screen; }

private:
    bool Degenerate() const;

    double m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
    PointT<float> m_screen[2];
};

// Segments (pairs of points) or a polyline (points joined in order).
class cShapePoints : public cDecoShape
{
public:
    cShapePoints(bool joined, Decoration* owner, int id, bool visible, DataView::DrawEffect effect, float opacity,
                 const QColor& colour, DataView::LineStyle style, double width)
        : cDecoShape(owner, id, visible, effect, opacity, colour, style, width), m_joined(joined)
    {
    }
    int Kind() const override { return m_joined ? KindPolyline : KindLines; }
    RectT<double> LocalBounds() const override;
    void HitTest(const PointT<double>& local, Decoration::eHitTestType type, std::vector<int>& ids) const override;
    void UpdateScreenGeometry() override;
    void PaintGPU(FastViewport* viewport, const tRegion<int>& region) override;

    // A null pointer or no points empties the shape.
    void Set(const PointT<double>* points, size_t count);
    const std::vector<PointT<float>>& ScreenPoints() const { return m_screen; }

private:
    // The points that are drawn: all of a polyline, the whole pairs of a segment list.
    size_t Used() const { return m_joined ? m_points.size() : m_points.size() & ~size_t(1); }

    bool m_joined;
    std::vector<PointT<double>> m_points;
    std::vector<PointT<float>> m_screen;
};

class cShapeLines : public cShapePoints
{
public:
    template <class... A>
    explicit cShapeLines(A&&... a) : cShapePoints(false, std::forward<A>(a)...)
    {
    }
};

class cShapePolyline : public cShapePoints
{
public:
    template <class... A>
    explicit cShapePolyline(A&&... a) : cShapePoints(true, std::forward<A>(a)...)
    {
    }
};

class cShapeArea : public cDecoShape
{
public:
    using cDecoShape::cDecoShape;
    int Kind() const override { return KindArea; }
    RectT<double> LocalBounds() const override;
    void HitTest(const PointT<double>& local, Decoration::eHitTestType type, std::vector<int>& ids) const override;
    void UpdateScreenGeometry() override;
    void PaintGPU(FastViewport* viewport, const tRegion<int>& region) override;

    // The rectangle with exclusive far edges.
    void Set(const RectT<double>& rect, bool filled);
    // The corners clockwise from (x0, y0) and the first again; an outline runs on the border
    // pixels.
    const PointT<float>* ScreenPoints() const { return m_screen; }

private:
    bool m_filled = false;
    RectT<double> m_rect;
    PointT<float> m_screen[5];
};

class cShapePie : public cDecoShape
{
public:
    using cDecoShape::cDecoShape;
    int Kind() const override { return KindPie; }
    RectT<double> LocalBounds() const override;
    void HitTest(const PointT<double>& local, Decoration::eHitTestType type, std::vector<int>& ids) const override;
    void UpdateScreenGeometry() override;
    void PaintGPU(FastViewport* viewport, const tRegion<int>& region) override;

    void Set(const PointT<double>& centre, double radius, double verticalScale, double startAngle, double endAngle,
             bool filled);
    // The rim from the start to the end angle, unrounded, closed when its ends differ on screen.
    const PointT<float>* ScreenPoints() const { return m_screen; }
    int ScreenCount() const { return m_count; }
    // The number of steps the rim takes for a radius `screenRadius` pixels long on screen.
    static int Steps(float screenRadius);

private:
    bool Degenerate() const { return m_radius <= 0 || m_start >= m_end; }

    bool m_filled = false;
    PointT<double> m_centre;
    double m_radius = 0;
    double m_verticalScale = 1;
    double m_start = 0;
    double m_end = 0;
    PointT<float> m_screenCentre;
    PointT<float> m_screen[252];
    int m_count = 0;
    bool m_closed = false; // the first point was appended to close the rim
};

} // namespace Nurvo::GPU
