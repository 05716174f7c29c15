/*
 * Edits, measures and converts one vector path. Changes to the outline or its mode end in
 * markChanged, which takes a new stamp and marks the bounds stale; BoundsBox then recomputes the
 * box on the next request, and RefreshCache rebuilds the Qt path when the cached stamp differs.
 * Both treat content that IsUsable rejects as empty. The mutex covers the stamp and the box but
 * not the element list, so an edit needs a path that no other thread is reading.
 */
#include "document/shapes/Shape_Elements.h"

#include "datastorage/plane/PixelPlane.h"
#include "document/model/tBufferMgr.h"
#include "document/shapes/ShapeCaches_p.h"

#include <algorithm>
#include <cmath>

namespace Nurvo::Document {

using Detail::PointT;
using Detail::RectT;

namespace {

// The fuzzy tolerance of the shape code: the single-precision 1e-6.
constexpr double kTolerance = double(1e-6f);

// Starts at 0 and is incremented before use, so the first stamp handed out is 1. Stamp 0 is left
// to paths that were never marked changed, and it matches a newly made cache entry, whose Qt path
// is empty too.
std::atomic<int> s_changeCounter{0};

bool near(double a, double b)
{
    return std::fabs(a - b) <= kTolerance;
}

bool samePoint(const PointT<double>& a, const PointT<double>& b)
{
    return near(a.x, b.x) && near(a.y, b.y);
}

// Points reach the Qt paths and the tight boxes in single precision.
PointT<double> single(double x, double y)
{
    return PointT<double>(double(float(x)), double(float(y)));
}

void extend(RectT<double>& box, const PointT<double>& p)
{
    box.x0 = std::min(box.x0, p.x);
    box.y0 = std::min(box.y0, p.y);
    box.x1 = std::max(box.x1, p.x);
    box.y1 = std::max(box.y1, p.y);
}

PointT<double> cubicPoint(const PointT<double> p[4], double t)
{
    const double u = 1 - t;
    const double a = u * u * u;
    const double b = 3 * u * u * t;
    const double c = 3 * u * t * t;
    const double d = t * t * t;
    return PointT<double>(a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x,
                          a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y);
}

// Roots in [0, 1] of the derivative of one coordinate; `strict` asks for d > 0 (the y rule).
int derivativeRoots(double v1, double v2, double v3, double v4, bool strict, double out[2])
{
    // The derivative is a*t^2 + b*t + c. For the values 0, 3, 3, 0 this gives a = 0, b = -18, c =
    // 9 and the single root 0.5, where the curve reaches 2.25 although its control points lie at
    // 3.
    const double a = 3 * (-v1 + 3 * v2 - 3 * v3 + v4);
    const double b = 6 * (v1 - 2 * v2 + v3);
    const double c = 3 * (v2 - v1);
    int n = 0;
    // With a near zero the quadratic formula would divide by almost nothing, so the linear
    // equation is solved instead. If b vanishes as well, the coordinate changes at a constant rate
    // and has no inner extreme.
    if (std::fabs(a) <= kTolerance) {
        if (std::fabs(b) > kTolerance)
            out[n++] = -c / b;
    } else {
        const double d = b * b - 4 * a * c;
        // At d == 0 the derivative touches zero without changing sign, so either rule yields the
        // same box. The roots are not clipped here; the caller drops those outside 0 to 1.
        if (strict ? d > 0 : d >= 0) {
            const double root = std::sqrt(d);
            out[n++] = (-b + root) / (2 * a);
            out[n++] = (-b - root) / (2 * a);
        }
    }
    return n;
}

} // namespace

int NextShapeChangeStamp()
{
    return s_changeCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void ExtendByCubicBounds(const PointT<double> p[4], RectT<double>& box)
{
    // Room for two roots per axis. The x roots come first and the y roots are written behind them.
    double ts[4];
    int n = derivativeRoots(p[0].x, p[1].x, p[2].x, p[3].x, false, ts);
    n += derivativeRoots(p[0].y, p[1].y, p[2].y, p[3].y, true, ts + n);
    for (int i = 0; i < n; ++i)
        if (ts[i] >= 0 && ts[i] <= 1)
            extend(box, cubicPoint(p, ts[i]));
}

Shape_Elements::Shape_Elements() = default;

Shape_Elements::Shape_Elements(const Shape_Elements& other)
    : RefCounted<MultiThreadedLocks>(other), elements(other.elements), m_createMode(other.m_createMode),
      m_flags(other.m_flags.load(std::memory_order_acquire)), m_subpathStart(other.m_subpathStart)
{
    // The flags were loaded before this lock. If they said the bounds were fresh, the box read
    // here is that fresh one; reading the box first could pair an old box with a cleared stale
    // bit. The copy gets a mutex of its own.
    std::lock_guard<std::mutex> lock(other.m_boundsMutex);
    m_changeStamp = other.m_changeStamp;
    m_bounds = other.m_bounds;
}

Shape_Elements::~Shape_Elements() = default;

void Shape_Elements::markChanged() const
{
    // A fresh stamp for every change, not only the first since the last rebuild: a copy keeps
    // its source's stamp, and two contents under one stamp would let a cache built from one
    // serve the other.
    std::lock_guard<std::mutex> lock(m_boundsMutex);
    m_changeStamp = NextShapeChangeStamp();
    m_flags.fetch_or(FlagBoundsStale | FlagChanged, std::memory_order_acq_rel);
}

void Shape_Elements::moveTo(double x, double y)
{
    if (elements.empty() || elements.back().type != MoveTo)
        elements.push_back(Element{x, y, MoveTo});
    else
        elements.back() = Element{x, y, MoveTo};
    // Also right after a replaced move, when the index stays that of the last element.
    m_subpathStart = int(elements.size()) - 1;
    markChanged();
}

void Shape_Elements::cubicTo(const PointT<double>& c1, const PointT<double>& c2, const PointT<double>& end)
{
    if (!elements.empty()) {
        const PointT<double> last(elements.back().x, elements.back().y);
        // Returning here leaves the stamp alone, so a dropped segment does not cost a cache
        // rebuild.
        if (samePoint(last, c1) && samePoint(c1, c2) && samePoint(c2, end))
            return;
    }
    elements.push_back(Element{c1.x, c1.y, CurveTo});
    elements.push_back(Element{c2.x, c2.y, CurveToData});
    elements.push_back(Element{end.x, end.y, CurveToData});
    markChanged();
}

bool Shape_Elements::isClosed() const
{
    // An empty list is open. A sub-path that consists of its move alone counts as closed, because
    // first and last are then the same element.
    if (elements.empty() || m_subpathStart < 0 || std::size_t(m_subpathStart) >= elements.size())
        return false;
    const Element& first = elements[std::size_t(m_subpathStart)];
    const Element& last = elements.back();
    return near(first.x, last.x) && near(first.y, last.y);
}

void Shape_Elements::SetCreateMode(eCreateMode mode)
{
    // Setting the same mode again keeps the stamp, and with it the combined path that Shapes has
    // cached.
    if (mode == m_createMode)
        return;
    m_createMode = mode;
    markChanged();
}

void Shape_Elements::SetConvex(bool convex)
{
    // Takes no new stamp, since neither the box nor the Qt path depends on this bit. The atomic
    // operations leave the other bits as they are.
    if (convex)
        m_flags.fetch_or(FlagConvex, std::memory_order_acq_rel);
    else
        m_flags.fetch_and(~FlagConvex, std::memory_order_acq_rel);
}

void Shape_Elements::SetDirtyBoundsBox(bool dirty) const
{
    if (dirty)
        markChanged();
    else
        m_flags.fetch_and(~FlagBoundsStale, std::memory_order_acq_rel);
}

bool Shape_Elements::IsUsable() const
{
    const std::size_t n = elements.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The finite test is needed for NaN, which would pass the comparison with kMaxCoordinate.
        const Element& e = elements[i];
        if (!std::isfinite(e.x) || !std::isfinite(e.y) || std::fabs(e.x) > kMaxCoordinate ||
            std::fabs(e.y) > kMaxCoordinate)
            return false;
        // A curve takes three elements: with three in the list, a CurveTo at index 1 fails because
        // index 3 does not exist. Code that walks a usable path may therefore read i + 1 and i + 2
        // unchecked.
        if (e.type == CurveTo && (i + 2 >= n || elements[i + 1].type != CurveToData ||
                                  elements[i + 2].type != CurveToData))
            return false;
    }
    return true;
}

RectT<double> Shape_Elements::BoundsBox() const
{
    // Held for the whole computation, so that a second reader waits and then takes the stored box.
    // The mutex is not recursive: nothing called from here may lock it again.
    std::lock_guard<std::mutex> lock(m_boundsMutex);
    if (!(m_flags.load(std::memory_order_acquire) & FlagBoundsStale))
        return m_bounds;
    RectT<double> box(0, 0, 0, 0);
    if (!elements.empty() && IsUsable()) {
        box = RectT<double>(elements[0].x, elements[0].y, elements[0].x, elements[0].y);
        const std::size_t n = elements.size();
        for (std::size_t i = 1; i < n; ++i) {
            const Element& e = elements[i];
            if (e.type == MoveTo || e.type == LineTo) {
                extend(box, PointT<double>(e.x, e.y));
            } else if (e.type == CurveTo) {
                // IsUsable: the two data elements follow.
                const PointT<double> p[4] = {single(elements[i - 1].x, elements[i - 1].y), single(e.x, e.y),
                                             single(elements[i + 1].x, elements[i + 1].y),
                                             single(elements[i + 2].x, elements[i + 2].y)};
                // The end points go in first because ExtendByCubicBounds adds just the inner
                // extremes. The start is added again since its single-precision value can lie
                // slightly outside the double one.
                extend(box, p[0]);
                extend(box, p[3]);
                ExtendByCubicBounds(p, box);
                i += 2;
            }
        }
    }
    // An empty or unusable path stores (0, 0, 0, 0) as a valid result and is not examined again
    // until it changes.
    m_bounds = box;
    m_flags.fetch_and(~FlagBoundsStale, std::memory_order_acq_rel);
    return box;
}

void Shape_Elements::ApplyTransform(const tAffineTransform<double>& m)
{
    for (Element& e : elements) {
        // Both results are computed before either is stored; writing e.x first would feed the new
        // x into mapY. Mapping the control points is enough, as an affine map of a cubic is the
        // cubic of the mapped points.
        const double x = m.mapX(e.x, e.y);
        const double y = m.mapY(e.x, e.y);
        e.x = x;
        e.y = y;
    }
    markChanged();
}

void Shape_Elements::RefreshCache(Buffers& buffers) const
{
    Private::sShapeCache* cache = Private::_GetShapeCache_(buffers, this);
    int stamp;
    {
        // The stamp is read before the elements and stored with the finished path, so the entry is
        // labelled with the content it was built from.
        std::lock_guard<std::mutex> lock(m_boundsMutex);
        stamp = m_changeStamp;
    }
    if (!cache || cache->changeStamp == stamp)
        return;
    m_flags.fetch_and(~FlagChanged, std::memory_order_acq_rel);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    // An unusable path leaves an empty Qt path, which Shapes skips when it combines. The stamp is
    // still recorded, so the attempt is not repeated on every call.
    if (IsUsable()) {
        const std::size_t n = elements.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Element& e = elements[i];
            const PointT<double> p = single(e.x, e.y);
            if (e.type == MoveTo) {
                path.moveTo(p.x, p.y);
            } else if (e.type == LineTo) {
                path.lineTo(p.x, p.y);
            } else if (e.type == CurveTo) {
                const PointT<double> c2 = single(elements[i + 1].x, elements[i + 1].y);
                const PointT<double> end = single(elements[i + 2].x, elements[i + 2].y);
                path.cubicTo(p.x, p.y, c2.x, c2.y, end.x, end.y);
                i += 2;
            }
        }
    }
    cache->path = path;
    cache->changeStamp = stamp;
}

namespace Private {

sShapeCache* _GetShapeCache_(Scriptable::tBufferMgr<DataStorage::PixelPlane>& buffers, const Shape_Elements* path)
{
    // The address keeps a path and its copy in separate entries. A new path at a reused address
    // finds the old entry, and the differing stamp makes RefreshCache rebuild it. The caller
    // receives a plain pointer and holds no reference to the entry.
    const QString name = QStringLiteral("ShapeCache_%1").arg(quintptr(path), 0, 16);
    return buffers.Get<sShapeCache>(name).get();
}

} // namespace Private

} // namespace Nurvo::Document
