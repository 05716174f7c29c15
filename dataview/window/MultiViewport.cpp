/*
 * Runs the master and slave viewports as one view. Requests for a pivot, scale or fit end in
 * ChangeView, which alters the visible master, and the viewports' own signals return through
 * SyncViewportsOnSignals. In the split modes, zoom, move and resize signals gather in m_pending
 * until m_syncTimer fires and InternalSyncViewports derives the other view, while a new base image
 * is synchronised at once. m_changeSource names the viewport being changed, so echoes from the
 * other are dropped. In joined mode m_unitPivot is the master image point at the centre of both
 * panes, and UnitPivot2Local and LocalToUnitPivot convert it.
 */
#include "MultiViewport.h"

#include "ImageWindow.h"
#include "gpu/viewport/FastViewport.h"
#include "gpu/viewport/ViewTransform.h"

#include <algorithm>
#include <cmath>

namespace Nurvo {
namespace DataView {

using GPU::FastViewport;
using GPU::ViewTransform;

namespace {

ISize WidgetSize(const FastViewport* v)
{
  return v ? ISize(v->width(), v->height()) : ISize(0, 0);
}

bool HasImage(const FastViewport* v)
{
  if (!v)
    return false;
  const ISize s = v->BaseImageSize();
  return s.width > 0 && s.height > 0;
}

DPoint CurrentPivot(const FastViewport& v)
{
  return v.View().Pivot();
}

// Rule of the fits: with the zoom range clamped to it and rounded to thousandths, else cut to
// millionths. The viewport keeps its requests by the same rule.
double FitScale(double s, bool testZoomRange)
{
  return ViewTransform::NormalizeScale(s, testZoomRange);
}

// The smallest scale a viewport shows.
constexpr double kSmallestScale = ViewTransform::kEqual;

bool IsZero(double v)
{
  return std::fabs(v) <= 1e-6;
}

} // namespace

MultiViewport::MultiViewport(QObject* parent) : QObject(parent)
{
  // A single shot of 0 ms fires once control is back in the event loop, so a burst of signals from
  // one user action ends in one synchronisation.
  m_syncTimer.setSingleShot(true);
  m_syncTimer.setInterval(0);
  connect(&m_syncTimer, &QTimer::timeout, this, &MultiViewport::OnSyncSyncViewportsTimer);
}

MultiViewport::~MultiViewport()
{
  m_syncTimer.stop();
  for (FastViewport*& v : m_viewports) {
    if (v) {
      // deleteLater leaves the viewport alive until the event loop runs, so it is cut off first
      // and cannot call into a half-destroyed object.
      disconnect(v, nullptr, this, nullptr);
      v->deleteLater();
      v = nullptr;
    }
  }
}

void MultiViewport::SetViewport(eSplitIndex index, FastViewport* viewport)
{
  if (index != SplitMaster && index != SplitSlave)
    return;
  FastViewport*& slot = m_viewports[index];
  // Setting the same viewport again must stop here, or the code below would schedule the deletion
  // of the object it is about to keep.
  if (slot == viewport)
    return;
  if (slot) {
    disconnect(slot, nullptr, this, nullptr);
    slot->deleteLater();
  }
  slot = viewport;
  if (!viewport)
    return;
  connect(viewport, &FastViewport::SetBaseImage, this, &MultiViewport::OnSetBaseImage);
  connect(viewport, &FastViewport::ImageZoomed, this, &MultiViewport::OnImageZoomed);
  connect(viewport, &FastViewport::ViewportSized, this, &MultiViewport::OnViewportSized);
  connect(viewport, &FastViewport::ViewportMoved, this, &MultiViewport::OnViewportMoved);
  // The handler copies the master's background to the slave, so only the master is connected; the
  // link goes one way.
  if (index == SplitMaster)
    connect(viewport, &FastViewport::EffectSchemeChanged, this, &MultiViewport::OnEffectSchemeChanged);
}

FastViewport* MultiViewport::Viewport(eSplitIndex index) const
{
  return index == SplitMaster || index == SplitSlave ? m_viewports[index] : nullptr;
}

FastViewport* MultiViewport::ActiveViewport() const
{
  return Viewport(m_active);
}

eSplitIndex MultiViewport::FindIndexByObject(const QObject* object) const
{
  if (!object)
    return SplitNone;
  if (object == m_viewports[0])
    return SplitMaster;
  if (object == m_viewports[1])
    return SplitSlave;
  return SplitNone;
}

// In tabs the active viewport stands in for the master. If the active index is SplitNone there, no
// viewport is found and the getters fall back to a zero size and a scale of 1.
eSplitIndex MultiViewport::VisibleMasterIndex() const
{
  return m_mode == SplitTabs ? m_active : SplitMaster;
}

void MultiViewport::setMouseTracking(bool on)
{
  for (FastViewport* v : m_viewports)
    if (v)
      v->setMouseTracking(on);
}

void MultiViewport::Repaint(int deferMS)
{
  for (FastViewport* v : m_viewports)
    if (v)
      v->Repaint(deferMS);
}

// Prefers the active viewport, then the master, then the slave. Tabs do not fall back, since the
// other viewport is not the one on view.
eSplitIndex MultiViewport::ActiveNotEmptyIndex() const
{
  if (m_active != SplitNone && HasImage(Viewport(m_active)))
    return m_active;
  if (m_mode == SplitTabs)
    return SplitNone;
  if (m_active != SplitMaster && HasImage(m_viewports[0]))
    return SplitMaster;
  // The slave was already tested as the active viewport and the master just above, so nothing is
  // left to try.
  if (m_active == SplitSlave)
    return SplitNone;
  if (HasImage(m_viewports[1]))
    return SplitSlave;
  return SplitNone;
}

ISize MultiViewport::BaseImageSize() const
{
  const FastViewport* v = VisibleMaster();
  return v ? v->BaseImageSize() : ISize(0, 0);
}

IRect MultiViewport::BaseImageRect() const
{
  const ISize s = BaseImageSize();
  return IRect(0, 0, s.width, s.height);
}

Nurvo::Detail::SizeT<double> MultiViewport::VirtImageSize() const
{
  const FastViewport* v = VisibleMaster();
  return v ? v->VirtImageSize() : Nurvo::Detail::SizeT<double>(0, 0);
}

DPoint MultiViewport::ImageScale() const
{
  const FastViewport* v = VisibleMaster();
  return v ? v->ImageScale() : DPoint(1, 1);
}

double MultiViewport::ImageZoom() const
{
  const FastViewport* v = VisibleMaster();
  if (!v)
    return 1;
  const DPoint s = v->ImageScale();
  // In joined mode this reads the scale of the axis that is not split: y when the panes lie along
  // x, x when they lie along y. The other modes report x.
  return m_mode == SplitJoined && m_direction == SplitAlongX ? s.y : s.x;
}

// In joined mode this is the pivot of the whole unit, not of the master pane. ChangeView expects
// the same kind of pivot, so SetImageScale and SetImageZoom can hand it straight back.
DPoint MultiViewport::ImagePivot() const
{
  if (m_mode == SplitJoined)
    return m_unitPivot;
  const FastViewport* v = VisibleMaster();
  return v ? CurrentPivot(*v) : DPoint(0, 0);
}

// The sign tells on which side of the split the pane lies and the size tells its share. With a
// factor of 0.3, unswapped and along x, the master gets -0.7 and the slave 0.3; swapping turns
// both signs. vmrect uses the sign and size() tests for zero.
DPoint MultiViewport::Weight(eSplitIndex index) const
{
  const double f = DivideFactor();
  const double masterSign = m_swapped ? 1 : -1;
  const double sign = index == SplitMaster ? masterSign : -masterSign;
  const double share = index == SplitMaster ? 1 - f : f;
  const double w = sign * share;
  return m_direction == SplitAlongX ? DPoint(w, 0) : DPoint(0, w);
}

ISize MultiViewport::size() const
{
  if (m_mode != SplitJoined)
    return WidgetSize(VisibleMaster());
  ISize unit(0, 0);
  for (eSplitIndex i : {SplitMaster, SplitSlave}) {
    const FastViewport* v = m_viewports[i];
    if (!v)
      continue;
    const DPoint w = Weight(i);
    // Widths add up along the split and the larger one counts across it. Panes of 700x500 and
    // 300x500 split along x make a unit of 1000x500.
    unit.width = w.x != 0 ? unit.width + v->width() : std::max(unit.width, v->width());
    unit.height = w.y != 0 ? unit.height + v->height() : std::max(unit.height, v->height());
  }
  return unit;
}

DRect MultiViewport::vmrect(eSplitIndex index) const
{
  return vmrect(index, WidgetSize(Viewport(index)), size());
}

// Takes the sizes as arguments so that it can also answer for a layout the widgets do not have
// yet. With a 1000x500 unit split along x and unswapped, a 700 wide master has weight -0.7 and
// gets x from -300 to 700, while the slave gets 0 to 1000.
DRect MultiViewport::vmrect(eSplitIndex index, const ISize& viewportSize, const ISize& unitSize) const
{
  const DPoint w = Weight(index);
  // A viewport that comes second on an axis sees the unit start before its own origin.
  const double x = w.x >= 0 ? 0.0 : double(viewportSize.width - unitSize.width);
  const double y = w.y >= 0 ? 0.0 : double(viewportSize.height - unitSize.height);
  return DRect(x, y, x + unitSize.width, y + unitSize.height);
}

// Turns the image point wanted at the unit's centre into the one at the pane's own centre. For a
// unit from -300 to 700 in a 700 wide master, the unit's centre is at 200 and the pane's at 350,
// so at scale 1 a unit pivot of 2000 gives 2000 - (200 - 350) = 2150. Pivot and scale are in the
// master's image pixels, also when the pane is the slave's.
DPoint MultiViewport::UnitPivot2Local(const ISize& viewportSize, const DRect& unitRect, const DPoint& unitPivot,
                                      const DPoint& asked) const
{
  // A fit of a huge area without the zoom range can cut a scale to 0; the viewport shows it at
  // its smallest scale, and so is it placed here rather than at an infinite pivot.
  const auto positive = [](double v) { return v >= kSmallestScale ? v : kSmallestScale; };
  const DPoint scale(positive(asked.x), positive(asked.y));
  const ISize image = m_viewports[0] ? m_viewports[0]->BaseImageSize() : ISize(0, 0);
  // Half of the image extent the unit shows, capped at half the image. With the cap reached, both
  // limits below meet at the image centre: a 4000 wide image in a unit showing 5000 gives rx =
  // 2000 and so x = 2000 for whatever pivot is asked.
  const double rx = std::min(double(image.width), unitRect.width() / scale.x) / 2;
  const double ry = std::min(double(image.height), unitRect.height() / scale.y) / 2;
  // The unit cannot scroll past the image edges; wider than the image it keeps it centred.
  const double x = unitPivot.x < rx ? rx : std::min(image.width - rx, unitPivot.x);
  const double y = unitPivot.y < ry ? ry : std::min(image.height - ry, unitPivot.y);
  const double cx = (unitRect.x0 + unitRect.x1) / 2;
  const double cy = (unitRect.y0 + unitRect.y1) / 2;
  return DPoint(x - (cx - viewportSize.width / 2.0) / scale.x, y - (cy - viewportSize.height / 2.0) / scale.y);
}

// Reverses the offset of UnitPivot2Local without its edge limits: in the same layout at scale 1, a
// master pivot of 2150 gives 2150 + (200 - 350) = 2000. Both must use the same unit rectangle and
// scale for the round trip to hold.
DPoint MultiViewport::LocalToUnitPivot(const FastViewport& v, const DRect& unitRect, const DPoint& scale) const
{
  const DPoint p = CurrentPivot(v);
  const double cx = (unitRect.x0 + unitRect.x1) / 2;
  const double cy = (unitRect.y0 + unitRect.y1) / 2;
  return DPoint(p.x + (cx - v.width() / 2.0) / scale.x, p.y + (cy - v.height() / 2.0) / scale.y);
}

void MultiViewport::ChangeView(const DPoint& pivot, const DPoint* scale, bool test)
{
  const eSplitIndex i = VisibleMasterIndex();
  FastViewport* v = Viewport(i);
  if (!v || m_changeSource != SplitNone)
    return; // a change is already running through this object
  // While this is set, signals from viewport i still go on to the synchronisation, those from the
  // other viewport are dropped, and a nested ChangeView returns at once.
  m_changeSource = i;
  // A pan keeps the viewport's scale; the unit pivot comes back with the scale as asked.
  const DPoint s = scale ? *scale : v->ImageScale();
  DPoint local = pivot;
  const DRect unit = m_mode == SplitJoined ? vmrect(i) : DRect();
  if (m_mode == SplitJoined)
    local = UnitPivot2Local(WidgetSize(v), unit, pivot, s);
  if (scale)
    v->SetImagePivotScale(local, s, test);
  else
    v->SetImagePivot(local, test);
  // The pivot is read back from the viewport rather than copied from the argument, so m_unitPivot
  // takes in the edge limits. Asking for x = 100 with a 1000 wide unit at scale 1 over a 4000 wide
  // image is limited to 500, and 500 is what a viewport that keeps its pivot gives back. The slave
  // is later placed from this value.
  if (m_mode == SplitJoined)
    m_unitPivot = LocalToUnitPivot(*v, unit, scale ? s : v->ImageScale());
  else
    m_unitPivot = CurrentPivot(*v);
  m_changeSource = SplitNone;
}

void MultiViewport::SetImagePivotScale(const DPoint& pivot, const DPoint& scale, bool testZoomRange)
{
  ChangeView(pivot, &scale, testZoomRange);
}

void MultiViewport::SetImagePivot(const DPoint& pivot, bool testPivotChange)
{
  ChangeView(pivot, nullptr, testPivotChange);
}

void MultiViewport::SetImageScale(const DPoint& scale, bool testZoomRange)
{
  SetImagePivotScale(ImagePivot(), scale, testZoomRange);
}

void MultiViewport::SetImageZoom(double zoom, bool testZoomRange)
{
  SetImagePivotScale(ImagePivot(), DPoint(zoom, zoom), testZoomRange);
}

void MultiViewport::SetImagePivotZoom(const DPoint& pivot, double zoom, bool testZoomRange)
{
  SetImagePivotScale(pivot, DPoint(zoom, zoom), testZoomRange);
}

// Goes to scale 1 without the zoom range test, centred on the image, or at pivot 0,0 if no image
// is found.
void MultiViewport::Reset()
{
  DPoint centre(0, 0);
  if (ActiveNotEmptyIndex() != SplitNone) {
    const ISize s = BaseImageSize();
    centre = DPoint(s.width / 2.0, s.height / 2.0);
  }
  SetImagePivotScale(centre, DPoint(1, 1), false);
}

void MultiViewport::FitRect2Viewport(const IRect& r, bool testZoomRange)
{
  const ISize unit = size();
  if (unit.width == 0 && unit.height == 0)
    return;
  if (r.width() == 0 && r.height() == 0)
    return;
  // The smaller ratio wins, so the whole rectangle stays in view: a 4000x1000 rectangle in a
  // 1000x500 unit gives min(0.5, 0.25) = 0.25. The range test is done here, so the next call
  // passes false and does not repeat it.
  const double s = FitScale(std::min(double(unit.height) / r.height(), double(unit.width) / r.width()), testZoomRange);
  SetImagePivotScale(DPoint((r.x0 + r.x1) / 2.0, (r.y0 + r.y1) / 2.0), DPoint(s, s), false);
}

void MultiViewport::Fit2Viewport(bool testZoomRange)
{
  FitRect2Viewport(BaseImageRect(), testZoomRange);
}

void MultiViewport::FitAxis2Viewport(bool width, bool testZoomRange)
{
  const ISize image = BaseImageSize();
  const int unit = width ? size().width : size().height;
  const int extent = width ? image.width : image.height;
  // The extent is the divisor below, and an empty unit would give a scale of 0, so either one
  // leaves the view as it is.
  if (IsZero(unit) || IsZero(extent))
    return;
  const double s = FitScale(double(unit) / extent, testZoomRange);
  SetImagePivotScale(DPoint(image.width / 2.0, image.height / 2.0), DPoint(s, s), false);
}

void MultiViewport::FitWidth2Viewport(bool testZoomRange)
{
  FitAxis2Viewport(true, testZoomRange);
}

void MultiViewport::FitHeight2Viewport(bool testZoomRange)
{
  FitAxis2Viewport(false, testZoomRange);
}

void MultiViewport::FitFilled2Viewport(bool)
{
  // Covers the whole unit; a filled fit is never rounded, whatever the caller asked.
  const ISize image = BaseImageSize();
  const ISize unit = size();
  // Compares the aspect ratios by cross-multiplying, in 64 bits because 100000 * 50000 already
  // exceeds an int. A 4000x1000 image in a 1000x500 unit gives 2000000 > 1000000, so the height is
  // fitted: at scale 0.5 the image is 2000 wide and covers the unit.
  if (qint64(image.width) * unit.height > qint64(image.height) * unit.width)
    FitHeight2Viewport(false);
  else
    FitWidth2Viewport(false);
}

void MultiViewport::EmitDefferedUpdate(bool clickOperation)
{
  FastViewport* master = m_viewports[0];
  // The window is reached as the parent of the master viewport; without a master, or with another
  // kind of parent, nothing happens.
  if (ImageWindow* window = master ? qobject_cast<ImageWindow*>(master->parentWidget()) : nullptr)
    window->EmitDefferedUpdate(clickOperation);
}

// Returns true if the caller must emit its own signal now. False means the signal was an echo, or
// that OnSyncSyncViewportsTimer will emit it after the synchronisation. It depends on sender(), so
// it must be called from a slot that a viewport's signal started.
bool MultiViewport::SyncViewportsOnSignals(SyncVpSignals flag)
{
  const eSplitIndex src = FindIndexByObject(sender());
  if (m_changeSource != SplitNone && m_changeSource != src)
    return false; // an echo of this object changing the other viewport
  if (m_mode == SplitSingle || m_mode == SplitTabs)
    return true;
  if (flag.testFlag(SyncBaseImage)) {
    // The immediate synchronisation carries pivot and scale as well, so it replaces what was
    // pending. A timer still running then finds no source and returns.
    m_pending = SyncVpSignals();
    m_pendingSource = SplitNone;
    const eSplitIndex kept = m_changeSource;
    m_changeSource = src;
    InternalSyncViewports(src, SplitNone, false);
    m_changeSource = kept;
    return true;
  }
  // A pending master change stays the source: the slave follows the master.
  if (m_pendingSource != SplitMaster)
    m_pendingSource = src;
  // Only a kind of change not yet pending restarts the timer. Repeats of a pending one leave it
  // running, so a steady stream of moves cannot keep putting the synchronisation off.
  if ((m_pending & flag) != flag)
    m_syncTimer.stop();
  m_pending |= flag;
  if (!m_syncTimer.isActive())
    m_syncTimer.start();
  return false;
}

void MultiViewport::OnSyncSyncViewportsTimer()
{
  if (m_pendingSource == SplitNone)
    return;
  // The pending state is copied and cleared before the viewports are touched, so a signal the
  // source sends during the synchronisation is queued for a new round instead of being wiped.
  const SyncVpSignals flags = m_pending;
  const eSplitIndex source = m_pendingSource;
  m_pending = SyncVpSignals();
  m_pendingSource = SplitNone;
  const eSplitIndex kept = m_changeSource;
  m_changeSource = source;
  InternalSyncViewports(source, SplitNone, false);
  // Restored before the signals go out; otherwise a receiver that answers by changing the view
  // would be turned away by ChangeView.
  m_changeSource = kept;
  FastViewport* v = Viewport(source);
  if (!v)
    return;
  // The values are read from the source now, so many queued changes are reported once, with the
  // latest state.
  if (flags.testFlag(SyncZoom))
    emit ImageZoomed(v->ImageZoom());
  if (flags.testFlag(SyncPivot))
    emit ViewportMoved(CurrentPivot(*v));
  if (flags.testFlag(SyncResize))
    emit ViewportSized(WidgetSize(v));
}

// Runs a waiting synchronisation at once, for callers that need both viewports in step before
// going on. The timer is stopped so that it does not fire again for the same work.
void MultiViewport::OnSyncSyncViewportsManual()
{
  if (m_pendingSource == SplitNone)
    return;
  m_syncTimer.stop();
  OnSyncSyncViewportsTimer();
}

void MultiViewport::OnSetBaseImage()
{
  // While the lock count is not zero, the signal is neither synchronised nor emitted, and it is
  // not replayed on unlocking.
  if (m_lock != 0)
    return;
  if (m_mode == SplitJoined) {
    if (sender() == m_viewports[0]) {
      // The master's new image goes under the kept unit pivot.
      SetImagePivotScale(m_unitPivot, m_viewports[0]->ImageScale(), true);
    } else {
      // A new slave image is first placed from the master, so the slave already has a matching
      // scale when the call below synchronises again with the slave as the source.
      m_pending = SyncVpSignals();
      m_pendingSource = SplitNone;
      const eSplitIndex kept = m_changeSource;
      m_changeSource = SplitMaster;
      InternalSyncViewports(SplitMaster, SplitNone, false);
      m_changeSource = kept;
    }
  }
  if (SyncViewportsOnSignals(SyncBaseImage))
    emit SetBaseImage();
}

void MultiViewport::OnImageZoomed(double zoom)
{
  if (m_lock == 0 && SyncViewportsOnSignals(SyncZoom))
    emit ImageZoomed(zoom);
}

void MultiViewport::OnViewportMoved(const DPoint& pivot)
{
  if (m_lock == 0 && SyncViewportsOnSignals(SyncPivot))
    emit ViewportMoved(pivot);
}

void MultiViewport::OnViewportSized(const ISize& size)
{
  if (m_lock == 0 && SyncViewportsOnSignals(SyncResize))
    emit ViewportSized(size);
}

// Unlike the other handlers this one does not look at m_lock, so effect changes are passed on even
// while signals are locked.
void MultiViewport::OnEffectSchemeChanged(int effect)
{
  // Effect 0 is the background colour, which both panes share.
  if (effect == 0 && m_viewports[0] && m_viewports[1])
    m_viewports[1]->SetBgrColor(m_viewports[0]->BgrColor());
  emit EffectSchemeChanged(effect);
}

void MultiViewport::DefferedSyncViewports(eSplitIndex source, eSplitIndex target)
{
  InternalSyncViewports(source, target, true);
}

// Derives the view of each viewport other than the source, or of the target alone if one is given.
// Without an image in the source nothing changes, and targets without an image are skipped, which
// also keeps the size ratios free of division by zero.
void MultiViewport::InternalSyncViewports(eSplitIndex source, eSplitIndex target, bool deferred)
{
  if (source == target)
    return;
  FastViewport* s = Viewport(source);
  if (!HasImage(s))
    return;
  const ISize ssize = s->BaseImageSize();
  // A deferred run starts from the requested values, since the ones in force do not yet include
  // transforms that are still waiting.
  const DPoint sp = deferred ? s->View().RequestedPivot() : CurrentPivot(*s);
  const DPoint ss = deferred ? s->View().RequestedScale() : s->ImageScale();
  for (eSplitIndex ti : {SplitMaster, SplitSlave}) {
    if (target != SplitNone && ti != target)
      continue;
    FastViewport* t = Viewport(ti);
    if (ti == source || !HasImage(t))
      continue;
    const ISize tsize = t->BaseImageSize();
    // Ratio of source to target image size. A 4000 wide source at scale 0.5 and a 2000 wide target
    // give k.x = 2, so the target gets scale 1 and both are 2000 pixels wide on screen; a source
    // pivot of 1000 becomes 500.
    const DPoint k(double(ssize.width) / tsize.width, double(ssize.height) / tsize.height);
    DPoint scale(ss.x * k.x, ss.y * k.y);
    DPoint local;
    if (m_mode == SplitJoined && ti == SplitSlave) {
      // The target is the slave here, so the source is the master and has passed the image test
      // above. The pivot is worked out in master pixels, where the edge limits apply, and only
      // then divided by r into slave pixels.
      const FastViewport* m = m_viewports[0];
      const DPoint ms = deferred ? m->View().RequestedScale() : m->ImageScale();
      const DPoint l = UnitPivot2Local(WidgetSize(t), vmrect(SplitSlave), m_unitPivot, ms);
      const ISize msize = m->BaseImageSize();
      const DPoint r(double(msize.width) / tsize.width, double(msize.height) / tsize.height);
      local = DPoint(l.x / r.x, l.y / r.y);
      scale = DPoint(r.x * ms.x, r.y * ms.y);
    } else if (m_mode == SplitJoined) {
      local = UnitPivot2Local(WidgetSize(t), vmrect(SplitMaster), m_unitPivot, scale);
    } else {
      local = DPoint(sp.x / k.x, sp.y / k.y);
    }
    if (deferred)
      t->SetDefferedImagePivotScale(local, scale);
    else
      t->SetImagePivotScale(local, scale, false);
  }
}

// Makes the current view of the given viewport the unit's view. From the slave, pivot and scale
// are converted to master pixels: a 2000 wide slave at scale 1 with pivot 500 gives a 4000 wide
// master scale 0.5 and a unit pivot of 1000. The master's scale is only requested, so it takes
// effect with the deferred transform.
void MultiViewport::SetUnitPivot(eSplitIndex index)
{
  FastViewport* master = m_viewports[0];
  FastViewport* slave = m_viewports[1];
  if (index == SplitSlave && HasImage(slave) && master) {
    const ISize ssize = slave->BaseImageSize();
    const ISize msize = master->BaseImageSize();
    if (msize.width > 0 && msize.height > 0) {
      const DPoint sc = slave->ImageScale();
      const DPoint m(sc.x * ssize.width / msize.width, sc.y * ssize.height / msize.height);
      const DPoint cur = master->ImageScale();
      if (std::fabs(m.x - cur.x) > 1e-6 || std::fabs(m.y - cur.y) > 1e-6)
        master->SetDefferedImageScale(m);
      const DPoint p = CurrentPivot(*slave);
      m_unitPivot = DPoint(p.x * msize.width / ssize.width, p.y * msize.height / ssize.height);
      return;
    }
  }
  if (FastViewport* v = Viewport(index))
    m_unitPivot = CurrentPivot(*v);
}

// Requests the plain unit pivot for both viewports, without the pane offsets of joined mode, so
// each one centres on the same image point by itself.
void MultiViewport::ResetUnitPivot()
{
  FastViewport* master = m_viewports[0];
  if (!master)
    return;
  const DPoint ms = master->ImageScale();
  master->SetSpecialPivot(0);
  master->SetDefferedImagePivot(m_unitPivot);
  if (FastViewport* slave = m_viewports[1]) {
    slave->SetSpecialPivot(0);
    const ISize msize = master->BaseImageSize();
    const ISize ssize = slave->BaseImageSize();
    if (ssize.width > 0 && ssize.height > 0) {
      const DPoint c(double(msize.width) / ssize.width, double(msize.height) / ssize.height);
      // A master without an image gives a ratio of 0, which cannot be divided by; the slave then
      // keeps its view.
      if (c.x > 0 && c.y > 0)
        slave->SetDefferedImagePivotScale(DPoint(m_unitPivot.x / c.x, m_unitPivot.y / c.y),
                                          DPoint(ms.x * c.x, ms.y * c.y));
    }
  }
}

// Places one pane for a size and unit rectangle given by the caller, not read from the widgets.
// The slave follows the master's requested scale, so a new master scale must be requested before
// this is called for the slave.
void MultiViewport::RefreshFutureUnitPivot(eSplitIndex index, const ISize& viewportSize, const DRect& unitRect)
{
  FastViewport* v = Viewport(index);
  FastViewport* master = m_viewports[0];
  if (!v || !master)
    return;
  if (index == SplitSlave && HasImage(v) && HasImage(master)) {
    const DPoint mps = master->View().RequestedScale();
    const DPoint l = UnitPivot2Local(viewportSize, unitRect, m_unitPivot, mps);
    const ISize msize = master->BaseImageSize();
    const ISize ssize = v->BaseImageSize();
    const DPoint r(double(msize.width) / ssize.width, double(msize.height) / ssize.height);
    v->SetDefferedImagePivotScale(DPoint(l.x / r.x, l.y / r.y), DPoint(r.x * mps.x, r.y * mps.y));
    return;
  }
  v->SetDefferedImagePivot(UnitPivot2Local(viewportSize, unitRect, m_unitPivot, v->View().RequestedScale()));
}

void MultiViewport::RefreshDefferedImageTransform()
{
  for (FastViewport* v : m_viewports)
    if (v && v->HasDefferedTransform())
      v->RefreshImageTransform();
}

// Gives the unit's origin in the pane's pixels. With the master's unit rectangle starting at x =
// -300, pane x 0 becomes 0 - (-300) = 300 in the unit, and Viewport2Image adds the offset to
// return from 300 to 0.
DPoint MultiViewport::UnitOffset(eSplitIndex i, bool ownWhenActive) const
{
  // In mode 2 the unit's coordinates, unless the caller wants the active master's own.
  if (m_mode != SplitJoined || (ownWhenActive && m_active == i))
    return DPoint(0, 0);
  const DRect u = vmrect(i);
  return DPoint(u.x0, u.y0);
}

DPoint MultiViewport::Image2Viewport(const DPoint& p, bool ownWhenActive) const
{
  const eSplitIndex i = VisibleMasterIndex();
  const FastViewport* v = Viewport(i);
  if (!v)
    return DPoint(0, 0);
  const DPoint q = v->Image2Viewport(p);
  const DPoint o = UnitOffset(i, ownWhenActive);
  return DPoint(q.x - o.x, q.y - o.y);
}

DRect MultiViewport::Image2Viewport(const DRect& r, bool ownWhenActive) const
{
  const eSplitIndex i = VisibleMasterIndex();
  const FastViewport* v = Viewport(i);
  if (!v)
    return DRect();
  const DPoint o = UnitOffset(i, ownWhenActive);
  return v->Image2Viewport(r).translated(-o.x, -o.y);
}

DPoint MultiViewport::Viewport2Image(const DPoint& p, bool ownWhenActive) const
{
  const eSplitIndex i = VisibleMasterIndex();
  const FastViewport* v = Viewport(i);
  if (!v)
    return DPoint(0, 0);
  const DPoint o = UnitOffset(i, ownWhenActive);
  return v->Viewport2Image(DPoint(p.x + o.x, p.y + o.y));
}

DRect MultiViewport::Viewport2Image(const DRect& r, bool ownWhenActive) const
{
  const eSplitIndex i = VisibleMasterIndex();
  const FastViewport* v = Viewport(i);
  if (!v)
    return DRect();
  const DPoint o = UnitOffset(i, ownWhenActive);
  return v->Viewport2Image(r.translated(o.x, o.y));
}

DRect MultiViewport::ImageViewRect(bool clip) const
{
  const eSplitIndex i = VisibleMasterIndex();
  const FastViewport* v = Viewport(i);
  if (!v)
    return DRect();
  if (m_mode != SplitJoined)
    return v->ImageViewRect(nullptr, clip);
  // The unit rectangle reaches beyond the master pane, so mapping it through the master's
  // transform also covers the image area shown in the slave's pane, in master pixels.
  const DRect r = v->Viewport2Image(vmrect(i));
  return clip ? ViewTransform::ClipToImage(r, v->BaseImageSize()) : r;
}

} // namespace DataView
} // namespace Nurvo
