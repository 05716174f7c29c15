/*
 * Carries a ruler drag from press to release and turns the drop point into a stored guide. The
 * press opens a transaction and snapping, moves place a preview line, and the release stores or
 * rejects the guide, closes the transaction and takes the tool off the window. Preview and release
 * share FindDropPosition, so they agree for the same pointer and modifiers. The last mouse
 * position is kept so that a modifier key can redraw the line without a mouse event.
 */
#include "GuideTool.h"

#include "dataview/aids/Assistant.h"
#include "dataview/window/ImageWindow.h"
#include "dataview/aids/Ruler.h"
#include "gpu/decorations/Decoration.h"
#include "gpu/viewport/FastViewport.h"

#include <algorithm>
#include <cmath>

namespace Nurvo {
namespace DataView {

namespace {

constexpr int kLine = 1;

// Qt reports the Command key of macOS as Control.
constexpr Qt::KeyboardModifier kNoSnapModifier = Qt::ControlModifier;

} // namespace

void FindDropPosition(const AbstractTool& tool, const GPU::FastViewport& master, const PointT<int>& m,
                      QFlags<Qt::KeyboardModifier> modifiers, PointT<double>& p, PointT<double>& v)
{
  const PointT<double> md(m.x, m.y);
  p = master.Viewport2Image(md);
  // Shift is tested before Control, so the grid wins when both are held. Rounding goes towards
  // zero: 37.8 becomes 30 and -14.2 becomes -10.
  if (modifiers & Qt::ShiftModifier) {
    p = PointT<double>(std::trunc(p.x / 10) * 10, std::trunc(p.y / 10) * 10);
    // Mapped back from the rounded image point, so the preview line shows the grid position and
    // not the pointer.
    v = master.Image2Viewport(p);
  } else if (!(modifiers & kNoSnapModifier) && tool.CanSnap()) {
    p = p + tool.SnapToGuides(p);
    v = master.Image2Viewport(p);
  } else {
    v = md;
  }
}

GuideTool::GuideTool() : m_line(std::make_unique<GPU::Decoration>())
{
  m_line->BeginConstruct(Overlay, 1.0f, true, GPU::Decoration::ePriority(4));
  m_line->DrawLine(0, 0, 0, 0, true, kLine);
  m_line->EndConstruct();
}

GuideTool::~GuideTool()
{
  // The viewport was given a raw pointer to the line, which is destroyed with the members right
  // after this body.
  if (m_lineViewport)
    m_lineViewport->Disconnect(m_line.get());
}

Assistant* GuideTool::assistant() const
{
  return m_imageWindow ? m_imageWindow->GetAssistantRW() : nullptr;
}

void GuideTool::OnConnectImageWindow(ImageWindow* window)
{
  AbstractTool::OnConnectImageWindow(window);
  m_lineViewport = ImageWindowMasterViewport();
  if (m_lineViewport)
    m_lineViewport->Connect(m_line.get(), GPU::InsertAbove);
  // Colour and style are fetched once per connection; a scheme changed later shows at the next
  // one.
  if (const Assistant* a = assistant()) {
    GuidelinesScheme scheme;
    a->GetSchemeGuidelines(scheme);
    m_line->BeginUpdate();
    m_line->UpdateLineColor(kLine, scheme.colour);
    m_line->UpdateLineStyle(kLine, scheme.style);
    m_line->EndUpdate();
  }
}

void GuideTool::OnDisconnectImageWindow()
{
  if (m_lineViewport)
    m_lineViewport->Disconnect(m_line.get());
  m_lineViewport = nullptr;
  AbstractTool::OnDisconnectImageWindow();
}

SplitIndexes GuideTool::ServedViewports() const
{
  return SplitIndexes(QFlag(3));
}

SnapModes GuideTool::GetSnapMode() const
{
  const SnapModes base(SnapImage | SnapGrid | SnapSelection | SnapPoints | SnapCenters);
  const Assistant* a = assistant();
  if (a && a->GetGuideOrient() == Qt::Horizontal)
    return base | SnapNoX;
  if (a && a->GetGuideOrient() == Qt::Vertical)
    return base | SnapNoY;
  return base;
}

void GuideTool::Collapse()
{
  m_line->UpdateLine(kLine, 0, 0, 0, 0);
}

void GuideTool::UnsetTool()
{
  if (!m_imageWindow)
    return;
  Collapse();
  m_imageWindow->SetGuideTool(nullptr);
}

void GuideTool::SaveGuideline(const Guideline& guide)
{
  Assistant* a = assistant();
  if (!a)
    return;
  // Works on a copy and sets the whole list back. Duplicates are not checked here; OnMouseRelease
  // does that before calling.
  std::vector<Guideline> guides = a->GetGuidelines();
  guides.push_back(guide);
  a->SetGuidelines(guides);
}

void GuideTool::OnMousePress(const PointT<int>&, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier>,
                             Qt::MouseButton button, bool& handled, unsigned long, const TabletInfo*)
{
  if (button != Qt::LeftButton)
    return;
  m_dragging = true;
  handled = true;
  Collapse();
  // The release and Escape both require m_dragging and clear it before they call Commit or
  // Rollback, so whichever comes first closes this transaction and the other does nothing.
  BeginTransaction();
  BeginSnapping();
}

void GuideTool::OnMouseMove(const PointT<int>& pos, QFlags<Qt::MouseButton>, QFlags<Qt::KeyboardModifier> modifiers,
                            bool& handled, unsigned long, const TabletInfo*)
{
  GPU::FastViewport* master = ImageWindowMasterViewport();
  if (!m_imageWindow || !m_dragging || !master)
    return;
  handled = true;
  m_mouse = pos;
  PointT<double> p, v;
  FindDropPosition(*this, *master, pos, modifiers, p, v);
  // Where the guide will be drawn: one pixel before its exact position.
  const int o = assistant() ? assistant()->GetGuideOrient() : 0;
  if (o == Qt::Horizontal)
    m_line->UpdateLine(kLine, 0, v.y - 1, master->width(), v.y - 1);
  else if (o == Qt::Vertical)
    m_line->UpdateLine(kLine, v.x - 1, 0, v.x - 1, master->height());
}

// Runs after Commit or Rollback as the last step of a release: the line is collapsed first, then
// the tool leaves the window.
void GuideTool::Finish()
{
  EndSnapping();
  if (m_imageWindow) {
    Collapse();
    m_imageWindow->SetGuideTool(nullptr);
  }
}

void GuideTool::OnMouseRelease(const PointT<int>& pos, QFlags<Qt::MouseButton>,
                               QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                               unsigned long, const TabletInfo*)
{
  GPU::FastViewport* master = ImageWindowMasterViewport();
  Assistant* a = assistant();
  if (button != Qt::LeftButton || !m_imageWindow || !m_dragging || !master || !a)
    return;
  m_dragging = false;
  handled = true;
  PointT<double> p, v;
  // Computed again from the release event, so a missed move or a late modifier change cannot leave
  // an old position in the guide.
  FindDropPosition(*this, *master, pos, modifiers, p, v);
  const int o = a->GetGuideOrient();
  const bool vertical = o == Qt::Vertical;
  const Guideline candidate{vertical ? p.x : p.y, vertical ? int(Qt::Vertical) : o};
  const double along = vertical ? v.x : v.y;
  const double extent = vertical ? master->width() : master->height();
  const auto& guides = a->GetGuidelines();
  const bool duplicate = std::find(guides.begin(), guides.end(), candidate) != guides.end();
  // Tested in viewport pixels with the far edge excluded: in a viewport 800 wide, a vertical guide
  // at 799.5 is stored and one at 800 is rolled back.
  if (along >= 0 && along < extent && !duplicate) {
    SaveGuideline(candidate);
    a->SetGuidelinesEnabled(true);
    m_imageWindow->EmitInternalAssistantChanged();
    Commit();
  } else {
    Rollback();
  }
  Finish();
}

void GuideTool::OnMouseWheel(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                             QFlags<Qt::KeyboardModifier> modifiers, int delta, Qt::Orientation, bool& handled,
                             unsigned long time)
{
  if (!m_dragging || !CanSnap())
    return;
  CreateSnapShift(delta, modifiers & Qt::ShiftModifier);
  OnMouseMove(pos, buttons, modifiers, handled, time, nullptr);
  // Set after the call, because OnMouseMove can return without touching handled.
  handled = true;
}

void GuideTool::OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool, bool& handled,
                           unsigned long time)
{
  handled = true;
  if (key == Qt::Key_Escape && m_dragging) {
    // Cleared first, so a mouse release that arrives later returns early and cannot store the
    // guide.
    m_dragging = false;
    Rollback();
    if (m_imageWindow) {
      Collapse();
      m_imageWindow->SetGuideTool(nullptr);
    }
    return;
  }
  if (key == Qt::Key_Shift || key == Qt::Key_Control) {
    // FindDropPosition does not snap with either modifier, so snapping ends here and the line is
    // redrawn from the last mouse position.
    EndSnapping();
    bool moved = false;
    OnMouseMove(m_mouse, Qt::LeftButton, modifiers, moved, time, nullptr);
  }
}

void GuideTool::OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool, bool& handled,
                             unsigned long time)
{
  handled = true;
  if (key == Qt::Key_Shift || key == Qt::Key_Control) {
    // Snapping resumes, but the redraw follows the modifiers still held: if Shift is released
    // while Control stays down, the pointer is taken as it is.
    BeginSnapping();
    bool moved = false;
    OnMouseMove(m_mouse, Qt::LeftButton, modifiers, moved, time, nullptr);
  }
}

} // namespace DataView
} // namespace Nurvo
