#pragma once

#include "app/engine/EngineForward_p.h"

namespace Nurvo {

// Paints every colour sample of each fully transparent pixel white (white as an sRGB colour,
// converted into the plane's colour channels and profile), so that whatever colour transparent
// pixels carried does not reach later colour measurements. Alpha itself is not changed. A
// plane without alpha or without pixels is left alone, as is any pixel with alpha above 0.
// Handles 8-bit, 16-bit and float planes whose alpha is of the plane's type or 8-bit; other
// combinations are left unchanged. Runs in an isolation of its own on progress (may be null),
// one step per tile, and stops between tiles once progress is cancelled.
void fillZeroAlphaByColor(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);

} // namespace Nurvo
