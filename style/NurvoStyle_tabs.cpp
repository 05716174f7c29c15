#include "style/NurvoStyle.h"

#include "style/PainterIsolation.h"
#include "style/StyleDrawing_p.h"

namespace Nurvo {
namespace Style {

void NurvoStyle::drawTabElement(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget, const ControlColors&) const
{
    QCommonStyle::drawControl(element, option, painter, widget);
}

} // namespace Style
} // namespace Nurvo
