#pragma once

#include "base/Geometry.h"
#include "Guideline.h"
#include "SnapMode.h"

#include <vector>

namespace Nurvo {
namespace DataView {

// One snap target as the highlight records it: a segment in image coordinates and the best
// distances (dx, dy) at the moment it won; -1 on an axis where it never won.
struct SnapEdge
{
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double dx = -1, dy = -1;
};

// Everything a snap may catch, as the assistant and its master viewport see it at the moment of
// one call. The lists are borrowed for that call, not copied.
struct SnapTargets
{
  double zoom = 1;                 // master viewport pixels per image pixel
  double width = 0, height = 0;    // image size
  bool guidesShown = false;
  const std::vector<Guideline>* guides = nullptr;
  bool gridShown = false;
  double gridSpacing = 100;        // in grid units
  int gridSubdivisions = 1;
  int gridUnits = 0;               // eRulerUnit
  Nurvo::Detail::PointT<int> origin;
  Nurvo::Detail::PointT<double> dpi{72, 72};
  Nurvo::Detail::RectT<double> selection; // bounds of the selection outline
  const std::vector<Nurvo::Detail::RectT<double>>* layers = nullptr;
  const std::vector<Nurvo::Detail::PointT<double>>* points = nullptr;
};

struct SnapSegment
{
  Nurvo::Detail::PointT<double> a, b;
};

struct SnapOutcome
{
  Nurvo::Detail::PointT<double> shift;    // to add to the input
  Nurvo::Detail::PointT<int> snapped;     // 1 on each axis where something was caught
  std::vector<SnapSegment> highlight;     // image coordinates, for the magenta marks
};

// Pulls points, rectangles and point sets onto the nearest target strictly closer than five
// screen pixels. Distances are compared in single precision, so targets whose distances differ
// only beyond it tie; a tie keeps the earlier target and widens its highlight over both.
class SnapEngine
{
public:
  using DPoint = Nurvo::Detail::PointT<double>;
  using DRect = Nurvo::Detail::RectT<double>;

  explicit SnapEngine(const SnapTargets& targets) : m_t(targets) {}

  SnapOutcome Snap(const DPoint& p, SnapModes mode) const;
  // The left side beats the right and the top beats the bottom on equal distances.
  SnapOutcome Snap(const DRect& r, SnapModes mode) const;
  // One common shift: per axis, that of the point with the strictly smallest distance.
  SnapOutcome Snap(const std::vector<DPoint>& points, SnapModes mode) const;

  // Whether `mode` (already masked by the window's snap mode) could catch anything.
  bool CanSnap(SnapModes mode) const;

  // Capture distance, five screen pixels in image units.
  double Capture() const { return 5.0 / m_t.zoom; }

  // Image pixels between adjacent grid lines (minor ones included) on one axis; not usable
  // (see UsableStep) for a zero resolution, spacing or subdivision count.
  double GridStep(bool alongX) const;

private:
  DPoint SnapToGuides_hl(const DPoint& p, Nurvo::Detail::PointT<int>& snapped, SnapEdge& edgeX,
                         SnapEdge& edgeY, SnapModes mode, DPoint* bestOut) const;
  std::vector<SnapSegment> DrawSnapHighlight(const DPoint& best, const std::vector<SnapEdge>& edges) const;

  SnapTargets m_t;
};

} // namespace DataView
} // namespace Nurvo
