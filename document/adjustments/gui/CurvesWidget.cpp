/*
 * Shows a set of curves in a frame and lets the mouse edit the active one, either by spline points
 * or by drawing freehand. Points are fractions of the inner area, while the values derived from
 * them or drawn are pixel rows, one per column, counted upwards from the bottom. RebuildCurve
 * brings the values in line after an edit of the points or a resize, and painting reads the
 * values. Spline drags report through changed() as they go, whereas freehand strokes are reported
 * by a timer once the mouse rests, or at release. The gradient strip at the end is independent of
 * the curves.
 */
#include "document/adjustments/gui/CurvesWidget.h"

#include "datastorage/qimage/LoadResourceCursor.h"
#include "document/adjustments/CurvesParam.h"
#include "gui/SplineFunc.h"
#include "style/themes/Skin.h"
#include "style/themes/StyleManager.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace Nurvo::GUI {

using DataStorage::CurvesParam;
using Pt = Detail::PointT<float>;

// A curve in both its forms. The spline code expects the points in ascending x with at least two
// of them, which NormalizePoints establishes; code that edits points in place has to keep that
// order.
struct CurveData
{
    CurvesWidget::Points points;
    std::vector<int> values;
    CurvesWidget::MODE mode = CurvesWidget::Spline;
    bool visible = true;
    // True while values can be recomputed from points. Drawing or SetCurvePoints clears it, and
    // from then on values are the only record of the shape.
    bool fromPoints = true;
    QPen pen{Qt::black};
};

namespace {

// The pause detector of freehand drawing, see timerEvent.
constexpr int kTickMs = 200;

bool identity(const CurvesWidget::Points& points)
{
    CurvesParam p;
    p.points = points;
    return p.isIdentity();
}

bool samePoints(const CurvesWidget::Points& a, const CurvesWidget::Points& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!CurvesParam::near(a[i].x, b[i].x) || !CurvesParam::near(a[i].y, b[i].y))
            return false;
    return true;
}

// None become the diagonal's ends; one gets the missing ends; more are sorted.
void NormalizePoints(CurveData& c)
{
    auto& p = c.points;
    if (p.empty()) {
        p = {{0, 0}, {1, 1}};
    } else if (p.size() == 1) {
        const Pt only = p[0];
        p.clear();
        // A single point that already sits at an end takes that end's place. (0.4, 0.7) becomes
        // (0, 0), (0.4, 0.7), (1, 1), but (0, 0.2) becomes (0, 0.2), (1, 1).
        if (std::fabs(only.x) > CurvesParam::kTolerance)
            p.emplace_back(0.0f, 0.0f);
        p.push_back(only);
        if (std::fabs(only.x - 1.0f) > CurvesParam::kTolerance)
            p.emplace_back(1.0f, 1.0f);
    } else {
        std::stable_sort(p.begin(), p.end(), [](const Pt& a, const Pt& b) { return a.x < b.x; });
    }
    c.fromPoints = true;
}

// The curve through points sampled per column; points the spline cannot take leave the diagonal.
void valuesFromPoints(const CurvesWidget::Points& points, std::vector<int>& values, int w, int h)
{
    // At least one entry even for a width of 0; the copy at the end takes only w of them.
    std::vector<unsigned short> table(std::size_t(std::max(w, 1)), 0);
    CurveData c;
    c.points = points;
    // Works on a copy, so the caller's points stay as they are, empty ones included.
    if (c.points.size() < 2)
        NormalizePoints(c);
    if (!SplineFunc(c.points, table, w, h) && !SplineFunc({{0, 0}, {1, 1}}, table, w, h))
        std::fill(table.begin(), table.end(), 0);
    values.assign(table.begin(), table.begin() + std::max(w, 0));
}

int halfAway(double v)
{
    // The cast truncates towards zero, so the half is added away from it: 2.5 gives 3 and -2.5
    // gives -3.
    return v >= 0 ? int(v + 0.5) : int(v - 0.5);
}

// v at position pos of values, interpolated linearly.
double readAt(const std::vector<int>& v, double pos)
{
    if (v.empty())
        return 0;
    const std::size_t i = std::size_t(std::max(0.0, pos));
    // From the last entry on there is no right neighbour to blend with. Before that, {10, 20} at
    // 0.25 gives 12.5.
    if (i + 1 >= v.size())
        return v.back();
    const double f = pos - double(i);
    return v[i] + f * (v[i + 1] - v[i]);
}

double styleScale()
{
    return Style::StyleManager::StyleScale();
}

} // namespace

CurvesWidget::CurvesWidget(QWidget* parent)
    : QFrame(parent), m_penCursor(DataStorage::LoadResourceCursor("pen_cursor.png", 2, 19))
{
    setFrameStyle(QFrame::StyledPanel);
    // Moves without a button are needed as well: they set m_nearCurve, and a left press captures
    // nothing unless it is set.
    setMouseTracking(true);
}

// Defined here because the curves are held by unique_ptr and CurveData is complete only in this
// file.
CurvesWidget::~CurvesWidget() = default;

// Null for an index out of range, which the callers test for, so a wrong index makes them do
// nothing or return a default.
CurveData* CurvesWidget::curveAt(int curve) const
{
    return curve >= 0 && std::size_t(curve) < m_curves.size() ? m_curves[std::size_t(curve)].get() : nullptr;
}

const std::vector<int>& CurvesWidget::values(int curve) const
{
    // Static, so that the returned reference stays valid for an unknown curve.
    static const std::vector<int> none;
    const CurveData* c = curveAt(curve);
    return c ? c->values : none;
}

int CurvesWidget::AddCurve(const QColor& color, bool makeActive)
{
    m_curves.push_back(std::make_unique<CurveData>());
    m_curves.back()->pen = QPen(color);
    const int index = int(m_curves.size()) - 1;
    // The new curve has no points yet; this turns it into the diagonal.
    RebuildCurve(index);
    if (makeActive)
        SetActiveCurve(index);
    return index;
}

void CurvesWidget::SetActiveCurve(int curve)
{
    if (curve == m_active)
        return;
    m_active = curve;
    // The held index and the drag belong to the points of the previous curve and would select an
    // unrelated point in the new one.
    m_dragging = false;
    m_pointsChanged = false;
    m_held = -1;
    const CurveData* c = activeCurve();
    setCursor(c && c->mode == Freehand ? m_penCursor : QCursor(Qt::ArrowCursor));
    update();
}

void CurvesWidget::SetVisible(int curve, bool visible)
{
    CurveData* c = curveAt(curve);
    if (!c || c->visible == visible)
        return;
    c->visible = visible;
    update();
}

void CurvesWidget::SetBackgroundPixmap(const QPixmap& pixmap)
{
    m_background = pixmap;
    update();
}

CurvesWidget::MODE CurvesWidget::Mode(int curve) const
{
    const CurveData* c = curveAt(curve);
    return c ? c->mode : Spline;
}

// Three cases: a spline is normalized and sampled, a freehand curve nobody has drawn on is sampled
// from its points, and a drawn one is stretched, since it has no points to recompute it from.
void CurvesWidget::RebuildCurve(int curve)
{
    CurveData* c = curveAt(curve);
    if (!c)
        return;
    if (c->mode == Spline) {
        NormalizePoints(*c);
        valuesFromPoints(c->points, c->values, m_w, m_h);
    } else if (c->fromPoints) {
        valuesFromPoints(c->points, c->values, m_w, m_h);
    } else if ((m_oldH > 0 && m_oldH != m_h) || c->values.size() != std::size_t(m_w)) {
        // Drawn by hand: resampled to the new area (also when only the width changed, so that a
        // column is never read beyond the values).
        const std::vector<int> old = c->values;
        const double oldH = m_oldH > 0 ? m_oldH : m_h;
        c->values.assign(std::size_t(m_w), 0);
        for (int i = 0; i < m_w; ++i) {
            // Maps the first column to the first and the last to the last: going from 3 columns to
            // 5, column 1 reads position 0.5. Rows scale with the height, so row 50 of 100 becomes
            // row 100 of 200.
            const double pos = m_w > 1 ? double(i) * double(old.size() - 1) / double(m_w - 1) : 0.0;
            c->values[std::size_t(i)] = int(m_h * readAt(old, pos) / oldH);
        }
    }
}

// The common end of an edit to the points. The values are rebuilt before the signal so that
// receivers read the new ones. Despite the signal's name, edits made by code such as
// SetSplinePoints also come through here.
void CurvesWidget::changed(int curve)
{
    RebuildCurve(curve);
    update();
    emit ChangedByMouse(curve);
}

void CurvesWidget::SetMode(int curve, MODE mode)
{
    CurveData* c = curveAt(curve);
    if (!c || c->mode == mode)
        return;
    c->mode = mode;
    if (curve == m_active)
        setCursor(mode == Freehand ? m_penCursor : QCursor(Qt::ArrowCursor));
    // Only a drawn curve needs converting. Otherwise the values already match the points and the
    // switch keeps both.
    if (!c->fromPoints && !c->values.empty()) {
        // At most eleven points from the drawn values: the old ends and nine between them.
        NormalizePoints(*c);
        // The old ends survive the conversion; normalizing has just guaranteed that there are two
        // points.
        const Pt first = c->points.front(), last = c->points.back();
        Points points{first};
        const double step = double(m_w) / 10.0;
        int k = 1;
        for (int j = 1; j + 1 < int(c->values.size()) && k <= 9; ++j) {
            // Takes the first column at or past each tenth of the width: with 256 columns the step
            // is 25.6, giving columns 26, 52, 77 and so on up to 231. A rejected sample still uses
            // up its tenth, so the result may have fewer than eleven points.
            if (j < k * step)
                continue;
            const Pt p(float(j) / float(m_w), float(c->values[std::size_t(j)]) / float(m_h));
            // Only points strictly between the ends, in order, make a spline.
            if (p.x > points.back().x && p.x < last.x && p.y >= 0.0f && p.y <= 1.0f)
                points.push_back(p);
            ++k;
        }
        points.push_back(last);
        c->points = points;
        RebuildCurve(curve);
    }
    update();
    emit ChangedByMouse(curve);
}

// A moving average over up to seven columns, for drawn curves only; the window shrinks at the
// borders. If the first four rows are 0, 0, 0 and 7, column 0 becomes 1.75, rounded to 2.
void CurvesWidget::Smooth(int curve)
{
    CurveData* c = curveAt(curve);
    if (!c || c->fromPoints || c->values.empty())
        return;
    // The averages read this copy. Working in place would feed smoothed columns into the next ones
    // and drag the curve to the right.
    const std::vector<int> old = c->values;
    const int n = int(old.size());
    for (int i = 0; i < n; ++i) {
        int sum = 0, count = 0;
        for (int j = std::max(0, i - 3); j <= std::min(n - 1, i + 3); ++j) {
            sum += old[std::size_t(j)];
            ++count;
        }
        c->values[std::size_t(i)] = halfAway(double(sum) / count);
    }
    if (c->visible)
        update();
    emit ChangedByMouse(curve);
}

CurvesWidget::Points CurvesWidget::GetSplinePoints(int curve) const
{
    const CurveData* c = curveAt(curve);
    return c ? c->points : Points();
}

void CurvesWidget::SetSplinePoints(int curve, const Points& in)
{
    CurveData* c = curveAt(curve);
    if (!c)
        return;
    // Points from documents and presets: used up to the first bad one, as the tables do.
    const Points points(in.begin(), in.begin() + std::ptrdiff_t(CurvesParam::validPointCount(in)));
    if (!identity(points)) {
        // Equal points end here without a signal, so a receiver that writes back what it was told
        // does not start a loop.
        if (samePoints(points, c->points))
            return;
        c->points = points;
    } else {
        if ((c->mode == Spline && identity(c->points)) || (c->mode == Freehand && c->values.empty()))
            return;
        // An identity is stored as no points, which the rebuild turns into the plain diagonal,
        // dropping any points that lay along it.
        c->points.clear();
    }
    changed(curve);
}

void CurvesWidget::GetCurvePoints(int curve, std::vector<float>& out) const
{
    out.clear();
    const CurveData* c = curveAt(curve);
    if (!c)
        return;
    // The top row is m_h - 1, so the largest result lies just below 1: 255/256 for a height of
    // 256.
    for (int v : c->values)
        out.push_back(float(v) / float(m_h));
}

void CurvesWidget::SetCurvePoints(int curve, const std::vector<float>& in)
{
    CurveData* c = curveAt(curve);
    if (!c || in.empty())
        return;
    // The number of columns is kept and the input is stretched over them. For {0, 1} on 5 columns,
    // column 1 reads 0.25, which is row 64 of 256.
    const std::size_t n = c->values.size(), m = in.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double pos = n > 1 ? double(i) * double(m - 1) / double(n - 1) : 0.0;
        // Keeps the index within the input should rounding push the position past the last sample.
        const std::size_t k = std::min(std::size_t(pos), m - 1);
        const double f = pos - double(k);
        double v = k + 1 < m ? in[k] + f * (double(in[k + 1]) - in[k]) : in[k];
        // Samples from outside: rows stay inside the area.
        v = std::isfinite(v) ? std::min(1.0, std::max(0.0, v)) : 0.0;
        // A value of exactly 1 would give row m_h, one above the area.
        c->values[i] = std::min(m_h - 1, int(v * m_h));
    }
    c->fromPoints = false;
    update();
    emit ChangedByMouse(curve);
}

// Sets, adds or deletes a point by value: a point within one column of x is moved to y, or removed
// when y lies outside 0 to 1; with none that close, a new point is inserted. The x of an existing
// point is not changed.
void CurvesWidget::SetSplineValue(float x, float y)
{
    CurveData* c = activeCurve();
    if (!c)
        return;
    const float d = 1.0f / float(m_w);
    const bool inside = y >= 0.0f && y <= 1.0f;
    auto& p = c->points;
    std::size_t stop = p.size();
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (std::fabs(p[i].x - x) <= d) {
            // Already there to within the same step, so neither a rebuild nor a signal follows.
            if (std::fabs(p[i].y - y) <= d)
                return;
            if (!inside)
                p.erase(p.begin() + std::ptrdiff_t(i));
            else
                p[i].y = y;
            changed(m_active);
            return;
        }
        // The points ascend in x, so this is the insertion place and no later point can match.
        // Without such a point the new one goes to the end.
        if (p[i].x > x) {
            stop = i;
            break;
        }
    }
    if (!inside || !(x >= 0.0f && x <= 1.0f))
        return;
    p.insert(p.begin() + std::ptrdiff_t(stop), Pt(x, y));
    changed(m_active);
}

float CurvesWidget::GetSplineValue(float x) const
{
    const CurveData* c = activeCurve();
    if (!c || c->values.empty())
        return 0.0f;
    const int n = int(c->values.size());
    // Truncates to a column: with 256 columns, x = 0.5 reads column 127. An x outside 0 to 1 reads
    // the nearest end.
    const int i = std::min(n - 1, std::max(0, int(float(n - 1) * x)));
    return float(c->values[std::size_t(i)]) / float(m_h);
}

// Returns the position really used, so the caller can correct its own control. The point stays
// 0.01 before its neighbour: asking for 0.5 with the second point at 0.4 gives 0.39.
float CurvesWidget::ShiftFirstPoint(float x)
{
    CurveData* c = activeCurve();
    if (!c || c->points.size() < 2)
        return x;
    const float to = x < 0.0f ? 0.0f : std::min(x, c->points[1].x - 0.01f);
    if (std::fabs(to - c->points[0].x) > CurvesParam::kTolerance) {
        c->points[0].x = to;
        changed(m_active);
    }
    return to;
}

float CurvesWidget::ShiftLastPoint(float x)
{
    CurveData* c = activeCurve();
    if (!c || c->points.size() < 2)
        return x;
    const std::size_t n = c->points.size();
    // The mirror of ShiftFirstPoint: asking for 0.2 with the last but one point at 0.6 gives 0.61.
    const float to = std::min(1.0f, std::max(x, c->points[n - 2].x + 0.01f));
    if (std::fabs(to - c->points[n - 1].x) > CurvesParam::kTolerance) {
        c->points[n - 1].x = to;
        changed(m_active);
    }
    return to;
}

QSize CurvesWidget::sizeHint() const
{
    const int fw = frameWidth();
    return QSize(256 + 2 * fw, 256 + 2 * fw);
}

void CurvesWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The previous size has to be saved before it is overwritten, because RebuildCurve scales
    // drawn rows by the ratio of the two heights.
    m_oldW = m_w;
    m_oldH = m_h;
    const int fw = frameWidth();
    // At least one pixel each way, since positions are divided by both.
    m_w = std::max(1, width() - 2 * fw);
    m_h = std::max(1, height() - 2 * fw);
    m_inner = QRect(fw, fw, m_w, m_h);
    for (int i = 0; i < int(m_curves.size()); ++i)
        RebuildCurve(i);
    // Sent after all curves are rebuilt, so that receivers find values of the new width.
    emit Resized();
}

// ---------------------------------------------------------------------------------------------
// The mouse

void CurvesWidget::setMousePos(const QPoint& pos)
{
    const int fw = frameWidth();
    // Converts to curve coordinates, y growing upwards from the bottom row of the inner area. In a
    // widget 258 high with a frame of 1, the widget's row 256 becomes 0.
    const int X = pos.x() - fw, Y = (height() - 1) - pos.y() - fw;
    if (X == m_x && Y == m_y)
        return;
    m_x = X;
    m_y = Y;
    emit MousePosChanged(QPoint(X, Y));
}

bool CurvesWidget::IsNearCurve(int X, int Y) const
{
    const CurveData* c = activeCurve();
    if (!c)
        return false;
    const int r = int(15 * styleScale());
    const auto& v = c->values;
    for (int i = std::max(0, X - r + 1); i < X + r && i + 1 < int(v.size()); ++i) {
        const int a = v[std::size_t(i)], b = v[std::size_t(i) + 1];
        // True when the segment touches or crosses the band of r rows around Y. Testing both ends
        // catches a steep segment that jumps over it: with r = 15 and Y = 100, rows 0 and 200
        // match although neither is close.
        if ((a >= Y - r || b >= Y - r) && (a <= Y + r || b <= Y + r))
            return true;
    }
    return false;
}

// Besides answering, it selects the point: m_held and the column limits m_minX and m_maxX are set
// for the drag that may follow. On false they keep their old values.
bool CurvesWidget::IsNearPoint(int X, int Y)
{
    const CurveData* c = activeCurve();
    if (!c || c->points.size() < 2)
        return false;
    const auto& p = c->points;
    const std::size_t n = p.size();
    const float W = float(m_w), H = float(m_h);
    // Anywhere left of the first point takes hold of that point, whatever the height; the same
    // holds to the right of the last one below.
    if (X >= 0 && X < p[0].x * W) {
        m_held = 0;
        m_minX = 0;
        m_maxX = int(W * p[1].x - 1);
        return true;
    }
    if (X < m_w && X > p[n - 1].x * W) {
        m_held = int(n) - 1;
        m_minX = int(W * p[n - 2].x + 1);
        m_maxX = m_w - 1;
        return true;
    }
    // Squared, to compare without a root: a radius of 3 pixels at scale 1. The nearest point
    // within it wins.
    const double limit = std::pow(3 * styleScale(), 2);
    double best = limit;
    int found = -1;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = p[i].x * W - X, dy = p[i].y * H - Y;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            found = int(i);
        }
    }
    if (found < 0)
        return false;
    m_held = found;
    // The limits stay a column clear of the neighbours: with a width of 256 and a left neighbour
    // at 0.5, the lowest column is 129.
    m_minX = found == 0 ? 0 : int(W * p[std::size_t(found) - 1].x + 1);
    m_maxX = found == int(n) - 1 ? m_w - 1 : int(W * p[std::size_t(found) + 1].x - 1);
    return true;
}

// Takes hold of a nearby point and puts it under the mouse at once, or inserts a new one there.
// Needs an active curve; its caller has checked for one.
bool CurvesWidget::CapturePoint(int X, int Y)
{
    CurveData* c = activeCurve();
    const float fx = float(X) / float(m_w), fy = float(Y) / float(m_h);
    if (IsNearPoint(X, Y)) {
        c->points[std::size_t(m_held)] = Pt(fx, fy);
        return true;
    }
    auto& p = c->points;
    const auto next = std::find_if(p.begin(), p.end(), [&](const Pt& q) { return q.x > fx; });
    // A new point must lie between two existing ones, so the curve is not extended past its ends.
    if (next == p.end() || next == p.begin())
        return false;
    // Both limits are read before the insertion, which invalidates the iterators.
    m_minX = int((next - 1)->x * float(m_w) + 1);
    m_maxX = int(float(m_w) * next->x - 1);
    const auto inserted = p.insert(next, Pt(fx, fy));
    m_held = int(inserted - p.begin());
    m_pointsChanged = true;
    return true;
}

// Erases only; the caller rebuilds the curve. The selection is dropped in any case, so that the
// index cannot refer to the point that moves up into its place.
void CurvesWidget::deleteHeld(CurveData& c)
{
    if (m_held >= 0 && std::size_t(m_held) < c.points.size())
        c.points.erase(c.points.begin() + m_held);
    m_held = -1;
}

void CurvesWidget::LineFromPoints(CurveData& c, const QPoint& from, const QPoint& to)
{
    auto& v = c.values;
    const auto set = [&](int x, int y) {
        if (x >= 0 && std::size_t(x) < v.size())
            v[std::size_t(x)] = y;
    };
    if (from.x() == to.x()) {
        set(from.x(), from.y());
    } else {
        const int dir = to.x() > from.x() ? 1 : -1;
        const double dx = to.x() - from.x();
        // Fills every column between two mouse positions, as a fast move skips some. From (10, 20)
        // to (12, 30) the rows are 20, 25 and 30. Going left, k and dx are both negative, so the
        // ratio still runs from 0 to 1.
        for (int k = 0;; k += dir) {
            set(from.x() + k, int(k / dx * (to.y() - from.y()) + from.y()));
            if (from.x() + k == to.x())
                break;
        }
    }
    update();
}

void CurvesWidget::mousePressEvent(QMouseEvent* event)
{
    CurveData* c = activeCurve();
    if (!c)
        return;
    setMousePos(event->pos());
    m_pressed = true;
    m_button = event->button();
    const int X = m_x, Y = m_y;
    if (c->mode == Freehand) {
        if (X >= 0 && X < m_w && Y >= 0 && Y < m_h && std::size_t(X) < c->values.size()) {
            c->values[std::size_t(X)] = Y;
            c->fromPoints = false;
            const int fw = frameWidth();
            // Three columns wide, because the line segments on both sides of the changed column
            // move with it.
            update(QRect(fw + X - 1, fw, 3, m_h));
            if (m_timer < 0)
                m_timer = startTimer(kTickMs);
            m_changedSinceTick = false;
            // Makes a click without any movement count as a stroke to be reported.
            m_pending = true;
        }
        return;
    }
    m_pointsChanged = false;
    if (event->button() == Qt::RightButton) {
        // Only inner points can be deleted; the first and last are needed to define the curve.
        if (!m_dragging && IsNearPoint(X, Y) && m_held > 0 && m_held + 1 < int(c->points.size())) {
            deleteHeld(*c);
            m_pointsChanged = true;
        }
    } else if (event->button() == Qt::LeftButton) {
        // Relies on the last hover having found the curve under the mouse.
        if (m_nearCurve && CapturePoint(X, Y))
            m_dragging = true;
    } else {
        return;
    }
    // Redraws without a signal: the report is sent by the release, or by a move that drags the
    // point.
    RebuildCurve(m_active);
    update();
}

void CurvesWidget::mouseMoveEvent(QMouseEvent* event)
{
    CurveData* c = activeCurve();
    if (!c)
        return;
    // Saved before setMousePos replaces it; a freehand line needs both its ends.
    const QPoint before(m_x, m_y);
    setMousePos(event->pos());
    const int X = m_x, Y = m_y;
    if (c->mode == Freehand) {
        const auto inside = [&](const QPoint& q) { return q.x() >= 0 && q.x() < m_w && q.y() >= 0 && q.y() < m_h; };
        if (m_pressed && inside(before) && inside(QPoint(X, Y)) && std::size_t(X) < c->values.size()) {
            c->fromPoints = false;
            LineFromPoints(*c, before, QPoint(X, Y));
            m_changedSinceTick = true;
        }
        return;
    }
    if (m_dragging && m_held >= 0 && std::size_t(m_held) < c->points.size()) {
        // The ends are clamped to the area, whereas an inner point pulled out of it is deleted and
        // its drag ends.
        const bool end = m_held == 0 || m_held + 1 == int(c->points.size());
        const auto clampX = [&](int v) { return std::max(m_minX, std::min(v, m_maxX)); };
        Pt& p = c->points[std::size_t(m_held)];
        if (end) {
            p = Pt(float(clampX(X)) / float(m_w), float(std::max(0, std::min(Y, m_h))) / float(m_h));
        } else if (X < 1 || Y < 1 || X > m_w || Y > m_h) {
            deleteHeld(*c);
            m_dragging = false;
        } else {
            p = Pt(float(clampX(X)) / float(m_w), float(Y) / float(m_h));
        }
        m_pointsChanged = true;
        changed(m_active);
        return;
    }
    if (!m_dragging) {
        if (X >= 1 && X <= m_w && Y >= 1 && Y <= m_h) {
            m_nearCurve = IsNearCurve(X, Y);
            // The point test runs only near the curve, so that the cursor promises no more than a
            // press will do.
            const bool nearPoint = m_nearCurve && IsNearPoint(X, Y);
            setCursor(nearPoint ? Qt::SizeAllCursor : m_nearCurve ? Qt::CrossCursor : Qt::ArrowCursor);
        } else {
            m_nearCurve = false;
            setCursor(Qt::ArrowCursor);
        }
    }
}

void CurvesWidget::mouseReleaseEvent(QMouseEvent* event)
{
    CurveData* c = activeCurve();
    if (!c)
        return;
    // Cleared before the move below, which then updates position, drag and cursor but adds nothing
    // to a freehand line.
    m_pressed = false;
    mouseMoveEvent(event);
    if (c->mode == Freehand) {
        if (m_timer >= 0) {
            killTimer(m_timer);
            m_timer = -1;
            // Reports what the timer has not sent yet, so the end of a stroke is not lost when the
            // timer stops.
            if (m_changedSinceTick || m_pending)
                emit ChangedByMouse(m_active);
            m_changedSinceTick = m_pending = false;
        }
        update();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // The deletion was applied at the press; only its signal is still due.
        if (m_pointsChanged)
            emit ChangedByMouse(m_active);
    } else if (event->button() == Qt::LeftButton && m_dragging) {
        const auto& p = c->points;
        if (m_held > 0 && m_held + 1 < int(p.size())) {
            const std::size_t h = std::size_t(m_held);
            // When the neighbours are too close the limits cross: between columns 100 and 101 they
            // are 101 and 100, and clamping puts the point on its right neighbour. The spline
            // needs strictly rising x, so such a point is removed.
            if (!(p[h].x > p[h - 1].x && p[h].x < p[h + 1].x))
                deleteHeld(*c);
        }
        m_dragging = false;
        m_held = -1;
        changed(m_active);
    }
}

void CurvesWidget::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    CurveData* c = activeCurve();
    if (c && c->mode == Spline && m_dragging) {
        // Leaving the widget in the middle of a drag discards an inner point, just as pulling it
        // outside the area does; an end point stays where it was last.
        if (m_held > 0 && m_held + 1 < int(c->points.size()))
            deleteHeld(*c);
        m_dragging = false;
        changed(m_active);
    }
    m_dragging = false;
    m_nearCurve = false;
}

void CurvesWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer)
        return QFrame::timerEvent(event);
    // Waits for one quiet tick before reporting, so receivers are not flooded during a stroke.
    // With ticks at 200, 400 and 600 ms, a last movement at 250 is noted at 400 and reported at
    // 600.
    if (m_changedSinceTick) {
        m_changedSinceTick = false;
        m_pending = true;
    } else if (m_pending) {
        m_pending = false;
        emit ChangedByMouse(m_active);
    }
}

// ---------------------------------------------------------------------------------------------
// Painting

void CurvesWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect exposed = event->rect() & m_inner;
    p.setClipRect(m_inner.isNull() ? contentsRect() : m_inner);
    if (!m_background.isNull())
        p.drawPixmap(exposed, m_background, exposed.translated(-m_inner.topLeft()));
    // Looked up at each paint, so a change of theme shows without further work.
    m_gridPen = QPen(Style::Skin::getColor(Style::Skin::ChartGrid, QColor(0xBB, 0xBB, 0xBB)));
    const int fw = frameWidth();
    // Moves the origin to the bottom left and turns y upwards, so that stored rows can be drawn
    // without conversion.
    p.translate(fw, fw + m_h - 1);
    p.scale(1, -1);
    DrawGrid(p);
    // Only the horizontal extent is used later, so y is left in widget coordinates.
    const QRect columns = exposed.translated(-fw, 0);
    // The active curve is left out here and painted last, on top of the others.
    for (int i = 0; i < int(m_curves.size()); ++i)
        if (i != m_active)
            PaintOneCurve(p, *m_curves[std::size_t(i)], false, columns);
    if (const CurveData* c = activeCurve())
        PaintOneCurve(p, *c, true, columns);
}

// Three passes: full lines at the grid steps, fainter ones halfway between, dashed ones at the
// quarters. With 256 columns and m_gridX at 4, that is 64, 128, 192, then 32, 96, 160, 224, then
// 16, 48, 80 and so on.
void CurvesWidget::DrawGrid(QPainter& p) const
{
    const float dx = float(m_w) / float(m_gridX), dy = float(m_h) / float(m_gridY);
    const auto lines = [&](float x0, float sx, float y0, float sy) {
        for (float x = x0; x < m_w - 1; x += sx)
            p.drawLine(int(x), 0, int(x), m_h - 1);
        for (float y = y0; y < m_h - 1; y += sy)
            p.drawLine(0, int(y), m_w - 1, int(y));
    };
    p.save();
    p.setPen(m_gridPen);
    lines(dx, dx, dy, dy);
    p.setOpacity(0.4);
    lines(dx / 2, dx, dy / 2, dy);
    QPen dashed = m_gridPen;
    dashed.setStyle(Qt::DashLine);
    p.setPen(dashed);
    lines(dx / 4, dx / 2, dy / 4, dy / 2);
    p.restore();
}

void CurvesWidget::PaintOneCurve(QPainter& p, const CurveData& c, bool active, const QRect& exposed) const
{
    if (!c.visible || c.values.empty())
        return;
    QPen pen = c.pen;
    if (!active) {
        QColor colour = pen.color();
        colour.setAlphaF(0.5);
        pen.setColor(colour);
    }
    p.setPen(pen);
    // One column more on each side, so that segments reaching into the exposed part are drawn
    // whole.
    const int from = std::max(0, exposed.left() - 1);
    const int to = std::min(int(c.values.size()) - 1, exposed.right() + 1);
    for (int i = from; i < to; ++i)
        p.drawLine(i, c.values[std::size_t(i)], i + 1, c.values[std::size_t(i) + 1]);
    if (!active || c.mode != Spline)
        return;
    const int s = int(2 * styleScale());
    for (const Pt& q : c.points) {
        // Scaled by the last column and row, so that a point at 1 is drawn inside the area.
        const int X = int(float(m_w - 1) * q.x), Y = int(float(m_h - 1) * q.y);
        switch (m_figure) {
        case Circle: p.drawEllipse(X - s, Y - s, 2 * s, 2 * s); break;
        case Square: p.drawRect(X - s, Y - s, 2 * s, 2 * s); break;
        case Cross:
            p.drawLine(X - 2 * s, Y, X + 2 * s, Y);
            p.drawLine(X, Y - 2 * s, X, Y + 2 * s);
            break;
        default: break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// GradientWidget

GradientWidget::GradientWidget(QWidget* parent) : QFrame(parent) {}

// The brush depends on the size and is rebuilt here. A strip taller than wide runs from white at
// the top to black at the bottom, otherwise from black at the left to white at the right.
// m_reversed swaps the two once more, so a reversed tall strip has black at the top.
void GradientWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    QLinearGradient g;
    QColor start = Qt::black, end = Qt::white;
    if (width() < height()) {
        g = QLinearGradient(0, 1, 0, height() - 2);
        std::swap(start, end); // white at the top
    } else {
        g = QLinearGradient(1, 0, width() - 2, 0);
    }
    if (m_reversed)
        std::swap(start, end);
    g.setColorAt(0, start);
    g.setColorAt(1, end);
    m_brush = QBrush(g);
}

void GradientWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    p.fillRect(contentsRect(), m_brush);
}

} // namespace Nurvo::GUI
