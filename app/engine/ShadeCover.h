#pragma once

#include <vector>

namespace Nurvo {

namespace DataStorage {
class ProgressData;
}

// Gives the cover the light and shade of the object it lies on and blends it into the layer
// through the mask, over the selection's bounding box (H rows of W pixels, rows packed).
//
// Each masked pixel keeps the cover's chroma (JFIF YCbCr) and takes the luminance
//   Y' = Yc * brightness * L^deepness * T / S,  S = sum Yc * L^deepness, T = sum L
// (sums over the masked pixels), so the masked mean of Y' is brightness times the mean of
// L. Y' is limited to 0..255; where Y' with the cover's chroma leaves the RGB cube, the chroma
// shrinks until it fits, so the shaded pixel keeps the luminance Y'. When S is 0 (a black
// cover, or a black source under the whole mask with deepness > 0) the shaded colour is black.
// The result is k * shaded + (1 - k) * base with k = m / 255; unmasked pixels take the base
// unchanged.
//
// mask: 8-bit; luminance: float 0..255 of the source; base and output: `pixelBytes` per
// pixel, B, G, R first; output holds the cover on entry and the result on return. Steps
// `progress` twice, after a cancel poll each; false when cancelled. `threads` (at least 1)
// share the pixels; the bytes do not depend on it.
bool shadeCover(int H, int W, int pixelBytes, const unsigned char* mask, const float* luminance,
                const unsigned char* base, float brightness, float deepness, unsigned char* output,
                DataStorage::ProgressData* progress, int threads = 1);

// What the shading reads of the source alone: L^deepness per pixel (0 where unmasked) and T.
// Made while the cover is still being made, it leaves only S and the blend for afterwards.
struct ShadeSource
{
    std::vector<double> lit;
    double T = 0.0;
};
ShadeSource shadeSource(int H, int W, const unsigned char* mask, const float* luminance, float deepness,
                        int threads = 1);

// shadeCover from a ShadeSource of the same mask and luminance; the same bytes.
bool shadeCover(int H, int W, int pixelBytes, const unsigned char* mask, const ShadeSource& source,
                const unsigned char* base, float brightness, unsigned char* output, DataStorage::ProgressData* progress,
                int threads = 1);

// The same shading for a photo whose samples are finer than the work format's bytes: `pixels`
// holds the layer's (B, G, R) as floats on the 0..255 scale on entry and the result on return,
// and nothing is rounded, so that a 16-bit photo's shades, or those of a photo converted from
// another profile, keep their levels until the one rounding into the photo's own samples. The
// cover is 3 bytes per pixel; unmasked pixels keep their values.
bool shadeCover(int H, int W, const unsigned char* mask, const ShadeSource& source, const unsigned char* cover,
                float* pixels, float brightness, DataStorage::ProgressData* progress, int threads = 1);

} // namespace Nurvo
