#include "style/NurvoStyle.h"

#include "style/PainterIsolation.h"
#include "style/StyleDrawing_p.h"

namespace Nurvo {
namespace Style {

void NurvoStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    QCommonStyle::drawPrimitive(element, option, painter, widget);
}

} // namespace Style
} // namespace Nurvo
