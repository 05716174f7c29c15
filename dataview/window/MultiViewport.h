#pragma once

#include "base/Geometry.h"
#include "DataViewTypes.h"

#include <QFlags>
#include <QObject>
#include <QTimer>

namespace Nurvo {
namespace GPU {
class FastViewport;
}
namespace DataView {

using Nurvo::Detail::PointT;
using Nurvo::Detail::RectT;
using Nurvo::Detail::SizeT;
using DPoint = Nurvo::Detail::PointT<double>;
using ISize = Nurvo::Detail::SizeT<int>;
using IRect = Nurvo::Detail::RectT<int>;
using DRect = Nurvo::Detail::RectT<double>;
using SyncVpSignals = QFlags<eSyncVpSignals>;

// Stands between the image window and its master (0) and slave (1) GPU viewports. Every view
// change of the window goes through it; in the split modes it re-derives the other viewport's
// pivot and scale after a change of one, so that both show their images at the same on-screen
// size, and it re-emits the viewports' view signals once per change. Owns the viewports it is
// given. GUI thread only.
class MultiViewport : public QObject
{
  Q_OBJECT

public:
  explicit MultiViewport(QObject* parent = nullptr);
  ~MultiViewport() override;

  void SetViewport(eSplitIndex index, GPU::FastViewport* viewport);
  GPU::FastViewport* Viewport(eSplitIndex index) const;
  GPU::FastViewport* ActiveViewport() const;
  eSplitIndex FindIndexByObject(const QObject* object) const;
  eSplitIndex VisibleMasterIndex() const;
  void setMouseTracking(bool on);

  eSplitMode SplitMode() const { return m_mode; }
  void SetSplitMode(eSplitMode mode) { m_mode = mode; }
  eSplitDirection SplitDirection() const { return m_direction; }
  void SetSplitDirection(eSplitDirection direction) { m_direction = direction; }
  bool SplitSwapped() const { return m_swapped; }
  void SetSplitSwapped(bool swapped) { m_swapped = swapped; }
  eSplitIndex ActiveIndex() const { return m_active; }
  void SetActiveIndex(eSplitIndex index) { m_active = index; }
  // The factor of the current direction: the slave's share of the split axis.
  double DivideFactor() const { return m_divide[m_direction == SplitAlongX ? 0 : 1]; }
  void SetDivideFactor(double f) { m_divide[m_direction == SplitAlongX ? 0 : 1] = f; }

  eSplitIndex ActiveNotEmptyIndex() const;
  bool BaseImageExist() const { return ActiveNotEmptyIndex() != SplitNone; }
  ISize BaseImageSize() const;
  IRect BaseImageRect() const;
  Nurvo::Detail::SizeT<double> VirtImageSize() const;
  DPoint ImageScale() const;
  double ImageZoom() const;
  DPoint ImagePivot() const;
  // In mode 2 the size of the unit (both panes joined), else the visible master's size.
  ISize size() const;
  // The unit's rectangle in viewport i's own pixels.
  DRect vmrect(eSplitIndex index) const;
  DRect vmrect(eSplitIndex index, const ISize& viewportSize, const ISize& unitSize) const;
  DPoint UnitPivot2Local(const ISize& viewportSize, const DRect& unitRect, const DPoint& unitPivot,
                         const DPoint& scale) const;
  DPoint UnitPivot() const { return m_unitPivot; }

  DPoint Image2Viewport(const DPoint& p, bool ownWhenActive) const;
  DRect Image2Viewport(const DRect& r, bool ownWhenActive) const;
  DPoint Viewport2Image(const DPoint& p, bool ownWhenActive) const;
  DRect Viewport2Image(const DRect& r, bool ownWhenActive) const;
  DRect ImageViewRect(bool clip) const;

  void DefferedSyncViewports(eSplitIndex source, eSplitIndex target);
  void SetUnitPivot(eSplitIndex index);
  void ResetUnitPivot();
  void RefreshFutureUnitPivot(eSplitIndex index, const ISize& viewportSize, const DRect& unitRect);
  void RefreshDefferedImageTransform();
  void LockSignalPropagation() { ++m_lock; }
  void UnlockSignalPropagation() { --m_lock; }
  bool SignalPropagationLocked() const { return m_lock != 0; }
  void emitSetBaseImage() { emit SetBaseImage(); }
  void emitViewportMoved() { emit ViewportMoved(ImagePivot()); }

public slots:
  void Repaint(int deferMS);
  void Repaint() { Repaint(0); }
  void SetImagePivotScale(const Nurvo::Detail::PointT<double>& imagePivot,
                          const Nurvo::Detail::PointT<double>& imageScale, bool testZoomRange = true);
  void SetImagePivot(const Nurvo::Detail::PointT<double>& imagePivot, bool testPivotChange = true);
  void SetImageScale(const Nurvo::Detail::PointT<double>& imageScale, bool testZoomRange = true);
  void SetImageZoom(double imageZoom, bool testZoomRange = true);
  void SetImagePivotZoom(const Nurvo::Detail::PointT<double>& imagePivot, double imageZoom,
                         bool testZoomRange = true);
  void Reset();
  void FitRect2Viewport(const Nurvo::Detail::RectT<int>& imageRect, bool testZoomRange = true);
  void Fit2Viewport(bool testZoomRange = false);
  void FitWidth2Viewport(bool testZoomRange = false);
  void FitHeight2Viewport(bool testZoomRange = false);
  void FitFilled2Viewport(bool testZoomRange = false);
  // Starts the owning image window's deferred update (30 ms, 100 ms for a click operation).
  void EmitDefferedUpdate(bool clickOperation);
  void OnSyncSyncViewportsManual();

signals:
  void SetBaseImage();
  void ImageZoomed(double imageZoom);
  void ViewportMoved(const Nurvo::Detail::PointT<double>& imagePivot);
  void ViewportSized(const Nurvo::Detail::SizeT<int>& viewportSize);
  void EffectSchemeChanged(int effect);

protected:
  bool SyncViewportsOnSignals(SyncVpSignals flag);
  void InternalSyncViewports(eSplitIndex source, eSplitIndex target, bool deferred);

protected slots:
  void OnSetBaseImage();
  void OnImageZoomed(double zoom);
  void OnViewportMoved(const Nurvo::Detail::PointT<double>& pivot);
  void OnViewportSized(const Nurvo::Detail::SizeT<int>& size);
  void OnEffectSchemeChanged(int effect);
  void OnSyncSyncViewportsTimer();

private:
  GPU::FastViewport* VisibleMaster() const { return Viewport(VisibleMasterIndex()); }
  // Sign x share of viewport i along the split axis (0 across it), per axis.
  DPoint Weight(eSplitIndex index) const;
  // Fits the image's width (or height) to the unit's.
  void FitAxis2Viewport(bool width, bool testZoomRange);
  // Pans (no scale) or pans and zooms the visible master, keeping the unit pivot.
  void ChangeView(const DPoint& pivot, const DPoint* scale, bool test);
  DPoint UnitOffset(eSplitIndex index, bool ownWhenActive) const;
  DPoint LocalToUnitPivot(const GPU::FastViewport& v, const DRect& unitRect, const DPoint& scale) const;

  eSplitMode m_mode = SplitSingle;
  eSplitDirection m_direction = SplitAlongX;
  bool m_swapped = false;
  eSplitIndex m_active = SplitMaster;
  eSplitIndex m_changeSource = SplitNone;
  int m_lock = 0;
  double m_divide[2] = {0.5, 0.5};
  DPoint m_unitPivot;
  QTimer m_syncTimer;
  SyncVpSignals m_pending;
  eSplitIndex m_pendingSource = SplitNone;
  GPU::FastViewport* m_viewports[2] = {nullptr, nullptr};
};

} // namespace DataView
} // namespace Nurvo
