#pragma once

#include <cstdint>

namespace Nurvo::DataView {
// Bits 0 to 15 the stipple pattern (0 draws nothing, 0xFFFF solid), bits 16 to 23 its repeat
// factor (0 counts as 1).
using LineStyle = std::uint32_t;
constexpr LineStyle kSolidLine = 0x1FFFF;
} // namespace Nurvo::DataView
