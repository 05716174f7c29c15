#pragma once

#include "app/engine/EngineForward_p.h"

class QColor;

namespace Nurvo {

// Tones a texture toward `colour` while keeping each pixel's luminance, so the texture's own
// light and shade survive in the new hue.
//
// tone off: `recoloredTexture` becomes a shared copy of `texturePlane`.
// tone on: every pixel's Blue, Green and Red (as 8-bit) move 95 % of the way to the colour
// shifted by the pixel's mean offset from it, then are scaled back to the pixel's luminance
// (0.114 B + 0.587 G + 0.299 R); other channels (alpha) keep the texture's samples and stay
// shared with it. Only the colour's 8-bit red, green and blue are used.
//
// Runs in an isolation of its own on `progress` (one step per row, the cancel flag polled after
// each row). Returns false when cancelled, and then `recoloredTexture` is left as it was.
bool recolorTexture(const DataStorage::PixelPlane& texturePlane, bool tone, const QColor& colour,
                    DataStorage::PixelPlane& recoloredTexture, DataStorage::ProgressData* progress);

} // namespace Nurvo
