/*
 * Tests the popup that TwinPropertyUI builds from a list of panel controls, giving each supported
 * one a twin of the same object name. A change to a twin goes to its source with the source's
 * signals blocked and is announced by PropertyUpdated. Closing the popup either keeps the changes
 * or puts the panel back, and the Defaults button runs the other way: the owner resets the panel,
 * then the twins reread it. An open popup is handed back by the next MakeContextUI call, and a
 * closed one is deleted from the event loop, so a test that opens several must let the loop turn
 * in between.
 */
#include "app/tools/TwinPropertyUI.h"

#include "gui/dialogs/ContextUiEvent.h"
#include "gui/params/NurvoParam.h"
#include "gui/params/NurvoParamDouble.h"
#include "gui/params/NurvoSlider.h"
#include "gui/params/PowerParam.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace Nurvo::Test {
namespace {

// A property panel with one control of every mirrored kind, a separator and one widget of a
// kind the popup does not mirror, and a window that parents the popup.
class TwinPanelTest : public ::testing::Test
{
protected:
  // A failed assertion in here makes the framework skip the test body, so the tests can use the
  // controls without checking them. The starting values matter to the tests: tool and check off,
  // combo at 2, param 30, paramDouble 0.25, power 40.
  void SetUp() override
  {
    window = std::make_unique<QWidget>();
    window->resize(400, 300);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    panel = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(panel.get());
    tool = new QToolButton(panel.get());
    tool->setObjectName("tool");
    tool->setCheckable(true);
    tool->setText("T");
    check = new QCheckBox("Check", panel.get());
    check->setObjectName("check");
    check->setStatusTip("check tip");
    combo = new QComboBox(panel.get());
    combo->setObjectName("combo");
    combo->setWindowTitle("Mode");
    // The empty text in the middle is deliberate: the twin has to show it as a separator and still
    // count it, so that "Second" is index 2 on both sides.
    combo->addItems({"First", "", "Second"});
    combo->setCurrentIndex(2);
    param = new NurvoParam(panel.get());
    param->setObjectName("param");
    param->setText("Amount");
    param->setIntRange(0, 100);
    param->setIntValue(30);
    paramDouble = new NurvoParamDouble(panel.get());
    paramDouble->setObjectName("paramDouble");
    paramDouble->setText("Ratio");
    // The integer range is the slider's and the double range the value's, so slider position 80
    // stands for 0.80.
    paramDouble->setIntRange(0, 100);
    paramDouble->setDoubleRange(0.0, 1.0, 2);
    paramDouble->setDoubleValue(0.25);
    power = new PowerParam(panel.get());
    power->setObjectName("power");
    power->setText("Size");
    // The third number is the threshold; at 100, well above the minimum of 1, it makes the slider
    // other than linear.
    power->setRange(1, 500, 100);
    power->setValue(40);
    edit = new QLineEdit(panel.get());
    edit->setObjectName("edit");
    for (QWidget* w : std::initializer_list<QWidget*>{tool, check, combo, param, paramDouble, power, edit})
      layout->addWidget(w);
    // The null entry is the separator. This list, not the layout, decides what the popup is made
    // from, and the line edit is in it to show that an unsupported kind is passed over.
    sources = {tool, check, nullptr, combo, param, paramDouble, power, edit};
  }

  // The twin object goes while the controls it was given and the window that parents its popup
  // still exist. A popup still open after that is deleted with the window, as its child.
  void TearDown() override
  {
    twin.reset();
    panel.reset();
    window.reset();
  }

  // Shows the popup directly, without the placement at the pointer that ExecContextUIPopup does.
  // It may return null, which callers assert on; the framework's ASSERT macros work only in
  // functions that return void, hence the EXPECT here.
  QWidget* Open()
  {
    std::map<QWidget*, QWidget*> made;
    QWidget* popup = twin->MakeContextUI(sources, window.get(), nullptr, made);
    if (popup) {
      popup->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(popup));
    }
    return popup;
  }

  // Finds a twin by its source's object name. The search covers only the popup's children, so it
  // cannot return the source itself; it gives null when there is no such twin.
  template <class T>
  T* Twin(QWidget* popup, const char* name)
  {
    return popup->findChild<T*>(QString::fromLatin1(name));
  }

  // A number typed into a parameter row's spin box and the editing finished, as leaving the
  // box does (Return would also close the popup).
  static void TypeInto(QWidget* row, QAbstractSpinBox* box, const QString& text)
  {
    // With the old text selected, the first key replaces it; otherwise the digits would be added
    // to the number already there.
    box->selectAll();
    QTest::keyClicks(box, text);
    QMetaObject::invokeMethod(row, "ParamBoxEndEditing");
  }
  // Takes the spin box from the row itself, so one call serves integer, double and power rows.
  template <class Row>
  static void TypeInto(Row* row, const QString& text)
  {
    TypeInto(row, row->spinBox(), text);
  }

  // Sets the combo and the numbers to fixed values but toggles the two buttons. A second call
  // therefore turns the buttons back, while the rest stays at 0, 77, 0.6 and 250.
  void ChangeEveryTwin(QWidget* popup)
  {
    Twin<QToolButton>(popup, "tool")->click();
    Twin<QCheckBox>(popup, "check")->click();
    Twin<QComboBox>(popup, "combo")->setCurrentIndex(0);
    TypeInto(Twin<NurvoParam>(popup, "param"), "77");
    TypeInto(Twin<NurvoParamDouble>(popup, "paramDouble"), "0.6");
    TypeInto(Twin<PowerParam>(popup, "power"), "250");
  }

  // A snapshot of the panel's controls, for comparing them before and after the popup closes.
  struct Values
  {
    bool tool, check;
    int combo, param;
    double paramDouble;
    int power;
  };
  // Reads the sources, never the twins, so it shows what has really reached the panel.
  Values PanelValues() const
  {
    return {tool->isChecked(), check->isChecked(), combo->currentIndex(), param->intValue(),
            paramDouble->doubleValue(), power->intValue()};
  }

  std::unique_ptr<QWidget> window;
  std::unique_ptr<QWidget> panel;
  // Made together with the fixture, before SetUp runs, and new for each test because the framework
  // builds a fixture object per test.
  std::unique_ptr<TwinPropertyUI> twin = std::make_unique<TwinPropertyUI>();
  // The pointers from here on are not owned: the controls belong to the panel and are gone once
  // TearDown resets it.
  QToolButton* tool = nullptr;
  QCheckBox* check = nullptr;
  QComboBox* combo = nullptr;
  NurvoParam* param = nullptr;
  NurvoParamDouble* paramDouble = nullptr;
  PowerParam* power = nullptr;
  QLineEdit* edit = nullptr;
  std::vector<QWidget*> sources;
};

TEST_F(TwinPanelTest, EveryMirroredKindGetsATwinShowingItsSourceAndOthersNone)
{
  QWidget* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->windowFlags() & Qt::Popup);
  EXPECT_EQ(popup->parentWidget(), window.get());

  EXPECT_EQ(Twin<QToolButton>(popup, "tool")->isChecked(), tool->isChecked());
  EXPECT_EQ(Twin<QCheckBox>(popup, "check")->text(), "Check");
  EXPECT_EQ(Twin<QCheckBox>(popup, "check")->statusTip(), "check tip");
  QComboBox* c = Twin<QComboBox>(popup, "combo");
  ASSERT_EQ(c->count(), 3);
  EXPECT_EQ(c->itemText(0), "First");
  // QComboBox marks its own separators with this text in this role, so the empty item has become a
  // real separator and not a blank choice.
  EXPECT_EQ(c->itemData(1, Qt::AccessibleDescriptionRole).toString(), "separator");
  EXPECT_EQ(c->itemText(2), "Second");
  EXPECT_EQ(c->currentIndex(), 2);
  EXPECT_EQ(Twin<NurvoParam>(popup, "param")->intValue(), 30);
  EXPECT_EQ(Twin<NurvoParam>(popup, "param")->getText(), "Amount");
  EXPECT_DOUBLE_EQ(Twin<NurvoParamDouble>(popup, "paramDouble")->doubleValue(), 0.25);
  int min = 0, max = 0, threshold = 0;
  Twin<PowerParam>(popup, "power")->getRange(min, max, threshold);
  EXPECT_EQ(std::make_tuple(min, max, threshold), std::make_tuple(1, 500, 100));
  EXPECT_EQ(Twin<PowerParam>(popup, "power")->intValue(), 40);
  EXPECT_EQ(popup->findChild<QWidget*>("edit"), nullptr) << "an unsupported widget got a twin";
  // Separator, closing line and the Defaults button.
  EXPECT_NE(popup->findChild<QPushButton*>("Defaults"), nullptr);

  // While open the same popup is handed back.
  std::map<QWidget*, QWidget*> made;
  // A second popup for the same controls would leave two sets of twins writing to one panel.
  EXPECT_EQ(twin->MakeContextUI(sources, window.get(), nullptr, made), popup);
}

// Each twin change lands in its source silently and is announced once.
TEST_F(TwinPanelTest, TwinChangeReachesSourceWithSourceSignalsBlocked)
{
  QWidget* popup = Open();
  ASSERT_NE(popup, nullptr);
  // A row pairs a twin's change with the source's own change signal, which must stay silent, and
  // with a check that the value arrived.
  struct Case
  {
    const char* name;
    QObject* source;
    const char* sourceSignal;
    std::function<void()> change;
    std::function<bool()> arrived;
  };
  const Case cases[] = {
      {"tool", tool, SIGNAL(toggled(bool)), [&] { Twin<QToolButton>(popup, "tool")->click(); },
       [&] { return tool->isChecked(); }},
      {"check", check, SIGNAL(toggled(bool)), [&] { Twin<QCheckBox>(popup, "check")->click(); },
       [&] { return check->isChecked(); }},
      {"combo", combo, SIGNAL(currentIndexChanged(int)), [&] { Twin<QComboBox>(popup, "combo")->setCurrentIndex(0); },
       [&] { return combo->currentIndex() == 0; }},
      {"param", param, SIGNAL(valueChanged(int)), [&] { TypeInto(Twin<NurvoParam>(popup, "param"), "64"); },
       [&] { return param->intValue() == 64; }},
      {"paramDouble", paramDouble, SIGNAL(valueChanged(double)),
       [&] { TypeInto(Twin<NurvoParamDouble>(popup, "paramDouble"), "0.5"); },
       [&] { return std::abs(paramDouble->doubleValue() - 0.5) < 1e-9; }},
      {"power", power, SIGNAL(valueChanged(int)), [&] { TypeInto(Twin<PowerParam>(popup, "power"), "123"); },
       [&] { return power->intValue() == 123; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both spies are new for each row, so the counts start at zero and belong to this change
    // alone.
    QSignalSpy updated(twin.get(), SIGNAL(PropertyUpdated()));
    QSignalSpy sourceSignal(c.source, c.sourceSignal);
    c.change();
    EXPECT_TRUE(c.arrived());
    // The source did change, so a count of zero means that its signals were blocked meanwhile; a
    // spy gets nothing from a blocked object.
    EXPECT_EQ(sourceSignal.count(), 0);
    // Typing "64" takes two key strokes and the end of the editing, yet it must be announced just
    // once.
    EXPECT_EQ(updated.count(), 1);
    EXPECT_FALSE(c.source->signalsBlocked()) << "blocking not restored";
  }
}

// Dragging a parameter twin's slider moves the panel control while the drag goes on.
TEST_F(TwinPanelTest, DraggingAParameterTwinMovesThePanelLive)
{
  QWidget* popup = Open();
  ASSERT_NE(popup, nullptr);
  struct Case
  {
    const char* name;
    QWidget* twinWidget;
    int position;
    std::function<bool()> followed;
  };
  // With its threshold the power slider need not map position 300 to size 300. That row therefore
  // compares the panel with the twin's own value and rules out the starting 40.
  PowerParam* powerTwin = Twin<PowerParam>(popup, "power");
  const Case cases[] = {
      {"param", Twin<NurvoParam>(popup, "param"), 12, [&] { return param->intValue() == 12; }},
      {"paramDouble", Twin<NurvoParamDouble>(popup, "paramDouble"), 80,
       [&] { return std::abs(paramDouble->doubleValue() - 0.8) < 1e-9; }},
      {"power", powerTwin, 300, [&] { return power->intValue() == powerTwin->intValue() && power->intValue() != 40; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QSlider* slider = c.twinWidget->findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    // Puts the slider in the state of a held mouse button, so the new value counts as part of a
    // drag. The panel is checked before the release below, because an update made only on release
    // would be too late.
    slider->setSliderDown(true);
    slider->setValue(c.position);
    EXPECT_TRUE(c.followed());
    slider->setSliderDown(false);
  }
}

// Return and Enter keep what the twins changed; Escape and Control+period put the panel back as
// it was when the popup opened and announce that once more.
TEST_F(TwinPanelTest, ClosingKeysAcceptOrRestore)
{
  struct Case
  {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool ok;
  };
  const Case cases[] = {
      {Qt::Key_Escape, Qt::NoModifier, false},
      {Qt::Key_Period, Qt::ControlModifier, false},
      {Qt::Key_Return, Qt::NoModifier, true},
      {Qt::Key_Enter, Qt::KeypadModifier, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(int(c.key) | int(c.modifiers)).toString().toStdString());
    // Taken before the popup opens, as this is the state that a rejected popup must bring back.
    // The rows share one panel, so it also carries over what an earlier accepted row kept.
    const Values before = PanelValues();
    QPointer<QWidget> popup = Open();
    ASSERT_FALSE(popup.isNull());
    // The filter is looked up as a child of the window, and the guarded pointers turn null when
    // their objects are deleted, which is how the end of the row sees both go.
    QPointer<QObject> filter = window->findChild<GUI::ContextUiEvent*>();
    ASSERT_FALSE(filter.isNull());
    ChangeEveryTwin(popup);
    const Values changed = PanelValues();
    // The check box is compared because a click flips it in each row. The number would not do: the
    // Return row keeps 77, so the Enter row already starts from 77.
    EXPECT_NE(changed.check, before.check);
    EXPECT_EQ(changed.param, 77);

    // Created after the twins were changed, so the announcements of those changes are not counted
    // and a rejected popup adds exactly one.
    QSignalSpy updated(twin.get(), SIGNAL(PropertyUpdated()));
    QSignalSpy accepted(twin.get(), SIGNAL(AcceptContext(bool)));
    QSignalSpy checkToggled(check, SIGNAL(toggled(bool)));
    QTest::keyClick(popup.data(), c.key, c.modifiers);
    ASSERT_EQ(accepted.count(), 1);
    EXPECT_EQ(accepted.at(0).at(0).toBool(), c.ok);
    EXPECT_EQ(updated.count(), c.ok ? 0 : 1);
    // Restoring the panel is silent too: the check box goes back without emitting toggled.
    EXPECT_EQ(checkToggled.count(), 0);
    const Values after = PanelValues();
    const Values& expected = c.ok ? changed : before;
    EXPECT_EQ(after.tool, expected.tool);
    EXPECT_EQ(after.check, expected.check);
    EXPECT_EQ(after.combo, expected.combo);
    EXPECT_EQ(after.param, expected.param);
    EXPECT_DOUBLE_EQ(after.paramDouble, expected.paramDouble);
    EXPECT_EQ(after.power, expected.power);

    // A late accept (the popup's hide, a second key) changes nothing.
    QMetaObject::invokeMethod(twin.get(), "AcceptContextUI", Q_ARG(bool, false));
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(updated.count(), c.ok ? 0 : 1);

    // Popup and filter go with the next turn of the event loop; the next opening makes new ones.
    QTest::qWait(20);
    EXPECT_TRUE(popup.isNull());
    EXPECT_TRUE(filter.isNull());
    QWidget* next = Open();
    ASSERT_NE(next, nullptr);
    // Just one filter means that the old one did not stay behind and a new one was installed for
    // this popup.
    EXPECT_EQ(window->findChildren<GUI::ContextUiEvent*>().size(), 1);
    // Closes this popup with nothing changed and lets it be deleted, so the next row starts from
    // the values checked above and gets a popup of its own.
    QTest::keyClick(next, Qt::Key_Return);
    QTest::qWait(20);
  }
}

TEST_F(TwinPanelTest, DefaultsResetThePanelThenRefreshTwinsSilently)
{
  QWidget* popup = Open();
  ASSERT_NE(popup, nullptr);
  // Moves the twins away from the values set by the handler below, so a twin that is not refreshed
  // shows up: param would still read 77 instead of 5.
  ChangeEveryTwin(popup);
  bool twinStillOldAtReset = false;
  // Plays the part of the owner, which resets the panel's controls when it gets the signal. It
  // reads the twin first: a 77 there proves that the twins are refreshed only after the signal has
  // been handled. The handler uses this test's local variables, so the signal must not be emitted
  // once the test body has ended.
  QObject::connect(twin.get(), &TwinPropertyUI::SetDefaults, [&] {
    twinStillOldAtReset = Twin<NurvoParam>(popup, "param")->intValue() == 77;
    tool->setChecked(false);
    check->setChecked(false);
    combo->setCurrentIndex(2);
    param->setIntValue(5);
    paramDouble->setDoubleValue(0.1);
    power->setValue(7);
    // Disables the source as well, to see that a refresh carries over the enabled state and not
    // just the value.
    check->setEnabled(false);
  });
  // Signal spies cannot be copied or moved, so the vector holds pointers to them. They are
  // attached after the twins were changed and should count only the refresh.
  std::vector<std::unique_ptr<QSignalSpy>> twinSignals;
  twinSignals.push_back(std::make_unique<QSignalSpy>(Twin<QToolButton>(popup, "tool"), SIGNAL(toggled(bool))));
  twinSignals.push_back(std::make_unique<QSignalSpy>(Twin<QCheckBox>(popup, "check"), SIGNAL(toggled(bool))));
  twinSignals.push_back(
      std::make_unique<QSignalSpy>(Twin<QComboBox>(popup, "combo"), SIGNAL(currentIndexChanged(int))));
  twinSignals.push_back(std::make_unique<QSignalSpy>(Twin<NurvoParam>(popup, "param"), SIGNAL(sliderChanged(int))));
  twinSignals.push_back(
      std::make_unique<QSignalSpy>(Twin<NurvoParamDouble>(popup, "paramDouble"), SIGNAL(sliderChanged(int))));
  twinSignals.push_back(std::make_unique<QSignalSpy>(Twin<PowerParam>(popup, "power"), SIGNAL(sliderChanged(int))));
  QSignalSpy defaults(twin.get(), SIGNAL(SetDefaults()));
  QSignalSpy updated(twin.get(), SIGNAL(PropertyUpdated()));

  QTest::mouseClick(popup->findChild<QPushButton*>("Defaults"), Qt::LeftButton);

  EXPECT_EQ(defaults.count(), 1);
  // The owner learns of the reset from SetDefaults; a PropertyUpdated on top would announce it
  // twice.
  EXPECT_EQ(updated.count(), 0);
  EXPECT_TRUE(twinStillOldAtReset) << "twins were refreshed before the panel was reset";
  for (const auto& spy : twinSignals)
    EXPECT_EQ(spy->count(), 0) << spy->signal().constData();
  EXPECT_FALSE(Twin<QToolButton>(popup, "tool")->isChecked());
  EXPECT_FALSE(Twin<QCheckBox>(popup, "check")->isChecked());
  EXPECT_FALSE(Twin<QCheckBox>(popup, "check")->isEnabled()) << "enabled state not followed";
  EXPECT_EQ(Twin<QComboBox>(popup, "combo")->currentIndex(), 2);
  EXPECT_EQ(Twin<NurvoParam>(popup, "param")->intValue(), 5);
  EXPECT_DOUBLE_EQ(Twin<NurvoParamDouble>(popup, "paramDouble")->doubleValue(), 0.1);
  EXPECT_EQ(Twin<PowerParam>(popup, "power")->intValue(), 7);
  EXPECT_FALSE(Twin<QToolButton>(popup, "tool")->signalsBlocked());
}

// The popup opens at the pointer and moves only left and up to stay on the screen.
TEST_F(TwinPanelTest, PopupIsPlacedAtThePointerInsideTheScreen)
{
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  // The available area leaves out space taken by docks and task bars, so it can be smaller than
  // the screen.
  const QRect area = screen->availableGeometry();
  struct Case
  {
    const char* name;
    QPoint cursor;
    // Expected edges: -1 where the corner stays at the pointer.
    bool clampRight;
    bool clampBottom;
  };
  // The popup's corner goes 2 pixels left of and above the pointer. If the area ends at x = 1919,
  // a pointer at 1909 puts the left edge at 1907, and a popup wider than 11 pixels would pass 1917
  // and is moved left. In the top left row the corner lands 1 pixel outside the area and stays
  // there, as nothing moves it right or down.
  const Case cases[] = {
      {"middle", area.center(), false, false},
      {"10 from the right edge", QPoint(area.right() - 10, area.center().y()), true, false},
      {"near the bottom edge", QPoint(area.center().x(), area.bottom() - 5), false, true},
      {"near the top left corner", area.topLeft() + QPoint(1, 1), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<QWidget*, QWidget*> made;
    // Made before the pointer moves, so the position can only come from ExecContextUIPopup below.
    QWidget* popup = twin->MakeContextUI(sources, window.get(), nullptr, made);
    ASSERT_NE(popup, nullptr);
    QCursor::setPos(c.cursor);
    QTest::qWait(20);
    const QPoint cursor = QCursor::pos();
    // The expected edges are worked out from the pointer, so a pointer that did not move would
    // make the row meaningless.
    ASSERT_EQ(cursor, c.cursor) << "the test X server did not move the pointer";
    ExecContextUIPopup(popup);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    const QRect g = popup->geometry();
    if (c.clampRight)
      EXPECT_EQ(g.right(), area.right() - 2);
    else
      EXPECT_EQ(g.left(), cursor.x() - 2);
    if (c.clampBottom)
      EXPECT_EQ(g.bottom(), area.bottom() - 2);
    else
      EXPECT_EQ(g.top(), cursor.y() - 2);
    QTest::keyClick(popup, Qt::Key_Return);
    // Lets the closed popup be deleted; otherwise the next row could not count on a new one.
    QTest::qWait(20);
  }
  // A null popup has to be accepted, and getting past this call is the whole check.
  ExecContextUIPopup(nullptr);
}

} // namespace
} // namespace Nurvo::Test
