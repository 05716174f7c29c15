#pragma once

#include <algorithm>

namespace Nurvo::EngineDetail {

// Nearest integer, halves away from zero, saturated to a byte (NaN gives 0): how the covering
// stores its float results in 8-bit pixels.
inline unsigned char toByte(float value)
{
    // lround without the call: below 2^23 the fraction v - trunc(v) is exact, so comparing it
    // with one half rounds as lround does (v + 0.5 would round in float first).
    const float v = std::max(0.0f, std::min(value, 255.0f));
    const int whole = int(v);
    return static_cast<unsigned char>(whole + (v - float(whole) >= 0.5f ? 1 : 0));
}

} // namespace Nurvo::EngineDetail
