/*
 * Shows four positions on a circular 0..1 scale as handles with three coloured ranges between
 * them, and lets the mouse move a handle or a whole range. A press picks the target and starts a
 * timer, moves shift the positions through ShiftPoint, and release ends the drag. Each change is
 * announced twice: valueChanged at once, and defferedValueChanged merged by the timer or sent at
 * release. m_pending counts what the deferred signal has yet to report.
 */
#include "document/adjustments/HueSaturationSlider.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTimerEvent>

#include <algorithm>

namespace Nurvo::GUI {

namespace {

constexpr int kPeriodMs = 32;
// The least distance between neighbouring handles that pushing leaves, as a fraction of the bar.
constexpr float kGap = 0.01f;

// Corrects by one turn at most, so p must lie within -1..2. Exactly 0 and exactly 1 both stay as
// they are.
float wrapped(float p)
{
    if (p < 0)
        p += 1;
    if (p > 1)
        p -= 1;
    return p;
}

} // namespace

HueSaturationSlider::HueSaturationSlider(QWidget* parent) : QWidget(parent)
{
    setMaximumHeight(8);
}

void HueSaturationSlider::setPositions(const std::array<float, 4>& positions)
{
    // Setting positions from code repaints but emits nothing, so a panel can write values back
    // without starting a loop.
    if (positions == m_positions)
        return;
    m_positions = positions;
    update();
}

void HueSaturationSlider::turnOn()
{
    if (m_on)
        return;
    m_on = true;
    update();
}

void HueSaturationSlider::turnOff()
{
    if (!m_on)
        return;
    m_on = false;
    update();
}

float HueSaturationSlider::fractionAt(int x) const
{
    // Not clamped: a drag beyond the widget gives values below 0 or above 1.
    return width() > 0 ? float(x) / float(width()) : 0.0f;
}

void HueSaturationSlider::MakeHandles(int a)
{
    // For a height of 8, q is 2 and b is 4, giving images 5 wide and 8 high.
    const int q = a / 4, b = 2 * q;
    const auto make = [a, b](const QPolygon& shape) {
        QImage image(b + 1, std::max(1, a), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black));
        painter.setBrush(QColor(200, 200, 200));
        painter.drawPolygon(shape, Qt::OddEvenFill);
        // Painting must have ended before the image is converted.
        painter.end();
        return QPixmap::fromImage(image);
    };
    m_middle = make(QPolygon({QPoint(0, a - 1), QPoint(0, b), QPoint(q, -1), QPoint(b, b), QPoint(b, a - 1)}));
    m_left = make(QPolygon({QPoint(0, a - 1), QPoint(0, b - 1), QPoint(b - 1, 0), QPoint(b - 1, a - 1)}));
    m_right = make(QPolygon({QPoint(1, a - 1), QPoint(1, 0), QPoint(b, b - 1), QPoint(b, a - 1)}));
}

void HueSaturationSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Window));
    if (!m_on)
        return;
    const int W = width(), H = height();
    int p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = int(m_positions[std::size_t(i)] * float(W));
    painter.setPen(Qt::NoPen);
    // Columns from position r to r + 1, through the right edge when the range wraps. The wrap is
    // read from the positions, not the pixels, so two handles on one pixel paint nothing.
    const auto band = [&](int r, const QColor& colour) {
        const int a = p[r], b = p[r + 1];
        if (m_positions[std::size_t(r + 1)] > m_positions[std::size_t(r)]) {
            if (b > a)
                painter.fillRect(QRect(a, 0, b - a, H), colour);
        } else {
            painter.fillRect(QRect(a, 0, W - a, H), colour);
            painter.fillRect(QRect(0, 0, b, H), colour);
        }
    };
    // The stretch from position 3 round to position 0 stays background; a press there finds no
    // range either.
    band(0, QColor(150, 150, 150));
    band(2, QColor(150, 150, 150));
    band(1, QColor(120, 120, 120));
    // The handles are cached by height. A null pixmap has height 0, so the first paint builds
    // them.
    if (m_middle.height() != H)
        MakeHandles(H);
    const float half = float(m_middle.width()) / 2;
    painter.drawPixmap(p[0] + 2 - m_left.width(), 0, m_left);
    painter.drawPixmap(int(float(p[1]) - half), 0, m_middle);
    painter.drawPixmap(int(float(p[2]) - half), 0, m_middle);
    painter.drawPixmap(p[3] - 2, 0, m_right);
}

void HueSaturationSlider::mousePressEvent(QMouseEvent* event)
{
    if (!m_on || event->button() != Qt::LeftButton || width() <= 0)
        return;
    // The zones need the handles' width before the first paint too.
    if (m_middle.height() != height())
        MakeHandles(height());
    const float f = fractionAt(event->pos().x());
    const float W = float(width());
    // Zones are the handle width plus 2 pixels. At height 8 that is 7 pixels: position 0 is caught
    // from 5 pixels left to 2 right, position 3 the other way round, the middle two 3.5 each side.
    // Where zones overlap, the lowest index wins.
    const float hw = float(m_middle.width() + 2) / W, t = 2 / W;
    const float from[4]
        = {m_positions[0] - hw + t, m_positions[1] - hw / 2, m_positions[2] - hw / 2, m_positions[3] - t};
    m_handle = -1;
    m_range = -1;
    for (int i = 0; i < 4 && m_handle < 0; ++i)
        if (f > from[i] && f < from[i] + hw)
            m_handle = i;
    for (int r = 0; r < 3 && m_handle < 0 && m_range < 0; ++r) {
        const float a = m_positions[std::size_t(r)], b = m_positions[std::size_t(r + 1)];
        if (b > a ? (f > a && f < b) : (f > a || f < b))
            m_range = r;
    }
    if (m_handle < 0 && m_range < 0)
        return; // the unaffected rest, or exactly on a position
    m_last = f;
    if (m_timer < 0) {
        m_timer = startTimer(kPeriodMs);
        // A press always ends in one deferred report.
        m_pending = 1;
    }
}

void HueSaturationSlider::ShiftPoint(int index, float delta, int depth)
{
    // Depth limits how many handles may move: 5 visits at 0, 3 at 2, and just the handle itself at
    // 4.
    for (int step = 0; step < 5 - depth && delta != 0; ++step) {
        float& p = m_positions[std::size_t(index)];
        if (delta > 0) {
            const int n = (index + 1) % 4;
            float gap = m_positions[std::size_t(n)] - p;
            if (gap <= 0)
                gap += 1;
            p = wrapped(p + delta);
            // The rest of the move pushes the next handle until it is kGap ahead. From 0.30 with
            // the next at 0.35, a delta of 0.10 gives 0.40, leaves 0.06 and puts the next at 0.41.
            // The gap must be measured before p moves.
            delta = std::max(0.0f, delta + kGap - gap);
            index = n;
        } else {
            const int n = (index + 3) % 4;
            float gap = p - m_positions[std::size_t(n)];
            if (gap <= 0)
                gap += 1;
            p = wrapped(p + delta);
            delta = -std::max(0.0f, kGap - gap - delta);
            index = n;
        }
    }
}

void HueSaturationSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_on || (m_handle < 0 && m_range < 0))
        return;
    const float f = fractionAt(event->pos().x());
    const float d = f - m_last;
    const std::array<float, 4> before = m_positions;
    if (m_handle >= 0) {
        ShiftPoint(m_handle, d, 0);
    } else if (m_range == 1) {
        // All four shift by the same amount without pushing, which keeps their spacing.
        for (int i = 0; i < 4; ++i)
            ShiftPoint(i, d, 4);
    } else if (d > 0) {
        // The leading edge may push the two handles outside the range. One visit more would reach
        // the trailing edge, which the next call moves, and shift it twice.
        ShiftPoint(m_range + 1, d, 2);
        ShiftPoint(m_range, d, 4);
    } else {
        ShiftPoint(m_range, d, 2);
        ShiftPoint(m_range + 1, d, 4);
    }
    m_last = f;
    if (m_positions == before)
        return;
    update();
    emit valueChanged();
    ++m_pending;
}

void HueSaturationSlider::mouseReleaseEvent(QMouseEvent*)
{
    // Does not ask m_on, so a drag interrupted by turnOff still stops its timer.
    if (m_timer >= 0) {
        killTimer(m_timer);
        m_timer = -1;
        if (m_pending > 0) {
            m_pending = 0;
            emit defferedValueChanged();
        }
    }
    m_pending = 0;
    m_handle = -1;
    m_range = -1;
}

void HueSaturationSlider::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer) {
        QWidget::timerEvent(event);
        return;
    }
    // All moves since the last tick become one report; a tick without changes is silent.
    if (m_pending > 0) {
        m_pending = 0;
        emit defferedValueChanged();
    }
}

} // namespace Nurvo::GUI
