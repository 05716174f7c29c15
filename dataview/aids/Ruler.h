#pragma once

#include "gpu/decorations/LineStyle.h"

#include <QColor>
#include <QEvent>
#include <QPixmap>
#include <QWidget>

class QAction;
class QKeyEvent;
class QMouseEvent;

namespace Nurvo {
namespace GPU {
class FastViewport;
}
namespace DataView {

class Assistant;
class ImageWindow;

// How the rulers look and which unit they count in; the main window fills the colours from
// the skin.
struct RulersScheme
{
  QColor background = Qt::white;
  QColor marks = Qt::black;  // ticks, labels and border
  QColor mouseMark = Qt::darkGray;
  int units = 0;             // eRulerUnit
};

// How guides are drawn, both the stored ones and the one being dragged.
struct GuidelinesScheme
{
  QColor colour = QColor(0, 255, 255, 255);
  LineStyle style = kSolidLine;
};

// One ruler along the top (Qt::Horizontal, measuring x) or the left edge (Qt::Vertical,
// measuring y) of an image window. The scale is painted once into a cached pixmap and rebuilt
// only when marked; mouse moves repaint the marker alone. A left press installs the Assistant's
// guide tool and hands the drag on to the master viewport.
class Ruler : public QWidget
{
  Q_OBJECT

public:
  Ruler(Qt::Orientation orientation, Assistant* assistant, QWidget* parent);

  Qt::Orientation Orientation() const { return m_orientation; }
  void SetImageWindow(ImageWindow* window) { m_window = window; }
  // The next paint rebuilds the scale.
  void MarkRepaint() { m_repaint = true; }
  void RetranslateActions();
  // The unit actions in code order, for tests and the context menu.
  QAction* UnitAction(int unit) const;

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

private slots:
  void OnActionSetPixels_triggered();
  void OnActionSetInches_triggered();
  void OnActionSetCentimeters_triggered();
  void OnActionSetMillimeters_triggered();
  void OnActionSetPoints_triggered();
  void OnActionSetPicas_triggered();
  void OnActionSetPercent_triggered();
  void showContextMenu(const QPoint& pos);

private:
  void PaintScale(QPixmap& pixmap, const RulersScheme& scheme);
  void PaintSegment(QPainter& painter, const RulersScheme& scheme, const GPU::FastViewport& viewport, int offset);
  void SetUnits(int unit);

  Qt::Orientation m_orientation;
  Assistant* m_assistant;
  ImageWindow* m_window = nullptr;
  QPixmap m_scale;
  bool m_repaint = true;
  bool m_cursorChanged = false;
  QAction* m_actions[7] = {};
};

// Posting of the rulers' and the corner's input to the master viewport, where the window hands
// it to the installed tool. The position is taken from the global one.
void PostMouseToMaster(ImageWindow* window, QEvent::Type type, const QMouseEvent& e);
void PostKeyToMaster(ImageWindow* window, const QKeyEvent& e);

} // namespace DataView
} // namespace Nurvo
