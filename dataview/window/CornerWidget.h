#pragma once

#include "dataview/tools/SetOriginTool.h"

#include <QWidget>

namespace Nurvo {
namespace DataView {

class Assistant;
class ImageWindow;

// The square where the two rulers meet: a drag from it moves the ruler origin, a double click
// puts the origin back at (0, 0).
class CornerWidget : public QWidget
{
  Q_OBJECT

public:
  CornerWidget(Assistant* assistant, QWidget* parent);

  void SetImageWindow(ImageWindow* window) { m_window = window; }

protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

private:
  Assistant* m_assistant;
  ImageWindow* m_window = nullptr;
  SetOriginTool m_tool;
};

} // namespace DataView
} // namespace Nurvo
