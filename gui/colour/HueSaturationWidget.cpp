/*
 * Lets the user pick hue and saturation on a colour wheel, with the angle as hue and the distance
 * from the centre as saturation. The mouse handlers send positions through newValByPos() and
 * setParams() to store(), which repaints and either emits changed() or, during a drag, leaves it
 * to the release. paintEvent() draws the cached wheel and places the marker with the inverse of
 * the mapping in newValByPos(), so the two must change together.
 */
#include "gui/colour/HueSaturationWidget.h"

#include "style/themes/StyleManager.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Nurvo {
namespace GUI {

namespace {

constexpr double pi = 3.14159265358979323846;

// Rounds halves up, so 0.5 becomes 128, the same grey that buildWheel() writes for the centre.
int channel(float x)
{
    return int(std::floor(x * 255.0f + 0.5f));
}

// A lightness-0.5 wheel: red at the right, then yellow, green, cyan, blue and magenta clockwise;
// grey within a tenth of the radius.
QImage buildWheel(int n)
{
    QImage image(n, n, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const float rho = float(n) / 2;
    for (int i = 0; i < n; ++i) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(i));
        // Truncating towards zero keeps the offsets whole. With an odd size such as 99, rows 49
        // and 50 both get 0.
        const float dy = std::trunc(float(i) - rho);
        for (int j = 0; j < n; ++j) {
            const float dx = std::trunc(float(j) - rho);
            const float dist = std::sqrt(dx * dx + dy * dy);
            // Pixels outside the circle keep the transparent fill, so the widget's background
            // shows in the corners.
            if (dist > rho)
                continue;
            const float t = dist / rho;
            // Saturation starts at a tenth of the radius and reaches 1 at the rim, so 0.55 of the
            // way out gives 0.5.
            const float s = t < 0.1f ? 0.0f : std::min(1.0f, (t - 0.1f) / 0.9f);
            if (s <= 0) {
                line[j] = 0xff808080;
                continue;
            }
            // The hue in sixths of a turn, 0 to 6. Image rows grow downwards, so the angle runs
            // clockwise on screen.
            float h = float(std::atan2(dy, dx) / (2 * pi) * 6);
            if (h < 0)
                h += 6;
            // In each branch one channel is at `hi`, one at `lo`, and the third moves between
            // them. With s = 1 and h = 0.5 that is red 1, green 0.5 and blue 0, an orange of 255,
            // 128, 0.
            const float c = s / 2, hi = 0.5f + c, lo = 0.5f - c, span = 2 * c;
            float r, g, b;
            if (h <= 1) {
                r = hi, g = lo + span * h, b = lo;
            } else if (h <= 3) {
                const float e = h - 2;
                if (e < 0)
                    r = lo - span * e, g = hi, b = lo;
                else
                    r = lo, g = hi, b = lo + span * e;
            } else if (h <= 5) {
                const float e = h - 4;
                if (e < 0)
                    r = lo, g = lo - span * e, b = hi;
                else
                    r = lo + span * e, g = lo, b = hi;
            } else {
                const float e = h - 6;
                r = hi, g = lo, b = lo - span * e;
            }
            line[j] = qRgb(channel(r), channel(g), channel(b));
        }
    }
    return image;
}

QPen outlinePen(qreal width)
{
    return QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

HueSaturationWidget::HueSaturationWidget(QWidget* parent)
    : QWidget(parent)
{
}

void HueSaturationWidget::getParams(Params& out) const
{
    out = params;
}

void HueSaturationWidget::setParams(const Params& in)
{
    // Stops a repaint and a signal when nothing changed, for instance when the pointer moves along
    // a single ray beyond the rim.
    if (in.hue == params.hue && in.saturation == params.saturation)
        return;
    store(in);
}

void HueSaturationWidget::store(const Params& in)
{
    params = in;
    update();
    if (dragging)
        changePending = true;
    else
        emit changed();
}

// In a widget of 201 by 201 the centre is 100 and the radius 100. A press at (100, 155) points
// straight down, giving hue 0.25, and lies 0.55 of the way out, giving saturation 0.5.
void HueSaturationWidget::newValByPos(const QPoint& pos)
{
    const double dx = pos.x() - (width() - 1) / 2;
    const double dy = pos.y() - (height() - 1) / 2;
    Params next;
    next.hue = float(std::atan2(dy, dx) / (2 * pi));
    if (next.hue < 0)
        next.hue += 1;
    const double rho = (std::min(width(), height()) - 1) * 0.5;
    const double t = std::sqrt(dx * dx + dy * dy) / rho;
    // Past the rim the saturation stays at 1 while the hue still follows the pointer, so a drag
    // may leave the wheel.
    next.saturation = t >= 1 ? 1.0f : t < 0.1 ? 0.0f : float((t - 0.1) / 0.9);
    setParams(next);
}

void HueSaturationWidget::paintEvent(QPaintEvent*)
{
    const int n = std::min(width(), height()) - 1;
    if (n <= 0)
        return;
    // The wheel depends only on its size, so a marker move reuses the image and only a resize
    // rebuilds it.
    if (wheelImage.width() != n)
        wheelImage = buildWheel(n);

    const QPoint corner((width() - n) / 2, (height() - n) / 2);
    QPainter painter(this);
    painter.drawImage(corner, wheelImage);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(outlinePen(1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(corner.x() + 0.5, corner.y() + 0.5, n, n));

    const QPointF c((width() - 1) / 2, (height() - 1) / 2);
    painter.setPen(outlinePen(0.5));
    painter.setBrush(Qt::transparent);
    // The diameter of the grey centre: a tenth of the wheel's size, which matches the tenth of the
    // radius used in buildWheel().
    const double grey = n * 0.1;
    painter.drawEllipse(c, grey / 2, grey / 2);

    const double rho = double(n) / 2;
    // Undoes the scaling from newValByPos(): saturation 0.5 gives 0.55 of the radius. Zero is
    // handled apart so that the marker sits at the centre and not on the edge of the grey disc.
    const double m = params.saturation == 0 ? 0.0 : params.saturation * 0.9 + 0.1;
    const double a = params.hue * 2 * pi;
    const double marker = 5 * Style::StyleManager::StyleScale();
    painter.setPen(outlinePen(1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(c + QPointF(std::cos(a) * rho * m, std::sin(a) * rho * m), marker / 2, marker / 2);
}

void HueSaturationWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Must be set before newValByPos(), so that store() holds back the signal for the press as
    // well.
    dragging = true;
    newValByPos(event->pos());
}

void HueSaturationWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        newValByPos(event->pos());
}

void HueSaturationWidget::mouseReleaseEvent(QMouseEvent*)
{
    // Cleared before changed() is emitted, so that a slot calling setParams() is answered with a
    // signal at once.
    dragging = false;
    if (changePending) {
        changePending = false;
        emit changed();
    }
}

} // namespace GUI
} // namespace Nurvo
