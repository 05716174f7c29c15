#pragma once

#include <cmath>
#include <limits>

// Rounding of the slider scales. Results are clamped to the int range (NaN gives 0), so that
// a degenerate scale or an absurd argument yields a bounded position instead of undefined
// behaviour.
namespace Nurvo::GUI::SliderMath {

inline int toIntClamped(double y)
{
    if (std::isnan(y))
        return 0;
    if (y >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (y <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(y);
}

// floor(y + 0.5): halves go up, also below zero.
inline int nearest(double y)
{
    return toIntClamped(std::floor(y + 0.5));
}

// Drops the fraction toward zero.
inline int truncate(double y)
{
    return toIntClamped(std::trunc(y));
}

} // namespace Nurvo::GUI::SliderMath
