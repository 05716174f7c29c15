#pragma once

#include <QWidget>

namespace Nurvo {
namespace DataView {

// The corner between the two scroll bars.
class ScrollBarsJoint : public QWidget
{
  Q_OBJECT
public:
  explicit ScrollBarsJoint(QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace DataView
} // namespace Nurvo
