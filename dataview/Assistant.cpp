/*
 * Keeps the split mode and mouse position it is handed and answers every snapping query with a
 * zero shift, so adding the result to a position leaves it unchanged.
 */
#include "dataview/Assistant.h"

#include "dataview/ImageWindow.h"

namespace Nurvo {
namespace DataView {

// The window is also the QObject parent and deletes this object with its other children.
Assistant::Assistant(ImageWindow* window) : QObject(window), m_window(window) {}
Assistant::~Assistant() = default;

// Leaving the rectangle as it came agrees with RulerSize() being 0.
void Assistant::SetRulersGeometry(Nurvo::Detail::RectT<int>&) {}
void Assistant::Update(bool, bool, bool, bool) {}
void Assistant::SetSplitMode(eSplitMode mode) { m_mode = mode; }
void Assistant::SetMouse(const QPoint& global) { m_mouse = global; }
void Assistant::Retranslate() {}

bool Assistant::CanSnap(SnapModes, const GPU::FastViewport*) const
{
  return false;
}

// Nothing to snap to: no axis caught, no shift.
Nurvo::Detail::PointT<double> Assistant::SnapToGuides(const Nurvo::Detail::PointT<double>&,
                                                      Nurvo::Detail::PointT<int>& indicator, SnapModes) const
{
  // Overwritten on each call, so a variable the caller reuses cannot keep an axis from an earlier
  // query.
  indicator = Nurvo::Detail::PointT<int>(0, 0);
  return {0, 0};
}

Nurvo::Detail::PointT<double> Assistant::SnapToGuides(const Nurvo::Detail::RectT<double>&,
                                                      Nurvo::Detail::PointT<int>& indicator, SnapModes) const
{
  indicator = Nurvo::Detail::PointT<int>(0, 0);
  return {0, 0};
}

// The points are not read, so an empty vector is fine.
Nurvo::Detail::PointT<double> Assistant::SnapToGuides(const std::vector<Nurvo::Detail::PointT<double>>&,
                                                      Nurvo::Detail::PointT<int>& indicator, SnapModes) const
{
  indicator = Nurvo::Detail::PointT<int>(0, 0);
  return {0, 0};
}

} // namespace DataView
} // namespace Nurvo
