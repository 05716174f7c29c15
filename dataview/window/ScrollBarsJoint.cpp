/*
 * Paints a palette-coloured box with one diagonal line.
 */
#include "ScrollBarsJoint.h"

#include <QPainter>

namespace Nurvo {
namespace DataView {

ScrollBarsJoint::ScrollBarsJoint(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("ScrollBarsJoint"));
}

void ScrollBarsJoint::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setPen(palette().color(QPalette::Midlight));
  p.setBrush(palette().brush(QPalette::Window));
  // QPainter outlines one pixel beyond the QRect: at width 16 the rectangle ends at column 14 and
  // its border at 15.
  p.drawRect(QRect(QPoint(0, 0), QPoint(width() - 2, height() - 2)));
  p.drawLine(0, 0, width() - 2, height() - 2);
}

} // namespace DataView
} // namespace Nurvo
