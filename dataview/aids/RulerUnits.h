#pragma once

namespace Nurvo {
namespace DataView {

// The units of the rulers and the grid; the codes are stored in settings and schemes.
enum eRulerUnit : int {
  UnitPixels = 0,
  UnitInches = 1,
  UnitCentimetres = 2,
  UnitMillimetres = 3,
  UnitPoints = 4,   // dpi / 72
  UnitPicas = 5,    // dpi / 6
  UnitPercent = 6,  // of the image's extent
  UnitCount = 7
};

// Viewport pixels per unit on one axis: `dpi` is that axis's resolution, `zoom` viewport pixels
// per image pixel and `extent` the image's extent on the axis in viewport pixels (used only for
// percent). An unknown code counts one pixel per unit. The result is not checked: a resolution
// of 0 gives 0, which callers that divide by it must refuse (see UsableStep).
double UnitScale(int unit, double dpi, double zoom, double extent);

// A spacing that can be walked: positive and finite. Zero, negative, NaN and infinite steps
// would make the grid's doubling endless or its divisions undefined.
bool UsableStep(double step);

// Tick rule of the rulers: `step` units between labelled ticks (at most 70 logical pixels apart
// unless one unit is wider), `mid` intervals between labelled ticks and `small` intervals inside
// each of those. A spacing that is not usable (see UsableStep) gives step 1 with no subdivision
// instead of an endless reduction; callers draw no ticks for it.
void GetSteps(int unit, double pixelsPerUnit, int& step, int& mid, int& small);

} // namespace DataView
} // namespace Nurvo
