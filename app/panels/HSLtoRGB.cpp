/*
 * Converts one HSL colour to a packed opaque pixel by finding the sixth of the hue circle it lies
 * in and blending between the largest and smallest channel value.
 */
#include "app/panels/HSLtoRGB.h"

namespace {

// Limited to 0..1 so that a lightness outside its range cannot carry into the next channel.
unsigned int channel(float value)
{
    value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<unsigned int>(value * 255.0f + 0.5f);
}

} // namespace

// The hue-sector formula of HSL in single precision.
void HSLtoRGB(unsigned int* rgb, const Nurvo::NurvoHSLColor* hsl)
{
    float red, green, blue;
    const float l = hsl->lightness;
    // Without saturation all channels equal the lightness, and the hue is not read.
    if (hsl->saturation <= 0.0f) {
        red = green = blue = l;
    } else {
        float g = hsl->hue * 6.0f;
        if (g < 0.0f)
            g += 6.0f;
        const float a = hsl->saturation * (l <= 0.5f ? l : 1.0f - l);
        const float max = l + a, min = l - a, c = 2.0f * a;
        // The sectors are centred on red, green and blue, and the sign of the offset tells which
        // neighbour rises above min. Hue 0.9 at full saturation and lightness 0.5 gives g = 5.4,
        // then -0.6, so red is 255, green 0 and blue 153.
        if (g <= 1.0f || g > 5.0f) {
            if (g > 5.0f)
                g -= 6.0f;
            red = max;
            if (g < 0.0f) {
                green = min;
                blue = min - c * g;
            } else {
                green = min + c * g;
                blue = min;
            }
        } else if (g <= 3.0f) {
            const float t = g - 2.0f;
            green = max;
            if (t < 0.0f) {
                red = min - c * t;
                blue = min;
            } else {
                red = min;
                blue = min + c * t;
            }
        } else {
            const float t = g - 4.0f;
            blue = max;
            if (t < 0.0f) {
                red = min;
                green = min - c * t;
            } else {
                red = min + c * t;
                green = min;
            }
        }
    }
    *rgb = 0xFF000000u + channel(red) * 65536u + channel(green) * 256u + channel(blue);
}
