#pragma once

#include "base/Geometry.h"
#include "dataview/window/DataViewTypes.h"
#include "Guideline.h"
#include "SnapMode.h"
#include "gpu/decorations/LineStyle.h"

#include <QColor>
#include <QObject>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <vector>

namespace Nurvo {
namespace GPU {
class Decoration;
class FastViewport;
}
namespace DataView {

class AbstractTool;
class CornerWidget;
class ImageWindow;
class Ruler;
struct RulersScheme;
struct GuidelinesScheme;
struct SnapSegment;
struct SnapTargets;

// The image window's drawing aids: ruler origin and resolution, guides, grid and pixel grid,
// and the snapping engine every tool calls through the tool base class. Draws through seven
// decorations it owns, connected to the master viewport (pixel grid, grid, guides, snap
// highlight) and to the slave viewport once one exists (pixel grid, grid, guides). Places the
// two rulers and their corner widget, children of the window, while rulers are shown.
class Assistant : public QObject
{
  Q_OBJECT

public:
  using DPoint = Nurvo::Detail::PointT<double>;
  using DRect = Nurvo::Detail::RectT<double>;

  explicit Assistant(ImageWindow* window);
  ~Assistant() override;

  bool RulersShown() const { return m_rulersShown; }
  // Re-lays the window out when the value changes.
  void SetRulersEnabled(bool on);
  // Thickness of a ruler at the interface scale.
  int RulerSize() const;
  // Places the rulers inside `area` and shrinks it by what they take (nothing while hidden).
  void SetRulersGeometry(Nurvo::Detail::RectT<int>& area);
  void GetSchemeRulers(RulersScheme& scheme) const;
  void SetSchemeRulers(const RulersScheme& scheme);
  void GetSchemeGuidelines(GuidelinesScheme& scheme) const;
  Ruler* HorizontalRuler() const { return m_horzRuler; }
  Ruler* VerticalRuler() const { return m_vertRuler; }
  CornerWidget* Corner() const { return m_corner; }
  void Update(bool rulers, bool grid, bool pixelGrid, bool guides);
  // Connects the slave decorations once a slave viewport exists, then redraws everything.
  void SetSplitMode(eSplitMode mode);
  void SetMouse(const QPoint& global);
  QPoint Mouse() const { return m_mouse; }
  void Retranslate();

  Nurvo::Detail::PointT<int> GetOrigin() const { return m_origin; }
  void SetOrigin(const Nurvo::Detail::PointT<int>& origin);
  DPoint GetRulersDPI() const { return m_dpi; }
  void SetRulersDPI(const DPoint& dpi);

  // Guides, in insertion order.
  const std::vector<Guideline>& GetGuidelines() const { return m_guides; }
  // Callers that change the list call RefreshGuidelines.
  std::vector<Guideline>& GetGuidelinesRW() { return m_guides; }
  void SetGuidelines(const std::vector<Guideline>& guides);
  void RefreshGuidelines();
  bool GuidelinesEnabled() const { return m_guidesShown; }
  void SetGuidelinesEnabled(bool on);
  bool GuidelinesLocked() const { return m_guidesLocked; }
  void SetGuidelinesLocked(bool on) { m_guidesLocked = on; }
  void SetGuideTool(AbstractTool* tool) { m_guideTool = tool; }
  AbstractTool* GetGuideTool() const { return m_guideTool; }
  int GetGuideOrient() const { return m_guideOrient; }
  void SetGuideOrient(int orientation) { m_guideOrient = orientation; }

  // Grid and pixel grid. Nothing in the editor switches them on yet; the setters only store
  // (callers redraw with Update).
  bool GridShown() const { return m_gridShown; }
  void SetGridShown(bool on) { m_gridShown = on; }
  double GridSpacing() const { return m_gridSpacing; }
  void SetGridSpacing(double spacing) { m_gridSpacing = spacing; }
  int GridSubdivisions() const { return m_gridSubdivisions; }
  void SetGridSubdivisions(int n) { m_gridSubdivisions = n; }
  int GridUnits() const { return m_gridUnits; }
  void SetGridUnits(int unit) { m_gridUnits = unit; }
  bool PixelGridShown() const { return m_pixelGridShown; }
  void SetPixelGridShown(bool on) { m_pixelGridShown = on; }
  double PixelGridMinZoom() const { return m_pixelGridMinZoom; }

  void RedrawGuides(eSplitIndex index);
  void RedrawGrid(eSplitIndex index);
  void RedrawPixelGrid(eSplitIndex index);

  // Snapping (see SnapEngine). The mask defaults to 0xFF.
  SnapModes GetSnapMode() const { return m_snapMode; }
  bool SnappingEnabled() const { return m_snapEnabled; }
  void SetSnappingEnabled(bool on) { m_snapEnabled = on; }
  bool CanSnap(SnapModes mode, const GPU::FastViewport* master) const;
  DPoint SnapToGuides(const DPoint& p, Nurvo::Detail::PointT<int>& snapped, SnapModes mode) const;
  DPoint SnapToGuides(const DRect& r, Nurvo::Detail::PointT<int>& snapped, SnapModes mode) const;
  DPoint SnapToGuides(const std::vector<DPoint>& points, Nurvo::Detail::PointT<int>& snapped, SnapModes mode) const;
  void HideSnapHighlight();
  // Replace the extra targets (layer bounds, print placement).
  void SetSnapPoints(const std::vector<DPoint>& points);
  void SetSnapLayers(const std::vector<DRect>& layers);

  // The decorations, for tests and for tools that order their own above them.
  const GPU::Decoration* GuidesDecoration(eSplitIndex index) const;
  const GPU::Decoration* GridDecoration(eSplitIndex index) const;
  const GPU::Decoration* PixelGridDecoration(eSplitIndex index) const;
  const GPU::Decoration* SnapHighlightDecoration() const { return m_snapHighlight.get(); }

private:
  GPU::FastViewport* Viewport(eSplitIndex index) const;
  void FillTargets(SnapTargets& t, const GPU::FastViewport& master) const;
  void ShowSnapHighlight(const std::vector<SnapSegment>& segments) const;

  void MarkRulers();

  ImageWindow* m_window;
  QPoint m_mouse;
  bool m_rulersShown = false;
  QColor m_rulerBackground = Qt::white;
  QColor m_rulerMarks = Qt::black;
  QColor m_rulerMouseMark = Qt::darkGray;
  int m_rulerUnits = 0;
  // Children of the window, which destroys them.
  Ruler* m_vertRuler = nullptr;
  Ruler* m_horzRuler = nullptr;
  CornerWidget* m_corner = nullptr;

  Nurvo::Detail::PointT<int> m_origin;
  DPoint m_dpi{72, 72};
  AbstractTool* m_guideTool = nullptr;
  int m_guideOrient = Qt::Horizontal;
  std::vector<Guideline> m_guides;
  std::vector<DPoint> m_snapPoints;
  std::vector<DRect> m_snapLayers;
  SnapModes m_snapMode = SnapModes(0xFF);
  bool m_snapEnabled = true;
  bool m_gridShown = false;
  bool m_pixelGridShown = false;
  bool m_guidesShown = false;
  bool m_guidesLocked = false;
  bool m_slaveConnected = false;

  QColor m_gridColor = Qt::gray;
  double m_gridSpacing = 100;
  int m_gridSubdivisions = 1;
  int m_gridUnits = 0;
  std::uint32_t m_gridMajorStyle = 0x17777;
  std::uint32_t m_gridMinorStyle = 0x15555;
  double m_pixelGridMinZoom = 6.0;
  QColor m_pixelGridColor = Qt::white;
  double m_pixelGridOpacity = 0.25;
  std::uint32_t m_pixelGridStyle = 0x1FFFF;
  // From GuidelinesScheme's defaults.
  QColor m_guideColor;
  LineStyle m_guideStyle;

  // Index 0 master, 1 slave.
  std::unique_ptr<GPU::Decoration> m_gridDeco[2];
  std::unique_ptr<GPU::Decoration> m_pixelGridDeco[2];
  std::unique_ptr<GPU::Decoration> m_guidesDeco[2];
  std::unique_ptr<GPU::Decoration> m_snapHighlight;
  // Scratch lists reused by every redraw.
  std::vector<DPoint> m_scratch[2];
};

} // namespace DataView
} // namespace Nurvo
