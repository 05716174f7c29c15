/*
 * Paints the small building blocks of the skinned controls: frames, button panels, arrows,
 * indicators, tree branches and handles. drawPrimitive picks the case, does the short ones in
 * place and hands the longer ones to helpers, which expect a valid option and painter because the
 * check is made only there. Colours come from the option's palette or from the theme's extended
 * palette with a palette colour as fallback. Arrows and tool bar handles are rendered once into
 * QPixmapCache and reused, so their keys must change whenever the picture should. Elements without
 * a case go to QCommonStyle.
 */
#include "style/skinned/NurvoStyle.h"

#include "style/skinned/PainterIsolation.h"
#include "style/skinned/StyleDrawing_p.h"
#include "style/themes/ExtendedPalette.h"
#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPolygon>
#include <QTabBar>

#include <algorithm>

namespace Nurvo {
namespace Style {

namespace {

// Border pixels of `rect` exactly: drawRect strokes one column and row beyond the corner given.
void outline(QPainter* painter, const QRect& rect)
{
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
}

// The rectangle whose inclusive corners are the two points, as drawRect takes it.
QRect cornerRect(int left, int top, int right, int bottom)
{
    // fillRect covers exactly these corners, but the border from drawRect lands one pixel further
    // right and down: corners 0 and 9 fill pixels 0 to 9, while the stroke runs along 0 and 10.
    // Callers that stroke allow for this.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

const char* checkBoxVariant(QStyle::State state)
{
    // The order is a ranking: a disabled box ignores press and hover, and a pressed one ignores
    // hover. The empty suffix selects the picture for the resting state.
    if (!(state & QStyle::State_Enabled))
        return "-disabled";
    if (state & QStyle::State_Sunken)
        return "-clicked";
    if (state & QStyle::State_MouseOver)
        return "-hovered";
    return "";
}

bool isTriangular(QTabBar::Shape shape)
{
    return shape == QTabBar::TriangularNorth || shape == QTabBar::TriangularSouth || shape == QTabBar::TriangularWest
        || shape == QTabBar::TriangularEast;
}

} // namespace

void NurvoStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    if (!option || !painter)
        return;
    const FakeEnabledOption enabledWhileDrawn(option, widget);
    const ControlColors colors(option, widget);
    const QPalette& palette = option->palette;
    const QRect& r = option->rect;
    const QStyle::State state = option->state;
    const bool enabled = state & State_Enabled;

    switch (element) {
    case PE_Frame:
        if (const auto* frame = optionAs<QStyleOptionFrame>(option, 1)) {
            // The line width only decides whether there is a border; the border itself is one
            // pixel at any width.
            if (frame->lineWidth > 0) {
                const PainterIsolation guard(painter, false);
                painter->setPen(palette.color(QPalette::Midlight));
                outline(painter, r);
            }
        }
        return;
    // These elements are silent on purpose. Letting them reach the default case would bring back
    // the common style's drawing.
    case PE_FrameDefaultButton:
    case PE_FrameFocusRect:
    case PE_FrameTabBarBase:
    case PE_PanelMenuBar:
        return;
    case PE_FrameDockWidget: {
        const PainterIsolation guard(painter, false);
        painter->setPen(palette.color(QPalette::Active, QPalette::Midlight));
        outline(painter, r.adjusted(1, 1, -1, -1));
        return;
    }
    case PE_FrameGroupBox:
        if (const auto* frame = optionAs<QStyleOptionFrame>(option, 2)) {
            // A flat group box shows a single line along its top. Any other goes through PE_Frame,
            // so it too gets no border when its line width is 0.
            if (frame->features & QStyleOptionFrame::Flat) {
                const PainterIsolation guard(painter, false);
                painter->setPen(palette.color(QPalette::Midlight));
                painter->drawLine(r.left(), r.top(), r.right(), r.top());
            } else {
                drawPrimitive(PE_Frame, option, painter, widget);
            }
        }
        return;
    case PE_FrameLineEdit:
        if (optionAs<QStyleOptionFrame>(option, 1)) {
            const PainterIsolation guard(painter, false);
            // The frame fills its whole rectangle before the outline, so it has to be painted
            // before the text. The border takes the active colour group and therefore does not
            // change when the window loses focus.
            painter->fillRect(r, palette.brush(QPalette::Base));
            painter->setPen(palette.color(QPalette::Active, QPalette::Midlight));
            outline(painter, r);
        }
        return;
    case PE_FrameMenu: {
        const PainterIsolation guard(painter, false);
        painter->setPen(palette.color(QPalette::Dark));
        outline(painter, r);
        // A second, light ring lies directly inside the dark one, so together they need two pixels
        // on each side.
        painter->setPen(palette.color(QPalette::Light));
        outline(painter, r.adjusted(1, 1, -1, -1));
        return;
    }
    case PE_FrameStatusBarItem: {
        const PainterIsolation guard(painter, false);
        painter->setPen(colors.border);
        outline(painter, r);
        return;
    }
    case PE_FrameTabWidget:
        drawTabWidgetFrame(option, painter, widget);
        return;
    case PE_FrameWindow:
        drawWindowFrame(option, painter);
        return;
    case PE_PanelButtonCommand:
        if (optionAs<QStyleOptionButton>(option, 1)) {
            // Hover decides whether there is any brightening: 110 per cent under the mouse, 120
            // when the button is also pressed or checked. A checked button without the mouse over
            // it keeps the plain colour.
            QColor fill = palette.color(QPalette::Button);
            if (enabled && (state & State_MouseOver))
                fill = fill.lighter((state & (State_Sunken | State_On)) ? 120 : 110);
            const PainterIsolation guard(painter, false);
            painter->fillRect(r, fill);
            painter->setPen(palette.color(QPalette::Active, QPalette::Midlight));
            outline(painter, r);
        }
        return;
    case PE_PanelButtonTool:
    case PE_IndicatorButtonDropDown:
        drawToolButtonPanel(option, painter, widget);
        return;
    case PE_PanelLineEdit:
        // An editor inside a combo box or spin box gets no panel, so it does not paint a second
        // frame within its parent's.
        if (widget && widget->parentWidget()
            && (qobject_cast<const QComboBox*>(widget->parentWidget())
                || qobject_cast<const QAbstractSpinBox*>(widget->parentWidget())))
            return;
        if (const auto* frame = optionAs<QStyleOptionFrame>(option, 1)) {
            // With a line width of 0 this fill covers the whole rectangle and no border follows.
            // Otherwise PE_FrameLineEdit adds the border and the strip that the fill left out.
            const int lw = frame->lineWidth;
            painter->fillRect(r.adjusted(lw, lw, -lw, -lw), palette.brush(QPalette::Base));
            if (lw > 0)
                drawPrimitive(PE_FrameLineEdit, option, painter, widget);
        }
        return;
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
    case PE_IndicatorArrowUp:
        drawArrow(element, option, painter, widget);
        return;
    case PE_IndicatorBranch: {
        const QColor alphaText = mixColors(palette.color(QPalette::Window), palette.color(QPalette::Text), 50);
        drawBranch(option, painter, alphaText);
        return;
    }
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck:
    case PE_IndicatorRadioButton: {
        const bool radio = element == PE_IndicatorRadioButton;
        // A checked box under the mouse gives "skin/checkbox-checked-hovered.svg", and a resting
        // radio button "skin/radiobutton-normal.svg". The partial form exists for check boxes
        // alone and is tested before the checked one.
        const char* form = "normal";
        if (!radio && (state & State_NoChange))
            form = "partial";
        else if (state & State_On)
            form = "checked";
        const QByteArray name = QByteArray(radio ? "skin/radiobutton-" : "skin/checkbox-") + form
            + checkBoxVariant(state) + ".svg";
        QPixmap skin;
        getPixmap(name.constData(), skin);
        // Drawn at the picture's own size; the indicator rectangle only places it.
        painter->drawPixmap(r.topLeft(), skin);
        return;
    }
    case PE_IndicatorHeaderArrow: {
        const PainterIsolation guard(painter, true);
        painter->setRenderHint(QPainter::Antialiasing, true);
        QCommonStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    case PE_IndicatorMenuCheckMark:
        drawMenuCheckMark(option, painter, widget);
        return;
    case PE_IndicatorToolBarHandle:
        drawToolBarHandle(option, painter, widget, colors.corner);
        return;
    case PE_IndicatorToolBarSeparator: {
        const PainterIsolation guard(painter, false);
        const QColor base = palette.color(QPalette::Base);
        // In a horizontal bar the separator stands upright: a dark line in its first column and a
        // light one in its last. At scale 1 the extent of 3 leaves one column between them.
        if (state & State_Horizontal) {
            painter->setPen(colors.corner);
            painter->drawLine(r.left(), r.top() + 1, r.left(), r.bottom() - 2);
            painter->setPen(base);
            painter->drawLine(r.right(), r.top() + 1, r.right(), r.bottom() - 2);
        } else {
            painter->setPen(colors.corner);
            painter->drawLine(r.left() + 1, r.top(), r.right() - 2, r.top());
            painter->setPen(base);
            painter->drawLine(r.left() + 1, r.bottom(), r.right() - 2, r.bottom());
        }
        return;
    }
    case PE_PanelItemViewRow:
        if (const auto* item = optionAs<QStyleOptionViewItem>(option, 4)) {
            // Being disabled outranks being inactive. Selection outranks the alternate colour, and
            // a row that is neither is left unpainted, so the view's background shows through.
            QPalette::ColorGroup group = QPalette::Active;
            if (!enabled)
                group = QPalette::Disabled;
            else if (!(state & State_Active))
                group = QPalette::Inactive;
            if ((state & State_Selected) && proxy()->styleHint(SH_ItemView_ShowDecorationSelected, option, widget))
                painter->fillRect(r, palette.brush(group, QPalette::Highlight));
            else if (item->features & QStyleOptionViewItem::Alternate)
                painter->fillRect(r, palette.brush(group, QPalette::AlternateBase));
        }
        return;
    case PE_PanelStatusBar: {
        // The application's palette is used instead of the option's, so a palette set on one
        // status bar does not change its background.
        const QPalette application = QApplication::palette();
        const PainterIsolation guard(painter, false);
        painter->fillRect(r, application.brush(QPalette::Window));
        painter->setPen(application.color(QPalette::Midlight));
        painter->drawLine(r.left(), r.top(), r.right(), r.top());
        return;
    }
    default:
        QCommonStyle::drawPrimitive(element, option, painter, widget);
    }
}

// Only triangular tabs get the frame drawn here; rounded ones use the common style's. The window
// colour is filled first, then either the full outline or, for two shapes, just the edge beside
// the tabs.
void NurvoStyle::drawTabWidgetFrame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* frame = optionAs<QStyleOptionTabWidgetFrame>(option, 1);
    if (!frame)
        return;
    if (!isTriangular(frame->shape)) {
        QCommonStyle::drawPrimitive(PE_FrameTabWidget, option, painter, widget);
        return;
    }
    const PainterIsolation guard(painter, true);
    QRect r = option->rect;
    // The strip taken up by the widget's contents margins stays unpainted.
    if (widget) {
        const QMargins margins = widget->contentsMargins();
        r = r.marginsRemoved(margins);
    }
    painter->fillRect(r, option->palette.brush(QPalette::Window));
    painter->setPen(extendedPalette()->getColor(Skin::TabLineHighlight, option->palette.color(QPalette::Dark)));
    // For tabs at the south, west and east the frame gives up one pixel on the side of the tabs;
    // for north it keeps its full size.
    switch (frame->shape) {
    case QTabBar::TriangularSouth:
        r.setBottom(r.bottom() - 1);
        break;
    case QTabBar::TriangularWest:
        r.setLeft(r.left() + 1);
        break;
    case QTabBar::TriangularEast:
        r.setRight(r.right() - 1);
        break;
    default:
        break;
    }
    const QString shape = widgetShape(widget);
    if (shape == QLatin1String(nurvoShapeBorderNone) || shape == QLatin1String(nurvoShapeScrollOver)) {
        // Only the edge the tabs sit on.
        switch (frame->shape) {
        case QTabBar::TriangularSouth:
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            break;
        case QTabBar::TriangularWest:
            painter->drawLine(r.topLeft(), r.bottomLeft());
            break;
        case QTabBar::TriangularEast:
            painter->drawLine(r.topRight(), r.bottomRight());
            break;
        default:
            painter->drawLine(r.topLeft(), r.topRight());
        }
        return;
    }
    if (shape == QLatin1String(nurvoShapeBorderOver) && frame->shape == QTabBar::TriangularNorth) {
        // The side edges are pushed out of the clip, so only the top and bottom show.
        painter->setClipRect(r, Qt::ReplaceClip);
        // With columns 0 to 99 the side edges land on -1 and 100, both outside the clip that was
        // set just before. The order matters: the clip must be taken from the rectangle before it
        // is widened.
        r.adjust(-1, 0, 1, 0);
    }
    outline(painter, r);
}

// Draws the left, right and bottom borders of an inner window. The sides begin at t, below the
// title bar, whose height must come from the same metric that lays it out or a gap or overlap
// appears.
void NurvoStyle::drawWindowFrame(const QStyleOption* option, QPainter* painter) const
{
    const QRect& r = option->rect;
    const int x1 = r.left();
    const int x2 = r.right();
    const int y2 = r.bottom();
    const int t = r.top() + pixelMetric(PM_TitleBarHeight, option);
    const bool active = option->state & State_Active;
    // A copy, so that switching an inactive window to the disabled colours leaves the option's
    // palette alone.
    QPalette palette = option->palette;
    if (!active)
        palette.setCurrentColorGroup(QPalette::Disabled);
    const QColor highlight = palette.color(QPalette::Highlight);
    const QColor window = palette.color(QPalette::Window);

    const PainterIsolation guard(painter, false);
    painter->setPen(mixColors(highlight, Qt::black, 50));
    // The bottom line stops one pixel short at each end and the sides stop one row above it. That
    // leaves the two corner pixels empty, just as windowFrameMask cuts them from the window.
    painter->drawLine(x1 + 1, y2, x2 - 1, y2);
    painter->drawLine(x1, t, x1, y2 - 1);
    painter->drawLine(x2, t, x2, y2 - 1);
    painter->drawPoint(x1 + 1, y2 - 1);
    painter->drawPoint(x2 - 1, y2 - 1);

    painter->setPen(mixColors(highlight, window, 55));
    painter->drawPoint(x1 + 2, y2 - 1);
    painter->drawPoint(x1 + 1, y2 - 2);
    painter->drawPoint(x2 - 2, y2 - 1);
    painter->drawPoint(x2 - 1, y2 - 2);

    // The inner lines blend the highlight into the window colour while active. An inactive window
    // uses darkened window colours instead, and there the right and bottom lines, at 130, are
    // darker than the left one at 120.
    painter->setPen(active ? mixColors(highlight, window, 50) : window.darker(120));
    painter->drawLine(x1 + 1, t, x1 + 1, y2 - 2);

    painter->setPen(active ? mixColors(highlight, window, 57) : window.darker(130));
    painter->drawLine(x2 - 1, t, x2 - 1, y2 - 2);
    painter->drawLine(x1 + 1, y2 - 1, x2 - 1, y2 - 1);
}

// Three looks share this code. The ToolBtn and None shapes get a bordered tile and return early;
// other buttons get a highlight or window fill, and only those that are neither checked,
// auto-raised nor of a tool shape also get a border.
void NurvoStyle::drawToolButtonPanel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const QRect& r = option->rect;
    const QPalette& palette = option->palette;
    const QStyle::State state = option->state;
    const bool enabled = state & State_Enabled;
    const bool on = state & State_On;
    const int d = int(uiScale_);
    const QColor highlight = extendedPalette()->getColor(Skin::ToolButtonHighlight, palette.color(QPalette::Dark));
    const QColor window = palette.color(QPalette::Window);
    // The extra 1 on the right and bottom makes up for drawRect. With columns 0 to 19 and d = 1
    // the rectangle spans 1 to 17, the stroke lies on 1 and 18, and one pixel stays free on each
    // side.
    const QRect inner = cornerRect(r.left() + d, r.top() + d, r.right() - d - 1, r.bottom() - d - 1);

    QString shape = widgetShape(widget);
    // A button with no shape of its own takes its parent's, so setting a shape on a tool bar is
    // enough to style the plain buttons directly inside it.
    if (shape.isEmpty() && widget)
        shape = widgetShape(widget->parentWidget());

    const PainterIsolation guard(painter, false);
    if (shape == QLatin1String(nurvoShapeToolBtn) || shape == QLatin1String(nurvoShapeNone)) {
        // The percentages add up: a resting button has 100, a checked one 80, and a checked one
        // that is hovered and pressed 80 - 10 - 15 = 55.
        int percent = on ? 80 : 100;
        if (state & State_MouseOver)
            percent -= 10;
        if (state & State_Sunken)
            percent -= 15;
        painter->setPen(palette.color(QPalette::Active, QPalette::Midlight));
        painter->setBrush(mixColors(window, highlight, percent));
        painter->drawRect(inner);
        return;
    }

    if ((enabled && (state & State_MouseOver)) || on) {
        painter->fillRect(r, highlight);
        if (on) {
            QColor fill = mixColors(window, highlight, 85);
            // While enabled, the checked tile is half transparent over the highlight filled just
            // before, so the fill must come first. When disabled it is opaque and hides the
            // highlight inside its border.
            fill.setAlphaF(enabled ? 0.5 : 1.0);
            painter->setPen(mixColors(window, highlight, 40));
            painter->setBrush(fill);
            painter->drawRect(inner);
        }
    } else {
        painter->fillRect(r, window);
    }

    if (shape == QLatin1String(nurvoShapeTool) || shape == QLatin1String(nurvoShapeToolBar) || on
        || (state & State_AutoRaise))
        return;
    QPen pen(palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Midlight));
    // A frame width of 2 gives a pen 1 wide, no offset at the left and top, and k = 1, which
    // places the stroke on the last column and row. A width of 4 gives a pen 2 wide that starts
    // one pixel in.
    const int fw = pixelMetric(PM_DefaultFrameWidth, option, widget);
    if (fw > 1) {
        pen.setWidth(fw / 2);
        pen.setJoinStyle(Qt::MiterJoin);
    }
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const int k = (fw / 2 + 1) / 2;
    painter->drawRect(cornerRect(r.left() + fw / 4, r.top() + fw / 4, r.right() - k, r.bottom() - k));
}

// Renders the arrow into a square picture as large as the shorter side of the rectangle and
// centres that picture. Elements other than down, left and right take the upward arrow.
void NurvoStyle::drawArrow(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const
{
    const QRect& r = option->rect;
    const int w = r.width();
    const int h = r.height();
    // With a side of 1 the even image side s would be 0 and there would be no image to paint on.
    if (w < 2 || h < 2)
        return;
    const int size = std::min(w, h);
    const QString shape = widgetShape(widget);
    const bool tool = shape == QLatin1String(nurvoShapeToolBtn) || shape == QLatin1String(nurvoShapeTool);
    const QStyle::State state = option->state;

    // State, direction, size, palette and tool shape all alter the picture, so all are in the key.
    // Anything new that affects the drawing must be added too, or an old arrow will be shown.
    const QString key = QString::asprintf("%s-%s-%d-%d-%d-%lld%d", "$nurvo_ia", metaObject()->className(), int(state),
                                          int(element), size, static_cast<long long>(option->palette.cacheKey()),
                                          tool ? 1 : 0);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        const int s = size & ~1;
        QImage image(s, s, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // For a down arrow of size 13: s = 12, half = 6, b = 2 and e = 10, so the corners are
        // (2,6), (6,10) and (10,6). The bounds centre on (6,8), the shift is (-1,-3), and the
        // triangle ends up as (1,3), (5,7) and (9,3).
        const int half = size / 2;
        const int b = size / 5;
        const int e = s - b;
        QPolygon triangle;
        switch (element) {
        case PE_IndicatorArrowDown:
            // Tool buttons show a right-angled triangle with its square corner at the lower right
            // instead of a downward point.
            if (tool)
                triangle << QPoint(b, e) << QPoint(e, b) << QPoint(e, e);
            else
                triangle << QPoint(b, half) << QPoint(half, e) << QPoint(e, half);
            break;
        case PE_IndicatorArrowLeft:
            triangle << QPoint(b, half) << QPoint(half, b) << QPoint(half, e);
            break;
        case PE_IndicatorArrowRight:
            triangle << QPoint(e, half) << QPoint(half, b) << QPoint(half, e);
            break;
        default:
            triangle << QPoint(b, half) << QPoint(half, b) << QPoint(e, half);
        }
        const QRect bounds = triangle.boundingRect();
        triangle.translate((half - 1) - (bounds.left() + bounds.right()) / 2,
                           (half - 1) - (bounds.top() + bounds.bottom()) / 2);

        const bool enabled = state & State_Enabled;
        const bool lit = state & (State_MouseOver | State_Selected);
        const QPalette& palette = option->palette;
        const ExtendedPalette* theme = extendedPalette();
        QColor colour = lit ? theme->getColor(Skin::IndicatorArrowHidhlight, palette.color(QPalette::HighlightedText))
                            : theme->getColor(Skin::IndicatorArrowBase, palette.color(QPalette::Dark));
        // Set last because being disabled overrides the lit colour chosen above.
        if (!enabled)
            colour = theme->getColor(Skin::IndicatorArrowDisabled, palette.color(QPalette::HighlightedText));
        QPainter imagePainter(&image);
        imagePainter.setPen(colour);
        imagePainter.setBrush(colour);
        imagePainter.drawPolygon(triangle, Qt::OddEvenFill);
        // Retraces the polygon's first edge in the shadow colour, so the order in which the
        // corners were added decides which side is shaded. For the tool button's down arrow that
        // is the slope.
        if (enabled && !lit && tool) {
            const QColor shadow = theme->getColor(Skin::IndicatorArrowShadow, palette.color(QPalette::Dark));
            imagePainter.setPen(shadow);
            imagePainter.setBrush(shadow);
            imagePainter.drawLine(triangle.point(0), triangle.point(1));
        }
        imagePainter.end();
        pixmap = QPixmap::fromImage(image);
        QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(r.left() + (w - size) / 2, r.top() + (h - size) / 2, pixmap);
}

// Builds a tree branch from up to three dotted lines that meet at (mx, my), then lays the expander
// box over the crossing if the item has children. The box has to come last, since its filled
// square hides the lines beneath it.
void NurvoStyle::drawBranch(const QStyleOption* option, QPainter* painter, const QColor& alphaText) const
{
    const QRect& r = option->rect;
    const QStyle::State state = option->state;
    const int mx = r.left() + r.width() / 2;
    const int my = r.top() + r.height() / 2;
    const QBrush lines(alphaText, Qt::Dense4Pattern);

    if (state & State_Item) {
        // The line runs from the crossing toward the item, which lies to the left in a
        // right-to-left view.
        if (option->direction == Qt::RightToLeft)
            painter->fillRect(cornerRect(r.left(), my, mx - 1, my), lines);
        else
            painter->fillRect(cornerRect(mx, my, r.right(), my), lines);
    }
    if (state & State_Sibling)
        painter->fillRect(cornerRect(mx, my, mx, r.bottom()), lines);
    // The upward line ends at my - 1, just above the row where the other lines begin.
    if (state & (State_Open | State_Children | State_Item | State_Sibling))
        painter->fillRect(cornerRect(mx, r.top(), mx, my - 1), lines);
    if (!(state & State_Children))
        return;

    const int cx = (r.left() + r.right()) / 2;
    const int cy = (r.top() + r.bottom()) / 2;
    // At scale 1 the radius is 3 and the stroke runs along cx - 3 and cx + 5, nine pixels in all
    // with the centre at cx + 1. That is why the signs are centred on + 1. With k = 2 the minus
    // covers cx - 1 to cx + 3.
    const int radius = int(3 * uiScale_);
    const int k = (radius + 1) / 2;
    const PainterIsolation guard(painter, false);
    painter->setPen(alphaText);
    painter->setBrush(option->palette.brush(QPalette::Base));
    painter->drawRect(cornerRect(cx - radius, cy - radius, cx + radius + 1, cy + radius + 1));
    painter->drawLine(cx + 1 - k, cy + 1, cx + 1 + k, cy + 1);
    // The upright stroke turns the minus into a plus, so only closed branches show a plus.
    if (!(state & State_Open))
        painter->drawLine(cx + 1, cy + 1 - k, cx + 1, cy + 1 + k);
}

void NurvoStyle::drawMenuCheckMark(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* item = optionAs<QStyleOptionMenuItem>(option, 1);
    if (!item) {
        QCommonStyle::drawPrimitive(PE_IndicatorMenuCheckMark, option, painter, widget);
        return;
    }
    if (!item->checked)
        return;
    const QRect& r = option->rect;
    const QPalette& palette = option->palette;
    const double scale = uiScale_;

    // Entries of a combo box and members of an exclusive group get the round dot further down;
    // other checkable items get the tick.
    if (!qobject_cast<const QComboBox*>(widget) && item->checkType != QStyleOptionMenuItem::Exclusive) {
        // A tick of short vertical strokes: down to the middle, then up again.
        const int w = r.width();
        // At scale 1 the size is 7 unless the column is narrower. The strokes then start at y0, y0
        // + 1 and y0 + 2, and continue from y0 + 1 up to y0 - 2: three columns down, four up. Each
        // reaches t = 2 pixels below its start, which gives the tick its thickness.
        const int size = std::min(int(7 * scale), w);
        const int x = r.left() + (w - size) / 2 + 1;
        const int y0 = int(r.top() + (r.height() - size) / 2 + 3 * scale);
        const int t = int(2 * scale);
        const PainterIsolation guard(painter, false);
        painter->setPen(palette.color((option->state & State_On) ? QPalette::HighlightedText : QPalette::Text));
        int i = 0;
        for (; i < size / 2; ++i)
            painter->drawLine(QLineF(x + i, y0 + i, x + i, y0 + i + t));
        int y = size < 2 ? y0 - 2 : y0 + size / 2 - 2;
        for (; i < size; ++i, --y)
            painter->drawLine(QLineF(x + i, y, x + i, y + t));
        return;
    }
    const PainterIsolation guard(painter, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(
        palette.brush((option->state & State_MouseOver) ? QPalette::HighlightedText : QPalette::ButtonText));
    painter->setRenderHint(QPainter::Antialiasing, true);
    // At scale 1 a circle 4 pixels across, centred one pixel right of and below the middle of the
    // rectangle.
    const int d = int(2 * scale);
    painter->drawEllipse(QRect((r.left() + r.right()) / 2 + 1 - d, (r.top() + r.bottom()) / 2 + 1 - d, 2 * d, 2 * d));
}

// Paints the grip as a column of small pictures in a horizontal bar or a row of them in a vertical
// one. The finished handle, background included, is cached by its state, direction, palette and
// size.
void NurvoStyle::drawToolBarHandle(const QStyleOption* option, QPainter* painter, const QWidget* widget,
                                   const QColor& corner) const
{
    const QRect& r = option->rect;
    const int w = r.width();
    const int h = r.height();
    const auto* complex = qstyleoption_cast<const QStyleOptionComplex*>(option);
    const QString key = QString::asprintf("%s-%d-%d-%d-%lld-%dx%d", "toolbarhandle", int(option->state),
                                          int(option->direction), complex ? int(complex->activeSubControls) : 0,
                                          static_cast<long long>(option->palette.cacheKey()), w, h);
    // When the cache is switched off it is neither read nor filled, and the handle is rendered
    // anew each time.
    const bool cached = !noPixmapCache();
    QPixmap pixmap;
    if (!cached || !QPixmapCache::find(key, &pixmap)) {
        // A pixmap without width or height is null and cannot be painted on, so each side is at
        // least 1.
        pixmap = QPixmap(std::max(w, 1), std::max(h, 1));
        pixmap.fill(Qt::transparent);
        QPainter pixmapPainter(&pixmap);
        pixmapPainter.fillRect(pixmap.rect(),
                               option->palette.brush(widget ? widget->backgroundRole() : QPalette::Window));

        const QLatin1String name("skin/toolbar-handle.png");
        // The theme's own file comes first and the built-in resource second. If neither loads, the
        // handle is just its background.
        QImage handle(StyleManager::realName(name));
        if (handle.isNull())
            handle = QImage(QLatin1String(":/Styles/NurvoStyle/") + name);
        if (!handle.isNull()) {
            // Entries 1 to 3 of the grip's colour table follow the palette.
            QColor shade = corner;
            shade.setAlpha(170);
            const QColor light = option->palette.color(QPalette::Light);
            const QRgb entries[] = {shade.rgba(), mixColors(shade, light, 50).rgba(), light.rgba()};
            // Index 0 is left alone. An image without a colour table reports a count of 0, so the
            // loop does nothing and the picture keeps its own colours.
            for (int i = 1; i <= 3 && i < handle.colorCount(); ++i)
                handle.setColor(i, entries[i - 1]);
            const int inset = widgetShape(widget) == QLatin1String(nurvoShapeToolBar) ? 1 : 3;
            const int iw = handle.width();
            const int ih = handle.height();
            if (option->state & State_Horizontal) {
                // Only whole pictures are used and what is left over is split between both ends: a
                // height of 30 with pictures of 4 gives 7 of them, starting at row 1. A handle
                // shorter than one picture shows none.
                const int n = h / ih;
                for (int i = 0; i < n; ++i)
                    pixmapPainter.drawImage(inset, i * ih + (h - n * ih) / 2, handle);
            } else {
                const int n = w / iw;
                for (int i = 0; i < n; ++i)
                    pixmapPainter.drawImage(i * iw + (w - n * iw) / 2, inset, handle);
            }
        }
        // The painter must let go of the pixmap before it is handed to the cache and shared.
        pixmapPainter.end();
        if (cached)
            QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(r.topLeft(), pixmap);
}

} // namespace Style
} // namespace Nurvo
