#pragma once

#include "datastorage/base/Geometry.h"
#include "dataview/DataViewTypes.h"
#include "dataview/SnapMode.h"

#include <QObject>
#include <QPoint>

#include <vector>

namespace Nurvo {
namespace GPU {
class FastViewport;
}
namespace DataView {

class ImageWindow;

// The image window's helper for rulers, guides, grid and snapping. For now it keeps the rulers
// hidden and has nothing to snap to: the window's layout and the tools call it as they will once
// guides and rulers exist.
class Assistant : public QObject
{
  Q_OBJECT

public:
  explicit Assistant(ImageWindow* window);
  ~Assistant() override;

  bool RulersShown() const { return false; }
  // Extent the rulers take along each edge (0 while hidden).
  int RulerSize() const { return 0; }
  // Places the rulers inside `area` and shrinks it by what they take.
  void SetRulersGeometry(Nurvo::Detail::RectT<int>& area);
  void Update(bool rulers, bool guides, bool grid, bool snap);
  void SetSplitMode(eSplitMode mode);
  void SetMouse(const QPoint& global);
  QPoint Mouse() const { return m_mouse; }
  void Retranslate();

  SnapModes GetSnapMode() const { return SnapModes(); }
  bool CanSnap(SnapModes mode, const GPU::FastViewport* master) const;
  Nurvo::Detail::PointT<double> SnapToGuides(const Nurvo::Detail::PointT<double>& p,
                                             Nurvo::Detail::PointT<int>& indicator, SnapModes mode) const;
  Nurvo::Detail::PointT<double> SnapToGuides(const Nurvo::Detail::RectT<double>& r,
                                             Nurvo::Detail::PointT<int>& indicator, SnapModes mode) const;
  Nurvo::Detail::PointT<double> SnapToGuides(const std::vector<Nurvo::Detail::PointT<double>>& points,
                                             Nurvo::Detail::PointT<int>& indicator, SnapModes mode) const;
  void HideSnapHighlight() {}

private:
  ImageWindow* m_window;
  eSplitMode m_mode = SplitSingle;
  QPoint m_mouse;
};

} // namespace DataView
} // namespace Nurvo
