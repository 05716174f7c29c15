/*
 * Keeps the state of the split view between events and answers Qt's layout queries as a layout
 * that holds no items. The split mode is read from the MultiViewport, while the tabbed index,
 * titles, drag state and progress widget are kept here. A divider drag runs through
 * StartDragSplitter, DragSplitter and StopDragSplitter in that order, and DraggingSplitter tells
 * the window's event filter whether moves and releases belong to one. The child getters let that
 * filter recognise the divider line by pointer and reach the progress widget.
 */
#pragma once

#include "base/Geometry.h"
#include "DataViewTypes.h"
#include "MultiViewport.h"
#include "NativeWindowWidget.h"
#include "ScrollBarsJoint.h"

#include <QFrame>
#include <QLayout>
#include <QPointer>
#include <QString>

class QHBoxLayout;
class QScrollBar;

namespace Nurvo {
namespace GUI {
class NurvoStyledPushBTab;
}
namespace DataView {

class Assistant;

// The image window's layout: places the viewports for the split mode, the "Before" and "After"
// tabs, the scroll bars, their corner, the divider between split viewports and the progress
// widget's host. It manages no layout items of its own.
class ImageWindowLayout : public QLayout
{
  Q_OBJECT

public:
  ImageWindowLayout(QWidget* window, MultiViewport* multiViewport);
  ~ImageWindowLayout() override;

  void SetAssistant(Assistant* assistant) { m_assistant = assistant; }

  // QLayout
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
  bool isEmpty() const override { return false; }
  // Must agree with itemAt and takeAt: with a count of zero and null items, Qt's generic layout
  // code has no item to walk or move.
  int count() const override { return 0; }
  void addItem(QLayoutItem*) override {}
  QLayoutItem* itemAt(int) const override { return nullptr; }
  QLayoutItem* takeAt(int) override { return nullptr; }
  bool hasHeightForWidth() const override { return false; }
  int heightForWidth(int) const override { return -1; }
  int minimumHeightForWidth(int) const override { return -1; }
  void invalidate() override { QLayout::invalidate(); }
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& r) override;

  // Split view.
  void SetSplitMode(eSplitMode mode, eSplitDirection direction);
  void SetSlaveScreen(eSplitMode mode, eSplitIndex active, eSplitIndex previous);
  // In modes other than SplitJoined the event filter leaves the divider line's events unrouted.
  bool SplitterCanDrag() const { return m_mv->SplitMode() == SplitJoined; }
  void SetSplitDirection(eSplitDirection direction);
  bool UpdateViewportsAligment();
  void SetSplitSwapped(bool swapped);
  eSplitIndex SplitTabbedIndex() const { return m_tabbedIndex; }
  void SetSplitTabbedIndex(eSplitIndex index, bool emitSignal);
  void OnTabClicked(eSplitIndex index);
  // The window passes a position in the divider line's own coordinates here, but positions mapped
  // to the window for DragSplitter and StopDragSplitter. Keep the two systems apart when changing
  // the drag arithmetic.
  void StartDragSplitter(const PointT<int>& p);
  void DragSplitter(const PointT<int>& p);
  void StopDragSplitter(const PointT<int>& p);
  bool DraggingSplitter() const { return m_dragging; }
  void SetDivideFactor(double f);

  // Titles.
  void RetranslateTabs();
  void SetSplitTitles(eSplitIndex index, const QString& title);
  void SetSplitTitled(bool on);
  void UpdateTitlesAligment();

  // Progress widget.
  void SetProgressWidget(QWidget* w);
  QWidget* ProgressWidget() const { return m_progress; }
  void ShowProgressWidget();
  bool RefreshProgressPosition();
  NativeWindowWidget* ProgressHost() const { return m_host; }

  void OnPaint(QPaintEvent* event);

  // Children.
  GUI::NurvoStyledPushBTab* Tab(eSplitIndex index) const { return m_tab[index == SplitSlave ? 1 : 0]; }
  QScrollBar* VertScroll() const { return m_vscroll; }
  QScrollBar* HorzScroll() const { return m_hscroll; }
  QWidget* Corner() const { return m_corner; }
  QFrame* SplitterLine() const { return m_line; }
  RectT<int> ViewportArea() const { return m_area; }
  int LineCode() const { return m_lineCode; }

private:
  using PointI = Nurvo::Detail::PointT<int>;

  QSize Hint(bool minimum) const;
  static QString Translated(const QString& title);
  void MarkBold(eSplitIndex index);
  void Relayout();
  void PlaceViewport(eSplitIndex index, const QRect& target);
  void DivideFromDrag(const PointI& p);
  // Any index other than SplitMaster maps to SplitMaster, SplitNone included.
  eSplitIndex OtherIndex(eSplitIndex i) const { return i == SplitMaster ? SplitSlave : SplitMaster; }

  QWidget* m_window;
  MultiViewport* m_mv;
  // Slot 0 is the master's tab and slot 1 the slave's; Tab() falls back to slot 0 for any index
  // other than SplitSlave.
  GUI::NurvoStyledPushBTab* m_tab[2];
  QScrollBar* m_vscroll;
  QScrollBar* m_hscroll;
  QHBoxLayout* m_infoBar;
  ScrollBarsJoint* m_corner;
  QFrame* m_line;
  Assistant* m_assistant = nullptr;
  int m_lineCode = 0;
  // Becomes null by itself when the widget is destroyed, so users of ProgressWidget() test the
  // result first.
  QPointer<QWidget> m_progress;
  NativeWindowWidget* m_host = nullptr;
  bool m_splitTitled = false;
  QString m_titles[2];
  eSplitIndex m_tabbedIndex = SplitMaster;
  // The event filter acts on moves and releases over the divider line only while this is set.
  bool m_dragging = false;
  PointI m_grab;
  PointI m_lastDrag;
  QWidget* m_anchor = nullptr;
  RectT<int> m_area;
};

} // namespace DataView
} // namespace Nurvo
