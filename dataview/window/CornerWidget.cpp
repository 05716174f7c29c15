/*
 * Starts the origin drag from the corner between the rulers and feeds it. A left press installs
 * the origin tool on the image window, then this widget passes its mouse and key events on to the
 * master viewport, since the press happened here. The tool removes itself on release.
 */
#include "CornerWidget.h"

#include "dataview/aids/Assistant.h"
#include "ImageWindow.h"
#include "dataview/aids/Ruler.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace Nurvo {
namespace DataView {

CornerWidget::CornerWidget(Assistant* assistant, QWidget* parent)
  : QWidget(parent), m_assistant(assistant), m_tool(assistant)
{
}

void CornerWidget::paintEvent(QPaintEvent*)
{
  RulersScheme scheme;
  m_assistant->GetSchemeRulers(scheme);
  QPainter(this).fillRect(rect(), scheme.background);
}

void CornerWidget::mouseDoubleClickEvent(QMouseEvent*)
{
  // SetOrigin repaints this widget, marks both rulers and redraws the grid.
  m_assistant->SetOrigin(Nurvo::Detail::PointT<int>(0, 0));
}

void CornerWidget::mousePressEvent(QMouseEvent* e)
{
  if (e->button() != Qt::LeftButton || !m_window)
    return;
  // A local tool already in place is dropped before the origin tool is installed.
  if (m_window->IsLocalTool())
    m_window->SetGuideTool(nullptr);
  // Installed before the press is passed on, so the tool is there to receive it.
  m_window->SetGuideTool(&m_tool);
  PostMouseToMaster(m_window, QEvent::MouseButtonPress, *e);
}

void CornerWidget::mouseMoveEvent(QMouseEvent* e)
{
  if (!(e->buttons() & Qt::LeftButton) || !m_window)
    return;
  setCursor(Qt::CrossCursor);
  PostMouseToMaster(m_window, QEvent::MouseMove, *e);
}

void CornerWidget::mouseReleaseEvent(QMouseEvent* e)
{
  if (e->button() != Qt::LeftButton || !m_window)
    return;
  PostMouseToMaster(m_window, QEvent::MouseButtonRelease, *e);
  // Ends the cross cursor that the first move set.
  setCursor(Qt::ArrowCursor);
}

void CornerWidget::keyPressEvent(QKeyEvent* e)
{
  PostKeyToMaster(m_window, *e);
}

void CornerWidget::keyReleaseEvent(QKeyEvent* e)
{
  PostKeyToMaster(m_window, *e);
}

} // namespace DataView
} // namespace Nurvo
