/*
 * Paints a gradient bar with draggable handles beneath it and turns mouse drags into positions
 * from 0 to 1. A press picks the handle, dragTo() turns the pointer into a position, and
 * updSlider() applies the ordering and pairing rules and emits valueChanged(). The release
 * compares with the positions stored at the press and emits valueCommit() only for a real change.
 * The order list holds the handle indices front to back and serves both hit testing and painting.
 * Handle pixmaps and the bar brush are cached between paints.
 */
#include "gui/params/RangeGradientSlider.h"

#include "style/themes/StyleManager.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace Nurvo::GUI {

namespace {

// Four quiet ticks of 32 ms, nominally 128 ms without movement, bring a deferred notification.
constexpr int TickMs = 32;
constexpr int QuietTicks = 4;

// Positions within a millionth count as equal, so float rounding neither splits a joined pair nor
// reports a move.
bool samePosition(float a, float b)
{
    return std::fabs(a - b) <= 1e-6f;
}

} // namespace

RangeGradientSlider::RangeGradientSlider(QWidget* parent)
    : QWidget(parent)
    , barBrush(Qt::transparent)
    , barStart(Qt::black)
    , barEnd(Qt::white)
{
    setPointList({0.0f});
}

RangeGradientSlider::Metrics RangeGradientSlider::metrics() const
{
    Metrics m;
    m.scale = Style::StyleManager::StyleScale();
    m.q = int(std::lround(4 * m.scale));
    m.handleHeight = int(std::lround(8 * m.scale));
    // The bar is inset by q on both sides and has barLength + 1 pixels: at scale 1 a width of 209
    // gives q = 4 and barLength = 200, so tips lie at offsets 0 to 200.
    m.barLength = width() - 1 - 2 * m.q;
    return m;
}

void RangeGradientSlider::setPointList(const std::vector<float>& list)
{
    positions = list;
    const int n = int(list.size());
    order.resize(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    fillColors = QVector<QColor>(n, QColor(Qt::white));
    outlineColors = QVector<QColor>(n, QColor(Qt::black));
    images.resize(n);
    // A drag involving an index beyond the new list is dropped.
    if (active >= n || second >= n)
        active = second = -1;
}

void RangeGradientSlider::setColors(int index, const QColor& fill, const QColor& outline)
{
    if (index < 0 || index >= Points())
        return;
    fillColors[index] = fill;
    outlineColors[index] = outline;
    dropImages(index);
}

void RangeGradientSlider::dropImages(int k)
{
    if (k >= 0 && k < images.size())
        images[k] = QPixmap();
}

void RangeGradientSlider::setGlueMode(bool on)
{
    if (glueMode == on)
        return;
    glueMode = on;
    images.fill(QPixmap());
}

void RangeGradientSlider::setCanOverlap(bool on)
{
    if (canOverlap == on)
        return;
    canOverlap = on;
    images.fill(QPixmap());
    // Only the positions are sorted; colours stay with their index.
    if (!on)
        std::sort(positions.begin(), positions.end());
}

void RangeGradientSlider::setUsedDefferedValueChanged(bool on)
{
    deferredMode = on;
}

float RangeGradientSlider::getPos(int index) const
{
    return index >= 0 && index < Points() ? positions[size_t(index)] : 0.0f;
}

int RangeGradientSlider::Points() const
{
    return int(positions.size());
}

void RangeGradientSlider::setBrushColors(const QColor& start, const QColor& end)
{
    if (start == barStart && end == barEnd)
        return;
    barStart = start;
    barEnd = end;
    cachedBarWidth = -1;
}

// Pairs are (0,1), (2,3) and so on; with an odd count the last handle has no partner and gets -1.
int RangeGradientSlider::partnerOf(int k) const
{
    if (!glueMode)
        return -1;
    if (k % 2)
        return k - 1;
    return k + 1 < Points() ? k + 1 : -1;
}

bool RangeGradientSlider::joinedPair(int k) const
{
    const int c = partnerOf(k);
    return c >= 0 && samePosition(positions[size_t(k)], positions[size_t(c)]);
}

int RangeGradientSlider::pixelOf(int k, int barLength) const
{
    return int(std::lround(barLength * double(positions[size_t(k)])));
}

// A move that ends where the handle already is returns early, without a signal and with
// firstMovePending still set.
void RangeGradientSlider::updSlider(int k, float x, bool separate)
{
    const int n = Points();
    if (k < 0 || k >= n)
        return;
    x = std::max(0.0f, std::min(x, 1.0f));
    if (samePosition(positions[size_t(k)], x))
        return;
    int moved = k;
    if (canOverlap) {
        positions[size_t(k)] = x;
    } else {
        const int c = partnerOf(k);
        // A half may pass its own partner but not the next pair, so the bounds skip the partner.
        // With {0.2, 0.2, 0.6, 0.6}, moving handle 0 to 0.8 without separate is cut to 0.6 and
        // pushes handle 1 along to 0.6.
        float lower;
        float upper;
        if (c >= 0 && k % 2 == 0) {
            lower = k > 0 ? positions[size_t(k - 1)] : 0.0f;
            upper = k + 2 < n ? positions[size_t(k + 2)] : 1.0f;
        } else if (c >= 0) {
            lower = k >= 2 ? positions[size_t(k - 2)] : 0.0f;
            upper = k + 1 < n ? positions[size_t(k + 1)] : 1.0f;
        } else {
            lower = k > 0 ? positions[size_t(k - 1)] : 0.0f;
            upper = k + 1 < n ? positions[size_t(k + 1)] : 1.0f;
        }
        const float y = std::max(lower, std::min(x, upper));
        if (samePosition(positions[size_t(k)], y))
            return;
        bool wasJoined = false;
        if (c >= 0) {
            const float f = positions[size_t(c)];
            wasJoined = samePosition(positions[size_t(k)], f);
            // The even half sits left of the odd one, so passing the partner means going above it
            // for an even k and below it for an odd k.
            const bool towardPartner = k % 2 == 0 ? y > f : y < f;
            if (samePosition(y, f)) {
                // The halves meet; the partner stays where it is.
            } else if (towardPartner) {
                if (wasJoined && firstMovePending && separate && k == active) {
                    // A Control drag that starts on a joined pair toward the partner drags the
                    // partner instead: the halves keep their order.
                    std::swap(active, second);
                    // The start positions follow their handles, so the release still compares each
                    // half with its own start.
                    std::swap(activeStart, secondStart);
                    moved = c;
                } else {
                    // The overtaken half is pushed along, which keeps the pair in order and joins
                    // it.
                    positions[size_t(c)] = y;
                }
            } else if (!separate && wasJoined) {
                positions[size_t(c)] = y;
            }
        }
        firstMovePending = false;
        positions[size_t(moved)] = y;
        // A joined pair is drawn as one whole image and a split one as two halves, so joining or
        // splitting outdates both.
        if (c >= 0 && wasJoined != joinedPair(k)) {
            dropImages(k);
            dropImages(c);
        }
    }
    update();
    if (deferredMode && active >= 0)
        ticks = 0;
    // After a swap this names the partner that really moved; a partner carried along gets no
    // signal of its own.
    emit valueChanged(moved, positions[size_t(moved)]);
}

void RangeGradientSlider::mousePressEvent(QMouseEvent* event)
{
    // A press during a running drag is ignored, so the drag keeps its handle.
    if (event->button() != Qt::LeftButton || positions.empty() || active >= 0)
        return;
    active = second = -1;
    grabOffset = 0;
    firstMovePending = false;
    const Metrics m = metrics();
    const int L = m.barLength;
    if (L < 0 || height() - 1 - m.q <= 0)
        return;
    const int px = std::max(0, std::min(event->pos().x() - m.q, L));
    const int reach = m.q + 1;
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    // The list runs front to back, so the topmost handle within reach wins.
    for (const int t : qAsConst(order)) {
        const int o = partnerOf(t);
        if (o >= 0 && (control || !joinedPair(t))) {
            // Each half of a pair is caught on its own side of its tip.
            auto owns = [&](int h) {
                // With q = 4 the reach is 5: if both tips are at 100, the even half takes 95 to
                // 100 and the odd half 100 to 105.
                const int w = pixelOf(h, L);
                return h % 2 == 0 ? (px >= w - reach && px <= w) : (px >= w && px <= w + reach);
            };
            if (owns(t)) {
                active = t;
                second = o;
            } else if (owns(o)) {
                active = o;
                second = t;
            } else {
                continue;
            }
            secondStart = positions[size_t(second)];
        } else {
            const int w = pixelOf(t, L);
            if (px < w - reach || px > w + reach)
                continue;
            active = t;
        }
        activeStart = positions[size_t(active)];
        // Keeping the distance between pointer and tip stops the handle from jumping when it is
        // grabbed off centre.
        grabOffset = pixelOf(active, L) - px;
        break;
    }
    if (active < 0)
        return;
    firstMovePending = true;

    // A handle squeezed between an equal neighbour and the bar's end could not move. With {0.5, 1,
    // 1, 1} and no overlap, handle 2 is bounded to 1..1, so handle 1 is dragged instead, which may
    // go down to 0.
    if (glueMode) {
        const int n = Points();
        const int h = active;
        int replacement = -1;
        if (h % 2 == 0 && h != 0 && h + 1 < n && positions[size_t(h)] == 1.0f && positions[size_t(h - 1)] == 1.0f)
            replacement = h - 1; // a stack at the right end: the lower pair's right half can move
        else if (h % 2 == 1 && std::fabs(positions[size_t(h)]) <= 1e-6f && h + 1 < n
                 && positions[size_t(h + 1)] == positions[size_t(h)])
            replacement = h + 1; // a stack at the left end: the upper pair's left half can move
        if (replacement >= 0) {
            active = replacement;
            second = -1;
            activeStart = positions[size_t(active)];
            grabOffset = pixelOf(active, L) - px;
            // The swap in updSlider() needs both halves, and second has just been cleared.
            firstMovePending = false;
        }
    }

    // The grabbed handle comes to the front with its partner right behind it, so the pair stays
    // together in painting and hit testing.
    const QVector<int> before = order;
    order.removeOne(active);
    order.prepend(active);
    const int partner = partnerOf(active);
    if (partner >= 0) {
        order.removeOne(partner);
        order.insert(1, partner);
    }
    if (order != before)
        update();

    if (deferredMode) {
        ticks = 0;
        if (!timerId)
            timerId = startTimer(TickMs);
    }
}

void RangeGradientSlider::dragTo(int pointerX, bool separate)
{
    const Metrics m = metrics();
    const int L = m.barLength;
    // A bar without length has nowhere to move to.
    if (L <= 0)
        return;
    const int target = pointerX - m.q + grabOffset;
    // Back on the pixel it started from, the handle keeps its exact start position: a press and
    // release in place, or a drag back to the start, is no change.
    const float position = target == int(std::lround(L * double(activeStart))) ? activeStart : float(target) / float(L);
    updSlider(active, position, separate);
}

void RangeGradientSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (active < 0)
        return;
    dragTo(event->pos().x(), event->modifiers().testFlag(Qt::ControlModifier));
}

void RangeGradientSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || active < 0)
        return;
    // The release point counts as a last move before the result is judged.
    dragTo(event->pos().x(), event->modifiers().testFlag(Qt::ControlModifier));
    if (deferredMode && timerId) {
        killTimer(timerId);
        timerId = 0;
    }
    // The exact comparison relies on dragTo() handing back activeStart itself when the handle is
    // on its starting pixel again.
    const bool changed = positions[size_t(active)] != activeStart
        || (second >= 0 && positions[size_t(second)] != secondStart);
    // Cleared before the signals go out, so connected slots find no drag in progress.
    active = second = -1;
    if (changed) {
        if (deferredMode)
            emit defferedValueChanged();
        emit valueCommit();
    }
}

void RangeGradientSlider::timerEvent(QTimerEvent* event)
{
    if (!timerId || event->timerId() != timerId) {
        QWidget::timerEvent(event);
        return;
    }
    if (++ticks < QuietTicks)
        return;
    // Counting starts over, so a handle held still is announced again every four ticks until the
    // release.
    ticks = 0;
    emit defferedValueChanged();
}

// Draws a handle with its tip at the top centre, (q, 0). Leaving out left or right cuts the shape
// along its centre line and gives one half of a pair; mark adds a short line at the bottom centre.
QPixmap RangeGradientSlider::renderHandle(int k, const Metrics& m, bool left, bool right, bool mark) const
{
    const int q = m.q;
    const int H = m.handleHeight;
    QImage image(2 * q + 1, std::max(H, 1), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPolygon shape;
    shape << QPoint(q, 0);
    if (left)
        shape << QPoint(0, q) << QPoint(0, H - 1);
    shape << QPoint(q, H - 1);
    if (right)
        shape << QPoint(2 * q, H - 1) << QPoint(2 * q, q);
    QPainter painter(&image);
    painter.setPen(outlineColors[k]);
    painter.setBrush(fillColors[k]);
    painter.drawPolygon(shape, Qt::OddEvenFill);
    if (mark)
        painter.drawLine(q, H - 1 - int(std::lround(3 * m.scale)), q, H - 1);
    painter.end();
    return QPixmap::fromImage(image);
}

void RangeGradientSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Window));
    const Metrics m = metrics();
    const int q = m.q;
    const int L = m.barLength;
    if (L < 0 || height() - 1 - q <= 0)
        return;

    QPen frame(palette().color(QPalette::Midlight), 1);
    frame.setJoinStyle(Qt::MiterJoin);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(q - 1, 0), QPoint(width() - 1 - q, height() - 1 - q)));

    // The gradient is laid out in pixels, so it is rebuilt when the width changes or
    // setBrushColors() has reset the cached width to -1.
    if (cachedBarWidth != L + 1) {
        QLinearGradient gradient(QPointF(q, 0), QPointF(q + L + 1, 0));
        gradient.setColorAt(0, barStart);
        gradient.setColorAt(1, barEnd);
        barBrush = QBrush(gradient);
        cachedBarWidth = L + 1;
    }
    painter.fillRect(QRect(QPoint(q, 1), QPoint(width() - 1 - q, height() - 1 - q)), barBrush);

    const QSize imageSize(2 * q + 1, m.handleHeight);
    for (int i = 0; i < Points(); ++i) {
        // A dropped image is null and one from another style scale has the old size, so this check
        // catches both.
        if (images[i].size() == imageSize)
            continue;
        const int partner = partnerOf(i);
        if (glueMode) {
            if (i % 2 == 1) {
                if (!joinedPair(i))
                    images[i] = renderHandle(i, m, false, true, false);
            } else {
                // The even half draws a joined pair whole; the odd half is then neither rendered
                // nor painted.
                const bool whole = partner < 0 || joinedPair(i);
                images[i] = renderHandle(i, m, true, !whole ? false : true, whole);
            }
        } else if (i > 0 && fillColors[i] == fillColors[i - 1] && outlineColors[i] == outlineColors[i - 1]
                   && images[i - 1].size() == imageSize) {
            images[i] = images[i - 1];
        } else {
            images[i] = renderHandle(i, m, true, true, false);
        }
    }
    // Painting goes back to front, so the first handle in the list ends up on top.
    for (int j = order.size() - 1; j >= 0; --j) {
        const int i = order[j];
        if (glueMode && i % 2 == 1 && joinedPair(i))
            continue;
        // The image reaches q to the left of its tip, which cancels the bar's inset, so no offset
        // is added.
        painter.drawPixmap(pixelOf(i, L), height() - m.handleHeight, images[i]);
    }
}

} // namespace Nurvo::GUI
