/*
 * Resolves a theme colour against the application's current style, asked anew on each call, so a
 * style change takes effect with the next call.
 */
#include "style/themes/Skin.h"

#include "style/skinned/NurvoStyle.h"
#include "style/themes/ExtendedPalette.h"

#include <QApplication>

namespace Nurvo {
namespace Style {
namespace Skin {

QColor getColor(ColorId id, QColor fallback)
{
    const NurvoStyle* style = qobject_cast<const NurvoStyle*>(QApplication::style());
    return style ? style->extendedPalette()->getColor(id, fallback) : fallback;
}

} // namespace Skin
} // namespace Style
} // namespace Nurvo
