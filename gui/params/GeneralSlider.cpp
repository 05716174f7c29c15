/*
 * Draws a slider over a colour gradient and turns pointer positions into values itself. Colours
 * are converted for the screen, built into a brush and handed to the style when painting. A resize
 * picks the orientation from the longer side, resets the range to the travel in pixels and
 * rebuilds the brush. Press, drag and release set the value through one mapping; the pressed flag
 * holds back finalizedValue until the release, unless tracking is on, while a change made with the
 * mouse up is reported at once.
 */
#include "gui/params/GeneralSlider.h"

#include "gui/colour/ScreenColors.h"
#include "gui/params/SliderMath_p.h"

#include "services/SignalBlocker.h"
#include "style/skinned/GradientSliderStyleOption.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <vector>

namespace Nurvo::GUI {

GeneralSlider::GeneralSlider(QWidget* parent)
    : QSlider(parent)
    , background(Qt::transparent)
{
    halfHandle = styleHalfHandle();
    // Without mouse tracking, moves arrive only with a button held and the handle could not light
    // up on hover.
    setMouseTracking(true);
    setTracking(false);
    connect(this, &QSlider::valueChanged, this, &GeneralSlider::OnValueChanged);
}

int GeneralSlider::styleHalfHandle() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_SliderLength, &option, this) / 2;
}

int GeneralSlider::WorkingWidth() const
{
    return width() - 2 * halfHandle;
}

void GeneralSlider::set2Colors(const QColor& a, const QColor& b)
{
    colors = {a, b};
    colorsChanged();
}

void GeneralSlider::setColors(const QColor* list, int count)
{
    colors.clear();
    if (list && count > 0)
        colors = QVector<QColor>(list, list + count);
    colorsChanged();
}

void GeneralSlider::colorsChanged()
{
    ConvertColors();
    SetBackgroundBrush();
    update();
}

// The result replaces the input, so a second call would convert colours already converted; the
// setters store fresh ones first.
void GeneralSlider::ConvertColors()
{
    if (colors.isEmpty())
        return;
    // Converted colours are taken as opaque: the screen values of a translucent colour have no
    // meaning of their own. Without a conversion the colours stay as they are, alpha included.
    std::vector<QRgb> pixels;
    pixels.reserve(size_t(colors.size()));
    for (const QColor& color : qAsConst(colors))
        pixels.push_back(color.rgb() | 0xff000000u);
    if (!toScreenColors(this, pixels.data(), int(pixels.size())))
        return;
    for (int i = 0; i < colors.size(); ++i)
        colors[i] = QColor::fromRgb(pixels[size_t(i)] | 0xff000000u);
}

void GeneralSlider::SetBackgroundBrush()
{
    if (colors.isEmpty()) {
        background = QBrush(Qt::transparent);
        return;
    }
    const int h = halfHandle;
    QLinearGradient gradient = orientation() == Qt::Horizontal
        ? QLinearGradient(QPointF(h, 0), QPointF(width() - 1 - 2 * h, 0))
        : QLinearGradient(QPointF(0, h), QPointF(0, height() - 1 - 2 * h));
    // A single colour has its own branch because last would be 0 and the stop position 0 / 0.
    if (colors.size() == 1) {
        gradient.setColorAt(0, colors.front());
        gradient.setColorAt(1, colors.front());
    } else {
        const int last = colors.size() - 1;
        // Stops are evenly spaced: three colours sit at 0, 0.5 and 1.
        for (int i = 0; i <= last; ++i)
            gradient.setColorAt(double(i) / last, colors[i]);
    }
    background = QBrush(gradient);
}

bool GeneralSlider::event(QEvent* event)
{
    if (event->type() == QEvent::StyleChange) {
        halfHandle = styleHalfHandle();
        update();
    }
    return QSlider::event(event);
}

void GeneralSlider::resizeEvent(QResizeEvent* event)
{
    QSlider::resizeEvent(event);
    setOrientation(width() >= height() ? Qt::Horizontal : Qt::Vertical);
    const int length = orientation() == Qt::Horizontal ? width() : height();
    {
        const SignalBlocker blocker(this);
        // A length of 200 with a half handle of 5 gives 0 to 189. The new range may clamp the
        // value, and the blocker keeps that from being reported as a finished change.
        setRange(0, length - 1 - 2 * halfHandle);
    }
    SetBackgroundBrush();
}

void GeneralSlider::setValueFromPosition(const QPoint& point)
{
    const bool horizontal = orientation() == Qt::Horizontal;
    const int p = horizontal ? point.x() : point.y();
    const int length = horizontal ? width() : height();
    const int travel = length - 1 - 2 * halfHandle;
    // Without travel every pointer position is the one position there is.
    if (travel <= 0) {
        setValue(minimum());
        return;
    }
    // Taking off half the handle centres it on the pointer: with length 200, half handle 5 and
    // range 0 to 189, a pointer at 100 gives 95 * 189 / 189 = 95. The product is 64-bit so that a
    // wide range does not overflow it.
    const qint64 product = (qint64(p) - halfHandle) * (qint64(maximum()) - minimum());
    setValue(SliderMath::truncate(minimum() + double(product) / travel));
}

void GeneralSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Set before the value changes, so that OnValueChanged stays silent during the drag.
    pressed = true;
    hover = false;
    setValueFromPosition(event->pos());
    update();
}

void GeneralSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed) {
        setValueFromPosition(event->pos());
        if (hasTracking())
            emit finalizedValue(value());
        update();
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    const bool over =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).contains(event->pos());
    if (over != hover) {
        hover = over;
        update();
    }
}

void GeneralSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Still pressed here, so the last move is not reported twice: the emit below is the only one,
    // and comes even if the value did not change.
    setValueFromPosition(event->pos());
    pressed = false;
    hover = true;
    emit finalizedValue(value());
    update();
}

void GeneralSlider::OnValueChanged(int value)
{
    if (!pressed)
        emit finalizedValue(value);
}

void GeneralSlider::paintEvent(QPaintEvent*)
{
    Style::GradientSliderStyleOption option;
    initStyleOption(&option);
    option.version = Style::GradientSliderStyleOption::Version;
    option.grooveBrush = background;
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != NoTicks)
        option.subControls |= QStyle::SC_SliderTickmarks;
    option.activeSubControls = (pressed || hover) ? QStyle::SC_SliderHandle : QStyle::SC_None;
    if (pressed)
        option.state |= QStyle::State_Sunken;
    QPainter painter(this);
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

} // namespace Nurvo::GUI
