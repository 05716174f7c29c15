/*
 * Paints tab bar tabs for the skinned style and works out where their text and icon go. A whole
 * tab is issued as a shape request followed by a label request, so the label lands on top of the
 * shape. The shape branch paints the triangular shapes and leaves rounded ones untouched. The
 * label branch takes its rectangles from the layout method, which for vertical tabs answers in an
 * upright coordinate system that the painter must first be rotated into. Layout and drawing ask
 * for the icon with the same size, mode and state, so the space reserved matches what is painted.
 */
#include "style/skinned/NurvoStyle.h"

#include "style/skinned/PainterIsolation.h"
#include "style/skinned/StyleDrawing_p.h"
#include "style/themes/ExtendedPalette.h"
#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include <QPainter>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace Nurvo {
namespace Style {

namespace {

bool isTriangular(QTabBar::Shape shape)
{
    return shape == QTabBar::TriangularNorth || shape == QTabBar::TriangularSouth
        || shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
}

bool isSouth(QTabBar::Shape shape) { return shape == QTabBar::RoundedSouth || shape == QTabBar::TriangularSouth; }
bool isWest(QTabBar::Shape shape) { return shape == QTabBar::RoundedWest || shape == QTabBar::TriangularWest; }
bool isEast(QTabBar::Shape shape) { return shape == QTabBar::RoundedEast || shape == QTabBar::TriangularEast; }
bool isVertical(QTabBar::Shape shape) { return isWest(shape) || isEast(shape); }

// A lone tab counts as first too, so it gets the same left edge treatment as the first of several.
bool isFirst(const QStyleOptionTab& tab)
{
    return tab.position == QStyleOptionTab::Beginning || tab.position == QStyleOptionTab::OnlyOneTab;
}

QIcon::Mode iconMode(const QStyleOptionTab& tab)
{
    return tab.state.testFlag(QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
}

QIcon::State iconState(const QStyleOptionTab& tab)
{
    return tab.state.testFlag(QStyle::State_Selected) ? QIcon::On : QIcon::Off;
}

// The size a tab's icon is asked for: the option's, or the small icon size when the option
// leaves it open (a side below 0). The label draws at the same size the layout reserved.
QSize iconRequest(const QStyleOptionTab& tab, const QStyle& style)
{
    if (tab.iconSize.width() >= 0 && tab.iconSize.height() >= 0)
        return tab.iconSize;
    const int extent = style.pixelMetric(QStyle::PM_SmallIconSize);
    return QSize(extent, extent);
}

// A tab option of any accepted version as a full one: the fields an older option does not
// carry take Qt's defaults.
QStyleOptionTab completeTab(const QStyleOptionTab& tab)
{
    QStyleOptionTab full(tab);
    // An unset size is invalid (-1 by -1), which sends iconRequest to the small icon size.
    if (tab.version < 2)
        full.iconSize = QSize();
    if (tab.version < 3) {
        full.leftButtonSize = QSize();
        full.rightButtonSize = QSize();
        full.documentMode = false;
    }
    return full;
}

// The fill of the selected tab: the tab bar's "ActiveTabColor" when it has one (anything that
// does not convert gives an invalid colour), else the window colour.
QColor selectedFill(const QStyleOption& option, const QWidget* widget)
{
    const QVariant value = widget ? widget->property("ActiveTabColor") : QVariant();
    if (!value.isValid())
        return option.palette.color(QPalette::Window);
    return value.value<QColor>();
}

} // namespace

void NurvoStyle::drawTabElement(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget, const ControlColors&) const
{
    switch (element) {
    case CE_TabBarTab: {
        const auto* tab = optionAs<QStyleOptionTab>(option, 3);
        if (!tab)
            return;
        if (!isTriangular(tab->shape) || !tab->state.testFlag(State_Selected)) {
            drawControl(CE_TabBarTabShape, tab, painter, widget);
            drawControl(CE_TabBarTabLabel, tab, painter, widget);
            return;
        }
        // The selected triangular tab has a bold label, re-elided for that font.
        PainterIsolation guard(painter, true);
        QFont bold = painter->font();
        bold.setWeight(QFont::Bold);
        painter->setFont(bold);
        const auto* bar = qobject_cast<const QTabBar*>(widget);
        // Without a tab bar there is no full text or elide mode to ask for, so the option's text
        // is drawn in bold as it came.
        if (!bar) {
            drawControl(CE_TabBarTabShape, tab, painter, widget);
            drawControl(CE_TabBarTabLabel, tab, painter, widget);
            return;
        }
        QStyleOptionTab elided(*tab);
        const int width = subElementRect(SE_TabBarTabText, tab, widget).width();
        // Eliding starts again from the bar's own text, because the option's may already be
        // shortened for the normal font. The text is that of the current index, which relies on
        // the selected option being the current tab.
        elided.text = QFontMetrics(bold).elidedText(bar->tabText(bar->currentIndex()), bar->elideMode(), width,
                                                    Qt::TextShowMnemonic);
        drawControl(CE_TabBarTabShape, &elided, painter, widget);
        drawControl(CE_TabBarTabLabel, &elided, painter, widget);
        return;
    }
    case CE_TabBarTabShape: {
        const auto* tab = optionAs<QStyleOptionTab>(option);
        if (!tab || !isTriangular(tab->shape))
            return;
        const QTabBar::Shape shape = tab->shape;
        const bool selected = tab->state.testFlag(State_Selected);
        const bool first = isFirst(*tab);
        QRect r = tab->rect;
        const QTabWidget* tabWidget = qobject_cast<const QTabWidget*>(widget);
        // The widget may be the tab widget itself or a tab bar whose parent is one.
        if (!tabWidget && widget)
            tabWidget = qobject_cast<const QTabWidget*>(widget->parentWidget());
        if (tabWidget) {
            const QMargins margins = tabWidget->contentsMargins();
            r.setTop(r.top() + margins.top());
            if (first)
                r.setLeft(r.left() + margins.left());
        }

        PainterIsolation guard(painter, false);
        const bool north = !isSouth(shape) && !isVertical(shape);
        if (north)
            r.setBottom(r.bottom() - 1);
        painter->setClipRect(r);

        // The side facing the pane is pushed out of the clip, so it stays open.
        QRect d;
        if (north) {
            const QString skin = widget ? widget->property(nurvoShapeProperty).toString() : QString();
            // This comes after the clip is set, so the left outline falls one pixel outside it and
            // vanishes.
            if (first && (skin == QLatin1String("BorderOver") || skin == QLatin1String("BorderNone")))
                r.setLeft(r.left() - 1);
            // drawRect paints one pixel beyond the width and height it is given. For an 80 by 24
            // tab at the origin, r ends at row 22 and the outline spans columns 0 to 79 and rows 0
            // to 23: the right edge shows, row 23 is clipped away. The other shapes shift d
            // likewise towards their own pane side.
            d = r.adjusted(0, 0, -1, 0);
        } else if (isSouth(shape)) {
            d = r.adjusted(0, -1, -1, -1);
        } else if (isWest(shape)) {
            d = r.adjusted(0, 0, 0, -1);
        } else {
            d = r.adjusted(-1, 0, -1, -1);
        }

        const QPalette& palette = tab->palette;
        const ExtendedPalette* theme = extendedPalette();
        const QColor lineHighlight = theme->getColor(Skin::TabLineHighlight, palette.color(QPalette::Dark));
        const QColor lineShadow = theme->getColor(Skin::TabLineShadow, palette.color(QPalette::Light));
        const QColor tabFill = theme->getColor(Skin::TabShadow, palette.color(QPalette::Mid));
        painter->setPen(selected ? lineHighlight : lineShadow);
        painter->setBrush(selected ? selectedFill(*tab, widget) : tabFill);
        painter->drawRect(d);

        // Unselected tabs close the pane side with a line in the selected tab's outline colour, so
        // the line runs along the row and breaks at the selected tab. It uses r, not d, to stay
        // inside the clip.
        if (!selected) {
            painter->setPen(lineHighlight);
            if (north)
                painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            else if (isSouth(shape))
                painter->drawLine(r.left(), r.top(), r.right(), r.top());
            else if (isWest(shape))
                painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
            else
                painter->drawLine(r.left(), r.top(), r.left(), r.bottom());
        }
        return;
    }
    case CE_TabBarTabLabel: {
        const auto* given = optionAs<QStyleOptionTab>(option);
        if (!given)
            return;
        const QStyleOptionTab tab = completeTab(*given);
        int alignment = Qt::AlignCenter | Qt::TextShowMnemonic;
        // The ampersand is still removed from the text, but no underline is drawn.
        if (!proxy()->styleHint(SH_UnderlineShortcut, option, widget))
            alignment |= Qt::TextHideMnemonic;

        const bool vertical = isVertical(tab.shape);
        if (vertical) {
            painter->save();
            const QRect& rect = tab.rect;
            // right() and bottom() are the last pixel inside, hence the + 1. With a rect at (10,
            // 20), 30 wide and 100 high, East puts the origin at (40, 20) and text runs downwards;
            // West puts it at (10, 120) and text runs upwards.
            if (isEast(tab.shape)) {
                painter->translate(rect.right() + 1, rect.top());
                painter->rotate(90);
            } else {
                painter->translate(rect.left(), rect.bottom() + 1);
                painter->rotate(-90);
            }
        }

        QRect textRect;
        QRect iconRect;
        tabLayout(&tab, widget, &textRect, &iconRect);
        if (!tab.icon.isNull()) {
            const QPixmap pixmap = tab.icon.pixmap(iconRequest(tab, *this), iconMode(tab), iconState(tab));
            painter->drawPixmap(iconRect.topLeft(), pixmap);
        }
        proxy()->drawItemText(painter, textRect, alignment, tab.palette, tab.state.testFlag(State_Enabled),
                              tab.text, QPalette::WindowText);

        if (vertical)
            painter->restore();
        return;
    }
    default:
        return;
    }
}

// Both results are computed left to right and mirrored at the end for horizontal tabs. iconRect is
// left unwritten when the tab has no icon, so callers must check the icon before using it.
void NurvoStyle::tabLayout(const QStyleOptionTab* tab, const QWidget* widget, QRect* textRect,
                           QRect* iconRect) const
{
    // The qualified calls skip virtual dispatch, so overrides in a subclass do not affect these
    // metrics.
    int vShift = NurvoStyle::pixelMetric(PM_TabBarTabShiftVertical, tab, widget);
    const int hShift = NurvoStyle::pixelMetric(PM_TabBarTabShiftHorizontal, tab, widget);
    const int hPad = NurvoStyle::pixelMetric(PM_TabBarTabHSpace, tab, widget) / 2;
    const int vPad = NurvoStyle::pixelMetric(PM_TabBarTabVSpace, tab, widget) / 2;

    const bool vertical = isVertical(tab->shape);
    const bool triangular = isTriangular(tab->shape);
    QRect tr = vertical ? QRect(0, 0, tab->rect.height(), tab->rect.width()) : tab->rect;
    const int least = triangular ? 2 : hPad;

    if (isSouth(tab->shape))
        vShift = -vShift;
    // Moving only the top by vShift moves the centre by half of it. With vShift 2 and vPad 3 the
    // top goes up 1 and the bottom down 3, so content sits 1 lower; a selected rounded tab takes
    // the shift back and stays centred.
    tr.adjust(0, vShift - vPad, 0, vPad);
    if (!triangular && tab->state.testFlag(State_Selected)) {
        tr.setTop(tr.top() - vShift);
        tr.setRight(tr.right() - hShift);
    }

    const int u = int(4 * StyleManager::StyleScale());
    // Space needed at one end of the tab: a gap, or a gap on both sides of the button. At scale 1
    // that is 4 without a button and 24 with one 16 wide. Vertical tabs count the height, which
    // runs along their text.
    auto extra = [&](QSize button) {
        if (button.isEmpty())
            return u;
        return 2 * u + (vertical ? button.height() : button.width());
    };
    int leftExtra = extra(tab->leftButtonSize);
    const int rightExtra = extra(tab->rightButtonSize);

    if (!tab->icon.isNull()) {
        // The real icon can be smaller than the requested size, and the text should follow what is
        // actually drawn.
        const QSize actual = tab->icon.actualSize(iconRequest(*tab, *this), iconMode(*tab), iconState(*tab));
        // The + 1 offsets the rounding down: for rows 0 to 23 and a 16 high icon, 11 - 8 + 1 gives
        // 4, leaving four rows free above and below.
        QRect icon(tr.left() + leftExtra, (tr.top() + tr.bottom()) / 2 - actual.height() / 2 + 1, actual.width(),
                   actual.height());
        // Vertical rectangles lie in the rotated system, where mirroring inside tab->rect would
        // misplace them.
        if (!vertical)
            icon = visualRect(tab->direction, tab->rect, icon);
        *iconRect = icon;
        leftExtra += icon.width() + u;
    }

    // The padding is a minimum, not an addition. At scale 1 with no button, a 16 wide icon starts
    // the text at 4 + 16 + 4 = 24, and a padding of 10 changes nothing; without the icon, the 10
    // wins over 4.
    tr.setLeft(tr.left() + std::max(leftExtra, least));
    tr.setRight(tr.right() - std::max(rightExtra, least));
    if (!vertical)
        tr = visualRect(tab->direction, tab->rect, tr);
    *textRect = tr;
}

} // namespace Style
} // namespace Nurvo
