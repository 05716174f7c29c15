/*
 * Shows one gradient point in a palette, a swatch, check boxes and spin boxes, and writes the
 * user's changes back into `point`. The owner sets `point` and `endPoint` first and then calls
 * PointToUI(), which fills the controls with their signals blocked. After that a change by the
 * user runs a slot that updates `point` and emits ParamsChanged(), except while a palette colour
 * is still being picked. The swatch also serves as storage: OnParamsChanged() reads the colour
 * back from it, so the colour slots must keep swatch and `point` in step.
 */
#include "gui/colour/GradientContextUI.h"

#include "gui/colour/ColorPalette.h"
#include "gui/colour/ColorWidget.h"
#include "gui/colour/RecentColors.h"
#include "services/app/NurvoApplication.h"
#include "services/SignalBlocker.h"
#include "services/settings/TSettings.h"
#include "style/themes/StyleManager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace Nurvo::GUI {

using DataStorage::ColorExchange;

namespace {

// Goes through QColor with an empty profile pointer and builds a new ColorExchange from the
// result, so `point.color` holds a value made from a plain QColor whatever kind of colour came in.
ColorExchange asSrgbValue(const ColorExchange& color)
{
    return ColorExchange(color.GetQColor(SmartPtr<CMM::cProfile>()));
}

} // namespace

GradientContextUI::GradientContextUI(QWidget* parent)
    : QWidget(parent), colorBox(new QCheckBox(this)), colorPalette(new ColorPalette(this)),
      colorSwatch(new ColorWidget(this)), recent(new RecentColors(5, this)), opacityBox(new QCheckBox(this)),
      opacitySpin(new QSpinBox(this)), positionSpin(new QSpinBox(this)), positionLabel(new QLabel(this))
{
    setMinimumSize(180, 110);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    colorSwatch->setMinimumSize(30, 30);
    colorSwatch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    colorSwatch->clickMode = 0;
    recent->setMinimumHeight(15);
    recent->setMinimumWidth(83);
    recent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    opacitySpin->setRange(0, 100);
    opacitySpin->setSingleStep(1);
    opacitySpin->setMinimumWidth(50);
    opacitySpin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // The range of an inner point; PointToUI() widens it for an end point. Raising the minimum to
    // 1 moves the spin box off its initial 0, which goes unnoticed because the signals are
    // connected further down.
    positionSpin->setRange(1, 99);
    positionSpin->setSingleStep(1);
    positionSpin->setMinimumWidth(50);
    positionSpin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 2, 3, 2);
    outer->setSpacing(2);
    outer->addWidget(colorPalette);
    auto* grid = new QGridLayout;
    auto* swatchRow = new QHBoxLayout;
    swatchRow->addWidget(colorSwatch);
    swatchRow->addWidget(recent);
    grid->addWidget(colorBox, 0, 0);
    grid->addLayout(swatchRow, 0, 1);
    grid->addWidget(opacityBox, 1, 0);
    grid->addWidget(opacitySpin, 1, 1);
    grid->addWidget(positionLabel, 2, 0);
    grid->addWidget(positionSpin, 2, 1);
    outer->addLayout(grid);

    // These connections are matched as text, so the argument type must be spelled with its full
    // namespace, exactly as the slots are declared in the header.
    connect(colorPalette, SIGNAL(colorSelected(Nurvo::DataStorage::ColorExchange)), this,
            SLOT(OnColorSelected(Nurvo::DataStorage::ColorExchange)));
    connect(colorPalette, SIGNAL(colorFinished(Nurvo::DataStorage::ColorExchange)), this,
            SLOT(OnColorFinished(Nurvo::DataStorage::ColorExchange)));
    // A colour from the swatch or the recent list is a finished choice, so both skip the preview
    // slot and go straight to OnColorFinished().
    connect(colorSwatch, SIGNAL(colorSelected(Nurvo::DataStorage::ColorExchange)), this,
            SLOT(OnColorFinished(Nurvo::DataStorage::ColorExchange)));
    connect(recent, SIGNAL(ColorSelected(Nurvo::DataStorage::ColorExchange)), this,
            SLOT(OnColorFinished(Nurvo::DataStorage::ColorExchange)));
    connect(colorBox, SIGNAL(toggled(bool)), this, SLOT(OnParamsChanged()));
    connect(opacityBox, SIGNAL(toggled(bool)), this, SLOT(OnParamsChanged()));
    connect(opacitySpin, SIGNAL(valueChanged(int)), this, SLOT(OnParamsChanged()));
    connect(positionSpin, SIGNAL(valueChanged(int)), this, SLOT(OnParamsChanged()));
    if (NurvoApplication* app = nurvoApp())
        connect(app, SIGNAL(languageChanged(const QString&)), this, SLOT(Retranslate()));

    Retranslate();
}

void GradientContextUI::Retranslate()
{
    colorBox->setText(QCoreApplication::translate("GradientEditor", "Color"));
    opacityBox->setText(QCoreApplication::translate("GradientEditor", "Opacity"));
    positionLabel->setText(QCoreApplication::translate("GradientEditor", "Position"));
    if (layout())
        layout()->activate();
}

// Signals are blocked around the setters because an unblocked one would run OnParamsChanged(),
// which reads all the controls. It would then overwrite `point` with values left over from the
// point shown before.
void GradientContextUI::PointToUI()
{
    {
        // The range has to be set before the value further down, since a spin box clamps to its
        // range: with 1 to 99 an end point at 0 would show as 1.
        SignalBlocker blocker(positionSpin);
        if (endPoint)
            positionSpin->setRange(0, 100);
        else
            positionSpin->setRange(1, 99);
    }
    {
        SignalBlocker blocker(colorBox);
        colorBox->setChecked(point.colorEnabled);
    }
    {
        SignalBlocker blocker(opacityBox);
        opacityBox->setChecked(point.opacityEnabled);
    }
    {
        SignalBlocker blocker(colorSwatch);
        colorSwatch->setColor(point.color);
    }
    {
        SignalBlocker blocker(opacitySpin);
        opacitySpin->setValue(point.opacity);
    }
    {
        SignalBlocker blocker(positionSpin);
        // Rounds to the nearest percent, so a dragged position of 0.257 shows as 26, where plain
        // truncation would give 25.
        positionSpin->setValue(int(std::lround(point.position * 100.0f)));
    }
    // An end point keeps its position and both enabled flags; only its colour and opacity value
    // stay editable.
    colorBox->setEnabled(!endPoint);
    opacityBox->setEnabled(!endPoint);
    positionSpin->setEnabled(!endPoint);
    positionLabel->setEnabled(!endPoint);
    colorSwatch->setEnabled(point.colorEnabled);
    colorPalette->setEnabled(point.colorEnabled);
    opacitySpin->setEnabled(point.opacityEnabled);
}

// Preview while a colour is being picked: `point` and the swatch change, but neither the recent
// colours nor the owner hear of it until OnColorFinished().
void GradientContextUI::OnColorSelected(Nurvo::DataStorage::ColorExchange color)
{
    point.color = asSrgbValue(color);
    colorSwatch->setColor(color);
}

void GradientContextUI::OnColorFinished(Nurvo::DataStorage::ColorExchange color)
{
    point.color = asSrgbValue(color);
    // The swatch gets the colour as it was chosen, while `point` holds the converted value.
    colorSwatch->setColor(color);
    recent->PushColor(color);
    emit ParamsChanged();
}

// Rebuilds `point` from the controls whichever of them changed, so it relies on PointToUI() having
// filled them all beforehand.
void GradientContextUI::OnParamsChanged()
{
    point.colorEnabled = colorBox->isChecked();
    point.opacityEnabled = opacityBox->isChecked();
    // The swatch is the only control that holds the current colour, so it is read from there and
    // converted the same way as in the colour slots.
    ColorExchange shown;
    colorSwatch->GetColor(0, 0, shown);
    point.color = asSrgbValue(shown);
    point.opacity = opacitySpin->value();
    // The spin box counts whole percent, so 37 becomes 0.37. An end point is skipped and keeps its
    // exact position.
    if (!endPoint)
        point.position = positionSpin->value() * 0.01f;
    colorSwatch->setEnabled(point.colorEnabled);
    colorPalette->setEnabled(point.colorEnabled);
    opacitySpin->setEnabled(point.opacityEnabled);
    emit ParamsChanged();
}

// Reloads the recent colours on each show, which picks up what was saved since the last one.
// Without an application object the list stays as it is.
void GradientContextUI::showEvent(QShowEvent* event)
{
    if (NurvoApplication* app = nurvoApp()) {
        TSettings<QSettings> settings(&app->settings);
        recent->Load(settings);
    }
    // Disabled for an end point, but drawn as enabled.
    Style::StyleManager::SetFakeDisabled(colorBox, 1, true);
    Style::StyleManager::SetFakeDisabled(opacityBox, 1, true);
    QWidget::showEvent(event);
}

void GradientContextUI::hideEvent(QHideEvent* event)
{
    if (NurvoApplication* app = nurvoApp()) {
        TSettings<QSettings> settings(&app->settings);
        recent->Save(settings);
    }
    // The -1 undoes the 1 passed in showEvent(), so the two handlers must be changed together.
    Style::StyleManager::SetFakeDisabled(colorBox, -1, true);
    Style::StyleManager::SetFakeDisabled(opacityBox, -1, true);
    QWidget::hideEvent(event);
}

} // namespace Nurvo::GUI
