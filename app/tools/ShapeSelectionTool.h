#pragma once

#include "app/tools/AbstractSelectionTool.h"
#include "app/tools/ShapeRasterizer.h"
#include "datastorage/channel/DataChannel.h"

#include <atomic>
#include <chrono>
#include <vector>

class NurvoParam;
class QCheckBox;
class QComboBox;
class QLabel;

namespace Nurvo {

class ISettings;

// Selects part of the document with a drawn shape: a rectangle or an ellipse dragged (from a
// corner or the centre, free, at a fixed ratio or a fixed size), a free-hand lasso, or a
// polygon clicked vertex by vertex. The outline follows the pointer on the GUI thread; the
// finished shape is filled, antialiased and feathered into a document-sized mask on the tool's
// job thread, and combined with the active selection in the create mode it was drawn in, one
// undo step per shape named by the tool.
//
// Threads: the shape is handed to the job under the job's lock and taken over by the job in
// PrepareJobData, so a shape drawn while a job runs never changes the running one. The job's
// transaction signals block until the GUI has handled them; the mask is written by the job only
// between them.
class ShapeSelectionTool : public AbstractSelectionTool
{
  Q_OBJECT

public:
  enum eShapeType : int { Rectangle = 0, Ellipse = 1, Freelines = 2, Polylines = 3 };
  enum eBoundsStyle : int { Normal = 0, FixedRatio = 1, FixedSize = 2 };
  // Lines stop growing here (the lasso takes no more points, the polygon's outline stops
  // following the pointer).
  static constexpr size_t kMaxLinePoints = 10241;

  ShapeSelectionTool(eShapeType type, QObject* parent = nullptr);
  ~ShapeSelectionTool() override;

  void getToolParameters(std::map<QString, QVariant>& params) const override;
  void setToolParameters(const std::map<QString, QVariant>& params) override;
  QWidget* MakePropertyUI() const override;
  void SetCreateMode(eCreateMode mode, bool temporary) override;

  void OnConnectImageWindow(DataView::ImageWindow* window) override;
  void OnDisconnectImageWindow() override;
  bool AllowLocalToolWhilePressed() const override { return true; }
  void UpdateCursor(DataView::eCursorUpdateMode mode) override;
  void OnImageZoom(double zoom) override;
  void OnViewportMove(const PointT<double>& pivot) override;
  void OnViewportSize(const Detail::SizeT<int>& size) override;
  void OnEnterEvent(const PointT<int>& pos) override;
  void OnLeaveEvent(const PointT<int>& pos) override;
  void OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons, QFlags<Qt::KeyboardModifier> modifiers,
                    Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
  void OnMouseRelease(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                      QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                      unsigned long time, const TabletInfo* tablet) override;
  void OnMouseDblClick(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons,
                       QFlags<Qt::KeyboardModifier> modifiers, Qt::MouseButton button, bool& handled,
                       unsigned long time, const TabletInfo* tablet) override;
  void OnMouseMove(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons, QFlags<Qt::KeyboardModifier> modifiers,
                   bool& handled, unsigned long time, const TabletInfo* tablet) override;
  void OnMouseWheel(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons, QFlags<Qt::KeyboardModifier> modifiers,
                    int delta, Qt::Orientation orientation, bool& handled, unsigned long time) override;
  void OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool autoRepeat, bool& handled,
                  unsigned long time) override;
  void OnKeyRelease(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool autoRepeat, bool& handled,
                    unsigned long time) override;

  // Keys relative to the group the caller has opened.
  virtual void SaveParameters(ISettings& settings) const;
  virtual void RestoreParameters(ISettings& settings);
  // The work space's change flags, from the owner of the tools.
  virtual void OnWorkSpaceChanges(int flags);

  // Recomputes the shape for a pointer position (viewport pixels) and redraws the outline.
  void UpdateShape(const PointT<int>& viewportPoint);
  // The same at the current pointer position; nothing without a viewport.
  void UpdateShape();

  eShapeType ShapeType() const { return shapeType; }
  bool IsBusy() const { return busy; }
  bool IsDrawing() const { return drawing; }
  int ShownGlyph() const { return shownGlyph; }
  size_t ShapePointCount() const { return shapePoints.size(); }
  // Lasso points or polygon vertices of the shape being drawn, image pixels.
  const std::vector<PointT<double>>& ShapePoints() const { return shapePoints; }
  const GPU::Decoration* ShapeOutline() const { return shapeOutline; }
  const GPU::Decoration* RubberBand() const { return rubberBand; }
  const GPU::Decoration* CursorGlyph() const { return cursorGlyph; }
  // The last box of a rectangle or ellipse outline, viewport pixels; empty when hidden.
  const RectT<double>& ShapeBox() const { return shapeBox; }
  int Feather() const { return feather; }
  bool Antialiased() const { return antialiased; }
  bool FromCenter() const { return fromCenter; }
  int BoundsStyle() const { return boundsStyle; }
  PointT<int> FixedRatioPair() const { return fixedRatio; }
  PointT<int> FixedSizePair() const { return fixedSize; }

public slots:
  // Abandons the shape being drawn and cancels a running job (rolled back).
  virtual void ResetTool();

protected:
  void CheckEnabled() override;
  void TransactionBegin() override;
  void TransactionCommit() override;
  void TransactionRollback() override;
  void CheckDragSelection(const PointT<int>& p) override;

  void DoFillJobData(const void* data) override;
  bool PrepareJobData() override;
  void EvalJob() override;

  virtual void SetCursorPos(const PointT<int>& viewportPoint, bool check);

protected slots:
  void Retranslate() override;
  void PropertyUpdated() override;
  void SetDefaults() override;
  virtual void SignalFromWorkThread(int tag, const void* usedData);

private:
  void BuildDecorations();
  void UpdateGlyph(int candidate);
  // Image point of a viewport point (truncated) plus the snap offset.
  PointT<double> SnappedImagePoint(const PointT<int>& p) const;
  bool Near(const PointT<double>& a, const PointT<double>& b) const;
  PointT<double> ConstrainedVertex(const PointT<double>& p) const;
  void ShowLines(int item);
  void UpdateBox(const PointT<double>& P);
  PointT<int> CursorInViewport() const;
  bool ImageEmpty() const;
  void ShowStylePair();
  void ApplyMode(int mode);
  QString ToolName() const;

  const eShapeType shapeType;
  bool pointerInside = false;
  bool drawing = false;
  bool constrain = false;
  bool moveCursorShown = false;
  // Monotonic: processor time hardly advances while the editor idles.
  std::chrono::steady_clock::time_point lastCloseClock;
  PointT<double> startPoint;
  PointT<double> lastPoint;
  std::vector<PointT<double>> shapePoints;
  std::vector<PointT<double>> viewPoints;
  RectT<double> shapeBox;
  bool closeRequested = false;
  int shownGlyph = -1;
  GPU::Decoration* cursorGlyph = nullptr;
  GPU::Decoration* shapeOutline = nullptr;
  GPU::Decoration* rubberBand = nullptr;

  // Handed over under the job's lock, taken by PrepareJobData.
  RectT<double> jobRect;
  std::vector<PointT<double>> jobPoints;
  eCreateMode jobMode = Include;
  // The job's own copies; the combining mode is read by the commit while the job waits.
  RectT<double> takenRect;
  std::vector<PointT<double>> takenPoints;
  eCreateMode takenMode = Include;
  int takenFeather = 0;
  bool takenAntialiased = false;

  DataStorage::DataChannel shapeMask;
  ShapeRasterizer rasterizer;
  RectT<int> jobBounds;

  std::atomic<int> feather{0};
  std::atomic<bool> antialiased{false};
  bool fromCenter = false;
  int boundsStyle = Normal;
  PointT<int> fixedRatio{1, 1};
  PointT<int> fixedSize{64, 64};

  mutable NurvoParam* featherControl = nullptr;
  mutable QCheckBox* antialiasBox = nullptr;
  mutable QCheckBox* fromCenterBox = nullptr;
  mutable QLabel* styleLabel = nullptr;
  mutable QComboBox* styleBox = nullptr;
  mutable NurvoParam* widthControl = nullptr;
  mutable NurvoParam* heightControl = nullptr;
};

class RectangleSelectionTool : public ShapeSelectionTool
{
  Q_OBJECT
  Q_CLASSINFO("ToolName", "Rectangle Selection")
  Q_CLASSINFO("ToolIcon", "tools/rectangle_selection")
  Q_CLASSINFO("ToolDescription", "HINT_RectangleSelectionTool")
public:
  explicit RectangleSelectionTool(QObject* parent = nullptr) : ShapeSelectionTool(Rectangle, parent) {}
};

class EllipseSelectionTool : public ShapeSelectionTool
{
  Q_OBJECT
  Q_CLASSINFO("ToolName", "Ellipse Selection")
  Q_CLASSINFO("ToolIcon", "tools/ellipse_selection")
  Q_CLASSINFO("ToolDescription", "HINT_EllipseSelectionTool")
public:
  explicit EllipseSelectionTool(QObject* parent = nullptr) : ShapeSelectionTool(Ellipse, parent) {}
};

class FreelinesSelectionTool : public ShapeSelectionTool
{
  Q_OBJECT
  Q_CLASSINFO("ToolName", "Freelines Selection")
  Q_CLASSINFO("ToolIcon", "tools/freelines_selection")
  Q_CLASSINFO("ToolDescription", "HINT_FreelinesSelectionTool")
public:
  explicit FreelinesSelectionTool(QObject* parent = nullptr) : ShapeSelectionTool(Freelines, parent) {}
};

class PolylinesSelectionTool : public ShapeSelectionTool
{
  Q_OBJECT
  Q_CLASSINFO("ToolName", "Polylines Selection")
  Q_CLASSINFO("ToolIcon", "tools/polylines_selection")
  Q_CLASSINFO("ToolDescription", "HINT_PolylinesSelectionTool")
public:
  explicit PolylinesSelectionTool(QObject* parent = nullptr) : ShapeSelectionTool(Polylines, parent) {}
};

} // namespace Nurvo
