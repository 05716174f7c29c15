/*
 * Converts a unit code, resolution and zoom into viewport pixels per unit, and such a spacing into
 * a tick rule. GetSteps checks the spacing with UsableStep before dividing by it, then picks a row
 * from a table of round steps. No state is kept between calls.
 */
#include "RulerUnits.h"

#include <cmath>
#include <iterator>
#include <algorithm>
#include <climits>

namespace Nurvo {
namespace DataView {

double UnitScale(int unit, double dpi, double zoom, double extent)
{
  switch (unit) {
  case UnitPixels: return zoom;
  case UnitInches: return dpi * zoom;
  case UnitCentimetres: return dpi / 2.54 * zoom;
  case UnitMillimetres: return dpi / 25.4 * zoom;
  case UnitPoints: return dpi / 72.0 * zoom;
  case UnitPicas: return dpi / 6.0 * zoom;
  // Percent ignores dpi and zoom because extent is already in viewport pixels: 800 gives 8 pixels
  // per percent.
  case UnitPercent: return std::fabs(extent) <= 1e-6 ? 1.0 : extent * 0.01;
  default: return 1.0;
  }
}

bool UsableStep(double step)
{
  return std::isfinite(step) && step > 0;
}

namespace {

// Rows must rise by step, since GetSteps keeps the last one that fits.
struct StepRow
{
  int step, mid, small;
};

const StepRow kPointRows[] = {{1, 1, 1},   {3, 3, 1},    {6, 2, 3},    {12, 2, 2},  {36, 3, 4},
                              {72, 2, 3},  {144, 2, 2},  {360, 5, 2},  {720, 2, 5}, {1440, 2, 5}};
const StepRow kPicaRows[] = {{1, 4, 3}, {3, 3, 4}, {6, 2, 3}, {12, 2, 2}, {30, 5, 2}, {60, 2, 5}, {120, 2, 5}};
const StepRow kDecimalRows[] = {{1, 1, 1}, {2, 2, 1}, {5, 5, 1}, {10, 2, 5}, {20, 2, 5}, {50, 5, 2}};

} // namespace

void GetSteps(int unit, double pixelsPerUnit, int& step, int& mid, int& small)
{
  mid = small = 1;
  step = 1;
  if (!UsableStep(pixelsPerUnit))
    return;
  const StepRow* rows = kDecimalRows;
  int count = int(std::size(kDecimalRows));
  if (unit == UnitPoints) {
    rows = kPointRows;
    count = int(std::size(kPointRows));
  } else if (unit == UnitPicas) {
    rows = kPicaRows;
    count = int(std::size(kPicaRows));
  }
  // n and the multiplier stay doubles: a tiny spacing would overflow an int long before the
  // reduction ends.
  double n = std::trunc(70.0 / pixelsPerUnit);
  double multiplier = 1;
  // A reduced n still reaches the third row from the end. Pixels at zoom 0.1 give n = 700, above
  // 100, so n becomes 70 and multiplier 10; row 50 then yields step 500, which is 50 viewport
  // pixels.
  const double limit = 10.0 * rows[count - 3].step;
  while (n > limit) {
    n = std::trunc(n / 10);
    multiplier *= 10;
  }
  const StepRow* row = nullptr;
  for (int i = 0; i < count; ++i)
    if (rows[i].step <= n)
      row = &rows[i];
  if (row) {
    mid = row->mid;
    small = row->small;
    if (row->step != 1) {
      step = int(std::min(double(row->step) * multiplier, double(INT_MAX)));
      return;
    }
  }
  // Reached when no row fits or the row of step 1 does. Inches at 96 pixels each give n = 0, so
  // step 1 is split 4 by 4 into sixteenths.
  step = int(std::min(multiplier, double(INT_MAX)));
  switch (unit) {
  case UnitInches:
    mid = 4;
    small = 4;
    break;
  case UnitCentimetres:
  case UnitMillimetres:
    mid = 2;
    small = 5;
    break;
  case UnitPicas:
    mid = 4;
    small = 3;
    break;
  default:
    break;
  }
}

} // namespace DataView
} // namespace Nurvo
