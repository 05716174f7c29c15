#pragma once

#include "base/Geometry.h"

#include <QFrame>
#include <QPen>
#include <QPixmap>

#include <memory>
#include <vector>

namespace Nurvo::GUI {

struct CurveData;

// The square curve box of the Curves panel: several tone curves over a grid and a background
// picture, the active one edited by dragging, adding and removing spline points or by drawing it
// column by column. Curve coordinates: columns X = 0 .. W - 1 from the left inner edge, rows
// Y = 0 .. H - 1 upwards from the bottom inner edge. Every change of a curve, by the mouse or by
// the operations below, is announced by ChangedByMouse.
class CurvesWidget : public QFrame
{
    Q_OBJECT

public:
    enum MODE
    {
        Spline = 0,
        Freehand = 1
    };
    enum ePointFigure
    {
        Circle = 1,
        Square = 2,
        Cross = 3
    };
    using Points = std::vector<Detail::PointT<float>>;

    explicit CurvesWidget(QWidget* parent = nullptr);
    ~CurvesWidget() override;

    // A new curve is the diagonal; returns its index.
    int AddCurve(const QColor& color, bool makeActive);
    void SetActiveCurve(int curve);
    int ActiveCurve() const { return m_active; }
    void SetVisible(int curve, bool visible);
    void SetPointFigure(ePointFigure figure) { m_figure = figure; }
    void SetBackgroundPixmap(const QPixmap& pixmap);
    void SetMode(int curve, MODE mode);
    MODE Mode(int curve) const;
    void Smooth(int curve);

    Points GetSplinePoints(int curve) const;
    void SetSplinePoints(int curve, const Points& points);
    // One value per column: the column's row / H.
    void GetCurvePoints(int curve, std::vector<float>& out) const;
    void SetCurvePoints(int curve, const std::vector<float>& in);
    // On the active curve: moves, adds or (y outside 0..1) deletes the point at x.
    void SetSplineValue(float x, float y);
    float GetSplineValue(float x) const;
    // On the active curve: the x the end point took.
    float ShiftFirstPoint(float x);
    float ShiftLastPoint(float x);

    // The inner area.
    int innerWidth() const { return m_w; }
    int innerHeight() const { return m_h; }
    // The rows of the curve's columns, as drawn.
    const std::vector<int>& values(int curve) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return w; }

signals:
    void MousePosChanged(QPoint newMousePos);
    void ChangedByMouse(int curve);
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    CurveData* curveAt(int curve) const;
    CurveData* activeCurve() const { return curveAt(m_active); }
    void RebuildCurve(int curve);
    void changed(int curve);
    // Takes the pointer's widget position as the curve position; true when it changed.
    void setMousePos(const QPoint& widgetPos);
    bool IsNearCurve(int X, int Y) const;
    bool IsNearPoint(int X, int Y);
    bool CapturePoint(int X, int Y);
    void LineFromPoints(CurveData& c, const QPoint& from, const QPoint& to);
    void deleteHeld(CurveData& c);
    void DrawGrid(QPainter& p) const;
    void PaintOneCurve(QPainter& p, const CurveData& c, bool active, const QRect& exposed) const;

    int m_minX = 0, m_maxX = 0;
    int m_w = 256, m_h = 256;
    QRect m_inner;
    int m_oldW = 0, m_oldH = 0;
    int m_gridX = 4, m_gridY = 4;
    QPen m_gridPen;
    int m_x = 0, m_y = 0;
    bool m_dragging = false, m_pointsChanged = false, m_nearCurve = false;
    int m_held = -1; // index into the active curve's points
    bool m_pressed = false;
    Qt::MouseButton m_button = Qt::NoButton;
    int m_timer = -1;
    bool m_changedSinceTick = false, m_pending = false;
    ePointFigure m_figure = Circle;
    QPixmap m_background;
    int m_active = -1;
    std::vector<std::unique_ptr<CurveData>> m_curves;
    QCursor m_penCursor;
};

// The small black-to-white bar along the curve box's axes.
class GradientWidget : public QFrame
{
    Q_OBJECT

public:
    explicit GradientWidget(QWidget* parent = nullptr);

    // Stored only: the brush follows at the next resize.
    void SetReversed(bool reversed) { m_reversed = reversed; }
    bool reversed() const { return m_reversed; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QBrush m_brush;
    bool m_reversed = false;
};

} // namespace Nurvo::GUI
