#pragma once

#include "datastorage/color/ColorExchange.h"
#include "AbstractTool.h"

#include <QCursor>
#include <QObject>

namespace Nurvo {
namespace DataStorage {
class PixelPlane;
class PyramidLevel;
}
namespace DataView {

// Picks a colour from the data its owner sets (a plane or a pyramid level), never from the
// screen: the pointer is mapped through the master viewport and a small square of source pixels
// is averaged, weighted by alpha. Owned by the adjustment panels that install it; the source is
// not owned and must outlive its use.
class EyeDropperTool : public QObject, public AbstractTool
{
  Q_OBJECT

public:
  EyeDropperTool();
  ~EyeDropperTool() override;

  // At most one source: setting one clears the other.
  void SetDataSource(const DataStorage::PixelPlane* plane);
  void SetDataSource(const DataStorage::PyramidLevel* level);

  // Point types (0 pick, 1 add, 2 subtract): while on, Shift held means add and Alt subtract,
  // neither the base type; presses report the type and the cursor shows it. Off by default.
  void SetPointTypesOn(bool on);
  bool PointTypesOn() const { return m_pointTypesOn; }
  // The type with neither Shift nor Alt held; limited to 0..2.
  void SetBasePointType(int type);
  int BasePointType() const { return m_basePointType; }
  int PointType() const { return m_pointType; }

  void OnConnectImageWindow(ImageWindow* window) override;
  void OnDisconnectImageWindow() override;
  SplitIndexes ServedViewports() const override;
  void UpdateCursor(eCursorUpdateMode mode) override;
  void OnEnterEvent(const PointT<int>& pos) override;
  void OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons, QFlags<Qt::KeyboardModifier> modifiers,
                    Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
  void OnMouseRelease(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                      QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                      unsigned long time, const TabletInfo* tablet) override;
  void OnMouseMove(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons, QFlags<Qt::KeyboardModifier> modifiers,
                   bool& handled, unsigned long time, const TabletInfo* tablet) override;
  void OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool autoRepeat, bool& handled,
                  unsigned long time) override;
  void OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool autoRepeat, bool& handled,
                    unsigned long time) override;

  // The colour of the square around an image point of the master viewport; false outside the
  // image or over an almost transparent area (alpha below 10/255), leaving `color` alone.
  bool MarkColor(const PointT<int>& imagePoint, DataStorage::ColorExchange& color);
  // The alpha-weighted mean of `rect` of the source; the default colour without a source.
  DataStorage::ColorExchange getDataColor(const RectT<int>& rect) const;

signals:
  void colorSelected(Nurvo::DataStorage::ColorExchange color, Nurvo::Detail::PointT<int> p);
  void pointSelected(Nurvo::Detail::PointT<int> p, int mode);
  void colorRequested();
  void mousePress(Nurvo::DataStorage::ColorExchange color, Nurvo::Detail::PointT<int> p);
  void mouseRelease();
  void pointTypeChanged(int type);
  void disconnected();

private:
  bool ShowsImage() const;
  PointT<int> ImagePoint(const PointT<int>& viewportPos) const;
  void TakePointType(QFlags<Qt::KeyboardModifier> modifiers);

  QCursor m_pickCursor;
  QCursor m_addCursor;
  QCursor m_subCursor;
  const DataStorage::PixelPlane* m_plane = nullptr;
  const DataStorage::PyramidLevel* m_level = nullptr;
  bool m_pressed = false;
  int m_sampleSize = 3;
  bool m_pointTypesOn = false;
  int m_pointType = 0;     // 0 pick, 1 add, 2 subtract
  int m_basePointType = 0; // with neither Shift nor Alt
};

// Alpha-weighted mean of n pixels of `components` floats each, the last one alpha (for a
// colour without a colour space: one value that is its own weight). Pixels with alpha below
// 10/255 are left out; out[last] becomes the mean alpha over all n, 0 when nothing counted.
void AverageEyeDropperSamples(const float* pixels, int components, int n, bool hasColorSpace, float* out);

// The smallest alpha that still gives a colour.
constexpr float kEyeDropperMinAlpha = 10.0f / 255.0f;

} // namespace DataView
} // namespace Nurvo
