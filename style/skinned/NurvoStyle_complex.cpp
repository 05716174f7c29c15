// Complex controls of the skinned style: spin box, combo box, scroll bar and slider drawn in
// code with pixel-built arrows and ticks, the style's own sub-control geometry (odd-width
// buttons, scroll-bar pages that meet under the slider's centre, sliders centred across their
// widget) and the hit tests that go with it. Tool buttons and group boxes are drawn in
// NurvoStyle_buttons.cpp.
#include "style/skinned/NurvoStyle.h"

#include "style/skinned/GradientSliderStyleOption.h"
#include "style/skinned/PainterIsolation.h"
#include "style/skinned/StyleDrawing_p.h"
#include "style/themes/ExtendedPalette.h"
#include "style/themes/Skin.h"
#include "style/themes/StyleIcons.h"

#include <QAbstractSpinBox>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace Nurvo {
namespace Style {

namespace {

// Fill and arrow colours of a spin or combo button, from the Current shadow colour.
struct ButtonColors
{
    QColor fill;
    QColor arrow;
};

// Disabled takes precedence over pressed, and pressed over hovered. The percentages are those of
// QColor: 130 means 30 percent brighter, and darker(120) divides the brightness by 1.2.
ButtonColors buttonColors(const QPalette& palette, bool enabled, bool pressed, bool hovered)
{
    const QColor shadow = palette.color(QPalette::Shadow);
    ButtonColors colors;
    colors.fill = !enabled ? shadow.darker(120) : pressed ? shadow.lighter(130) : hovered ? shadow.lighter(110) : shadow;
    colors.arrow = palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::BrightText);
    // The arrow brightens only under the mouse. A button that is pressed without being hovered
    // gets the pressed fill but keeps the plain arrow colour.
    if (enabled && hovered)
        colors.arrow = colors.arrow.lighter(pressed ? 130 : 110);
    return colors;
}

// The frame of spin and combo boxes: Midlight outline, Base inside.
void drawBoxFrame(const QStyleOptionComplex& option, QPainter* painter)
{
    painter->setPen(option.palette.color(QPalette::Active, QPalette::Midlight));
    painter->setBrush(option.palette.brush(QPalette::Base));
    // A one-pixel outline covers one column and one row more than the rectangle passed to
    // drawRect. A box 100 pixels wide is therefore passed as 99, which puts the right line on its
    // last column. The pen and brush stay set for the caller, and both callers reuse the pen.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
}

void drawSpinBox(const NurvoStyle& style, const QStyleOptionSpinBox& spin, QPainter* painter, const QWidget* widget)
{
    const PainterIsolation isolation(painter, false);
    drawBoxFrame(spin, painter);
    // Kept because each pass of the loop leaves the painter with the arrow colour as its pen.
    const QPen framePen = painter->pen();
    const double s = style.uiScale();
    const bool sunken = spin.state & (QStyle::State_Sunken | QStyle::State_On);

    for (const bool up : {true, false}) {
        const QStyle::SubControl control = up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
        if (!(spin.subControls & control))
            continue;
        const QRect r = style.subControlRect(QStyle::CC_SpinBox, &spin, control, widget);
        const bool active = spin.activeSubControls & control;
        // Each button is enabled on its own: at the maximum, for example, a spin box normally
        // clears StepUpEnabled, so only the up button looks disabled.
        const bool enabled = spin.state.testFlag(QStyle::State_Enabled)
            && (spin.stepEnabled & (up ? QAbstractSpinBox::StepUpEnabled : QAbstractSpinBox::StepDownEnabled));
        const bool hovered = spin.state.testFlag(QStyle::State_MouseOver) && active;
        // The sunken state belongs to the whole spin box, so it is combined with active to press
        // only the button being used.
        const ButtonColors colors = buttonColors(spin.palette, enabled, active && sunken, hovered);

        // Replaces the clip of the previous button and confines painting to this one. Both
        // outlines reach one row past the edge the buttons share, and those rows are cut off.
        painter->setClipRect(r, Qt::ReplaceClip);
        painter->setPen(framePen);
        painter->setBrush(colors.fill);
        // The down button's outline moves up one row onto the up button's bottom line.
        painter->drawRect(up ? r.adjusted(0, 0, -1, 0) : r.adjusted(0, -1, -1, -1));

        const int cx = (r.left() + r.right()) / 2;
        const int cy = (r.top() + r.bottom()) / 2;
        const int lines = int(3 * s);
        painter->setPen(colors.arrow);
        for (int k = 0; k < lines; ++k) {
            // Row k is 2k + 1 pixels wide. At scale 1 there are three rows: the up arrow has its
            // tip at cy + 1 and widens downwards to cy + 3, the down arrow has its tip at cy and
            // widens upwards to cy - 2.
            const int y = up ? cy + int(s) + k : cy + int(-s / 2) - k;
            painter->drawLine(cx - k, y, cx + k, y);
        }
    }
}

void drawComboBox(const NurvoStyle& style, const QStyleOptionComboBox& combo, QPainter* painter,
                  const QWidget* widget)
{
    const PainterIsolation isolation(painter, false);
    drawBoxFrame(combo, painter);
    const QRect r = style.subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow, widget);
    // Hovering anywhere over the box lights the button.
    const ButtonColors colors = buttonColors(combo.palette, combo.state.testFlag(QStyle::State_Enabled),
                                             combo.state & (QStyle::State_Sunken | QStyle::State_On),
                                             combo.state.testFlag(QStyle::State_MouseOver));
    // The pen is still the Midlight one from drawBoxFrame, so the button outline matches the
    // frame.
    painter->setBrush(colors.fill);
    painter->drawRect(r.adjusted(0, 0, -1, -1));

    const double s = style.uiScale();
    const int cx = (r.left() + r.right()) / 2;
    const int cy = (r.top() + r.bottom()) / 2;
    const int lines = int(4 * s);
    painter->setPen(colors.arrow);
    for (int k = 0; k < lines; ++k) {
        // The tip is the lowest row. At scale 1 the rows run from cy + 2 up to cy - 1, with widths
        // 1, 3, 5 and 7.
        const int y = cy + int(2 * s) - k;
        painter->drawLine(cx - k, y, cx + k, y);
    }
}

void drawScrollBar(const NurvoStyle& style, const QStyleOptionSlider& bar, QPainter* painter, const QWidget* widget)
{
    struct ScrollBarPart
    {
        QStyle::SubControl control;
        QStyle::ControlElement element;
    };
    static const ScrollBarPart parts[] = {
        {QStyle::SC_ScrollBarSubLine, QStyle::CE_ScrollBarSubLine},
        {QStyle::SC_ScrollBarAddLine, QStyle::CE_ScrollBarAddLine},
        {QStyle::SC_ScrollBarSubPage, QStyle::CE_ScrollBarSubPage},
        {QStyle::SC_ScrollBarAddPage, QStyle::CE_ScrollBarAddPage},
        {QStyle::SC_ScrollBarFirst, QStyle::CE_ScrollBarFirst},
        {QStyle::SC_ScrollBarLast, QStyle::CE_ScrollBarLast},
        // Last, so that it covers the page areas, which meet under its centre.
        {QStyle::SC_ScrollBarSlider, QStyle::CE_ScrollBarSlider},
    };
    QStyleOptionSlider part = bar;
    // With nothing to scroll the bar is drawn as disabled. subControlRect then returns no
    // rectangle for the slider, and the loop skips it.
    if (bar.minimum == bar.maximum)
        part.state &= ~QStyle::State_Enabled;
    const QStyle::State saved = part.state;
    for (const ScrollBarPart& p : parts) {
        if (!(bar.subControls & p.control))
            continue;
        // State and rectangle are reset for each part. The state may have lost flags for the part
        // before, and subControlRect expects the rectangle of the whole bar, not that of the last
        // part.
        part.state = saved;
        part.rect = bar.rect;
        part.rect = style.subControlRect(QStyle::CC_ScrollBar, &part, p.control, widget);
        if (!part.rect.isValid())
            continue;
        // Hover and pressed flags describe the bar as a whole; only the active part may show them.
        if (!(bar.activeSubControls & p.control))
            part.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken);
        style.drawControl(p.element, &part, painter, widget);
    }
}

// Draws ticks on one or both sides of the groove, starting 3 scaled pixels away from it and
// reaching at most tickOffset pixels out.
void drawSliderTicks(const NurvoStyle& style, const QStyleOptionSlider& slider, const QRect& groove, int tickOffset,
                     QPainter* painter, const QWidget* widget)
{
    const double s = style.uiScale();
    const bool horizontal = slider.orientation == Qt::Horizontal;
    const int length = style.pixelMetric(QStyle::PM_SliderLength, &slider, widget);
    const int space = style.pixelMetric(QStyle::PM_SliderSpaceAvailable, &slider, widget);

    qint64 interval = slider.tickInterval;
    if (interval < 1) {
        interval = slider.singleStep;
        // The width of one single step in pixels. If it is 2 or less, the ticks would run together
        // and the page step is used instead: a range of 0 to 100 over 200 pixels with a single
        // step of 1 gives 2, so a page step of 10 puts a tick every 20 pixels.
        const int stepWidth = QStyle::sliderPositionFromValue(slider.minimum, slider.maximum, slider.singleStep, space)
            - QStyle::sliderPositionFromValue(slider.minimum, slider.maximum, 0, space);
        if (stepWidth <= 2)
            interval = slider.pageStep;
    }
    // A zero or negative step would keep the tick loop from ending.
    interval = std::max<qint64>(interval, 1);

    const QColor tick = Skin::getColor(Skin::NavigatorTicks, QColor(179, 179, 179, 255));
    const QColor back = slider.palette.color(QPalette::Window);
    const int crossStart = horizontal ? groove.top() : groove.left();
    const int crossEnd = horizontal ? groove.bottom() : groove.right();
    const int a = crossStart - tickOffset;
    const int b = crossEnd + tickOffset;
    const int nearStart = int(crossStart - 3 * s);
    const int nearEnd = int(crossEnd + 3 * s);
    const bool before = slider.tickPosition & QSlider::TicksAbove;
    const bool after = slider.tickPosition & QSlider::TicksBelow;
    // The full tick length; ticks grow from nothing at the minimum to it at the maximum.
    const double full = tickOffset - 3 * s;
    const double range = double(slider.maximum) - slider.minimum;

    // The outermost pixel is painted over in a blended colour, which lets tick lengths vary by
    // fractions of a pixel without antialiasing.
    auto drawTick = [&](int pos, int from, int to, const QColor& end) {
        painter->setPen(tick);
        if (horizontal)
            painter->drawLine(pos, from, pos, to);
        else
            painter->drawLine(from, pos, to, pos);
        painter->setPen(end);
        painter->drawPoint(horizontal ? QPoint(pos, to) : QPoint(to, pos));
    };
    // 64-bit: the last value tested is maximum + 1.
    const qint64 last = qint64(slider.maximum) + 1;
    for (qint64 v = slider.minimum; v <= last; v += interval) {
        // Values one past the end are clamped to the maximum, so a range of 0 to 99 with interval
        // 10 still gets its last tick when v reaches 100. With interval 1 the maximum has just
        // been drawn, and a second tick there is avoided.
        if (v == last && interval == 1)
            break;
        const int w = int(std::min<qint64>(v, slider.maximum));
        // Adding half the handle length puts the tick under the middle of the handle at that
        // value.
        const int pos = QStyle::sliderPositionFromValue(slider.minimum, slider.maximum, w, space, false) + length / 2
            + (horizontal ? groove.left() : groove.top());
        // An empty range has its one tick at the maximum (full length) rather than 0 / 0.
        const double p = range > 0 ? (double(slider.maximum) - w) * full / range : 0.0;
        // p is how far the tick falls short of full length. With full = 8, a range of 0 to 100 and
        // w = 30 it is 5.6: the tick ends 5 pixels short, and the remaining 0.6 goes to mixColors
        // as 60 for the end pixel.
        const int q = int(p);
        const QColor end = mixColors(back, tick, int((p - q) * 100));
        if (before)
            drawTick(pos, nearStart, a + q, end);
        if (after)
            drawTick(pos, nearEnd, b - q, end);
    }
}

// Ticks, groove and handle are painted in that order, so the handle covers the groove where they
// overlap.
void drawSlider(const NurvoStyle& style, const QStyleOptionSlider& slider, QPainter* painter, const QWidget* widget)
{
    const PainterIsolation isolation(painter, false);
    const QPalette& palette = slider.palette;
    const double s = style.uiScale();
    const int tickOffset = style.pixelMetric(QStyle::PM_SliderTickmarkOffset, &slider, widget);
    const QRect groove = style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderGroove, widget);

    if (tickOffset > 0 && (slider.subControls & QStyle::SC_SliderTickmarks))
        drawSliderTicks(style, slider, groove, tickOffset, painter, widget);

    if (slider.subControls & QStyle::SC_SliderGroove) {
        QBrush brush = palette.brush(QPalette::Button);
        if (const GradientSliderStyleOption* gradient = GradientSliderStyleOption::fromOption(&slider)) {
            const QBrush& own = gradient->grooveBrush;
            // A solid, fully transparent groove brush counts as not set and leaves the palette's
            // Button brush in place. Any other brush replaces it, including gradients and NoBrush.
            if (own.style() != Qt::SolidPattern || own.color() != QColor(Qt::transparent))
                brush = own;
        }
        painter->setPen(palette.color(QPalette::Midlight));
        painter->setBrush(brush);
        painter->drawRect(groove.adjusted(0, 0, -1, -1));
    }

    if (slider.subControls & QStyle::SC_SliderHandle) {
        const bool enabled = slider.state.testFlag(QStyle::State_Enabled);
        QColor frame =
            style.extendedPalette()->getColor(Skin::SliderFrame, palette.color(QPalette::Active, QPalette::Mid));
        if (!enabled)
            frame = mixColors(frame, palette.color(QPalette::Active, QPalette::Window), 75);
        QColor fill = palette.color(QPalette::Button).lighter(enabled ? 120 : 105);
        // The pressed shade also needs the mouse over the slider with the handle active; otherwise
        // the handle keeps its resting colour.
        if (enabled && slider.state.testFlag(QStyle::State_MouseOver)
            && (slider.activeSubControls & QStyle::SC_SliderHandle))
            fill = fill.lighter(slider.state & (QStyle::State_Sunken | QStyle::State_On) ? 120 : 110);

        const int d = (style.pixelMetric(QStyle::PM_SliderThickness, &slider, widget)
                       - style.pixelMetric(QStyle::PM_SliderControlThickness, &slider, widget))
            / 2;
        const QRect handle = style.subControlRect(QStyle::CC_Slider, &slider, QStyle::SC_SliderHandle, widget)
                                 .adjusted(0, d, -1, -d - 1);
        painter->setPen(frame);
        painter->setBrush(fill);
        painter->drawRect(handle);

        // Three grip lines, g pixels apart, on the middle of the handle. At scale 1, q is 0 and g
        // is 2, and the lines span the space between the two outline edges without touching them.
        const int q = int(s / 2);
        const int g = int(2 * s);
        painter->setPen(palette.color(QPalette::Active, QPalette::Midlight));
        for (int k = -1; k <= 1; ++k) {
            if (slider.orientation == Qt::Horizontal) {
                const int x = (handle.left() + handle.right()) / 2 + 1 + k * g;
                painter->drawLine(x, handle.top() + q + 1, x, handle.bottom() - q);
            } else {
                const int y = (handle.top() + handle.bottom()) / 2 + 1 + k * g;
                painter->drawLine(handle.left() + q + 1, y, handle.right() - q, y);
            }
        }
    }
}

// A span along the bar's axis as a rectangle across the whole bar.
QRect scrollBarSpan(const QRect& bar, bool horizontal, int from, int to)
{
    // Both ends are inclusive. A span with to below from gives an invalid rectangle, which
    // drawScrollBar skips.
    return horizontal ? QRect(QPoint(from, bar.top()), QPoint(to, bar.bottom()))
                      : QRect(QPoint(bar.left(), from), QPoint(bar.right(), to));
}

} // namespace

// Spin box, combo box, scroll bar and slider draw nothing if the option has the wrong type.
// Controls not handled here go to QCommonStyle.
void NurvoStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const
{
    // A named local, so it lives until the method returns and spans every draw call below; a
    // temporary would be destroyed at once.
    FakeEnabledOption enabled(option, widget);
    switch (control) {
    case CC_SpinBox:
        if (const auto* spin = optionAs<QStyleOptionSpinBox>(option))
            drawSpinBox(*this, *spin, painter, widget);
        return;
    case CC_ComboBox:
        if (const auto* combo = optionAs<QStyleOptionComboBox>(option))
            drawComboBox(*this, *combo, painter, widget);
        return;
    case CC_ScrollBar:
        if (const auto* bar = optionAs<QStyleOptionSlider>(option))
            drawScrollBar(*this, *bar, painter, widget);
        return;
    case CC_Slider:
        if (const auto* slider = optionAs<QStyleOptionSlider>(option))
            drawSlider(*this, *slider, painter, widget);
        return;
    case CC_ToolButton:
        drawToolButtonControl(option, painter, widget);
        return;
    case CC_GroupBox:
        drawGroupBoxControl(option, painter, widget);
        return;
    default:
        QCommonStyle::drawComplexControl(control, option, painter, widget);
    }
}

// Supplies the geometry for both painting and hit testing, so a change here moves what is drawn
// and what responds to the mouse together. Rectangles are worked out for left-to-right layouts and
// mirrored with visualRect, except in the group box, which handles the direction itself, and the
// slider.
QRect NurvoStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                 const QWidget* widget) const
{
    // Asked only where it is the answer: the common scroll-bar geometry divides by the range
    // plus the page step, which is 0 for the full int range with a page step of 1.
    const auto common = [&] { return QCommonStyle::subControlRect(control, option, subControl, widget); };
    const double s = uiScale();
    switch (control) {
    case CC_SpinBox: {
        const auto* spin = optionAs<QStyleOptionSpinBox>(option);
        if (!spin)
            return common();
        const QRect& r = spin->rect;
        // Setting the lowest bit makes the width odd: 18 becomes 19 at scale 1, and 27 stays 27 at
        // scale 1.5. An odd width has a middle column, which the arrow rows of 2k + 1 pixels need
        // to look symmetrical.
        const int bw = int(18 * s) | 1;
        const int fw = spin->frame ? pixelMetric(PM_SpinBoxFrameWidth, spin, widget) : 1;
        const bool noButtons = spin->buttonSymbols == QAbstractSpinBox::NoButtons;
        switch (subControl) {
        case SC_SpinBoxEditField:
            return visualRect(spin->direction, r, r.adjusted(fw, fw, noButtons ? -fw : -bw, -fw));
        case SC_SpinBoxUp:
            if (noButtons)
                return QRect();
            // The up button gets half the height rounded down and the down button the rest, so a
            // box 25 pixels high splits into 12 and 13 without a gap or overlap.
            return visualRect(spin->direction, r,
                              QRect(QPoint(r.right() - bw + 1, r.top()), QPoint(r.right(), r.top() + r.height() / 2 - 1)));
        case SC_SpinBoxDown:
            if (noButtons)
                return QRect();
            return visualRect(spin->direction, r,
                              QRect(QPoint(r.right() - bw + 1, r.top() + r.height() / 2), r.bottomRight()));
        default:
            return r;
        }
    }
    case CC_ComboBox: {
        const auto* combo = optionAs<QStyleOptionComboBox>(option);
        if (!combo)
            return common();
        const QRect& r = combo->rect;
        // Odd for the same reason as the spin buttons: 19 at scale 1, and 38 becomes 39 at scale
        // 2.
        const int aw = int(19 * s) | 1;
        switch (subControl) {
        case SC_ComboBoxArrow:
            return visualRect(combo->direction, r, QRect(QPoint(r.right() - aw + 1, r.top()), r.bottomRight()));
        case SC_ComboBoxEditField: {
            const int fw = pixelMetric(PM_DefaultFrameWidth);
            return visualRect(combo->direction, r, r.adjusted(fw, fw, -aw - fw, -fw));
        }
        default:
            return common();
        }
    }
    case CC_ScrollBar: {
        const auto* bar = optionAs<QStyleOptionSlider>(option);
        if (!bar)
            return common();
        const QRect& r = bar->rect;
        const bool horizontal = bar->orientation == Qt::Horizontal;
        // For this shape the end button starts one pixel earlier and the page area before it ends
        // one pixel earlier, so the two still meet exactly.
        const int over = widgetShape(widget) == QLatin1String(nurvoShapeScrollOver) ? 1 : 0;
        const int e = pixelMetric(PM_ScrollBarExtent, bar, widget);
        const int length = horizontal ? r.width() : r.height();
        const int maxlen = length - 2 * e;
        // With an empty range the slider length stays at the full track between the two buttons.
        int sliderlen = maxlen;
        if (bar->maximum != bar->minimum) {
            // Unsigned 32-bit arithmetic, wrap-around included. A range beyond 0x3FFFFFFF takes
            // the minimum length without dividing: for the full int range the divisor wraps to
            // the page step minus one, which is 0 for a page step of 1.
            const quint32 range = quint32(bar->maximum) - quint32(bar->minimum);
            const quint32 divisor = range + quint32(bar->pageStep);
            const int minimum = pixelMetric(PM_ScrollBarSliderMin, bar, widget);
            qint64 len = minimum;
            // The slider takes the page's share of the whole content. A range of 0 to 100 with a
            // page step of 25 on a 200-pixel track gives 25 * 200 / 125 = 40. The minimum length
            // is applied first and the track length last, so a very short bar cannot get a slider
            // longer than its track.
            if (range <= 0x3FFFFFFF && divisor != 0)
                len = std::max<qint64>((quint32(bar->pageStep) * quint32(maxlen)) / divisor, minimum);
            sliderlen = int(std::min<qint64>(len, maxlen));
        }
        const int start = e
            + sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, maxlen - sliderlen,
                                      bar->upsideDown);
        // Where the two page areas meet, counted from the start of the bar. With e = 17, a length
        // of 234, a slider of 40 and the value halfway, start is 17 + 80 = 97 and centre is 117:
        // the pages cover 17 to 116 and 117 to 216. A disabled bar has no slider, so its pages
        // meet in the middle.
        const int centre = bar->state.testFlag(State_Enabled) ? start + sliderlen / 2 : length / 2;
        const int o = horizontal ? r.left() : r.top();
        const int f = horizontal ? r.right() : r.bottom();
        QRect result;
        switch (subControl) {
        case SC_ScrollBarSubLine:
            result = scrollBarSpan(r, horizontal, o, o + e - 1);
            break;
        case SC_ScrollBarAddLine:
            result = scrollBarSpan(r, horizontal, f - e + 1 - over, f);
            break;
        case SC_ScrollBarSubPage:
            result = scrollBarSpan(r, horizontal, o + e, o + centre - 1);
            break;
        case SC_ScrollBarAddPage:
            result = scrollBarSpan(r, horizontal, o + centre, f - e - over);
            break;
        case SC_ScrollBarSlider:
            // The invalid rectangle makes drawScrollBar leave the slider out and keeps the hit
            // test from finding it.
            if (!bar->state.testFlag(State_Enabled))
                return QRect();
            result = scrollBarSpan(r, horizontal, o + start, o + start + sliderlen - 1);
            break;
        case SC_ScrollBarGroove:
            result = scrollBarSpan(r, horizontal, o + e, f - e);
            break;
        default:
            return common();
        }
        // Only real spans are mirrored. An empty one is returned as it is, so that callers can
        // still recognise it as invalid.
        if (result.right() >= result.left() && result.bottom() >= result.top())
            return visualRect(bar->direction, r, result);
        return result;
    }
    case CC_Slider: {
        const auto* slider = optionAs<QStyleOptionSlider>(option);
        if (!slider || (subControl != SC_SliderGroove && subControl != SC_SliderHandle))
            return common();
        const QRect& r = slider->rect;
        const bool horizontal = slider->orientation == Qt::Horizontal;
        const int tickOffset = pixelMetric(PM_SliderTickmarkOffset, slider, widget);
        const int cw = pixelMetric(PM_SliderControlThickness, slider, widget);
        const int th = pixelMetric(PM_SliderThickness, slider, widget);
        // How far the handle sticks out beyond the groove on each side.
        const int k = (th - cw) / 2;
        // Centred across the widget when it is at least 2 pixels thicker than the contents.
        const QSize contents = sizeFromContents(CT_Slider, slider, r.size(), widget);
        const int slack = horizontal ? r.height() - contents.height() : r.width() - contents.width();
        const int cross = (horizontal ? r.top() : r.left()) + (slack >= 2 ? slack / 2 : 0);
        if (subControl == SC_SliderGroove) {
            // With ticks the groove moves in by tickOffset to make room for them. Without ticks it
            // moves in by k, so that the handle just fits around it.
            const int g = tickOffset != 0 ? tickOffset : k;
            return horizontal ? QRect(QPoint(r.left(), cross + g), QPoint(r.right(), cross + g + cw - 1))
                              : QRect(QPoint(cross + g, r.top()), QPoint(cross + g + cw - 1, r.bottom()));
        }
        const int len = pixelMetric(PM_SliderLength, slider, widget);
        const int p = sliderPositionFromValue(slider->minimum, slider->maximum, slider->sliderPosition,
                                              pixelMetric(PM_SliderSpaceAvailable, slider, widget), slider->upsideDown);
        // Keeps handle and groove on the same centre line. With th = 16, cw = 4 and tickOffset =
        // 10, k is 6: the groove covers 10 to 13 and the handle 4 to 19. Without ticks they cover
        // 6 to 9 and 0 to 15.
        const int u = tickOffset > 0 ? tickOffset - k : 0;
        return horizontal ? QRect(QPoint(r.left() + p, cross + u), QPoint(r.left() + p + len - 1, cross + u + th - 1))
                          : QRect(QPoint(cross + u, r.top() + p), QPoint(cross + u + th - 1, r.top() + p + len - 1));
    }
    case CC_GroupBox: {
        const auto* box = optionAs<QStyleOptionGroupBox>(option);
        if (!box || (subControl != SC_GroupBoxLabel && subControl != SC_GroupBoxCheckBox))
            return common();
        // Measured in the bold font the title is drawn in; the application font without a widget.
        QFont font = widget ? widget->font() : QFont();
        font.setWeight(QFont::Bold);
        const QFontMetrics metrics(font);
        const QStyle* measure = proxy();
        const int h = metrics.height();
        // The added blank widens the title, so the gap that drawGroupBoxControl cuts in the frame
        // leaves a little room after the text.
        const int tw = metrics.size(Qt::TextShowMnemonic, box->text + QLatin1Char(' ')).width();
        const int margin = int(8 * s);
        const QRect band(box->rect.left() + margin, box->rect.top(), box->rect.width() - 2 * margin, h);
        const bool hasCheckBox = box->subControls & SC_GroupBoxCheckBox;
        const int indicatorWidth = measure->pixelMetric(PM_IndicatorWidth, box, widget);
        const int checkSize =
            hasCheckBox ? indicatorWidth + measure->pixelMetric(PM_CheckBoxLabelSpacing, box, widget) - 1 : 0;
        // Check box and title are aligned as one block inside the band and only then divided,
        // which keeps them together for every text alignment.
        const QRect total =
            alignedRect(box->direction, box->textAlignment, QSize(tw + checkSize, h), band);
        // Without a check box the title takes the whole block. The check box query returns the
        // same rectangle, which drawGroupBoxControl then does not use.
        if (!hasCheckBox)
            return total;
        const bool leftToRight = box->direction != Qt::RightToLeft;
        if (subControl == SC_GroupBoxCheckBox) {
            const int indicatorHeight = measure->pixelMetric(PM_IndicatorHeight, box, widget);
            const int left = leftToRight ? total.left() : total.right() - indicatorWidth;
            // Centred on the title's line. An indicator taller than the text gets a negative
            // offset and rises above the block.
            return QRect(left, total.top() + (h - indicatorHeight) / 2, indicatorWidth, indicatorHeight);
        }
        // With an indicator 13 wide and a spacing of 6, checkSize is 18. In left-to-right layouts
        // the title then starts 16 pixels into the block, behind the check box; in right-to-left
        // layouts it starts at the block's left edge. Its width is tw in both cases.
        return QRect(total.left() + (leftToRight ? checkSize - 2 : 0), total.top(), total.width() - checkSize,
                     total.height());
    }
    default:
        return common();
    }
}

// Overlapping parts are tested from the top one down, against the rectangles used for painting.
// Whatever is not found here is left to QCommonStyle.
QStyle::SubControl NurvoStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                     const QPoint& pos, const QWidget* widget) const
{
    if (control == CC_ScrollBar) {
        // The slider first: the page areas reach under it.
        if (const auto* bar = optionAs<QStyleOptionSlider>(option)) {
            if (subControlRect(control, bar, SC_ScrollBarSlider, widget).contains(pos))
                return SC_ScrollBarSlider;
        }
    } else if (control == CC_Slider) {
        if (const auto* slider = optionAs<QStyleOptionSlider>(option)) {
            // The handle lies across the groove, so testing the groove first would hide the
            // handle's middle from the mouse.
            for (const SubControl part : {SC_SliderHandle, SC_SliderGroove}) {
                const QRect r = subControlRect(control, slider, part, widget);
                if (r.isValid() && r.contains(pos))
                    return part;
            }
        }
    }
    return QCommonStyle::hitTestComplexControl(control, option, pos, widget);
}

} // namespace Style
} // namespace Nurvo
