// Progress-bar and scroll-bar parts of the skinned style, drawn in code from palette and theme
// colours; sizes grow with the interface scale.
#include "style/skinned/NurvoStyle.h"

#include "style/skinned/PainterIsolation.h"
#include "style/skinned/StyleBars_p.h"
#include "style/skinned/StyleDrawing_p.h"
#include "style/themes/ExtendedPalette.h"
#include "style/themes/Skin.h"
#include "style/themes/StyleIcons.h"

#include <QFont>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace Nurvo {
namespace Style {

namespace {

// Only the range 0 to 0 counts as busy. A range such as 5 to 5 is an ordinary bar, so the code
// that divides by the range has to cope with a zero range itself.
bool isBusy(const QStyleOptionProgressBar& bar)
{
    return bar.minimum == 0 && bar.maximum == 0;
}

void drawProgressGroove(const QStyleOptionProgressBar& bar, QPainter* painter)
{
    const PainterIsolation isolation(painter, false);
    const QPalette& palette = bar.palette;
    painter->setPen(mixColors(palette.color(QPalette::Active, QPalette::Midlight),
                              palette.color(QPalette::Active, QPalette::Window), 75));
    painter->setBrush(Skin::getColor(Skin::ProgressBarBackground, palette.color(QPalette::Active, QPalette::Button)));
    // A one-pixel pen draws the right and bottom sides just beyond the rectangle, so the rectangle
    // is shrunk by one to keep the whole outline inside the bar.
    painter->drawRect(bar.rect.adjusted(0, 0, -1, -1));
}

// Draws the text up to twice in the same place: first whole in one colour, then again in the other
// colour, clipped to the left part of the text frame. The colour change therefore falls exactly at
// the progress position, even in the middle of a letter.
void drawProgressLabel(const QStyleOptionProgressBar& bar, QPainter* painter)
{
    if (isBusy(bar))
        return;
    const PainterIsolation isolation(painter, true);
    const QColor textColor = bar.palette.color(QPalette::Text);
    const QColor alternateColor = bar.palette.color(QPalette::BrightText);
    // A default QFont is the application font, so the label does not take over the font the
    // painter arrived with.
    QFont font;
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    painter->setPen(textColor);

    // Orientation, inversion and text direction belong to version 2 of the option; an older one is
    // treated as a plain horizontal bar.
    const bool v2 = bar.version >= 2;
    const bool vertical = v2 && bar.orientation == Qt::Vertical;
    const bool inverted = v2 && bar.invertedAppearance;
    const bool bottomToTop = v2 && bar.bottomToTop;
    QRect r = bar.rect;
    // The frame is turned so that the text runs along the bar. The shift needs the height and
    // width as they were, so the rectangle is transposed only afterwards.
    if (vertical) {
        if (bottomToTop) {
            painter->translate(0, r.height());
            painter->rotate(-90);
        } else {
            painter->translate(r.width(), 0);
            painter->rotate(90);
        }
        r = QRect(r.left(), r.top(), r.height(), r.width());
    }

    // At least 1, so that a bar with equal limits other than 0 does not divide by zero. The limits
    // are subtracted as doubles because their difference may not fit an int.
    const double range = std::max(1.0, double(bar.maximum) - double(bar.minimum));
    // Kept in double until it is known to lie on the bar: a wide range overflows int.
    const double position = std::trunc((double(bar.progress) - bar.minimum) / range * r.width());
    // True when the filled part lies at the right end of the text frame. A vertical bar fills
    // upwards unless inverted, so text read from bottom to top starts at the filled end, while
    // text read from top to bottom ends there. On a horizontal bar, right-to-left layout and
    // inversion cancel each other.
    const bool flipped = vertical ? bottomToTop == inverted : (bar.direction == Qt::RightToLeft) != inverted;
    const bool inside = position >= 0 && position <= r.width();
    // Ends at the colour change. With a width of 200 and 30 percent done the position is 60: the
    // left part is the 60 filled pixels, or the 140 unfilled ones when flipped. It stays null for
    // a progress outside the range.
    QRect leftPart;
    if (inside) {
        const int pos = int(position);
        leftPart = QRect(r.left(), r.top(), flipped ? r.width() - pos : pos, r.height());
    }
    // Beyond the maximum the whole text lies on the filled part and one pass is enough. When
    // flipped, this pass colours the filled right end and the second one repaints the unfilled
    // left.
    if (position > r.width() || (flipped && inside))
        painter->setPen(alternateColor);

    const QRectF textRect(r.left(), r.top(), r.width(), r.height());
    const QTextOption textOption(Qt::AlignAbsolute | Qt::AlignHCenter | Qt::AlignVCenter);
    painter->drawText(textRect, bar.text, textOption);
    if (leftPart.isNull())
        return;
    painter->setPen(flipped ? textColor : alternateColor);
    painter->setClipRect(leftPart, Qt::IntersectClip);
    painter->drawText(textRect, bar.text, textOption);
}

// The three sizes of scroll bar the skin shape selects: 0 "ScrollMini", 1 "ScrollMidi",
// 2 the default.
int scrollBarSize(const QString& shape)
{
    if (shape == QLatin1String(nurvoShapeScrollMini))
        return 0;
    if (shape == QLatin1String(nurvoShapeScrollMidi))
        return 1;
    return 2;
}

void drawScrollBarLine(const NurvoStyle& style, const QStyleOptionSlider& bar, bool subLine, QPainter* painter,
                       const QWidget* widget)
{
    const PainterIsolation isolation(painter, false);
    const bool rightToLeft = bar.direction == Qt::RightToLeft;
    // Leading is the button whose arrow points left or up: the sub-line button, or the add-line
    // button in a right-to-left layout.
    const bool leading = subLine != rightToLeft;
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const QPalette& palette = bar.palette;
    const double s = style.uiScale();

    QColor arrow = style.extendedPalette()->getColor(Skin::SliderArrow, palette.color(QPalette::BrightText));
    if (bar.state.testFlag(QStyle::State_MouseOver) && bar.state.testFlag(QStyle::State_Enabled))
        arrow = arrow.lighter(bar.state & (QStyle::State_Sunken | QStyle::State_On) ? 120 : 110);

    const QString shape = widgetShape(widget);
    const int over = shape == QLatin1String(nurvoShapeScrollOver) ? 1 : 0;
    const QRect& r = bar.rect;
    // The side facing the rest of the bar is pushed one pixel outside the clip set below, so the
    // button has no border there. With the over shape a trailing button's far border also moves in
    // by one pixel, which leaves the last column or row to the light line.
    QRect outline = r;
    if (horizontal)
        outline.adjust(leading ? 0 : -1, 0, leading ? 0 : -1 - over, -1);
    else
        outline.adjust(0, leading ? 0 : -1, -1, leading ? 0 : -1 - over);

    if (!leading && over) {
        painter->setPen(QPen(palette.brush(QPalette::Light), 1));
        if (horizontal)
            painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
        else
            painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    }
    painter->setPen(palette.color(QPalette::Active, QPalette::Midlight));
    painter->setBrush(palette.brush(QPalette::Window));
    painter->setClipRect(r, Qt::ReplaceClip);
    painter->drawRect(outline);

    // A solid triangle n lines long, its tip o pixels from the centre toward where it points.
    const int size = scrollBarSize(shape);
    const int lines = int((size == 0 ? 2 : size == 1 ? 3 : 4) * s);
    const int offset = int((size == 0 ? 1 : 2) * s);
    const int forward = leading ? -1 : 1;
    const QPoint centre((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
    painter->setPen(arrow);
    for (int j = 0; j < lines; ++j) {
        const int along = forward * (offset - j);
        if (horizontal)
            painter->drawLine(centre.x() + along, centre.y() - j, centre.x() + along, centre.y() + j);
        else
            painter->drawLine(centre.x() - j, centre.y() + along, centre.x() + j, centre.y() + along);
    }
}

// Draws the sub page and the add page alike, with no hover or pressed look.
void drawScrollBarPage(const QStyleOptionSlider& bar, QPainter* painter)
{
    const PainterIsolation isolation(painter, false);
    painter->setPen(bar.palette.color(QPalette::Active, QPalette::Midlight));
    painter->setBrush(bar.palette.brush(QPalette::Window));
    painter->setClipRect(bar.rect, Qt::ReplaceClip);
    // The outline's ends fall outside the clip: only the two long sides show.
    if (bar.orientation == Qt::Horizontal)
        painter->drawRect(bar.rect.adjusted(-1, 0, 0, -1));
    else
        painter->drawRect(bar.rect.adjusted(0, -1, -1, 0));
}

void drawScrollBarSlider(const NurvoStyle& style, const QStyleOptionSlider& bar, QPainter* painter,
                         const QWidget* widget)
{
    const QRect& r = bar.rect;
    if (r.left() > r.right() || r.top() > r.bottom())
        return;
    const PainterIsolation isolation(painter, false);
    const QPalette& palette = bar.palette;
    const double s = style.uiScale();
    const QColor outline =
        style.extendedPalette()->getColor(Skin::SliderFrame, palette.color(QPalette::Active, QPalette::Mid));
    QColor fill = palette.color(QPalette::Button);
    if (bar.state.testFlag(QStyle::State_MouseOver))
        fill = fill.lighter(bar.state & (QStyle::State_Sunken | QStyle::State_On) ? 120 : 110);

    const bool horizontal = bar.orientation == Qt::Horizontal;
    // Leaves one pixel free on each long side, where the page parts have their border lines, while
    // the outline reaches both ends of the slider.
    const QRect b = horizontal ? r.adjusted(0, 1, -1, -2) : r.adjusted(1, 0, -2, -1);
    const int size = scrollBarSize(widgetShape(widget));
    // The larger the bar size, the further the grip lines stay from the outline: 0, 1 or 2 pixels
    // at scale 1. With 0 they fill the whole inside.
    const int inset = int(size * s);
    const int spacing = int(2 * s);

    painter->setPen(outline);
    painter->setBrush(fill);
    painter->drawRect(b);
    painter->setPen(palette.color(QPalette::Active, QPalette::Midlight));
    // Three grip lines around the middle. A horizontal slider covering x 0 to 20 has b from 0 to
    // 19, so at scale 1 they stand at 8, 10 and 12.
    for (int k = -1; k <= 1; ++k) {
        if (horizontal) {
            const int x = (b.left() + b.right()) / 2 + 1 + k * spacing;
            painter->drawLine(x, b.top() + 1 + inset, x, b.bottom() - inset);
        } else {
            const int y = (b.top() + b.bottom()) / 2 + 1 + k * spacing;
            painter->drawLine(b.left() + 1 + inset, y, b.right() - inset, y);
        }
    }
}

} // namespace

// The chunk is drawn in a working frame in which every bar grows from left to right.
void drawProgressChunk(const QStyleOptionProgressBar& bar, QPainter* painter, int animationStep, double scale)
{
    const bool busy = isBusy(bar);
    if (!busy && bar.progress == -1)
        return;
    const bool vertical = bar.version >= 2 && bar.orientation == Qt::Vertical;
    const bool inverted = bar.version >= 2 && bar.invertedAppearance;

    const PainterIsolation isolation(painter, true);
    QRect r = bar.rect;
    const int width = r.width();
    const int height = r.height();
    // A horizontal bar is turned half round when exactly one of right-to-left layout and inversion
    // holds. A vertical bar ignores the layout direction and grows upwards, or downwards when
    // inverted.
    if (!vertical) {
        if ((bar.direction == Qt::RightToLeft) != inverted) {
            painter->translate(width, height);
            painter->rotate(180);
        }
    } else {
        if (inverted) {
            painter->translate(width, 0);
            painter->rotate(90);
        } else {
            painter->translate(0, height);
            painter->rotate(-90);
        }
        r = QRect(r.left(), r.top(), height, width);
    }

    // The margin and the gap between blocks grow only at whole scales: 1.5 still gives 1.
    const int si = int(scale);
    const int trackLeft = r.left() + si + 1;
    const int trackTop = r.top() + si + 1;
    const int trackBottom = r.top() + r.height() - si - 2;
    // Never negative, so the busy cycle below always divides by at least 82.
    const int length = std::max(0, r.width() - 2 * si - 2);

    qint64 chunkLeft = trackLeft;
    qint64 chunkWidth = 0;
    if (busy) {
        chunkWidth = 82;
        // The chunk starts just left of the track and moves one pixel per step until only its
        // first pixel is left at the far end. A track of 200 repeats after 282 steps.
        chunkLeft = trackLeft - 82 + animationStep % (length + 82);
    } else if (bar.maximum != bar.minimum) {
        // 64-bit: a wide range times the track length overflows int.
        chunkWidth = (qint64(bar.progress) - bar.minimum) * length / (qint64(bar.maximum) - bar.minimum);
    }
    // A progress beyond the maximum must not run the block loop far past the bar.
    chunkWidth = std::min<qint64>(chunkWidth, r.left() + r.width() - chunkLeft);
    // Blocks are squares of the track's height, s_i pixels apart; a bar too low for a track
    // shows none (and would never advance the loop).
    const int blockStep = r.height() - si - 2;
    if (chunkWidth <= 0 || blockStep <= 0)
        return;

    painter->setPen(Qt::NoPen);
    const QBrush brush(Skin::getColor(Skin::ProgressBarItem, QColor(Qt::gray)));
    painter->setBrush(brush);
    const int left = int(chunkLeft);
    // Cuts the last block at the chunk's end, so that progress advances by pixels and not by
    // blocks. In a bar 20 high at scale 1 the blocks are 16 wide and start every 17 pixels; a
    // chunk of 60 shows three whole blocks and 9 pixels of a fourth.
    painter->setClipRect(QRect(QPoint(left, trackTop), QPoint(int(chunkLeft + chunkWidth - 1), trackBottom)),
                         Qt::ReplaceClip);
    const int blockWidth = r.height() - 2 * si - 2;
    for (qint64 i = 0; i < chunkWidth; i += blockStep)
        painter->fillRect(QRect(int(left + i), trackTop, blockWidth, trackBottom - trackTop + 1), brush);
}

// The derived control colours go unused here: the parts take theirs from the option's palette and
// the theme. When optionAs yields null, nothing is drawn.
void NurvoStyle::drawBarElement(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget, const ControlColors&) const
{
    switch (element) {
    case CE_ProgressBarGroove:
    case CE_ProgressBarContents:
    case CE_ProgressBarLabel: {
        const auto* bar = optionAs<QStyleOptionProgressBar>(option, 1);
        if (!bar)
            return;
        if (element == CE_ProgressBarGroove)
            drawProgressGroove(*bar, painter);
        else if (element == CE_ProgressBarContents)
            drawProgressChunk(*bar, painter, animationStep(), uiScale());
        else
            drawProgressLabel(*bar, painter);
        return;
    }
    case CE_ScrollBarSubLine:
    case CE_ScrollBarAddLine:
    case CE_ScrollBarSubPage:
    case CE_ScrollBarAddPage:
    case CE_ScrollBarSlider: {
        const auto* bar = optionAs<QStyleOptionSlider>(option, 1);
        if (!bar)
            return;
        if (element == CE_ScrollBarSubLine || element == CE_ScrollBarAddLine)
            drawScrollBarLine(*this, *bar, element == CE_ScrollBarSubLine, painter, widget);
        else if (element == CE_ScrollBarSlider)
            drawScrollBarSlider(*this, *bar, painter, widget);
        else
            drawScrollBarPage(*bar, painter);
        return;
    }
    default:
        // The base class is named because a plain virtual call would enter this style's own
        // drawControl again.
        QCommonStyle::drawControl(element, option, painter, widget);
    }
}

} // namespace Style
} // namespace Nurvo
