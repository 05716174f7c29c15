#pragma once

#include <QPointer>
#include <QWidget>

namespace Nurvo {
namespace DataView {

// Holds the progress widget above the GPU viewports. The host is a child of the image window,
// raised over the viewports at the rectangle the layout computes, never smaller than 200 x 24.
class NativeWindowWidget : public QWidget
{
  Q_OBJECT
public:
  explicit NativeWindowWidget(QWidget* parent);
  ~NativeWindowWidget() override;

  void setStuff(QWidget* w);
  void dropStuff();
  QWidget* stuff() const { return m_stuff; }

protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  void fixupGeometry();

  QPointer<QWidget> m_stuff;
  QPointer<QWidget> m_stuffParent;
};

} // namespace DataView
} // namespace Nurvo
