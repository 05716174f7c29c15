#pragma once

#include <QColor>
#include <QtCore/qobjectdefs.h>

namespace Nurvo {
namespace Style {

// Named theme colours. Widgets and the style's drawing code ask for them by id and always pass
// a fallback, so a theme may leave any of them out. The enumerators are the keys of the
// "Extended.palette" files (the meta-enum gives the reader its key table), including the
// spellings the shipped files use.
namespace Skin {
Q_NAMESPACE

enum ColorId {
    None, // the reader accepts this key and stores nothing
    ToolButtonHighlight,
    MenuItemHighlight,
    Button1,
    Button2,
    Splitter1,
    ChartPen,
    ChartGrid,
    Layers1,
    Layers2,
    Layers3,
    ColorComponent1,
    RangeGradientSlider1,
    RangeGradientSlider2,
    ColorWidget2Pen,
    ColorPalette1,
    ColorPalette2,
    ColorPaletteDelimiter,
    ColorPaletteInnerFrame,
    ColorPaletteGradient0,
    ColorPaletteGradient1,
    ColorPaletteGradient2,
    ColorBasketDark,
    ColorBasketLight,
    ColorBasketSelected,
    ColorBasketNormal,
    ColorButton1,
    ColorButton2,
    ColorButton3,
    ColorButton4,
    ColorButton5,
    ComponentDark,
    ComponentLight,
    ViewportTilteScheme,
    ZipViewUiBase,
    ZipViewUiHighlight,
    ZipViewUiText,
    OverlayEdge,
    OverlayTransparent,
    SwatchesLine,
    HintText,
    HintBackground,
    SepartingLines,
    TabLineHighlight,
    TabLineShadow,
    TabShadow,
    TabBorder,
    WindowTitle,
    WindowBorder,
    RulersBackground,
    RulersMarks,
    RulersMouseMark,
    NavigatorTicks,
    RollupHeaderColor,
    IndicatorArrowBase,
    IndicatorArrowShadow,
    IndicatorArrowHidhlight,
    IndicatorArrowDisabled,
    SliderFrame,
    SliderArrow,
    TopBarBackground,
    ProgressBarBackground,
    ProgressBarItem,
    ShowCaseCheckedItem,
    WindowBase,
    WindowAlternateBase,
    ViewportBackground,
    DualSliderMiddleArea,
};
Q_ENUM_NS(ColorId)

// The colour `id` of the installed style's theme when that style is a NurvoStyle (or derives
// from it) and its theme defines the colour; `fallback` otherwise. Called from paint handlers:
// a cast and one map lookup.
QColor getColor(ColorId id, QColor fallback);

} // namespace Skin
} // namespace Style
} // namespace Nurvo
