#include "style/NurvoStyle.h"

#include "style/PainterIsolation.h"
#include "style/StyleDrawing_p.h"

namespace Nurvo {
namespace Style {

int NurvoStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    return QCommonStyle::pixelMetric(metric, option, widget);
}

QSize NurvoStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                   const QWidget* widget) const
{
    return QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
}

QRect NurvoStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    return QCommonStyle::subElementRect(element, option, widget);
}

int NurvoStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    return QCommonStyle::styleHint(hint, option, widget, returnData);
}

int NurvoStyle::layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                              Qt::Orientation orientation, const QStyleOption* option, const QWidget* widget) const
{
    return QCommonStyle::layoutSpacing(control1, control2, orientation, option, widget);
}

QIcon NurvoStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    return QCommonStyle::standardIcon(standardIcon, option, widget);
}

} // namespace Style
} // namespace Nurvo
