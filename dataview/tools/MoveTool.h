#pragma once

#include "AbstractTool.h"

#include <QCursor>

namespace Nurvo {
namespace DataView {

// The hand: a left drag pans the view of the connected image window; with Control (Command on
// macOS) or Alt held a click zooms one step in or out at the release point. Changes only the
// view. The image window embeds one as the temporary hand of the Space key.
class MoveTool : public AbstractTool
{
public:
  MoveTool();
  ~MoveTool() override;

  void OnConnectImageWindow(ImageWindow* window) override;
  void OnDisconnectImageWindow() override;
  SplitIndexes ServedViewports() const override;
  void UpdateCursor(eCursorUpdateMode mode) override;
  void OnImageZoom(double zoom) override;
  void OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons, QFlags<Qt::KeyboardModifier> modifiers,
                    Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
  void OnMouseRelease(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                      QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                      unsigned long time, const TabletInfo* tablet) override;
  void OnMouseDblClick(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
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

  void DoZoomIn(const PointT<int>& point, bool clickOperation);
  void DoZoomOut(const PointT<int>& point, bool clickOperation);

  // 0 pan, +1 clicks zoom in (Control held), -1 clicks zoom out (Alt held).
  int ZoomMode() const { return m_zoomMode; }
  bool IsDragging() const { return m_dragging; }

private:
  int m_zoomMode = 0;
  bool m_dragging = false;
  PointT<int> m_lastPoint;
  PointT<int> m_pressPoint;
  PointT<double> m_pressPivot;
  RectT<int> m_pressView;
  QCursor m_handOpen;
  QCursor m_handClose;
  QCursor m_zoomNone;
  QCursor m_zoomIn;
  QCursor m_zoomOut;
};

} // namespace DataView
} // namespace Nurvo
