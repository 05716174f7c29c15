#pragma once

#include "dataview/tools/AbstractTool.h"

#include <QColor>
#include <QCursor>
#include <QObject>

namespace Nurvo {

class DataUtils;

// Picks a colour from the loaded source image (the data provider's source pyramid, never the
// screen) by a click, averaged over a small square chosen by the modifiers, or by a drag,
// averaged along the path. Works in whichever viewport of the window is active. The data
// provider is not owned and must outlive the tool's use of it.
class EyeDropperTool : public QObject, public DataView::AbstractTool
{
  Q_OBJECT

public:
  explicit EyeDropperTool(QObject* parent = nullptr);
  ~EyeDropperTool() override;

  void setData(DataUtils* provider);

  void OnConnectImageWindow(DataView::ImageWindow* window) override;
  void OnDisconnectImageWindow() override;
  DataView::SplitIndexes ServedViewports() const override;
  void UpdateCursor(DataView::eCursorUpdateMode mode) override;
  void OnMousePress(const Detail::PointT<int>& pos, QFlags<Qt::MouseButton> buttons, QFlags<Qt::KeyboardModifier> modifiers,
                    Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
  void OnMouseRelease(const Detail::PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                      QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                      unsigned long time, const TabletInfo* tablet) override;
  void OnMouseMove(const Detail::PointT<int>& pos, QFlags<Qt::MouseButton> buttons, QFlags<Qt::KeyboardModifier> modifiers,
                   bool& handled, unsigned long time, const TabletInfo* tablet) override;

  // The mean 8-bit colour of the (2r + 1)-square around an image pixel, clipped to the image;
  // transparent pixels are left out, and white stands for a window with nothing to count.
  QColor AvgColor(const Detail::PointT<int>& point, int r) const;
  // Adds AvgColor to the drag's sums when `point` lies on the image.
  void ColorAdd(const Detail::PointT<int>& point, int r);
  // Emits the mean of the drag's samples, if it has any.
  void StrokeEnd();

  // Alt: 1 (3 x 3), else Shift: 2 (5 x 5), else 0 (the single pixel).
  static int SampleRadius(QFlags<Qt::KeyboardModifier> modifiers);

signals:
  void colorSelected(QColor color);

private:
  bool HasImage() const;
  bool OnImage(const Detail::PointT<int>& pixel) const;
  Detail::PointT<int> PixelOf(const Detail::PointT<int>& viewportPos) const;
  // Samples the pixels from samplePoint (excluded) to `to` (included).
  void SamplePath(const Detail::PointT<int>& to, int r);

  QCursor pickCursor;
  DataUtils* dataProvider = nullptr;
  Detail::PointT<int> samplePoint;
  bool picking = false;
  bool dragged = false;
  double colourSums[3] = {0, 0, 0};
  int sampleCount = 0;
};

} // namespace Nurvo
