/*
 * Paints the control elements of the style and its item text. drawControl is the entry point: it
 * prepares the option and the colours once, then sends each element to the tab, menu item or bar
 * painter, to drawOwnControl, or to QCommonStyle. drawOwnControl settles the open-sided frame
 * first and the rest in one switch, using the free helpers above it for grips, tool bar lines and
 * frames. Those helpers differ in what they leave behind: drawRow and drawColumn change the pen
 * and count on a PainterIsolation held further up, while drawToolBarFrame brings its own.
 */
#include "style/skinned/NurvoStyle.h"

#include "style/skinned/OpenSideFrameOption.h"
#include "style/skinned/PainterIsolation.h"
#include "style/skinned/StyleDrawing_p.h"
#include "style/themes/ExtendedPalette.h"
#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include <QFrame>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <qdrawutil.h>

namespace Nurvo {
namespace Style {

namespace {

// Tiles the 3 by 3 grip picture over `rect`, one copy every picture size plus 2 pixels, along
// the rectangle's width (Qt::Vertical) or its height. Its colours 1 to 3 follow the palette.
void drawHandleGrip(QPainter* painter, const QStyleOption* option, const QRect& rect, Qt::Orientation orientation,
                    const QWidget* widget)
{
    const ControlColors colors(option, widget);
    QColor corner = colors.corner;
    // The table entries below are taken with rgba(), because rgb() would drop this alpha and make
    // the first grip colour opaque.
    corner.setAlpha(170);
    const QLatin1String name("skin/toolbar-handle-simple.png");
    QImage grip(StyleManager::realName(name));
    // The name resolved by the style manager is tried first and the built-in resource second. If
    // neither loads, the handle is left without a grip.
    if (grip.isNull())
        grip = QImage(QLatin1String(":/Styles/NurvoStyle/") + name);
    if (grip.isNull())
        return;
    const QColor light = option->palette.color(QPalette::Light);
    const QRgb entries[] = {corner.rgba(), mixColors(corner, light, 50).rgba(), light.rgba()};
    // Entry 0 of the colour table is left as the picture has it. The colorCount() test also covers
    // pictures without a colour table: their count is 0, so they are drawn in their own colours.
    for (int i = 1; i <= 3 && i < grip.colorCount(); ++i)
        grip.setColor(i, entries[i - 1]);
    if (orientation == Qt::Vertical) {
        // The division rounds down and counts the 2 pixel gap with every copy. A picture 3 wide
        // gives a step of 5, so a rectangle 33 wide gets 6 copies, at offsets 0 to 25, and one
        // narrower than 5 gets none.
        const int step = grip.width() + 2;
        const int n = rect.width() / step;
        for (int i = 0; i < n; ++i)
            painter->drawImage(rect.left() + i * step, rect.top(), grip);
    } else {
        const int step = grip.height() + 2;
        const int n = rect.height() / step;
        for (int i = 0; i < n; ++i)
            painter->drawImage(rect.left(), rect.top() + i * step, grip);
    }
}

// Paints both end pixels, r.left() and r.right(), and leaves the pen in the given colour.
void drawRow(QPainter* painter, const QRect& r, int y, const QColor& colour)
{
    painter->setPen(colour);
    painter->drawLine(r.left(), y, r.right(), y);
}

void drawColumn(QPainter* painter, const QRect& r, int x, const QColor& colour)
{
    painter->setPen(colour);
    painter->drawLine(x, r.top(), x, r.bottom());
}

// The separating lines of a tool bar, by the area it sits in and the position of its line
// among the bars of that area.
void drawToolBarLines(QPainter* painter, const QStyleOptionToolBar& bar, const QColor& corner)
{
    const QRect& r = bar.rect;
    const QColor lineLight = bar.palette.color(QPalette::Window).lighter(104);
    // At most one of the four flags below is true, so each area can combine them freely without
    // drawing a case twice.
    const auto position = bar.positionOfLine;
    const bool beginning = position == QStyleOptionToolBar::Beginning;
    const bool middle = position == QStyleOptionToolBar::Middle;
    const bool end = position == QStyleOptionToolBar::End;
    const bool onlyOne = position == QStyleOptionToolBar::OnlyOne;
    switch (bar.toolBarArea) {
    case Qt::TopToolBarArea:
        // The last or only row closes the area with a pair of lines: for a bottom at 29, the
        // corner colour goes on row 28 and the light one on row 29. Other rows end in a single
        // corner line, and the light top line of the next row completes the pair.
        if (end || onlyOne) {
            drawRow(painter, r, r.bottom(), lineLight);
            drawRow(painter, r, r.bottom() - 1, corner);
        } else {
            drawRow(painter, r, r.bottom(), corner);
        }
        drawRow(painter, r, r.top(), lineLight);
        break;
    case Qt::BottomToolBarArea:
        // The order of bars runs the other way here: the first or only bar carries the closing
        // pair at its bottom, and the last one carries a pair at its top, with the corner colour
        // outside and the light one inside.
        if (middle || end)
            drawRow(painter, r, r.bottom(), corner);
        if (beginning || onlyOne) {
            drawRow(painter, r, r.bottom() - 1, corner);
            drawRow(painter, r, r.bottom(), lineLight);
        }
        if (end) {
            drawRow(painter, r, r.top(), corner);
            drawRow(painter, r, r.top() + 1, lineLight);
        } else {
            drawRow(painter, r, r.top(), lineLight);
        }
        break;
    case Qt::LeftToolBarArea:
        // Bars after the first start with a light column, which sits beside the corner-coloured
        // right column of the bar before them.
        if (middle || end)
            drawColumn(painter, r, r.left(), lineLight);
        if (end) {
            drawColumn(painter, r, r.right() - 1, corner);
            drawColumn(painter, r, r.right(), lineLight);
        } else {
            drawColumn(painter, r, r.right(), corner);
        }
        break;
    case Qt::RightToolBarArea:
        if (middle || end)
            drawColumn(painter, r, r.right(), corner);
        // For the last or only bar the pair lies on the left edge, corner colour first and light
        // one pixel further in. The other bars have just a light column there.
        if (end || onlyOne) {
            drawColumn(painter, r, r.left(), corner);
            drawColumn(painter, r, r.left() + 1, lineLight);
        } else {
            drawColumn(painter, r, r.left(), lineLight);
        }
        break;
    // A bar outside the four areas gets no lines.
    default:
        break;
    }
}

// The frame of a tool bar of the shape "ToolBar": dark outside, light inside, open where the
// bar meets the window edge of its area (those edges are moved out of the clip).
void drawToolBarFrame(QPainter* painter, const QStyleOptionToolBar& bar)
{
    const PainterIsolation guard(painter, true);
    // The clip is the bar's own rectangle, so an edge moved by even one pixel beyond it
    // disappears. That is how sides are left open below.
    painter->setClipRect(bar.rect, Qt::ReplaceClip);
    QRect r = bar.rect;
    switch (bar.toolBarArea) {
    case Qt::LeftToolBarArea:
    case Qt::RightToolBarArea:
        // drawRect paints its right and bottom lines one pixel beyond the QRect, so -1 keeps such
        // a line visible and 0 hides it. Here the top and bottom lines fall outside the clip, and
        // both sides stay.
        r.adjust(0, -1, -1, 0);
        break;
    case Qt::BottomToolBarArea:
        r.adjust(0, 0, -1, 0);
        break;
    case Qt::TopToolBarArea:
        // For a bar 100 by 30 at the origin, the top line lands on row -1 and is clipped, while
        // the bottom line lands on row 29, the last visible one.
        r.adjust(0, -1, -1, -1);
        break;
    default:
        break;
    }
    painter->setPen(bar.palette.color(QPalette::Dark));
    painter->drawRect(r);
    // The light outline lies one pixel inside the dark one, so it also shows along the open edge:
    // in the top area it runs on row 0, where the dark line was clipped away.
    r.adjust(1, 1, -1, -1);
    painter->setPen(bar.palette.color(QPalette::Light));
    painter->drawRect(r);
}

// Draws a frame by its shape. A frame that is neither sunken nor raised gets flat lines instead of
// shading, and shapes without a case draw nothing.
void drawShapedFrame(const QStyle* style, const QStyleOptionFrame& frame, QPainter* painter, const QWidget* widget)
{
    const bool sunken = frame.state & QStyle::State_Sunken;
    const bool shaded = sunken || (frame.state & QStyle::State_Raised);
    const int lw = frame.lineWidth;
    const int mlw = frame.midLineWidth;
    const QRect& r = frame.rect;
    const QPalette& palette = frame.palette;
    // Read from the Active group whatever the state, so flat frames keep one colour when the
    // window loses focus or the widget is disabled.
    const QColor midlight = palette.color(QPalette::Active, QPalette::Midlight);
    switch (frame.frameShape) {
    case QFrame::Box:
        if (shaded)
            qDrawShadeRect(painter, r, palette, sunken, lw, mlw);
        else
            qDrawPlainRect(painter, r, midlight, lw);
        break;
    case QFrame::Panel:
        if (shaded)
            qDrawShadePanel(painter, r, palette, sunken, lw);
        else
            qDrawPlainRect(painter, r, midlight, lw);
        break;
    case QFrame::WinPanel:
        if (shaded)
            qDrawWinPanel(painter, r, palette, sunken);
        else
            qDrawPlainRect(painter, r, midlight, lw);
        break;
    case QFrame::HLine:
    case QFrame::VLine: {
        QPoint p1;
        QPoint p2;
        if (frame.frameShape == QFrame::HLine) {
            p1 = QPoint(r.left(), r.height() / 2);
            p2 = QPoint(r.left() + r.width(), p1.y());
        } else {
            p1 = QPoint(r.left() + r.width() / 2, 0);
            p2 = QPoint(p1.x(), r.height());
        }
        // qDrawShadeLine draws only exactly horizontal or vertical lines. The points above meet
        // this by sharing their y or their x.
        if (shaded) {
            qDrawShadeLine(painter, p1, p2, palette, sunken, lw, mlw);
        } else {
            // The pen is saved and put back by hand, since this function holds no PainterIsolation
            // of its own.
            const QPen old = painter->pen();
            painter->setPen(QPen(palette.brush(QPalette::Active, QPalette::Midlight), lw));
            painter->drawLine(p1, p2);
            painter->setPen(old);
        }
        break;
    }
    // The panel is asked of the widget's own style, which can differ from the one passed in, for
    // instance under a style sheet. The passed style serves only when there is no widget.
    case QFrame::StyledPanel:
        (widget ? widget->style() : style)->drawPrimitive(QStyle::PE_Frame, &frame, painter, widget);
        break;
    default:
        break;
    }
}

} // namespace

// Checks the pointers for the painters it calls, then routes by element. Without an option or a
// painter nothing is drawn.
void NurvoStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    if (!option || !painter)
        return;
    // Declared before the colours and alive until the function returns, so it covers the reading
    // of the colours and every painting call below.
    const FakeEnabledOption enabledWhileDrawn(option, widget);
    const ControlColors colors(option, widget);
    if (element == CE_OpenSideFrame) {
        drawOwnControl(element, option, painter, widget, colors);
        return;
    }
    switch (element) {
    // The whole tab and its two parts share one painter, which tells them apart by the element
    // passed on.
    case CE_TabBarTab:
    case CE_TabBarTabShape:
    case CE_TabBarTabLabel:
        drawTabElement(element, option, painter, widget, colors);
        return;
    case CE_MenuItem:
        drawMenuItem(option, painter, widget, colors);
        return;
    case CE_ProgressBarGroove:
    case CE_ProgressBarContents:
    case CE_ProgressBarLabel:
    case CE_ScrollBarAddLine:
    case CE_ScrollBarSubLine:
    case CE_ScrollBarAddPage:
    case CE_ScrollBarSubPage:
    case CE_ScrollBarSlider:
        drawBarElement(element, option, painter, widget, colors);
        return;
    // An element of drawOwnControl must be listed in both places: left out here it goes to
    // QCommonStyle, and left out there it reaches the default case and paints nothing.
    case CE_MenuBarItem:
    case CE_MenuBarEmptyArea:
    case CE_HeaderSection:
    case CE_ToolBoxTabShape:
    case CE_SizeGrip:
    case CE_Splitter:
    case CE_ComboBoxLabel:
    case CE_ToolBar:
    case CE_ItemViewItem:
    case CE_ShapedFrame:
        drawOwnControl(element, option, painter, widget, colors);
        return;
    default:
        QCommonStyle::drawControl(element, option, painter, widget);
    }
}

// Dereferences option at once, so it depends on the null check in drawControl. In the cases that
// need a particular option type, a null result from optionAs skips the painting that depends on
// it.
void NurvoStyle::drawOwnControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget, const ControlColors& colors) const
{
    const QPalette& palette = option->palette;
    const QRect& r = option->rect;
    const QStyle::State state = option->state;
    // A switched-on item is drawn like a pressed one.
    const bool sunkenOrOn = state & (State_Sunken | State_On);

    if (element == CE_OpenSideFrame) {
        // The side is read only from a real open-sided frame option; any other option draws
        // a closed frame.
        const auto* frame = optionAs<OpenSideFrameOption>(option, 1);
        const int side = frame ? frame->side : OpenSideFrameOption::Closed;
        const PainterIsolation guard(painter, false);
        painter->setClipRect(r, Qt::ReplaceClip);
        painter->setPen(palette.color(QPalette::Active, QPalette::Midlight));
        // The rectangle is one pixel smaller because drawRect paints its far lines one pixel
        // beyond it. For columns 0 to 99 the closed frame has its right line on 99. RightOpen
        // moves that line to 100 and LeftOpen moves the left one to -2, both outside the clip.
        QRect outline = r.adjusted(0, 0, -1, -1);
        if (side == OpenSideFrameOption::LeftOpen)
            outline.setLeft(outline.left() - 2);
        else if (side == OpenSideFrameOption::RightOpen)
            outline.setRight(r.right());
        painter->drawRect(outline);
        return;
    }
    switch (element) {
    case CE_MenuBarItem:
        if ((state & State_Selected) && (state & State_Enabled)) {
            const PainterIsolation guard(painter, false);
            painter->setPen(colors.border);
            painter->setBrush(palette.brush(QPalette::Window));
            painter->drawRect(r.adjusted(0, 0, -1, -1));
            const QColor button = palette.color(QPalette::Button);
            // These two lines form the upper left bevel and the next two the lower right one. When
            // pressed, both take darkened button colours instead of a light and a dark gradient
            // colour. The second pair is drawn later, so the upper right corner pixel takes its
            // colour.
            painter->setPen(sunkenOrOn ? button.darker(118) : colors.lightGradient);
            painter->drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
            painter->drawLine(r.left() + 1, r.top() + 2, r.left() + 1, r.bottom() - 2);
            painter->setPen(sunkenOrOn ? button.darker(114) : colors.darkGradient.darker(102));
            painter->drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
            painter->drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 2);
        } else {
            painter->fillRect(r, palette.brush(QPalette::Window));
        }
        // The base class adds the caption on top of the background. It runs after the guard's
        // block has closed, so the border pen and brush set above do not reach it.
        if (optionAs<QStyleOptionMenuItem>(option, 1))
            QCommonStyle::drawControl(CE_MenuBarItem, option, painter, widget);
        return;
    case CE_MenuBarEmptyArea:
        // Only a menu bar whose direct parent is a main window gets the filled area and the dark
        // line under it. Elsewhere the empty area is left unpainted.
        if (widget && qobject_cast<const QMainWindow*>(widget->parentWidget())) {
            const PainterIsolation guard(painter, false);
            painter->fillRect(r, palette.brush(QPalette::Window));
            drawRow(painter, r, r.bottom(), palette.color(QPalette::Dark));
        }
        return;
    case CE_HeaderSection:
        if (const auto* header = optionAs<QStyleOptionHeader>(option, 1)) {
            const PainterIsolation guard(painter, false);
            QColor fill = colors.lightGradient;
            QColor inner = colors.lightGradient;
            // A disabled section keeps the normal look even if its state says sunken.
            if ((state & State_Enabled) && (state & State_Sunken)) {
                fill = palette.color(QPalette::Window).darker(110);
                inner = palette.color(QPalette::Window).darker(114);
            }
            // Each section draws its border one pixel over its left (or top) neighbour's, so
            // neighbours share one line.
            const bool horizontal = header->orientation == Qt::Horizontal;
            // With sections on columns 0 to 49 and 50 to 99, the first draws its right line on 49
            // and the second its left line on 50 - 1 = 49. A single horizontal section has no
            // neighbour and is not widened. Vertical sections always move up by one row.
            const int k = horizontal && header->position != QStyleOptionHeader::OnlyOneSection ? 1 : 0;
            const int v = horizontal ? 0 : 1;
            painter->setPen(colors.border);
            painter->drawRect(QRect(QPoint(r.left() - k, r.top() - v), QPoint(r.right() - 1, r.bottom() - 1)));
            painter->setPen(inner);
            painter->setBrush(fill);
            // This rectangle is one pixel inside the border on each side, and it carries the fill,
            // so the border stays uncovered.
            painter->drawRect(QRect(QPoint(r.left() + 1 - k, r.top() + 1 - v), QPoint(r.right() - 2, r.bottom() - 2)));
        }
        return;
    case CE_ToolBoxTabShape:
        if (optionAs<QStyleOptionToolBox>(option, 1)) {
            const PainterIsolation guard(painter, false);
            // The slanted part covers as many columns as it has rows, give or take one, and so
            // runs at about 45 degrees. For a tab 200 by 22 at the origin, left to right, diag is
            // 20, rightEdge is (180, 19) less one column, that is (179, 19), and leftEdge is (159,
            // 0).
            const int diag = r.height() - 2;
            const bool rightToLeft = option->direction == Qt::RightToLeft;
            QPoint rightMost;
            QPoint rightEdge;
            QPoint leftEdge;
            QPoint leftMost;
            // Each later segment starts one pixel past the end of the previous one, so a joint
            // pixel is not painted twice.
            QPoint step;
            if (!rightToLeft) {
                rightMost = QPoint(r.right(), r.bottom() - 2);
                rightEdge = QPoint(r.right() - r.width() / 10, r.bottom() - 2);
                leftEdge = QPoint(rightEdge.x() - diag, r.top());
                leftMost = r.topLeft();
                step = QPoint(-1, 0);
            } else {
                rightMost = QPoint(r.left(), r.bottom() - 2);
                rightEdge = QPoint(r.left() + r.width() / 10, r.bottom() - 2);
                leftEdge = QPoint(rightEdge.x() + diag, r.top());
                leftMost = r.topRight();
                step = QPoint(1, 0);
            }
            const QPoint down(0, 1);
            painter->setPen(colors.border);
            // The first pass draws the outline in the border colour. The pen is then switched at
            // the end of the loop body, and the second pass repeats the outline one row lower in
            // the Base colour.
            for (int pass = 0; pass < 2; ++pass) {
                const QPoint o = pass ? down : QPoint();
                painter->drawLine(rightMost + o, rightEdge + o);
                painter->drawLine(rightEdge + step + o, leftEdge + o);
                painter->drawLine(leftEdge + step + o, leftMost + o);
                painter->setPen(palette.color(QPalette::Base));
            }
        }
        return;
    case CE_SizeGrip: {
        const char* name = "skin/statusbar-resizeico.png";
        // The order of the tests sets the priority: disabled wins over pressed, and pressed over
        // hover.
        if (!(state & State_Enabled))
            name = "skin/statusbar-resizeico-disabled.png";
        else if (state & State_Sunken)
            name = "skin/statusbar-resizeico-clicked.png";
        else if (state & State_MouseOver)
            name = "skin/statusbar-resizeico-hover.png";
        QPixmap grip;
        getPixmap(name, grip);
        painter->drawPixmap(r.left(), r.top() - 5, grip);
        return;
    }
    case CE_Splitter:
        // The hover tint is filled in before the grip, which would otherwise be covered by it. The
        // fallback is a half transparent white.
        if ((state & State_MouseOver) && (state & State_Enabled))
            painter->fillRect(r, extendedPalette()->getColor(Skin::Splitter1, QColor(255, 255, 255, 128)));
        // The handle of a horizontal splitter stands upright, so the grip lies along the width
        // only without State_Horizontal. It takes the middle third: for columns 0 to 299 it starts
        // at 149 - 50 = 99 and is 100 wide.
        if (!(state & State_Horizontal)) {
            const QRect grip((r.left() + r.right()) / 2 - r.width() / 6, r.top() + (r.height() - 2) / 2, r.width() / 3,
                             3);
            drawHandleGrip(painter, option, grip, Qt::Vertical, widget);
        } else {
            const QRect grip(r.left() + (r.width() - 2) / 2, (r.top() + r.bottom()) / 2 - r.height() / 6, 3,
                             r.height() / 3);
            drawHandleGrip(painter, option, grip, Qt::Horizontal, widget);
        }
        return;
    case CE_ComboBoxLabel:
        if (const auto* box = optionAs<QStyleOptionComboBox>(option, 1)) {
            const PainterIsolation guard(painter, false);
            QRect edit = proxy()->subControlRect(CC_ComboBox, box, SC_ComboBoxEditField, widget);
            // Set from the field before it is shifted for the icon, so a long text is cut at the
            // field's real edge.
            painter->setClipRect(edit, Qt::ReplaceClip);
            if (!box->currentIcon.isNull()) {
                const bool enabled = state & State_Enabled;
                const QPixmap pixmap = box->currentIcon.pixmap(box->iconSize, enabled ? QIcon::Normal : QIcon::Disabled,
                                                               QIcon::Off);
                // The icon is centred in a space 4 pixels wider than itself, which leaves 2 on
                // each side: an icon 16 wide moves the text by 20.
                const int iconSpace = box->iconSize.width() + 4;
                const QRect iconRect = alignedRect(box->direction, Qt::AlignLeft | Qt::AlignVCenter,
                                                   QSize(iconSpace, edit.height()), edit);
                if (box->editable)
                    painter->fillRect(iconRect, palette.brush(QPalette::Base));
                proxy()->drawItemPixmap(painter, iconRect, Qt::AlignCenter, pixmap);
                // The text rectangle is moved, not narrowed, and to the left in right-to-left
                // layouts.
                edit.translate(box->direction == Qt::RightToLeft ? -iconSpace : iconSpace, 0);
            }
            // In an editable box the line edit shows the text, so drawing it here would double it.
            if (!box->currentText.isEmpty() && !box->editable)
                proxy()->drawItemText(painter, edit.adjusted(1, 0, -1, 0),
                                      visualAlignment(box->direction, Qt::AlignLeft | Qt::AlignVCenter), palette,
                                      state & State_Enabled, box->currentText, QPalette::NoRole);
        }
        return;
    case CE_ToolBar:
        if (const auto* bar = optionAs<QStyleOptionToolBar>(option, 1)) {
            const QString shape = widgetShape(widget);
            // A bar of this shape, or one with a line width of 0, has neither frame nor lines.
            if (shape == QLatin1String(nurvoShapeTopBar) || bar->lineWidth == 0)
                return;
            if (shape == QLatin1String(nurvoShapeToolBar)) {
                drawToolBarFrame(painter, *bar);
                return;
            }
            const PainterIsolation guard(painter, false);
            drawToolBarLines(painter, *bar, colors.corner);
        }
        return;
    case CE_ItemViewItem:
        if (const auto* item = optionAs<QStyleOptionViewItem>(option, 4)) {
            if (!item->icon.isNull()) {
                // Icons of selected rows keep their normal look.
                QStyleOptionViewItem copy(*item);
                const QList<QSize> sizes = item->icon.availableSizes(QIcon::Normal, QIcon::Off);
                // addPixmap detaches the copied icon from the shared one, so the icon in the
                // caller's option is unchanged. An icon that reports no sizes passes through as it
                // is.
                for (const QSize& size : sizes)
                    copy.icon.addPixmap(item->icon.pixmap(size, QIcon::Normal, QIcon::Off), QIcon::Selected,
                                        QIcon::Off);
                // Goes straight to the base class. Calling drawControl with the copy would come
                // back to this case without end, as the copy still has an icon.
                QCommonStyle::drawControl(element, &copy, painter, widget);
                return;
            }
        }
        QCommonStyle::drawControl(element, option, painter, widget);
        return;
    case CE_ShapedFrame:
        if (const auto* frame = optionAs<QStyleOptionFrame>(option, 3))
            drawShapedFrame(proxy(), *frame, painter, widget);
        return;
    default:
        return;
    }
}

// Draws text with the role's colour, or with the painter's current pen for NoRole, and gives
// disabled text one of two effects if the style asks for it. The pen is restored on each path that
// changes it.
void NurvoStyle::drawItemText(QPainter* painter, const QRect& rect, int alignment, const QPalette& palette,
                              bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
    if (text.isEmpty() || !painter)
        return;
    const QPen remembered = painter->pen();
    if (textRole != QPalette::NoRole)
        painter->setPen(
            QPen(palette.brush(textRole), remembered.widthF(), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    if (!enabled) {
        if (proxy()->styleHint(SH_DitherDisabledText)) {
            // The text goes first, because drawText reports in bounds the area it used. A dotted
            // pattern in the background colour is then laid over just that area to thin the
            // letters out.
            QRect bounds;
            painter->drawText(rect, alignment, text, &bounds);
            painter->fillRect(bounds, QBrush(painter->background().color(), Qt::Dense5Pattern));
            painter->setPen(remembered);
            return;
        }
        // The light copy is shifted one pixel right and down and drawn first, so the real text
        // below covers it except for the edge that gives the etched look.
        if (proxy()->styleHint(SH_EtchDisabledText)) {
            const QPen pen = painter->pen();
            painter->setPen(palette.color(QPalette::Light));
            painter->drawText(rect.adjusted(1, 1, 1, 1), alignment, text);
            painter->setPen(pen);
        }
    }
    painter->drawText(rect, alignment, text);
    painter->setPen(remembered);
}

} // namespace Style
} // namespace Nurvo
