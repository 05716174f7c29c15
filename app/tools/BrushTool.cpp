/*
 * Restores parts of a layer from the source image by painting coverage into a stroke mask.
 * BeginStroke copies the layer into beforePlane and workPlane and opens a transaction; DrawOne and
 * DrawPair add tip stamps to strokeMask; Apply mixes beforePlane with the source through that mask
 * into workPlane; Update copies the touched tiles into the layer. Stamping records those tiles
 * twice, in the builder's region for Apply and in pendingRegion for Update, so Apply has to run
 * between the stamps and the next update. Painting does nothing unless BeginStroke has set
 * strokeActive.
 */
#include "app/tools/BrushTool.h"

#include "app/engine/DataUtils.h"
#include "datastorage/channel/TileDescriptor.h"
#include "datastorage/operators/BlendFactory.h"
#include "datastorage/operators/DataProcessing.h"
#include "dataview/window/ImageWindow.h"
#include "datastorage/pyramid/PyramidDataMovement.h"
#include "document/model/DocumentData.h"
#include "document/model/RasterLayer.h"
#include "document/workspace/WorkSpace.h"
#include "gui/params/NurvoParam.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QMessageBox>

#include <algorithm>
#include <cmath>

namespace Nurvo {

using DataStorage::Channel;
using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using DataStorage::TileSide;
using Detail::PointT;
using Detail::RectT;
using Detail::SizeT;

namespace {

// Rounds down to a multiple of TileSide, for negative values too, where plain division would round
// toward zero: with 64-pixel tiles 70 gives 64 and -1 gives -64.
int FloorTo(int v) { return v >= 0 ? v / TileSide * TileSide : -((-v + TileSide - 1) / TileSide) * TileSide; }

RectT<int> TileAligned(const RectT<int>& box, const RectT<int>& bounds)
{
  // Adding TileSide - 1 before flooring rounds the far edges up: with 64-pixel tiles the span
  // 10..70 becomes 0..128.
  return RectT<int>(FloorTo(box.x0), FloorTo(box.y0), FloorTo(box.x1 + TileSide - 1), FloorTo(box.y1 + TileSide - 1)) &
         bounds;
}

long RoundHalfAway(double v) { return std::lround(v); }

// Truncation toward zero, one less for negative positions.
int StampCell(double v)
{
  const int i = int(v);
  return v < 0 ? i - 1 : i;
}

const char* const kStrengthHintKey = QT_TRANSLATE_NOOP("Brushes", "HistoryBrush_HINT_Strength");

} // namespace

// --- tip ---------------------------------------------------------------------------------------

namespace Document::Tool {

// Computes the tip as a square of 16-bit strengths around its centre, with a two-pixel margin on
// each side of the disc, then measures the box of its nonzero samples. footprint and StampPath
// size their boxes from that extent, so it must be renewed with the tip.
template <class T, class Owner>
void s_MaskBuild<T, Owner>::buildMaskForBrush(float inner, float outer)
{
  innerRadius = inner;
  outerRadius = outer;
  const double b = outer;
  const double ramp = b - inner;
  double w;
  // Picks the width of the fading ring. A tip of radius 10 or more never fades over less than 2
  // pixels: radius 20 with inner 20 has a ramp of 0, so w is 2 and the fade runs from 18 to 20.
  // Smaller tips keep their own ramp, raised to 1 pixel where the radius allows.
  if (ramp >= 2 || b < 10) {
    w = ramp;
    if (ramp < 1)
      w = std::min(b, 1.0);
  } else {
    w = 2;
  }
  const double r0 = b - w;
  // A pixel's corners lie about 0.707 from its centre, so only pixels whose centre is within 0.71
  // of the outer edge can be crossed by it. Those are averaged from 81 sample points; wide ramps
  // and radii below 1 set q to 0 and use the centre alone.
  const double q = ramp <= 10 && b >= 1 ? 0.71 : 0.0;
  const int d = int(RoundHalfAway(2.0 * b)) + 4;
  tipWidth = tipHeight = d;
  tip.assign(std::size_t(d) * d, T(0));
  const double c = d / 2.0;
  const auto strengthAt = [&](double t) {
    if (t <= r0)
      return 1.0;
    if (t >= b)
      return 0.0;
    const double u = (t - r0) / w;
    // A smooth fall with zero slope at both ends: 1 at u = 0, about 0.84 at u = 0.25, 0.5 at u =
    // 0.5 and 0 at u = 1. A zero w never gets here, because the two tests above then cover all t.
    return 1.0 - 3.0 * u * u + 2.0 * u * u * u;
  };
  // A half turn maps the tip onto itself: large tips compute only the upper half.
  const int rows = b > 32 ? (d + 1) / 2 : d;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < d; ++j) {
      const double v = std::hypot(j + 0.5 - c, i + 0.5 - c);
      double s;
      if (v > b + q) {
        s = 0;
      } else if (v > b - q) {
        double sum = 0;
        for (int k = 0; k < 9; ++k)
          for (int l = 0; l < 9; ++l)
            sum += strengthAt(std::hypot(j + (l + 0.5) / 9.0 - c, i + (k + 0.5) / 9.0 - c));
        s = sum / 81.0;
      } else {
        s = strengthAt(v);
      }
      tip[std::size_t(i) * d + j] = T(RoundHalfAway(s * 65535.0));
    }
  // Fills the lower rows by reversing both row and column. An odd d has its middle row computed
  // above, as rows is (d + 1) / 2.
  for (int i = rows; i < d; ++i)
    for (int j = 0; j < d; ++j)
      tip[std::size_t(i) * d + j] = tip[std::size_t(d - 1 - i) * d + (d - 1 - j)];
  int x0 = d, y0 = d, x1 = -1, y1 = -1;
  for (int i = 0; i < d; ++i)
    for (int j = 0; j < d; ++j)
      if (tip[std::size_t(i) * d + j]) {
        x0 = std::min(x0, j);
        x1 = std::max(x1, j);
        y0 = std::min(y0, i);
        y1 = std::max(y1, i);
      }
  // An all-zero tip leaves x1 at -1 and gets an empty extent instead of a negative one.
  tipExtent = x1 < 0 ? SizeT<int>(0, 0) : SizeT<int>(x1 - x0 + 1, y1 - y0 + 1);
  shapeMode = 2;
}

template <class T, class Owner>
RectT<int> s_MaskBuild<T, Owner>::footprint(double px, double py, const RectI& bounds) const
{
  // The 2 extra pixels make room for the subpixel shift in stamp, which spreads the tip into a
  // neighbouring row or column.
  const int sw = tipExtent.width + 2, sh = tipExtent.height + 2;
  const int x0 = int(px - sw * 0.5), y0 = int(py - sh * 0.5);
  return RectI(x0, y0, x0 + sw, y0 + sh) & bounds;
}

// Shifts the tip to the fractional position by bilinear weights and unites it with the coverage
// already in `buffer`. `buffer` must hold area.width() * area.height() samples without row
// padding.
template <class T, class Owner>
bool s_MaskBuild<T, Owner>::stamp(T* buffer, const RectI& area, double px, double py, const RectI& bounds,
                                  Detail::tRegion<int>& changed)
{
  const RectI f = footprint(px, py, bounds) & area;
  if (f.isEmpty() || tipWidth <= 0)
    return false;
  int ix = StampCell(px), iy = StampCell(py);
  double fx = px - ix, fy = py - iy;
  // Splits the position into a whole pixel and a remainder of at most half a pixel. The centre of
  // an even tip lies on a pixel corner, that of an odd tip in the middle of a pixel. For px = 10.7
  // an even tip takes ix = 11 and fx = -0.3, an odd one ix = 10 and fx = 0.2.
  if (tipWidth % 2 == 0) {
    if (fx >= 0.5) {
      ++ix;
      fx = px - ix;
    }
    if (fy >= 0.5) {
      ++iy;
      fy = py - iy;
    }
  } else {
    fx -= 0.5;
    fy -= 0.5;
  }
  // The second sample comes from the side opposite to the shift: moving the tip right by fx blends
  // in its left neighbour.
  const int sx = fx >= 0 ? -1 : 1, sy = fy >= 0 ? -1 : 1;
  const unsigned ax = unsigned(RoundHalfAway(std::fabs(fx) * 10000.0));
  const unsigned ay = unsigned(RoundHalfAway(std::fabs(fy) * 10000.0));
  // Weights in units of 1/10000. The divisions truncate, so their sum is at most 10000; the
  // weighted samples then stay below 656 million, within 32 bits, and m cannot exceed 65535.
  const unsigned w00 = (10000 - ay) * (10000 - ax) / 10000, w10 = (10000 - ay) * ax / 10000;
  const unsigned w01 = (10000 - ax) * ay / 10000, w11 = ay * ax / 10000;
  const int half = tipWidth / 2;
  RectI box;
  for (int y = f.y0; y < f.y1; ++y)
    for (int x = f.x0; x < f.x1; ++x) {
      T& v = buffer[std::size_t(y - area.y0) * area.width() + (x - area.x0)];
      // Full coverage cannot grow. Skipping it also keeps such pixels out of the box, so a stamp
      // wholly over saturated pixels reports no change.
      if (v == T(65535))
        continue;
      const int mx = x - ix + half, my = y - iy + half;
      const unsigned m = (w00 * tipAt(mx, my) + w10 * tipAt(mx + sx, my) + w01 * tipAt(mx, my + sy) +
                          w11 * tipAt(mx + sx, my + sy) + 5000) /
                         10000;
      // The union of two coverages, a + b - ab: 32768 over 32768 gives 49152, three quarters. It
      // never passes 65535, and the largest product, 65535 * 65535, still fits 32 unsigned bits.
      v = T(m + v - (m * v) / 65535u);
      box = box.isEmpty() ? RectI(x, y, x + 1, y + 1)
                          : RectI(std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1),
                                  std::max(box.y1, y + 1));
    }
  if (box.isEmpty())
    return false;
  const RectI wide = TileAligned(box, bounds);
  if (wide.isEmpty())
    return false;
  // Two lists because they are emptied at different moments: Apply clears `region` after
  // computing, Update clears the caller's after copying to the layer.
  region.Include(wide);
  changed.Include(wide);
  return true;
}

// The member templates are defined in this source file, so other files can link to them only
// through this instantiation.
template struct s_MaskBuild<unsigned short, BrushTool>;

} // namespace Document::Tool

// --- tool --------------------------------------------------------------------------------------

BrushTool::BrushTool(QObject* parent) : ThreadTool(parent)
{
  maskBuilder.owner = this;
  setBrush(true);
}

BrushTool::~BrushTool()
{
  // Stop the job here, while the planes, mask and builder that painting uses still exist; they are
  // destroyed as soon as this body ends.
  StopJobContext();
}

// Returns null when the provider, its workspace or the document is absent, so callers have one
// pointer to test.
Document::WorkSpace* BrushTool::Space() const
{
  Document::WorkSpace* ws = dataProvider ? dataProvider->workSpace : nullptr;
  return ws && ws->Document() ? ws : nullptr;
}

void BrushTool::getToolParameters(std::map<QString, QVariant>& params) const
{
  ThreadTool::getToolParameters(params);
  params[QStringLiteral("penOpacity")] = int(penOpacity);
}

void BrushTool::setToolParameters(const std::map<QString, QVariant>& params)
{
  ThreadTool::setToolParameters(params);
  // A missing key or a value that does not convert to a number leaves the strength alone; a number
  // out of range is clamped by the setter.
  const auto it = params.find(QStringLiteral("penOpacity"));
  if (it != params.end()) {
    bool ok = false;
    const int value = it->second.toInt(&ok);
    if (ok)
      setPenOpacity(value);
  }
}

void BrushTool::setPenOpacity(int n)
{
  n = std::clamp(n, 1, 100);
  // Ends the echo between the two controls: setting one to 40 may emit valueChanged, which calls
  // this slot again, finds 40 already stored and returns. For that the value must be stored before
  // the controls are set.
  if (n == penOpacity)
    return;
  penOpacity = n;
  for (NurvoParam* control : {panelStrength.data(), popupStrength.data()})
    if (control && control->intValue() != n)
      control->setIntValue(n);
}

void BrushTool::setDefaults()
{
  setPenOpacity(100);
  ThreadTool::setDefaults();
}

NurvoParam* BrushTool::BuildStrength(QWidget* parent, QBoxLayout* layout) const
{
  auto* control = new NurvoParam(parent);
  control->setRange(1, 100, 0.0, 0.0);
  // Set before the connection is made, so the initial value does not come back through the slot.
  control->setIntValue(penOpacity);
  connect(control, SIGNAL(valueChanged(int)), this, SLOT(setPenOpacity(int)));
  // Goes in front of the layout's last item.
  layout->insertWidget(layout->count() - 1, control);
  return control;
}

QWidget* BrushTool::MakePropertyUI() const
{
  // Has to be read before the base call, which may create the widget. Without it a second call on
  // an existing panel would add another strength control.
  const bool fresh = !propertyUI;
  QWidget* widget = ThreadTool::MakePropertyUI();
  if (fresh && widget)
    if (auto* layout = qobject_cast<QBoxLayout*>(widget->layout())) {
      panelStrength = BuildStrength(widget, layout);
      // The control was added after the base call built the panel, so it has no text yet. The cast
      // is needed because this method is const.
      const_cast<BrushTool*>(this)->Retranslate();
    }
  return widget;
}

QWidget* BrushTool::MakeContextUI() const
{
  const bool fresh = !contextUI;
  QWidget* widget = ThreadTool::MakeContextUI();
  if (fresh && widget)
    if (auto* layout = qobject_cast<QBoxLayout*>(widget->layout())) {
      popupStrength = BuildStrength(widget, layout);
      const_cast<BrushTool*>(this)->Retranslate();
    }
  // Taken on each call, also for a reused popup. Changes in the popup take effect at once, so
  // AcceptContextUI(false) needs this value to undo them.
  savedOpacity = penOpacity;
  return widget;
}

void BrushTool::AcceptContextUI(bool ok)
{
  if (!ok)
    setPenOpacity(savedOpacity);
  ThreadTool::AcceptContextUI(ok);
}

void BrushTool::Retranslate()
{
  ThreadTool::Retranslate();
  const QString text = QCoreApplication::translate("Brushes", "Strength, %", "Common");
  QString hint = QCoreApplication::translate("Brushes", kStrengthHintKey);
  // translate() returns the key itself when no translation is installed; the key is no readable
  // text, so the English hint replaces it.
  if (hint == QLatin1String(kStrengthHintKey))
    hint = QStringLiteral("<b><font color=\"#18115A\">Strength</font></b><br><br>The degree of restoration to the "
                          "original state. At lower values there will be less restoration and more blending with "
                          "the effect; at value 100% the original image will be restored more completely.");
  for (NurvoParam* control : {panelStrength.data(), popupStrength.data()})
    if (control) {
      control->setText(text);
      control->setStatusTip(hint);
    }
}

void BrushTool::OnDisconnectImageWindow()
{
  ThreadTool::OnDisconnectImageWindow();
  // Swapping with an empty vector gives the memory back, which clear() need not do. The emptied
  // planes and mask no longer match a layer's size, so the next BeginStroke allocates them anew.
  std::vector<unsigned short>().swap(stampBuffer);
  beforePlane = PixelPlane();
  workPlane = PixelPlane();
  strokeMask = DataChannel();
}

// --- stroke (GUI thread, the job waiting) --------------------------------------------------------

void BrushTool::Refuse(const QString& text)
{
  refusal = text;
  // Not modal: the job thread waits on this signal.
  auto* box = new QMessageBox(QMessageBox::Warning, QString::fromUtf8(NameText()), text, QMessageBox::Ok,
                              GetImageWindow());
  // open() returns at once and no pointer to the box is kept, so it has to delete itself when
  // closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setObjectName(QStringLiteral("RestoreBrushRefusal"));
  box->open();
}

// Checks that there is something to restore and somewhere to put it, then prepares the whole
// stroke state. Each refusal returns before the transaction opens and before strokeActive is set,
// so a refused stroke adds no undo step.
void BrushTool::BeginStroke(Document::WorkSpace* ws)
{
  refusal.clear();
  // Restoring needs exactly one target; guessing one (the first layer) would paint a layer the
  // user did not choose.
  const std::vector<unsigned>& active = ws->GetActiveLayers().ids;
  const SharedPtr<PixelPlane>* layer = active.size() == 1 ? &ws->RasterLayerPlane(active.front()) : nullptr;
  if (!layer || !*layer) {
    Refuse(QCoreApplication::translate("Brushes", "Select a single raster layer to restore."));
    return;
  }
  const PixelPlane source = dataProvider ? DataStorage::planeOf(dataProvider->sourcePyramid) : PixelPlane();
  if (source.channelSet(DataStorage::FilterColor).isEmpty()) {
    Refuse(QCoreApplication::translate("Brushes", "There is no original image to restore from."));
    return;
  }
  layerId = active.front();
  const Document::Layer* target = ws->Document()->GetLayer(layerId).get();
  layerOffset = target ? target->Offset() : PointT<int>(0, 0);
  const PixelPlane& plane = **layer;
  const RectT<int> whole(plane.size());
  const DataStorage::PixelFormat format = plane.pixelFormat(DataStorage::FilterAll);
  // The planes are kept from stroke to stroke and allocated again only when size, format or
  // profile differ. Their contents are copied afresh below in either case, since the layer may
  // have changed.
  if (beforePlane.size() != plane.size() || beforePlane.pixelFormat(DataStorage::FilterAll) != format ||
      beforePlane.profile().get() != plane.profile().get()) {
    beforePlane = PixelPlane(format, plane.size(), plane.profile());
    workPlane = PixelPlane(format, plane.size(), plane.profile());
  }
  const ChannelSet all = plane.channelSet(DataStorage::FilterAll);
  for (auto it = all.begin(); it != all.end(); ++it) {
    const Channel c = Channel(*it);
    const DataChannel* from = plane.channelReadOnly(c);
    // beforePlane stays as it is for the whole stroke and is what Apply reads; workPlane takes the
    // results. Both need the full copy, because Update copies whole tiles from workPlane,
    // including pixels the tip did not cover.
    beforePlane.channelWriteOnly(c)->copy(*from, whole, PointT<int>(0, 0));
    workPlane.channelWriteOnly(c)->copy(*from, whole, PointT<int>(0, 0));
  }
  if (strokeMask.size() != plane.size() || strokeMask.type() != DataStorage::TypeU16)
    strokeMask = DataChannel(plane.size(), DataStorage::TypeU16);
  // The mask outlives a stroke, so old coverage has to be wiped or it would be restored again
  // wherever the new stroke touches the same tiles.
  strokeMask.fillRect(whole, nullptr);

  ws->BeginTransaction(QString::fromUtf8(NameText()) + QStringLiteral("{TC}") + QString::fromUtf8(NameContext()),
                       QString::fromUtf8(IconName()), 6);
  const float r = float(penSize) * 0.5f;
  // Hardness is the percentage of the radius kept at full strength: size 40 with hardness 50 gives
  // r = 20 and inner = 10. The tip is rebuilt only when one of the two differs; the initial radii
  // of -1 force the first build.
  const float inner = float(penHard) * 0.01f * r;
  if (r != maskBuilder.outerRadius || inner != maskBuilder.innerRadius)
    maskBuilder.buildMaskForBrush(inner, r);
  strength = float(penOpacity) / 100.0f;
  maskBuilder.region.clear();
  maskBuilder.leftover = 0;
  strokeActive = true;
  pendingRegion.clear();
  strokeRegion.clear();
}

// Moves the pending tiles from workPlane to the layer and adds them to strokeRegion, by which
// StrokeEnd decides between commit and rollback. Only colour channels are copied, so the layer's
// alpha stays untouched.
void BrushTool::Update(Document::WorkSpace* ws)
{
  if (pendingRegion.isEmpty())
    return;
  if (PixelPlane* layer = ws->rwRasterLayerPlane(layerId, -1)) {
    const ChannelSet colours = workPlane.channelSet(DataStorage::FilterColor);
    for (auto it = colours.begin(); it != colours.end(); ++it) {
      const Channel c = Channel(*it);
      if (layer->hasChannel(c))
        DataStorage::copy(*layer->channelReadWrite(c), *workPlane.channelReadOnly(c), pendingRegion,
                          PointT<int>(0, 0));
    }
    ws->InvalidateLayer(layerId, colours, pendingRegion, true);
  }
  for (std::size_t i = 0; i < pendingRegion.count(); ++i)
    strokeRegion.Include(pendingRegion[i]);
  pendingRegion.clear();
}

// Runs the document side of a stroke at the job's request. Each later step tests both strokeActive
// and the transaction, so a refused stroke, or one whose transaction is already closed, changes
// nothing.
void BrushTool::SignalFromWorkThread(int tag, const void*)
{
  Document::WorkSpace* ws = Space();
  if (!ws)
    return;
  switch (tag) {
  case StrokeBegin:
    BeginStroke(ws);
    break;
  case StrokeUpdate:
    if (strokeActive && ws->InTransaction())
      Update(ws);
    break;
  case StrokeEnd:
    if (strokeActive && ws->InTransaction()) {
      // Tiles applied since the last update are still pending and must reach the layer before the
      // commit.
      Update(ws);
      if (strokeRegion.isEmpty())
        ws->Rollback();
      else
        ws->Commit();
    }
    strokeActive = false;
    break;
  case StrokeAbandon:
    // Dropped without copying, as the rollback returns the layer to its state before the stroke.
    pendingRegion.clear();
    if (strokeActive && ws->InTransaction())
      ws->Rollback();
    strokeActive = false;
    break;
  default:
    break;
  }
}

// --- painting (job thread) -----------------------------------------------------------------------

void BrushTool::DrawOne(const NodeInfo& node)
{
  if (!strokeActive)
    return;
  // Spacing is counted from this stamp, so distance left from an earlier path must not shorten the
  // first step.
  maskBuilder.leftover = 0;
  const PointT<double> p = OnLayer(node);
  const RectT<int> bounds(strokeMask.size());
  const RectT<int> area = maskBuilder.footprint(p.x, p.y, bounds);
  if (area.isEmpty())
    return;
  stampBuffer.resize(std::size_t(area.width()) * area.height());
  DataStorage::getData(strokeMask, area, stampBuffer.data(), unsigned(area.width() * sizeof(unsigned short)));
  // A stamp that changed nothing needs no write back to the mask.
  if (maskBuilder.stamp(stampBuffer.data(), area, p.x, p.y, bounds, pendingRegion))
    DataStorage::setData(strokeMask, area, stampBuffer.data(), unsigned(area.width() * sizeof(unsigned short)));
}

void BrushTool::DrawPair(const NodeInfo& previous, const NodeInfo& node)
{
  if (strokeActive)
    StampPath(OnLayer(previous), OnLayer(node));
}

// With the layer at (30, 10) in the image, the pen at (35, 15) lands on layer pixel (5, 5).
PointT<double> BrushTool::OnLayer(const NodeInfo& node) const
{
  return PointT<double>(node.x - layerOffset.x, node.y - layerOffset.y);
}

// Places stamps at even distances along the segment. The start point gets none of its own;
// `leftover` carries the distance since the last stamp from one segment to the next, so the
// spacing does not depend on how the pen's path is cut up.
void BrushTool::StampPath(const PointT<double>& p0, const PointT<double>& p1)
{
  // A zero length would divide by zero below. `leftover` is kept for the next segment.
  if (p0.x == p1.x && p0.y == p1.y)
    return;
  const int sw = maskBuilder.tipExtent.width + 2, sh = maskBuilder.tipExtent.height + 2;
  const int hw = (sw + 1) / 2, hh = (sh + 1) / 2;
  const double maxX = std::max(p0.x, p1.x) + (p0.x == p1.x ? 0.00001 : 0.0);
  const double maxY = std::max(p0.y, p1.y) + (p0.y == p1.y ? 0.00001 : 0.0);
  const RectT<int> raw(int(std::floor(std::min(p0.x, p1.x))) - hw, int(std::floor(std::min(p0.y, p1.y))) - hh,
                       int(std::floor(maxX)) + 1 + hw, int(std::floor(maxY)) + 1 + hh);
  const long long area = (long long)raw.width() * raw.height();
  // Halves long slanted segments, whose box is mostly pixels the tip never reaches. With a
  // 40-pixel tip extent, (0, 0) to (300, 300) needs a 343 x 343 box and is cut twice into four
  // pieces with boxes of 118 x 118. A horizontal segment stays whole. The first half must run
  // first, as it leaves its `leftover` to the second.
  if (area > 16384 && (long long)(raw.height() - sh) * (raw.width() - sw) > area / 2) {
    const PointT<double> mid((p0.x + p1.x) * 0.5, (p0.y + p1.y) * 0.5);
    StampPath(p0, mid);
    StampPath(mid, p1);
    return;
  }
  const RectT<int> bounds(strokeMask.size());
  const RectT<int> box = raw & bounds;
  if (!box.isEmpty()) {
    stampBuffer.resize(std::size_t(box.width()) * box.height());
    DataStorage::getData(strokeMask, box, stampBuffer.data(), unsigned(box.width() * sizeof(unsigned short)));
  }
  const double dx = p1.x - p0.x, dy = p1.y - p0.y;
  const double length = std::hypot(dx, dy);
  const double theta = std::atan2(dy, dx);
  // At least half a pixel along the longer axis, otherwise a share of the brush size that shrinks
  // with hardness: size 40 steps 8 pixels at hardness 0, 6 at 50 and 4 at 100. The lower bound
  // keeps tiny brushes from stamping almost in place.
  const double spacing = std::max(0.5 / std::max(std::fabs(std::sin(theta)), std::fabs(std::cos(theta))),
                                  double(penSize) * (0.2 - 0.001 * double(penHard)));
  const double total = length + maskBuilder.leftover;
  if (total < spacing) {
    maskBuilder.leftover = float(total);
    return;
  }
  bool changed = false;
  int stamps = 0;
  // With spacing 6, leftover 2 and length 15, total is 17: stamps fall 4 and 10 pixels from p0,
  // and 5 pixels remain for the next segment.
  for (int k = 1; total - k * spacing >= 0; ++k) {
    // A stopped job leaves before the write back, so the stamps of this segment stay out of the
    // mask.
    if (!IsEnabledJobContext()) {
      maskBuilder.leftover = 0;
      return;
    }
    const double along = k * spacing - maskBuilder.leftover;
    const double x = p0.x + dx / length * along, y = p0.y + dy / length * along;
    // Off the layer nothing is stamped, but the steps are still counted, which keeps the spacing
    // right when the path comes back.
    if (!box.isEmpty() && maskBuilder.stamp(stampBuffer.data(), box, x, y, bounds, pendingRegion))
      changed = true;
    ++stamps;
  }
  maskBuilder.leftover = float(total - stamps * spacing);
  if (changed)
    DataStorage::setData(strokeMask, box, stampBuffer.data(), unsigned(box.width() * sizeof(unsigned short)));
}

// Recomputes the touched box of workPlane from beforePlane, the source and the mask as it now
// stands. Since it never reads its own earlier result, going over the same pixels in several calls
// does not build up the strength.
void BrushTool::Apply(int)
{
  if (!strokeActive || maskBuilder.region.isEmpty())
    return;
  const RectT<int> box = TileAligned(maskBuilder.region.BoundsBox(), RectT<int>(beforePlane.size()));
  // Cleared once the box is taken, so the next call covers only later stamps.
  maskBuilder.region.clear();
  if (box.isEmpty() || !dataProvider)
    return;
  const PixelPlane source = DataStorage::planeOf(dataProvider->sourcePyramid);
  // A plane without alpha is opaque.
  const auto alphaOf = [](const PixelPlane& plane, DataChannel& opaque) -> const DataChannel* {
    if (const DataChannel* a = plane.hasChannel(Channel::Alpha) ? plane.channelReadOnly(Channel::Alpha) : nullptr)
      return a;
    // The channel belongs to the caller, so the returned pointer stays valid after the lambda
    // ends.
    opaque = DataChannel(plane.size(), DataStorage::TypeU8);
    const unsigned char full = 255;
    opaque.fillRect(RectT<int>(plane.size()), &full);
    return &opaque;
  };
  DataChannel opaqueBefore, opaqueSource;
  const DataChannel* a1 = alphaOf(beforePlane, opaqueBefore);
  const DataChannel* a2 = alphaOf(source, opaqueSource);
  const ChannelSet colours = source.channelSet(DataStorage::FilterColor);
  for (auto it = colours.begin(); it != colours.end(); ++it) {
    const Channel c = Channel(*it);
    // Source colours that the layer does not have are passed over, and so are channels below for
    // which no operator exists.
    if (!workPlane.hasChannel(c) || !beforePlane.hasChannel(c))
      continue;
    const DataChannel* x1 = beforePlane.channelReadOnly(c);
    const DataChannel* x2 = source.channelReadOnly(c);
    if (a1->type() != x1->type() || a2->type() != x2->type())
      continue;
    DataChannel* out = workPlane.channelReadWrite(c);
    const auto op = DataStorage::GetDataProcessing_ipol5(out->type(), x1->type(), x2->type(), strokeMask.type());
    if (!op)
      continue;
    op->setOpacity(strength);
    DataStorage::DataProcessingResult result;
    result.channel = out;
    result.region.Include(box);
    // The source lies in image pixels: placed at minus the layer's offset, its pixel under
    // layer pixel p is p + offset. Where the layer reaches beyond the source nothing is restored.
    const PointT<int> sourceAt(-layerOffset.x, -layerOffset.y);
    DataStorage::DataProcessing(*op, result, {x1, PointT<int>(0, 0)}, {a1, PointT<int>(0, 0)}, {x2, sourceAt},
                                {a2, sourceAt}, {&strokeMask, PointT<int>(0, 0)}, nullptr);
  }
}

} // namespace Nurvo
