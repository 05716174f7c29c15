#include "style/NurvoStyle.h"

#include "style/PainterIsolation.h"
#include "style/StyleDrawing_p.h"

namespace Nurvo {
namespace Style {

void NurvoStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    FakeEnabledOption enabled(option, widget);
    const ControlColors colors(option, widget);
    switch (element) {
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
    default:
        QCommonStyle::drawControl(element, option, painter, widget);
    }
}

void NurvoStyle::drawItemText(QPainter* painter, const QRect& rect, int alignment, const QPalette& palette,
                              bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
    QCommonStyle::drawItemText(painter, rect, alignment, palette, enabled, text, textRole);
}

} // namespace Style
} // namespace Nurvo
