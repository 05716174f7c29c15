/*
 * Builds the split-view controls and keeps them in step with an ImageWindow. MakePanel comes
 * first: it stores the window, fills the two drop-downs and creates the panel buttons that mirror
 * their checked entries. Clicks on the swap button and the drop-down entries arrive in
 * setSplitMode, which changes the window; mode and direction changes made elsewhere come back
 * through the window's signals to splitModeChanged. The checked buttons hold the current choices,
 * which saveSettings and loadSettings translate to and from stored numbers.
 */
#include "SplitPanel.h"

#include "ImageWindow.h"
#include "gpu/viewport/FastViewport.h"
#include "services/settings/AppSettingsStore.h"
#include "services/app/NurvoApplication.h"
#include "style/themes/StyleIcons.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QColorDialog>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QToolButton>
#include <QWidgetAction>

#include <memory>

namespace Nurvo::GUI {

namespace {

// Indexed by ModeChoice, as kColorIcons is by ColorChoice; reordering an enum means reordering its
// table.
const char* const kModeIcons[SplitPanel::ModeCount] = {"splitmodes/split_tabs", "splitmodes/split_vert1",
                                                       "splitmodes/split_vert2", "splitmodes/split_hor1",
                                                       "splitmodes/split_hor2"};
const char* const kColorIcons[SplitPanel::ColorCount] = {
    "splitmodes/split_back_white", "splitmodes/split_back_gray", "splitmodes/split_back_black",
    "splitmodes/split_back_custom"};

// Mode and direction of each mode choice; the tabs keep the window's direction.
struct ModeOfChoice
{
  DataView::eSplitMode mode;
  DataView::eSplitDirection direction;
};
// Entry 3, ModeJoinedY, gives SplitJoined along Y. ModeOfWindow is the inverse mapping and has to
// change together with this table.
const ModeOfChoice kModeOfChoice[SplitPanel::ModeCount] = {
    {DataView::SplitTabs, DataView::SplitAlongX},       {DataView::SplitJoined, DataView::SplitAlongX},
    {DataView::SplitSideBySide, DataView::SplitAlongX}, {DataView::SplitJoined, DataView::SplitAlongY},
    {DataView::SplitSideBySide, DataView::SplitAlongY}};

const QColor kDefaultCustom(28, 12, 88);
const QColor kDefaultGrey(136, 136, 136);

// The editor's settings store inside `group` (when not empty) while this object lives.
class GroupStore
{
public:
  explicit GroupStore(const QString& group)
    : m_grouped(!group.isEmpty())
  {
    if (m_grouped)
      m_store->beginGroup(group);
  }
  ~GroupStore()
  {
    if (m_grouped)
      m_store->endGroup();
  }
  // A copy would call endGroup a second time for one beginGroup.
  GroupStore(const GroupStore&) = delete;
  GroupStore& operator=(const GroupStore&) = delete;
  QSettings* operator->() const { return m_store.get(); }

private:
  AppSettingsStore m_store;
  bool m_grouped;
};

} // namespace

SplitPanel::SplitPanel(QObject* parent)
  : QObject(parent)
{
}

// The swap button and the drop-down entries are made here and share one slot, which therefore has
// to tell them apart by sender().
QToolButton* SplitPanel::MakeButton(QWidget* parent, const char* icon)
{
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  Style::setStyleIcon(button, icon, Style::nurvoShapeNone, QSize());
  connect(button, &QToolButton::clicked, this, &SplitPanel::setSplitMode);
  return button;
}

// Puts a row of mutually exclusive buttons into a menu through one QWidgetAction. Button i goes to
// buttons[i] with group id i, so the array needs room for count elements and an id doubles as the
// choice index. The array passed also decides which group member is set.
QMenu* SplitPanel::MakeChoiceMenu(QWidget* widget, QToolButton** buttons, const char* const* icons, int count)
{
  auto* menu = new QMenu(widget);
  Style::setNurvoShape(menu, Style::nurvoShapeTool);
  auto* holder = new QWidget(menu);
  auto* layout = new QHBoxLayout(holder);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* group = new QButtonGroup(holder);
  group->setExclusive(true);
  for (int i = 0; i < count; ++i) {
    buttons[i] = MakeButton(holder, icons[i]);
    buttons[i]->setCheckable(true);
    group->addButton(buttons[i], i);
    layout->addWidget(buttons[i]);
  }
  auto* action = new QWidgetAction(menu);
  action->setDefaultWidget(holder);
  menu->addAction(action);
  (buttons == m_modes.data() ? m_modeGroup : m_colorGroup) = group;
  return menu;
}

// Any mode other than joined or side by side counts as ModeTabs, so the result is always a valid
// index into m_modes.
int SplitPanel::ModeOfWindow() const
{
  const bool alongY = m_window->SplitDirection() == DataView::SplitAlongY;
  switch (m_window->SplitMode()) {
  case DataView::SplitJoined:
    return alongY ? ModeJoinedY : ModeJoinedX;
  case DataView::SplitSideBySide:
    return alongY ? ModeSideBySideY : ModeSideBySideX;
  default:
    return ModeTabs;
  }
}

void SplitPanel::MakeMenuItems(QWidget* widget)
{
  m_grey = kDefaultGrey;
  if (auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance())) {
    const QVariant stored = app->settings.value(QStringLiteral("WorkSpace/Viewport/BgrColor"));
    if (stored.isValid())
      m_grey = QColor::fromRgba(stored.toUInt());
  }
  m_modeMenu = MakeChoiceMenu(widget, m_modes.data(), kModeIcons, ModeCount);
  // setChecked emits no clicked signal, so this marks the entry without changing the window.
  m_modes[ModeOfWindow()]->setChecked(true);
  connect(m_window, &DataView::ImageWindow::SplitModeChanged, this, &SplitPanel::splitModeChanged);
  connect(m_window, &DataView::ImageWindow::SplitDirectionChanged, this, &SplitPanel::splitDirectionChanged);

  m_colorMenu = MakeChoiceMenu(widget, m_colors.data(), kColorIcons, ColorCount);
  m_colors[ColorGrey]->setChecked(true);
  m_colors[ColorCustom]->setAutoFillBackground(true);
  SetCustomColor(m_custom);
}

void SplitPanel::MakePanel(QWidget* widget, DataView::ImageWindow* window, const QString& group)
{
  // Stored before MakeMenuItems, which reads the window's mode and connects to its signals. The
  // panel buttons follow, because they copy their first icons from the checked entries.
  m_window = window;
  m_group = group;
  MakeMenuItems(widget);

  QLayout* layout = widget->layout();
  if (!layout)
    layout = new QHBoxLayout(widget);
  auto* box = qobject_cast<QBoxLayout*>(layout);
  // This button and the colour button open menus through menuExec, so they are not made by
  // MakeButton, which would connect them to setSplitMode.
  m_modeButton = new QToolButton(widget);
  m_swapButton = MakeButton(widget, "splitmodes/split_swap");
  m_colorButton = new QToolButton(widget);
  for (QToolButton* b : {m_modeButton, m_colorButton}) {
    b->setAutoRaise(true);
    b->setProperty(Style::nurvoShapeProperty, QString::fromLatin1(Style::nurvoShapeNone));
    connect(b, &QToolButton::clicked, this, &SplitPanel::menuExec);
  }
  m_modeButton->setIcon(m_modes[CheckedIndex(m_modes.data(), ModeCount)]->icon());
  FollowColorChoice(m_colors[ColorGrey]);
  for (QToolButton* b : {m_modeButton, m_swapButton, m_colorButton}) {
    if (box)
      box->addWidget(b, 0, Qt::AlignCenter);
    else
      layout->addWidget(b);
  }
  for (QToolButton* b : {m_modeButton, m_colorButton, m_colors[ColorCustom]})
    b->installEventFilter(this);

  Retranslate();
  if (auto* app = qobject_cast<NurvoApplication*>(QCoreApplication::instance()))
    connect(app, &NurvoApplication::languageChanged, this, &SplitPanel::Retranslate);
}

// Returns the position of the first checked button, or -1 when none is checked, which must not be
// used as an index.
int SplitPanel::CheckedIndex(QToolButton* const* buttons, int count) const
{
  for (int i = 0; i < count; ++i)
    if (buttons[i]->isChecked())
      return i;
  return -1;
}

QColor SplitPanel::ColorOf(int choice) const
{
  switch (choice) {
  case ColorWhite:
    return Qt::white;
  case ColorGrey:
    return m_grey;
  case ColorBlack:
    return Qt::black;
  default:
    return m_custom;
  }
}

// Records the colour and paints the custom entry with it, leaving the window alone.
// ApplyCustomColor also recolours the window, but only while the custom entry is checked.
void SplitPanel::SetCustomColor(const QColor& c)
{
  m_custom = c;
  QPalette p = m_colors[ColorCustom]->palette();
  p.setBrush(QPalette::Window, c);
  p.setBrush(QPalette::Button, c);
  m_colors[ColorCustom]->setPalette(p);
}

void SplitPanel::ApplyCustomColor()
{
  SetCustomColor(m_custom);
  if (m_colors[ColorCustom]->isChecked())
    m_window->SetBgrColor(m_custom);
}

void SplitPanel::FollowColorChoice(QToolButton* source)
{
  m_colorButton->setIcon(source->icon());
  // The palette has to go along with the icon, because SetCustomColor puts the custom colour into
  // the palette and leaves the icon as it was.
  m_colorButton->setPalette(source->palette());
}

// Needs a signal behind it: on a direct call sender() is null and nothing happens. The swap button
// passes the guard because it is not checkable. An exclusive group keeps a clicked entry checked,
// so clicking the current custom entry again reopens the colour dialog.
void SplitPanel::setSplitMode()
{
  auto* button = qobject_cast<QToolButton*>(sender());
  if (!button || !m_window || (button->isCheckable() && !button->isChecked()))
    return;
  if (button == m_swapButton) {
    if (m_window->SplitMode() != DataView::SplitSingle)
      m_window->SetSplitSwapped(!m_window->SplitSwapped());
    return;
  }
  for (int i = 0; i < ModeCount; ++i) {
    if (button != m_modes[i])
      continue;
    const auto direction = i == ModeTabs ? m_window->SplitDirection() : kModeOfChoice[i].direction;
    m_window->SetSplitMode(kModeOfChoice[i].mode, direction);
    m_modeButton->setIcon(button->icon());
    // The entries sit inside a QWidgetAction, so clicking one does not close the menu by itself.
    m_modeMenu->close();
    return;
  }
  if (button == m_colors[ColorCustom]) {
    const QColor chosen = QColorDialog::getColor(m_custom, m_window,
                                                 QCoreApplication::translate("ColorDialog", "Select Color"));
    if (!chosen.isValid()) {
      // Put the check mark back on the colour the window still shows.
      const QColor shown = m_window->MasterViewport()->BgrColor();
      // The click has already checked the custom entry; it stays checked if none of the three
      // fixed colours matches.
      for (int i = ColorWhite; i <= ColorBlack; ++i)
        if (ColorOf(i) == shown)
          m_colors[i]->setChecked(true);
      return;
    }
    m_custom = chosen;
    ApplyCustomColor();
  } else {
    const int choice = m_colorGroup->id(button);
    if (choice < 0)
      return;
    m_window->SetBgrColor(ColorOf(choice));
  }
  FollowColorChoice(button);
  m_colorMenu->close();
}

// exec blocks until the menu closes, so entry clicks are handled during this call. For a button 24
// pixels wide the menu is placed at x = 25 in button coordinates.
void SplitPanel::menuExec()
{
  auto* button = qobject_cast<QToolButton*>(sender());
  QMenu* menu = button == m_modeButton ? m_modeMenu : button == m_colorButton ? m_colorMenu : nullptr;
  if (menu)
    menu->exec(button->mapToGlobal(QPoint(button->width() + 1, 0)));
}

// The first action uses click(), which leads through setSplitMode to the dialog. The second uses
// setChecked, which emits no clicked signal, so the window, panel button and menu are updated
// here. Dismissing the menu gives null, which matches no action.
void SplitPanel::customColorMenuExec(const QPoint& position)
{
  QMenu menu;
  QAction* run = menu.addAction(QStringLiteral("Run color dialog"));
  QAction* set = menu.addAction(QStringLiteral("Set custom color"));
  QAction* reset = menu.addAction(QStringLiteral("Reset to default"));
  QAction* chosen = menu.exec(position);
  if (chosen == run) {
    m_colors[ColorCustom]->click();
  } else if (chosen == set) {
    m_colors[ColorCustom]->setChecked(true);
    ApplyCustomColor();
    FollowColorChoice(m_colors[ColorCustom]);
    m_colorMenu->close();
  } else if (chosen == reset) {
    m_custom = kDefaultCustom;
    ApplyCustomColor();
  }
}

bool SplitPanel::eventFilter(QObject* object, QEvent* event)
{
  if (event->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(event);
    auto* button = qobject_cast<QToolButton*>(object);
    // Only a press with the right button alone held is taken; with a second mouse button down the
    // event passes through.
    if (e->buttons() != Qt::RightButton || !button)
      return false;
    if (button == m_colors[ColorCustom])
      customColorMenuExec(e->globalPos());
    else
      button->click();
    return true;
  }
  if (event->type() == QEvent::StyleChange) {
    // Copies the checked entry's icon again; returning true keeps this StyleChange event from the
    // button itself.
    if (object == m_modeButton) {
      const int checked = CheckedIndex(m_modes.data(), ModeCount);
      if (checked >= 0)
        m_modeButton->setIcon(m_modes[checked]->icon());
      return true;
    }
    if (object == m_colorButton) {
      const int checked = CheckedIndex(m_colors.data(), ColorCount);
      if (checked >= 0)
        m_colorButton->setIcon(m_colors[checked]->icon());
      return true;
    }
  }
  return false;
}

// The argument is ignored: mode and direction are both read back from the window, so the same code
// serves either signal.
void SplitPanel::splitModeChanged(int)
{
  QToolButton* button = m_modes[ModeOfWindow()];
  if (button->isChecked())
    return;
  button->setChecked(true);
  m_modeButton->setIcon(button->icon());
}

void SplitPanel::splitDirectionChanged(int)
{
  splitModeChanged(0);
}

void SplitPanel::Retranslate()
{
  if (!m_modeButton || !m_swapButton || !m_colorButton)
    return;
  m_modeButton->setToolTip(QCoreApplication::translate("SplitPanel", "To set a tab mode or anything split mode"));
  m_swapButton->setToolTip(QCoreApplication::translate("SplitPanel", "To swap views in split mode"));
  m_colorButton->setToolTip(QCoreApplication::translate("SplitPanel", "To set a color of view background"));
}

void SplitPanel::saveSettings()
{
  if (!m_window)
    return;
  GroupStore store(m_group);
  // Choices are stored counting from 1, so ModeJoinedY, index 3, is written as 4; -1 records that
  // no entry is checked.
  const int mode = CheckedIndex(m_modes.data(), ModeCount);
  const int color = CheckedIndex(m_colors.data(), ColorCount);
  store->setValue(QStringLiteral("splitModeNum"), mode < 0 ? -1 : mode + 1);
  store->setValue(QStringLiteral("splitSwapped"), m_window->SplitSwapped());
  store->setValue(QStringLiteral("splitColored"), color < 0 ? -1 : color + 1);
  store->setValue(QStringLiteral("splitCustomColor"), uint(m_custom.rgba()));
}

void SplitPanel::loadSettings()
{
  if (!m_window)
    return;
  int mode, color;
  bool swapped;
  uint custom;
  {
    // The inner block ends the group before the window is changed, so slots run by that change do
    // not execute inside it.
    GroupStore store(m_group);
    mode = store->value(QStringLiteral("splitModeNum"), 1).toInt();
    swapped = store->value(QStringLiteral("splitSwapped"), false).toBool();
    color = store->value(QStringLiteral("splitColored"), 2).toInt();
    custom = store->value(QStringLiteral("splitCustomColor"), uint(kDefaultCustom.rgba())).toUInt();
  }

  SetCustomColor(QColor::fromRgba(custom));
  // A stored 4 selects entry 3, joined along Y. 1, -1 or a number above 5 selects tabs and keeps
  // the window's direction.
  if (mode >= 2 && mode <= ModeCount)
    m_window->SetSplitMode(kModeOfChoice[mode - 1].mode, kModeOfChoice[mode - 1].direction);
  else
    m_window->SetSplitMode(DataView::SplitTabs, m_window->SplitDirection());
  // The window may already have been in that mode and sent no change.
  splitModeChanged(m_window->SplitMode());
  if (swapped != m_window->SplitSwapped())
    m_window->SetSplitSwapped(!m_window->SplitSwapped());

  // Stored 2 to 4 become indexes 1 to 3, and other numbers mean white. A missing key was read as
  // 2, which gives grey.
  const int choice = color >= 2 && color <= ColorCount ? color - 1 : int(ColorWhite);
  m_colors[choice]->setChecked(true);
  if (choice == ColorCustom)
    ApplyCustomColor();
  else
    m_window->SetBgrColor(ColorOf(choice));
  FollowColorChoice(m_colors[choice]);
}

} // namespace Nurvo::GUI
