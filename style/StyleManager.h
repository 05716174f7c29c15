#pragma once

class QPixmap;
class QSize;
class QString;
class QSvgRenderer;

namespace Nurvo {
namespace Style {

// How a skin picture is rasterised. No value changes the result today.
enum eRasterizerFilter {
    RasterizerDefault = 0,
};

// Chooses, builds and installs the application's style and serves skin pictures at the
// interface scale. Static members only; GUI thread only.
class StyleManager
{
public:
    // The interface scale of the installed style when it is a skinned one (NurvoStyle or
    // derived), else 1.
    static double StyleScale();

    // Loads one skin picture at StyleScale(): a name ending in "svg" is rendered at its default
    // size times the scale, any other is read as a raster picture scaled to its height times
    // the scale, keeping its aspect. True when `pixmap` is not null afterwards; an SVG that does
    // not load leaves `pixmap` untouched.
    static bool LoadPixmap(QPixmap& pixmap, const QString& fileName, eRasterizerFilter filter);
};

// `size` (or the renderer's default size when either side is below 1) times `scale`, each side
// truncated, rendered over transparency.
QPixmap renderSvgPixmap(QSvgRenderer& renderer, const QSize& size, double scale);
// The picture as it is when `scale` is exactly 1. Otherwise scaled smoothly to `size` times
// `scale` ignoring the aspect, or, when either side of `size` is below 1, to its own height
// times `scale` keeping the aspect. A picture that does not load comes back null.
QPixmap loadScaledPixmap(const QString& fileName, const QSize& size, double scale);

} // namespace Style
} // namespace Nurvo
