#pragma once

namespace Nurvo {

// Hue as a fraction of the colour circle (0 red, 1/3 green, 2/3 blue; a negative hue is
// taken plus one turn), saturation and lightness from 0 to 1.
struct NurvoHSLColor
{
    float hue;
    float saturation;
    float lightness;
};

} // namespace Nurvo

// Writes the colour as 0xAARRGGBB with alpha 255; each channel is value * 255 + 0.5 truncated.
void HSLtoRGB(unsigned int* rgb, const Nurvo::NurvoHSLColor* hsl);
