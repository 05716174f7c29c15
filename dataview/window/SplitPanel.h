#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <array>

class QButtonGroup;
class QMenu;
class QPoint;
class QToolButton;
class QWidget;

namespace Nurvo::DataView {
class ImageWindow;
}

namespace Nurvo::GUI {

// Three buttons in a widget of the main window that choose how the image window shows the
// source and the result: a split-mode button with a drop-down of five modes, a swap button and
// a background-colour button with a drop-down of white, grey, black and a custom colour. The
// choices are kept in the application's settings store. GUI thread only.
class SplitPanel : public QObject
{
  Q_OBJECT
public:
  // Indexes of the mode and colour buttons in their drop-downs.
  enum ModeChoice { ModeTabs, ModeJoinedX, ModeSideBySideX, ModeJoinedY, ModeSideBySideY, ModeCount };
  enum ColorChoice { ColorWhite, ColorGrey, ColorBlack, ColorCustom, ColorCount };

  explicit SplitPanel(QObject* parent = nullptr);

  // Builds the buttons into the layout of `widget` for `window` (not owned); the settings live
  // in `group` of the store (empty: the store's current group). Call once.
  void MakePanel(QWidget* widget, DataView::ImageWindow* window, const QString& group);

  void saveSettings();
  void loadSettings();

  QToolButton* ModeButton() const { return m_modeButton; }
  QToolButton* SwapButton() const { return m_swapButton; }
  QToolButton* ColorButton() const { return m_colorButton; }
  QToolButton* ModeChoiceButton(ModeChoice c) const { return m_modes[c]; }
  QToolButton* ColorChoiceButton(ColorChoice c) const { return m_colors[c]; }
  QMenu* ModeMenu() const { return m_modeMenu; }
  QMenu* ColorMenu() const { return m_colorMenu; }
  QColor GreyColor() const { return m_grey; }
  QColor CustomColor() const { return m_custom; }

  bool eventFilter(QObject* object, QEvent* event) override;

public slots:
  void setSplitMode();
  void menuExec();
  void customColorMenuExec(const QPoint& position);
  void splitModeChanged(int mode);
  void splitDirectionChanged(int direction);
  void Retranslate();

private:
  void MakeMenuItems(QWidget* widget);
  QMenu* MakeChoiceMenu(QWidget* widget, QToolButton** buttons, const char* const* icons, int count);
  QToolButton* MakeButton(QWidget* parent, const char* icon);
  int ModeOfWindow() const;
  int CheckedIndex(QToolButton* const* buttons, int count) const;
  QColor ColorOf(int choice) const;
  void SetCustomColor(const QColor& c);
  void ApplyCustomColor();
  // The colour button shows the checked colour's icon and palette.
  void FollowColorChoice(QToolButton* source);

  DataView::ImageWindow* m_window = nullptr;
  QString m_group;
  QColor m_grey;
  QColor m_custom;
  QMenu* m_modeMenu = nullptr;
  QMenu* m_colorMenu = nullptr;
  QButtonGroup* m_modeGroup = nullptr;
  QButtonGroup* m_colorGroup = nullptr;
  std::array<QToolButton*, ModeCount> m_modes{};
  std::array<QToolButton*, ColorCount> m_colors{};
  QToolButton* m_modeButton = nullptr;
  QToolButton* m_swapButton = nullptr;
  QToolButton* m_colorButton = nullptr;
};

} // namespace Nurvo::GUI
