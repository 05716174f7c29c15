/*
 * Paints tool buttons and group boxes for the skinned style and builds the glow laid behind
 * hovered text. Tool buttons take one of two routes, chosen by a shape property on the widget:
 * unskinned ones go to QCommonStyle with a few palette colours changed, skinned ones are painted
 * here in the order panel, glow or icon, text, menu arrow. For the glow, the text is first
 * rendered alone into a transparent image, and textGlow turns that into a white ring by distance.
 * Group boxes get their title and check box rectangles from subControlRect, so the title font here
 * has to match the one measured there.
 */
#include "style/skinned/NurvoStyle.h"

#include "style/skinned/PainterIsolation.h"
#include "style/skinned/StyleDrawing_p.h"
#include "style/skinned/TextGlow_p.h"
#include "style/themes/StyleIcons.h"

#include <QPainter>
#include <QRegion>
#include <QStyleOptionGroupBox>
#include <QStyleOptionToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Nurvo {
namespace Style {

// Returns an image of the same size as text, white throughout, whose alpha depends on the distance
// to the nearest text pixel. A negative radius counts as 0, which gives a fully transparent image.
QImage textGlow(const QImage& text, int radius)
{
    // Unpremultiplied ARGB32 puts the alpha in the top byte of each 32-bit pixel, which isText
    // relies on when it compares whole pixels.
    const QImage source = text.format() == QImage::Format_ARGB32 ? text : text.convertToFormat(QImage::Format_ARGB32);
    const int width = source.width();
    const int height = source.height();
    QImage glow(width, height, QImage::Format_ARGB32);
    // An empty source or a failed allocation ends here, before any scan line is requested.
    if (glow.isNull())
        return glow;
    const int h = std::max(radius, 0);
    const int limit = (h + 1) * (h + 1);

    // The alpha of every squared distance that can show; the rest of the ring is 0.
    std::vector<quint8> ring(size_t(limit), 0);
    // The ring is brightest halfway out and fades both ways. For a radius of 5 the limit is 36: g
    // = 9 gives t = 0.5 and alpha 128, while g = 1 and g = 25 both give edge = 1/3 and alpha 14.
    // Entry 0 is skipped, so the text pixels themselves get no glow.
    for (int g = 1; g < limit; ++g) {
        const float t = std::sqrt(float(g) / float(limit));
        const float edge = 1.0f - 2.0f * std::fabs(0.5f - t);
        ring[size_t(g)] = quint8(qRound(128.0f * edge * edge));
    }

    // The window search is separable. First, per column, the squared distance to the nearest
    // text pixel within h rows (a value no ring reaches where there is none). Then, per row,
    // the least (x - c)^2 + column[c] over all columns c, found for the whole row at once as
    // the lower envelope of those parabolas. The envelope looks further than h columns, but
    // any minimum below (h + 1)^2 lies within h columns anyway and anything larger shows no
    // ring, so every alpha equals that of visiting each pixel of the square window.
    // Only one row of column distances is kept: each column remembers its last text row above
    // and its next one at or below the current row.
    const qint64 far = qint64(limit) + 1;
    const uchar* bits = source.constBits();
    const qsizetype stride = source.bytesPerLine();
    // Counts a pixel as text from alpha 0x15 upwards, whatever its colour, so the faintest
    // antialiased pixels do not widen the glow.
    auto isText = [&](int x, int y) { return reinterpret_cast<const quint32*>(bits + y * stride)[x] > 0x14FFFFFFu; };
    // In above, -1 means no text seen yet. In below, -1 lies before row 0 and so forces the first
    // downward scan.
    std::vector<int> above(size_t(width), -1);
    std::vector<int> below(size_t(width), -1);
    std::vector<qint64> f(size_t(width), far);
    const quint32 white = 0x00FFFFFFu;
    std::vector<int> apex(static_cast<size_t>(width));
    // One entry longer than apex, because each parabola also writes the end of its interval at
    // index k + 1.
    std::vector<double> from(static_cast<size_t>(width) + 1);
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<quint32*>(glow.scanLine(y));
        bool near = false;
        for (int x = 0; x < width; ++x) {
            int& next = below[size_t(x)];
            // The scan resumes only once the row has passed the remembered text pixel, so each
            // pixel of a column is tested once over the whole image. A column with no more text
            // keeps next at height and is not scanned again.
            if (next < y) {
                next = y;
                while (next < height && !isText(x, next))
                    ++next;
            }
            if (next == y)
                above[size_t(x)] = y;
            int distance = next < height ? next - y : h + 1;
            if (above[size_t(x)] >= 0)
                distance = std::min(distance, y - above[size_t(x)]);
            f[size_t(x)] = distance <= h ? qint64(distance) * distance : far;
            near = near || distance <= h;
        }
        // Besides saving time, this guarantees that the envelope below holds at least one
        // parabola; the final walk reads apex[0] without checking.
        if (!near) {
            std::fill(out, out + width, white);
            continue;
        }
        // Parabola apex[k] is the lowest from from[k] to from[k + 1]. Columns without text near
        // enough never reach the ring and are left out. The meeting points are ratios of small
        // integers: one that is not whole lies far from every whole x.
        int k = -1;
        for (int q = 0; q < width; ++q) {
            if (f[size_t(q)] == far)
                continue;
            double meet = -std::numeric_limits<double>::infinity();
            while (k >= 0) {
                const int v = apex[size_t(k)];
                // Solves (x - q)^2 + f[q] = (x - v)^2 + f[v] for x. With v = 0, q = 4 and both f
                // at 0 the curves meet at 16 / 8 = 2; raising f[q] to 16 moves the meeting point
                // to 32 / 8 = 4.
                meet = double((f[size_t(q)] + qint64(q) * q) - (f[size_t(v)] + qint64(v) * v)) / double(2 * (q - v));
                // If the new parabola overtakes the top one no later than where that one begins,
                // the top one is nowhere the lowest and is dropped. The test is then repeated
                // against its predecessor.
                if (meet > from[size_t(k)])
                    break;
                --k;
                meet = -std::numeric_limits<double>::infinity();
            }
            ++k;
            apex[size_t(k)] = q;
            from[size_t(k)] = meet;
            // The infinite end stops the walk below at the last parabola; adding another one
            // overwrites it.
            from[size_t(k) + 1] = std::numeric_limits<double>::infinity();
        }
        // x only grows along the row, so k never has to step back and the walk is linear in the
        // width.
        k = 0;
        for (int x = 0; x < width; ++x) {
            while (from[size_t(k) + 1] < x)
                ++k;
            const qint64 dx = x - apex[size_t(k)];
            const qint64 g = dx * dx + f[size_t(apex[size_t(k)])];
            // g can be far larger than the table, so it is compared with limit before it is used
            // as an index.
            out[x] = white | (quint32(g < limit ? ring[size_t(g)] : 0) << 24);
        }
    }
    return glow;
}

namespace {

// A null object or an unset property gives an empty string, which matches none of the shape names
// and leads to the unskinned route.
QString shapeOf(const QObject* object)
{
    return object ? object->property(nurvoShapeProperty).toString() : QString();
}

bool hasPreferredHeight(const QWidget* widget)
{
    return widget && widget->sizePolicy().verticalPolicy() == QSizePolicy::Preferred;
}

} // namespace

// An option of another type is passed to QCommonStyle unchanged. The skinned shapes are None,
// AboutButton, ToolType and ToolButton.
void NurvoStyle::drawToolButtonControl(const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const auto* tb = optionAs<QStyleOptionToolButton>(option);
    const QString shape = shapeOf(widget);
    const bool none = shape == QLatin1String("None");
    const bool about = shape == QLatin1String("AboutButton");
    const bool toolType = shape == QLatin1String("ToolType");
    const bool skinned = none || about || toolType || shape == QLatin1String("ToolButton");
    if (!tb) {
        QCommonStyle::drawComplexControl(CC_ToolButton, option, painter, widget);
        return;
    }

    const bool enabled = tb->state.testFlag(State_Enabled);
    const bool hovered = tb->state.testFlag(State_MouseOver);
    if (!skinned) {
        // The option is const, so the colour changes go into a copy. Disabled buttons keep their
        // palette as it is.
        QStyleOptionToolButton copy(*tb);
        if (enabled) {
            const QBrush highlighted = tb->palette.brush(QPalette::HighlightedText);
            if (hovered)
                copy.palette.setBrush(QPalette::ButtonText, highlighted);
            if (tb->features.testFlag(QStyleOptionToolButton::HasMenu)) {
                const QString parentShape = shapeOf(widget ? widget->parent() : nullptr);
                if ((parentShape == QLatin1String("ToolBar") && hovered) || parentShape == QLatin1String("TopBar"))
                    copy.palette.setBrush(QPalette::Dark, highlighted);
            }
        }
        QCommonStyle::drawComplexControl(CC_ToolButton, &copy, painter, widget);
        return;
    }

    const QRect& r = tb->rect;
    const double s = uiScale_;
    // Used only to learn whether the icon can supply an image; the size itself does not matter. A
    // None or AboutButton button with an icon or text gets no panel, just the Window brush if the
    // widget fills its background, while one with neither still gets the panel.
    const QSize actual = tb->icon.actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off);
    if (!none && !about) {
        drawPrimitive(PE_PanelButtonTool, tb, painter, widget);
    } else if (actual.isValid() || !tb->text.isEmpty()) {
        if (widget && widget->autoFillBackground())
            painter->fillRect(r, widget->palette().brush(QPalette::Window));
    } else {
        drawPrimitive(PE_PanelButtonTool, tb, painter, widget);
    }

    // A text-only button of shape "None" keeps its text where the glow wants it whether or not
    // the glow shows, so hovering does not move the text.
    bool glowLayout = false;
    if (tb->toolButtonStyle == Qt::ToolButtonTextOnly) {
        glowLayout = none;
        if (none && enabled && hovered && !tb->text.isEmpty() && !r.isEmpty()) {
            const int h = qRound(5 * s);
            QImage text(r.size(), QImage::Format_ARGB32);
            text.fill(0);
            QRect place(QPoint(0, 0), r.size());
            // This is the rectangle the real text gets further down, moved one pixel lower. At
            // scale 1, h is 5: the mask runs from top + 1 to bottom - 2, the text from top to
            // bottom - 3. Change both places together.
            place.adjust(0, 1, 0, (-h - 1) / 2 + 1);
            int alignment = Qt::AlignCenter;
            if (hasPreferredHeight(widget)) {
                place.setLeft(place.left() + h);
                alignment = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
            }
            {
                // The inner block ends this painter before textGlow reads the image.
                QPainter textPainter(&text);
                textPainter.setFont(tb->font);
                NurvoStyle::drawItemText(&textPainter, place, alignment, tb->palette, true, tb->text,
                                         QPalette::ButtonText);
            }
            // Drawn before the text so that the text lies on top of its glow.
            painter->drawImage(r.topLeft(), textGlow(text, h));
        }
    } else if (!tb->icon.isNull()) {
        QIcon::Mode mode = QIcon::Normal;
        // Disabled wins over everything else. Selected needs the sunken state together with
        // hovering, or with being checked for ToolType; a pressed button of another shape that is
        // not hovered keeps the Normal image.
        if (!enabled)
            mode = QIcon::Disabled;
        else if (hovered || (toolType && tb->state.testFlag(State_On)))
            mode = tb->state.testFlag(State_Sunken) ? QIcon::Selected : QIcon::Active;
        tb->icon.paint(painter, r, Qt::AlignCenter, mode, tb->state.testFlag(State_On) ? QIcon::On : QIcon::Off);
    }

    if (tb->toolButtonStyle != Qt::ToolButtonIconOnly && !tb->text.isEmpty()) {
        if (about) {
            QPalette white = tb->palette;
            white.setBrush(QPalette::ButtonText, Qt::white);
            NurvoStyle::drawItemText(painter, r.adjusted(0, 0, 0, -int(10 * s)), Qt::AlignHCenter | Qt::AlignBottom,
                                     white, enabled, tb->text, QPalette::ButtonText);
        } else {
            QRect place = r;
            int alignment = tb->toolButtonStyle == Qt::ToolButtonTextUnderIcon ? Qt::AlignBottom : Qt::AlignCenter;
            if (glowLayout) {
                // Must give the same offset as h in the glow branch, otherwise text and glow drift
                // apart.
                const int e = qRound(5 * s);
                place.setBottom(place.bottom() + (-e - 1) / 2);
                if (hasPreferredHeight(widget)) {
                    place.setLeft(place.left() + e);
                    alignment = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
                }
            }
            NurvoStyle::drawItemText(painter, place, alignment, tb->palette, enabled, tb->text, QPalette::ButtonText);
        }
    }

    if (!tb->features.testFlag(QStyleOptionToolButton::HasMenu))
        return;
    if (tb->subControls.testFlag(SC_ToolButtonMenu)) {
        QStyleOption menu(*tb);
        menu.rect = subControlRect(CC_ToolButton, tb, SC_ToolButtonMenu, widget);
        // An auto-raise button shows its menu part flat until the mouse is over it. The arrow is
        // drawn either way; only the panel behind it depends on the state left here.
        if (menu.state.testFlag(State_AutoRaise) && !menu.state.testFlag(State_MouseOver))
            menu.state &= ~State_Raised;
        if (tb->activeSubControls.testFlag(SC_ToolButtonMenu))
            menu.state |= State_Sunken;
        if (menu.state & (State_Raised | State_Sunken | State_On))
            drawPrimitive(PE_PanelButtonTool, &menu, painter, widget);
        drawPrimitive(PE_IndicatorArrowDown, &menu, painter, widget);
    } else if (!none) {
        // Without a separate menu part the arrow goes into a square of k pixels whose right edge
        // is the button's own.
        const int k = pixelMetric(PM_MenuButtonIndicator, tb, widget) - int(6 * s);
        QStyleOptionToolButton arrow(*tb);
        arrow.rect = QRect(r.right() + 1 - k, r.height() - k, k, k);
        drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }
}

void NurvoStyle::drawGroupBoxControl(const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const
{
    const auto* box = optionAs<QStyleOptionGroupBox>(option);
    if (!box)
        return;
    // Geometry and parts are requested through proxy(), so a proxy style wrapped around this one
    // can override them.
    const QStyle* style = proxy();
    const QRect textRect = style->subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
    const QRect checkRect = style->subControlRect(CC_GroupBox, box, SC_GroupBoxCheckBox, widget);
    const bool hasCheckBox = box->subControls.testFlag(SC_GroupBoxCheckBox);

    if (box->subControls.testFlag(SC_GroupBoxFrame)) {
        PainterIsolation guard(painter, false);
        QStyleOptionFrame frame;
        // Copies the fields shared by all style options, including the rectangle, so frame.rect
        // has to be set after it.
        frame.QStyleOption::operator=(*box);
        frame.features = box->features;
        frame.lineWidth = box->lineWidth;
        frame.midLineWidth = box->midLineWidth;
        frame.rect = style->subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget);
        QRegion clip(box->rect);
        // Cuts a gap in the frame where the title stands. With a check box the gap covers both and
        // extends 4 pixels past the check box, on the right for right-to-left layouts. An empty
        // title leaves the frame whole.
        if (!box->text.isEmpty()) {
            QRect label = textRect;
            if (hasCheckBox) {
                label = label.united(checkRect);
                if (box->direction == Qt::RightToLeft)
                    label.setRight(label.right() + 4);
                else
                    label.setLeft(label.left() - 4);
            }
            clip -= label;
        }
        painter->setClipRegion(clip);
        style->drawPrimitive(PE_FrameGroupBox, &frame, painter, widget);
    }

    if (box->subControls.testFlag(SC_GroupBoxLabel) && !box->text.isEmpty()) {
        PainterIsolation guard(painter, true);
        const bool coloured = box->textColor.isValid();
        if (coloured)
            painter->setPen(box->textColor);
        // Without a widget the painter's font is the one the title is measured in.
        QFont bold = widget ? widget->font() : painter->font();
        // subControlRect measures the title in bold too; a different weight here would no longer
        // fit textRect.
        bold.setWeight(QFont::Bold);
        painter->setFont(bold);
        int alignment = int(box->textAlignment) | Qt::TextShowMnemonic | Qt::AlignHCenter;
        if (!style->styleHint(SH_UnderlineShortcut, box, widget))
            alignment |= Qt::TextHideMnemonic;
        // NoRole keeps drawItemText from choosing a palette colour, so the pen set from textColor
        // stays in effect.
        style->drawItemText(painter, textRect, alignment, box->palette, box->state.testFlag(State_Enabled), box->text,
                            coloured ? QPalette::NoRole : QPalette::WindowText);
        if (box->state.testFlag(State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*box);
            focus.rect = textRect;
            style->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }

    if (hasCheckBox) {
        QStyleOptionButton check;
        check.QStyleOption::operator=(*box);
        check.rect = checkRect;
        style->drawPrimitive(PE_IndicatorCheckBox, &check, painter, widget);
    }
}

} // namespace Style
} // namespace Nurvo
