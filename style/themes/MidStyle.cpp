#include "style/themes/MidStyle.h"

namespace Nurvo {
namespace Style {

// Palettes and skins are read lazily, so nothing has been taken from the base folder yet.
MidStyle::MidStyle()
{
    setTheme(QStringLiteral("MidStyle"));
}

MidStyle::~MidStyle() = default;

} // namespace Style
} // namespace Nurvo
