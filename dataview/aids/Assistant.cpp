/*
 * Draws the image window's guides, grid and pixel grid, places its rulers and answers requests to
 * snap. A redraw collects end points for one viewport, in viewport pixels, and loads them into
 * that viewport's decoration, so it has to run again when the zoom or scroll changes. Snapping
 * bundles the same state into a SnapTargets, lets a SnapEngine work on it and shows the result in
 * the highlight decoration of the master viewport.
 */
#include "Assistant.h"

#include "dataview/window/CornerWidget.h"
#include "GridLines.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/window/ImageWindowLayout.h"
#include "Ruler.h"
#include "SnapEngine.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/viewport/FastViewport.h"
#include "style/themes/StyleManager.h"

#include <cmath>

namespace Nurvo {
namespace DataView {

using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;

namespace {

constexpr int kItem = 1;
constexpr int kMinorItem = 2;

// Declares the line items up front with no points, so that SetLines can later fill them by id.
// Opacity is set before the item it is meant for: with a minor item the major lines get 0.8 and
// the minor ones 0.4, while a lone item gets 1.0.
std::unique_ptr<GPU::Decoration> MakeDecoration(int priority, bool visible, bool minorItem)
{
  auto d = std::make_unique<GPU::Decoration>();
  d->BeginConstruct(Overlay, 1.0f, visible, GPU::Decoration::ePriority(priority));
  d->SetOpacity(minorItem ? 0.8f : 1.0f);
  d->DrawLines(nullptr, 0, true, kItem);
  if (minorItem) {
    d->SetOpacity(0.4f);
    d->DrawLines(nullptr, 0, true, kMinorItem);
  }
  d->EndConstruct();
  return d;
}

void SetLines(GPU::Decoration& d, int id, const QColor& colour, std::uint32_t style,
              const std::vector<PointT<double>>& points)
{
  d.UpdateLineColor(id, colour);
  d.UpdateLineStyle(id, style);
  d.UpdateLines(id, points.data(), points.size());
}

} // namespace

Assistant::Assistant(ImageWindow* window)
  : QObject(window), m_window(window), m_guideColor(GuidelinesScheme().colour), m_guideStyle(GuidelinesScheme().style)
{
  for (int i = 0; i < 2; ++i) {
    m_gridDeco[i] = MakeDecoration(2, true, true);
    m_pixelGridDeco[i] = MakeDecoration(0, true, false);
    m_guidesDeco[i] = MakeDecoration(2, true, false);
  }
  m_snapHighlight = MakeDecoration(2, false, false);
  m_vertRuler = new Ruler(Qt::Vertical, this, window);
  m_horzRuler = new Ruler(Qt::Horizontal, this, window);
  m_corner = new CornerWidget(this, window);
  for (QWidget* w : {static_cast<QWidget*>(m_vertRuler), static_cast<QWidget*>(m_horzRuler),
                     static_cast<QWidget*>(m_corner)})
    w->hide();
  m_vertRuler->SetImageWindow(window);
  m_horzRuler->SetImageWindow(window);
  m_corner->SetImageWindow(window);
  if (GPU::FastViewport* master = Viewport(SplitMaster)) {
    master->Connect(m_pixelGridDeco[0].get(), GPU::InsertAbove);
    master->Connect(m_gridDeco[0].get(), GPU::InsertAbove);
    master->Connect(m_guidesDeco[0].get(), GPU::InsertAbove);
    master->Connect(m_snapHighlight.get(), GPU::InsertAbove);
  }
  // Comes last because it redraws everything, which needs the decorations and rulers made above;
  // it also connects the slave decorations if a slave viewport already exists.
  SetSplitMode(SplitSingle);
}

Assistant::~Assistant()
{
  // The decorations are destroyed with this object, so the viewports must let go of them first;
  // the IsConnected test skips one that is already detached.
  if (GPU::FastViewport* master = Viewport(SplitMaster)) {
    for (GPU::Decoration* d : {m_pixelGridDeco[0].get(), m_gridDeco[0].get(), m_guidesDeco[0].get(),
                               m_snapHighlight.get()})
      if (d->IsConnected())
        master->Disconnect(d);
  }
  GPU::FastViewport* slave = Viewport(SplitSlave);
  if (m_slaveConnected && slave) {
    for (GPU::Decoration* d : {m_pixelGridDeco[1].get(), m_gridDeco[1].get(), m_guidesDeco[1].get()})
      if (d->IsConnected())
        slave->Disconnect(d);
  }
}

GPU::FastViewport* Assistant::Viewport(eSplitIndex index) const
{
  if (!m_window)
    return nullptr;
  if (index == SplitMaster)
    return m_window->MasterViewport();
  if (index == SplitSlave)
    return m_window->SlaveViewport();
  return nullptr;
}

int Assistant::RulerSize() const
{
  return int(13 * Style::StyleManager::StyleScale());
}

void Assistant::SetRulersEnabled(bool on)
{
  if (on == m_rulersShown)
    return;
  m_rulersShown = on;
  if (m_window && m_window->Layout()) {
    m_window->Layout()->invalidate();
    m_window->Layout()->activate();
  }
}

// Example with s = 13 and an area from (0, 0) to (100, 80): the corner covers 0 to 11 both ways,
// the horizontal ruler x 12 to 98 and y 0 to 12, the vertical ruler x 0 to 12 and y 12 to 78. The
// area handed back then starts at (13, 13).
void Assistant::SetRulersGeometry(RectT<int>& r)
{
  if (!m_rulersShown) {
    m_vertRuler->hide();
    m_horzRuler->hide();
    m_corner->hide();
    return;
  }
  const int s = RulerSize();
  // QRect from inclusive corners.
  auto place = [](QWidget* w, int x0, int y0, int x1, int y1) {
    const QRect g(QPoint(x0, y0), QPoint(x1, y1));
    if (w->geometry() != g)
      w->setGeometry(g);
  };
  place(m_corner, r.x0, r.y0, r.x0 + s - 2, r.y0 + s - 2);
  place(m_horzRuler, r.x0 + s - 1, r.y0, r.x1 - 2, r.y0 + s - 1);
  // The vertical ruler is placed from the lowered top but still from the old left edge, so y0
  // moves before it and x0 after it.
  r.y0 += s;
  place(m_vertRuler, r.x0, r.y0 - 1, r.x0 + s - 1, r.y1 - 2);
  r.x0 += s;
  m_corner->show();
  m_horzRuler->show();
  m_vertRuler->show();
  Update(true, true, true, true);
}

void Assistant::GetSchemeRulers(RulersScheme& scheme) const
{
  scheme.background = m_rulerBackground;
  scheme.marks = m_rulerMarks;
  scheme.mouseMark = m_rulerMouseMark;
  scheme.units = m_rulerUnits;
}

void Assistant::SetSchemeRulers(const RulersScheme& scheme)
{
  m_rulerBackground = scheme.background;
  m_rulerMarks = scheme.marks;
  m_rulerMouseMark = scheme.mouseMark;
  m_rulerUnits = scheme.units;
  MarkRulers();
}

void Assistant::GetSchemeGuidelines(GuidelinesScheme& scheme) const
{
  scheme.colour = m_guideColor;
  scheme.style = m_guideStyle;
}

// MarkRepaint makes the rulers rebuild their cached scales; update alone would paint the old ones
// again.
void Assistant::MarkRulers()
{
  m_corner->update();
  for (Ruler* ruler : {m_vertRuler, m_horzRuler}) {
    ruler->MarkRepaint();
    ruler->update();
  }
}

void Assistant::Update(bool rulers, bool grid, bool pixelGrid, bool guides)
{
  if (rulers)
    MarkRulers();
  for (eSplitIndex i : {SplitMaster, SplitSlave}) {
    if (grid)
      RedrawGrid(i);
  }
  for (eSplitIndex i : {SplitMaster, SplitSlave}) {
    if (pixelGrid)
      RedrawPixelGrid(i);
  }
  for (eSplitIndex i : {SplitMaster, SplitSlave}) {
    if (guides)
      RedrawGuides(i);
  }
}

// The mode itself is not used here: the window is asked for its slave viewport instead. The
// connected flag keeps later calls from connecting the decorations a second time.
void Assistant::SetSplitMode(eSplitMode)
{
  GPU::FastViewport* slave = Viewport(SplitSlave);
  if (slave && !m_slaveConnected) {
    slave->Connect(m_pixelGridDeco[1].get(), GPU::InsertAbove);
    slave->Connect(m_gridDeco[1].get(), GPU::InsertAbove);
    slave->Connect(m_guidesDeco[1].get(), GPU::InsertAbove);
    m_slaveConnected = true;
  }
  Update(true, true, true, true);
}

void Assistant::SetMouse(const QPoint& global)
{
  m_mouse = global;
  // The cached scales stay: only the marker moves.
  m_vertRuler->update();
  m_horzRuler->update();
}

void Assistant::Retranslate()
{
  m_vertRuler->RetranslateActions();
  m_horzRuler->RetranslateActions();
}

// Guides and the pixel grid are placed in image pixels without the origin, so only the rulers and
// the grid follow it.
void Assistant::SetOrigin(const PointT<int>& origin)
{
  m_origin = origin;
  Update(true, true, false, false);
}

void Assistant::SetRulersDPI(const DPoint& dpi)
{
  m_dpi = dpi;
  Update(true, false, false, false);
}

// Accepts the assistant's own list, edited through GetGuidelinesRW: the copy is skipped but the
// redraw still happens.
void Assistant::SetGuidelines(const std::vector<Guideline>& guides)
{
  if (&guides != &m_guides)
    m_guides = guides;
  RefreshGuidelines();
}

void Assistant::RefreshGuidelines()
{
  RedrawGuides(SplitMaster);
  RedrawGuides(SplitSlave);
}

void Assistant::SetGuidelinesEnabled(bool on)
{
  if (on == m_guidesShown)
    return;
  m_guidesShown = on;
  RefreshGuidelines();
}

const GPU::Decoration* Assistant::GuidesDecoration(eSplitIndex index) const
{
  return index == SplitMaster || index == SplitSlave ? m_guidesDeco[index].get() : nullptr;
}

const GPU::Decoration* Assistant::GridDecoration(eSplitIndex index) const
{
  return index == SplitMaster || index == SplitSlave ? m_gridDeco[index].get() : nullptr;
}

const GPU::Decoration* Assistant::PixelGridDecoration(eSplitIndex index) const
{
  return index == SplitMaster || index == SplitSlave ? m_pixelGridDeco[index].get() : nullptr;
}

// A vertical guide spans the viewport's full height and a horizontal one its full width, whatever
// the image covers. A guide that maps to x = 250 is drawn at 249. While guides are hidden the list
// stays empty, and loading it removes the old lines.
void Assistant::RedrawGuides(eSplitIndex index)
{
  GPU::FastViewport* v = Viewport(index);
  if (!v)
    return;
  std::vector<DPoint>& lines = m_scratch[0];
  lines.clear();
  if (m_guidesShown) {
    const double w = v->width(), h = v->height();
    // One pixel before the exact position, like the grid.
    for (const Guideline& g : m_guides) {
      if (g.orientation == Qt::Vertical) {
        const double x = v->Image2Viewport(DPoint(g.position, 0)).x - 1;
        lines.push_back({x, 0});
        lines.push_back({x, h});
      } else if (g.orientation == Qt::Horizontal) {
        const double y = v->Image2Viewport(DPoint(0, g.position)).y - 1;
        lines.push_back({0, y});
        lines.push_back({w, y});
      }
    }
  }
  GPU::Decoration& d = *m_guidesDeco[index];
  d.BeginUpdate();
  SetLines(d, kItem, m_guideColor, m_guideStyle, lines);
  d.EndUpdate();
}

// Both lists stay empty when the grid is off, which clears the old lines. Otherwise
// CollectGridLines gets the image and its visible part in viewport pixels, while the origin stays
// in image pixels.
void Assistant::RedrawGrid(eSplitIndex index)
{
  GPU::FastViewport* v = Viewport(index);
  if (!v)
    return;
  std::vector<DPoint>& major = m_scratch[0];
  std::vector<DPoint>& minor = m_scratch[1];
  major.clear();
  minor.clear();
  if (m_gridShown) {
    const SizeT<int> size = v->BaseImageSize();
    GridLayout g;
    g.image = v->Image2Viewport(DRect(0, 0, size.width, size.height));
    g.visible = v->Image2Viewport(v->ImageViewRect(nullptr, true));
    g.zoom = v->ImageZoom();
    g.origin = m_origin;
    g.dpi = m_dpi;
    g.units = m_gridUnits;
    g.spacing = m_gridSpacing;
    g.subdivisions = m_gridSubdivisions;
    CollectGridLines(g, major, minor);
  }
  GPU::Decoration& d = *m_gridDeco[index];
  d.BeginUpdate();
  SetLines(d, kItem, m_gridColor, m_gridMajorStyle, major);
  SetLines(d, kMinorItem, m_gridColor, m_gridMinorStyle, minor);
  d.EndUpdate();
}

void Assistant::RedrawPixelGrid(eSplitIndex index)
{
  GPU::FastViewport* v = Viewport(index);
  if (!v)
    return;
  std::vector<DPoint>& lines = m_scratch[0];
  lines.clear();
  const SizeT<int> size = v->BaseImageSize();
  const double zoom = v->ImageZoom();
  const DRect image = v->Image2Viewport(DRect(0, 0, size.width, size.height));
  if (m_pixelGridShown && !image.isEmpty() && zoom >= m_pixelGridMinZoom) {
    PixelGridLayout g;
    g.scale = v->ImageScale();
    g.offset = v->Image2Viewport(DPoint(0, 0));
    g.visibleImage = v->ImageViewRect(nullptr, true);
    g.visible = v->Image2Viewport(g.visibleImage);
    g.imageSize = size;
    g.viewportSize = SizeT<int>(v->width(), v->height());
    CollectPixelGridLines(g, lines);
  }
  GPU::Decoration& d = *m_pixelGridDeco[index];
  d.BeginUpdate();
  // Follows the zoom: with the defaults of 6 and 0.25, zoom 6 gives 0.5 * 0.25 = 0.125, and from
  // zoom 12 on it stays at 0.25.
  d.UpdateOpacity(kItem, float(PixelGridOpacity(zoom, m_pixelGridMinZoom, m_pixelGridOpacity)));
  SetLines(d, kItem, m_pixelGridColor, m_pixelGridStyle, lines);
  d.EndUpdate();
}

// Guides, layers and points are passed as pointers to the members, so the targets see the live
// lists and must not outlive this object.
void Assistant::FillTargets(SnapTargets& t, const GPU::FastViewport& master) const
{
  const SizeT<int> size = master.BaseImageSize();
  t.zoom = master.ImageZoom();
  t.width = size.width;
  t.height = size.height;
  t.guidesShown = m_guidesShown;
  t.guides = &m_guides;
  t.gridShown = m_gridShown;
  t.gridSpacing = m_gridSpacing;
  t.gridSubdivisions = m_gridSubdivisions;
  t.gridUnits = m_gridUnits;
  t.origin = m_origin;
  t.dpi = m_dpi;
  t.selection = master.AntsBounds();
  t.layers = &m_snapLayers;
  t.points = &m_snapPoints;
}

// Applies the enabled switch and the m_snapMode mask. SnapToGuides does neither and works with the
// mode it is given, so a caller has to ask here first for them to count.
bool Assistant::CanSnap(SnapModes mode, const GPU::FastViewport* master) const
{
  if (!m_snapEnabled || !master)
    return false;
  SnapTargets t;
  FillTargets(t, *master);
  return SnapEngine(t).CanSnap(mode & m_snapMode);
}

// Maps the segments with the zoom and scroll of this moment. Update does not redraw the highlight,
// so it keeps these positions until the next snap.
void Assistant::ShowSnapHighlight(const std::vector<SnapSegment>& segments) const
{
  GPU::FastViewport* master = Viewport(SplitMaster);
  if (!master)
    return;
  std::vector<DPoint> points;
  points.reserve(segments.size() * 2);
  for (const SnapSegment& s : segments) {
    points.push_back(master->Image2Viewport(s.a));
    points.push_back(master->Image2Viewport(s.b));
  }
  GPU::Decoration& d = *m_snapHighlight;
  d.BeginUpdate();
  d.SetVisible(true);
  SetLines(d, kItem, QColor(255, 0, 255), 0x1FFFF, points);
  d.EndUpdate();
}

// Only the visibility changes; the old lines stay loaded until ShowSnapHighlight replaces them.
void Assistant::HideSnapHighlight()
{
  m_snapHighlight->SetVisible(false);
}

// Shared by the three SnapToGuides overloads. FillTargets is private, so a free function cannot
// name it; the members pass it in as a pointer. Without a master viewport `snapped` and the shift
// are zero and `out` is left as it came.
template <class Input>
static Assistant::DPoint Snap(const Assistant& a, const GPU::FastViewport* master,
                              void (Assistant::*fill)(SnapTargets&, const GPU::FastViewport&) const, const Input& in,
                              PointT<int>& snapped, SnapModes mode, SnapOutcome& out)
{
  snapped = PointT<int>(0, 0);
  if (!master)
    return {0, 0};
  SnapTargets t;
  (a.*fill)(t, *master);
  out = SnapEngine(t).Snap(in, mode);
  snapped = out.snapped;
  return out.shift;
}

// The highlight is refreshed even when nothing was hit, so segments from an earlier snap do not
// linger.
Assistant::DPoint Assistant::SnapToGuides(const DPoint& p, PointT<int>& snapped, SnapModes mode) const
{
  SnapOutcome out;
  const DPoint shift = Snap(*this, Viewport(SplitMaster), &Assistant::FillTargets, p, snapped, mode, out);
  ShowSnapHighlight(out.highlight);
  return shift;
}

Assistant::DPoint Assistant::SnapToGuides(const DRect& r, PointT<int>& snapped, SnapModes mode) const
{
  SnapOutcome out;
  const DPoint shift = Snap(*this, Viewport(SplitMaster), &Assistant::FillTargets, r, snapped, mode, out);
  ShowSnapHighlight(out.highlight);
  return shift;
}

Assistant::DPoint Assistant::SnapToGuides(const std::vector<DPoint>& points, PointT<int>& snapped,
                                          SnapModes mode) const
{
  SnapOutcome out;
  const DPoint shift = Snap(*this, Viewport(SplitMaster), &Assistant::FillTargets, points, snapped, mode, out);
  ShowSnapHighlight(out.highlight);
  return shift;
}

// Stores without redrawing: the next snap reads the points through the pointer set in FillTargets.
void Assistant::SetSnapPoints(const std::vector<DPoint>& points)
{
  if (&points != &m_snapPoints)
    m_snapPoints = points;
}

void Assistant::SetSnapLayers(const std::vector<DRect>& layers)
{
  if (&layers != &m_snapLayers)
    m_snapLayers = layers;
}

} // namespace DataView
} // namespace Nurvo
