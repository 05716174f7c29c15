/*
 * Builds Picture descriptions for the theme lists; nothing is drawn here, as each one only stores
 * a callback for later.
 */
#include "Picture.h"

namespace Themes {

Picture svgSetForms(const QString& name, int px, Draw draw, bool toggles, unsigned themes,
                    double grid)
{
    Picture p;
    p.name = name;
    p.kind = Picture::Kind::SvgStates;
    p.themes = themes;
    p.size = QSize(px, px);
    p.grid = grid;
    p.toggles = toggles;
    p.draw = std::move(draw);
    // partial is still false here, so a caller wanting tri-state forms sets it on the result.
    return p;
}

Picture svgSet(const QString& name, int px, PlainDraw draw, bool toggles, unsigned themes,
               double grid)
{
    // The form is dropped, so checked and unchecked get the same shapes.
    return svgSetForms(name, px, [draw](SvgPicture& s, Form) { draw(s); }, toggles, themes, grid);
}

Picture pngSet(const QString& name, int px, PlainDraw draw, bool toggles, unsigned themes,
               double grid)
{
    Picture p = svgSet(name, px, std::move(draw), toggles, themes, grid);
    p.kind = Picture::Kind::PngStates;
    return p;
}

Picture png(const QString& name, QSize px, PlainDraw draw, unsigned themes, Variant variant,
            double grid)
{
    Picture p;
    p.name = name;
    p.kind = Picture::Kind::Png;
    p.themes = themes;
    p.size = px;
    // With grid 0, view() falls back to size: {16, 21} gives a 16 by 21 view box.
    p.grid = grid;
    p.variant = variant;
    p.draw = [draw](SvgPicture& s, Form) { draw(s); };
    return p;
}

} // namespace Themes
