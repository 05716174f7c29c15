/*
 * Hosts one borrowed widget at a time and keeps it filling the host. setStuff reparents the widget
 * here and remembers its former parent, which gets it back on replacement, dropStuff or
 * destruction; showing or resizing the host refits it.
 */
#include "NativeWindowWidget.h"

namespace Nurvo {
namespace DataView {

NativeWindowWidget::NativeWindowWidget(QWidget* parent) : QWidget(parent)
{
  hide();
  setMinimumSize(200, 24);
}

NativeWindowWidget::~NativeWindowWidget()
{
  // Must run before QWidget's destructor, which would delete the borrowed widget as a child.
  dropStuff();
}

void NativeWindowWidget::setStuff(QWidget* w)
{
  if (m_stuff == w)
    return;
  if (m_stuff)
    m_stuff->setParent(m_stuffParent);
  m_stuff = w;
  m_stuffParent = w ? w->parentWidget() : nullptr;
  if (w) {
    w->setParent(this);
    resize(w->size().expandedTo(minimumSize()));
  }
}

void NativeWindowWidget::dropStuff()
{
  if (m_stuff)
    m_stuff->setParent(m_stuffParent);
  m_stuff = nullptr;
  m_stuffParent = nullptr;
}

void NativeWindowWidget::showEvent(QShowEvent* e)
{
  QWidget::showEvent(e);
  // Over the GPU viewports, which are native child windows of their own.
  raise();
  fixupGeometry();
}

void NativeWindowWidget::resizeEvent(QResizeEvent* e)
{
  QWidget::resizeEvent(e);
  fixupGeometry();
}

void NativeWindowWidget::fixupGeometry()
{
  if (m_stuff)
    m_stuff->setGeometry(0, 0, width(), height());
}

} // namespace DataView
} // namespace Nurvo
