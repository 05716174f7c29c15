/*
 * Draws a tool button piece by piece (icon, menu arrow, text) with no panel behind the icon, and
 * passes other complex controls on. The pieces are placed by subControlRect, and the icon and
 * arrow appear only if the option lists their sub-control.
 */
#include "gui/NurvoToolButtonStyle.h"

#include <QApplication>
#include <QStyleOptionToolButton>

namespace Nurvo {
namespace GUI {

NurvoToolButtonStyle::NurvoToolButtonStyle() = default;

void NurvoToolButtonStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    if (control != CC_ToolButton) {
        // Because of this call the style must not itself be the application's style, or it would
        // call itself without end.
        QApplication::style()->drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (!tool)
        return;

    const QRect button = subControlRect(control, tool, SC_ToolButton, widget);
    const QRect menu = subControlRect(control, tool, SC_ToolButtonMenu, widget);

    State flags = tool->state;
    if ((flags & State_AutoRaise) && !(flags & (State_MouseOver | State_Enabled)))
        flags &= ~State_Raised;

    if (tool->subControls & SC_ToolButton) {
        // Limits the icon to the button: an icon size of 24 in a button 16 high asks for a height
        // of 16.
        const QSize size(qMin(tool->rect.width(), tool->iconSize.width()),
            qMin(tool->rect.height(), tool->iconSize.height()));
        QIcon::Mode mode = QIcon::Normal;
        // Disabled is tested first, so hovering cannot highlight a disabled button.
        if (!(tool->state & State_Enabled))
            mode = QIcon::Disabled;
        else if ((tool->state & State_AutoRaise) && (tool->state & State_MouseOver))
            mode = QIcon::Active;
        // Pressed and checked buttons both use the icon's On image.
        const QIcon::State state = (tool->state & (State_Sunken | State_On)) ? QIcon::On : QIcon::Off;
        drawItemPixmap(painter, button, Qt::AlignCenter, tool->icon.pixmap(size, mode, state));
    }

    if (tool->subControls & SC_ToolButtonMenu) {
        // The primitives fill the rectangle they are given, so they get an option of their own
        // with the menu part's rectangle instead of the whole button's.
        QStyleOption plain;
        plain.palette = tool->palette;
        plain.rect = menu;
        plain.state = flags;
        if (tool->activeSubControls & SC_ToolButtonMenu)
            plain.state |= State_Sunken;
        // The frame appears only for a sunken, checked or raised state. The arrow is drawn
        // afterwards so that it stays on top.
        if (plain.state & (State_Sunken | State_On | State_Raised))
            drawPrimitive(PE_IndicatorButtonDropDown, &plain, painter, widget);
        drawPrimitive(PE_IndicatorArrowDown, &plain, painter, widget);
    }

    // Centred in the same rectangle as the icon and drawn after it, so the text lies over the icon
    // if both are present.
    if (!tool->text.isEmpty()) {
        drawItemText(painter, button, Qt::AlignCenter, tool->palette, bool(tool->state & State_Enabled), tool->text,
            QPalette::ButtonText);
    }
}

} // namespace GUI
} // namespace Nurvo
