#pragma once

#include <QCommonStyle>

namespace Nurvo {
namespace GUI {

// For tool buttons that the skinned style must not draw: the icon alone, without panel or
// bevel, plus the menu arrow and text; every other complex control goes to the application's
// style.
class NurvoToolButtonStyle : public QCommonStyle
{
    Q_OBJECT

public:
    NurvoToolButtonStyle();

    void drawComplexControl(
        ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const override;
};

} // namespace GUI
} // namespace Nurvo
