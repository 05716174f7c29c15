#pragma once

#include <algorithm>
#include <cmath>

namespace Nurvo::EngineDetail {

// Nearest integer, halves away from zero, saturated to a byte (NaN gives 0): how the covering
// stores its float results in 8-bit pixels.
inline unsigned char toByte(float value)
{
    return static_cast<unsigned char>(std::lround(std::max(0.0f, std::min(value, 255.0f))));
}

} // namespace Nurvo::EngineDetail
