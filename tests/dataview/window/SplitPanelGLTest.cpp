// The split-view panel on the test X server, under the application object and its INI store:
// the mode buttons clicked in their open drop-down set the window's split, the panel follows
// splits made elsewhere, the choices survive a save and load, the colour choices, the custom
// colour's menu and dialog, the swap button, and a grab of the panel's buttons.
#include "dataview/ToolWindowFixture.h"
#include "style/Grabs.h"

#include "dataview/window/SplitPanel.h"
#include "services/app/NurvoApplication.h"
#include "style/themes/StyleIcons.h"
#include "style/themes/StyleManager.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace Nurvo;
using namespace Nurvo::DataView;
using Nurvo::DataView::Test::ToolWindowFixture;
using Nurvo::GUI::SplitPanel;

namespace {

const QString kGroup = QStringLiteral("SplitPanelTest");
const QString kGreyKey = QStringLiteral("WorkSpace/Viewport/BgrColor");

QSettings& Store()
{
  return qobject_cast<NurvoApplication*>(QCoreApplication::instance())->settings;
}

QImage IconImage(const QIcon& icon)
{
  return icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Runs `inside` once the modal loop that `open` starts is showing its popup or dialog; `inside`
// must end that loop.
void WhileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inside)
{
  bool ran = false;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* shown = QApplication::activePopupWidget();
    if (!shown)
      shown = QApplication::activeModalWidget();
    if (!shown || !shown->isVisible() || ran)
      return;
    ran = true;
    inside(shown);
  });
  timer.start();
  // A safety net, gone with `timer`: a loop that never showed anything must not hang the run.
  QTimer::singleShot(5000, &timer, [] {
    if (auto* w = QApplication::activePopupWidget())
      w->close();
  });
  open();
  timer.stop();
  EXPECT_TRUE(ran);
}

void ClickAction(QWidget* popup, const QString& text)
{
  auto* menu = qobject_cast<QMenu*>(popup);
  ASSERT_NE(menu, nullptr);
  for (QAction* a : menu->actions())
    if (a->text() == text) {
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
      return;
    }
  ADD_FAILURE() << "no entry " << text.toStdString();
  menu->close();
}

class SplitPanelGLTest : public ToolWindowFixture
{
protected:
  void SetUp() override
  {
    Style::StyleManager::applyStyle(Style::StyleManager::createStyle(QStringLiteral("NurvoStyle")), 1);
    Store().remove(kGroup);
    Store().remove(kGreyKey);
    ToolWindowFixture::SetUp();
    host = std::make_unique<QWidget>();
    new QHBoxLayout(host.get());
    host->move(820, 0);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
  }
  void TearDown() override
  {
    panel.reset();
    host.reset();
    if (window && window->SlaveViewport())
      window->SlaveViewport()->DisconnectAll();
    ToolWindowFixture::TearDown();
    Store().remove(kGroup);
    Store().remove(kGreyKey);
  }
  void Make()
  {
    panel = std::make_unique<SplitPanel>();
    panel->MakePanel(host.get(), window.get(), kGroup);
  }
  void Load(int mode, bool swapped, int colored, QRgb custom)
  {
    Store().beginGroup(kGroup);
    Store().setValue(QStringLiteral("splitModeNum"), mode);
    Store().setValue(QStringLiteral("splitSwapped"), swapped);
    Store().setValue(QStringLiteral("splitColored"), colored);
    Store().setValue(QStringLiteral("splitCustomColor"), uint(custom));
    Store().endGroup();
    panel->loadSettings();
  }
  // Opens the mode drop-down with a real click and clicks `choice` inside it.
  void ChooseMode(SplitPanel::ModeChoice choice)
  {
    WhileModal([&] { QTest::mouseClick(panel->ModeButton(), Qt::LeftButton); },
               [&](QWidget* popup) {
                 EXPECT_EQ(popup, panel->ModeMenu());
                 QToolButton* b = panel->ModeChoiceButton(choice);
                 QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
               });
  }
  QColor Background() const { return window->MasterViewport()->BgrColor(); }

  std::unique_ptr<QWidget> host;
  std::unique_ptr<SplitPanel> panel;
};

TEST_F(SplitPanelGLTest, ModeButtonsSetTheSplitAndFollowChangesMadeElsewhere)
{
  Make();
  struct Case
  {
    SplitPanel::ModeChoice choice;
    eSplitDirection before; // the window's direction before the click
    eSplitMode mode;
    eSplitDirection direction;
  };
  const Case cases[] = {
      {SplitPanel::ModeJoinedY, SplitAlongX, SplitJoined, SplitAlongY},
      {SplitPanel::ModeTabs, SplitAlongY, SplitTabs, SplitAlongY}, // the tabs keep the direction
      {SplitPanel::ModeJoinedX, SplitAlongY, SplitJoined, SplitAlongX},
      {SplitPanel::ModeSideBySideX, SplitAlongY, SplitSideBySide, SplitAlongX},
      {SplitPanel::ModeSideBySideY, SplitAlongX, SplitSideBySide, SplitAlongY},
      {SplitPanel::ModeTabs, SplitAlongX, SplitTabs, SplitAlongX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.choice));
    window->SetSplitMode(SplitSingle, c.before);
    ChooseMode(c.choice);
    EXPECT_EQ(window->SplitMode(), c.mode);
    EXPECT_EQ(window->SplitDirection(), c.direction);
    EXPECT_TRUE(panel->ModeChoiceButton(c.choice)->isChecked());
    EXPECT_EQ(IconImage(panel->ModeButton()->icon()), IconImage(panel->ModeChoiceButton(c.choice)->icon()));
    EXPECT_FALSE(panel->ModeMenu()->isVisible());
  }

  // Splits set on the window directly check the matching button; single shows the tabs.
  struct Follow
  {
    eSplitMode mode;
    eSplitDirection direction;
    SplitPanel::ModeChoice checked;
  };
  const Follow follows[] = {{SplitSideBySide, SplitAlongY, SplitPanel::ModeSideBySideY},
                            {SplitSideBySide, SplitAlongX, SplitPanel::ModeSideBySideX},
                            {SplitJoined, SplitAlongX, SplitPanel::ModeJoinedX},
                            {SplitJoined, SplitAlongY, SplitPanel::ModeJoinedY},
                            {SplitSingle, SplitAlongY, SplitPanel::ModeTabs}};
  for (const Follow& f : follows) {
    SCOPED_TRACE(int(f.checked));
    window->SetSplitMode(f.mode, f.direction);
    EXPECT_TRUE(panel->ModeChoiceButton(f.checked)->isChecked());
    EXPECT_EQ(IconImage(panel->ModeButton()->icon()), IconImage(panel->ModeChoiceButton(f.checked)->icon()));
  }

  // A right press on the mode button opens its drop-down like a left click.
  bool opened = false;
  WhileModal([&] { QTest::mousePress(panel->ModeButton(), Qt::RightButton); },
             [&](QWidget* popup) {
               opened = popup == panel->ModeMenu();
               popup->close();
             });
  EXPECT_TRUE(opened);
}

TEST_F(SplitPanelGLTest, ChoicesRoundTripThroughTheSettingsStore)
{
  // Nothing saved: tabs, not swapped, grey.
  Make();
  window->SetSplitMode(SplitJoined, SplitAlongX);
  window->SetSplitSwapped(true);
  panel->loadSettings();
  EXPECT_EQ(window->SplitMode(), SplitTabs);
  EXPECT_FALSE(window->SplitSwapped());
  EXPECT_EQ(Background(), QColor(136, 136, 136));
  EXPECT_TRUE(panel->ColorChoiceButton(SplitPanel::ColorGrey)->isChecked());
  EXPECT_EQ(panel->CustomColor(), QColor(28, 12, 88));

  // "splitModeNum" 4: joined and stacked; the other values as the table gives them.
  struct Case
  {
    int stored;
    eSplitMode mode;
    eSplitDirection direction;
  };
  for (const Case& c : {Case{4, SplitJoined, SplitAlongY}, Case{2, SplitJoined, SplitAlongX},
                        Case{5, SplitSideBySide, SplitAlongY}, Case{3, SplitSideBySide, SplitAlongX},
                        Case{0, SplitTabs, SplitAlongX}, Case{9, SplitTabs, SplitAlongX}}) {
    SCOPED_TRACE(c.stored);
    Load(c.stored, false, 2, 0xff1c0c58);
    EXPECT_EQ(window->SplitMode(), c.mode);
    EXPECT_EQ(window->SplitDirection(), c.direction);
  }

  // Saved and loaded again by another panel on the same window.
  Load(5, true, 4, qRgb(10, 200, 30));
  EXPECT_EQ(Background(), QColor(10, 200, 30));
  panel->saveSettings();
  Store().beginGroup(kGroup);
  EXPECT_EQ(Store().value(QStringLiteral("splitModeNum")).toInt(), 5);
  EXPECT_TRUE(Store().value(QStringLiteral("splitSwapped")).toBool());
  EXPECT_EQ(Store().value(QStringLiteral("splitColored")).toInt(), 4);
  EXPECT_EQ(Store().value(QStringLiteral("splitCustomColor")).toUInt(), uint(qRgb(10, 200, 30)));
  Store().endGroup();
  Store().sync();
  window->SetSplitMode(SplitTabs, SplitAlongX);
  window->SetSplitSwapped(false);
  window->SetBgrColor(Qt::white);
  panel.reset();
  Make();
  panel->loadSettings();
  EXPECT_EQ(window->SplitMode(), SplitSideBySide);
  EXPECT_EQ(window->SplitDirection(), SplitAlongY);
  EXPECT_TRUE(window->SplitSwapped());
  EXPECT_EQ(Background(), QColor(10, 200, 30));
  EXPECT_TRUE(panel->ColorChoiceButton(SplitPanel::ColorCustom)->isChecked());
  EXPECT_TRUE(panel->ModeChoiceButton(SplitPanel::ModeSideBySideY)->isChecked());

  // The application's background setting replaces the grey.
  Store().setValue(kGreyKey, uint(qRgb(60, 70, 80)));
  panel.reset();
  Make();
  Load(1, false, 2, 0xff1c0c58);
  EXPECT_EQ(Background(), QColor(60, 70, 80));
}

TEST_F(SplitPanelGLTest, ColoursCustomColourAndSwap)
{
  Make();
  panel->loadSettings();
  struct Pick
  {
    SplitPanel::ColorChoice choice;
    QColor background;
  };
  for (const Pick& p : {Pick{SplitPanel::ColorBlack, Qt::black}, Pick{SplitPanel::ColorWhite, Qt::white},
                        Pick{SplitPanel::ColorGrey, QColor(136, 136, 136)}}) {
    QToolButton* b = panel->ColorChoiceButton(p.choice);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    EXPECT_EQ(Background(), p.background);
    EXPECT_EQ(IconImage(panel->ColorButton()->icon()), IconImage(b->icon()));
  }

  // "Reset to default" through a right press on the custom button: the custom colour always,
  // the background only while custom is checked.
  QToolButton* custom = panel->ColorChoiceButton(SplitPanel::ColorCustom);
  struct Reset
  {
    int colored;
    QColor background;
  };
  for (const Reset& r : {Reset{2, QColor(136, 136, 136)}, Reset{4, QColor(28, 12, 88)}}) {
    SCOPED_TRACE(r.colored);
    Load(1, false, r.colored, qRgb(200, 0, 0));
    WhileModal([&] { QTest::mousePress(custom, Qt::RightButton); },
               [&](QWidget* popup) { ClickAction(popup, QStringLiteral("Reset to default")); });
    EXPECT_EQ(panel->CustomColor(), QColor(28, 12, 88));
    EXPECT_EQ(Background(), r.background);
    EXPECT_EQ(custom->palette().color(QPalette::Button), QColor(28, 12, 88));
  }
  // "Set custom color" checks custom and shows it.
  Load(1, false, 3, qRgb(0, 90, 0));
  WhileModal([&] { QTest::mousePress(custom, Qt::RightButton); },
             [&](QWidget* popup) { ClickAction(popup, QStringLiteral("Set custom color")); });
  EXPECT_TRUE(custom->isChecked());
  EXPECT_EQ(Background(), QColor(0, 90, 0));

  // The colour dialog: cancelled, the black shown keeps its check; accepted, its colour is used.
  Load(1, false, 3, qRgb(0, 90, 0));
  WhileModal([&] { QTest::mouseClick(custom, Qt::LeftButton, Qt::NoModifier, custom->rect().center()); },
             [&](QWidget* dialog) {
               ASSERT_NE(qobject_cast<QColorDialog*>(dialog), nullptr);
               static_cast<QColorDialog*>(dialog)->reject();
             });
  EXPECT_TRUE(panel->ColorChoiceButton(SplitPanel::ColorBlack)->isChecked());
  EXPECT_EQ(Background(), QColor(Qt::black));
  EXPECT_EQ(panel->CustomColor(), QColor(0, 90, 0));
  WhileModal([&] { QTest::mouseClick(custom, Qt::LeftButton, Qt::NoModifier, custom->rect().center()); },
             [&](QWidget* dialog) {
               auto* d = qobject_cast<QColorDialog*>(dialog);
               ASSERT_NE(d, nullptr);
               d->setCurrentColor(QColor(1, 2, 3));
               d->accept();
             });
  EXPECT_TRUE(custom->isChecked());
  EXPECT_EQ(Background(), QColor(1, 2, 3));
  EXPECT_EQ(panel->CustomColor(), QColor(1, 2, 3));
  EXPECT_EQ(panel->ColorButton()->palette().color(QPalette::Window), QColor(1, 2, 3));

  // Swap toggles in a split and does nothing in single mode.
  struct Swap
  {
    eSplitMode mode;
    bool after;
  };
  for (const Swap& s : {Swap{SplitSingle, false}, Swap{SplitTabs, true}, Swap{SplitJoined, true}}) {
    window->SetSplitMode(s.mode, SplitAlongX);
    window->SetSplitSwapped(false);
    QTest::mouseClick(panel->SwapButton(), Qt::LeftButton);
    EXPECT_EQ(window->SplitSwapped(), s.after) << int(s.mode);
  }
}

TEST_F(SplitPanelGLTest, GrabShowsTheCheckedChoicesIcons)
{
  Make();
  Load(4, false, 3, 0xff1c0c58);
  QTest::qWait(50);
  const QImage shot = host->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  Nurvo::Test::keepGrab(shot, QStringLiteral("SplitPanelStackedBlack"));
  // Each panel button looks like a plain button of its size that shows the expected icon, and
  // not like one that shows another choice's icon.
  const auto probe = [&](QToolButton* like, const QIcon& icon) {
    QToolButton b(host.get());
    b.setProperty(Style::nurvoShapeProperty, like->property(Style::nurvoShapeProperty));
    b.setPalette(like->palette());
    b.setAutoRaise(true);
    b.setIcon(icon);
    b.setIconSize(like->iconSize());
    b.setGeometry(QRect(QPoint(0, 0), like->size()));
    return b.grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const auto part = [&](QToolButton* b) { return shot.copy(b->geometry()).convertToFormat(QImage::Format_RGB32); };
  EXPECT_EQ(part(panel->ModeButton()), probe(panel->ModeButton(), panel->ModeChoiceButton(SplitPanel::ModeJoinedY)->icon()));
  EXPECT_NE(part(panel->ModeButton()), probe(panel->ModeButton(), panel->ModeChoiceButton(SplitPanel::ModeTabs)->icon()));
  EXPECT_EQ(part(panel->ColorButton()), probe(panel->ColorButton(), panel->ColorChoiceButton(SplitPanel::ColorBlack)->icon()));
  EXPECT_NE(part(panel->ColorButton()), probe(panel->ColorButton(), panel->ColorChoiceButton(SplitPanel::ColorWhite)->icon()));
}

} // namespace
