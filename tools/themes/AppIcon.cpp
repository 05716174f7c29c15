#include "AppIcon.h"

#include "SvgPicture.h"
#include "ThemeInk.h"

#include <cmath>

namespace Themes {

namespace {

// A 48-unit view box; the shapes snap to whole units so that the small sizes stay crisp.
constexpr double kView = 48;

// Chords of the disc (cx, cy, r) at 45 degrees, `gap` apart: the texture laid over the object,
// drawn without clipping, which the SVG subset the pictures use does not have.
void stripes(SvgPicture& s, double cx, double cy, double r, double gap, const QString& ink, double width)
{
    const double diagonal = std::sqrt(0.5);
    for (double d = -r + gap / 2; d < r; d += gap) {
        const double half = std::sqrt(r * r - d * d);
        // The chord at distance d from the centre, along the direction (1, -1).
        const double mx = cx + d * diagonal, my = cy + d * diagonal;
        s.line(mx - half * diagonal, my + half * diagonal, mx + half * diagonal, my - half * diagonal, ink, width);
    }
}

} // namespace

QImage appIcon(int pixels)
{
    SvgPicture s(kView, kView);
    s.gradient("tile", 2, 2, 46, 46, {{0, "#3d8fe0"}, {1, "#173f78"}});
    s.gradient("cloth", 9, 11, 37, 39, {{0, "#ffb347"}, {1, "#e0601a"}});
    s.rect(2, 2, 44, 44, "url(#tile)", "#0f2d57", 1.5, 10);
    // The object, covered: a disc of warm cloth with its weave, shaded towards the lower right.
    s.circle(23, 25, 14, "url(#cloth)");
    stripes(s, 23, 25, 14, 5, "#fff3e0@0.55", 1.6);
    s.circle(23, 25, 14, "none", "#7a2e06@0.6", 1.2);
    // The selection that the texture fills.
    s.dashed("4 3").circle(23, 25, 17.5, "none", "#ffffff", 2);
    // The brush that laid it on, from the upper right.
    s.line(39, 7, 31, 15, "#f4f4f4", 3.2);
    s.circle(30.2, 15.8, 2.4, "#ffd27a", "#5a3510", 0.8);
    // Ink only resolves names; every colour here is literal.
    return s.render(QSize(pixels, pixels), Ink(nurvoTheme(), Form::Normal, Variant::None));
}

QString appIconPath(int pixels)
{
    return QStringLiteral("appicon/Resources/Palvorine_%1x%1.png").arg(pixels);
}

QImage logoPicture()
{
    // The logo button is 50 pixels square with a 44-pixel icon.
    return appIcon(44);
}

QString logoPicturePath()
{
    return QStringLiteral("logo/click_me-normal.png");
}

} // namespace Themes
