#pragma once

#include "app/tools/ThreadTool.h"

#include "base/tRegion.h"
#include "datastorage/channel/DataChannel.h"
#include "datastorage/plane/PixelPlane.h"

#include <QPointer>

#include <atomic>
#include <vector>

class NurvoParam;
class QBoxLayout;

namespace Nurvo {

class DataUtils;
namespace Document {
class WorkSpace;
}

namespace Document::Tool {

// A round soft brush tip and the stamping of it into a coverage buffer. T is the coverage
// sample (unsigned short: 0 none, 65535 full); Owner is whoever paints with it.
template <class T, class Owner>
struct s_MaskBuild
{
  using RectI = Detail::RectT<int>;

  Owner* owner = nullptr;
  int shapeMode = 0; // 0 before the first build, 2 after
  bool round = true;
  float aspect = 1.0f;
  float angle = 0.0f;
  float innerRadius = -1.0f;
  float outerRadius = -1.0f;
  Detail::SizeT<int> tipExtent;
  int tipWidth = 0;
  int tipHeight = 0;
  std::vector<T> tip;
  float leftover = 0.0f;
  Detail::tRegion<int> region;

  // Rebuilds the tip for a disc of full strength to `inner` fading out to `outer`.
  void buildMaskForBrush(float inner, float outer);
  T tipAt(int x, int y) const
  {
    return x < 0 || y < 0 || x >= tipWidth || y >= tipHeight ? T(0) : tip[std::size_t(y) * tipWidth + x];
  }
  // The pixels a stamp at p may touch, clipped to `bounds`.
  RectI footprint(double px, double py, const RectI& bounds) const;
  // Unites one stamp at p with `buffer`, which holds the coverage of `area` row by row. The
  // changed box, widened to whole 64-pixel tiles and clipped to `bounds`, goes to `region` and
  // to `changed`; true when there was one.
  bool stamp(T* buffer, const RectI& area, double px, double py, const RectI& bounds, Detail::tRegion<int>& changed);
};

} // namespace Document::Tool

// The restore brush: paints the data provider's source image back into the single active raster
// layer through a soft round tip and a Strength percentage. Each stroke is one undo step.
//
// Threads: the planes, the stroke mask, the builder and the regions are used by the job thread
// while it paints and by the GUI thread only inside the job's blocking signals. Strength is
// changed by the GUI while a stroke runs, hence atomic; the stroke uses the value taken at its
// start.
class BrushTool : public ThreadTool
{
  Q_OBJECT

public:
  using MaskBuilder = Document::Tool::s_MaskBuild<unsigned short, BrushTool>;

  explicit BrushTool(QObject* parent = nullptr);
  ~BrushTool() override;

  void setDataProv(DataUtils* provider) { dataProvider = provider; }
  int PenOpacity() const { return penOpacity; }
  const MaskBuilder& Builder() const { return maskBuilder; }
  // Restored pixels not yet copied into the layer.
  bool UpdatePending() const { return !pendingRegion.isEmpty(); }
  // Why the last stroke was refused; empty when it was not.
  const QString& RefusalText() const { return refusal; }

  void getToolParameters(std::map<QString, QVariant>& params) const override;
  void setToolParameters(const std::map<QString, QVariant>& params) override;
  QWidget* MakePropertyUI() const override;
  void OnDisconnectImageWindow() override;

public slots:
  void setPenOpacity(int n);

protected:
  void DrawOne(const NodeInfo& node) override;
  void DrawPair(const NodeInfo& previous, const NodeInfo& node) override;
  void Apply(int tag) override;
  QWidget* MakeContextUI() const override;

protected slots:
  void SignalFromWorkThread(int tag, const void* userData) override;
  void AcceptContextUI(bool ok) override;
  void Retranslate() override;
  void setDefaults() override;

private:
  Document::WorkSpace* Space() const;
  void BeginStroke(Document::WorkSpace* ws);
  void Update(Document::WorkSpace* ws);
  void Refuse(const QString& text);
  void StampPath(const PointT<double>& p0, const PointT<double>& p1);
  // A stroke point in the layer's pixels.
  PointT<double> OnLayer(const NodeInfo& node) const;
  NurvoParam* BuildStrength(QWidget* parent, QBoxLayout* layout) const;

  DataUtils* dataProvider = nullptr;
  std::atomic<int> penOpacity{100};
  float strength = 1.0f;
  unsigned layerId = 0;
  // Where the layer's pixel (0, 0) lies in the image: the pen and the source are in image
  // pixels, the planes and the mask in the layer's.
  PointT<int> layerOffset;
  DataStorage::PixelPlane beforePlane;
  DataStorage::PixelPlane workPlane;
  DataStorage::DataChannel strokeMask;
  std::vector<unsigned short> stampBuffer;
  MaskBuilder maskBuilder;
  Detail::tRegion<int> pendingRegion;
  Detail::tRegion<int> strokeRegion;
  QString refusal;
  mutable QPointer<NurvoParam> panelStrength;
  mutable QPointer<NurvoParam> popupStrength;
  mutable int savedOpacity = 100;
};

} // namespace Nurvo
