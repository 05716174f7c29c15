#pragma once

#include "AbstractTool.h"
#include "dataview/aids/Guideline.h"

#include <memory>

namespace Nurvo {
namespace GPU {
class Decoration;
}
namespace DataView {

class Assistant;

// Creates one guide per drag from a ruler: installed as the window's temporary tool by the
// ruler's press, it shows the future guide while the mouse moves and stores it at a release
// inside the viewport, then removes itself. The four hooks let the work space keep guides in
// the document: each BeginTransaction is followed by exactly one Commit or Rollback.
class GuideTool : public AbstractTool
{
public:
  GuideTool();
  ~GuideTool() override;

  void OnConnectImageWindow(ImageWindow* window) override;
  void OnDisconnectImageWindow() override;
  SplitIndexes ServedViewports() const override;
  void UpdateCursor(eCursorUpdateMode) override {}
  void OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons, QFlags<Qt::KeyboardModifier> modifiers,
                    Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
  void OnMouseRelease(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                      QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                      unsigned long time, const TabletInfo* tablet) override;
  void OnMouseMove(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons, QFlags<Qt::KeyboardModifier> modifiers,
                   bool& handled, unsigned long time, const TabletInfo* tablet) override;
  void OnMouseWheel(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons, QFlags<Qt::KeyboardModifier> modifiers,
                    int delta, Qt::Orientation orientation, bool& handled, unsigned long time) override;
  void OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool autoRepeat, bool& handled,
                  unsigned long time) override;
  void OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool autoRepeat, bool& handled,
                    unsigned long time) override;
  // Guides never attract a new guide; a horizontal guide moves only in y, a vertical one in x.
  SnapModes GetSnapMode() const override;

  // Collapses the line and leaves the window (before the tool is bound to another window).
  void UnsetTool();

  virtual void SaveGuideline(const Guideline& guide);
  virtual void BeginTransaction() {}
  virtual void Commit() {}
  virtual void Rollback() {}

private:
  Assistant* assistant() const;
  void Collapse();
  void Finish();

  std::unique_ptr<GPU::Decoration> m_line;
  GPU::FastViewport* m_lineViewport = nullptr;
  PointT<int> m_mouse;
  bool m_dragging = false;
};

// Where a drag drops, in image (p) and viewport (v) coordinates of the master viewport: Shift
// rounds to a 10-pixel image grid anchored at 0, Control takes the pointer as it is, otherwise
// the tool snaps when it can.
void FindDropPosition(const AbstractTool& tool, const GPU::FastViewport& master, const PointT<int>& m,
                      QFlags<Qt::KeyboardModifier> modifiers, PointT<double>& p, PointT<double>& v);

} // namespace DataView
} // namespace Nurvo
