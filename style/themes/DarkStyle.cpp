#include "style/themes/DarkStyle.h"

namespace Nurvo {
namespace Style {

// Palettes and skins are read lazily, so nothing has been taken from the base folder yet.
DarkStyle::DarkStyle()
{
    setTheme(QStringLiteral("DarkStyle"));
}

DarkStyle::~DarkStyle() = default;

} // namespace Style
} // namespace Nurvo
