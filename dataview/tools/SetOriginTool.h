/*
 * A guide tool that lives for one drag at a time while its object is reused. It owns the cross and
 * borrows the assistant and the viewport the cross is connected to; the drag flag and the last
 * mouse position let wheel and key events redo the latest move.
 */
#pragma once

#include "AbstractTool.h"

#include <memory>

namespace Nurvo {
namespace GPU {
class Decoration;
}
namespace DataView {

class Assistant;

// Moves the ruler origin by one drag from the ruler corner: a cross-hair follows the mouse and
// the release inside the viewport sets the origin to the image point under it.
class SetOriginTool : public AbstractTool
{
public:
  explicit SetOriginTool(Assistant* assistant);
  // Defined in the source file, where Decoration is complete, as the unique_ptr needs for its
  // delete.
  ~SetOriginTool() override;

  void OnConnectImageWindow(ImageWindow* window) override;
  void OnDisconnectImageWindow() override;
  SplitIndexes ServedViewports() const override;
  // Left empty because CornerWidget sets the cursor during the drag.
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
  SnapModes GetSnapMode() const override;

private:
  void Collapse();

  // Not owned; the release tests it for null.
  Assistant* m_assistant;
  std::unique_ptr<GPU::Decoration> m_cross;
  // Set only between connect and disconnect; not owned.
  GPU::FastViewport* m_crossViewport = nullptr;
  // Position of the latest move, replayed when a key changes the snapping.
  PointT<int> m_mouse;
  // True from press to release; wheel and key events are ignored otherwise.
  bool m_dragging = false;
};

} // namespace DataView
} // namespace Nurvo
