/*
 * Paints one menu entry from back to front within the option's rectangle. A separator is finished
 * first and returns. Other entries get their background, then a check mark or the frame of a
 * checked icon, the icon, the text with its shortcut, and the submenu arrow. The boxes for these
 * are computed for left-to-right layouts and mirrored by visualRect. The icon column depends on
 * the widget's shape property, and the text begins just after it, so a change to the column width
 * moves both.
 */
#include "style/skinned/NurvoStyle.h"

#include "style/skinned/PainterIsolation.h"
#include "style/skinned/StyleDrawing_p.h"
#include "style/themes/ExtendedPalette.h"
#include "style/themes/StyleIcons.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace Nurvo {
namespace Style {

namespace {

// Menus of tool buttons and icon menus have a wider icon column, sized by the small icon.
bool isToolMenu(const QWidget* widget)
{
    // Without a widget there is no shape to read, and the entry is laid out as in an ordinary
    // menu.
    if (!widget)
        return false;
    const QString shape = widget->property(nurvoShapeProperty).toString();
    return shape == QLatin1String("ToolType") || shape == QLatin1String("ToolButton")
        || shape == QLatin1String("IconMenu");
}

} // namespace

void NurvoStyle::drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget,
                              const ControlColors&) const
{
    const auto* item = optionAs<QStyleOptionMenuItem>(option);
    if (!item)
        return;
    PainterIsolation guard(painter, false);
    const QPalette& palette = item->palette;
    const QColor normalText = palette.color(QPalette::ButtonText);
    const QColor plainBackground = palette.color(QPalette::Window).lighter(103);
    const QRect& rect = item->rect;
    const double s = uiScale_;

    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->fillRect(rect, plainBackground);
        const int m = int(5 * s);
        int cw = 0;
        if (!item->text.isEmpty()) {
            // The caption's font must not outlive the item: the next items draw their
            // shortcuts in the menu's font.
            PainterIsolation font(painter, true);
            painter->setFont(item->font);
            // The qualified call skips virtual dispatch, so an override in a derived or proxy
            // style is not used for the caption.
            NurvoStyle::drawItemText(painter, rect.adjusted(m, 0, -m, 0), Qt::AlignLeft | Qt::AlignVCenter, palette,
                                     true, item->text, QPalette::Text);
            // Reserves the caption and one margin. At scale 1, with a caption 40 wide in columns 0
            // to 199, cw is 45 and the line runs from 50 to 194. Without a caption cw stays 0 and
            // the line runs from margin to margin.
            cw = item->fontMetrics.horizontalAdvance(item->text) + m;
        }
        painter->setPen(mixColors(palette.color(QPalette::Disabled, QPalette::Window),
                                  palette.color(QPalette::Disabled, QPalette::WindowText), 50));
        const int y = (rect.top() + rect.bottom()) / 2;
        if (item->direction == Qt::RightToLeft)
            painter->drawLine(rect.left() + m, y, rect.right() - m - cw, y);
        else
            painter->drawLine(rect.left() + m + cw, y, rect.right() - m, y);
        return;
    }

    const bool enabled = item->state.testFlag(State_Enabled);
    const bool selected = item->state.testFlag(State_Selected);
    // A disabled entry can be selected but is not highlighted: it keeps the plain background and
    // the normal text colour.
    const bool highlighted = enabled && selected;
    const bool checkable = item->checkType != QStyleOptionMenuItem::NotCheckable;
    const bool toolMenu = isToolMenu(widget);
    const ExtendedPalette* theme = extendedPalette();

    painter->fillRect(rect, highlighted ? theme->getColor(Skin::MenuItemHighlight, palette.color(QPalette::Dark))
                                        : plainBackground);

    // A mark is drawn only where there is no icon. With an icon, the checked state is shown by the
    // frame further down, so an entry never gets both.
    if (checkable && item->icon.isNull()) {
        const int mid = (rect.top() + rect.bottom()) / 2;
        // At scale 1 the box is 13 pixels square and starts 6 rows above the middle, so it has 6
        // rows on either side of it.
        const int side = int(12 * s + 1);
        const QRect box(int(rect.left() + 2 * s), int(mid - 6 * s), side, side);
        QStyleOptionMenuItem mark(*item);
        mark.rect = visualRect(item->direction, rect, box);
        // The highlight is passed on as hover, in a copy, since the caller's option is const.
        if (highlighted)
            mark.state |= State_MouseOver;
        drawPrimitive(PE_IndicatorMenuCheckMark, &mark, painter, widget);
    }

    const int smallIcon = pixelMetric(PM_SmallIconSize, option, widget);
    if (checkable && item->checked && !item->icon.isNull()) {
        PainterIsolation frame(painter, false);
        const int iw = toolMenu ? std::max(item->maxIconWidth - int(4 * s), smallIcon) : item->maxIconWidth;
        QRect square = visualRect(item->direction, rect,
                                  QRect(rect.left(), rect.top() + (rect.height() - iw) / 2, iw, iw));
        // A column wider than the row is high would push the square out of the entry: 24 pixels in
        // a row of 20 start at -2 and are cut to rows 0 to 19.
        square = square.intersected(rect);
        const QColor highlight = theme->getColor(Skin::ToolButtonHighlight, palette.color(QPalette::Dark));
        QColor fill = mixColors(palette.color(QPalette::Window), highlight, 85);
        // Half transparent on a selected entry, so that the background filled in earlier shows
        // through.
        fill.setAlphaF(selected ? 0.5 : 1.0);
        painter->setBrush(fill);
        painter->setPen(mixColors(palette.color(QPalette::Window), highlight, 40));
        const int inset = int(s);
        painter->drawRect(square.adjusted(inset, inset, -inset, -inset));
    }

    // With scale 1, maxIconWidth 20 and small icons of 16, a tool menu gets a column of 16 and
    // another menu one of 20. The lower limits keep a column even when no entry has an icon.
    const int cw = toolMenu ? std::max(item->maxIconWidth - int(4 * s), smallIcon)
                            : std::max(item->maxIconWidth, int(14 * s));
    const QRect column = visualRect(item->direction, rect, QRect(rect.left(), rect.top(), cw, rect.height()));

    if (!item->icon.isNull()) {
        const QIcon::Mode mode = !enabled ? QIcon::Disabled : selected ? QIcon::Active : QIcon::Normal;
        const QIcon::State state = checkable && item->checked ? QIcon::On : QIcon::Off;
        const QPixmap pixmap = item->icon.pixmap(smallIcon, mode, state);
        // Pixmap sizes are in device pixels, so they are divided by the ratio: 32 pixels at ratio
        // 2 take up 16, and centring would be off without this.
        QRect place(QPoint(0, 0), pixmap.size() / pixmap.devicePixelRatio());
        place.moveCenter(column.center());
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPixmap(place.topLeft(), pixmap);
    }

    painter->setPen(highlighted ? palette.color(QPalette::HighlightedText) : normalText);

    if (!item->text.isEmpty()) {
        PainterIsolation caption(painter, true);
        const int xm = int(3 * s + cw);
        const int vm = int(2 * s);
        // In an entry 200 wide at scale 1, with cw 20 and tabWidth 50, the text starts at 23 and
        // is 113 wide, ending at 135. The shortcut rectangle below starts at that column and takes
        // the remaining space up to the right edge.
        const QRect textRect(rect.left() + xm, rect.top() + vm,
                             rect.width() - xm - int(15 * s) - item->tabWidth + 1, rect.height() - 2 * vm);
        const QRect visualText = visualRect(item->direction, rect, textRect);
        int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
        if (!NurvoStyle::styleHint(SH_UnderlineShortcut, option, widget))
            flags |= Qt::TextHideMnemonic;

        QString text = item->text;
        // Without a tab the result is -1 and the whole text is the caption. Otherwise the part
        // after the tab is drawn here and cut off, so it is not drawn again below.
        const int tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0) {
            // The shortcut column keeps the menu's font.
            const QRect shortcut(QPoint(textRect.right(), textRect.top()), QPoint(rect.right(), textRect.bottom()));
            painter->drawText(visualRect(item->direction, rect, shortcut), flags, text.mid(tab + 1));
            text = text.left(tab);
        }
        QFont font = item->font;
        if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
            font.setWeight(QFont::Bold);
        painter->setFont(font);
        painter->drawText(visualText, flags, text);
    }

    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        const int h = rect.height();
        // For a row 22 high the arrow's square is 9 wide, starts 7 rows down and ends 8 pixels
        // before the right edge. These distances do not follow the scale, only the row height.
        const int dim = (h - 4) / 2;
        const QRect square(rect.right() - 7 - dim, rect.top() + h / 2 - (h - 4) / 4, dim, dim);
        QStyleOptionMenuItem arrow(*item);
        arrow.rect = visualRect(item->direction, rect, square);
        // visualRect mirrors the place of the arrow but not its shape, so the direction is chosen
        // separately.
        drawPrimitive(item->direction == Qt::RightToLeft ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight, &arrow,
                      painter, widget);
    }
}

} // namespace Style
} // namespace Nurvo
