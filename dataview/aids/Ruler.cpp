/*
 * Paints a ruler and passes a drag that starts on it to the master viewport, with the guide tool
 * switched on. The scale is drawn into a pixmap that paintEvent reuses until the ruler is marked
 * or resized, and the mouse marker is painted on top of it. Colours, units, origin and resolution
 * live in the Assistant, so a unit picked from one ruler's menu changes both. Key events are
 * posted on to the master viewport too.
 */
#include "Ruler.h"

#include "dataview/tools/AbstractTool.h"
#include "Assistant.h"
#include "dataview/window/ImageWindow.h"
#include "RulerUnits.h"
#include "gpu/viewport/FastViewport.h"
#include "style/themes/StyleManager.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace Nurvo {
namespace DataView {

using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;

namespace {

// Indexed by unit, like the handlers and actions below, so the order must match the unit values.
// The macro only marks the text for translation; RetranslateActions looks it up.
const char* const kUnitNames[UnitCount] = {
  QT_TRANSLATE_NOOP("Rulers", "Pixels"),      QT_TRANSLATE_NOOP("Rulers", "Inches"),
  QT_TRANSLATE_NOOP("Rulers", "Centimeters"), QT_TRANSLATE_NOOP("Rulers", "Millimeters"),
  QT_TRANSLATE_NOOP("Rulers", "Points"),      QT_TRANSLATE_NOOP("Rulers", "Picas"),
  QT_TRANSLATE_NOOP("Rulers", "Percent"),
};

} // namespace

// The position is mapped again from global coordinates because the event's own position is
// relative to the ruler. postEvent takes ownership of the new event and delivers it later from the
// event loop.
void PostMouseToMaster(ImageWindow* window, QEvent::Type type, const QMouseEvent& e)
{
  GPU::FastViewport* master = window ? window->MasterViewport() : nullptr;
  if (!master)
    return;
  QCoreApplication::postEvent(master, new QMouseEvent(type, QPointF(master->mapFromGlobal(e.globalPos())),
                                                      QPointF(e.globalPos()), e.button(), e.buttons(),
                                                      e.modifiers()));
}

// The copy carries no text and is never flagged as auto-repeat, so a held key arrives as a series
// of separate presses.
void PostKeyToMaster(ImageWindow* window, const QKeyEvent& e)
{
  GPU::FastViewport* master = window ? window->MasterViewport() : nullptr;
  if (!master)
    return;
  QCoreApplication::postEvent(master, new QKeyEvent(e.type(), e.key(), e.modifiers(), QString(), false, 1));
}

Ruler::Ruler(Qt::Orientation orientation, Assistant* assistant, QWidget* parent)
  : QWidget(parent), m_orientation(orientation), m_assistant(assistant)
{
  using Slot = void (Ruler::*)();
  const Slot handlers[UnitCount] = {
    &Ruler::OnActionSetPixels_triggered, &Ruler::OnActionSetInches_triggered,
    &Ruler::OnActionSetCentimeters_triggered, &Ruler::OnActionSetMillimeters_triggered,
    &Ruler::OnActionSetPoints_triggered, &Ruler::OnActionSetPicas_triggered,
    &Ruler::OnActionSetPercent_triggered,
  };
  for (int i = 0; i < UnitCount; ++i) {
    m_actions[i] = new QAction(this);
    m_actions[i]->setCheckable(true);
    connect(m_actions[i], &QAction::triggered, this, handlers[i]);
  }
  RetranslateActions();
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, &Ruler::showContextMenu);
}

void Ruler::RetranslateActions()
{
  for (int i = 0; i < UnitCount; ++i)
    m_actions[i]->setText(QCoreApplication::translate("Rulers", kUnitNames[i]));
}

QAction* Ruler::UnitAction(int unit) const
{
  return unit >= 0 && unit < UnitCount ? m_actions[unit] : nullptr;
}

void Ruler::SetUnits(int unit)
{
  RulersScheme scheme;
  m_assistant->GetSchemeRulers(scheme);
  scheme.units = unit;
  m_assistant->SetSchemeRulers(scheme);
}

void Ruler::OnActionSetPixels_triggered() { SetUnits(UnitPixels); }
void Ruler::OnActionSetInches_triggered() { SetUnits(UnitInches); }
void Ruler::OnActionSetCentimeters_triggered() { SetUnits(UnitCentimetres); }
void Ruler::OnActionSetMillimeters_triggered() { SetUnits(UnitMillimetres); }
void Ruler::OnActionSetPoints_triggered() { SetUnits(UnitPoints); }
void Ruler::OnActionSetPicas_triggered() { SetUnits(UnitPicas); }
void Ruler::OnActionSetPercent_triggered() { SetUnits(UnitPercent); }

// The check marks are set just before the menu opens, since the unit may have changed through the
// other ruler.
void Ruler::showContextMenu(const QPoint& pos)
{
  RulersScheme scheme;
  m_assistant->GetSchemeRulers(scheme);
  QMenu menu(this);
  for (int i = 0; i < UnitCount; ++i) {
    m_actions[i]->setChecked(i == scheme.units);
    menu.addAction(m_actions[i]);
  }
  menu.exec(mapToGlobal(pos));
}

void Ruler::PaintSegment(QPainter& painter, const RulersScheme& scheme, const GPU::FastViewport& viewport,
                         int offset)
{
  const bool horz = m_orientation == Qt::Horizontal;
  const Nurvo::Detail::SizeT<int> size = viewport.BaseImageSize();
  const bool image = size.width > 0 && size.height > 0;
  const double z = image ? viewport.ImageZoom() : 1.0;
  RectT<double> r(0, 0, viewport.width(), viewport.height());
  if (image)
    r = viewport.Image2Viewport(RectT<double>(0, 0, size.width, size.height));
  const double origin = horz ? m_assistant->GetOrigin().x : m_assistant->GetOrigin().y;
  const double dpi = horz ? m_assistant->GetRulersDPI().x : m_assistant->GetRulersDPI().y;
  const double ppu = UnitScale(scheme.units, dpi, z, horz ? r.x1 - r.x0 : r.y1 - r.y0);
  const double scale = Style::StyleManager::StyleScale();
  int step = 1, mid = 1, small = 1;
  // The interface scale is divided out because the label font grows with it. A label comes every
  // `step` units; the stretch between two labels is split into `mid` parts, and each of those into
  // `small`.
  GetSteps(scheme.units, ppu / scale, step, mid, small);
  const double labelPx = ppu * step;

  const int length = horz ? viewport.width() : viewport.height();
  const int thick = horz ? height() : width();
  const QRect fill = horz ? QRect(offset, 0, length + 1, thick - 1) : QRect(0, offset, thick - 1, length + 1);
  painter.save();
  // The walk below starts before the segment and labels may run past its end, so the clip keeps
  // them out of the neighbouring segment.
  painter.setClipRect(horz ? QRect(offset, 0, length + 1, thick) : QRect(0, offset, thick, length + 1));
  painter.fillRect(fill, scheme.background);
  // A resolution of 0 (or an absurd zoom) leaves no tick spacing to walk: the background alone
  // is shown rather than an endless or undefined walk.
  if (!UsableStep(ppu) || !UsableStep(labelPx)) {
    painter.restore();
    return;
  }
  QFont font = painter.font();
  font.setPixelSize(std::max(1, int(10 * scale)));
  painter.setFont(font);
  painter.setPen(QPen(scheme.marks, 1));
  const int midLen = int(4 * scale);
  const int smallLen = int(3 * scale);
  const int baseline = int(font.pixelSize() - 2 * scale);
  const QFontMetrics metrics(font);

  const double O = (horz ? r.x0 : r.y0) + z * origin;
  // Starts at a label before the visible part so that its ticks and text can reach in. With the
  // zero point O = 250, ppu = 1 and step = 100, the label is -300 and p = -49; then follow -200 at
  // 51, -100 at 151 and 0 at 251, shown without their signs.
  int label = -(int(std::trunc(O / ppu / step)) + 1) * step;
  double p = O + label * ppu + 1;
  // Small ticks need more than 3.5 pixels each: 100 pixels with mid 10 and small 2 gives 5, so
  // they are drawn; small 5 gives 2, so they are not.
  const bool drawSmall = labelPx / mid / small > 3.5 && small >= 2;
  auto tick = [&](int at, int len) {
    if (horz)
      painter.drawLine(at, thick - len, at, thick - 1);
    else
      painter.drawLine(thick - len, at, thick - 1, at);
  };
  while (p < length + 1) {
    const int X = int(std::trunc(offset + p));
    const QString text = QString::number(std::abs(label));
    if (horz) {
      painter.drawLine(X, 0, X, thick - 1);
      painter.drawText(int(std::trunc(X + 2.5)), baseline, text);
    } else {
      painter.drawLine(0, X, thick - 1, X);
      painter.save();
      // Turned text runs upwards, so it starts its own width below the line and ends about 2.5
      // pixels under it.
      painter.translate(font.pixelSize() - 2 * scale, X + metrics.horizontalAdvance(text) + 2.5);
      painter.rotate(270);
      painter.drawText(0, 0, text);
      painter.restore();
    }
    for (int i = 0; i < mid; ++i) {
      const double t = X + i * labelPx / mid;
      if (i > 0)
        tick(int(std::trunc(t + 0.5)), midLen);
      if (drawSmall)
        for (int j = 1; j < small; ++j)
          tick(int(std::trunc(t + j * labelPx / mid / small + 0.5)), smallLen);
    }
    p += labelPx;
    label += step;
  }
  painter.restore();
}

void Ruler::PaintScale(QPixmap& pixmap, const RulersScheme& scheme)
{
  const bool horz = m_orientation == Qt::Horizontal;
  QPainter painter(&pixmap);
  const eSplitMode mode = m_window->SplitMode();
  const bool swapped = m_window->SplitSwapped();
  GPU::FastViewport* master = m_window->MasterViewport();
  GPU::FastViewport* slave = m_window->SlaveViewport();
  GPU::FastViewport* first = master;
  GPU::FastViewport* second = nullptr;
  if (mode == SplitTabs) {
    first = m_window->VisibleMasterViewport();
  } else if (mode == SplitJoined || mode == SplitSideBySide) {
    // The first viewport's scale starts at the ruler's beginning. The second gets its own scale
    // only when the split runs along this ruler; otherwise both lie beside the same stretch and
    // the first one's scale is shown alone.
    first = swapped ? master : slave;
    const bool along = m_window->SplitDirection() == (horz ? SplitAlongX : SplitAlongY);
    if (along)
      second = swapped ? slave : master;
  }
  if (!first)
    first = master;
  if (first)
    PaintSegment(painter, scheme, *first, 0);
  if (first && second) {
    // The segments sit 3 pixels apart: after a first viewport 400 wide the second starts at 403,
    // and the gap fill covers 401 to 403.
    const int offset = (horz ? first->width() : first->height()) + 3;
    PaintSegment(painter, scheme, *second, offset);
    // The gap between the two scales.
    const QRect gap = horz ? QRect(offset - 2, 0, 3, height() - 1) : QRect(0, offset - 2, width() - 1, 3);
    painter.fillRect(gap, scheme.background);
  }
  painter.setClipping(false);
  QColor faint = scheme.marks;
  faint.setAlpha(85);
  if (horz) {
    painter.setPen(QPen(scheme.marks, 1));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    painter.setPen(QPen(faint, 1));
    painter.drawLine(0, 0, 0, height() - 2);
  } else {
    painter.setPen(QPen(scheme.marks, 1));
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    painter.setPen(QPen(faint, 1));
    painter.drawLine(0, 0, width() - 2, 0);
  }
}

void Ruler::paintEvent(QPaintEvent*)
{
  if (!m_window)
    return;
  RulersScheme scheme;
  m_assistant->GetSchemeRulers(scheme);
  if (m_repaint || m_scale.size() != size()) {
    m_scale = QPixmap(size());
    m_scale.fill(scheme.background);
    PaintScale(m_scale, scheme);
    m_repaint = false;
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, m_scale);
  const QPoint global = m_assistant->Mouse();
  const QPoint local = mapFromGlobal(global);
  painter.setPen(QPen(scheme.mouseMark, 1));
  // A global coordinate of 0 draws no marker, which covers the (0, 0) that the Assistant starts
  // with.
  if (m_orientation == Qt::Horizontal && global.x() != 0)
    painter.drawLine(local.x(), 0, local.x(), height() - 1);
  else if (m_orientation == Qt::Vertical && global.y() != 0)
    painter.drawLine(0, local.y(), width() - 1, local.y());
}

void Ruler::mousePressEvent(QMouseEvent* e)
{
  if (e->button() != Qt::LeftButton || !m_window || !m_assistant->GetGuideTool())
    return;
  // The orientation and the tool are set before the press is posted, so both are in place when the
  // viewport receives it.
  m_assistant->SetGuideOrient(m_orientation);
  if (m_window->IsLocalTool())
    m_window->SetGuideTool(nullptr);
  m_window->SetGuideTool(m_assistant->GetGuideTool());
  PostMouseToMaster(m_window, QEvent::MouseButtonPress, *e);
}

// Qt keeps sending moves to the widget that got the press, even over the image, so they are passed
// on from here. The cursor shows how the guide moves: up and down from the horizontal ruler,
// sideways from the vertical one.
void Ruler::mouseMoveEvent(QMouseEvent* e)
{
  if (!(e->buttons() & Qt::LeftButton) || !m_window || !m_assistant->GetGuideTool())
    return;
  if (!m_cursorChanged) {
    setCursor(m_orientation == Qt::Horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
    m_cursorChanged = true;
  }
  PostMouseToMaster(m_window, QEvent::MouseMove, *e);
}

// Does not ask for a guide tool, so a press already passed on still gets its release if the tool
// was cleared during the drag.
void Ruler::mouseReleaseEvent(QMouseEvent* e)
{
  if (e->button() != Qt::LeftButton || !m_window)
    return;
  if (m_cursorChanged) {
    setCursor(Qt::ArrowCursor);
    m_cursorChanged = false;
  }
  PostMouseToMaster(m_window, QEvent::MouseButtonRelease, *e);
}

void Ruler::keyPressEvent(QKeyEvent* e)
{
  PostKeyToMaster(m_window, *e);
}

void Ruler::keyReleaseEvent(QKeyEvent* e)
{
  PostKeyToMaster(m_window, *e);
}

} // namespace DataView
} // namespace Nurvo
