#pragma once

#include <utility>

namespace Nurvo::DataStorage {

// Colour temperature (kelvin) and tint of a chromaticity, by Robertson's isotemperature lines.
// Temperatures run from 1666.67 K (the last line) up to 100000 K (the first).
struct RawTemperature
{
    double temperature = 0;
    // Positive towards green, in the scale of the camera tint sliders.
    double tint = 0;

    void Set_xy_coord(const std::pair<double, double>& xy);
};

} // namespace Nurvo::DataStorage
