#pragma once

#include "AbstractTool.h"

#include <QCursor>
#include <QPointer>

#include <memory>

namespace Nurvo {
namespace GPU {
class Decoration;
class FastViewport;
}
namespace DataView {

// The magnifier: a click zooms one step in (Alt held: out) at the click point, a dragged
// rectangle is fitted into the view, and Control (Command on macOS) turns it into a temporary
// hand. Changes only the view; the rubber band is a decoration on the viewport it is drawn in.
class ZoomTool : public AbstractTool
{
public:
  ZoomTool();
  ~ZoomTool() override;

  void OnConnectImageWindow(ImageWindow* window) override;
  void OnDisconnectImageWindow() override;
  SplitIndexes ServedViewports() const override;
  void UpdateCursor(eCursorUpdateMode mode) override;
  void OnImageZoom(double zoom) override;
  void OnViewportMove(const PointT<double>& pivot) override;
  void OnViewportSize(const SizeT<int>& size) override;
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

  bool IsPressed() const { return m_pressed; }
  bool IsZoomOut() const { return m_zoomOut; }
  bool IsHandMode() const { return m_handMode; }
  bool IsPanning() const { return m_panning; }
  // The rubber band, for views and tests that look at it.
  const GPU::Decoration& ZoomRectangle() const { return *m_rect; }
  GPU::FastViewport* ZoomRectangleViewport() const { return m_rectViewport; }

private:
  bool IsRectangleVisible() const;
  PointT<double> SnappedPoint(const PointT<int>& pos) const;
  void HideRectangle();

  bool m_pressed = false;
  bool m_zoomOut = false;
  bool m_handMode = false;
  bool m_panning = false;
  PointT<int> m_lastPoint;
  RectT<int> m_pressView;
  double m_pressX = 0;
  double m_pressY = 0;
  std::unique_ptr<GPU::Decoration> m_rect;
  // Guarded: a slave viewport may be destroyed while the tool stays installed.
  QPointer<GPU::FastViewport> m_rectViewport;
  QCursor m_zoomNoneCursor;
  QCursor m_zoomInCursor;
  QCursor m_zoomOutCursor;
  QCursor m_handOpen;
  QCursor m_handClose;
};

} // namespace DataView
} // namespace Nurvo
