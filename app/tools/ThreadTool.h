#pragma once

#include "app/tools/MyAbstractTool.h"
#include "document/workspace/WorkJobContext.h"

#include <QMutex>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <deque>

class NurvoParam;
class PowerParam;
class QPushButton;
class QWidget;

namespace Nurvo {

namespace GPU {
class Decoration;
}
namespace GUI {
class ContextUiEvent;
}

// Base of the brushes that paint with a round pen: pen size and hardness with their panel and
// context popup, the pen outline at the pointer, and the turning of pointer strokes into nodes
// that a low-priority job thread paints in batches. The subclass paints (DrawOne, DrawPair,
// Apply on the job thread) and keeps the stroke's transaction (SignalFromWorkThread on the GUI
// thread, which sets strokeActive on -1 and clears it on -2 and -3).
//
// Threads: the GUI thread queues nodes into pendingNodes under nodeLock; the job thread alone
// touches workNodes and lastNode. The job's signals block until the GUI has handled them, so
// the subclass's painting state is never used by both at once. The pen size and hardness are
// read by the job while the GUI changes them, hence atomics. A subclass stops the job context
// in its own destructor: the job calls its painting operations.
class ThreadTool : public MyAbstractTool, public Document::WorkJobContext
{
  Q_OBJECT

public:
  template <class T>
  using PointT = Detail::PointT<T>;

  // One stroke point on its way from the GUI thread to the job, copied by value.
  struct NodeInfo
  {
    std::int32_t tag = 0;  // toolId unless the subclass puts its own value in; passed to Apply
    std::int32_t kind = 0; // 1 press, 2 move, 3 release
    double x = 0;          // image pixels, not rounded
    double y = 0;
    std::int32_t modifiers = 0; // Qt::KeyboardModifiers of the event
  };

  // Tags of SignalFromWorkThread; userData points at a NodeInfo valid during the call.
  enum eStrokeSignal : int { StrokeBegin = -1, StrokeEnd = -2, StrokeAbandon = -3, StrokeUpdate = -4 };

  explicit ThreadTool(QObject* parent = nullptr);
  ~ThreadTool() override;

  // Parameter map: "maxSize", "penSize" and, while the hardness is in use, "brushHard".
  void getToolParameters(std::map<QString, QVariant>& params) const override;
  void setToolParameters(const std::map<QString, QVariant>& params) override;
  QWidget* MakePropertyUI() const override;

  void OnConnectImageWindow(DataView::ImageWindow* window) override;
  void OnDisconnectImageWindow() override;
  void OnImageZoom(double zoom) override;
  void OnEnterEvent(const PointT<int>& pos) override;
  void OnLeaveEvent(const PointT<int>& pos) override;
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
  void UpdateCursor(DataView::eCursorUpdateMode mode) override;

  // Both at once, with one outline update.
  virtual void setPenSizes(int size, int hard);
  // Whether the hardness is in use: shown, saved and drawn in the outline.
  void setBrush(bool on);

  int MaxSize() const { return maxSize; }
  int PenSize() const { return penSize; }
  int PenHard() const { return penHard; }
  bool IsBrush() const { return brush; }
  const GPU::Decoration* PenCursor() const { return penCursor; }

public slots:
  virtual void setMaxSize(int n);
  // Held to 1..maxSize.
  virtual void setPenSize(int nSize);
  // Held to 0..100.
  virtual void setPenHard(int nHard);

signals:
  // A stroke starts (nothing listens in the editor).
  void drawed();
  void DefaultsClicked();

protected:
  virtual void CreateCursor();
  // Resizes the outline for the pen and the zoom; nothing without a viewport.
  virtual void MakeCursor();

  void DoFillJobData(const void* data) override;
  bool PrepareJobData() override;
  void EvalJob() override;

  // Job thread: a dab at a press; the segment between two nodes (which may be equal); the end
  // of what was painted since the last Apply.
  virtual void DrawOne(const NodeInfo& node) = 0;
  virtual void DrawPair(const NodeInfo& previous, const NodeInfo& node) = 0;
  virtual void Apply(int tag);

  virtual QWidget* MakeContextUI() const;

protected slots:
  virtual void SignalFromWorkThread(int tag, const void* userData) = 0;
  virtual void ExecContextUI();
  virtual void AcceptContextUI(bool ok);
  virtual void Retranslate();
  virtual void setDefaults();

protected:
  // The popup's or the panel's controls, in that order of making; both share a builder.
  QWidget* MakeParamsWidget(QWidget* parent, QPointer<PowerParam>& size, QPointer<NurvoParam>& hard,
                            QPointer<QPushButton>& defaults) const;
  int SizeThreshold() const;
  void ShowPenValues();
  // Queues one node at an image point; kind 1, 2 or 3.
  void QueueNode(int kind, const PointT<double>& p, QFlags<Qt::KeyboardModifier> modifiers);
  PointT<double> ImagePoint(const PointT<int>& viewportPoint) const;
  bool ImageEmpty() const;
  bool CursorOnImage() const;
  // On the stroke's axis through strokeStart: axis 1 keeps its y, any other its x.
  PointT<double> Constrained(const PointT<double>& p) const;
  void MovePenCursor(const PointT<int>& pos);

  mutable QPointer<QWidget> contextUI;
  mutable QPointer<QWidget> propertyUI;
  mutable QPointer<GUI::ContextUiEvent> popupFilter;
  // Guarded: the popup dies with the image window, which may go before the tool.
  mutable QPointer<PowerParam> popupSize;
  mutable QPointer<PowerParam> panelSize;
  mutable QPointer<NurvoParam> popupHard;
  mutable QPointer<NurvoParam> panelHard;
  mutable QPointer<QPushButton> popupDefaults;
  mutable QPointer<QPushButton> panelDefaults;
  GPU::Decoration* penCursor = nullptr;

  PointT<int> lastViewPoint;
  PointT<double> lastPoint;
  PointT<double> strokeStart;
  // Where the last node went, so a stroke cut short by a disconnection ends there.
  PointT<double> lastQueued;
  bool haveLastPoint = false;
  bool pressed = false;
  int axisLock = 0; // 0 undecided, 1 horizontal, 2 vertical

  std::deque<NodeInfo> pendingNodes;
  std::deque<NodeInfo> workNodes;
  QMutex nodeLock;
  NodeInfo lastNode;
  // Written by the subclass's SignalFromWorkThread while the job waits on that signal.
  std::atomic<bool> strokeActive{false};

  int maxSize = 500;
  std::atomic<int> penSize{10};
  std::atomic<int> penHard{50};
  bool brush = false;
  int minStep = 5;
  mutable int savedPenSize = 10;
  mutable int savedPenHard = 50;
};

} // namespace Nurvo
