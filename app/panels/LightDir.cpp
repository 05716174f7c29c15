/*
 * A round pad on which the user drags a light direction, drawn as a sphere lit from that
 * direction. Mouse positions and setValue are both brought into the unit circle and pass through
 * store, which repaints and emits focusShifted; valueChanged follows only when the left button is
 * released.
 */
#include "app/panels/LightDir.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

LightDir::LightDir(QWidget* parent) : QFrame(parent) {}

LightDir::Geometry LightDir::geometry() const
{
    const int s = std::min(width(), height());
    const int half = s / 2;
    // The radius leaves room for the marker's arm plus 2 pixels, so the cross still fits at the
    // rim. A 100 x 100 pad gives half 50, arm 4 and radius 44.
    const int arm = std::max(3, int(std::floor(half / 12.0 + 0.5)));
    return {half, arm, double(half - (arm + 2))};
}

void LightDir::store(QPointF v)
{
    // An unchanged value neither repaints nor emits, so a slot that writes the same value back
    // cannot start a loop.
    if (v == val)
        return;
    val = v;
    update();
    emit focusShifted(val);
}

void LightDir::setValue(QPointF v)
{
    const double length2 = v.x() * v.x() + v.y() * v.y();
    if (length2 > 1.0)
        v /= std::sqrt(length2);
    store(v);
}

void LightDir::track(const QPoint& pos)
{
    const double r = geometry().radius;
    // A pad too small for a sphere has no direction to offer.
    if (r <= 0.0)
        return;
    double dx = pos.x() - (width() - 1) / 2.0;
    double dy = pos.y() - (height() - 1) / 2.0;
    // Inside the sphere the offset is divided by the radius, outside by its own length, which puts
    // it on the rim. With radius 44, an offset of 22 gives 0.5 and one of 88 gives 1.
    const double scale = std::max(r, std::sqrt(dx * dx + dy * dy));
    dx /= scale;
    dy /= scale;
    const double length2 = dx * dx + dy * dy;
    // Catches a length that rounding has left just above 1.
    if (length2 > 1.0) {
        const double l = std::sqrt(length2);
        dx /= l;
        dy /= l;
    }
    store(QPointF(dx, dy));
}

void LightDir::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        track(event->pos());
}

void LightDir::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        track(event->pos());
}

void LightDir::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit valueChanged(val);
}

void LightDir::paintEvent(QPaintEvent*)
{
    const Geometry g = geometry();
    if (g.half <= 0 || g.radius <= 0.0)
        return;
    const int s = std::min(width(), height());
    const float R = float(g.radius);
    const float c = float(s) / 2.0f;
    const float x = float(val.x()), y = float(val.y());
    const float lz = std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));

    QImage sphere(s, s, QImage::Format_ARGB32);
    sphere.fill(Qt::transparent);
    for (int i = 0; i < s; ++i) {
        auto* line = reinterpret_cast<QRgb*>(sphere.scanLine(i));
        for (int j = 0; j < s; ++j) {
            const float u = j + 0.5f - c, v = i + 0.5f - c;
            const float d = std::sqrt(u * u + v * v);
            // The rim fades over one pixel, from R - 0.5 to R + 0.5; at exactly R the alpha is
            // 128.
            if (d >= R + 0.5f)
                continue;
            const float nx = u / R, ny = v / R;
            const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
            const float shade = (nz * lz + nx * x + ny * y) * 0.8f + 0.2f;
            // Parts facing away from the light stay at the ambient level, 0.2 * 255 = 51.
            const int grey = shade < 0.2f ? 51 : std::clamp(int(std::floor(shade * 255.0f + 0.5f)), 0, 255);
            const int alpha = d <= R - 0.5f ? 255 : std::clamp(int(std::floor((R + 0.5f - d) * 255.0f + 0.5f)), 0, 255);
            line[j] = qRgba(grey, grey, grey, alpha);
        }
    }

    QPainter p(this);
    p.setOpacity(isEnabled() ? 1.0 : 0.5);
    const int cx = (width() - 1) / 2, cy = (height() - 1) / 2;
    p.drawImage(int(std::floor(cx - c + 0.5f)), int(std::floor(cy - c + 0.5f)), sphere);

    const double px = cx + val.x() * g.radius, py = cy + val.y() * g.radius;
    p.setPen(QPen(QColor(50, 50, 50), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawLine(QPoint(int(px - g.arm), int(py)), QPoint(int(px + g.arm), int(py)));
    p.drawLine(QPoint(int(px), int(py - g.arm)), QPoint(int(px), int(py + g.arm)));
}
