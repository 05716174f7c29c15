#include "style/Skin.h"

#include "style/ExtendedPalette.h"
#include "style/NurvoStyle.h"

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
