#pragma once

#include "app/tools/MyAbstractTool.h"
#include "app/tools/TwinPropertyUI.h"
#include "document/workspace/WorkJobContext.h"

#include <QCursor>
#include <QPointer>

#include <vector>

class QButtonGroup;
class QMenu;
class QPushButton;
class QToolButton;

namespace Nurvo {

class DataUtils;

namespace DataStorage {
class DataChannel;
class DataPyramid;
} // namespace DataStorage
namespace GPU {
class Decoration;
}

// Base of the tools that make a selection from a drawn shape: the four create modes with their
// panel buttons and the temporary mode chosen by Shift and Alt, dragging the selection with the
// mouse and moving it with the arrow keys (one "Move Selection" step each), hiding the shown
// selection while a New shape is drawn, the enabled state and its error box, and the context
// popup that mirrors the panel. The subclass draws the shape, runs the job, keeps the selection
// references below up to date in CheckEnabled and calls the drag operations from its handlers.
// GUI thread only.
class AbstractSelectionTool : public MyAbstractTool, public Document::WorkJobContext
{
  Q_OBJECT

public:
  template <class T>
  using PointT = Detail::PointT<T>;
  template <class T>
  using RectT = Detail::RectT<T>;

  enum eCreateMode : int { New = 0, Include = 1, Exclude = 2, Intersect = 3 };

  explicit AbstractSelectionTool(QObject* parent = nullptr);
  ~AbstractSelectionTool() override;

  QWidget* MakePropertyUI() const override;
  void OnMousePress(const PointT<int>& pos, QFlags<Qt::MouseButton> buttons, QFlags<Qt::KeyboardModifier> modifiers,
                    Qt::MouseButton button, bool& handled, unsigned long time, const TabletInfo* tablet) override;
  void OnKeyPress(unsigned int key, QFlags<Qt::KeyboardModifier> modifiers, bool autoRepeat, bool& handled,
                  unsigned long time) override;

  // Shift+Alt Intersect, Shift Include, Alt Exclude, otherwise the mode chosen in the panel.
  eCreateMode CreateModeForKeyMod(QFlags<Qt::KeyboardModifier> modifiers) const;
  virtual void SetCreateMode(eCreateMode mode, bool temporary);
  eCreateMode CreateMode() const { return createMode; }
  eCreateMode PersistentMode() const { return persistentMode; }

  bool IsEnabledTool() const { return enabled; }
  const QString& ErrorText() const { return errorText; }
  bool OverSelection() const { return overSelection; }
  const GPU::Decoration* DragDecoration() const { return dragDecoration; }

  // Not owned; gives the work space the tool changes.
  DataUtils* dataProvider = nullptr;

protected:
  // Sets enabled, errorText, overSelection and the selection references; nothing here.
  virtual void CheckEnabled();
  virtual QWidget* MakeContextUI() const;

  virtual void TransactionBegin() = 0;
  virtual void TransactionCommit() = 0;
  virtual void TransactionRollback() = 0;
  virtual void HideExistSelection();
  virtual void ShowExistSelection();
  // p in viewport pixels.
  virtual void CheckDragSelection(const PointT<int>& p);
  virtual void StartDragSelection(const PointT<int>& p);
  virtual void DragSelection(const PointT<int>& p);
  virtual void EndDragSelection(const PointT<int>& p);
  virtual void MoveWithKeys(unsigned key, QFlags<Qt::KeyboardModifier> modifiers);

protected slots:
  virtual void PropertyUpdated();
  virtual void SetDefaults();
  virtual void ExecContextUI();
  virtual void Retranslate();

protected:
  // The drag point c snapped to the guides (the selection's rectangle moved from dragStart to
  // c, or unmoved) and, at zoom above 1, to whole image pixels.
  PointT<double> SnapDragPoint(const PointT<double>& c, bool moved) const;
  void DragTransform(const PointT<double>& at);
  // One "Move Selection" step; nothing for a zero offset.
  void TranslateActiveSelection(const PointT<int>& offset);

  eCreateMode createMode = Include;
  eCreateMode persistentMode = Include;
  mutable QPointer<QWidget> propertyUI;
  mutable std::vector<QWidget*> twinSources;
  mutable QToolButton* modeButtons[4] = {nullptr, nullptr, nullptr, nullptr};
  mutable QButtonGroup* modeGroup = nullptr;
  mutable QPushButton* defaultsButton = nullptr;
  mutable QToolButton* commandButton = nullptr;
  mutable QMenu* commandMenu = nullptr;
  mutable TwinPropertyUI twin;
  bool enabled = false;
  QCursor moveCursor;
  QCursor disabledCursor;
  QString errorText;
  bool overSelection = false;
  PointT<double> dragStart;
  const DataStorage::DataChannel* selectionRaster = nullptr;
  DataStorage::DataPyramid* hiddenPyramid = nullptr;
  GPU::Decoration* dragDecoration = nullptr;
  bool busy = false;
  QPointer<QWidget> progressPanel;
  PointT<int> selectionOffset;
  RectT<int> selectionBounds;

private:
  std::vector<QMetaObject::Connection> connections;
};

} // namespace Nurvo
