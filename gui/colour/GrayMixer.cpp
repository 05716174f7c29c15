/*
 * Paints six weights as petals of a hexagon and lets the mouse set them. paintEvent() turns a
 * value into a distance from the centre, and valueAt() does the reverse for a pointer position, so
 * their constants 15, 49 and 64 must agree. A press fixes the active component, moves change only
 * that one, and the release emits changed() if anything is pending. setParams() shares the pending
 * flag, so a call during a drag is announced at the release too.
 */
#include "gui/colour/GrayMixer.h"

#include "style/themes/StyleManager.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nurvo {
namespace GUI {

namespace {

constexpr float pi = 3.14159265358979323846f;

struct ComponentLook
{
    float startAngle; // screen coordinates, y down; the sector runs clockwise by 60 degrees
    QRgb petal;
    QRgb outer;
};

// In the order of GrayMixer::Component, because paintEvent() uses one index for this table and the
// values. The angles must also match `sectorComponent`: red runs from -60 to 0 degrees with y
// down, which is the first sector counter-clockwise from the right.
const ComponentLook looks[6] = {
    {-pi / 3, 0xffff0000, 0xffc86464},
    {pi / 3, 0xff00ff00, 0xff64c864},
    {-pi, 0xff0000ff, 0xff6464c8},
    {2 * pi / 3, 0xff00ffff, 0xff64c8c8},
    {-2 * pi / 3, 0xffff00ff, 0xffc864c8},
    {0, 0xffffff00, 0xffc8c864},
};

// Counter-clockwise sectors from the right, to components.
const int sectorComponent[6] = {GrayMixer::Red, GrayMixer::Magenta, GrayMixer::Blue, GrayMixer::Cyan,
    GrayMixer::Green, GrayMixer::Yellow};

// Halves go up for negative numbers too: -2.5 gives -2, where std::lround would give -3.
int nearest(double v)
{
    return int(std::floor(v + 0.5));
}

float scale()
{
    return float(Style::StyleManager::StyleScale());
}

// Vertices left and right, flat top and bottom; 14189 / 16384 is about sqrt(3) / 2.
QPolygon hexagon(const QPoint& c, int q)
{
    const int h = q * 14189 / 16384;
    const int half = q / 2;
    QPolygon polygon;
    // Opposite corners are three places apart in this order, which paintEvent() relies on to draw
    // the diagonals.
    polygon << QPoint(c.x() + q, c.y()) << QPoint(c.x() + half, c.y() - h) << QPoint(c.x() - half, c.y() - h)
            << QPoint(c.x() - q, c.y()) << QPoint(c.x() - half, c.y() + h) << QPoint(c.x() + half, c.y() + h);
    return polygon;
}

} // namespace

GrayMixer::GrayMixer(QWidget* parent)
    : QWidget(parent)
{
}

void GrayMixer::getParams(Params& out) const
{
    out = params;
}

void GrayMixer::setParams(const Params& in)
{
    // A bytewise comparison works because Params is just six floats. Setting equal values emits
    // nothing, which stops two connected objects from calling each other forever.
    if (std::memcmp(&in, &params, sizeof(Params)) == 0)
        return;
    params = in;
    update();
    if (dragging)
        changePending = true;
    else
        emit changed();
}

QSize GrayMixer::sizeHint() const
{
    const double s = Style::StyleManager::StyleScale();
    return QSize(int(64 * s), int(64 * s * 0.866));
}

// Gives a reference into `params`, so callers can assign through it. `component` must be 0 to 5,
// as there is no check.
float& GrayMixer::value(int component)
{
    float* values[6] = {&params.red, &params.green, &params.blue, &params.cyan, &params.magenta, &params.yellow};
    return *values[component];
}

QPoint GrayMixer::centre() const
{
    return QPoint((width() - 1) / 2, (height() - 1) / 2);
}

void GrayMixer::paintEvent(QPaintEvent*)
{
    const float s = scale();
    const QPointF c = centre();
    const float values[6] = {params.red, params.green, params.blue, params.cyan, params.magenta, params.yellow};

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 6; ++i) {
        const float theta = looks[i].startAngle;
        const QPointF u0(std::cos(theta), std::sin(theta));
        const QPointF u1(std::cos(theta + pi / 3), std::sin(theta + pi / 3));
        const float a = 15 * s;
        // Maps -2 to 15, the edge of the inner hexagon, and 3 to 64, the outer edge. At scale 1
        // the default 0.5 gives 39.5, rounded to 40.
        const float d = float(nearest(((values[i] + 2) / 5 * 49 + 15) * s));
        const float b = 64 * s;

        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(looks[i].petal));
        painter.drawPolygon(QPolygonF({c + a * u0, c + a * u1, c + d * u1, c + d * u0}));
        painter.setBrush(QColor::fromRgba(looks[i].outer));
        painter.drawPolygon(QPolygonF({c + d * u1, c + d * u0, c + b * u0, c + b * u1}));

        const QPointF e1 = c + d * u1;
        const QPointF e0 = c + d * u0;
        const QLine end(nearest(e1.x()), nearest(e1.y()), nearest(e0.x()), nearest(e0.y()));
        // The wide dark line goes first so that it shows as a border on both sides of the thin
        // light one.
        painter.setPen(QPen(palette().color(QPalette::Dark), 3, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(end);
        painter.setPen(QPen(palette().color(QPalette::Light)));
        painter.drawLine(end);
    }

    const QPolygon outer = hexagon(centre(), int(64 * s));
    for (const QPen& pen : {QPen(palette().color(QPalette::Midlight), 3, Qt::SolidLine, Qt::FlatCap), QPen(Qt::black)}) {
        painter.setPen(pen);
        for (int i = 0; i < 3; ++i)
            painter.drawLine(outer[i], outer[i + 3]);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::darkGray);
    painter.drawPolygon(hexagon(centre(), int(15 * s)));
    // The brush must be cleared first, or the outer outline would be filled and cover the petals.
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(outer);
}

void GrayMixer::valueAt(const QPoint& pos, int& component, float& out) const
{
    const float s = scale();
    const float dx = float(pos.x() - centre().x());
    const float dy = float(pos.y() - centre().y());
    // Negating dy makes the angle run counter-clockwise on screen, as `sectorComponent` expects.
    float phi = std::atan2(-dy, dx);
    if (phi < 0)
        phi += 6.2831855f;
    // The clamp keeps the index inside the table when rounding puts an angle just below a full
    // turn at 6.
    const int sector = std::min(5, std::max(0, int(std::floor(phi / (pi / 3)))));
    component = sectorComponent[sector];
    // The distance across the hexagon's edge, as the radius of the hexagon through the point.
    const float rho = std::cos(phi - (float(sector) * pi / 3 + pi / 6)) * std::sqrt(dx * dx + dy * dy)
        / 0.8660254037844387f;
    // At scale 1, a pointer 34.64 pixels out in the middle of a sector gives 40, as does one 40
    // pixels out along a corner. Both mean (40 - 15) * 5 / 49 - 2, about 0.55.
    const float f = float(nearest(rho));
    out = std::min(MaxValue, std::max(MinValue, (f - 15 * s) * 5 / (49 * s) - 2));
}

void GrayMixer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging = true;
    int component = 0;
    float v = 0;
    valueAt(event->pos(), component, v);
    activeComponent = component;
    const Params before = params;
    // valueAt() clamps the whole inner hexagon to MinValue, so this test catches a press there.
    // The sector still becomes active, and dragging outwards then sets its value.
    if (v <= MinValue)
        params = Params();
    else
        value(component) = v;
    if (std::memcmp(&before, &params, sizeof(Params)) != 0) {
        update();
        changePending = true;
    }
    event->accept();
}

void GrayMixer::mouseMoveEvent(QMouseEvent* event)
{
    if (activeComponent < 0)
        return;
    int component = 0;
    float v = 0;
    valueAt(event->pos(), component, v);
    // Outside the starting sector nothing changes, and returning to it resumes the drag. Unlike a
    // press, reaching the inner hexagon here sets the value to -2 and resets nothing.
    if (component != activeComponent || value(component) == v)
        return;
    value(component) = v;
    update();
    changePending = true;
}

void GrayMixer::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before the signal, so that a slot calling setParams() gets its own signal at once
    // rather than a pending flag with no release to send it.
    dragging = false;
    if (changePending) {
        changePending = false;
        emit changed();
        event->accept();
    }
    activeComponent = -1;
}

} // namespace GUI
} // namespace Nurvo
