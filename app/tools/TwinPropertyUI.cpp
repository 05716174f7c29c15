/*
 * Mirrors a list of panel controls into a popup and carries edits between the two by index. The
 * vectors of sources, twins and saved values run in parallel, so entry i in one belongs to entry i
 * in the others, and a null or invalid entry means there is nothing to copy. MakeContextUI fills
 * them, ChangeContextUI moves values while the popup is open, and AcceptContextUI restores on
 * cancel and cuts the links before it drops the popup. The helpers at the top know the control
 * kinds; a new kind has to be added to them and to addTwin.
 */
#include "app/tools/TwinPropertyUI.h"

#include "gui/dialogs/ContextUiEvent.h"
#include "gui/params/NurvoParam.h"
#include "gui/params/NurvoParamDouble.h"
#include "gui/params/NurvoSlider.h"
#include "gui/params/PowerParam.h"
#include "services/SignalBlocker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Nurvo {

namespace {

// The value a control of a mirrored kind holds; invalid for any other widget.
QVariant valueOf(const QWidget* w)
{
  if (!w)
    return {};
  if (auto* b = qobject_cast<const QToolButton*>(w))
    return b->isChecked();
  if (auto* b = qobject_cast<const QCheckBox*>(w))
    return b->isChecked();
  if (auto* c = qobject_cast<const QComboBox*>(w))
    return c->currentIndex();
  if (auto* p = qobject_cast<const NurvoParam*>(w))
    return p->intValue();
  if (auto* p = qobject_cast<const NurvoParamDouble*>(w))
    return p->doubleValue();
  if (auto* p = qobject_cast<const PowerParam*>(w))
    return p->intValue();
  return {};
}

// Writes `value` into a control with its signals blocked (the previous blocking state comes
// back afterwards); an invalid value or a widget of another kind is left alone.
void setValueQuietly(QWidget* w, const QVariant& value)
{
  if (!w || !value.isValid())
    return;
  // Blocking keeps a programmatic write from coming back through ChangeContextUI as if the user
  // had made it.
  const SignalBlocker blocker(w);
  if (auto* b = qobject_cast<QToolButton*>(w))
    b->setChecked(value.toBool());
  else if (auto* b = qobject_cast<QCheckBox*>(w))
    b->setChecked(value.toBool());
  else if (auto* c = qobject_cast<QComboBox*>(w))
    c->setCurrentIndex(value.toInt());
  else if (auto* p = qobject_cast<NurvoParam*>(w))
    p->setIntValue(value.toInt());
  else if (auto* p = qobject_cast<NurvoParamDouble*>(w))
    p->setDoubleValue(value.toDouble());
  else if (auto* p = qobject_cast<PowerParam*>(w))
    p->setValue(value.toInt());
}

// The twin's signal that reports a change, as the string form connect() takes.
const char* changeSignalOf(const QWidget* w)
{
  if (qobject_cast<const QToolButton*>(w) || qobject_cast<const QCheckBox*>(w))
    return SIGNAL(toggled(bool));
  if (qobject_cast<const QComboBox*>(w))
    return SIGNAL(currentIndexChanged(int));
  if (qobject_cast<const NurvoParam*>(w))
    return SIGNAL(valueChanged(int));
  if (qobject_cast<const NurvoParamDouble*>(w))
    return SIGNAL(valueChanged(double));
  if (qobject_cast<const PowerParam*>(w))
    return SIGNAL(valueChanged(int));
  return nullptr;
}

// The source slot a parameter twin's slider drives, so a drag moves the panel live.
const char* sliderLinkOf(const QWidget* source)
{
  // Both rows are driven by integer slider positions, so even the double row is linked through its
  // integer setter.
  if (qobject_cast<const NurvoParam*>(source) || qobject_cast<const NurvoParamDouble*>(source))
    return SLOT(setIntValue(int));
  if (qobject_cast<const PowerParam*>(source))
    return SLOT(setValue(int));
  return nullptr;
}

QFrame* horizontalLine(QWidget* parent)
{
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return line;
}

template <class T>
void copyCommon(T* twin, const QWidget* source)
{
  twin->setObjectName(source->objectName());
  twin->setStatusTip(source->statusTip());
}

template <class Button>
void copyButton(Button* twin, const Button* source)
{
  copyCommon(twin, source);
  twin->setText(source->text());
  // Checkable has to come before checked: Qt ignores setChecked on a button that is not checkable.
  twin->setCheckable(source->isCheckable());
  twin->setChecked(source->isChecked());
}

// What the integer and the double parameter rows share; the value is set by the caller.
template <class Row>
void copyParamRow(Row* twin, const Row* source)
{
  copyCommon(twin, source);
  twin->setText(source->getText());
  twin->setEnabled(source->isEnabled());
  twin->setIntRange(source->sliderBox()->minimum(), source->sliderBox()->maximum());
  twin->spinBox()->setMinimumWidth(source->spinBox()->minimumWidth());
}

} // namespace

TwinPropertyUI::TwinPropertyUI() : QObject(nullptr) {}

TwinPropertyUI::~TwinPropertyUI()
{
  // Both are guarded pointers, so whatever the window has already destroyed reads as null here and
  // the delete does nothing. A popup given by the caller is deleted too.
  delete popupFilter.data();
  delete popup.data();
}

QWidget* TwinPropertyUI::Popup() const
{
  return popup;
}

QWidget* TwinPropertyUI::MakeContextUI(const std::vector<QWidget*>& sourceList, QWidget* window, QWidget* givenPopup,
                                       std::map<QWidget*, QWidget*>& made)
{
  // While a popup is open the arguments are ignored, so a new source list takes effect only after
  // AcceptContextUI.
  if (popup)
    return popup;

  QVBoxLayout* layout = nullptr;
  if (givenPopup) {
    popup = givenPopup;
    layout = givenPopup->findChild<QVBoxLayout*>(QStringLiteral("paramsLayout"));
  }
  if (!layout) {
    if (!popup) {
      popup = new QWidget(window, Qt::Popup | Qt::FramelessWindowHint);
      popup->setMinimumWidth(200);
      popup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    layout = new QVBoxLayout(popup);
    layout->setObjectName(QStringLiteral("paramsLayout"));
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(2);
  }

  sources = sourceList;
  twins.assign(sources.size(), nullptr);
  savedValues.assign(sources.size(), QVariant());

  for (size_t i = 0; i < sources.size(); ++i) {
    QWidget* source = sources[i];
    if (!source) {
      layout->addWidget(horizontalLine(popup));
      continue;
    }
    // The saved value is kept for every mirrored kind, so a cancel restores caller-made twins'
    // sources too.
    savedValues[i] = valueOf(source);
    const auto given = made.find(source);
    if (given != made.end()) {
      // A caller's twin is recorded but neither laid out nor connected here; its changes reach
      // ChangeContextUI only if the caller connects them.
      twins[i] = given->second;
      continue;
    }
    addTwin(i, source, layout);
  }

  layout->addWidget(horizontalLine(popup));
  layout->addSpacing(5);
  auto* defaults = new QPushButton(popup);
  // ChangeContextUI recognises this button by its object name, so the two strings must stay equal.
  defaults->setObjectName(QStringLiteral("Defaults"));
  defaults->setText(QCoreApplication::translate("Tools", "Set Defaults"));
  defaults->setStatusTip(QCoreApplication::translate("Tools", "SET_DEFAULTS_HINT"));
  connect(defaults, SIGNAL(clicked(bool)), this, SLOT(ChangeContextUI()));
  layout->addWidget(defaults);

  if (!popupFilter)
    popupFilter = new GUI::ContextUiEvent(window);
  // A filter left from an earlier popup may be reused, hence the reset flag and the unique
  // connection, which keeps one accept from running the slot twice.
  popupFilter->closing = false;
  popup->installEventFilter(popupFilter);
  connect(popupFilter, SIGNAL(accept(bool)), this, SLOT(AcceptContextUI(bool)), Qt::UniqueConnection);
  return popup;
}

// Makes the twin for source i and fills it before connecting it, so the initial values do not
// trigger ChangeContextUI.
void TwinPropertyUI::addTwin(size_t i, QWidget* source, QVBoxLayout* layout)
{
  QWidget* twin = nullptr;
  if (auto* s = qobject_cast<QToolButton*>(source)) {
    auto* t = new QToolButton(popup);
    copyButton(t, s);
    twin = t;
  } else if (auto* s = qobject_cast<QCheckBox*>(source)) {
    auto* t = new QCheckBox(popup);
    copyButton(t, s);
    t->setEnabled(s->isEnabled());
    twin = t;
  } else if (auto* s = qobject_cast<QComboBox*>(source)) {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* label = new QLabel(s->windowTitle(), popup);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setStatusTip(s->statusTip());
    label->setEnabled(s->isEnabled());
    auto* t = new QComboBox(popup);
    copyCommon(t, s);
    t->setEnabled(s->isEnabled());
    t->setIconSize(QSize(0, 0));
    for (int k = 0; k < s->count(); ++k) {
      const QString text = s->itemText(k);
      // A separator takes up an index of its own, which keeps both boxes aligned: for "A", "", "B"
      // the twin has A at 0, the separator at 1 and B at 2. Values travel as indexes, so a skipped
      // entry would shift the selection.
      if (text.isEmpty())
        t->insertSeparator(k);
      else
        t->addItem(text);
    }
    t->setCurrentIndex(s->currentIndex());
    row->addWidget(label);
    row->addWidget(t);
    layout->addLayout(row);
    twins[i] = t;
    connect(t, changeSignalOf(t), this, SLOT(ChangeContextUI()));
    // The label and box are already in the layout as one row, so the common ending, which adds a
    // single widget, must not run.
    return;
  } else if (auto* s = qobject_cast<NurvoParam*>(source)) {
    auto* t = new NurvoParam(popup);
    copyParamRow(t, s);
    t->setIntValue(s->intValue());
    twin = t;
  } else if (auto* s = qobject_cast<NurvoParamDouble*>(source)) {
    auto* t = new NurvoParamDouble(popup);
    copyParamRow(t, s);
    t->setDoubleRange(s->spinBox()->minimum(), s->spinBox()->maximum(), s->spinBox()->decimals());
    t->setDoubleValue(s->doubleValue());
    twin = t;
  } else if (auto* s = qobject_cast<PowerParam*>(source)) {
    auto* t = new PowerParam(popup);
    int min = 0, max = 0, threshold = 0;
    s->getRange(min, max, threshold);
    t->setRange(min, max, threshold);
    t->setText(s->getText());
    copyCommon(t, s);
    t->setValue(s->intValue());
    t->setEnabled(s->isEnabled());
    t->spinBox()->setMinimumWidth(s->spinBox()->minimumWidth());
    t->setRepeatTime(500);
    twin = t;
  }
  // An unhandled kind leaves a null twin, which the later loops skip.
  if (!twin)
    return;
  layout->addWidget(twin);
  twins[i] = twin;
  // This link goes straight to the source without blocking its signals, unlike the copy made in
  // ChangeContextUI.
  if (const char* link = sliderLinkOf(source))
    connect(twin, SIGNAL(sliderChanged(int)), source, link);
  connect(twin, changeSignalOf(twin), this, SLOT(ChangeContextUI()));
}

// Relies on sender() to find out which control changed, so it has to be reached through a signal.
// A sender that is no twin copies nothing but still announces an update.
void TwinPropertyUI::ChangeContextUI()
{
  QObject* from = sender();
  auto* button = qobject_cast<QPushButton*>(from);
  if (button && button->objectName() == QLatin1String("Defaults")) {
    // The listeners reset the panel during this emit, and the loop then reads the new values back
    // into the twins. This needs a direct connection; a queued one would reset the sources after
    // they were read.
    emit SetDefaults();
    for (size_t i = 0; i < sources.size() && i < twins.size(); ++i)
      setValueQuietly(twins[i], valueOf(sources[i]));
  } else {
    for (size_t i = 0; i < sources.size() && i < twins.size(); ++i) {
      if (sources[i] && twins[i] && twins[i] == from) {
        setValueQuietly(sources[i], valueOf(twins[i]));
        break;
      }
    }
    emit PropertyUpdated();
  }
  // Comes last because listeners to the signals above may have enabled or disabled panel controls.
  copyEnabledStates();
}

void TwinPropertyUI::copyEnabledStates()
{
  // isEnabled() also reflects the parents, so disabling the whole panel disables the twins as
  // well.
  for (size_t i = 0; i < sources.size() && i < twins.size(); ++i)
    if (sources[i] && twins[i] && twins[i]->isEnabled() != sources[i]->isEnabled())
      twins[i]->setEnabled(sources[i]->isEnabled());
}

void TwinPropertyUI::AcceptContextUI(bool ok)
{
  if (!popup)
    return;
  // On a cancel the listeners run while the sources still hold the edited values. The old ones
  // come back afterwards: a source that was 10 and was edited to 25 is written back to 10, and
  // PropertyUpdated then makes it known.
  emit AcceptContext(ok);
  if (!ok) {
    for (size_t i = 0; i < sources.size() && i < savedValues.size(); ++i)
      setValueQuietly(sources[i], savedValues[i]);
    emit PropertyUpdated();
  }
  // The popup goes later, after the event that closed it; nothing of it may reach the panel
  // meanwhile.
  for (size_t i = 0; i < twins.size(); ++i) {
    QWidget* twin = twins[i];
    if (!twin)
      continue;
    disconnect(twin, nullptr, this, SLOT(ChangeContextUI()));
    if (i < sources.size() && sources[i] && sliderLinkOf(sources[i]))
      disconnect(twin, SIGNAL(sliderChanged(int)), sources[i], nullptr);
  }
  // The sources list stays filled, but the loops over it also stop at the size of these vectors,
  // so nothing is copied once they are empty.
  twins.clear();
  savedValues.clear();
  QWidget* closing = popup;
  // Cleared before hiding, so an accept raised by the closing itself returns at the first test,
  // and a new popup can be built while this one awaits deletion.
  popup = nullptr;
  if (popupFilter) {
    closing->removeEventFilter(popupFilter);
    popupFilter->disconnect(this);
    popupFilter->setParent(nullptr);
    // Deferred because the filter may be the very object whose signal is being handled.
    popupFilter->deleteLater();
    popupFilter = nullptr;
  }
  closing->hide();
  closing->deleteLater();
}

void ExecContextUIPopup(QWidget* popup)
{
  if (!popup)
    return;
  const QPoint cursor = QCursor::pos();
  const QPoint corner = cursor - QPoint(2, 2);
  QScreen* screen = QGuiApplication::screenAt(corner);
  // With the cursor at (1, 1) the corner is (-1, -1), which may lie on no screen at all.
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  // The popup has not been shown yet, so its wanted size is used instead of its current one.
  const QSize size = popup->sizeHint().expandedTo(popup->minimumSize());
  QPoint topLeft = corner;
  if (screen) {
    // QRect::right() is the last column inside. For an area 1920 wide starting at 0 it is 1919, so
    // a popup 200 wide starts at 1718 at most and a corner at 1898 is pulled back to there.
    const QRect available = screen->availableGeometry();
    // Only left and up: a popup near the left or top edge stays at the pointer.
    topLeft.setX(std::min(corner.x(), available.right() - size.width() - 1));
    topLeft.setY(std::min(corner.y(), available.bottom() - size.height() - 1));
  }
  popup->move(topLeft);
  popup->show();
  popup->activateWindow();
}

} // namespace Nurvo
