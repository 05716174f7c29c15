#pragma once

#include "app/tools/ThreadTool.h"

#include "base/tRegion.h"
#include "datastorage/channel/DataChannel.h"

#include <QPointer>

#include <atomic>

class NurvoParam;
class QBoxLayout;
class QButtonGroup;
class QHBoxLayout;
class QMenu;
class QToolButton;

namespace Nurvo {

class DataUtils;
namespace Document {
class WorkSpace;
}

// The quick selection brush and, under tool id 2, the selection eraser. Painting over the photo
// grows the active selection over colours of its Lab copy like the one under the pen (Tolerance
// above 0) or paints a soft disc straight into it (Tolerance 0). Each stroke is one undo step.
//
// Threads: workMask, strokeMap and pendingRegion are used by the job thread while it paints and
// by the GUI thread only inside the job's blocking signals. Tolerance is changed by the GUI while
// the job may read it, hence atomic; each stroke paints with the value read at its start.
class SmartTool : public ThreadTool
{
  Q_OBJECT

public:
  template <class T>
  using RectT = Detail::RectT<T>;

  enum eToolMode : int { Replace = 0, Add = 1, Subtract = 2 };

  explicit SmartTool(QObject* parent = nullptr);
  ~SmartTool() override;

  void setDataProv(DataUtils* provider) { dataProvider = provider; }
  int Lambda() const { return lambda; }
  eToolMode Mode() const { return mode; }

  void getToolParameters(std::map<QString, QVariant>& params) const override;
  void setToolParameters(const std::map<QString, QVariant>& params) override;
  QWidget* MakePropertyUI() const override;
  void OnConnectImageWindow(DataView::ImageWindow* window) override;
  void OnDisconnectImageWindow() override;

public slots:
  void setLambda(int value);
  void setMode(eToolMode value);

protected:
  void DoFillJobData(const void* data) override;
  void DrawOne(const NodeInfo& node) override;
  void DrawPair(const NodeInfo& previous, const NodeInfo& node) override;
  void Apply(int tag) override;
  QWidget* MakeContextUI() const override;

protected slots:
  void SignalFromWorkThread(int tag, const void* userData) override;
  void AcceptContextUI(bool ok) override;
  void Retranslate() override;
  void setDefaults() override;
  void modeChanged();

private:
  struct Controls
  {
    QPointer<QToolButton> modes[3];
    QPointer<QToolButton> command;
    QPointer<NurvoParam> tolerance;
    QPointer<QWidget> row;
  };

  Document::WorkSpace* Space() const;
  bool HasSelection() const;
  void BeginStroke(int m);
  void UpdateSelection();
  // Adds box, widened to whole tiles and clipped, to pendingRegion.
  void AddChanged(const RectT<int>& box);
  // The same for pixels newly marked in strokeMap, with the ring the merge changes around them.
  void AddMarked(const RectT<int>& marks);
  // Shared walk of the disc and of the path: dist2 gives the squared distance of a pixel
  // centre to the pen's shape; `box` is already clipped.
  template <class Shape>
  void PaintShape(int m, const Shape& shape, const RectT<int>& box, const PointT<int>& refPoint, bool growFromRef);
  void penCircle(int m, const PointT<float>& c, float r);
  void penStroke(int m, const PointT<float>& p0, const PointT<float>& p1, float r);
  void BuildControls(QWidget* parent, QBoxLayout* layout, Controls& c, bool panel) const;

  DataUtils* dataProvider = nullptr;
  std::atomic<int> lambda{25};
  // Tolerance of the running stroke, set at its start while the job waits.
  std::atomic<int> strokeLambda{25};
  eToolMode mode = Add;
  DataStorage::DataChannel workMask;
  DataStorage::DataChannel strokeMap;
  Detail::tRegion<int> pendingRegion;
  Detail::tRegion<int> strokeRegion;
  PointT<int> selectionOffset;
  mutable Controls panelControls;
  mutable Controls popupControls;
  mutable QPointer<QMenu> commandMenu;
  mutable int savedLambda = 25;
  mutable eToolMode savedMode = Add;
};

} // namespace Nurvo
