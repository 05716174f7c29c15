#pragma once

#include <Qt>

namespace Nurvo {
namespace DataView {

// One guide of the image window, in image pixels. Guides of an orientation other than
// horizontal or vertical are kept as they come (the document may hold them) but neither drawn
// nor snapped to.
struct Guideline
{
  double position = 0;                  // y of a horizontal guide, x of a vertical one
  int orientation = Qt::Horizontal;     // Qt::Orientation

  bool operator==(const Guideline& o) const
  {
    return position == o.position && orientation == o.orientation;
  }
  bool operator!=(const Guideline& o) const { return !(*this == o); }
};

} // namespace DataView
} // namespace Nurvo
