/*
 * Tells Qt how large the skinned controls are, where their parts lie, how they behave and which
 * icons stand for the standard pictures. pixelMetric turns design lengths into pixels with
 * uiScale_, and sizeFromContents and subElementRect build on those metrics, often through proxy()
 * so that a wrapping style can override them. Some numbers, such as the layout margins and
 * spacings, stay in plain pixels at every scale. Widgets are told apart by the string from
 * widgetShape, and requests that no case answers go to QCommonStyle. The painting code reads some
 * of the same metrics, so a length changed here can move what is drawn.
 */
#include "style/skinned/NurvoStyle.h"

#include "style/skinned/StyleDrawing_p.h"
#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QStyleOption>
#include <QTabBar>

namespace Nurvo {
namespace Style {

namespace {

// Design lengths follow the interface scale, truncated toward zero.
int scaled(double value, double scale) { return int(value * scale); }
// Scroll-bar extents and a few heights must be odd so that arrows and grips have a centre pixel.
int oddScaled(double value, double scale) { return int(value * scale) | 1; }

bool isRoundedTab(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedNorth || shape == QTabBar::RoundedSouth || shape == QTabBar::RoundedWest
        || shape == QTabBar::RoundedEast;
}

bool isTriangularTab(QTabBar::Shape shape)
{
    return shape == QTabBar::TriangularNorth || shape == QTabBar::TriangularSouth
        || shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
}

// A tab length by the shape's family; `other` also without a tab option.
int byTabShape(const QStyleOption* option, int rounded, int triangular, int other)
{
    const auto* tab = optionAs<QStyleOptionTab>(option);
    if (tab && isRoundedTab(tab->shape))
        return rounded;
    // The two families cover the eight QTabBar shapes between them, so with a tab option present
    // one of the two tests succeeds.
    if (tab && isTriangularTab(tab->shape))
        return triangular;
    return other;
}

bool hasTickMarks(const QStyleOption* option)
{
    const auto* slider = optionAs<QStyleOptionSlider>(option);
    // Marks on either side are enough; sizeFromContents later adds the tick offset once for each
    // side that has them.
    return slider && (slider->tickPosition & (QSlider::TicksAbove | QSlider::TicksBelow));
}

// The shapes whose buttons are drawn as their icon alone.
bool isIconButtonShape(const QString& shape)
{
    return shape == QLatin1String(nurvoShapeNone) || shape == QLatin1String(nurvoShapeTool)
        || shape == QLatin1String(nurvoShapeToolBtn) || shape == QLatin1String(nurvoShapeAbout);
}

// Differs from isIconButtonShape in taking icon menus and leaving out the None and About shapes;
// menuItemSize uses it to choose the width of the icon column.
bool hasIconColumnShape(const QString& shape)
{
    return shape == QLatin1String(nurvoShapeTool) || shape == QLatin1String(nurvoShapeToolBtn)
        || shape == QLatin1String(nurvoIconMenu);
}

// The size of a skin picture as the style loads it (already at the interface scale); a missing
// picture measures 0 by 0.
QSize skinSize(const NurvoStyle& style, const char* name)
{
    QPixmap pixmap;
    style.getPixmap(name, pixmap);
    return pixmap.size();
}

// The size across a bar's axis replaced: the height of a horizontal bar, the width of a
// vertical one.
QSize withThickness(QSize size, Qt::Orientation orientation, int thickness)
{
    if (orientation == Qt::Horizontal)
        size.setHeight(thickness);
    else
        size.setWidth(thickness);
    return size;
}

} // namespace

// Products are cut, not rounded: at scale 1.25 the button margin of 6 becomes 7 (from 7.5). Cases
// that return a bare number, such as 1, 2, 9 or 11, do not follow the scale. A case that leaves
// the switch with break ends in the common style's answer.
int NurvoStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const double s = uiScale_;
    switch (metric) {
    case PM_ButtonMargin:
        return scaled(6, s);
    case PM_ButtonDefaultIndicator:
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuBarHMargin:
    case PM_TabBarTabShiftVertical:
    case PM_ToolBarItemMargin:
        return 0;
    case PM_MenuButtonIndicator:
    case PM_TabBarIconSize:
        return scaled(12, s);
    case PM_DefaultFrameWidth:
        // Menus get a frame half as thick in design pixels. Without a widget the cast gives null
        // and the thicker frame applies.
        return qobject_cast<const QMenu*>(widget) ? scaled(1, s) : scaled(2, s);
    case PM_SpinBoxFrameWidth:
    case PM_SplitterWidth:
    case PM_MenuBarPanelWidth:
    case PM_ToolBarItemSpacing:
        return scaled(1, s);
    // For the drag distance, -1 means that a dragged slider does not snap back however far the
    // mouse strays.
    case PM_MaximumDragDistance:
    case PM_LayoutHorizontalSpacing: // -1 makes Qt ask layoutSpacing
    case PM_LayoutVerticalSpacing:
        return -1;
    // Forcing the lowest bit gives 7, 11 and 15 pixels at scale 1, and 9, 15 and 21 at scale 1.5,
    // where the products are odd already.
    case PM_ScrollBarExtent: {
        const QString shape = widgetShape(widget);
        if (shape == QLatin1String(nurvoShapeScrollMini))
            return oddScaled(6, s);
        if (shape == QLatin1String(nurvoShapeScrollMidi))
            return oddScaled(10, s);
        return oddScaled(14, s);
    }
    case PM_ScrollBarSliderMin:
        return oddScaled(18, s);
    case PM_SliderThickness:
        // The margin of one pixel on each side grows with whole scales only: at 1.5 the result is
        // 9 + 2 * 1 = 11, and at 2 it is 12 + 4 = 16.
        return proxy()->pixelMetric(PM_SliderControlThickness, option, widget) + 2 * int(s);
    case PM_SliderControlThickness:
        return scaled(6, s);
    case PM_SliderLength:
        return scaled(26, s);
    case PM_SliderTickmarkOffset:
        return hasTickMarks(option) ? scaled(12, s) : 0;
    case PM_SliderSpaceAvailable:
        // The travel of the handle: the slider's length along its axis less the handle's own
        // length. At scale 1 a horizontal slider 200 pixels wide leaves 200 - 26 = 174. Without a
        // slider option the length is unknown and the answer is 0.
        if (const auto* slider = optionAs<QStyleOptionSlider>(option)) {
            const int length = slider->orientation == Qt::Horizontal ? slider->rect.width() : slider->rect.height();
            return length - proxy()->pixelMetric(PM_SliderLength, option, widget);
        }
        return 0;
    case PM_DockWidgetSeparatorExtent:
        return scaled(6, s);
    case PM_DockWidgetHandleExtent:
        return scaled(20, s);
    case PM_DockWidgetFrameWidth:
        return 1;
    case PM_TabBarTabOverlap:
        return scaled(byTabShape(option, 2, 1, 3), s);
    case PM_TabBarTabHSpace: {
        const auto* tab = optionAs<QStyleOptionTab>(option);
        // The condition groups as (tab && text is empty), so a missing tab option gets the wide
        // space of a tab with text. tabButtonRect halves this value to find where the common style
        // put a button.
        return tab && tab->text.isEmpty() ? scaled(6, s) : scaled(24, s);
    }
    case PM_TabBarTabVSpace:
        return scaled(byTabShape(option, 6, 7, 2), s);
    case PM_TabBarBaseOverlap:
    case PM_DockWidgetTitleMargin:
        return 2;
    case PM_ProgressBarChunkWidth:
    case PM_MenuPanelWidth:
    case PM_MenuBarVMargin:
        return scaled(2, s);
    // The widget's font wins over the option's, and 30 is the floor before scaling. At scale 1.5 a
    // line spacing of 20 gives 30 * 1.5 = 45, and one of 34 gives 51. drawWindowFrame asks with
    // the option alone, so there the option's font decides.
    case PM_TitleBarHeight: {
        int lineSpacing = 30;
        if (widget)
            lineSpacing = widget->fontMetrics().lineSpacing();
        else if (option)
            lineSpacing = option->fontMetrics.lineSpacing();
        return scaled(qMax(30, lineSpacing), s);
    }
    case PM_MenuBarItemSpacing:
    case PM_HeaderMargin:
    case PM_ToolBarSeparatorExtent:
        return scaled(3, s);
    // The four indicator sizes come from the "normal" pictures, which are at the interface scale
    // already and so are not scaled again. drawPrimitive paints the other variants at their own
    // size in the same rectangle, so they must be as large as the normal ones to fit it.
    case PM_IndicatorWidth:
        return skinSize(*this, "skin/checkbox-normal.svg").width();
    case PM_IndicatorHeight:
        return skinSize(*this, "skin/checkbox-normal.svg").height();
    case PM_ExclusiveIndicatorWidth:
        return skinSize(*this, "skin/radiobutton-normal.svg").width();
    case PM_ExclusiveIndicatorHeight:
        return skinSize(*this, "skin/radiobutton-normal.svg").height();
    case PM_MdiSubWindowFrameWidth:
        return scaled(4, s);
    case PM_ToolBarFrameWidth:
        return widgetShape(widget) == QLatin1String(nurvoShapeTopBar) ? 0 : scaled(2, s);
    case PM_ToolBarHandleExtent:
        return scaled(9, s);
    case PM_ToolBarExtensionExtent:
        return scaled(11, s);
    case PM_ToolBarIconSize:
        return scaled(29, s);
    // Without a widget there is no shape to judge by, and the common style answers. menuItemSize
    // uses the result both as the box an icon must fit and as the least width of the icon column.
    case PM_SmallIconSize: {
        if (!widget)
            break;
        const QString shape = widgetShape(widget);
        if (shape == QLatin1String(nurvoIconMenu))
            return scaled(21, s);
        if (shape == QLatin1String(nurvoShapeTool) || shape == QLatin1String(nurvoShapeToolBtn))
            return scaled(29, s);
        return scaled(16, s);
    }
    case PM_SizeGripSize:
        // The picture is already at the scale; the grip is its height less 5 design pixels,
        // and the whole is scaled once more.
        return scaled(skinSize(*this, "skin/statusbar-resizeico.png").height() - 5, s);
    case PM_MessageBoxIconSize:
        return scaled(32, s);
    case PM_LayoutLeftMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutBottomMargin: {
        // The option's window flag takes precedence; the widget is consulted only when there is no
        // option, and with neither the margin is 9.
        const bool window = option ? option->state.testFlag(State_Window) : widget && widget->isWindow();
        return window ? 11 : 9;
    }
    default:
        break;
    }
    return QCommonStyle::pixelMetric(metric, option, widget);
}

// Works in two stages: the common style measures first, then the switch corrects that size or
// replaces it. Push buttons and menu items skip the first stage because their sizes start from
// contentsSize instead; a menu item without its proper option asks the common style in its own
// case.
QSize NurvoStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                   const QWidget* widget) const
{
    const double s = uiScale_;
    QSize size;
    if (type == CT_HeaderSection && optionAs<QStyleOptionHeader>(option)) {
        // Sections are measured as if they had no icon.
        QStyleOptionHeader header = *static_cast<const QStyleOptionHeader*>(option);
        // Only the local copy loses its icon; the caller's option still has it for drawing.
        header.icon = QIcon();
        size = QCommonStyle::sizeFromContents(type, &header, contentsSize, widget);
    } else if (type != CT_PushButton && type != CT_MenuItem) {
        size = QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
    }

    switch (type) {
    case CT_PushButton: {
        const QString shape = widgetShape(widget);
        // At scale 1, contents 40 wide with text become 40 + 10 + 10 + 10 = 70. A button of the
        // left or right shape has 1 instead of 10 on one side, giving 61, so that joined buttons
        // sit close.
        int width = contentsSize.width();
        const auto* button = qobject_cast<const QPushButton*>(widget);
        if (button && !button->text().isEmpty())
            width = int(contentsSize.width() + 10 * s);
        width += shape == QLatin1String(nurvoShapeLeft) ? scaled(1, s) : scaled(10, s);
        width += shape == QLatin1String(nurvoShapeRight) ? scaled(1, s) : scaled(10, s);
        // The height ignores the contents altogether: 19 pixels at scale 1 and 27 at 1.5. A taller
        // font or icon does not raise it. The width never falls below 50 design pixels.
        return QSize(qMax(width, scaled(50, s)), oddScaled(18, s));
    }
    case CT_ToolButton: {
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        if (!button || !isIconButtonShape(widgetShape(widget)))
            return size;
        // A skinned tool button is exactly as big as its icon.
        const QIcon icon = button->icon();
        // With no icon there is nothing to measure: a button with text keeps the common size, and
        // one without text takes the icon size set on it.
        if (icon.isNull())
            return button->text().isEmpty() ? button->iconSize() : size;
        // actualSize never exceeds the box it is given, so a box of 512 by 512 lets a smaller icon
        // report its natural size. polish requests the icon size with the same box; keep the two
        // alike, or button and icon differ in size.
        const QSize natural = icon.actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off);
        return natural.isValid() ? natural : button->iconSize();
    }
    case CT_ComboBox:
        // The common width stays, while the height is fixed: 19 at scale 1, and 28 made odd to 29
        // at scale 1.5.
        return QSize(size.width(), oddScaled(19, s));
    case CT_SpinBox:
        return QSize(size.width(), oddScaled(18, s));
    case CT_Splitter: {
        // The metric is a single design pixel, so the floor of 3 keeps the handle wide enough to
        // grab at scales below 4. Both sides get the same value, which makes the orientation
        // irrelevant here.
        const int side = qMax(proxy()->pixelMetric(PM_SplitterWidth, option, widget), 3);
        return QSize(side, side);
    }
    case CT_ProgressBar:
        // Orientation exists only from version 2 of this option, hence the version asked for. The
        // thickness is 19 at scale 1 and 28 at 1.5.
        if (const auto* bar = optionAs<QStyleOptionProgressBar>(option, 2))
            return withThickness(size, bar->orientation, int(18 * s + 1));
        return size;
    case CT_MenuItem:
        if (const auto* item = optionAs<QStyleOptionMenuItem>(option))
            return menuItemSize(item, contentsSize, widget);
        return QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
    case CT_MenuBarItem:
        // An item that measures nothing stays that way; padding it would open a gap in the menu
        // bar for an empty entry.
        if (size.width() >= 1 && size.height() >= 1)
            return QSize(size.width() + scaled(12, s), size.height() + scaled(6, s));
        return size;
    case CT_Slider:
        if (const auto* slider = optionAs<QStyleOptionSlider>(option)) {
            // At scale 1 the bare slider is 6 + 2 = 8 pixels thick. Marks on one side add 12 and
            // make it 20; marks on both sides make it 32.
            int thickness = proxy()->pixelMetric(PM_SliderThickness, option, widget);
            const int tickOffset = proxy()->pixelMetric(PM_SliderTickmarkOffset, option, widget);
            if (slider->tickPosition & QSlider::TicksBelow)
                thickness += tickOffset;
            if (slider->tickPosition & QSlider::TicksAbove)
                thickness += tickOffset;
            return withThickness(size, slider->orientation, thickness);
        }
        return size;
    case CT_ScrollBar:
        if (const auto* bar = optionAs<QStyleOptionSlider>(option)) {
            const int extent = proxy()->pixelMetric(PM_ScrollBarExtent, option, widget);
            // The least length holds the smallest slider and a square of the bar's thickness at
            // each end: 19 + 2 * 15 = 49 at scale 1 for a bar of the ordinary shape.
            const int length = proxy()->pixelMetric(PM_ScrollBarSliderMin, option, widget) + 2 * extent;
            return bar->orientation == Qt::Horizontal ? QSize(length, extent) : QSize(extent, length);
        }
        return size;
    case CT_SizeGrip: {
        const QSize grip = skinSize(*this, "skin/statusbar-resizeico.png");
        // The 5 pixels taken off the picture's height are not scaled, since the picture is
        // measured in real pixels.
        return QSize(grip.width(), grip.height() - 5);
    }
    default:
        return size;
    }
}

// The height has to be settled first, because the room added for a submenu arrow is derived from
// it. The width then grows in steps from contentsSize. At scale 1, a plain item with text, a
// height of 22, contents 80 wide and no icons comes to 80 + 17 + 14 + 3 = 114.
QSize NurvoStyle::menuItemSize(const QStyleOptionMenuItem* item, const QSize& contentsSize,
                               const QWidget* widget) const
{
    const double s = uiScale_;
    const QFontMetrics& metrics = item->fontMetrics;
    const bool hasText = !item->text.isEmpty();

    int height;
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        // A bare separator is 2 pixels high at every scale; one with a caption takes a line of
        // text.
        height = hasText ? metrics.lineSpacing() : 2;
    } else {
        height = metrics.height() + scaled(6, s);
        if (!item->icon.isNull()) {
            const int iconSide = proxy()->pixelMetric(PM_SmallIconSize, item, widget);
            const QSize icon = item->icon.actualSize(QSize(iconSide, iconSide), QIcon::Normal, QIcon::Off);
            // The icon only ever raises the height. With a font 16 high at scale 1 the text asks
            // for 22, so an icon of 16 (20 with its margins) changes nothing, while one of 21
            // makes the item 25 high.
            height = qMax(height, icon.height() + 2 * scaled(2, s));
        }
    }

    int width = contentsSize.width();
    if (item->text.contains(QLatin1Char('\t')))
        width = int(contentsSize.width() + 12 * s); // room between caption and shortcut
    if (item->menuItemType == QStyleOptionMenuItem::DefaultItem) {
        // The default item is shown in bold. Only the difference between the bold and the ordinary
        // width is added, so contentsSize must already include the text in the item's ordinary
        // font.
        QFont bold = item->font;
        bold.setWeight(QFont::Bold);
        width += QFontMetrics(bold).horizontalAdvance(item->text) - QFontMetrics(item->font).horizontalAdvance(item->text);
    }
    // Every item with text gets the arrow's room, not only submenus, so captions and shortcuts
    // line up down the menu. A height of 22 adds (22 - 4) / 2 + 8 = 17.
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu || hasText)
        width += (height - 4) / 2 + 8;
    // With icons up to 20 wide at scale 1, an icon menu takes the larger of 20 - 4 and 21, which
    // is 21; a menu of no such shape takes the larger of 20 and 14, which is 20.
    if (hasIconColumnShape(widgetShape(widget)))
        width += qMax(item->maxIconWidth - scaled(4, s), pixelMetric(PM_SmallIconSize, item, widget));
    else
        width += qMax(item->maxIconWidth, scaled(14, s));
    if (hasText)
        width = int(width + 3 * s);
    return QSize(width, height);
}

QRect NurvoStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    switch (element) {
    case SE_RadioButtonIndicator: {
        // The rectangle grows by one pixel in height and one in width, on the right for
        // left-to-right layouts and on the left for right-to-left ones, so the extra column lies
        // on the label's side.
        QRect rect = QCommonStyle::subElementRect(element, option, widget);
        if (option && option->direction == Qt::RightToLeft)
            return rect.adjusted(-1, 0, 0, 1);
        return rect.adjusted(0, 0, 1, 1);
    }
    // Groove, contents and label share the whole rectangle, so they are laid over one another and
    // no part reserves room beside the bar for the text.
    case SE_ProgressBarGroove:
    case SE_ProgressBarContents:
    case SE_ProgressBarLabel:
        return option ? option->rect : QRect();
    case SE_HeaderLabel:
        // The common rectangle is already in visual order; narrowing it on both sides keeps
        // it so. Mirroring it once more would put a right-to-left label over the sort arrow.
        return QCommonStyle::subElementRect(element, option, widget).adjusted(1, 0, -1, 0);
    case SE_TabWidgetTabContents: {
        const auto* frame = optionAs<QStyleOptionTabWidgetFrame>(option);
        if (!frame)
            return QRect();
        // The contents are the common style's pane less the frame. A pane of 100 by 80 leaves 96
        // by 76, or 98 by 77 for the scroll-over shape. With no line width there is no frame to
        // stay clear of and the pane is used whole.
        QRect rect = QCommonStyle::subElementRect(SE_TabWidgetTabPane, option, widget);
        if (frame->lineWidth > 0) {
            if (widgetShape(widget) == QLatin1String(nurvoShapeScrollOver))
                rect.adjust(1, 2, -1, -1);
            else
                rect.adjust(2, 2, -2, -2);
        }
        return rect;
    }
    case SE_GroupBoxLayoutItem: {
        const auto* box = optionAs<QStyleOptionGroupBox>(option);
        if (!box)
            return QRect();
        QRect rect = box->rect;
        if (box->subControls & (SC_GroupBoxCheckBox | SC_GroupBoxLabel))
            rect.setTop(rect.top() + 2);
        // Only the top edge has moved, so mirroring inside the box gives the same rectangle back.
        // It starts to matter once the left and right edges are inset unequally.
        return visualRect(box->direction, box->rect, rect);
    }
    case SE_TabBarTabLeftButton:
    case SE_TabBarTabRightButton: {
        // The sizes of the tab's buttons came with version 3 of the option; an older one cannot
        // place them and gets an empty rectangle.
        const auto* tab = optionAs<QStyleOptionTab>(option, 3);
        if (!tab)
            return QRect();
        return tabButtonRect(element, tab, widget);
    }
    case SE_TabBarTabText: {
        const auto* tab = optionAs<QStyleOptionTab>(option);
        if (!tab)
            return QRect();
        // The layout has already mirrored the rectangle of a horizontal tab.
        QRect text;
        // tabLayout fills both rectangles in one pass; the icon's is needed here only to receive
        // its share.
        QRect icon;
        tabLayout(tab, widget, &text, &icon);
        return text;
    }
    case SE_ToolBarHandle: {
        if (optionAs<QStyleOptionToolBar>(option))
            return QCommonStyle::subElementRect(element, option, widget);
        if (!option || option->version < 1)
            return QRect();
        // Reached for a plain option that is not a tool bar's. QRect takes inclusive corners,
        // hence the -1: at scale 1, with a frame of 2 and an extent of 9, a horizontal bar 30 high
        // gives columns 2 to 10 and rows 2 to 27.
        const int frame = proxy()->pixelMetric(PM_ToolBarFrameWidth, nullptr, nullptr);
        const int extent = proxy()->pixelMetric(PM_ToolBarHandleExtent, nullptr, nullptr);
        const int width = option->rect.width();
        const int height = option->rect.height();
        if (option->state.testFlag(State_Horizontal))
            return QRect(QPoint(frame, frame), QPoint(frame + extent - 1, height - 1 - frame));
        return QRect(QPoint(frame, frame), QPoint(width - 1 - frame, frame + extent - 1));
    }
    default:
        break;
    }
    return QCommonStyle::subElementRect(element, option, widget);
}

QRect NurvoStyle::tabButtonRect(SubElement element, const QStyleOptionTab* tab, const QWidget* widget) const
{
    // The common style places the button at its own padding from the tab's edge: max(half the
    // horizontal tab space, 4). Move it to trunc(4 s) of the application's scale instead.
    const QRect common = QCommonStyle::subElementRect(element, tab, widget);
    // This repeats the common style's own padding formula and must stay in step with it. At scale
    // 1 a tab with text has 24 / 2 = 12, so delta is 4 - 12 = -8 and the button moves 8 pixels
    // toward its edge. A tab without text has max(3, 4) = 4 and stays put.
    const int commonPadding = qMax(proxy()->pixelMetric(PM_TabBarTabHSpace, tab, widget) / 2, 4);
    const int delta = int(4 * StyleManager::StyleScale()) - commonPadding;
    switch (tab->shape) {
    case QTabBar::RoundedWest:
    case QTabBar::TriangularWest:
        // The left button sits at the bottom, the right one at the top.
        return common.translated(0, element == SE_TabBarTabLeftButton ? -delta : delta);
    case QTabBar::RoundedEast:
    case QTabBar::TriangularEast:
        return common.translated(0, element == SE_TabBarTabRightButton ? -delta : delta);
    default: {
        // A negative delta means toward the tab's edge, which is to the left for the left button
        // and to the right for the right one. Right-to-left tabs have the buttons exchanged, so
        // the sign turns round.
        int shift = element == SE_TabBarTabLeftButton ? delta : -delta;
        if (tab->direction == Qt::RightToLeft)
            shift = -shift;
        return common.translated(shift, 0);
    }
    }
}

int NurvoStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_ScrollBar_MiddleClickAbsolutePosition:
    case SH_Slider_SnapToValue:
    case SH_PrintDialog_RightAlignButtons:
    case SH_FontDialog_SelectAssociatedText:
    case SH_Menu_AllowActiveAndDisabled:
    case SH_MenuBar_AltKeyNavigation:
    case SH_ComboBox_ListMouseTracking:
    case SH_Menu_MouseTracking:
    case SH_MenuBar_MouseTracking:
    case SH_ItemView_ChangeHighlightOnFocus:
    case SH_TitleBar_NoBorder:
    case SH_Slider_StopMouseOverSlider:
    case SH_ToolBox_SelectedPageTitleBold:
    case SH_TitleBar_AutoRaise:
    // The row drawing in drawPrimitive asks for this hint before it fills a selected row; with 0
    // here the highlight across the row would go.
    case SH_ItemView_ShowDecorationSelected:
    case SH_ItemView_ArrowKeysNavigateIntoChildren:
        return 1;
    // These two answers are sets of mouse buttons, not yes or no.
    case SH_Slider_AbsoluteSetButtons:
    case SH_Slider_PageSetButtons:
        return Qt::LeftButton;
    case SH_FormLayoutFieldGrowthPolicy:
        return 1; // QFormLayout::ExpandingFieldsGrow
    case SH_MainWindow_SpaceBelowMenuBar:
    case SH_DialogButtonBox_ButtonsHaveIcons:
        return 0;
    case SH_FormLayoutWrapPolicy:
        return 0; // QFormLayout::DontWrapRows
    case SH_ComboBox_Popup: {
        const auto* combo = optionAs<QStyleOptionComboBox>(option);
        // Only a combo box that cannot be edited opens its list like a menu over itself. Without a
        // combo option the answer is 0.
        return combo && !combo->editable ? 1 : 0;
    }
    case SH_ToolButton_PopupDelay:
        return 400;
    case SH_DialogButtonLayout:
        return 2; // QDialogButtonBox::KdeLayout
    case SH_MessageBox_TextInteractionFlags:
        return Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse;
    case SH_FormLayoutFormAlignment:
        return Qt::AlignLeft | Qt::AlignTop;
    case SH_FormLayoutLabelAlignment:
        return Qt::AlignRight;
    case SH_WindowFrame_Mask: {
        // static_cast checks nothing at run time, so type and version are tested first. The hint
        // is 1 even when no mask could be filled in, and then the caller's region is left as it
        // was.
        auto* mask = returnData && returnData->type == QStyleHintReturn::SH_Mask && returnData->version <= 1
            ? static_cast<QStyleHintReturnMask*>(returnData)
            : nullptr;
        if (mask && option)
            mask->region = windowFrameMask(option);
        return 1;
    }
    default:
        break;
    }
    return QCommonStyle::styleHint(hint, option, widget, returnData);
}

QRegion NurvoStyle::windowFrameMask(const QStyleOption* option)
{
    // Rounded corners: two pixels at each end of the outer row, one at each end of the next.
    const QRect r = option->rect;
    QRegion region(r);
    const auto cutRow = [&region, &r](int y, int count) {
        // right() is the last column inside the rectangle, so the cut starts count - 1 columns
        // before it: with columns 0 to 99 and a count of 2 it removes 98 and 99.
        region -= QRegion(r.left(), y, count, 1);
        region -= QRegion(r.right() - count + 1, y, count, 1);
    };
    cutRow(r.top(), 2);
    cutRow(r.top() + 1, 1);
    const auto* titleBar = optionAs<QStyleOptionTitleBar>(option);
    // A minimised window is a title bar alone, so its lower corners are rounded like the upper
    // ones. Otherwise one pixel goes at each end of the last row, the same corner pixel that
    // drawWindowFrame leaves out of its bottom line.
    if (titleBar && (titleBar->titleBarState & Qt::WindowMinimized)) {
        cutRow(r.bottom(), 2);
        cutRow(r.bottom() - 1, 1);
    } else {
        cutRow(r.bottom(), 1);
    }
    return region;
}

// Qt comes here because pixelMetric answers -1 for the layout spacings. The first test that
// matches wins, so their order is part of the result: a check box beside a push button gets 10
// from the second test and never reaches the checkable rules. The distances are pixels and do not
// follow the scale.
int NurvoStyle::layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                              Qt::Orientation orientation, const QStyleOption*, const QWidget*) const
{
    using CT = QSizePolicy;
    const bool horizontal = orientation == Qt::Horizontal;
    const auto either = [control1, control2](QSizePolicy::ControlTypes types) {
        return (types & control1) || (types & control2);
    };
    // This test looks at the second control only. A button box that comes first falls to the next
    // test and gets 10 or 9.
    if (control2 == CT::ButtonBox)
        return 11;
    if (either(CT::PushButton | CT::ButtonBox))
        return horizontal ? 10 : 9;
    const CT::ControlTypes checkable = CT::CheckBox | CT::RadioButton;
    if ((checkable & control1) && (checkable & control2)) {
        // Radio buttons of one group are stacked a pixel closer than check boxes or a mixture of
        // the two.
        if (control1 == CT::RadioButton && control2 == CT::RadioButton)
            return horizontal ? 8 : 1;
        return horizontal ? 8 : 2;
    }
    // The rule has a direction: a label followed by a line edit is 5 apart, but a line edit
    // followed by a label passes on to the later tests and gets 7.
    if (control1 == CT::Label
        && (control2
            & (CT::DefaultType | CT::CheckBox | CT::ComboBox | CT::Label | CT::LineEdit | CT::RadioButton | CT::Slider
               | CT::SpinBox | CT::ToolButton)))
        return 5;
    // Applies when the checkable control comes second in a row; a line edit and then a check box
    // are 8 apart side by side, but 7 when stacked.
    if (horizontal && (checkable & control2))
        return 8;
    if (either(CT::Frame | CT::GroupBox | CT::TabWidget))
        return 11;
    if (either(CT::ComboBox | CT::Line | CT::LineEdit | CT::Slider | CT::SpinBox))
        return 7;
    return 6;
}

// Maps a standard picture to the name prefix of a theme icon. Although const, the method writes a
// property on the widget when that is a button, and polish reads it back. The property is written
// only after the theme icon was found, so a button given the common style's icon is not marked by
// this call.
QIcon NurvoStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    const char* prefix = nullptr;
    switch (standardIcon) {
    case SP_MessageBoxInformation: prefix = "std/MessageBoxInformation"; break;
    case SP_MessageBoxWarning: prefix = "std/MessageBoxWarning"; break;
    case SP_MessageBoxCritical: prefix = "std/MessageBoxCritical"; break;
    case SP_MessageBoxQuestion: prefix = "std/MessageBoxQuestion"; break;
    case SP_FileDialogToParent: prefix = "std/to_parent"; break;
    case SP_FileDialogNewFolder: prefix = "std/new_folder"; break;
    case SP_FileDialogDetailedView: prefix = "std/view_detail"; break;
    case SP_FileDialogContentsView: prefix = "std/view_thumb"; break;
    case SP_FileDialogListView: prefix = "std/view_list"; break;
    case SP_ArrowBack: prefix = "std/arrow_back"; break;
    case SP_ArrowForward: prefix = "std/arrow_forward"; break;
    default:
        return QCommonStyle::standardIcon(standardIcon, option, widget);
    }
    const QString name = QString::fromLatin1(prefix);
    const QIcon icon = iconByPrefix(name, QSize(-1, -1));
    if (icon.isNull())
        return QCommonStyle::standardIcon(standardIcon, option, widget);
    // The button remembers where its icon came from, so that polishing after a theme or scale
    // switch can build it again.
    if (auto* button = qobject_cast<QAbstractButton*>(const_cast<QWidget*>(widget)))
        button->setProperty(nurvoIconProperty, name);
    return icon;
}

} // namespace Style
} // namespace Nurvo
