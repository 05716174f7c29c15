/*
 * Looks up a theme colour by id; fromRgba keeps the stored alpha, which QColor(QRgb) would drop.
 */
#include "style/themes/ExtendedPalette.h"

namespace Nurvo {
namespace Style {

QColor ExtendedPalette::getColor(Skin::ColorId id, const QColor& fallback) const
{
    const auto it = colors_.find(id);
    return it == colors_.end() ? fallback : QColor::fromRgba(it->second);
}

} // namespace Style
} // namespace Nurvo
