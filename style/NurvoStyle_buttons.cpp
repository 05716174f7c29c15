#include "style/NurvoStyle.h"

#include "style/PainterIsolation.h"
#include "style/StyleDrawing_p.h"

namespace Nurvo {
namespace Style {

void NurvoStyle::drawToolButtonControl(const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const
{
    QCommonStyle::drawComplexControl(CC_ToolButton, option, painter, widget);
}

void NurvoStyle::drawGroupBoxControl(const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const
{
    QCommonStyle::drawComplexControl(CC_GroupBox, option, painter, widget);
}

} // namespace Style
} // namespace Nurvo
