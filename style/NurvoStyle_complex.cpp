#include "style/NurvoStyle.h"

#include "style/PainterIsolation.h"
#include "style/StyleDrawing_p.h"

namespace Nurvo {
namespace Style {

void NurvoStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const
{
    FakeEnabledOption enabled(option, widget);
    switch (control) {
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

QRect NurvoStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                 const QWidget* widget) const
{
    return QCommonStyle::subControlRect(control, option, subControl, widget);
}

QStyle::SubControl NurvoStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                     const QPoint& pos, const QWidget* widget) const
{
    return QCommonStyle::hitTestComplexControl(control, option, pos, widget);
}

} // namespace Style
} // namespace Nurvo
