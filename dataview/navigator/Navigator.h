#pragma once

#include "base/Geometry.h"

#include <QColor>
#include <QFrame>

class QComboBox;
class QLabel;
class QToolButton;
class NurvoSlider;

namespace Nurvo {
namespace GPU {
class Decoration;
class FastViewport;
} // namespace GPU
namespace DataView {

class MultiViewport;

// The overview panel beside the image window: its own viewport shows the whole image with a
// frame around the part the image window shows. Dragging the frame pans the window, a press
// outside it centres the window there, and the info bar's field, slider and buttons set the
// window's zoom. Follows the window's multi-viewport (the sync viewport). GUI thread only.
class Navigator : public QFrame
{
  Q_OBJECT

public:
  explicit Navigator(QWidget* parent = nullptr);
  ~Navigator() override;

  GPU::FastViewport* Viewport() const { return m_viewport; }
  void SetSyncViewport(MultiViewport* multiViewport);
  MultiViewport* SyncViewport() const { return m_sync; }
  void setVisibleCaption(bool visible);

  // The window's image size over the navigator's, per axis: window image = navigator image x it.
  void CalcSyncViewportScale();
  const Nurvo::Detail::PointT<double>& SyncScale() const { return m_syncScale; }
  // Places the frame and the shade over the part of the image the window shows.
  void UpdateDecoration();

  // The frame's and the shade's colours; the shade is drawn only for an alpha from 10 to 240.
  void SetFrameColor(const QColor& c) { m_frameColor = c; }
  void SetDragColor(const QColor& c) { m_dragColor = c; }
  void SetShadeColor(const QColor& c) { m_shadeColor = c; }
  const GPU::Decoration& Frame() const { return *m_frame; }
  const GPU::Decoration& Shade() const { return *m_shade; }
  bool IsDragging() const { return m_dragging; }

public slots:
  void Retranslate();

protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private slots:
  void OnSetBaseImage();
  void OnSyncVRect();
  void OnFitImage();
  void OnSyncImageZoomed(double imageZoom);
  void OnDefferedEndDrag();
  void OnSyncViewportEffectSchemeChanged(int effect);
  void OnZoomEdit();
  void OnZoomSlider(int value);
  void OnZoomButtonOut();
  void OnZoomButtonIn();

private:
  bool SyncHasImage() const;
  void HideDecorations();
  void KeepFitted();
  void EnableControls(bool on);
  void UpdatePopupWidth();
  static QString TranslatedOr(const char* key, const char* english);
  Nurvo::Detail::PointT<double> PressedImagePoint(const QPoint& position) const;

  GPU::FastViewport* m_viewport;
  MultiViewport* m_sync = nullptr;
  GPU::Decoration* m_frame;
  GPU::Decoration* m_shade;
  Nurvo::Detail::PointT<double> m_syncScale{1, 1};
  bool m_fitted = false;
  bool m_dragging = false;
  Nurvo::Detail::PointT<double> m_dragOffset{0, 0};
  QColor m_frameColor{190, 60, 60, 255};
  QColor m_dragColor{0, 255, 0, 255};
  QColor m_shadeColor{128, 128, 128, 90};
  QString m_fitText;
  QLabel* m_caption;
  QComboBox* m_zoomEdit;
  NurvoSlider* m_zoomSlider;
  QToolButton* m_zoomOut;
  QToolButton* m_zoomIn;
};

} // namespace DataView
} // namespace Nurvo
